/*
 * Rebuilds the work table for a job and weighs it in two sections, fabricated and loose, with no
 * scrap added. Weighing runs once: the material passes fill table_.items, FabRows takes a filtered
 * copy, and BuildLooseMaterial then clears the table and fills it with the loose lines.
 * WeighSection turns either set into report rows and adds to the section's total and the job's.
 * Since both sections go through the one table, the fabricated rows must be copied before the
 * loose ones are built.
 */
#include "reports/hub/weight_report.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/work_file.h"
#include "data/cutting/work_rows.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr char kItemOrder[] = "BrennicPartName, Abbr, Size1, Size2, Size3, Size4";
constexpr char kLooseOrder[] = "BrennicPartName, Abbr, Inches, Size1, Size2, Size3, Size4";

// prefix_ serves both as the start of the sort order and as the flag for sorting by bin: empty
// means that bins are neither filled in nor sorted on. Nothing resets data_, which Run moves out,
// so an object is good for one call.
class Weighing {
public:
    Weighing(const TModDB& db, Connection& job, bool sortByBin)
        : db_(db), context_(db.context), job_(job), prefix_(sortByBin ? "BinLoc, " : ""), table_(db, job) {}

    WeightReportData Run() {
        Status("Gathering Weight data . .");
        if (!SetAllUnlabeled(job_))
            throw Error("The job's lines could not be marked as not labelled.");
        Detail("Calculating fab material . .");
        if (!PopulateLaborITF(table_, job_, LaborOptions::Of(job_)))
            throw Error("The weighing was stopped.");
        if (context_.report.weldThrdFitLoose)
            table_.DeleteLoose();
        UnlabelByTheFootLines(job_);
        Detail("Including By the foot material . .");
        AddByTheFootMaterial(table_, job_, {.addItems = false, .includeRod = true});
        Detail("Including Hanger material . .");
        PopulateHangerITF(table_, job_, OtherAssemblies::Leave);
        Detail("Including Assembly material . .");
        AddAssemblyMaterial(table_, job_);
        Detail("Including outlet material . .");
        AddOutletMaterial(table_, job_);
        Detail("Including Fabbed Nipples . .");
        AddFabbedNipples(table_, job_);
        AddSectionNipples(table_, job_);
        Detail("Consolidating . .");
        ConsolidateITF(db_, table_.items, {});
        RoundCutRodToStockLengths(db_, table_.items);
        Detail("Weighing material . .");

        data_.header = job_.QueryFirst("SELECT * FROM JobHeader").value_or(Row());
        data_.other = job_.QueryFirst("SELECT * FROM JobOther").value_or(Row());
        data_.sortedByBin = !prefix_.isEmpty();
        data_.binColumn = context_.report.includeBinLocations && context_.roles.HasRole();
        Rows fab = FabRows();
        WeighSection(fab, data_.fab);
        BuildLooseMaterial();
        WeighSection(table_.items, data_.loose);
        table_.Save();
        Detail({});
        context_.progress.SetStatus({}, 3);
        return std::move(data_);
    }

private:
    void Status(const QString& text) { context_.progress.SetStatus(text); }
    void Detail(const QString& text) { context_.progress.SetStatus(text, 2); }

    // Has to run before ArrangeRows, which sorts on the BinLoc that is set here.
    void FillBinLocations(Rows& rows) const {
        if (prefix_.isEmpty())
            return;
        for (Row& row : rows)
            row.Set(Line::BinLoc, db_.ListNos().GetBinLoc(row.Trimmed(Line::ListNo), context_.job.currentBranchIndex));
    }

    // Leaves out labour, told by the first two characters of the list number, and loose rows. When
    // the job treats hangers as loose, hanger rows go too, and so does cut rod ordered by the foot
    // unless the rodAbbrIsHanger option is on.
    Rows FabRows() {
        const bool hangerAsLoose = context_.job.jobHangerAsLoose;
        const bool dropFootRod = !context_.report.rodAbbrIsHanger && hangerAsLoose;
        const QString endOps = db_.Material().endOpGroup;
        Rows fab = table_.items;
        FillBinLocations(fab);
        ArrangeRows(
            fab,
            [&](const Row& row) {
                return row.Trimmed(Line::ListNo).left(2) != endOps &&
                       !(dropFootRod && row[Line::CutRod] && row[Line::IsOrderByFoot]) && !row[Line::IsLoose] &&
                       !(hangerAsLoose && row[Line::Hanger]);
            },
            prefix_ + kItemOrder);
        return fab;
    }

    void BuildLooseMaterial() {
        Detail("Calculating Loose material . .");
        table_.items.clear();
        AddLooseMaterial(table_, LooseLines(db_, job_, {.orderPrefix = prefix_.isEmpty() ? "" : "BinLoc,"}),
                         {.nipple = LooseNipple::LineNipple, .skipGrvNipLoose = true});
        ConsolidateITF(db_, table_.items, {});
        RoundCutRodToStockLengths(db_, table_.items);
        // The loose rows are put in bin order as the fabricated ones are.
        FillBinLocations(table_.items);
        ArrangeRows(table_.items, {}, prefix_ + kLooseOrder);
    }

    // Unlisted items are passed over before counting, so they add neither a row nor a missing
    // weight. The totals add to what is there, which is why data_.total ends as the sum of both
    // sections.
    void WeighSection(Rows& rows, WeightSection& section) {
        int number = 0;
        for (Row& item : rows) {
            if (IsUnlistedItem(db_, item, {}))
                continue;
            context_.progress.SetStatus("Reporting: " + QString::number(++number), 3);
            WeightRow row;
            const bool extra = IsExtraItem(item);
            // The unit weight is rounded before it is multiplied, so that a line agrees with the
            // unit weight it shows: 1.678 becomes 1.68, and 10 of them weigh 16.80, not 16.78. An
            // extra item is not looked up at all.
            row.unitWeight =
                extra ? 0
                      : RoundTo2Text(static_cast<float>(db_.ListNos().GetItemWeight(item.Trimmed(Line::ListNo))))
                            .toDouble();
            row.columns = ColumnsOfItem(db_, item, RodSizes::StockOfCutRod);
            // Looked up here because the row's own bin is filled in only when the report is sorted
            // by bin.
            if (data_.binColumn)
                row.binLoc = db_.ListNos().GetBinLoc(item.Trimmed(Line::ListNo), context_.job.currentBranchIndex);
            if (row.unitWeight > 0) {
                row.weight = row.unitWeight * row.columns.qty;
                section.total += row.weight;
                data_.total += row.weight;
            } else {
                // Extra items count here along with those the catalogue has no weight for; the row
                // is still listed, with a weight of 0.
                ++data_.missingWeights;
            }
            section.rows.push_back(std::move(row));
        }
    }

    const TModDB& db_;
    const Context& context_;
    Connection& job_;
    const QString prefix_;
    WorkTable table_;
    WeightReportData data_;
};

}  // namespace

WeightReportData GatherWeightReport(const TModDB& db, Connection& job, bool sortByBin) {
    return Weighing(db, job, sortByBin).Run();
}

}  // namespace korvel
