#include "labels/tally/job_weights.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/context.h"
#include "core/folders.h"
#include "core/report_options.h"
#include "core/section_filters.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/cutting/work_rows.h"
#include "data/open/material_settings.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Pipe ordered by its abbreviation is already weighed as the whole lengths it ships in. A fitting taken from the
// shelf as it is (IsLoose) ships loose even where its group's end makes it "made on": no piece carries it. So does the
// fitting of a pipe that travels in the box beside it, whose pipe the fabricated passes weigh without it, and a
// grooved fitting combined onto a pipe when grooved fittings ship loose.
QString LooseLinesSql(const ReportOptions& report) {
    return "SELECT * FROM Line WHERE ((((inches < 0.01) AND ((NOT FitMadeOn AND NOT FitWelded) OR IsLoose)) OR "
           "(IsLoose AND NOT NippleAsLoose AND NOT FullLengthRod AND NOT Assembly)) AND " +
           SqlNotCarriedByAPipe(report.groovedFitAsLoose) +
           " AND NOT Hanger AND NOT FtInchEqualSize1 AND NOT FtInchEqualSize2 AND LEN(Merrow) > 0 AND Abbr <> ?) AND "
           "NOT PhantomAbbr AND NOT IsAbbrPipe ORDER BY SortOrder, ID";
}

/// A job of 20,000 lines takes some 14 MB, and the weighing reads its lines in several passes: in SQLite's usual
/// cache of 2 MB, each pass would read the file from the disk again. The connection is the caller's, so its cache
/// is put back.
class WholeJobCached {
public:
    explicit WholeJobCached(Connection& job) : job_(job), before_(job.CacheSize()) { job_.SetCacheSize(-65536); }
    ~WholeJobCached() {
        try {
            job_.SetCacheSize(before_);
        } catch (...) {
            // A larger cache only holds more of the file for longer.
        }
    }
    WholeJobCached(const WholeJobCached&) = delete;
    WholeJobCached& operator=(const WholeJobCached&) = delete;

private:
    Connection& job_;
    const std::int64_t before_;
};

/// What a line gives the weight of its pieces, and what they add up to.
struct LineShares {
    int qty = 0;
    bool isAbbrPipe = false;
    double weight = 0;
};

class Weighing {
public:
    Weighing(const TModDB& db, Connection& job, const WeighingOptions& options)
        : db_(db), context_(db.context), job_(job), options_(options), table_(db, job) {}

    JobWeights Run() {
        Status("Gathering data for weight total");
        LaborOptions labor = LaborOptions::Of(job_);
        labor.expandOneCopyOnly = options_.singlePieces;
        const QSet<QString> outletListNos = OutletListNos();
        labor.leaveOut = [&](const Row& row) { return AddsNothing(row, outletListNos); };
        if (!PopulateLaborITF(table_, job_, labor))
            throw Error("The weighing was stopped.");
        try {
            UnlabelByTheFootLines(job_);
        } catch (const Error& error) {
            throw Error("The job's lines could not be prepared for weighing.\r\n" + MessageOf(error));
        }
        context_.progress.SetCaption("  Including By the foot material . .");
        AddByTheFootMaterial(table_, job_, {.addItems = false, .includeRod = true});
        context_.progress.SetCaption("  Including Hanger material . .");
        PopulateHangerITF(table_, job_, OtherAssemblies::Leave);
        context_.progress.SetCaption("  Including outlet material . .");
        AddOutletMaterial(table_, job_);
        AddLooseMaterial();
        // What the job's weight leaves out need not be merged first.
        const std::vector<bool> unweighed = WeighLines();
        std::erase_if(table_.items, [&](const Row& item) { return unweighed[&item - table_.items.data()]; });
        ConsolidateITF(db_, table_.items, {});
        ArrangeRows(table_.items, {}, "BrennicPartName, Abbr, Size1, Size2, Size3, Size4");
        WeighJob();
        context_.progress.SetStatus({}, 2);
        context_.progress.SetStatus({}, 3);
        if (missing_)
            CloseMissingList();
        return result_;
    }

private:
    void Status(const QString& text) { context_.progress.SetStatus(text); }

