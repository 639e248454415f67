/*
 * Moves the report options between the settings, the editing window and the copy in force,
 * context.report. Loading reads the store into a local object, derives numbers from texts, limits
 * them, applies dependencies and rights, and only then replaces the copy in force. Reading for
 * editing takes a lighter path that repairs texts but leaves most values as stored. Committing
 * writes first and then loads again, so what comes into force has passed the same checks as at any
 * other load.
 */
#include "core/options/report_settings.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/messages.h"
#include "core/options/ranges.h"
#include "core/options/report_option_table.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "core/sizes.h"
#include "platform/system/error.h"
#include "platform/system/settings.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// A default-constructed object, the one source of the fallback values used below.
const ReportOptions kDefaults;

// Members are given their fallbacks before the table is read, because reading afterwards lets a
// stored value win. In the other order the fallbacks would overwrite what the user stored.
ReportOptions StoredOptions(const Context& context) {
    const Settings& settings = context.settings;
    ReportOptions options;
    options.xmlSupplierPartyName = context.report.xmlSupplierPartyName;
    options.xmlUrlTest = context.site.quoteUrl;
    // These two came later, and start out like the option that they were split from.
    options.napCutList = settings.ReadBool(kSettingsSection, "LabelLBLNap");
    options.bcReportHorizontalRatioText =
        settings.ReadString(kSettingsSection, "BCReportVerticalRatio", options.bcReportVerticalRatioText);
    ReportOptionTable(options).Read(context.settings);
    // Set after the read, so both are on whatever the settings say.
    options.preGrooveOmit = options.preGroove1cut = true;
    return options;
}

// Fills the numeric twins of options that are stored as text. It has to follow the read, or the
// numbers would come from the default texts.
void WorkOutLengths(ReportOptions& o) {
    o.fabTolerance = static_cast<float>(TextToFloatParsed(o.fabToleranceText));
    o.fabCutWidth = static_cast<float>(TextToFloatParsed(o.fabCutWidthText));
    o.rackShortPipeLen = static_cast<float>(FeetInchesTextToInches(o.rackShortPipeLenText));
    o.labelShortPipeLen = static_cast<float>(FeetInchesTextToInches(o.labelShortPipeLenText));
    o.labelShortPipeLenMains = static_cast<float>(FeetInchesTextToInches(o.labelShortPipeLenMainsText));
    // A rack without room for one label would never be filled.
    const int rack = TextToIntParsed(o.labelRackAmtText);
    o.labelRackAmt = rack < 1 ? kDefaults.labelRackAmt : rack;
}

// Writes the limited text back before parsing it, so that text and number agree: with
// ClampRange1To20, "25" becomes "20" and 20.
void LimitRatio(QString& text, float& ratio, QString (*clamp)(const QString&)) {
    text = clamp(text);
    ratio = static_cast<float>(TextToFloatParsed(text));
}

void LimitLabelsAndBarcodes(ReportOptions& o) {
    // The two limits differ: -30 becomes 0 horizontally but stays -30 vertically.
    o.labelHorAdjust = ClampPercent(QString::number(o.labelHorAdjust)).toInt();
    o.labelVerAdjust = ClampPercent2(QString::number(o.labelVerAdjust)).toInt();
    o.barcoderatio = FixDecimalPlace(LeadingNumberText(o.barcoderatio));
    o.barcodebarwidth = ClampRange1To2(LeadingNumberText(o.barcodebarwidth));
    LimitRatio(o.bcReportVerticalRatioText, o.bcReportVerticalRatio, ClampRange1To20);
    LimitRatio(o.bcReportHorizontalRatioText, o.bcReportHorizontalRatio, ClampRange1To20);
    LimitRatio(o.bcReportVerticalRatioPDFText, o.bcReportVerticalRatioPDF, ClampRange1To5);
    LimitRatio(o.bcReportHorizontalRatioPDFText, o.bcReportHorizontalRatioPDF, ClampRange1To5);
    if (o.labelLBLNapAddDiaOutlets == 0)
        o.labelLBLNapAddDiaOutlets = kDefaults.labelLBLNapAddDiaOutlets;
}

