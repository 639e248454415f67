#include "reports/hub/packing_slip.h"

#include "core/context.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/cutting/optimize.h"
#include "data/cutting/work_file.h"
#include "data/cutting/work_rows.h"
#include "data/mod_db.h"
#include "data/ordering/orderings.h"
#include "data/sections/scrap.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// The whole per cent of scrap that the shop charges; only users with a role have one.
int ScrapPercent(const Context& context) {
    return context.roles.HasRole() ? static_cast<int>(TextToFloatParsed(context.report.exportFabScrap)) : 0;
}

void Detail(const Context& context, const QString& text) {
    context.progress.SetStatus(text);
}

void AddOptimizedScrap(const TModDB& db, WorkTable& table) {
    const ReportOptions& report = db.context.report;
    if (!report.includeOptimizedScrap)
        return;
    if (report.labelOptimize || report.fabOptimizeWelds) {
        Detail(db.context, "Expanding Pipe Scrap . .");
        ExpandQuantities(db, table.items);
    }
    if (report.fabOptimizeWelds) {
        Detail(db.context, "Adding Pipe Scrap . .");
        OptimizeLabels(db, table.items, OrderingType::ReportWeld, {});
    }
    if (report.labelOptimize) {
        Detail(db.context, "Adding Pipe Scrap . .");
        OptimizeLabels(db, table.items, OrderingType::ReportLine, {});
    }
}

}  // namespace

PackingSlipData GatherPackingSlip(const TModDB& db, Connection& job) {
    const Context& context = db.context;
    ReportOptions& report = context.report;
    report.labelOptimize = report.reportOptimize;
    report.fabOptimizeWelds = report.fabReportOptimizeWelds;

    Detail(context, "Gathering data . .");
    if (!SetAllUnlabeled(job))
        throw Error("The job's lines could not be marked as not labelled.");
    WorkTable table(db);
    Detail(context, "Calculating labor . .");
    if (!PopulateLaborITF(table, job, LaborOptions::Of(job)))
        throw Error("The packing slip was stopped.");
    if (report.weldThrdFitLoose)
        table.DeleteLoose();
    AddOptimizedScrap(db, table);
    UnlabelByTheFootLines(job);
    Detail(context, "Including By the foot material . .");
    AddByTheFootMaterial(table, job, {.addItems = true, .includeRod = true});
    Detail(context, "Including Outlet material . .");
    AddOutletMaterial(table, job);
    Detail(context, "Including Fabbed Nipples . .");
    AddFabbedNipples(table, job);
    AddSectionNipples(table, job);
    Detail(context, "Including Hanger material . .");
    PopulateHangerITF(table, job, OtherAssemblies::Leave);
    Detail(context, "Including Assembly material . .");
    AddAssemblyMaterial(table, job);
    Detail(context, "Including Loose material . .");
    AddLooseMaterial(table, LooseLines(db, job, {.excludeGrvNipLoose = true}),
                     {.nipple = LooseNipple::LineItself, .skipGrvNipLoose = false, .extraItemNamedByDesc = true});
    // The percentage is added to optimised pipe too, which already carries its actual scrap.
    AddScrapLines(db, table.items, {.factor = static_cast<float>(ScrapPercent(context) / 100.0 + 1 - 0.0000001)});
    context.progress.SetStatus("Consolidating . .", 2);
    ConsolidateITF(db, table.items, {});
    RoundCutRodToStockLengths(db, table.items);

    Detail(context, "Gathering Brennic codes . .");
    ArrangeRows(table.items, {}, "BrennicPartName, Partno, Abbr, Inches, Size1, Size2, Size3, Size4");
    std::ranges::stable_partition(table.items,
                                  [](const Row& item) { return !item.Trimmed(Line::BrennicPartName).isEmpty(); });
    Detail(context, "Preparing report . .");
    PackingSlipData data;
    data.header = job.QueryFirst("SELECT * FROM JobHeader").value_or(Row());
    for (Row& item : table.items) {
        if (!IsUnlistedItem(db, item, {.byNormalAbbr = false, .keepExtraItems = true}))
            data.rows.push_back(ColumnsOfItem(db, item, RodSizes::AsListed));
    }
    table.Save();
    context.progress.SetStatus({}, 2);
    context.progress.SetStatus({}, 3);
    return data;
}

}  // namespace korvel
