/*
 * Gathers the material of a job for export in two halves, fabricated and loose, each into a work
 * table. The fabricated half runs labor, scrap and the added materials over the whole table and
 * then consolidates. The loose half takes the job's lines one at a time and lets `LooseHalf`
 * choose the list number to order. The report options decide which half a line belongs to, so the
 * SQL conditions of the two halves have to be kept in step. How scrap is charged is settled
 * separately for lines and welds, as optimized, actual or factored.
 */
#include "reports/export/export_lines.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/section_filters.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/loose_nipples.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/cutting/optimize.h"
#include "data/cutting/work_rows.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/sections/scrap.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kExtraItems[] = "EXTRA ITEMS";

QString Quoted(const QString& text) {
    return "\"" + DoubleQuotes(text) + "\"";
}

void Status(const TModDB& db, const QString& text) {
    db.context.progress.SetStatus(text);
}

/// Whether the pipe whose scrap the export charges is cut optimised: as the reports cut it, or, where the actual scrap
/// is charged as the labels cut the pipe, as the labels do.
struct ExportOptimizing {
    bool lines = false;
    bool welds = false;
};

ExportOptimizing OptimizingOf(const ReportOptions& report) {
    // The label settings count only when actual scrap is exported without the report options, and
    // then for each kind by its own flag. With `exportActualScrapLines` set and
    // `exportActualScrapWelds` not, lines follow `labelOptimize` while welds still follow
    // `fabReportOptimizeWelds`.
    const bool asLabels = report.exportActualScrap && !report.exportScrapReportOptions;
    return {
        .lines = asLabels && report.exportActualScrapLines ? report.labelOptimize : report.reportOptimize,
        .welds = asLabels && report.exportActualScrapWelds ? report.fabOptimizeWelds : report.fabReportOptimizeWelds};
}

void PackScrap(const TModDB& db, WorkTable& table, const ScrapModes& modes) {
    const ReportOptions& report = db.context.report;
    const bool reportKinds = report.exportScrapReportOptions;
    const ExportOptimizing optimizing = OptimizingOf(report);
    // Quantities are expanded once, before either kind is cut, since both passes below work on the
    // same items.
    if ((report.includeOptimizedScrap && (optimizing.lines || optimizing.welds)) || report.exportActualScrap) {
        Status(db, "Expanding Pipe Scrap . .");
        ExpandQuantities(db, table.items);
    }
    // Branchlines are racked only where they are cut optimised; mains are never racked.
    const bool racks = optimizing.lines;
    // Cuts one kind of pipe by its mode. `own` is the ordering of the report, and `rack` the one
    // by which actual scrap is cut, which is that of the labels unless the report options are
    // asked for. Factored scrap is not cut here at all; `AddScrapLines` charges it later by a
    // percentage.
    const auto pack = [&](ScrapMode mode, OrderingType own, OrderingType rack, bool optimize) {
        if (mode == ScrapMode::Optimized)
            OptimizeLabels(db, table.items, own, {.racksAllowed = racks, .optimize = optimize});
        else if (mode == ScrapMode::Actual)
            OptimizeLabels(db, table.items, rack, {.racksAllowed = racks, .optimize = false});
        else
            return;
        // Reset under the report's ordering even when the cut was made under that of the labels.
        ResetLabeled(table.items, own);
    };
    pack(modes.welds, OrderingType::ReportWeld, reportKinds ? OrderingType::ReportWeld : OrderingType::LabelWeld,
         optimizing.welds);
    pack(modes.lines, OrderingType::ReportLine, reportKinds ? OrderingType::ReportLine : OrderingType::LabelLine,
         optimizing.lines);
}

bool RunLaborPipeline(WorkTable& table, Connection& job, const FabHalfOptions& options) {
    // Starts from the settings stored in the job and replaces just the four that the caller
    // chooses. A false result makes either half stop and return false.
    LaborOptions labor = LaborOptions::Of(job);
    labor.warehouse = options.warehouse;
    labor.customerId = options.customerId;
    labor.usePlasTac = options.usePlasTac;
    labor.useTypicalLabor = options.useTypicalLabor;
    return PopulateLaborITF(table, job, labor);
}

