// How labels, tallies, reports and exports treat a job. "core/options/report_settings.h" loads and saves them.
#pragma once

#include <QString>

namespace korvel {

/// A member's initial value is the option's default. A number that is stored as it was typed has two members:
/// the text, and the value that loading works out from it.
struct ReportOptions {
    // Scrap and loose material.
    QString fabToleranceText = "0.0";
    float fabTolerance = 0;  ///< Inches by which stock pipe is longer than its name.
    QString fabCutWidthText = "0.0";
    float fabCutWidth = 0;         ///< Inches that the saw takes.
    QString exportFabScrap = "0";  ///< Per cent.
    bool looseOption = false;      ///< Pipe entered by abbreviation is loose.
    bool includeOptimizedScrap = false;
    bool extraLabelAfterCut = false;
    bool fullLengthPipeNoScrap = false;
    bool brennicActualScrap = false;
    bool brennicScrapReportOptions = true;
    bool pricingActualScrap = false;
    bool pricingScrapReportOptions = true;
    bool optimizeOverride = false;
    bool warnDefaultPrinter = true;

    // What is shown.
    bool showQuarter = true;  ///< Lengths as fractions.
    bool fracOver1 = false;   ///< Sizes above one inch as fractions.
    bool includeBinLocations = true;
    bool binAltShow = true;
    bool includeNotes = true;
    bool printDomImpText = false;
    bool groovedFitOnReport = true;
    bool sortAlphaFirst = false;
    bool labelShowLineEndop = false;
    bool labelGroupingBeforePeriod = true;
    QString showThreadDepthCnt = "25";
    QString showGrooveDepthCnt = "25";

    // The export.
    bool exportBlackLabor = false;
    bool groovedFitAsLoose = false;
    bool atrfLoose = false;  ///< A full length of all-thread rod, ordered by the foot, is loose.
    bool exportActualScrap = false;
    bool exportActualScrapLines = true;
    bool exportActualScrapWelds = true;
    bool exportScrapReportOptions = true;
    bool preGrooveOmit = true;
    bool preGroove1cut = true;

    // Branch lines.
    bool labelOptimize = false;
    bool reportOptimize = false;
    bool labelRack = false;
    QString labelRackAmtText = "15";
    int labelRackAmt = 15;  ///< At least 1.
    bool labelsOrdered = false;
    bool labelRack4omit = false;  ///< Short pipe is not racked.
    QString rackShortPipeLenText = "4-0";
    float rackShortPipeLen = 48;
    bool rackShortPipeGrouped = true;
    bool label4omit = false;  ///< Short pipe is not mixed in.
    QString labelShortPipeLenText = "3-0";
    float labelShortPipeLen = 36;
    bool colorTallyIgnore = true;
    bool lineCutListLabelOrdering = true;
    bool entryOrderOverride = false;
    bool tallyOptimizedNonOptimized = false;

    // Nipples.
    int nippleLen = 8;  ///< One less than its place in the table of nipple lengths.
    QString maxNippleLengthText = "6";
    int shortNippleLen = 7;
    QString shortNippleLengthText = "5.5";
    bool nipplesAsFab = false;
    bool nippleMadeonIsFab = true;
    bool nippleAbbrLoose = true;
    bool fabbedNippleAsLine = false;
    bool exportNippleIfAvail = true;
    bool nippleIfMainSize = false;
    bool nippleShortLoose = false;
    bool exportNippleLongMakeOn = false;
    bool nippleVorlet = false;

    // Welds and mains.
    bool fabOptimizeWelds = false;
    bool fabReportOptimizeWelds = false;
    bool noWeldMains = false;
    bool evenSpaceOutlets = true;
    bool crossesTogether = true;
    bool spanishOrien = false;
    bool spanishAndEnglish = false;
    bool combineLabelWeldsMains = true;
    bool combineTallyWeldsMains = true;
    bool combineFabWeldsMains = true;
    bool combineCutlistWeldsMains = true;
    bool cutListIncludeFittings = false;
    bool cutListLabelOrdering = false;
    bool cutlistNewPageNoWeld = false;
    bool includeWelderInfo = false;
    bool weldThrdFitLoose = false;
    bool groupThreadedWeld = false;
    bool colorTallyIgnoreWeld = true;
    bool colorFabIgnoreWeld = true;
    bool forceNonCriticalOutlets = false;
    bool weldTallyEntryOrder = true;
    bool label4omitMains = false;
    QString labelShortPipeLenMainsText = "3-0";
    float labelShortPipeLenMains = 36;
    bool plasTac = false;

