/*
 * Collects the rows of a fabrication report as an ordered list of section passes. The choices
 * decide whether one entry-order list or a series of separate sections is built; each section
 * takes its rows from SQL, from the label data or from a prepared work table, and then joins the
 * list. When some welded lines have outlets too near an end, several sections come in two passes,
 * the near-end lines second. Record values are shared between sections through one holder. Further
 * functions keep the marks that the report stores in the job: near-end outlets, page numbers and
 * label flags.
 */
#include "reports/fab/sections.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/section_filters.h"
#include "data/cutting/label_data.h"
#include "data/cutting/report_data.h"
#include "data/cutting/size_groups.h"
#include "data/cutting/work_rows.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/worktable/consolidation.h"
#include "platform/db/connection.h"
#include "reports/fab/loose_rows.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr char kEntryOrder[] = "PipeMaxLength, PipeSortOrder, SortOrder, ID";
constexpr char kPlainOrder[] = "PipeSortOrder, SortOrder, ID";
constexpr char kShortTT[] = "(NippleInches<=6 AND EndOp=\"TT\")";
// A fitting combined onto a stocked grooved nipple keeps the section that its piece had before the nipple was found
// in stock; it is fetched with the nipple so that it prints inside the nipple's row.
constexpr char kStockedGroovedNipples[] = "SecType=12 OR AddFitToID IN (SELECT ID FROM Line WHERE SecType=12)";
constexpr char kLooseNippleOrder[] = "SizeN, NippleInches, ListNo, Size1, size2, Size3, Size4, SortOrder, ID";
// The lines that each kind of welds and mains is picked from, so that the work table reads no others.
constexpr char kWeldedLines[] = "SecType=3";
constexpr char kMainLines[] = "SecType=4";
constexpr char kWeldedOrMainLines[] = "SecType=3 OR SecType=4";

// Without a split all lines pass. With one, a line goes by its BadNCOutlets mark, but a line
// joined to another through AddFitToID also passes the near-end pass unmarked. Such a line with
// its mark off therefore passes both times.
bool InPass(const Row& line, bool split, bool nearEnd) {
    if (!split)
        return true;
    return nearEnd ? line[Line::BadNCOutlets] || line[Line::AddFitToID] != 0 : !line[Line::BadNCOutlets];
}

struct SectionName_ {
    FabSection section;
    const char* name;
};
constexpr SectionName_ kSectionNames[] = {
    {FabSection::Header, "FabHeader"},
    {FabSection::Lines, "FabLines"},
    {FabSection::Vorlet, "FabVorlet"},
    {FabSection::LineCutList, "FabLineCutList"},
    {FabSection::Nipple, "FabNipple"},
    {FabSection::Nip25, "Fab25Nip"},
    {FabSection::NippleGxG, "FabNippleGxG"},
    {FabSection::WeldAndMain, "FabWeldAndMain"},
    {FabSection::Welded, "FabWelded"},
    {FabSection::OutletDetail, "FabOutletDetail"},
    {FabSection::Outlet, "FabOutlet"},
    {FabSection::MainNonWelded, "FabMainNonWelded"},
    {FabSection::MainCutList, "FabMainCutList"},
    {FabSection::Loose, "FabLoose"},
    {FabSection::LooseExtra, "FabLooseExtra"},
    {FabSection::Hanger, "FabHanger"},
    {FabSection::HangerByFoot, "FabHangerByFoot"},
    {FabSection::Assembly, "FabAssembly"},
    {FabSection::EntryOrder, "EntryOrder"},
    {FabSection::EntryOrderNipples, "EntryOrderNipples"},
    {FabSection::EntryOrderNipplesFittings, "EntryOrderNipplesFittings"},
    {FabSection::NonStock, "FabNonStock"},
};

class Gathering {
public:
    // The settings, the split and the empty-group test are settled here, once, so all sections of
    // a run work from the same answers. `choices_` and `report_` are references and must outlive
    // the object.
    Gathering(const TModDB& db, Connection& job, const SectionChoices& choices, const GatherOptions& options)
        : db_(db),
          report_(db.context.report),
          job_(job),
          choices_(choices),
          options_(options),
          settings_(SectionSettingsOf(db)),
          ordering_(CutListOrdering::Of(db)),
          split_(HasNearEndPass(db, job, choices)),
          entryOrder_(report_.entryOrderOverride),
          noPipeGroups_(!job.QueryFirst("SELECT TOP 1 ID FROM PipeGroup").has_value()) {}

