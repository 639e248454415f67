/*
 * Decides what a fabrication report prints from the ticks of the window, the job's contents and
 * the stored settings. One table ties the boxes to their settings keys and drives reading, writing
 * and copying. Rules turns the ticks and the job's facts into FabBoxStates, and RequestOf needs
 * ticks and states together, so the states must be worked out again after a tick changes. A tick
 * survives while its box is disabled; that is why saving writes the raw ticks, while the request
 * mostly asks Chosen.
 */
#include "reports/fab/fab_choices.h"

#include "core/context.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/system/paths.h"
#include "platform/system/section_store.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr char kFab[] = "FabReport";
constexpr char kSettings[] = "Settings";

using enum FabBox;

// InfoOf uses the enum value as an index, so the rows must stand in the order of FabBox. A row
// without a section and key is not stored, and a row that leaves out the last value falls back to
// unticked. The doubled "&&" shows as a single ampersand in a Qt caption.
constexpr FabBoxInfo kBoxes[] = {
    {Header, "chkRepFabHeader", "Header Report", kFab, "Header", true},
    {Lines, "chkRepFabLines", "Branchline Fabrication Report", kFab, "Lines", true},
    {LineCutList, "chkRepFabLineCutList", "Branchline Cutlist Report", kFab, "LineCutList", true},
    {Nipple, "chkRepFabNipple", "Nipple Fabrication Report", kFab, "Nipples", true},
    {Nipple6Separate, "chkNipple6Separate", "Nipples 6\" and less separate", kSettings, "Nipple6Separate"},
    {Nip25, "chkRepFab25Nip", "NonStock Nipples >= 2.5\" OD && <= 6\" long", kFab, "25Nip"},
    {Welded, "chkRepFabWelded", "Welded Fabrication Report", kFab, "Welds", true},
    {Outlet, "chkRepFabOutlet", "Outlet Fabrication Report", kFab, "Outlets", true},
    {OutletDetail, "chkRepFabOutletDetail", "Outlet Detail Report", kFab, "OutletDetail", true},
    {MainNonWelded, "chkRepFabMainNonWelded", "Non-Weld Mains Fabrication Report", kFab, "MainNonWelds", true},
    {CombineWeldMain, "chkCombineWeldMain", "Combine Fab Welded && Non-Weld "},
    {MainCutList, "chkRepFabMainCutList", "Weld && Non-Weld CutList Report", kFab, "CutList", true},
    {CutlistCombineWeldMain, "chkCutlistCombineWeldMain", "Combine CutList Welded  && Non-Weld "},
    {CutlistBarcodes, "chkCutlistBarcodes", "Barcodes"},
    {Loose, "chkRepFabLoose", "Loose Material Report", kFab, "Loose", true},
    {LooseEntryOrder, "chkLooseEntryOrder", "Entry Order", kSettings, "LooseEntryOrder", true},
    {Hanger, "chkRepFabHanger", "Hanger Report", kFab, "Hanger", true},
    {Assembly, "chkRepFabAssembly", "Assembly Report"},
    {NonStock, "chkRepFabNonStock", "Non Stock Report", kFab, "NonStock", true},
    {EntryOrder, "chkEntryOrder", "Use Entry Order Override", kSettings, "EntryOrderOverride"},
    {Reverse, "chkReverse", "Reverse weld dimensions"},
    {MTSize, "chkMTSize", "Show MT size (not Hole size)", kSettings, "MTSize"},
    {Pdf, "chkPDF", "Output as PDF file", kSettings, "PreviewPDF"},
    {TrackPages, "chkTrackPages", "Track Page Numbers", kSettings, "TrackPages"},
    {PipeEachPage, "chkPipeEachPage", "Each pipe on own page", kSettings, "PipeEachPage"},
    {CutlistJobNoBarcodes, "chkCutlistJobNoBarcodes", "Show CutList Job #/Label Barcodes", kSettings,
     "CutlistJobNoBarcodes"},
    {Paperwork, "chkPaperwork", "Include Paperwork boxes", kSettings, "Paperwork"},
};
// Catches a missing or surplus row, but not two rows that have changed places.
static_assert(std::size(kBoxes) == kFabBoxCount);

class Rules {
public:
    // Everything starts enabled and visible, so a box that no rule mentions, such as TrackPages,
    // stays usable. What is set here depends on the facts alone; the rules that also depend on
    // ticks are in Apply.
    Rules(const FabChoices& choices, const FabJobFacts& facts) : c_(choices), has_(facts.contents) {
        states_.enabled.fill(true);
        states_.visible.fill(true);
        Visible(Nip25, facts.hasRole);
        Visible(Nipple6Separate, !facts.nippleShortLoose);
        Visible(Paperwork, facts.paperworkWarehouse);
        Enable(NonStock, facts.nonStock);
    }