// The loose half, line by line.
class LooseHalf {
public:
    // The object keeps references to the table and the line, so it is meant to live no longer than
    // the handling of that line.
    LooseHalf(WorkTable& table, const Row& line, bool nipplesOrdered)
        : table_(table), db_(table.db), line_(line), stockedNipplesOrdered_(nipplesOrdered) {}

    void Add() {
        const QString listNo = ChosenListNo();
        // An empty number means that `ChosenListNo` has already added what the line needs, or that
        // the line orders nothing.
        if (!listNo.isEmpty())
            AddExportLine(listNo, true, SecType::Loose);
    }

private:
    QString ChosenListNo() {
        // The tests run from the special to the general and the first that fits decides, so their
        // order matters. Some branches add items themselves on the way and return the number of
        // what is still to be added, or nothing.
        const ReportOptions& report = db_.context.report;
        const QString listNo = line_.Trimmed(Line::ListNo);
        if (line_.Trimmed(Line::PipeCode) == QLatin1String(kExtraItems)) {
            AddExtraItem();
            return {};
        }
        // A number in this field goes before the nipple and rod rules below.
        if (!line_.Trimmed(Line::VorletListno).isEmpty())
            return line_.Trimmed(Line::VorletListno);
        if (line_[Line::IsGrvNipLoose]) {
            // The fabricated half has these nipples already, so neither the nipple nor its fitting
            // is added again.
            if (stockedNipplesOrdered_)
                return {};
            const QString nipple = FindNipple(db_.Material().nippleAbbrGrvAssigned);
            if (!nipple.isEmpty())
                AddExportLine(nipple, false, SecType::LooseGroovedNipple);
            AddFittingOfStockedNipple(table_, line_);
            return {};
        }
        if (IsNippleLike()) {
            // The line's own number is ordered beside the nipple only if it is not itself a
            // nipple's number, as the nipple would otherwise be ordered twice. A line whose number
            // is that of a fitting can so give two items, the nipple found below and the fitting.
            const QString own = db_.Nipples().IsNippleListNo(listNo) ? QString() : listNo;
            // Here the nipple goes straight into the table, and the line's number is returned even
            // if it is a nipple's.
            if (report.nippleShortLoose) {
                if (std::optional<Row> nipple = AddNippleToITF(db_, line_, table_.Columns()))
                    table_.items.push_back(std::move(*nipple));
                return listNo;
            }
            const QString abbr = db_.Abbrs().NormalizeAbbr(line_.Trimmed(Line::Abbr), table_.branch).trimmed();
            // Such a line gets no nipple looked up unless it is marked to have its nipple loose.
            if (abbr == db_.Material().noFittingAbbr && !line_[Line::NippleAsLoose])
                return own;
            const QString nipple = FindNipple(line_.Trimmed(Line::Abbr));
            // A number of three characters or fewer is not taken as a nipple to order; four are
            // enough.
            if (nipple.size() > 3)
                AddExportLine(nipple, true, SecType::Loose);
            return own;
        }
        if (line_[Line::ATRFtoATR] && db_.Groups().IsRodAbbr(line_.Trimmed(Line::Abbr)) &&
            db_.Assemblies().IsOrderByFoot(line_.Trimmed(Line::Abbr)))
            return StockRodListNo();
        // `LooseLineSQL` lets a line marked loose through without its test on assemblies, so such
        // lines do arrive here. They order nothing by themselves.
        if (line_[Line::Assembly] && !line_[Line::Hanger] && line_[Line::SecType] > 4)
            return {};
        return listNo;
    }

    bool IsNippleLike() const {
        const double inches = line_[Line::Inches];
        const double longest = NippleLimitInches(db_.context.report.nippleLen);
        // A piece counts by its length or by its abbreviation. With a limit of 6 inches, a plain
        // piece of 4 with a `SizeP` counts, one of 6 still does, and one of 6.5 does only if its
        // abbreviation is of a nipple kind. The lower bound keeps out lines without a length.
        return (inches > 0.01 && inches <= longest && !line_[Line::IsOrderByFoot] && !line_[Line::FtInchEqualSize1] &&
                !line_[Line::FtInchEqualSize2] && !line_.Trimmed(Line::SizeP).isEmpty()) ||
               db_.Nipples().IsNippleKindAbbr(line_.Trimmed(Line::Abbr));
    }

