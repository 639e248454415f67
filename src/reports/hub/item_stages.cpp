/*
 * Turns a job's loose lines into item rows, adds pipe scrap to them and works out the printed
 * columns of an item. LooseLines selects the lines; AddLooseMaterial passes over some, expands
 * hanger assemblies and hands the rest to AddLooseLine, which fills the WorkTable. The scrap steps
 * work on the same table.items, so the rows must be in before they run, with ScrapOptimizationOf
 * giving the switches for lines, welds and racks. ColumnsOfItem comes last for a row and may
 * rewrite its Size2 on the way.
 */
#include "reports/hub/item_stages.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/section_filters.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/loose_nipples.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/cutting/optimize.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/ordering/orderings.h"
#include "data/sections/scrap.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

QString ItemListNo(const TModDB& db, const Row& line, const LooseMaterialOptions& options, int branch) {
    // A VorletListno on the line wins over the branch's mapping of ListNo.
    const QString vorlet = line.Trimmed(Line::VorletListno);
    QString listNo = vorlet.isEmpty() ? db.ListNos().MappedListNo(line.Trimmed(Line::ListNo), branch) : vorlet;
    // Other items are settled here; a nipple's number, even one from VorletListno, goes on to a
    // search by finish and size.
    if (!db.Nipples().IsNippleListNo(listNo))
        return listNo;
    const CurrentJob& job = db.context.job;
    NippleRequest request{.abbr = line.Trimmed(Line::Abbr),
                          .listNo = listNo,
                          .pipeCode = line.Trimmed(Line::PipeCode),
                          .importNip = job.jobImportNip,
                          .useSch80Nip = job.jobUseSch80Nip,
                          .branch = branch,
                          .endOp = line.Trimmed(Line::EndOp)};
    // A line nipple is described by its own columns, NippleFinish, SizeN and NippleInches. In the
    // other case the line itself is the nipple, and its Size2 text is read as the length in
    // inches.
    if (options.nipple == LooseNipple::LineNipple) {
        request.finish = line.Trimmed(Line::NippleFinish);
        request.size = line.Trimmed(Line::SizeN);
        request.inches = line[Line::NippleInches];
    } else {
        request.finish = line.Trimmed(Line::Finish);
        request.size = line.Trimmed(Line::Size1);
        request.inches = VarToFloatParsed(line.Get(Line::Size2));
    }
    const NippleItem nipple = db.Nipples().FindMatlForLine(request);
    // When the search finds nothing, the number from above stands, so the item still gets a list
    // number.
    return nipple.Found() ? nipple.listNo : listNo;
}

