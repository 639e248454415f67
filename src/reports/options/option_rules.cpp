#include "reports/options/option_rules.h"

#include "tessellib/values.h"

namespace korvel {
namespace {

using O = const ReportOptions&;

struct EnableRule {
    const char* name;  ///< The option whose control the rule enables.
    bool (*enabled)(O);
};

bool BranchlinesOptimized(O o) {
    return o.labelOptimize || o.reportOptimize;
}

bool Racked(O o) {
    return o.labelRack && BranchlinesOptimized(o);
}

bool ShortPipeNotRacked(O o) {
    return Racked(o) && o.labelRack4omit;
}

// An optimised cut list mixes welded and plain pipe on one stick, so they cannot go on separate pages.
bool NoWeldPageAllowed(O o) {
    return o.cutListLabelOrdering ? !o.fabOptimizeWelds : !o.fabReportOptimizeWelds;
}

bool RodFromLongStock(O o) {
    return !(o.hangerRodCutOverride && TextToIntParsed(o.hangerRodCutLength) <= 72);
}

bool AnyNap(O o) {
    return o.labelLBLNap || o.napCutList || o.napWeldFab;
}

constexpr EnableRule kRules[] = {
    {"LabelRack", BranchlinesOptimized},
    {"LabelRackAmt", Racked},
    {"LabelsOrdered", Racked},
    {"LabelRack4omit", Racked},
    {"RackShortPipeLen", ShortPipeNotRacked},
    {"RackShortPipeGrouped", ShortPipeNotRacked},
    {"LabelShortPipeLen", [](O o) { return o.label4omit; }},
    {"LabelShortPipeLenMains", [](O o) { return o.label4omitMains; }},
    {"CrossesTogether", [](O o) { return o.evenSpaceOutlets; }},
    {"SpanishAndEnglish", [](O o) { return o.spanishOrien; }},
    {"CutlistNewPageNoWeld", NoWeldPageAllowed},
    {"HangerRodCutLength", [](O o) { return o.hangerRodCutOverride; }},
    {"HangerRodCutUnder72", RodFromLongStock},
    {"UseSizeNewPageHeader", [](O o) { return o.useSizeNewPage; }},
    {"UseSizeNewPageOverride", [](O o) { return o.useSizeNewPage; }},
    {"ChopSawReplacePipeLengthBC", [](O o) { return !o.chopSawInclude; }},
    {"ChopSawInclude", [](O o) { return !o.chopSawReplacePipeLengthBC; }},
    {"ChopSawInclude4orLess", [](O o) { return o.chopSawInclude || o.chopSawReplacePipeLengthBC; }},
    {"BarcodeLineBelow", [](O o) { return o.barcodeInterpLine; }},
    {"BarcodeLinePipeCodedFrac", [](O o) { return o.barcodeInclude; }},
    {"BarcodeMainPipeCodedFrac", [](O o) { return o.barcodeInclude; }},
    {"BarcodeIncludePipeDiaLabel", [](O o) { return o.barcodeInclude; }},
    {"BarcodeIncludeCode128", [](O o) { return o.barcodeInclude; }},
    {"BarcodeMaxLabelChars", [](O o) { return o.barcodeInclude && o.barcodeIncludePipeDiaLabel; }},
    {"BarcodeOmitWarnings", [](O o) { return !o.barcode15 && o.labelLBLNap; }},
    {"Reverse6inchOutlet", AnyNap},
    {"LabelLBLNaplimit10", AnyNap},
    {"Barcoderatio", AnyNap},
    {"Barcodebarwidth", AnyNap},
    {"LabelLBLNapQRPlusLength", [](O o) { return o.labelLBLNapQR; }},
    {"LabelLBLNapAddDiaOutlets", [](O o) { return o.labelLBLNapQR; }},
    {"BrennicScrapReportOptions", [](O o) { return o.brennicActualScrap; }},
    {"PricingScrapReportOptions", [](O o) { return o.pricingActualScrap; }},
    {"ExportScrapReportOptions", [](O o) { return o.exportActualScrap; }},
    {"ExportActualScrapLines", [](O o) { return o.exportActualScrap; }},
    {"ExportActualScrapWelds", [](O o) { return o.exportActualScrap; }},
    {"LabelBarcodeInverse", [](O o) { return o.labelInverse; }},
};

}  // namespace

bool IsEnabled(const ReportOptions& options, const QString& name) {
    for (const EnableRule& rule : kRules) {
        if (name == rule.name)
            return rule.enabled(options);
    }
    return true;
}

void ApplyExclusions(ReportOptions& o, const QString& changed) {
    // The chop saw labels either come apart or stand in for the length barcode; the first one checked wins.
    if (o.chopSawInclude)
        o.chopSawReplacePipeLengthBC = false;
    if (o.chopSawReplacePipeLengthBC)
        o.chopSawInclude = false;
    if (o.exportActualScrap && !o.exportActualScrapLines && !o.exportActualScrapWelds)
        o.exportActualScrapLines = o.exportActualScrapWelds = true;
    // A rod length is shown one way at least.
    if (!o.rodDisplayInches && !o.rodDisplayFtIn)
        (changed == "RodDisplayInches" ? o.rodDisplayFtIn : o.rodDisplayInches) = true;
    o.labelLBLNapQRPlusLength = o.labelLBLNapQR;
    if (o.hangerRodCutOverride && o.hangerRodCutLength.isEmpty())
        o.hangerRodCutLength = "72";
}

}  // namespace korvel