    QString FindNipple(const QString& nippleAbbr) const {
        const CurrentJob& job = db_.context.job;
        // Searches by the nipple fields of the line (`NippleFinish`, `SizeN`, `NippleInches`),
        // unlike the search in `AddExportLine`, which goes by the line's own finish and sizes.
        // Nothing found gives an empty string.
        const NippleItem found = db_.Nipples().FindMatlForLine({.abbr = line_.Trimmed(Line::Abbr),
                                                                .listNo = line_.Trimmed(Line::ListNo),
                                                                .finish = line_.Trimmed(Line::NippleFinish),
                                                                .size = line_.Trimmed(Line::SizeN),
                                                                .inches = line_[Line::NippleInches],
                                                                .nippleAbbr = nippleAbbr,
                                                                .pipeCode = line_.Trimmed(Line::PipeCode),
                                                                .importNip = job.jobImportNip,
                                                                .useSch80Nip = job.jobUseSch80Nip,
                                                                .branch = table_.branch,
                                                                .endOp = line_.Trimmed(Line::EndOp)});
        return found.Found() ? found.listNo : QString();
    }

    QString StockRodListNo() const {
        const int branch = db_.context.job.currentBranchIndex;
        // The stock rod is looked up under the abbreviation without its last letter, so "ATRF" is
        // looked up as "ATR".
        const Row* found = db_.Materials().LocateMatlBySizes({.abbr = line_.Trimmed(Line::Abbr).chopped(1),
                                                              .size1 = line_.Trimmed(Line::Size1),
                                                              .size2 = line_.Trimmed(Line::Size2),
                                                              .finish = line_.Trimmed(Line::Finish)});
        if (!found)
            return line_.Trimmed(Line::ListNo);
        const QString mapped = db_.ListNos().MappedListNo(found->Trimmed("ListNo"), branch);
        // The stock rod replaces the line's number only where the branch can get it; otherwise the
        // line keeps its own.
        return db_.Available().ListNoAvailableAtBranch(mapped, branch) ? mapped : line_.Trimmed(Line::ListNo);
    }

    void AddExtraItem() {
        Row& item = table_.Add(line_);
        // The conversion drops a fraction, so 2.5 becomes 2.
        item.Set(Line::Qty, static_cast<int>(line_[Line::Qty]));
        for (ColumnName column : {Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4, Line::Finish,
                                  Line::BrennicPartName, Line::Desc, Line::PipeCode})
            item.Set(column, line_.Trimmed(column));
        // An extra item has no list number to go by, so `ListNo` is blanked below and the part
        // number comes from `Merrow`.
        item.Set(itf::Line::PartNo, line_.Trimmed(Line::Merrow));
        item.Set(itf::Line::Loose, true);
        item.Set(Line::SecType, static_cast<int>(SecType::Loose));
        item.Set(Line::ListNo, QString());
        item.Set(Line::IsOrderByFoot, false);
    }