// With neither Code 39 nor the line QR code chosen, Code 128 is switched on, so one of the three
// remains. The other lines can only switch a dependent option off, never on.
void ApplyDependencies(ReportOptions& o) {
    if (!o.barcodeIncludeCode39 && !o.labelLBLLineQR)
        o.barcodeIncludeCode128 = true;
    o.labelLBLNapQRPlusLength &= o.labelLBLNapQR;
    o.useSizeNewPageHeader &= o.useSizeNewPage;
    o.useSizeNewPageOverride &= o.useSizeNewPage;
    // An optimised cut list mixes welded and plain pipe on one stick, so they cannot go on separate pages.
    o.cutlistNewPageNoWeld &= !(o.cutListLabelOrdering ? o.fabOptimizeWelds : o.fabReportOptimizeWelds);
}

// Only ever clears options. Giving one back after a change of role takes the stored value, which
// is why PutRoleOptionsInForce reads the store first.
void ApplyRights(const Context& context, ReportOptions& o) {
    if (!context.roles.HasRole())
        o.includeBinLocations = o.binAltShow = false;
    if (!context.roles.adminMode && !HasFlagFile(context.folders, FlagFile::Nap))
        o.labelLBLNap = o.napCutList = o.napWeldFab = false;
}

// Member pointers let one lookup serve both nipple lengths, each with its index and its text.
struct NippleSetting {
    const char* name;
    int ReportOptions::*index;
    QString ReportOptions::*length;
};

constexpr NippleSetting kNippleSettings[] = {
    {"NippleLen", &ReportOptions::nippleLen, &ReportOptions::maxNippleLengthText},
    {"ShortNippleLen", &ReportOptions::shortNippleLen, &ReportOptions::shortNippleLengthText},
};

/// Answers false, and keeps the length in force, when the setting lies beyond the table.
bool LookUpNippleLength(const Context& context, const NippleSetting& setting, ReportOptions& options) {
    int& index = options.*setting.index;
    // -1 is a valid index, as the table is read at index + 1. Anything lower is reset to the
    // default, in the settings too.
    if (index < -1) {
        index = kDefaults.*setting.index;
        context.settings.WriteInteger(kSettingsSection, setting.name, index);
    }
    // In a table of 10 entries, 8 is the last index allowed; it reads entry 9.
    const bool exists = index < NippleLengthTable().size() - 1;
    // The index in force replaces the bad one in memory only; the settings keep theirs.
    if (!exists)
        index = context.report.*setting.index;
    options.*setting.length = NippleLengthTable()[index + 1];
    return exists;
}

void CorrectForEditing(const Context& context, ReportOptions& o) {
    for (QString* inches : {&o.fabToleranceText, &o.fabCutWidthText}) {
        // ".0" becomes "0.0", while a text that starts with "0" stays as typed.
        if (TextToFloatParsed(*inches) == 0 && !inches->startsWith('0'))
            *inches = "0.0";
    }
    o.exportFabScrap = QString::number(TextToIntParsed(o.exportFabScrap));
    // A typed "0" stays in the field, though WorkOutLengths turns it into the default number.
    if (TextToIntParsed(o.labelRackAmtText) < 1 && !o.labelRackAmtText.startsWith('0'))
        o.labelRackAmtText = kDefaults.labelRackAmtText;
    o.includeBinLocations &= context.roles.HasRole();
    // The result is ignored on purpose of display: a length beyond the table shows as the one in
    // force, without an error.
    for (const NippleSetting& setting : kNippleSettings)
        LookUpNippleLength(context, setting, o);
}

}  // namespace

void LoadListingOptions(const Context& context) {
    ReportOptions options = StoredOptions(context);
    WorkOutLengths(options);
    LimitLabelsAndBarcodes(options);
    ApplyDependencies(options);
    ApplyRights(context, options);
    options.xmlUrlTest = options.xmlUrlTest.trimmed();
    options.xmlUrlInForce = options.xmlUrlReal ? context.site.quoteUrl : options.xmlUrlTest;

    // The &= below does not short-circuit, so the second length is looked up even when the first
    // fails.
    bool nipplesExist = true;
    for (const NippleSetting& setting : kNippleSettings)
        nipplesExist &= LookUpNippleLength(context, setting, options);
    // Must come after the lookups, which fall back on the old context.report, and before the
    // throw, so that the other options take effect regardless.
    context.report = options;
    if (!nipplesExist)
        throw Error("The settings name a nipple length that does not exist.");
}