void AddLooseLine(WorkTable& table, const Row& line, const LooseMaterialOptions& options) {
    const TModDB& db = table.db;
    const int branch = table.branch;
    const QString abbr = db.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), branch).trimmed();
    const bool extra = IsExtraItem(line);
    // Pipe picked loose is counted in sticks of the pipe's own stock length.
    const double factor = db.Parts().IsPipeAbbr(abbr) ? db.Pipes().GetPipeMaxLenOrDefault(abbr) : 1;
    const QString listNo = ItemListNo(db, line, options, branch);

    Row& item = table.Add(line);
    // For pipe the factor is the stock length, so a quantity of 3 with a length of 21 is written
    // as 63; for the rest it is 1.
    item.Set(Line::Qty, CeilToInt(static_cast<float>(line[Line::Qty] * factor)));
    item.Set(Line::ListNo, listNo);
    item.Set(itf::Line::PartNo, db.Parts().GetListNoPartNo(listNo));
    // Extra items can be named by their description when the options ask for it; otherwise the
    // name comes from the list number and branch.
    item.Set(Line::BrennicPartName, extra && options.extraItemNamedByDesc
                                        ? line.Trimmed(Line::Desc)
                                        : db.Parts().GetBrennicPartName(listNo, branch));
    // An extra item keeps the line's own texts. For the others the list number decides the
    // description and the finish, and the abbreviation is the normalized one.
    if (extra) {
        for (ColumnName column : {Line::Desc, Line::Finish, Line::Abbr, Line::PipeCode})
            item.Set(column, line.Get(column));
    } else {
        item.Set(Line::Desc, db.Words().GetRangeSizesDesc(listNo));
        item.Set(Line::Finish, db.Parts().GetListNoFinish(listNo, line.Trimmed(Line::Finish)));
        item.Set(Line::Abbr, abbr);
    }
    item.Set(Line::Size1, line.Get(Line::Size1));
    // The order of the tests counts: a line with a VorletListno takes Size2 from the list number
    // in use even when it is a nipple. Other nipples get their length as feet-and-inches text, and
    // the remaining lines keep Size2 as it stands.
    if (!line.Trimmed(Line::VorletListno).isEmpty())
        item.Set(Line::Size2, db.Parts().GetListNoSize2Num(listNo));
    else if (db.Nipples().IsNippleKindAbbr(abbr))
        item.Set(Line::Size2, InchesToFeetInchesText(static_cast<float>(VarToFloatParsed(line.Get(Line::Size2))),
                                                     db.context.fractionMode)
                                  .trimmed());
    else
        item.Set(Line::Size2, line.Get(Line::Size2));
    item.Set(Line::Size3, line.Get(Line::Size3));
    item.Set(Line::Size4, line.Get(Line::Size4));

    // This branch overwrites the abbreviation, description, list number and part name set above,
    // so it has to follow them. IsOrderByFoot, CutRod and Inches are not set on this path.
    if (line[Line::ATRFtoATR]) {
        // Drops the last character: "ATRF" becomes "ATR".
        const QString rod = line.Trimmed(Line::Abbr).chopped(1);
        item.Set(Line::Abbr, rod);
        item.Set(Line::Desc, ItemDescriptionShort(line.Get(Line::Size1), line.Get(Line::Size2), {}, {},
                                                  db.context.report.fracOver1) +
                                 "\" " + db.Abbrs().GetAbbrDescSuffix(db.Abbrs().NormalizeAbbr(rod, branch), branch));
        // The search uses the line's own sizes and finish with the shortened abbreviation.
        const Row* found = db.Materials().LocateMatlBySizes({.abbr = rod,
                                                             .size1 = line.Trimmed(Line::Size1),
                                                             .size2 = line.Trimmed(Line::Size2),
                                                             .finish = line.Trimmed(Line::Finish)});
        // Without a match the list number and part name worked out earlier stay on the item.
        if (found) {
            item.Set(Line::ListNo, db.ListNos().MappedListNo(found->Trimmed("ListNo"), branch));
            item.Set(Line::BrennicPartName, found->Trimmed("BrennicPartName"));
        }
    } else {
        item.Set(Line::IsOrderByFoot, line[Line::IsOrderByFoot]);
        item.Set(Line::CutRod, line[Line::Rod]);
        if (line[Line::IsOrderByFoot]) {
            item.Set(Line::Inches, line[Line::Inches]);
            // Replaces the quantity set above. Five lengths of 30 inches make 150 inches or 12.5
            // feet, written as 12, since the cast drops the part foot.
            if (db.context.report.rodAbbrIsHanger) {
                // The row is counted in feet from here on: a length of a foot keeps the later passes, which
                // count feet by the length, from counting them again.
                item.Set(Line::Qty, static_cast<int>(line[Line::Qty] * line[Line::Inches] / 12));
                item.Set(Line::Inches, 12);
            }
        }
    }
    item.Set(itf::Line::Loose, true);
    // A line can bring a second row for its nipple. It is pushed after the last use of `item`, a
    // reference that could dangle once the container grows.
    if (std::optional<Row> nipple = AddNippleToITF(db, line, table.Columns()))
        table.items.push_back(std::move(*nipple));
}

}  // namespace