    void AddExportLine(QString listNo, bool loose, SecType secType) {
        bool resolved = false;
        // A nipple's number is looked up again from the line's own finish and sizes, with `Size2`
        // read as the length in inches. Close nipples keep the number they came with.
        if (db_.Nipples().IsNippleListNo(listNo) && !db_.Nipples().IsCloseNippleListNo(listNo)) {
            const CurrentJob& job = db_.context.job;
            const NippleItem found = db_.Nipples().FindMatlForLine({.abbr = line_.Trimmed(Line::Abbr),
                                                                    .listNo = line_.Trimmed(Line::ListNo),
                                                                    .finish = line_.Trimmed(Line::Finish),
                                                                    .size = line_.Trimmed(Line::Size1),
                                                                    .inches = VarToFloatParsed(line_.Get(Line::Size2)),
                                                                    .nippleAbbr = line_.Trimmed(Line::Abbr),
                                                                    .pipeCode = line_.Trimmed(Line::PipeCode),
                                                                    .importNip = job.jobImportNip,
                                                                    .useSch80Nip = job.jobUseSch80Nip,
                                                                    .branch = table_.branch,
                                                                    .endOp = line_.Trimmed(Line::EndOp)});
            if (found.Found())
                listNo = found.listNo;
            // Set even when the search found nothing; the number passed in then stays, but the
            // line is still not kept in its own form.
            resolved = true;
        }
        // An assembly is replaced by the items it consists of, so the list number worked out above
        // plays no part in it.
        if (line_[Line::Assembly]) {
            AddAssemblyItems(db_,
                             {.abbr = db_.Abbrs().NormalizeAbbr(line_.Trimmed(Line::Abbr), table_.branch),
                              .secType = line_[Line::SecType]},
                             table_.hangerTakeouts, line_, table_.Columns(), table_.items);
            return;
        }
        AddLineToITF(table_, line_, {.listNo = listNo, .secType = secType, .loose = loose, .keepLineForm = !resolved});
    }

    WorkTable& table_;
    const TModDB& db_;
    const Row& line_;
    const bool stockedNipplesOrdered_;  ///< By the fabricated half of the same quote.
};

}  // namespace

// The tests are joined by OR, each one bringing further lines into the fabricated half. Much of
// `LooseLineSQL` is the negation of these same tests, so a change here usually needs its
// counterpart there; otherwise a line could land in both halves or in neither.
QString FabLineSQL(const TModDB& db) {
    const ReportOptions& report = db.context.report;
    const MaterialSettings& material = db.Material();
    const bool hangerAsLoose = db.context.job.jobHangerAsLoose;
    QString f = "((NOT IsLoose) OR Welds OR MainFab) AND ((SecType=1 OR SecType=3 OR SecType=4 OR SecType=8))";
    // Either the whole of section type 2 is fabricated, or just the part of it that passes the
    // test on abbreviations.
    f += report.nipplesAsFab ? " OR SecType=2"
                             : " OR (SecType=2 AND Abbr<>" + Quoted(material.noFittingAbbr) + " AND " +
                                   SqlAbbrFilter(false, material.NippleAbbrs()) + ")";
    f += " OR SecType=12";
    if (report.rodAbbrIsHanger)
        f += " OR Rod";
    f += QString(" OR AddFitTOID<>0 OR ((") + (hangerAsLoose ? "" : "Hanger OR") +
         " Assembly OR FtInchEqualSize1 OR FtInchEqualSize2)) OR IsAbbrPipe OR IsAbbrLabor OR MID(Listno,1,2)=" +
         Quoted(material.endOpGroup) + " OR IsFabbedNipple AND (SecType<>5" + (hangerAsLoose ? "" : " OR Assembly") +
         ")";
    if (!report.rodAbbrIsHanger)
        f = "(" + f + ") AND NOT (Rod AND IsOrderByFoot)";
    f += " AND NOT ATRFtoATR";
    return "SELECT * FROM Line WHERE " + f + " ORDER BY SortOrder";
}