    bool ShipsLooseElsewhere() const {
        const std::optional<Row> header = job_.QueryFirst("SELECT * FROM JobHeader");
        return header && (*header)[JobHeader::UseLooseWarehouse] &&
               header->Trimmed(JobHeader::LooseWarehouse) != header->Trimmed(JobHeader::Warehouse);
    }

    void AddLooseMaterial() {
        if (ShipsLooseElsewhere())
            return;
        context_.progress.SetCaption("  Including Loose material . .");
        context_.progress.SetStatus("Including Loose material", 2);
        const Rows lines = job_.Query(LooseLinesSql(context_.report), {db_.Material().noFittingAbbr});
        int number = 0;
        for (const Row& line : lines) {
            context_.progress.SetStatus(QString("Loose item: %1 of %2").arg(++number).arg(lines.size()), 3);
            if (line[Line::Assembly]) {
                AddAssemblyItems(table_, line);
                continue;
            }
            // A nipple is weighed with the pieces, wherever it ships.
            if (line[Line::Inches] >= 0.01 && db_.Nipples().IsNippleKindAbbr(line.Trimmed(Line::Abbr)))
                continue;
            const QString listNo = line.Trimmed(Line::ListNo);
            Row& item = table_.Add(line);
            item.Set(Line::Qty, options_.singlePieces ? 1 : line[Line::Qty]);
            item.Set(Line::ListNo, listNo);
            item.Set("PartNo", line.Trimmed(Line::Merrow));
            item.Set(Line::BrennicPartName, db_.Parts().GetBrennicPartName(listNo, table_.branch));
            item.Set(Line::Desc, db_.Words().GetRangeSizesDesc(listNo));
            item.Set("Loose", true);
            for (ColumnName size :
                 std::initializer_list<ColumnName>{Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4})
                item.Set(size, line.Get(size));
            item.Set(Line::Finish, db_.Parts().GetListNoFinish(listNo, line.Trimmed(Line::Finish)));
        }
    }

    /// Labour and the stand-in for no fitting are dropped once the lines are weighed; where the catalogue gives them
    /// no weight they add nothing to their line. Only pairing grooves on pre-grooved pipe, cutting rod, and merging
    /// an outlet's like items read them in the meantime.
    bool AddsNothing(const Row& row, const QSet<QString>& outletListNos) {
        const QString listNo = row.Trimmed(Line::ListNo);
        return !Weighed(row.Trimmed(Line::Abbr)) && CatalogueWeight(listNo) == 0 && !row[Line::CutRod] &&
               !row[itf::Line::StockedRod] && !outletListNos.contains(listNo) &&
               !db_.Pipes().IsPipePreGrooved(row.Trimmed(Line::PipeCode));
    }

    QSet<QString> OutletListNos() {
        QSet<QString> listNos;
        for (const Row& outlet : job_.Query("SELECT DISTINCT ListNo FROM Outlets"))
            listNos.insert(outlet.Trimmed(Outlets::ListNo));
        return listNos;
    }

    double CatalogueWeight(const QString& listNo) {
        auto known = catalogueWeights_.find(listNo);
        if (known == catalogueWeights_.end())
            known = catalogueWeights_.insert(listNo, db_.ListNos().GetItemWeight(listNo));
        return *known;
    }

    static bool CutByTheFoot(const Row& item) { return item[Line::CutRod] && item[Line::Inches] > 0; }

    /// What a line's piece weighs: pipe and cut rod by their length, at the weight for a foot.
    double PieceWeight(Row& item) {
        const double weight = UnitWeight(item);
        return CutByTheFoot(item) || db_.Parts().IsPipeAbbr(item.Trimmed(Line::Abbr)) ? item[Line::Inches] * weight / 12
                                                                                      : weight;
    }