    // The header comes first and the non-stock section last, both without rows. The passes are
    // moved out, so an object is run once.
    std::vector<SectionPass> Run() {
        if (choices_.header)
            Push({FabSection::Header});
        if (entryOrder_)
            AddEntryOrder();
        else
            AddSections();
        if (choices_.nonStock)
            Push({FabSection::NonStock});
        return std::move(passes_);
    }

private:
    // The order of these calls is the order of the passes in the result.
    void AddSections() {
        if (choices_.fabLines)
            Add(FabSection::Lines, LineSectionRows(SqlWhere("SecType=1")), noPipeGroups_);
        if (choices_.fabLines || choices_.nipple)
            Add(FabSection::Vorlet, LineSectionRows(SqlWhere("SecType=13")));
        if (choices_.lines)
            AddPasses(FabSection::LineCutList);
        if (choices_.nipple)
            AddNipples();
        if (choices_.nip25)
            AddLargeNipples();
        if (choices_.nippleGxG)
            Add(FabSection::NippleGxG,
                Query(kStockedGroovedNipples, entryOrder_ ? kEntryOrder : Order(OrderingType::ReportNipple, false)));
        // Welds and mains together take precedence over welds alone, and they also suppress the
        // separate section of mains further down, whose lines would otherwise be listed twice.
        if (choices_.weldAndMain) {
            AddWeldPasses(FabSection::WeldAndMain, WeldOrMain(), kWeldedOrMainLines);
        } else if (choices_.welded) {
            AddWeldPasses(
                FabSection::Welded, [](const Row& line) { return SecType3(line); }, kWeldedLines);
        }
        if (choices_.outletDetail)
            AddOutletDetail();
        if (choices_.outlet)
            AddOutlets();
        if (choices_.mainsNonWelded && !choices_.weldAndMain)
            AddMains();
        if (choices_.weldsAndMains)
            AddPasses(FabSection::MainCutList);
        if (choices_.loose)
            AddLoose();
        if (choices_.hanger) {
            Add(FabSection::Hanger,
                Query("(" + SqlSecType6Or7Filter(settings_) + ") AND NOT IsOrderByFoot", HangerOrder()));
            Add(FabSection::HangerByFoot, Query("SecType=7", HangerOrder()));
        }
        if (choices_.assembly)
            Add(FabSection::Assembly, Query(SqlHangerAssemblyFilter(), kPlainOrder));
    }

    // An empty section is dropped unless `keepEmpty` asks for it to appear without rows.
    void Add(FabSection section, Rows rows, bool keepEmpty = false) {
        if (!rows.empty() || keepEmpty)
            Push({section, false, std::move(rows)});
    }

    static QString SqlWhere(const QString& condition) { return condition; }

    /// The sections list many of the same lines and outlets, each in their own order: their rows share the values
    /// of each record.
    void Push(SectionPass pass) {
        held_.Share(pass.rows);
        passes_.push_back(std::move(pass));
    }

    // Each row goes through the shared holder as it arrives, so repeated records need not pile up
    // in full before they are shared.
    Rows Read(const QString& sql, const Params& params = {}) {
        Rows rows;
        job_.QueryEach(sql, params, [&](Row row) { rows.push_back(held_.Shared(std::move(row))); });
        return rows;
    }

    // Both texts become part of the SQL as they stand, so they must be SQL fragments; a value
    // belongs in the parameters of Read. The brackets let a condition contain OR.
    Rows Query(const QString& condition, const QString& order) {
        return Read("SELECT * FROM Line WHERE (" + condition + ") ORDER BY " + order);
    }

    QString Order(OrderingType type, bool optimize) const { return db_.Ordering().OrderByClause(type, optimize); }

    // The negated Size2 puts the longest first: 120 sorts as -120 and so comes before 24, which
    // sorts as -24. The plain order always closes the list and settles ties.
    QString HangerOrder() const {
        return QString(report_.hangerSortLabel ? "SortedLabel, " : "") +
               (report_.hangerSortLongest ? "SizeN, -VAL(Size2), " : "") + kPlainOrder;
    }