// The WHERE clause is one outer bracket of alternatives joined by OR, followed by conditions that
// hold for every row. The pieces below open and close brackets across several statements, so a
// change to one has to keep the count even.
Rows LooseLines(const TModDB& db, Connection& job, const LooseFilter& filter) {
    const bool hangerAsLoose = db.context.job.jobHangerAsLoose;
    QString sql =
        "SELECT * FROM Line WHERE (((((inches < 0.01) OR (VorletListno<>\"\")) AND (NOT FitMadeOn AND NOT "
        "FitWelded)";
    // Joins the test on length and VorletListno as an alternative, so hanger assemblies need not
    // pass it, though they still face the conditions added next.
    if (hangerAsLoose)
        sql += " OR (Assembly AND Hanger)";
    sql += ") AND " + SqlNotCarriedByAPipe(db.context.report.groovedFitAsLoose) +
           " AND NOT IsAbbrPipe AND NOT IsAbbrLabor";
    // With hangers not counted as loose, they are kept out of this first alternative, along with
    // lines marked FtInchEqualSize1 and, if the filter asks, FtInchEqualSize2.
    if (!hangerAsLoose)
        sql += QString(" AND NOT Hanger AND NOT (Assembly AND Hanger) AND NOT FtInchEqualSize1") +
               (filter.excludeFtInchEqualSize2 ? " AND NOT FtInchEqualSize2" : "");
    sql += " AND Abbr <> ?";
    // The bracket closes the first alternative here, so its tests, the one on Abbr included, do
    // not bind lines taken for NippleAsLoose, IsLoose or ATRFtoATR.
    sql += ") OR NippleAsLoose OR (IsLoose";
    if (!hangerAsLoose)
        sql += " AND NOT Assembly";
    sql += ")";
    // AND binds before OR in SQL, so the first form narrows just the IsLoose term beside it, while
    // the second adds an alternative of its own.
    sql += db.context.report.rodAbbrIsHanger ? " AND NOT (Rod and Hanger)" : " OR (Rod AND IsORderBYFoot)";
    sql += " OR ATRFtoATR)";
    // From here on the outer bracket is closed, so these conditions apply whichever alternative
    // let the line in.
    if (filter.excludeGrvNipLoose)
        sql += " AND NOT IsGrvNipLoose";
    // orderPrefix goes into the text as it is, so it must be empty or a list of columns that ends
    // in a comma.
    sql += " AND NOT PhantomAbbr ORDER BY " + filter.orderPrefix + "SortOrder, ID";
    // Fills the single placeholder, the one in the Abbr test.
    return job.Query(sql, {db.Material().noFittingAbbr});
}

void AddLooseMaterial(WorkTable& table, const Rows& lines, const LooseMaterialOptions& options) {
    const TModDB& db = table.db;
    const ReportOptions& report = db.context.report;
    for (const Row& line : lines) {
        const QString abbr = line.Trimmed(Line::Abbr);
        // An assembly does not reach AddLooseLine: a hanger is expanded into its items when the
        // job counts hangers as loose, and other assemblies add nothing here.
        if (line[Line::Assembly]) {
            if (db.context.job.jobHangerAsLoose && line[Line::Hanger])
                AddAssemblyItems(db,
                                 AssemblyRequest{.abbr = db.Abbrs().NormalizeAbbr(abbr, table.branch),
                                                 .secType = line[Line::SecType]},
                                 table.hangerTakeouts, line, table.Columns(), table.items);
            continue;
        }
        // Nipples counted as fabricated are left out, unless nippleAbbrLoose keeps them among the
        // loose material.
        if (report.nipplesAsFab && db.Nipples().IsNippleKindAbbr(abbr) && !report.nippleAbbrLoose)
            continue;
        if (options.skipGrvNipLoose && line[Line::IsGrvNipLoose])
            continue;
        AddLooseLine(table, line, options);
    }
}

bool IsUnlistedItem(const TModDB& db, const Row& item, UnlistedItems rule) {
    // Tested first, so a kept extra item stays listed even if its abbreviation is the one for no
    // fitting.
    if (rule.keepExtraItems && IsExtraItem(item))
        return false;
    QString abbr = item.Trimmed(Line::Abbr);
    // Normalizing changes both tests below, as the group test also reads this abbreviation.
    if (rule.byNormalAbbr)
        abbr = db.Abbrs().NormalizeAbbr(abbr, db.context.job.currentBranchIndex);
    return abbr == db.Material().noFittingAbbr || (rule.endOperations && db.Groups().IsPNGroupA(abbr));
}

