/*
 * Moves a LabelChoices to and from its stores by walking tables that tie each switch to its keys
 * or columns. The user's settings, the defaults file and the job's last run share one table, whose
 * traits say which value a missing entry gets and which entries are not read back. The job's own
 * columns have two smaller tables, with a flag for columns that hold the opposite. Texts and the
 * tally output are handled beside the loops, since the tables take nothing but booleans. A read
 * overwrites just the switches that its store covers, so the order in which a caller reads the
 * stores decides which one wins.
 */
#include "labels/label_choices.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/options/option_table.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "platform/db/row.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kLabel[] = "Label";
constexpr char kTally[] = "Tally";
constexpr char kCutList[] = "CutList";
constexpr char kCouponKey[] = "CouponLabels";
constexpr char kIdentifierKey[] = "IdentifierInLowerLeftCorner";
constexpr int kTallyToPrinter = 0;
constexpr int kTallyToPdf = 2;

// A switch that is missing from the defaults file or the settings is on, unless it is marked off there.
constexpr int kIniOff = 1;
// The traits are bits, so that one switch can carry several: kSettingUnread | kNotRetrieved is 4 |
// 8 = 12, and a test for either bit still finds it.
constexpr int kSettingOff = 2;
constexpr int kSettingUnread = 4;  ///< The setting is only written.
constexpr int kNotRetrieved = 8;   ///< The last run's column is only written.

// Ties one switch to its places in the stores. The reference points into the LabelChoices that was
// given to StoredSwitches, which must outlive the entry; writing through it works even where the
// entry itself is const. A null setting or lastColumn means that the switch is not kept in that
// store, while the section and key of the defaults file are needed for every entry.
struct StoredSwitch {
    bool& value;
    const char* iniSection;
    const char* iniKey;
    const char* setting = nullptr;
    const char* lastColumn = nullptr;
    int traits = 0;
};