    /// The branch lines and the drops, in the labels' order when the shop optimises them.
    Rows LineSectionRows(const QString& condition) {
        const bool optimize = report_.reportOptimize && db_.context.roles.HasRole();
        // The condition is recognised by its exact text. A caller that spelled it differently
        // would get the plain query instead of the optimised label order.
        if (condition == "SecType=1" && optimize && !entryOrder_) {
            Rows copies = PrepareLabelsData(db_, job_, {}).rows;
            ArrangeRows(
                copies, [](const Row& line) { return SecTypePipe(line); }, "OptSortOrder");
            // Grouping comes after the filter, so only branch pipe takes part in it.
            GroupLikeItems(db_.context, copies, true);
            return copies;
        }
        return Query(condition, entryOrder_ ? QString(kEntryOrder) : Order(OrderingType::ReportLine, optimize));
    }

    /// The threaded nipples of six inches or less come after the others when the shop wants them apart.
    void AddNipples() {
        const QString nipples = SqlSecType2() + " AND NOT IsGrvNipLoose";
        const QString order = "(NOT IsGrvNip), " + Order(OrderingType::ReportNipple, false);
        if (!options_.nipple6Separate) {
            Add(FabSection::Nipple, Query(nipples, order), noPipeGroups_);
            return;
        }
        // This condition is the opposite of the short one, so no nipple lands in both lists. A TT
        // nipple of exactly 6 inches is short, while one of 6 inches with another EndOp stays
        // here.
        Add(FabSection::Nipple, Query(nipples + " AND (NippleInches>6 OR EndOp<>\"TT\")", order));
        Rows shortOnes = Query(nipples + " AND " + kShortTT,
                               "(NOT IsGrvNip), NippleFinish, SizeN, NippleInches, PipeCode, SortOrder, ID");
        // Both lists carry the same section value; only the `shortNipples` flag tells them apart.
        if (!shortOnes.empty())
            Push({.section = FabSection::Nipple, .rows = std::move(shortOnes), .shortNipples = true});
    }

    void AddLargeNipples() {
        Rows rows = Read(
            "SELECT * FROM Line WHERE Is25Nip AND AddFitToID=0 ORDER BY NOT IsPipeSch80, NippleFinish, SizeN, "
            "NippleInches");
        // Like nipples are merged before the section is added, so the pass holds the merged rows.
        ConsolidateNipples(db_, rows);
        Add(FabSection::Nip25, std::move(rows));
    }

    // The filter holds its own copy of the settings and so does not depend on this object staying
    // alive.
    RowFilter WeldOrMain() const {
        return [settings = settings_](const Row& line) {
            return SecType3Or4Filter(line, FabbedNipples::Exclude, settings);
        };
    }

    void AddOutletDetail() {
        if (!choices_.combineFabWeldMain) {
            AddWeldPasses(
                FabSection::OutletDetail, [](const Row& line) { return SecType3(line); }, kWeldedLines);
            return;
        }
        // With welds and mains combined, mains are let in too, but only lines whose Welds flag is
        // set have outlets to detail.
        const RowFilter kind = WeldOrMain();
        AddWeldPasses(
            FabSection::OutletDetail, [kind](const Row& line) { return kind(line) && line[Line::Welds]; },
            kWeldedOrMainLines);
    }

    /// The fabrication report's own order of welds and mains, in two passes when some outlets are too near an end.
    /// The lines that `kind` keeps all meet `condition`.
    void AddWeldPasses(FabSection section, const RowFilter& kind, const QString& condition) {
        const bool optimize = report_.fabReportOptimizeWelds && db_.context.roles.HasRole();
        // The ordinary pass runs first, and the near-end pass only when there is a split. Without
        // a split the first pass takes all lines of the kind.
        for (const bool nearEnd : {false, true}) {
            if (nearEnd && !split_)
                break;
            // The section filter tests both kind and pass, while the result filter tests the kind
            // alone. The SQL condition only narrows what is read and must not leave out a line
            // that the kind filter would keep.
            Rows rows = PrepareTempStorage(
                db_, job_,
                {.type = OrderingType::ReportWeld,
                 .sectionFilter = [&](const Row& line) { return kind(line) && InPass(line, split_, nearEnd); },
                 .sectionCondition = condition,
                 .resultFilter = kind,
                 .optimize = optimize,
                 .colorGrouping = !report_.colorFabIgnoreWeld,
                 .entryOrder = entryOrder_,
                 .weldAndMainTogether = choices_.combineFabWeldMain,
                 .groupLikeItems = true});
            if (!rows.empty())
                Push({section, nearEnd, std::move(rows)});
        }
        // The welded sections say that they have nothing, as the mains do.
        const bool mains = section == FabSection::Welded || section == FabSection::WeldAndMain;
        // The last pass in the list shows whether the loop added anything, because nothing else
        // adds passes in between. Outlet details are not covered here and simply stay away when
        // they are empty.
        if (mains && (passes_.empty() || passes_.back().section != section))
            Push({section, false, {}});
    }