void AddPackedScrap(WorkTable& table, const ScrapPlan& plan) {
    const TModDB& db = table.db;
    const ScrapOptimization& optimized = plan.optimization;
    // True exactly when at least one of the two packs below will run, so quantities are expanded
    // once, before either, and left alone when neither does.
    if ((plan.optimized && (optimized.lines || optimized.welds)) || plan.actual) {
        db.context.progress.SetStatus("Expanding Pipe Scrap . .");
        ExpandQuantities(db, table.items);
    }
    const auto pack = [&](bool optimize, OrderingType tally, OrderingType own) {
        // Actual scrap packs both kinds whatever their switches say; `optimize` is still passed on
        // and can then be false.
        if (!((plan.optimized && optimize) || plan.actual))
            return;
        db.context.progress.SetStatus("Adding Pipe Scrap . .");
        // The tally ordering is used when actual scrap is counted by kind, otherwise the report's
        // own. Racks need both the plan's permission and the setting.
        OptimizeLabels(db, table.items, plan.actual && plan.tallyKinds ? tally : own,
                       {.racksAllowed = plan.racks && optimized.racks, .optimize = optimize});
        if (plan.resetMarks)
            ResetLabeled(table.items, own);
    };
    pack(optimized.welds, OrderingType::LabelWeld, OrderingType::ReportWeld);
    pack(optimized.lines, OrderingType::LabelLine, OrderingType::ReportLine);
}

void AddPercentScrap(WorkTable& table, const ScrapPlan& plan) {
    if (plan.noPercent)
        return;
    table.db.context.progress.SetStatus("Adding scrap . .");
    // 100.0 keeps the division in floating point for a whole percent. 10 percent gives about
    // 1.0999999, a hair under 1.1, so 10 pieces come to just below 11 and not above it.
    AddScrapLines(table.db, table.items,
                  {.factor = static_cast<float>(plan.percent / 100.0 + 1 - 0.0000001),
                   .linesOptimized = plan.optimization.lines,
                   .weldsOptimized = plan.optimization.welds});
}

ScrapOptimization ScrapOptimizationOf(const Context& context, bool actualScrap, bool reportKinds) {
    const ReportOptions& report = context.report;
    // optimizeOverride turns on lines and welds together, whatever the single settings say.
    ScrapOptimization optimized{.lines = report.optimizeOverride || report.reportOptimize,
                                .welds = report.optimizeOverride || report.fabReportOptimizeWelds};
    // Actual scrap that is not reported by kind follows the label settings in place of the
    // report's, for lines and welds alike.
    if (!report.optimizeOverride && actualScrap && !reportKinds)
        optimized = {.lines = report.labelOptimize, .welds = report.fabOptimizeWelds};
    // Set last because `lines` may just have been replaced: racks need the final value.
    optimized.racks = report.labelRack && optimized.lines;
    return optimized;
}

int QtyInWholeFeet(const TModDB& db, const Row& item) {
    return GetMatlSize2Num(db, item[Line::Qty], static_cast<float>(item[Line::Inches]), item.Trimmed(Line::ListNo));
}