QString LooseLineSQL(const TModDB& db) {
    const ReportOptions& report = db.context.report;
    const MaterialSettings& material = db.Material();
    const bool hangerAsLoose = db.context.job.jobHangerAsLoose;
    // `IsLoose` by itself is enough to take a line. AND binds tighter than OR, so the closing
    // tests on assemblies and `PhantomAbbr` limit the long group in parentheses and not the lines
    // marked loose.
    QString s =
        "SELECT * FROM Line WHERE IsLoose OR (((((SecType<>1 AND SecType<>3 AND SecType<>4 AND SecType<>8 AND "
        "SecType<>13 AND SecType<>0) AND NOT IsFabbedNipple";
    if (!report.rodAbbrIsHanger)
        s += " AND NOT FullLengthRod";
    if (report.nipplesAsFab) {
        s += " AND SecType<>2";
    } else {
        QStringList tests;
        for (const QString& abbr : {material.noFittingAbbr, material.nippleAbbr, material.nippleAbbrImport,
                                    material.nippleAbbrSch80, material.nippleAbbrGrv, material.nippleCloseAbbr,
                                    material.nippleCloseAbbrImport, material.nippleCloseAbbrSch80})
            tests << "Abbr<>" + Quoted(abbr);
        // Keeps lines of section type 2 only when their abbreviation is one of those listed: for a
        // listed one, one of the inequalities is false, so the NOT lets the line pass. Lines of
        // other types are not touched by this test.
        s += " AND NOT (SecType=2 AND " + tests.join(" AND ") + ")";
    }
    s += " AND SecType<>12";
    if (report.rodAbbrIsHanger)
        s += " AND NOT Rod";
    s += QString(" AND AddFitTOID=0") + (hangerAsLoose ? "" : " AND NOT Hanger AND NOT Assembly") +
         " AND NOT FtInchEqualSize1 AND NOT FtInchEqualSize2 AND NOT IsAbbrPipe AND NOT IsAbbrLabor AND "
         "MID(Listno,1,2)<>" +
         Quoted(material.endOpGroup) + ")";
    if (report.groovedFitAsLoose)
        s += " OR FitOtherOnPipe";
    if (!report.rodAbbrIsHanger)
        s += " OR Rod";
    s += " OR ATRFtoATR";
    // These alternatives bring back lines that the tests above have shut out, such as a
    // full-length rod when rods do not count as hangers.
    s += QString(" OR (NippleAsLoose AND NOT IsGrvNipLoose)") + (report.rodAbbrIsHanger ? "" : " OR FullLengthRod") +
         (hangerAsLoose ? " OR SecType=5" : " AND NOT (Assembly AND Hanger)");
    s += ")) OR PipeCode=\"EXTRA ITEMS\") AND NOT (Assembly AND NOT Hanger) AND NOT PhantomAbbr ORDER BY PipeID, "
         "SortOrder";
    return s;
}

ScrapModes ExportScrapModes(const TModDB& db) {
    const ReportOptions& r = db.context.report;
    const ExportOptimizing optimizing = OptimizingOf(r);
    // This answer and the next are what `mode` below would give for the same settings.
    if (r.includeOptimizedScrap && optimizing.lines && optimizing.welds)
        return {ScrapMode::Optimized, ScrapMode::Optimized};
    if (r.exportActualScrap && r.exportActualScrapLines && r.exportActualScrapWelds && !optimizing.lines &&
        !optimizing.welds)
        return {ScrapMode::Actual, ScrapMode::Actual};
    const auto mode = [&](bool optimize, bool actual) {
        // Optimized goes before actual, and factored is what remains. With `includeOptimizedScrap`
        // and actual scrap for welds both set, and lines cut optimised but welds not, the result
        // is optimized for lines and actual for welds. Without the actual flag the welds become
        // factored.
        if (r.includeOptimizedScrap && optimize)
            return ScrapMode::Optimized;
        return r.exportActualScrap && actual ? ScrapMode::Actual : ScrapMode::Factored;
    };
    return {mode(optimizing.lines, r.exportActualScrapLines), mode(optimizing.welds, r.exportActualScrapWelds)};
}

float ExportScrapFactor(const QString& scrapText, bool fabIncluded) {
    if (!fabIncluded)
        return 0;
    // A text that reads as the whole number 0 means no scrap, and the factor is then exactly 1.
    if (TextToIntParsed(scrapText) == 0)
        return 1;
    // "5" gives 1 + 0.05 - 0.0000001, or about 1.0499999, so 100 times the factor stays a hair
    // under 105 and not over it.
    return static_cast<float>(1 + TextToFloatParsed(scrapText) / 100 - 0.0000001);
}