    void AddOutlets() {
        // When the job has size break captions, the size group leads the order so that the outlets
        // of one group stay together.
        const QString order = !SizeBreakCaption(db_).captions.isEmpty()
                                  ? "SizeGroup, OutletFinish, Outlet, Val(SizeP), [Size], OutletPartNo"
                                  : "OutletFinish, Outlet, Val(SizeP), [Size], OutletPartNo";
        for (const bool nearEnd : {false, true}) {
            if (nearEnd && !split_)
                break;
            // This reads the mark on the outlet itself, which MarkNearEndOutlets copies from the
            // line. That copy has to be up to date before the sections are gathered, or an outlet
            // lands in the wrong pass. The trailing space separates the text from ORDER BY.
            const QString pass = !split_ ? "" : nearEnd ? "AND BadNCOutlets " : "AND NOT BadNCOutlets ";
            // Outlets without a size are left out here; HasOutletsWithoutSize tests for exactly
            // these.
            Rows rows =
                Read("SELECT * FROM Outlets WHERE NOT ISNULL(SizeP) AND LEN(SizeP)>0 " + pass + "ORDER BY " + order);
            if (!rows.empty())
                Push({FabSection::Outlet, nearEnd, std::move(rows)});
        }
    }

    // Serves the two cut lists only: a section other than LineCutList gets the rows of welds and
    // mains.
    void AddPasses(FabSection section) {
        for (const bool nearEnd : {false, true}) {
            if (nearEnd && !split_)
                break;
            Rows rows = section == FabSection::LineCutList ? LineRows(nearEnd) : WeldMainRows(nearEnd);
            if (!rows.empty())
                Push({section, nearEnd, std::move(rows)});
        }
        // The main sections say that they have nothing, on a page of their own.
        if (section == FabSection::MainCutList && (passes_.empty() || passes_.back().section != section))
            Push({section, false, {}});
    }

    /// In the fabrication report's own order of welds and mains.
    void AddMains() {
        // A local copy, so that the filter captures the settings by value and not through the
        // object.
        const SectionSettings settings = settings_;
        const auto kind = [settings](const Row& line) {
            return SecType4Filter(line, FabbedNipples::Exclude, settings);
        };
        const bool optimize = report_.fabReportOptimizeWelds && db_.context.roles.HasRole();
        Rows rows = PrepareTempStorage(db_, job_,
                                       {.type = OrderingType::ReportWeld,
                                        .sectionFilter = kind,
                                        .sectionCondition = kMainLines,
                                        .resultFilter = kind,
                                        .optimize = optimize,
                                        .colorGrouping = !report_.colorFabIgnoreWeld,
                                        .entryOrder = entryOrder_,
                                        .weldAndMainTogether = choices_.combineFabWeldMain,
                                        .groupLikeItems = true});
        // Added even without rows, and in a single pass: this filter does not look at the near-end
        // mark, so a split does not divide the mains here.
        Push({FabSection::MainNonWelded, false, std::move(rows)});
    }

    Rows LineRows(bool nearEnd) {
        // One test of kind and pass serves both ways of reading, so the optimised and the plain
        // list hold the same kind of line.
        const auto wanted = [&](const Row& line) { return SecTypePipe(line) && InPass(line, split_, nearEnd); };
        if (ordering_.optimizeLines && !entryOrder_) {
            // The label data is prepared anew for each pass, because arranging drops the rows that
            // belong to the other one.
            Rows copies = PrepareLabelsData(db_, job_, {}).rows;
            ArrangeRows(copies, wanted, "OptSortOrder");
            GroupLikeItems(db_.context, copies, true);
            return copies;
        }
        const QString order = entryOrder_ ? QString(kEntryOrder)
                                          : db_.Ordering().OrderByClause(ordering_.lineType, ordering_.optimizeLines);
        // The cut list of the branch lines holds their pipe alone: a large job's other lines are never read.
        Rows rows = Read("SELECT * FROM Line WHERE SecType=1 ORDER BY " + order);
        // The SQL knows nothing of the passes, so the rows of the other pass are removed here.
        std::erase_if(rows, [&](const Row& line) { return !wanted(line); });
        return rows;
    }

