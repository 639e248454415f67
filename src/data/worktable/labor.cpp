#include "data/worktable/labor.h"

#include <QHash>
#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/run_flags.h"
#include "core/sec_type.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/worktable/labor_line.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// The lines that the shop works on, in the order the pass takes them: the condition and ordering after WHERE.
/// Loose material, hangers and material by the foot have passes of their own.
QString FabricatedLinesFilter(const Context& context, Params& params) {
    QString sql =
        "(((InchesInternal>0) AND LEN(TRIM(SizeN))>0) OR (AddFitToID > 0 OR IsAbbrPipe) "
        "OR (AddFitFromID > 0) OR SecType=?) AND NOT ((LEN(SizeP)=0) AND (Hanger OR Assembly)) "
        "AND NOT IsOrderByFoot AND NOT IsGrvNipLoose AND ((NOT IsLoose) OR Welds OR MainFab) "
        "AND (NOT NippleAsLoose OR (AddFitFromID > 0))";
    params = {SecType::Labor};
    if (context.job.jobHangerAsLoose) {
        sql += " AND SecType<>?";
        params.emplace_back(SecType::Loose);
    }
    return sql + " ORDER BY PipeSortOrder, SortOrder, ID";
}

void AddLineLabor(const LaborLine& at, const RowIndex& lineById, std::span<const Row* const> outlets) {
    const Row& line = at.line;
    AddFittingRows(at);
    if (line[Line::InchesInternal] > 0 && !line[Line::FtInchEqualSize1] && !line[Line::FtInchEqualSize2]) {
        if (!at.options.plasticsOnly) {
            const bool stockNipple = IsStockNipple(at);
            AddPieceRows(at, stockNipple);
            if (at.WantsLabor() && at.dropListNo.isEmpty())
                AddShopLaborRows(at, stockNipple, lineById);
        }
        AddPieceEndPlastics(at);
    } else {
        AddCombinedWeldRow(at);
    }
    AddAdditionalItemRow(at);
    if (!line[Line::Welds])
        return;
    for (const Row* outlet : outlets) {
        if (!at.options.plasticsOnly)
            AddOutletRows(at, *outlet);
        AddOutletPlastics(at, *outlet);
    }
}

/// One row of each item, operation and labour charge of the lines, before the rows are repeated for their pieces.
/// The lines come a batch at a time; `lineById` finds any of them, by the columns that follow a combined fitting's
/// links (`CheckLinkToPipe`).
class LinesLabor {
public:
    LinesLabor(WorkTable& table, const RowIndex& lineById, std::size_t lineCount, Connection& outletFile,
               const LaborOptions& options)
        : table_(table),
          lineById_(lineById),
          options_(options),
          trace_(table.db.context),
          outlets_(outletFile.Query(
              "SELECT LineID, Outlet, Abbr, SizeP, Size, Size1, Size2, Finish FROM Outlets ORDER BY SortOrder, ID")),
          outletsOfLine_(outlets_, {Outlets::LineID}),
          counter_(table.db.context, "Processing item ", lineCount) {
        table_.items.clear();
        trace_.Cleared();
    }

    /// False once the program was asked to end.
    bool Take(const Rows& lines) {
        const Context& context = table_.db.context;
        const Column<int> jobId = options_.byOldID ? Line::OldID : Line::ID;
        for (const Row& line : lines) {
            counter_.Next();
            const bool noItem =
                line.Trimmed(Line::Abbr) == table_.db.Material().noFittingAbbr || line[Line::PhantomAbbr];
            if (line[Line::AddFitToID] == 0 || !noItem) {
                const std::size_t first = table_.items.size();
                AddLineLabor(LaborLine(table_, options_, trace_, line), lineById_, outletsOfLine_.All({line[jobId]}));
                trace_.LineDone(line[Line::ID]);
                // Dropped line by line, so that the rows left out never pile up.
                if (options_.leaveOut)
                    table_.items.erase(std::remove_if(table_.items.begin() + static_cast<std::ptrdiff_t>(first),
                                                      table_.items.end(), options_.leaveOut),
                                       table_.items.end());
            }
            if (context.flags.exitRequested)
                return false;
        }
        return true;
    }

private:
    WorkTable& table_;
    const RowIndex& lineById_;
    const LaborOptions& options_;
    LaborTrace trace_;
    const Rows outlets_;
    const RowIndex outletsOfLine_;
    RowCounter counter_;
};

/// A job of 20,000 lines holds about 100 MB of them: read whole, they would push the work rows out of the cache
/// while the pass writes them. A few hundred at a time fit beside them.
constexpr std::size_t kLinesAtATime = 500;

/// The job's fabricated lines, a batch at a time in the pass's order. Only the columns that a combined fitting's
/// links are followed by are read of all of them at once.
void AddJobLinesLabor(WorkTable& table, Connection& job, const LaborOptions& options) {
    Params params;
    const QString filter = FabricatedLinesFilter(table.db.context, params);
    const Column<int> jobId = options.byOldID ? Line::OldID : Line::ID;
    const Rows links = job.Query(QString("SELECT ID, %1AddFitToID, Abbr, Label, Size1, SizeP FROM Line WHERE ")
                                         .arg(options.byOldID ? "OldID, " : "") +
                                     filter,
                                 params);
    const RowIndex lineById(links, {jobId});
    LinesLabor pass(table, lineById, links.size(), job, options);
    QHash<int, std::size_t> place;
    for (std::size_t first = 0; first < links.size(); first += kLinesAtATime) {
        const std::size_t count = std::min(kLinesAtATime, links.size() - first);
        Params ids;
        place.clear();
        for (std::size_t index = first; index < first + count; ++index) {
            ids.push_back(links[index].Get(Line::ID));
            place.insert(links[index][Line::ID], index);
        }
        Rows lines = job.Query(
            "SELECT * FROM Line WHERE ID IN (?" + QString(",?").repeated(static_cast<qsizetype>(count) - 1) + ")", ids);
        std::ranges::sort(lines, {}, [&](const Row& line) { return place.value(line[Line::ID]); });
        if (!pass.Take(lines))
            return;
    }
}

bool ExpandLaborPieces(WorkTable& table, const LaborOptions& options) {
    ExpandAndConvertGBE(table, options);
    return !table.db.context.flags.exitRequested;
}

}  // namespace

LaborOptions LaborOptions::Of(Connection& job) {
    const DataSet header(job, "SELECT * FROM JobHeader");
    return {.warehouse = header.Current().Trimmed(JobHeader::Warehouse),
            .customerId = header.Current().Trimmed(JobHeader::BrennicCustomerID),
            .plasticForShipping = header[JobHeader::PlasticForShipping],
            .plasticForCoating = header[JobHeader::PlasticForCoating],
            .omitNippleMakeOn = job.Scalar("SELECT OmitNippleMakeOn FROM JobOther").ToBool()};
}

bool PopulateLaborITF(WorkTable& table, Connection& job, const LaborOptions& options) {
    const PassStatus status(table.db.context, "Collecting data for labor");
    // The job's lines are let go before the pieces are made, which is when the table is at its largest.
    AddJobLinesLabor(table, job, options);
    return ExpandLaborPieces(table, options);
}

bool PopulateLaborITF(WorkTable& table, const Rows& lines, Connection& outletFile, const LaborOptions& options) {
    const PassStatus status(table.db.context, "Collecting data for labor");
    const RowIndex lineById(lines, {options.byOldID ? Line::OldID : Line::ID});
    LinesLabor(table, lineById, lines.size(), outletFile, options).Take(lines);
    return ExpandLaborPieces(table, options);
}

}  // namespace korvel