// Takes the row by a changeable reference and may write Size2 back to it, so a caller that needs
// the listed size should read it beforehand.
ItemColumns ColumnsOfItem(const TModDB& db, Row& item, RodSizes rodSizes) {
    const ReportOptions& report = db.context.report;
    const int branch = db.context.job.currentBranchIndex;
    const bool fracOver1 = report.fracOver1;
    const bool extra = IsExtraItem(item);
    const QString abbr = db.Abbrs().NormalizeAbbr(item.Trimmed(Line::Abbr), branch);
    const QString listNo = item.Trimmed(Line::ListNo);
    const bool byFoot = db.Assemblies().IsOrderByFoot(abbr);
    ItemColumns columns;
    columns.qty = QtyInWholeFeet(db, item);
    columns.qtyText = QString::number(columns.qty);
    // Quantities in feet are shown as feet and inches, so 42 becomes "42-0". The by-foot test uses
    // the normalized abbreviation, the pipe test the item's own.
    if (byFoot || item[itf::Line::Size2IsPipeLength] || db.Parts().IsPipeAbbr(item.Trimmed(Line::Abbr)))
        columns.qtyText += "-0";
    columns.partName = item.Trimmed(Line::BrennicPartName);

    // StockOfCutRod picks cut rods not ordered by foot; the other choice picks rods that are.
    // AsListed skips both changes below and leaves Size2 alone.
    const bool stockLength =
        rodSizes == RodSizes::StockOfCutRod ? item[Line::CutRod] && !byFoot : db.Groups().IsRodAbbr(abbr) && byFoot;
    if (rodSizes != RodSizes::AsListed && stockLength) {
        // The lookup gets Size2 cut to a whole number, so 10.5 asks for 10.
        const float stocked = db.Assemblies().RodLengthsOfAbbr(
            abbr, item.Trimmed(Line::Size1),
            static_cast<float>(static_cast<int>(VarToFloatParsed(item.Get(Line::Size2)))), branch);
        // Adding 0.1 before the cut keeps a length stored as 19.9999 at 20 instead of 19. This
        // must come before the sizes are built, as they read Size2.
        item.Set(Line::Size2, QString::number(static_cast<int>(stocked + 0.1)));
    } else if (rodSizes != RodSizes::AsListed && byFoot) {
        // An item by foot with no stock length to show gets a blank Size2.
        item.Set(Line::Size2, QString());
    }
    // Typical labor shows its Size2 in the first column and leaves the second unset.
    if (item[itf::Line::TypicalLabor]) {
        columns.sizes[0] = DecimalSizeToNominal(item.Get(Line::Size2), fracOver1);
    } else if (item[Line::CutRod]) {
        // For a cut rod the stock size of its list number stands in for the row's Size2 in both
        // columns.
        const QString stockSize2 = db.Parts().GetListNoSize2(listNo);
        columns.sizes[0] = SizePairText(item.Get(Line::Size1), stockSize2, fracOver1);
        columns.sizes[1] = SizePairText(stockSize2, item.Get(Line::Size3), fracOver1);
    } else {
        // A blank Size1 falls back on SizeN. A Size2 that holds a pipe length is no size and is
        // passed on as blank.
        const Value size1 = item.Trimmed(Line::Size1).isEmpty() ? item.Get(Line::SizeN) : item.Get(Line::Size1);
        const Value size2 = item[itf::Line::Size2IsPipeLength] ? Value(QString()) : item.Get(Line::Size2);
        columns.sizes[0] = SizePairText(size1, size2, fracOver1);
        columns.sizes[1] = db.Nipples().IsCloseNippleAbbr(item.Trimmed(Line::Abbr))
                               ? db.Words().Translate("Close")
                               : SizePairText(size2, item.Get(Line::Size3), fracOver1);
    }
    // An item without a part name shows its end operation here in place of sizes 3 and 4.
    columns.sizes[2] = columns.partName.isEmpty()
                           ? item.Trimmed(Line::EndOp)
                           : SizePairText(item.Get(Line::Size3), item.Get(Line::Size4), fracOver1);
    // "BULL" in Size4 is a marker and not a size, so the column stays blank.
    columns.sizes[3] =
        item.Trimmed(Line::Size4) == "BULL" ? QString() : DecimalSizeToNominal(item.Get(Line::Size4), fracOver1);

    const QString notFound = db.context.output.NotFoundText();
    QString description;
    if (!extra) {
        const QString mapped = db.ListNos().MappedListNo(listNo, branch);
        description = db.Abbrs().GetAbbrDescSuffix(db.Parts().GetListNoAbbr(mapped), branch);
    }
    // When the list number leads to the not-found text, the item's own abbreviation is tried
    // instead. An extra item skips the lookup and takes its own description.
    if (extra || description == notFound)
        description = extra ? item.Trimmed(Line::Desc) : db.Abbrs().GetAbbrDescSuffix(item.Trimmed(Line::Abbr), branch);
    columns.description = description;

    QString finish =
        extra ? item.Trimmed(Line::Finish) : db.Parts().GetListNoFinish(listNo, item.Trimmed(Line::Finish));
    // The default is filled in before the test below, so a blank finish is hidden too when the
    // default is the finish not to show.
    if (finish.isEmpty())
        finish = kDefaultFinish;
    if (finish != db.Material().finishNoShow)
        columns.finish = db.Words().Translate(db.Words().GetLabelFinish(finish));
    return columns;
}

}  // namespace korvel