    // Unlike AddWeldPasses, this takes the order, the optimising and the colour rule from
    // `ordering_`, which may follow the labels, and it puts the weld sections first.
    Rows WeldMainRows(bool nearEnd) const {
        const RowFilter kind = WeldOrMain();
        return PrepareTempStorage(
            db_, job_,
            {.type = ordering_.weldType,
             .sectionFilter = [&](const Row& line) { return kind(line) && InPass(line, split_, nearEnd); },
             .sectionCondition = kWeldedOrMainLines,
             .resultFilter = kind,
             .optimize = ordering_.optimizeWelds,
             .weldSectionsFirst = true,
             .colorGrouping = !ordering_.ignoreWeldColor,
             .entryOrder = entryOrder_,
             .weldAndMainTogether = choices_.combineWeldMain,
             .groupLikeItems = true});
    }

    /// The loose material and the cut fittings in one work table, its nipples after the rest.
    void AddLoose() {
        // A line joined to another is normally left out as part of that line. With
        // `weldThrdFitLoose` set it is listed after all if its Welds flag is on.
        const QString loose = "(" + SqlSecType5Filter(settings_) +
                              (report_.weldThrdFitLoose ? " AND (Welds OR AddFitToID=0)" : " AND AddFitToID=0") + ")";
        const Rows lines =
            Query(loose, options_.looseEntryOrder ? kPlainOrder : "PipeID, PipeSortOrder, SortOrder, ID");
        // All lines are read because CutInchesFilter works on rows and not in SQL. What stays are
        // the cut fittings that are neither joined to another line nor marked IsLoose.
        Rows extra = Query("1=1", kPlainOrder);
        std::erase_if(extra, [&](const Row& line) {
            return !(CutInchesFilter(line, settings_) && line[Line::AddFitToID] == 0) || line[Line::IsLoose];
        });
        Rows work = BuildLooseTable(db_, RodTakeoutsOfJob(db_, job_), lines, extra, options_);
        Rows nipples;
        // The nipples are copied out before they are erased from the table; in the other order
        // they would be lost.
        for (Row& row : work)
            if (row[Line::NippleAsLoose])
                nipples.push_back(row);
        std::erase_if(work, [](const Row& row) { return row[Line::NippleAsLoose]; });
        // An empty filter keeps all rows, so this call only sorts.
        ArrangeRows(work, {},
                    options_.looseEntryOrder ? "PipeSortorder, SortOrder, ID"
                                             : "ListNo, Inches, Size1, size2, Size3, Size4, SortOrder, ID");
        Add(FabSection::Loose, std::move(work), noPipeGroups_);
        const QString nippleOrder = options_.looseEntryOrder ? "PipeSortorder, SortOrder, ID" : kLooseNippleOrder;
        if ((entryOrder_ && !options_.looseEntryOrder) || !options_.nipple6Separate) {
            ArrangeRows(nipples, {}, nippleOrder);
            AddLooseNipples(std::move(nipples), false);
        } else {
            // Arranging drops the rows that fail its filter, so the short list needs its own copy
            // before the original is cut down to the long ones. A length of exactly 6 counts as
            // short, and 6.25 as long. EndOp plays no part here, unlike in AddNipples.
            Rows shortOnes = nipples;
            ArrangeRows(
                shortOnes, [](const Row& row) { return row[Line::InchesInternal] <= 6; }, nippleOrder);
            ArrangeRows(
                nipples, [](const Row& row) { return row[Line::InchesInternal] > 6; }, nippleOrder);
            // The long nipples go before the short ones, as in AddNipples.
            AddLooseNipples(std::move(nipples), false);
            AddLooseNipples(std::move(shortOnes), true);
        }
    }

    // The two flags identify the list, since long and short nipples use the same section value. An
    // empty list is not added, not even for a job without pipe groups.
    void AddLooseNipples(Rows rows, bool shortOnes) {
        if (!rows.empty())
            Push({.section = FabSection::LooseExtra,
                  .rows = std::move(rows),
                  .shortNipples = shortOnes,
                  .looseNipples = true});
    }