/// In the order of the defaults file. Its odd keys are those that shops' files have.
std::vector<StoredSwitch> StoredSwitches(LabelChoices& c) {
    // The fields are filled by position, so an entry that has a last-run column but no setting
    // needs the nullptr between them. A switch added here is picked up by the reads and writes of
    // all three stores. tallyPrint has no setting name because the settings keep it as a number,
    // under "TallyOutput".
    return {
        {c.labels, kLabel, "Labels", nullptr, "Labels"},
        {c.branchline, kLabel, "BranchlinePipeLabels", nullptr, "LabelBranchline"},
        {c.napSawCsv, kLabel, "NAPsawCSV", "NAPsawCSV", nullptr, kSettingOff},
        {c.vorlet, kLabel, "VorletLabels", nullptr, nullptr, kIniOff},
        {c.nipple, kLabel, "NippleLabels", nullptr, "LabelNipple"},
        {c.nippleGxG, kLabel, "NippleGxGLabels", nullptr, "LabelNippleGxG"},
        {c.weld, kLabel, "WeldPipeLabels", nullptr, "LabelWeld"},
        {c.leftToRight, kLabel, "LeftToRight", "WeldLeftRight", "LabelArrowPointRight", kSettingUnread | kNotRetrieved},
        {c.weldArrow, kLabel, "IncludeDirectionalArrows", nullptr, "LabelWeldArrow"},
        {c.weldOutletDetail, kLabel, "IncludeOutletDetailLabel", nullptr, "LabelWeldOutletDetail"},
        {c.reverse, kLabel, "ReverseWeldDimensions", nullptr, "LabelReverse"},
        {c.nonWeldMain, kLabel, "Non-WeldMainPipeLabels", nullptr, "LabelNonWeldMain", kNotRetrieved},
        {c.combineWeldMain, kLabel, "CombineWeldAndMainLabels", nullptr, "LabelCombineWeldMain"},
        {c.noWeldSymbol, kLabel, "ShowSymbolForNoWelds"},
        {c.hanger, kLabel, "HangerLabels", nullptr, "LabelHanger"},
        {c.assembly, kLabel, "AssemblyLabels", nullptr, "LabelAssembly", kNotRetrieved},
        {c.imperialLength, kLabel, "ImperialLength", nullptr, "LabelLenImp"},
        {c.imperialSize, kLabel, "ImperialSize", nullptr, "LabelSizImp"},
        {c.lblOutput, kLabel, "CreateLBLfile", "LabelLBLoutput", "LabelLBLoutput"},
        {c.lblNotepad, kLabel, "ShowLBLfileInNotepad", "LabelLBLNotepad", "LabelLblNotepad"},
        {c.printerOutput, kLabel, "OutputToPrinter", "LabelPrinterOutput", "LabelPrinterOutput"},
        {c.lblSimple, kLabel, "ShowSimpleLBLfile", "LabelLBLSimple", "LabelLblSimple", kSettingOff},
        {c.lblPdf, kLabel, "TallyOutputToPDF", "LabelLblPdfoutput", nullptr, kSettingOff},
        {c.lblPdfOrder, kLabel, "OrderSameAsLabels", "LabelLblPdfoutputOrder", nullptr, kSettingOff},
        {c.windowsPrinterOutput, kLabel, "OutputToWindowsPrinter"},
        {c.tally, kTally, "Tally", "TallyReport", "Tallys"},
        {c.tallyBranchlinePipe, kTally, "BranchlinePipeTallyReport", "LineTallyReport", "TallyBranchlinePipe"},
        {c.tallyBranchlineFitting.wanted, kTally, "BranchlineFittingTallyReport", "LineTallyFittingReport",
         "TallyBranchlineFitting"},
        {c.tallyBranchlineFitting.newPage, kTally, "BranchlineFittingNewPage", "LineTallyFittingReportNewPage",
         "TallyBranchlineFittingNewPage"},
        {c.tallyVorlet.wanted, kTally, "VorletTallyReport", "VorletTallyReport", nullptr, kIniOff | kSettingOff},
        {c.tallyVorlet.newPage, kTally, "VorletTallyNewPage"},
        {c.tallyNipple.wanted, kTally, "NippleTallyReport", "NippleTallyReport", "TallyNipple"},
        {c.tallyNipple.newPage, kTally, "NippleTallyNewPage", "NippleTallyReportNewPage", "TallyNippleNewPage"},
        {c.tallyNippleFitting.wanted, kTally, "NippleFittingTallyReport", "NippleTallyFittingReport",
         "TallyNippleFitting"},
        {c.tallyNippleFitting.newPage, kTally, "NippleFittingTallyNewPage", "NippleTallyFittingReportNewPage",
         "TallyNippleFittingNewPage"},
        {c.tallyNippleBagging.wanted, kTally, "NippleBaggingTallyReport", "NippleTallyBaggingReport",
         "TallyNippleBagging"},
        {c.tallyNippleBagging.newPage, kTally, "NippleBaggingTallyNewPage", "NippleTallyBaggingReportNewPage",
         "TallyNippleBaggingNewPage"},
        {c.tallyNippleGxG.wanted, kTally, "NippleGxGTallyReport", "NippleGxGTallyReport", "TallyNippleGxG"},
        {c.tallyNippleGxG.newPage, kTally, "NippleGxGTallyNewPage", "NippleGxGTallyReportNewPage",
         "TallyNippleGxGNewPage"},
        {c.tallyNippleGxGBagging.wanted, kTally, "NippleGxGBaggingTallyReport", "NippleGxGTallyBaggingReport",
         "TallyNippleGxGBagging"},
        {c.tallyNippleGxGBagging.newPage, kTally, "NippleGxGBaggingTallyNewPage", "NippleGxGTallyBaggingReportNewPage",
         "TallyNippleGxGBaggingNewPage"},
        {c.tallyWeldPipe.wanted, kTally, "WeldPipeTallyReport", "WeldTallyPipeReport", "TallyWeldPipe"},
        {c.tallyWeldPipe.newPage, kTally, "WeldPipeTallyNewPage", "WeldTallyPipeReportNewPage", "TallyWeldPipeNewPage"},
        {c.tallyWeldOutlets.wanted, kTally, "WeldOutletTallyReport", "WeldTallyOutletReport", "TallyWeldOutlets"},
        {c.tallyWeldOutlets.newPage, kTally, "WeldOutletTallyNewPage", "WeldTallyOutletReportNewPage",
         "TallyWeldOutletNewPage"},
        {c.tallyWeldFittings.wanted, kTally, "WeldFittingTallyReport", "WeldTallyFittingReport", "TallyWeldFittings"},
        {c.tallyWeldFittings.newPage, kTally, "WeldFittingTallyNewPage", "WeldTallyFittingReportNewPage",
         "TallyWeldFittingNewPage"},
        {c.tallyMainPipe.wanted, kTally, "MainPipeTallyReport", "MainTallyPipeReport", "TallyMainPipe"},
        {c.tallyMainPipe.newPage, kTally, "MainPipeTallyNewPage", "MainTallyPipeReportNewPage", "TallyMainPipeNewPage"},
        {c.tallyMainFittings.wanted, kTally, "MainFittingTallyReport", "MainTallyFittingReport", "TallyMainFittings"},
        {c.tallyMainFittings.newPage, kTally, "MainFittingTallyNewPage", "MainTallyFittingReportNewPage",
         "TallyMainFittingNewPage"},
        {c.tallyCombineWeldMain, kTally, "CombineWeldAndMainPipeTally", "WeldMainTallyPipeCombine",
         "TallyCombineWeldMain", kSettingUnread},
        {c.tallyHanger.wanted, kTally, "HangerTallyReport", "HangerTallyReport", "TallyHanger"},
        {c.tallyHanger.newPage, kTally, "HangerTallyNewPage", "HangerTallyReportNewPage", "TallyHangerNewPage"},
        {c.tallyAssembly.wanted, kTally, "AssemblyTallyReport", "AssemblyTallyReport", "TallyAssembly"},
        {c.tallyAssembly.newPage, kTally, "AssemblyTallyNewPage", "AssemblyTallyReportNewPage", "TallyAssemblyNewPage"},
        {c.tallyPlastic.wanted, kTally, "PlasticFittingsTallyReport", "PlasticTallyReport", "TallyPlastic"},
        {c.tallyPlastic.newPage, kTally, "PlasticFittingsTallyNewPage", "PlasticTallyReportNewPage",
         "TallyPlasticNewPage"},
        {c.tallySchedule.wanted, kTally, "ZazAdiziuleTallyReport", "ScheduleTallyReport", "TallySchedule"},
        {c.tallySchedule.newPage, kTally, "ZazAdiziuleTallyNewPage", "ScheduleTallyReportNewPage",
         "TallyScheduleNewPage"},
        {c.sendToZazAdizi, kTally, "SendToJob.schDatabase", nullptr, "SendToZazAdizi"},
        {c.createJS1, kTally, "CreateJS1", "ZazAdiziCreateJS1", nullptr, kSettingOff},
        {c.weight.wanted, kTally, "WeightReport", "WeightTallyReport", "TallyWeight"},
        {c.weight.newPage, kTally, "WeightMewPage", "WeightTallyReportNewPage", "TallyWeightNewPage"},
        {c.optimizedNonOptimized, kTally, "ReportBothNonOptimizedAndOptimized", "TallyOptimizedNonOptimized", nullptr,
         kSettingOff},
        {c.tallyPrint, kTally, "Print", nullptr, "TallyPrint"},
        {c.binLocOrdering, kTally, "BinLocationOrdering", "TallyBinLocOrdering", nullptr, kSettingOff},
        {c.lineCutList, kCutList, "LineCutList", "LabelLineCutList", "LineCutList"},
        {c.mainCutList, kCutList, "CutList", "LabelCutList", "CutList"},
        {c.cutlistCombineWeldMain, kCutList, "CombineWeldedMains", nullptr, "CutListCombineWeldMain"},
        {c.cutlistBarcodes, kCutList, "Barcodes"},
        {c.cutlistJobNoBarcodes, kCutList, "Job#LabelBarcodes", "CutlistJobNoBarcodes", nullptr, kSettingOff},
    };
}