    /// In this order: each rule reads what the rules before it allowed.
    FabBoxStates Apply() {
        // The raw tick is enough here, as no rule disables or hides the EntryOrder box.
        const bool eo = c_[EntryOrder];
        Enable(Lines, has_.lines);
        Enable(LineCutList, has_.lines && !eo);
        Enable(Nipple, has_.nipples || has_.grvNipLoose);
        Enable(Nipple6Separate, has_.nipples);
        Enable(Nip25, has_.nip25 && !eo);
        Enable(OutletDetail, has_.outlets && has_.welded);
        Enable(Outlet, has_.outlets && !eo);
        Enable(MainNonWelded, has_.mains && (!eo || !c_[MainCutList]));
        // Looks at the raw ticks, because Welded gets its own rule only further down. With the
        // entry order on and both Welded and MainCutList ticked, the cut list is disabled here;
        // the Welded rule then finds it not chosen and leaves Welded enabled.
        Enable(MainCutList, has_.weldsOrMains && (!eo || !(c_[Welded] || c_[OutletDetail] || c_[MainNonWelded])));
        // Has to follow the MainCutList rule: before it, the cut list would still count as enabled
        // from the constructor, and the barcodes would be offered for a list that cannot be
        // printed.
        Enable(CutlistBarcodes, Chosen(MainCutList));
        Enable(Loose, has_.loose);
        Enable(LooseEntryOrder, !eo && Chosen(Loose));
        Enable(Hanger, has_.hangers);
        Enable(Assembly, has_.assemblies);
        Enable(Welded, has_.welded && !(eo && Chosen(MainCutList)));
        // The direction has no meaning once the welds are reversed, so ticking Reverse locks it.
        // RequestOf likewise drops leftToRight then.
        states_.directionEnabled = has_.welded && Chosen(Welded) && !c_[Reverse];
        const bool weldsShown = has_.welded && (Chosen(Welded) || Chosen(OutletDetail));
        Enable(Reverse, weldsShown);
        // The outlet detail alone is enough to offer combining; otherwise both the welded and the
        // non-welded mains reports must be chosen. Both of those have had their rules by now.
        Enable(CombineWeldMain, (Chosen(Welded) && Chosen(MainNonWelded)) || Chosen(OutletDetail));
        Enable(CutlistCombineWeldMain, Chosen(MainCutList));
        Enable(MTSize, weldsShown);
        // Only reported: both boxes stay enabled and ticked, and it is left to the caller to act
        // on the flag.
        states_.incompatible = eo && Chosen(Welded) && Chosen(OutletDetail);
        return states_;
    }

private:
    void Enable(FabBox box, bool on) { states_.enabled[static_cast<int>(box)] = on; }
    void Visible(FabBox box, bool on) { states_.visible[static_cast<int>(box)] = on; }
    // The qualified name is needed, since inside the class this member hides the free function of
    // the same name. A box whose rule has not run yet still counts as enabled.
    bool Chosen(FabBox box) const { return korvel::Chosen(c_, states_, box); }

    // Both references point into the caller's arguments. ApplyFabRules uses the object within a
    // single expression, so they outlast it; an object kept longer would need copies.
    const FabChoices& c_;
    const FabJobContents& has_;
    FabBoxStates states_;
};

bool Kept(const FabBoxInfo& info) {
    return info.key != nullptr;
}

}  // namespace

const FabBoxInfo& InfoOf(FabBox box) {
    return kBoxes[static_cast<int>(box)];
}

FabJobContents FabJobContents::Of(const TModDB& db, Connection& job) {
    const LineQueries lines(db, job);
    return {.lines = lines.HasLinesOfSecTypes(),
            .nipples = lines.HasLinesOfSecType2OrNipple(),
            .grvNipLoose = lines.HasGrvNipLooseLines(),
            .welded = lines.HasLinesOfSecType3(),
            .outlets = lines.HasOutlets(),
            .mains = lines.HasFabLines(FabbedNipples::Exclude),
            .weldsOrMains = lines.HasLinesOfSecType3Or4(),
            .nip25 = lines.Has25NipLines(),
            .loose = lines.HasUnattachedSecType5Lines(),
            .hangers = lines.HasUnattachedSecType6Or7Lines(),
            .assemblies = lines.HasUnattachedHangerAssemblies()};
}

// Visibility counts too: a hidden box may still carry a tick from the stored settings, and must
// not add a section that the user cannot see to untick.
bool Chosen(const FabChoices& choices, const FabBoxStates& states, FabBox box) {
    return choices[box] && states.Enabled(box) && states.Visible(box);
}