    /// One list of every chosen kind of line, in the order that they were entered.
    void AddEntryOrder() {
        QStringList parts;
        // The parts may overlap, as the one for branch lines and the one for their cut list do.
        // Joined by OR in one query, they still return a line once.
        const auto add = [&](bool chosen, const QString& part) {
            if (chosen)
                parts << part;
        };
        add(choices_.fabLines, "SecType=1");
        add(choices_.lines, "SecType=1 OR SecType=13");
        add(choices_.nipple, "SecType=2");
        add(choices_.grvNipLoose, kStockedGroovedNipples);
        add(choices_.welded || choices_.outletDetail, "SecType=3");
        add(choices_.mainsNonWelded || (choices_.outletDetail && choices_.combineFabWeldMain), "SecType=4");
        add(choices_.weldsAndMains, "SecType=3 OR SecType=4");
        add(choices_.loose, "SecType=5 OR NippleAsLoose OR IsLoose");
        add(choices_.hanger, "SecType=6 OR SecType=7");
        add(choices_.assembly, "(" + SqlHangerAssemblyFilter() + ")");
        QString condition = parts.join(" OR ");
        if (options_.nipple6Separate) {
            // Only the stock nipples go to the summary; a short piece cut to length stays in the list.
            const QString listed = "(SecType<>2 OR NippleInches=0 OR NippleInches>6 OR Endop<>\"TT\")";
            // The brackets are needed because AND binds tighter than OR: without them the length
            // test would apply to the last part only.
            condition = condition.isEmpty() ? listed : "(" + condition + ") AND " + listed;
        }
        if (condition.isEmpty())
            return;
        // Sorting by AddFitToID first puts the lines joined to no other, whose value is 0, ahead
        // of the joined ones.
        Add(FabSection::EntryOrder, Query(condition, "AddFitToID, PipeSortOrder, SortOrder, ID"));
        if (options_.nipple6Separate)
            AddShortNippleSummaries();
    }

    /// Exactly the nipples that the entry-order list left out, and the fittings on them.
    void AddShortNippleSummaries() {
        // Mirrors the `listed` condition in AddEntryOrder, and the two must change together, or a
        // nipple is listed twice or not at all. A nipple of length 0 stays in the main list.
        const QString shortOnes = "SecType=2 AND NippleInches>0 AND NippleInches<=6 AND EndOp=\"TT\"";
        const QString order = " ORDER BY NippleFinish, SizeN, NippleInches, PipeCode, SortOrder, ID";
        Add(FabSection::EntryOrderNipples, Read("SELECT * FROM Line WHERE (" + shortOnes + ")" + order));
        // The fittings are read from the nipple rows themselves: those with an Abbr other than the
        // code for no fitting, a length, and no phantom mark. The shared order keeps both
        // summaries in step.
        Add(FabSection::EntryOrderNipplesFittings,
            Read("SELECT * FROM Line WHERE (" + shortOnes +
                     ") AND LEN(Abbr)>0 AND Abbr<>? AND Inches>0 AND NOT PhantomAbbr" + order,
                 {db_.Material().noFittingAbbr}));
    }

    const TModDB& db_;
    const ReportOptions& report_;
    Connection& job_;
    const SectionChoices& choices_;
    // A copy, whereas the choices are held by reference.
    const GatherOptions options_;
    const SectionSettings settings_;
    const CutListOrdering ordering_;
    const bool split_;
    const bool entryOrder_;
    // True when the job has no pipe groups. The branch line, nipple and loose sections then appear
    // even without rows, though the nipples do so only when short ones are not kept apart.
    const bool noPipeGroups_;
    // One holder for the whole run, so that a line listed in several sections shares its values
    // across them.
    HeldRecords held_;
    std::vector<SectionPass> passes_;
};

}  // namespace

// Decides for each cut list whether it follows the labels' order or the report's. A type that is
// not set here keeps its default.
CutListOrdering CutListOrdering::Of(const TModDB& db) {
    const ReportOptions& report = db.context.report;
    // Only those who answer for the shop's cutting may have it optimised.
    const bool mayOptimize = db.context.roles.HasRole();
    CutListOrdering ordering;
    if (report.lineCutListLabelOrdering) {
        ordering.lineType = OrderingType::LabelLine;
        ordering.optimizeLines = report.labelOptimize;
    } else {
        ordering.optimizeLines = report.reportOptimize;
    }
    if (report.cutListLabelOrdering) {
        ordering.weldType = OrderingType::LabelWeld;
        ordering.optimizeWelds = report.fabOptimizeWelds;
        ordering.ignoreWeldColor = report.colorTallyIgnoreWeld;
    } else {
        ordering.optimizeWelds = report.fabReportOptimizeWelds;
        ordering.ignoreWeldColor = report.colorFabIgnoreWeld;
    }
    // Applied after both choices, so that the role is required whichever option asked for
    // optimising.
    ordering.optimizeLines &= mayOptimize;
    ordering.optimizeWelds &= mayOptimize;
    return ordering;
}