void PutRoleOptionsInForce(const Context& context) {
    const ReportOptions stored = StoredOptions(context);
    ReportOptions& inForce = context.report;
    for (bool ReportOptions::*option :
         {&ReportOptions::includeBinLocations, &ReportOptions::binAltShow, &ReportOptions::labelLBLNap,
          &ReportOptions::napCutList, &ReportOptions::napWeldFab})
        inForce.*option = stored.*option;
    ApplyRights(context, inForce);
}

ReportOptions ReadReportOptions(const Context& context, const SectionStore& store) {
    return ReadReportOptions(context, store, context.report);
}

// `kept` is a copy because ReportOptionTable needs an object it may change.
ReportOptions ReadReportOptions(const Context& context, const SectionStore& store, ReportOptions kept) {
    const QString kSupplier = "DOZPMMS";
    ReportOptions options;
    options.labelShowLineEndop = context.report.labelShowLineEndop;
    // Unstored, the test quote's supplier is the one in force, as at start-up, so that a look changes nothing.
    options.xmlSupplierPartyName = context.report.xmlSupplierPartyName;
    options.xmlUrlTest = context.site.quoteUrl;

    const OptionTable table = ReportOptionTable(options);
    table.Read(store, kKeptInForce);
    const OptionTable inForce = ReportOptionTable(kept);
    // Both tables come from ReportOptionTable, so the same row number means the same option in
    // each.
    for (std::size_t row = 0; row < table.options.size(); ++row) {
        if (table.options[row].traits & kKeptInForce)
            table.options[row].CopyFrom(inForce.options[row]);
    }

    // Old versions stored the name of an editor that nobody had typed in.
    if (options.xmlSupplierPartyName == "edtXMLSupplierPartyName")
        options.xmlSupplierPartyName = kSupplier;
    if (options.xmlUrlTest.startsWith("edt"))
        options.xmlUrlTest = context.site.quoteUrl;
    // Shown as on, whatever the store holds.
    options.includeThreadDepthLabels = true;
    CorrectForEditing(context, options);
    return options;
}

// Takes a copy, so trimming does not alter the caller's options.
void WriteReportOptions(const Context& context, ReportOptions options, SectionStore& store) {
    options.xmlSupplierPartyName = options.xmlSupplierPartyName.trimmed();
    options.xmlUrlTest = options.xmlUrlTest.trimmed();
    ReportOptionTable(options).Write(store, context.roles.HasRole() ? 0U : kRoleOnly);
}

void CommitReportOptions(const Context& context, const ReportOptions& options, bool linesChange) {
    const auto affectsLines = [](const ReportOptions& o) {
        return std::tuple(o.nippleLen, o.nippleIfMainSize, o.sortAlphaFirst);
    };
    // Compared before LoadListingOptions replaces context.report; afterwards the old values would
    // be gone.
    linesChange |= affectsLines(options) != affectsLines(context.report);

    WriteReportOptions(context, options, context.settings);
    LoadListingOptions(context);
    // Loading has just replaced the whole report, so these two are set again from the caller's
    // options. If loading throws, the options are already stored, but this and the message below
    // do not happen.
    context.report.printDomImpText = options.printDomImpText;
    context.report.labelPrinterIndex = options.labelPrinterIndex;
    if (linesChange)
        context.mainWindow.Post(MainMessage::ResynchListings);
}

int DepthCheckEvery(const QString& stored) {
    return TextToIntParsed(stored);
}

// The cast drops decimals: "12.9" gives 12.
int ScrapPercent(const Context& context) {
    // The export window stores its field as it was typed, which may be empty.
    return context.roles.HasRole() ? static_cast<int>(TextToFloatParsed(context.report.exportFabScrap)) : 0;
}

void StoreReportOption(const Context& context, bool ReportOptions::*option, bool on) {
    // The address identifies the option. The table must be built over context.report itself, as
    // rows over a copy would hold other addresses.
    bool* member = &(context.report.*option);
    *member = on;
    for (const Option& row : ReportOptionTable(context.report).options) {
        // Wrapping the pointer in the row's own member type allows a direct comparison. A switch
        // without a row changes in force but is not stored.
        if (row.member == decltype(row.member)(member))
            context.settings.WriteBool(kSettingsSection, row.name, on);
    }
}

}  // namespace korvel