// Ties one switch to a column of the job. The member pointer needs no LabelChoices to exist, so
// these tables can be constants, unlike the one above.
struct JobSwitch {
    bool LabelChoices::*member;
    Column<bool> column;
    bool negated;
};

// The first two columns are true for metric and the choices are true for imperial, hence the
// negation: LenImpMet true reads as true != true, so imperialLength is false.
constexpr JobSwitch kHeaderSwitches[] = {
    {&LabelChoices::imperialLength, JobHeader::LenImpMet, true},
    {&LabelChoices::imperialSize, JobHeader::SizImpMet, true},
    {&LabelChoices::reverse, JobHeader::ReverseWelds, false},
};

// A negated column that is false reads as switched on, so such a choice holds until a job turns it
// off. The arrow, outlet detail, hanger and assembly columns are stored straight, and there false
// reads as off.
constexpr JobSwitch kOtherSwitches[] = {
    {&LabelChoices::labels, JobOther::LabelsUnCk, true},
    {&LabelChoices::branchline, JobOther::LabelBLPipeUnCk, true},
    {&LabelChoices::nipple, JobOther::LabelNippleUnCk, true},
    {&LabelChoices::nippleGxG, JobOther::LabelNippleGxGUnCk, true},
    {&LabelChoices::weld, JobOther::LabelWeldUnCk, true},
    {&LabelChoices::weldArrow, JobOther::LabelWeldArrowCk, false},
    {&LabelChoices::weldOutletDetail, JobOther::LabelWeldOutletDetail, false},
    {&LabelChoices::nonWeldMain, JobOther::LabelNonWeldUnCk, true},
    {&LabelChoices::combineWeldMain, JobOther::LabelCombineWeldUnCk, true},
    {&LabelChoices::hanger, JobOther::LabelHangerCk, false},
    {&LabelChoices::assembly, JobOther::LabelAssemblyCk, false},
    {&LabelChoices::noWeldSymbol, JobOther::LabelNoWeldsSymbolUnCk, true},
    {&LabelChoices::sendToZazAdizi, JobOther::ExcludeSendToZazAdizi, true},
};

}  // namespace