    // Hanger rod.
    bool hangerRodCutOverride = false;
    QString hangerRodCutLength = "72";
    bool hangerRodCutUnder72 = false;
    bool hangerRodUseFromStock = true;
    bool rodAbbrIsHanger = false;
    bool rodAbbrIsLooseInFab = false;
    bool rodRoundupToWhole = false;
    bool rodDisplayInches = true;
    bool rodDisplayFtIn = false;
    bool hangerSortLabel = false;
    bool hangerSortLongest = false;

    // Size groups.
    bool useSizeNewPage = false;
    bool useSizeNewPageHeader = false;
    bool useSizeNewPageOverride = false;

    // The label printer.
    int labelHorAdjust = 0;  ///< Dots.
    int labelVerAdjust = 0;
    int labelPrinterIndex = -1;
    bool includeThreadDepthLabels = true;
    bool autoRoll = false;
    bool labelInverse = false;
    bool labelBarcodeInverse = false;
    bool labelNonPipeBlack = false;

    // Pipe length barcodes.
    bool barcodeInclude = false;
    bool barcodeIncludePipe = false;
    bool barcodeLinePipeCodedFrac = false;
    bool barcodeMainPipeCodedFrac = false;
    bool barcodeIncludeCode128 = true;
    bool barcodeIncludeCode39 = false;
    bool labelLBLLineQR = false;
    bool barcodeIncludePipeDiaLabel = false;
    int barcodeMaxLabelChars = 8;
    bool barcode15 = true;  ///< Labels of 1.5 inches, and not 2.
    int barcodetop = 125;
    int barcodeLeft = 25;
    int barcodeheight = 102;
    int barcode2top = 320;
    int barcode2Left = 25;
    int barcode2height = 65;
    QString barcoderatio = "2.0";
    QString barcodebarwidth = "2";
    bool barcodeInterpLine = false;
    bool barcodeLineBelow = true;
    bool bcShowCodeEnglish = false;

    // Barcodes on reports.
    QString bcReportVerticalRatioText = "2";
    float bcReportVerticalRatio = 2;
    QString bcReportHorizontalRatioText = "2";
    float bcReportHorizontalRatio = 2;
    QString bcReportVerticalRatioPDFText = "2";
    float bcReportVerticalRatioPDF = 2;
    QString bcReportHorizontalRatioPDFText = "1";
    float bcReportHorizontalRatioPDF = 1;
    bool cutlistBarcodes = false;
    bool cutlistJobNoBarcodes = false;
    bool barcodeCutListLength = false;

    // Barcodes for the outlet welder (NAP) and the chop saw.
    bool labelLBLNap = false;
    bool napCutList = false;
    bool napWeldFab = false;
    bool labelLBLNaplimit10 = false;
    bool labelLBLNapAddDia = false;
    bool labelLBLNapQR = false;
    bool labelLBLNapQRPlusLength = false;
    int labelLBLNapAddDiaOutlets = 15;
    bool barcodeOmitWarnings = false;
    bool reverse6inchOutlet = false;
    bool chopSawInclude = false;
    bool chopSawReplacePipeLengthBC = false;
    bool chopSawInclude4orLess = true;

    // The job schedule.
    bool schedCombineLinesNipples = false;
    bool schedCombineWeldMains = false;

    // The XML quote.
    bool xmlUrlReal = true;
    QString xmlSupplierPartyName = "REZUZED";
    QString xmlUrlTest;
    QString xmlUrlInForce;

    bool operator==(const ReportOptions&) const = default;
};

/// The branch system's part name: line and outlet queries sort by this column, and outputs show it.
inline constexpr char kPartNameColumn[] = "BrennicPartName";

}  // namespace korvel