    /// The weight of one unit that the item is counted in. Cut rod is counted by its length, as pipe is, so it
    /// weighs a foot of the rod it is cut from: the catalogue's weight for a foot, or else that of the rod's size.
    /// A piece without a length is a whole stocked rod.
    double UnitWeight(Row& item) {
        double weight = CatalogueWeight(item.Trimmed(Line::ListNo));
        const QString abbr = item.Trimmed(Line::Abbr);
        if (item[Line::CutRod]) {
            const float stocked = db_.Assemblies().RodLengthsOfAbbr(
                abbr, item.Trimmed(Line::Size1), static_cast<float>(TextToFloatParsed(item.Trimmed(Line::Size2))),
                table_.branch);
            item.Set(Line::Size2, QString::number(static_cast<int>(stocked + 0.1)));
            weight = ThreadedRodWeight(item.Trimmed(Line::Size1),
                                       CutByTheFoot(item) ? 12 : item.Trimmed(Line::Size2).toInt(),
                                       static_cast<float>(weight));
        }
        return weight;
    }

    /// How many of the item one piece of its line holds. The hanger and assembly passes count a part for all the
    /// line's pieces at once, so that a line of 24 clevis hangers has 48 nuts; the labour pass lists each piece.
    static double PartsOfAPiece(const Row& item, int lineQty) {
        return lineQty > 0 && item[Line::Qty] > lineQty ? static_cast<double>(item[Line::Qty]) / lineQty : 1;
    }

    /// Pipe ordered in whole lengths comes as one item of all the line's lengths; a piece of the line is one length.
    double ShareOfAPiece(const Row& item, const LineShares& line) const {
        const int lineQty = line.qty;
        if (options_.singlePieces && line.isAbbrPipe && lineQty > 1 && item[Line::Qty] == 1 &&
            db_.Parts().IsPipeAbbr(item.Trimmed(Line::Abbr)))
            return 1.0 / lineQty;
        return PartsOfAPiece(item, lineQty);
    }

    /// A piece's share of its line's weight comes of these values alone, but for cut rod, whose weighing sets its
    /// stock length.
    static bool WeighsAsBefore(const Row& item, const Row* before) {
        if (!before || item[Line::CutRod] || (*before)[Line::CutRod])
            return false;
        return std::ranges::all_of(
            std::initializer_list<ColumnName>{Line::LineID, Line::ListNo, Line::Abbr, Line::Inches, Line::Qty},
            [&](ColumnName column) { return item.Get(column) == before->Get(column); });
    }

    /// Sums each line's pieces, and tells which pieces the job's weight leaves out.
    std::vector<bool> WeighLines() {
        context_.progress.SetCaption("  Summing Weights . .");
        Status("Summing Weights");
        QHash<QString, LineShares> lines;
        for (const Row& line : job_.Query("SELECT LineID, Qty, IsAbbrPipe FROM Line"))
            lines.insert(line.Trimmed(Line::LineID), {.qty = line[Line::Qty], .isAbbrPipe = line[Line::IsAbbrPipe]});
        // A job of 20,000 lines has some 200,000 pieces, and the pieces of a line lie side by side: a piece weighed
        // as the one before adds what that one did, without asking the catalogue and the lines again. The pieces
        // lie all over the memory, so each is read once, for its weight and for whether the job's weight takes it.
        // Many pieces share an abbreviation, so the catalogue is asked once for each.
        QHash<QString, bool> weighed;
        std::vector<bool> unweighed(table_.items.size());
        const Row* before = nullptr;
        double weight = 0;
        double share = 0;
        double* lineWeight = nullptr;
        bool leftOut = false;
        for (std::size_t at = 0; at < table_.items.size(); ++at) {
            Row& item = table_.items[at];
            if (!WeighsAsBefore(item, before)) {
                weight = PieceWeight(item);
                const auto line = lines.find(item.Trimmed(Line::LineID));
                lineWeight = nullptr;
                if (weight > 0.01 && line != lines.end()) {
                    share = ShareOfAPiece(item, *line);
                    lineWeight = &line->weight;
                }
                const QString abbr = item.Trimmed(Line::Abbr);
                auto found = weighed.constFind(abbr);
                if (found == weighed.cend())
                    found = weighed.insert(abbr, Weighed(abbr));
                leftOut = !*found;
            }
            if (lineWeight)
                *lineWeight += weight * share;
            unweighed[at] = leftOut;
            before = &item;
        }
        // Only the lines whose weight changed are written, so that weighing again costs next to nothing.
        Transaction transaction(job_);
        for (Row& line : job_.Query("SELECT ID, LineID, Weight FROM Line")) {
            const auto found = lines.constFind(line.Trimmed(Line::LineID));
            const double weight = found == lines.cend() ? 0 : found->weight;
            if (line[Line::Weight] == weight)
                continue;
            line.Set(Line::Weight, weight);
            job_.Update("Line", line);
        }
        transaction.Commit();
        return unweighed;
    }