// Call this after ReadJobChoices: the report options at the end must replace the combineWeldMain
// that the job's row has set. The identifier is not among the user's settings and stays as it was.
void ReadRegistrySettings(const Context& context, LabelChoices& choices) {
    const Settings& settings = context.settings;
    // The switches marked kSettingUnread are passed over. Of these, leftToRight keeps what the
    // caller had, and tallyCombineWeldMain comes from the report options below. For a setting that
    // was never written the trait gives the value: napSawCsv has kSettingOff, so it reads as
    // false.
    for (const StoredSwitch& option : StoredSwitches(choices))
        if (option.setting && !(option.traits & kSettingUnread))
            option.value = settings.ReadBool(kSettingsSection, option.setting, !(option.traits & kSettingOff));
    choices.coupons = settings.ReadString(kSettingsSection, "LabelCoupon", "0");
    // Any number but 0 means PDF, and so does a missing setting, which reads as 2.
    choices.tallyPrint = settings.ReadInteger(kSettingsSection, "TallyOutput", kTallyToPdf) == kTallyToPrinter;
    // Without the role the saw file is off, whatever the setting says; with it, the setting
    // stands.
    choices.napSawCsv &= context.roles.HasRole();
    // This has to follow the loop and the tally output above, which would otherwise turn the
    // printers on again.
    if (context.flags.developerMode)
        choices.printerOutput = choices.tallyPrint = false;

    // These four belong to the report options, which are the authority for them here, even where
    // the table also names a setting or the job has a column.
    const ReportOptions& report = context.report;
    choices.combineWeldMain = report.combineLabelWeldsMains;
    choices.tallyCombineWeldMain = report.combineTallyWeldsMains;
    choices.cutlistCombineWeldMain = report.combineCutlistWeldsMains;
    choices.cutlistBarcodes = report.cutlistBarcodes;
}

// The choices come by value because StoredSwitches binds plain references, which a const object
// would not allow. WriteLastSettings and SaveToIni take a copy for the same reason.
void WriteRegistrySettings(const Context& context, LabelChoices choices) {
    Settings& settings = context.settings;
    for (const StoredSwitch& option : StoredSwitches(choices))
        if (option.setting)
            settings.WriteBool(kSettingsSection, option.setting, option.value);
    settings.WriteString(kSettingsSection, "LabelCoupon", choices.coupons);
    settings.WriteInteger(kSettingsSection, "TallyOutput", choices.tallyPrint ? kTallyToPrinter : kTallyToPdf);
}

// Comparing with `!=` flips a negated column and leaves a straight one alone. The identifier is
// taken as stored, so it may be empty or still be kBranchIdentifier; LabelJob::ResolveIdentifier
// puts the branch's own in its place.
void ReadJobChoices(const Row& header, const Row& other, LabelChoices& choices) {
    for (const auto& [member, column, negated] : kHeaderSwitches)
        choices.*member = header[column] != negated;
    for (const auto& [member, column, negated] : kOtherSwitches)
        choices.*member = other[column] != negated;
    choices.identifier = other[JobOther::LabelCompany];
}