FabBoxStates ApplyFabRules(const FabChoices& choices, const FabJobFacts& facts) {
    return Rules(choices, facts).Apply();
}

FabChoices ReadFabChoices(const Context& context, const SectionStore& store, FabChoices choices) {
    const ReportOptions& report = context.report;
    for (const FabBoxInfo& info : kBoxes) {
        // A skipped box keeps the value that came in with the choices, as do the direction and the
        // units, which are not read here at all.
        if (!Kept(info) || (info.box == Nipple6Separate && report.nippleShortLoose))
            continue;
        choices[info.box] = store.ReadBool(info.section, info.key, info.fallback);
    }
    // Kept nowhere: the assemblies are listed unless the user says otherwise for this run.
    choices[Assembly] = true;
    // These three have no key in the table, so the loop leaves them alone and the program-wide
    // options decide.
    choices[CutlistBarcodes] = report.cutlistBarcodes;
    choices[CombineWeldMain] = report.combineFabWeldsMains;
    choices[CutlistCombineWeldMain] = report.combineCutlistWeldsMains;
    // Must come after the loop, which would otherwise put the stored PDF choice back.
    if (context.flags.developerMode)
        choices[Pdf] = true;
    return choices;
}

void WriteFabChoices(const FabChoices& choices, SectionStore& store) {
    for (const FabBoxInfo& info : kBoxes)
        if (Kept(info))
            store.WriteBool(info.section, info.key, choices[info.box]);
    // Written for the record; the box always starts from the program-wide setting.
    store.WriteBool(kFab, "CombineWeldAndMain", choices[CombineWeldMain]);
}

void CopyFabReportSettings(const SectionStore& from, SectionStore& to) {
    // A key that the source lacks is written with its fallback, so the target ends up with a value
    // for each kept box and none of its older ones remains.
    for (const FabBoxInfo& info : kBoxes)
        if (Kept(info))
            to.WriteBool(info.section, info.key, from.ReadBool(info.section, info.key, info.fallback));
    // Copied by hand because the CombineWeldMain box has no key in the table; a source without it
    // counts as true.
    to.WriteBool(kFab, "CombineWeldAndMain", from.ReadBool(kFab, "CombineWeldAndMain", true));
}

void SaveFabReportChoices(Connection& job, const FabChoices& c) {
    // A second row would leave it unclear which choices were the last.
    if (job.QueryFirst("SELECT COUNT(*) AS N FROM FabReport").value_or(job.NewRow("FabReport")).Get("N").ToInt() > 1)
        job.Execute("DELETE FROM FabReport");
    // Also true right after the deletion above, so the update below has a row to change. Without
    // one it would change nothing and the choices would be lost.
    if (!job.QueryFirst("SELECT * FROM FabReport"))
        job.Execute("INSERT INTO FabReport (Tracked) VALUES (False)");
    // The values are bound by position and must follow the order of the columns. The two unit
    // columns hold the opposite of the choices: lengthMetric true is stored as FabLenImp false.
    job.Execute(
        "UPDATE FabReport SET RepFabHeader=?, RepFabLines=?, RepFabNipple=?, RepFabWelded=?, RepFabOutlet=?, "
        "RepFabOutletDetail=?, LeftRight=?, RepFabMainNonWelded=?, RepFabWeldAndMain=?, Reverse=?, "
        "RepFabMainCutList=?, Rep25Nip=?, RepFabLoose=?, RepFabHanger=?, RepFabNonStock=?, FabLenImp=?, "
        "FabSizImp=?, PDF=?, TrackPages=?",
        {c[Header], c[Lines], c[Nipple], c[Welded], c[Outlet], c[OutletDetail], c.leftToRight, c[MainNonWelded],
         c[CombineWeldMain], c[Reverse], c[MainCutList], c[Nip25], c[Loose], c[Hanger], c[NonStock], !c.lengthMetric,
         !c.sizeMetric, c[Pdf], c[TrackPages]});
}

FabChoices WithJobHeader(Connection& job, FabChoices choices) {
    // A job without a header row takes the values of a new, unsaved row instead of failing.
    const Row header = job.QueryFirst("SELECT * FROM JobHeader").value_or(job.NewRow("JobHeader"));
    choices.lengthMetric = header[JobHeader::LenImpMet];
    choices.sizeMetric = header[JobHeader::SizImpMet];
    // Reverse has no settings key, so the job's header is where its tick is kept between runs.
    choices[Reverse] = header[JobHeader::ReverseWelds];
    return choices;
}

void WriteJobHeaderUnits(Connection& job, const FabChoices& choices) {
    job.Execute("UPDATE JobHeader SET LenImpMet=?, SizImpMet=?, ReverseWelds=?",
                {choices.lengthMetric, choices.sizeMetric, choices[Reverse]});
}