// The database is asked last, only once the job, the choices and the order allow a second pass. A
// single welded line with near-end outlets is then enough. Choosing outlets or outlet details
// alone does not bring about a split.
bool HasNearEndPass(const TModDB& db, Connection& job, const SectionChoices& choices) {
    const bool welds = choices.welded || choices.weldAndMain || choices.weldsAndMains || choices.combineWeldMain;
    return db.context.job.minWeld6 && welds && !db.context.report.entryOrderOverride &&
           job.QueryFirst("SELECT ID FROM Line WHERE Welds AND BadNCOutlets").has_value();
}

std::vector<SectionPass> GatherSections(const TModDB& db, Connection& job, const SectionChoices& choices,
                                        const GatherOptions& options) {
    return Gathering(db, job, choices, options).Run();
}

QString SectionName(FabSection section) {
    // A section missing from the table yields NONE, so a new one needs its row there.
    for (const auto& [each, name] : kSectionNames)
        if (each == section)
            return name;
    return "NONE";
}

// Copies the near-end mark from the lines to their outlets. All marks are cleared first, so that
// an outlet whose line has lost its mark does not keep an old one, and one transaction covers both
// steps.
void MarkNearEndOutlets(Connection& job) {
    Transaction transaction(job);
    job.Execute("UPDATE Outlets SET BadNCOutlets=False");
    job.Execute("UPDATE Outlets SET BadNCOutlets=True WHERE LineID IN (SELECT ID FROM Line WHERE BadNCOutlets)");
    transaction.Commit();
}

bool HasOutletsWithoutSize(Connection& job) {
    return job.QueryFirst("SELECT TOP 1 ID FROM Outlets WHERE ISNULL(SizeP) OR LEN(SizeP)=0").has_value();
}

/// Only a run of the cut lists alone keeps the pages of the last fabrication report.
bool RecordsPages(const SectionChoices& c) {
    // The choices behind the two cut lists, `lines` and `weldsAndMains`, are not among these, so a
    // run with only them gives false.
    return c.header || c.fabLines || c.nipple || c.nip25 || c.nippleGxG || c.welded || c.weldAndMain ||
           c.outletDetail || c.outlet || c.mainsNonWelded || c.loose || c.hanger || c.assembly || c.nonStock;
}

void WritePageMarks(Connection& job, const std::map<int, int>& pages) {
    Transaction transaction(job);
    // A job is printed again and again with its pieces on the pages they were on: of 20,000 lines, only those whose
    // page changed are written.
    for (const Row& line : job.Query("SELECT ID FROM Line WHERE FabPage<>0 OR ISNULL(FabPage)"))
        if (!pages.contains(line[Line::ID]))
            job.Execute("UPDATE Line SET FabPage=0 WHERE ID=?", {line[Line::ID]});
    // The null test is needed because comparing null with a page is never true, so a line without
    // a stored page would be passed over.
    for (const auto& [line, page] : pages)
        job.Execute("UPDATE Line SET FabPage=? WHERE ID=? AND (FabPage<>? OR ISNULL(FabPage))", {page, line, page});
    // The labels read whether the pages were tracked, also in a job that has never kept its choices.
    if (!job.QueryFirst("SELECT * FROM FabReport"))
        job.Execute("INSERT INTO FabReport (Tracked) VALUES (False)");
    // Needs the row ensured just above, since an update of an empty table changes nothing. An
    // empty map records that no pages were tracked.
    job.Execute("UPDATE FabReport SET Tracked=?", {!pages.empty()});
    transaction.Commit();
}

// Afterwards each line has its own ID as OldID and is not labelled. A null OldID is tested
// separately because the comparison alone would miss it.
void ResetReportMarks(Connection& job) {
    // Only the lines that a run marked are written again.
    job.Execute("UPDATE Line SET OldID=ID, Labeled=False WHERE ISNULL(OldID) OR OldID<>ID OR Labeled");
}

}  // namespace korvel
