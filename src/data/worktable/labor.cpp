#include "data/worktable/labor.h"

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

/// The lines that the shop works on. Loose material, hangers and material by the foot have passes of their own.
Rows FabricatedLines(const Context& context, Connection& job) {
    QString sql =
        "SELECT * FROM Line WHERE (((InchesInternal>0) AND LEN(TRIM(SizeN))>0) OR (AddFitToID > 0 OR IsAbbrPipe) "
        "OR (AddFitFromID > 0) OR SecType=?) AND NOT ((LEN(SizeP)=0) AND (Hanger OR Assembly)) "
        "AND NOT IsOrderByFoot AND NOT IsGrvNipLoose AND ((NOT IsLoose) OR Welds OR MainFab) "
        "AND (NOT NippleAsLoose OR (AddFitFromID > 0))";
    Params params{SecType::Labor};
    if (context.job.jobHangerAsLoose) {
        sql += " AND SecType<>?";
        params.emplace_back(SecType::Loose);
    }
    return job.Query(sql + " ORDER BY PipeSortOrder, SortOrder, ID", params);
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
void AddLinesLabor(WorkTable& table, const Rows& lines, Connection& outletFile, const LaborOptions& options) {
    const Context& context = table.db.context;
    LaborTrace trace(context);
    table.items.clear();
    trace.Cleared();

    const Column<int> jobId = options.byOldID ? Line::OldID : Line::ID;
    const RowIndex lineById(lines, {jobId});
    const Rows outlets = outletFile.Query(
        "SELECT LineID, Outlet, Abbr, SizeP, Size, Size1, Size2, Finish FROM Outlets ORDER BY SortOrder, ID");
    const RowIndex outletsOfLine(outlets, {Outlets::LineID});
    RowCounter counter(context, "Processing item ", lines.size());
    for (const Row& line : lines) {
        counter.Next();
        const bool noItem = line.Trimmed(Line::Abbr) == table.db.Material().noFittingAbbr || line[Line::PhantomAbbr];
        if (line[Line::AddFitToID] == 0 || !noItem) {
            const std::size_t first = table.items.size();
            AddLineLabor(LaborLine(table, options, trace, line), lineById, outletsOfLine.All({line[jobId]}));
            trace.LineDone(line[Line::ID]);
            // Dropped line by line, so that the rows left out never pile up.
            if (options.leaveOut)
                table.items.erase(std::remove_if(table.items.begin() + static_cast<std::ptrdiff_t>(first),
                                                 table.items.end(), options.leaveOut),
                                  table.items.end());
        }
        if (context.flags.exitRequested)
            break;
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
    AddLinesLabor(table, FabricatedLines(table.db.context, job), job, options);
    return ExpandLaborPieces(table, options);
}

bool PopulateLaborITF(WorkTable& table, const Rows& lines, Connection& outletFile, const LaborOptions& options) {
    const PassStatus status(table.db.context, "Collecting data for labor");
    AddLinesLabor(table, lines, outletFile, options);
    return ExpandLaborPieces(table, options);
}

}  // namespace korvel