FabOrderCaptions OrderCaptionsOf(const Context& context) {
    const ReportOptions& r = context.report;
    const QString fab = r.reportOptimize && r.fabReportOptimizeWelds ? "Fab Optimized Lines and Welds/Mains"
                        : r.reportOptimize                           ? "Fab Optimized Lines"
                        : r.fabReportOptimizeWelds                   ? "Fab Optimized Welds/Mains"
                                                                     : "Fab Not Optimized";
    // Each cut list follows either the label ordering or the report's own, so it can differ from
    // the report. With lineCutListLabelOrdering and reportOptimize on and labelOptimize off, the
    // report says its lines are optimized and the cut list says they are not.
    const bool lines = r.lineCutListLabelOrdering ? r.labelOptimize : r.reportOptimize;
    const bool mains = r.cutListLabelOrdering ? r.fabOptimizeWelds : r.fabReportOptimizeWelds;
    return {fab, lines ? "CutList Lines: Optimized" : "CutList Lines: Not Optimized",
            mains ? "CutList Welds/Mains: Optimized" : "CutList Welds/Mains: Not Optimized"};
}

QSize PreviewSizeOf(const QSize& stored, const QSize& screen) {
    // A size that was never stored, which QSize holds as -1 by -1, becomes 729 by 550 here.
    int width = std::max(stored.width(), 729);
    int height = std::max(stored.height(), 550);
    // The screen has the last word, after the minimum. A stored 2000 by 500 on a 1920 by 1080
    // screen gives 1870 by 550; on a screen 700 wide the width becomes 650, below the minimum.
    if (width > screen.width())
        width = screen.width() - 50;
    if (height > screen.height())
        height = screen.height() - 70;
    return {width, height};
}

QString FabPdfPath(const QString& jobFolder, const QString& jobFileName) {
    // Only the three letters go and the dot stays: "Tower.abc" becomes "Tower.pdf". The min is
    // needed because chopped must not be asked for more characters than the name has.
    return IncludeTrailingBackslash(jobFolder) + jobFileName.chopped(std::min<qsizetype>(3, jobFileName.size())) +
           "pdf";
}

FabReportRequest RequestOf(const FabChoices& c, const FabBoxStates& s, const FabJobFacts& facts,
                           const FabRunPlace& place) {
    const auto chosen = [&](FabBox box) { return Chosen(c, s, box); };
    // May be true with the outlet detail alone. The request therefore carries it twice:
    // weldAndMain also wants both the welded and the mains report, while combineFabWeldMain is
    // this value as it is.
    const bool combine = chosen(CombineWeldMain);
    const bool reverse = c[Reverse];
    // Designated initializers must keep the order in which the structs declare their members. A
    // member not named here, such as groupByColor, keeps its default, so a new one has to be added
    // by hand.
    return {.sections = {.header = chosen(Header),
                         .fabLines = chosen(Lines),
                         .lines = chosen(LineCutList),
                         .nipple = chosen(Nipple),
                         .grvNipLoose = chosen(Nipple) && facts.contents.grvNipLoose,
                         .nippleGxG = chosen(Nipple) && place.useNipg,
                         .nip25 = chosen(Nip25),
                         .welded = chosen(Welded),
                         .weldAndMain = combine && chosen(Welded) && chosen(MainNonWelded),
                         .outletDetail = chosen(OutletDetail),
                         .outlet = chosen(Outlet),
                         .loose = chosen(Loose),
                         .hanger = chosen(Hanger),
                         .assembly = chosen(Assembly),
                         .nonStock = chosen(NonStock),
                         .weldsAndMains = chosen(MainCutList),
                         .combineWeldMain = c[CutlistCombineWeldMain],
                         .mainsNonWelded = chosen(MainNonWelded),
                         .combineFabWeldMain = combine},
            .cutlistBarcodes = c[CutlistBarcodes],
            .cutlistJobNoBarcodes = c[CutlistJobNoBarcodes],
            .metric = {.lengths = c.lengthMetric, .sizes = c.sizeMetric},
            .jobNumber = place.jobNumber,
            .jobFileName = place.jobFileName,
            .trackPages = chosen(TrackPages),
            .pipeEachPage = chosen(PipeEachPage),
            .pdfPath = c[Pdf] ? place.pdfPath : QString(),
            .printDirect = place.printDirect,
            .leftToRight = c.leftToRight && !reverse,
            .reverseWelds = reverse,
            .showMTSize = c[MTSize],
            .looseEntryOrder = chosen(LooseEntryOrder),
            .nipple6Separate = chosen(Nipple6Separate) && !facts.nippleShortLoose,
            .paperworkBoxes = chosen(Paperwork)};
}

}  // namespace korvel
