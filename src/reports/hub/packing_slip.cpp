/*
 * Gathers the material of a job into a work table and turns it into the texts of either the
 * packing slip or the branch's shipping list. Labour comes first, then packed pipe scrap, the
 * separate kinds of material, the percentage scrap, and last consolidation, sorting and filtering.
 * Both lists take the same path and differ in their scrap plan, loose-line filter, sort order and
 * unlisted rows. The passes share the table and the job's lines, so their order matters.
 */
#include "reports/hub/packing_slip.h"

#include "core/context.h"
#include "core/options/report_settings.h"
#include "core/report_options.h"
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

void Detail(const Context& context, const QString& text) {
    context.progress.SetStatus(text);
}

// For the packing slip the fields not named stay false, so pipe is never packed beyond what its
// options optimise.
ScrapPlan PlanOf(const TModDB& db, ShippingList list) {
    const ReportOptions& report = db.context.report;
    if (list == ShippingList::PackingSlip) {
        // The packing slip ships what the fabrication report cuts, in its order.
        return {.optimization = {.lines = report.reportOptimize, .welds = report.fabReportOptimizeWelds},
                .optimized = report.includeOptimizedScrap,
                .percent = ScrapPercent(db.context)};
    }
    const ScrapOptimization optimized =
        ScrapOptimizationOf(db.context, report.brennicActualScrap, report.brennicScrapReportOptions);
    // The percentage falls away when all pipe carries actual scrap, or when optimised scrap is
    // included and both lines and welds are optimised. With lines alone optimised, `noPercent`
    // stays false and the welds still get the percentage. `percent` itself is filled in either
    // way, as the report shows it.
    return {
        .optimization = optimized,
        .optimized = report.includeOptimizedScrap,
        .actual = report.brennicActualScrap,
        .tallyKinds = !report.brennicScrapReportOptions,
        .racks = true,
        .resetMarks = true,
        .percent = ScrapPercent(db.context),
        .noPercent = (report.includeOptimizedScrap && optimized.lines && optimized.welds) || report.brennicActualScrap};
}

}  // namespace

PackingSlipData GatherShippingList(const TModDB& db, Connection& job, ShippingList list) {
    const Context& context = db.context;
    const ReportOptions& report = context.report;
    // Worked out once, so that the packing, the percentage and the figures returned with the rows
    // all follow the same plan.
    const ScrapPlan plan = PlanOf(db, list);
    const bool packing = list == ShippingList::PackingSlip;

    Detail(context, "Gathering data . .");
    // The marks on the job's lines are cleared before any pass; if that fails, the run stops
    // before a table is built.
    if (!SetAllUnlabeled(job))
        throw Error("The job's lines could not be marked as not labelled.");
    WorkTable table(db, job);
    Detail(context, "Calculating labor . .");
    if (!PopulateLaborITF(table, job, LaborOptions::Of(job)))
        throw Error("The list was stopped.");
    if (report.weldThrdFitLoose)
        table.DeleteLoose();
    AddPackedScrap(table, plan);
    UnlabelByTheFootLines(job);
    Detail(context, "Including By the foot material . .");
    AddByTheFootMaterial(table, job, {.addItems = true, .includeRod = true});
    Detail(context, "Including Outlet material . .");
    AddOutletMaterial(table, job);
    Detail(context, "Including Fabbed Nipples . .");
    AddFabbedNipples(table, job);
    AddSectionNipples(table, job);
    Detail(context, "Including Hanger material . .");
    PopulateShopHangerITF(table, job);
    Detail(context, "Including Assembly material . .");
    AddAssemblyMaterial(table, job);
    Detail(context, "Including Loose material . .");
    AddLooseMaterial(table, LooseLines(db, job, {.excludeGrvNipLoose = true, .excludeFtInchEqualSize2 = packing}),
                     {.nipple = LooseNipple::LineItself, .skipGrvNipLoose = false, .extraItemNamedByDesc = true});
    // The percentage goes on before consolidation, while each row still stands for its own piece
    // of material.
    AddPercentScrap(table, plan);
    context.progress.SetStatus("Consolidating . .", 2);
    ConsolidateITF(db, table.items, {});
    RoundCutRodToStockLengths(db, table.items);

    Detail(context, "Gathering Brennic codes . .");
    // The branch orders by part and size; the packing slip puts the shorter of an item first.
    ArrangeRows(table.items, {},
                packing ? "BrennicPartName, Partno, Abbr, Inches, Size1, Size2, Size3, Size4"
                        : "BrennicPartName, Partno, Abbr, Size1, Size2, Size3, Size4");
    // Moves rows without a BrennicPartName to the end. Being stable, it keeps the sorted order
    // within both groups: blank A, X, blank B, Y becomes X, Y, A, B.
    std::ranges::stable_partition(table.items,
                                  [](const Row& item) { return !item.Trimmed(Line::BrennicPartName).isEmpty(); });
    Detail(context, "Preparing report . .");
    PackingSlipData data;
    data.header = job.QueryFirst("SELECT * FROM JobHeader").value_or(Row());
    data.other = job.QueryFirst("SELECT * FROM JobOther").value_or(Row());
    data.scrapPercent = QString::number(plan.percent);
    data.optimization = plan.optimization;
    for (Row& item : table.items) {
        // Rows left out here are missing only from the returned data; they remain in `table.items`
        // and are saved with the rest below. Only the packing slip drops the end operations.
        if (!IsUnlistedItem(db, item, {.byNormalAbbr = false, .keepExtraItems = true, .endOperations = packing}))
            data.rows.push_back(ColumnsOfItem(db, item, RodSizes::AsListed));
    }
    table.Save();
    // Empty texts clear the second and third progress lines before returning.
    context.progress.SetStatus({}, 2);
    context.progress.SetStatus({}, 3);
    return data;
}

}  // namespace korvel