// Applies the same `!=` as the read, which undoes itself. With a negated column, weld switched on
// is stored as true != true = false, and is read back as false != true = true. Both functions must
// therefore keep using the same tables.
void WriteJobChoices(const LabelChoices& choices, Row& header, Row& other) {
    for (const auto& [member, column, negated] : kHeaderSwitches)
        header.Set(column, choices.*member != negated);
    for (const auto& [member, column, negated] : kOtherSwitches)
        other.Set(column, choices.*member != negated);
    other.Set(JobOther::LabelCompany, choices.identifier);
}

// Switches marked kNotRetrieved, and those with no column, keep the value that the caller had:
// leftToRight, nonWeldMain and assembly do not come back from the last run. The columns are looked
// up by name, so each name in the table must match one in the row.
void ReadLastSettings(const Row& last, LabelChoices& choices) {
    for (const StoredSwitch& option : StoredSwitches(choices))
        if (option.lastColumn && !(option.traits & kNotRetrieved))
            option.value = last.Get(QString(option.lastColumn)).ToBool();
}

void WriteLastSettings(LabelChoices choices, Row& last) {
    // LabelJob::OffersLastSettings looks at this flag to decide whether a stored row may be
    // offered.
    last.Set(LabelTally::ProceedDone, true);
    for (const StoredSwitch& option : StoredSwitches(choices))
        if (option.lastColumn)
            last.Set(QString(option.lastColumn), option.value);
}

// The folder is joined as it stands, so userDataFolder has to end with its separator.
QString LabelDefaultsPath(const Context& context) {
    return context.folders.userDataFolder + "LabelDefaults.ini";
}

// Assigns every switch in the table, so for these the initial values of LabelChoices do not count,
// even where a key is missing; the traits decide then.
LabelChoices LoadFromIni(const SectionStore& file) {
    LabelChoices choices;
    for (const StoredSwitch& option : StoredSwitches(choices))
        option.value = file.ReadBool(option.iniSection, option.iniKey, !(option.traits & kIniOff));
    choices.coupons = file.ReadString(kLabel, kCouponKey, "0");
    // A file without an identifier asks for that of the job's branch, which is filled in once the
    // job is known.
    choices.identifier = file.ReadString(kLabel, kIdentifierKey, LabelChoices::kBranchIdentifier);
    return choices;
}

void SaveToIni(LabelChoices choices, SectionStore& file) {
    // An entry is recognised by the address of the member that it refers to, which works because
    // the table was built on this very copy. The coupons follow `reverse` and the identifier
    // follows `lblPdfOrder`; if either switch left the table, its text would no longer be written.
    for (const StoredSwitch& option : StoredSwitches(choices)) {
        file.WriteBool(option.iniSection, option.iniKey, option.value);
        // The two texts stand among the switches.
        if (&option.value == &choices.reverse)
            file.WriteString(kLabel, kCouponKey, choices.coupons);
        else if (&option.value == &choices.lblPdfOrder)
            file.WriteString(kLabel, kIdentifierKey, choices.identifier);
    }
}

LabelChoices LoadLabelDefaults(const Context& context) {
    const QString path = LabelDefaultsPath(context);
    // Without a file the initial values of LabelChoices are the answer, not the values for missing
    // keys that LoadFromIni would give.
    return FileExists(path) ? LoadFromIni(IniFile(path)) : LabelChoices();
}

void SaveLabelDefaults(const Context& context, const LabelChoices& choices) {
    const QString path = LabelDefaultsPath(context);
    // A file marked read-only could not be replaced by the save below.
    ClearReadOnly(path);
    IniFile file(path);
    // Emptying the file first drops keys that the table no longer has, along with any other
    // section. ImportLabelDefaults leaves this step out, which is how it keeps them.
    for (const QString& section : file.Sections())
        file.EraseSection(section);
    SaveToIni(choices, file);
    file.Save();
}

void ImportLabelDefaults(const Context& context, const SectionStore& preferences) {
    IniFile file(LabelDefaultsPath(context));
    // A key that the preferences lack is still written, with the value that LoadFromIni gives for
    // a missing one, so it replaces whatever the defaults file held under that key.
    SaveToIni(LoadFromIni(preferences), file);
    file.Save();
}

// Loads nothing itself; it just looks again whether the file exists, to word the message.
void TellDefaultsRetrieved(const Context& context) {
    const QString path = LabelDefaultsPath(context);
    if (FileExists(path))
        ShowInfo(context.prompts, "Settings defined as stored in\r\n" + ShownPath(path), "Retrieved");
    else
        ShowInfo(context.prompts, "File not found\r\n" + ShownPath(path), "No Current File");
}

}  // namespace korvel