// The steps build on one another through `table.items`: labor fills it, scrap is cut from what is
// there, the other materials are added, and the whole is consolidated at the end. A false return
// means that labor stopped, and the table is then not fit for export.
bool GatherFabHalf(WorkTable& table, Connection& job, const FabHalfOptions& options) {
    const TModDB& db = table.db;
    const ReportOptions& report = db.context.report;
    Status(db, "Gathering data");
    if (!RunLaborPipeline(table, job, options))
        return false;
    // Removed before the scrap is packed, so that loose pieces take no part in the cutting.
    // `GatherLooseHalf` picks them up under the same option by running labor again.
    if (report.weldThrdFitLoose)
        table.DeleteLoose();
    PackScrap(db, table, options.scrap);
    try {
        UnlabelByTheFootLines(job);
    } catch (const std::exception& error) {
        // Database errors are given a sentence that says which step failed, with the original
        // message after it.
        throw Error("The job's rod and by-the-foot lines could not be marked:\r\n" + MessageOf(error));
    }
    Status(db, "Adding Rod . .");
    AddByTheFootMaterial(table, job, {.addItems = true, .includeRod = true});
    Status(db, "Adding Outlet fittings . .");
    AddOutletMaterial(table, job);
    Status(db, "Adding Hanger Assemblies . .");
    PopulateShopHangerITF(table, job);
    // Needed as soon as one of the kinds is factored. The flags tell it which kind has had its
    // scrap charged by cutting, so that this is not charged twice. It works on what the table
    // holds at this point; the nipples and assembly material are added after it.
    if (options.scrap.lines == ScrapMode::Factored || options.scrap.welds == ScrapMode::Factored)
        AddScrapLines(db, table.items,
                      {.factor = options.scrapFactor,
                       .linesOptimized = options.scrap.lines != ScrapMode::Factored,
                       .weldsOptimized = options.scrap.welds != ScrapMode::Factored});
    Status(db, "Adding Fabbed Nipples . .");
    AddFabbedNipples(table, job);
    AddSectionNipples(table, job);
    Status(db, "Including Assembly material . .");
    AddAssemblyMaterial(table, job);
    Status(db, "Consolidating . .");
    // Has to follow the last addition, or items added later would stay as separate lines.
    ConsolidateITF(db, table.items, {.forExport = true});
    ConsolidateByBrennic(db, table.items, false);
    Status(db, {});
    // The hook is optional and gets the consolidated table, so what it changes is not merged
    // again.
    if (options.adjustLabor)
        options.adjustLabor(table);
    Status(db, "Preparing Export . .");
    // Under these options the full-length rods leave this half; the query of the loose half takes
    // them by their `FullLengthRod` flag.
    if (report.atrfLoose && !report.rodAbbrIsHanger)
        std::erase_if(table.items, [](Row& item) { return bool(item[Line::FullLengthRod]); });
    return true;
}

bool GatherLooseHalf(WorkTable& table, Connection& job, const LooseHalfOptions& options) {
    const TModDB& db = table.db;
    Status(db, "Loose items");
    // Whatever the table held is dropped, so a caller that uses one table for both halves has to
    // take the fabricated items out first.
    table.items.clear();
    if (db.context.report.weldThrdFitLoose) {
        if (!RunLaborPipeline(table, job, options.labor))
            return false;
        // Labor fills the table with fabricated pieces too; these belong to the other half, so
        // just the loose ones stay.
        std::erase_if(table.items, [](Row& item) { return !item[Line::IsLoose]; });
    }
    // A stocked grooved nipple and its coupling are ordered once: with the fabricated half when it is quoted too.
    const bool nipplesOrdered = options.fabIncluded && db.context.job.warehouseUseNIPG;
    // Items are added in the order of the query, by pipe and then by `SortOrder`, which is what
    // `entryOrder` preserves.
    for (const Row& line : job.Query(LooseLineSQL(db)))
        LooseHalf(table, line, nipplesOrdered).Add();
    AddScrapLines(db, table.items, {.factor = options.scrapFactor});
    // Consolidating merges lines, so it is left out when the export is to follow the order of
    // entry.
    if (!options.entryOrder) {
        ConsolidateITF(db, table.items, {.forExport = true});
        ConsolidateByBrennic(db, table.items, false);
    }
    // Comes after consolidating, so cut lengths that were merged are rounded as one and not piece
    // by piece. In entry order each line is rounded as it stands.
    RoundCutRodToStockLengths(db, table.items);
    Status(db, "Completed");
    return true;
}

}  // namespace korvel