    void WeighJob() {
        int number = 0;
        for (Row& item : table_.items) {
            context_.progress.SetStatus(QString("Item: %1 of %2").arg(++number).arg(table_.items.size()), 3);
            // The catalogue lacks the weight, whatever the item's length or a rod's size makes of it.
            if (CatalogueWeight(item.Trimmed(Line::ListNo)) == 0)
                ListMissing(item);
            // Cut material is counted in whole feet, so its weight is that of a foot.
            const double weight = UnitWeight(item);
            result_.jobWeight +=
                WeighingQty(db_, item[Line::Qty], item[Line::Inches], item.Trimmed(Line::ListNo)) * weight;
        }
    }

    void CloseMissingList() {
        try {
            missing_->Close();
            result_.missingFile = MissingPath();
        } catch (const FileError&) {
            TellListFailed();
        }
    }

    /// Only the listing stops; the job is still weighed.
    void TellListFailed() {
        ShowInfo(context_.prompts,
                 "There was a problem trying to create the Missing Weight report.\r\nPlease close the file: " +
                     MissingPath() + " and reproduce the reports.",
                 "Write to File problem");
        missing_.reset();
        listFailed_ = true;
        result_.missingCount = 0;
    }

    /// Labour, and the stand-in for no fitting, weigh nothing and are never listed.
    bool Weighed(const QString& abbr) const {
        return abbr != db_.Material().noFittingAbbr && !db_.Groups().IsPNGroupA(abbr);
    }

    QString MissingPath() const { return context_.folders.userDataFolder + "MissingWeight.txt"; }

    void ListMissing(const Row& item) {
        const QString listNo = item.Trimmed(Line::ListNo);
        if (!options_.listMissing || listNo.isEmpty() || listFailed_)
            return;
        if (!missing_) {
            try {
                missing_ = std::make_unique<TextWriter>(MissingPath());
                missing_->WriteLine("Missing weights discovered in: " + options_.jobFileName);
                missing_->WriteLine(" ");
                missing_->WriteLine("     Qty   Item Abbr & Sizes");
            } catch (const FileError&) {
                return TellListFailed();
            }
        }
        ++result_.missingCount;
        missing_->WriteLine(QString::number(item[Line::Qty]).rightJustified(8) + "   " +
                            db_.ListNos().GetListNoSizesText(listNo));
    }

    const TModDB& db_;
    const Context& context_;
    Connection& job_;
    const WeighingOptions options_;
    WorkTable table_;
    JobWeights result_;
    std::unique_ptr<TextWriter> missing_;
    bool listFailed_ = false;
    QHash<QString, double> catalogueWeights_;
};

}  // namespace

int WeighingQty(const TModDB& db, int qty, double inches, const QString& listNo) {
    if (inches > 0 && !db.Nipples().IsNippleKindAbbr(db.Parts().GetListNoAbbr(listNo)))
        return CeilToInt(static_cast<float>(qty * inches / 12));
    return qty;
}

JobWeights ComputeJobWeights(const TModDB& db, Connection& job, const WeighingOptions& options) {
    const ProgressScope notice(db.context.progress, "  Gathering data for weight total . .");
    const WholeJobCached cached(job);
    return Weighing(db, job, options).Run();
}

}  // namespace korvel
