/*
 * Keeps the wording of the report options apart from the options themselves and joins the two by
 * name. A constant table holds the words, and the one exported function copies them into the rows
 * that a caller passes in. Its first call also builds an index from name to table entry, which
 * later calls share and only read. The rows must therefore exist, with their names set, before the
 * function runs. An option without an entry passes through unchanged, and an entry without an
 * option has no effect, so a mismatch between the two lists raises no error.
 */
#include "core/options/report_option_texts.h"

#include <QHash>

namespace korvel {
namespace {

// One entry of the table below. All three members point to string literals, which live as long as
// the program, so nothing here is owned or freed. The entries are filled by position: swapping the
// last two texts of an entry would still compile, but would put the file wording on the screen and
// the caption into the file. A new option needs its entry here as well as its row in the option
// table, since neither list is derived from the other.
struct OptionTexts {
    // The key that ties an entry to its option. It has to match the option's name letter for
    // letter, capitals included: the table has "Barcodetop" but "BarcodeLeft", and "BarcodeTop"
    // would find nothing. Odd spellings must therefore be changed on both sides together or not at
    // all. It should also occur once in the table, because the index keeps a single entry for each
    // name.
    const char* name;
    // In Qt a single ampersand in a button's text marks the next character as its keyboard
    // shortcut and is not drawn, hence the doubling: "Welded && NonWelded" reads "Welded &
    // NonWelded" on screen. Captions are not unique and cannot serve as keys. "Report Options"
    // stands for three different options, and "Top", "Left" and "Height" each occur for two label
    // sizes, so such a caption makes sense only beside its neighbours in the window.
    const char* caption;   ///< "&&" shows one ampersand.
    // Unlike a caption, this text has to tell its option apart without a window around it: the
    // three options captioned "Report Options" begin here with "Brennic", "Pricing" and "Export".
    // Ampersands are single, as nothing here is a shortcut. Tidying "Orientaions", or the two
    // spaces in "Short pipe  max length:", would change the words by which existing files are
    // read. It is nullptr for four options, among them "RodAbbrIsLooseInFab" and "XMLURL_Test2",
    // which have a caption but no wording for a file.
    const char* fileText;  ///< Misspelt as the files have it, for the files are read by these words.
};

// clang-format off
constexpr OptionTexts kTexts[] = {
    // General.
    {"FabTolerance", "Stock pipe tolerance", "Stock pipe tolerance:"},
    {"FabCutWidth", "Cut take out", "Cut take out:"},
    {"ExportFabScrap", "Pipe Scrap Factor %", "Fab Pipe Scrap %:"},
    {"LooseOption", "Pipe entered as lengths (via Abbr) is considered Loose material", "Pipe lengths should be considered Loose material:"},
    {"IncludeOptimizedScrap", "Optimized pipe will include scrap from optimizing", "Include Optimized Scrap:"},
    {"ExtraLabelAfterCut", "Add Pipe Label after Cut for Optimized pipe", "Add Pipe Label after Cut for Optimized pipe:"},
    {"FullLengthPipeNoScrap", "Pipe entered at stocked length not subject to scrap factor", "Pipe entered at stocked length not subject to scrap:"},
    {"BrennicActualScrap", "Brennic report to include Actual scrap for pipe", "Brennic report to include Actual scrap for pipe:"},
    {"BrennicScrapReportOptions", "Report Options", "Brennic report scrap based on Report Options:"},
    {"PricingActualScrap", "Pricing report to include Actual scrap for pipe", "Pricing report to include Actual scrap for pipe:"},
    {"PricingScrapReportOptions", "Report Options", "Pricing report scrap based on Report Options:"},
    {"OptimizeOverride", "Always Optimize output and include scrap except for Label, Fab Report, Export", "Always Optimize Tally and ZazAdizi, including scrap:"},
    {"WarnDefaultPrinter", "Warn if default printer is truncating data", "Warn if default printer is truncating data:"},
    // Show.
    {"ShowQuarter", "Show fractions for Lengths (e.g. .5 = 1/2)", "Show fractions for lengths:"},
    {"FracOver1", "Show fractions for Sizes > 1 (e.g. 1.2 = 1-1/4)", "Show fractions for Sizes > 1:"},
    {"IncludeBinLocations", "Show \"Bin Locations\"", "Show Bin Locations:"},
    {"BinAltShow", "Show \"Alternate Bin Locations\" on Tally reports and Loose Fab report", "Show Alternate Bin Locations:"},
    {"IncludeNotes", "Show \"Notes\"", "Show Notes:"},
    {"PrintDomImpText", "Show \"Domestic Only\" or \"Import OK to Sub\" on reports", "Include \"Domestic Only\" or \"Import OK\" on fab reports:"},
    {"GroovedFitOnReport", "Show Grooved fittings on Weld or Main Fab && Tally Reports", "Grooved fittings should be included on Fab Report:"},
    {"SortAlphaFirst", "Show Pipe Labels beginning with letters ordered before those with Numbers when ordering by Label", "Order labels beginning with letters:"},
    {"LabelShowLineEndop", "Include Endop label on Branchline Labels when not a TT piece", "Include Endop on Branchline Labels when not a TT piece:"},
    {"LabelGroupingBeforePeriod", "Group pipe labels together that are the same prior to a period", "Group pipe labels together prior to a period:"},
    {"ShowThreadDepthCnt", "Show \"Thread Depth\" every X number of pipes on Labels and Fab report", "Show \"Thread Depth\" every X number of pipes:"},
    {"ShowGrooveDepthCnt", "Show \"Groove Depth\" every X number of pipes on Labels and Fab report", "Show \"Groove Depth\" every X number of pipes:"},
    // Export.
    {"ExportBlackLabor", "Use Black labor on Galv Pipe", "Use Black labor on Galv Pipe:"},
    {"GroovedFitAsLoose", "Grooved fittings on pipe should export as Loose", "Grooved fittings on pipe should be considered Loose:"},
    {"ATRFloose", "All thread rod ordered by the foot as an Abbr (excludes Assemblies) should be considered as Loose if equal to the full stocked length", "ATR by foot is Loose if full length:"},
    {"ExportActualScrap", "Include Actual scrap for pipe (rather than scrap factor), treating as Non-Optimized", "Export report to include Actual scrap for pipe:"},
    {"ExportActualScrapLines", "Branchlines", "Export Actual scrap for Branchlines:"},
    {"ExportActualScrapWelds", "Welded && NonWelded", "Export Actual scrap for Welded & NonWelded:"},
    {"ExportScrapReportOptions", "Report Options", "Export report scrap based on Report Options:"},
    {"PreGrooveOmit", "Omit GBE charges on full lengths of GBE pipe", "Omit GBE charges on full lengths of GBE pipe:"},
    {"PreGroove1cut", "Use 1 cut && 2 GOE's for 2 pieces that total full length of Pre-grooved pipe (not 2 cuts && 2GBE's)", "Use 1 cut & 2 GOEs for 2 pieces or pre-Grooved pipe:"},
    // Branch lines.
    {"LabelOptimize", "Optimized Branchline Labels", "Optimize Branchline Labels:"},
    {"ReportOptimize", "Optimized Branchline Reports", "Optimize Branchline Reports:"},
    {"LabelRack", "Rack Branchlines", "Rack Branchlines:"},
    {"LabelRackAmt", "Labels per rack", "Labels per rack:"},
    {"LabelsOrdered", "Labels are entered in order", "Labels are entered in order:"},
    {"LabelRack4omit", "Short pipe not racked", "Short Pipe not racked:"},
    {"RackShortPipeLen", "Short pipe max length", "Racked Short pipe max length:"},
    {"RackShortPipeGrouped", "Short pipe grouped with Rack", "Short pipe grouped w/long:"},
    {"Label4omit", "Short pipe not mixed in", "Short Pipe not mixed in:"},
    {"LabelShortPipeLen", "Short pipe max length", "Short pipe  max length:"},
    {"ColorTallyIgnore", "Color code group optimizing", "Ignore Color code ordering on Tally reports:"},
    {"LineCutListLabelOrdering", "CutList uses Label / Tally Ordering options", "Line CutList uses Label Ordering options:"},
    // Nipples.
    {"NippleLen", "TT Nipples include max length of", "Nipples include max length of:"},
    {"ShortNippleLen", "Short TT Nipples include max length of", "Short Nipples include max length of:"},
    {"NipplesAsFab", "TT Nipples considered Fabbed material for Loose/Fab sections", "Nipples are Considered as Fabbed material:"},
    {"NippleMadeonIsFab", "TT Nipples w/ Made On fittings always considered Fab material", "Nipples with Made On fittings always is Fab material:"},
    {"NippleAbbrLoose", "TT Nipples entered by Abbr should be considered as Loose", "Nipples entered by Abbr should be considered as Loose:"},
    {"FabbedNippleAsLine", "TT Nipples cut from pipe should be included with Branchlines", "Fabbed Nipples included with Branchlines:"},
    {"ExportNippleIfAvail", "Use TT Nipples if available above Max Nipple length", "Use Nipples above Max Nipple length:"},
    {"NippleIfMainSize", "Pipe can be a TT Nipple if pipe size is Main pipe size or larger", "Pipe is a Nipple if Main pipe size or larger:"},
    {"NippleShortLoose", "6\" TT Nipples considered as Loose (no Made On Labor)", "6\" Nipples considered as Loose:"},
    {"ExportNippleLongMakeOn", "Longer stocked TT Nipples include MakeOn with fittings", "Longer stocked Nipples include MakeOn with fittings:"},
    {"NippleVorlet", "Use Vorlets when available", "Use Vorlets when available:"},
    // Welds and mains.
    {"FabOptimizeWelds", "Optimized Labels", "Optimize Welds and Mains Labels:"},
    {"FabReportOptimizeWelds", "Optimized Fab Reports", "Optimize Welds and Mains Reports:"},
    {"NoWeldMains", "Show 'No Weld' on Non-Weld pipe on Fab Report", "Show \"No Weld\" on Main pipe on Fab Report:"},
    {"EvenSpaceOutlets", "Show Evenly spaced outlets on Weld sketch", "Show Evenly spaced outlets on Weld Sketch:"},
    {"CrossesTogether", "Show crosses together when spaced", "Show crosses together when spaced:"},
    {"SpanishOrien", "Show Spanish Orientations on Weld Report", "Show Spanish Orientaions on Weld Report:"},
    {"SpanishAndEnglish", "Show English Orientations as well", "Show English Orientations as well:"},
    {"CombineLabelWeldsMains", "Labels", "Combine Welds and Mains - Labels:"},
    {"CombineTallyWeldsMains", "Tallies", "Combine Welds and Mains - Tallies:"},
    {"CombineFabWeldsMains", "Fab report", "Combine Welds and Mains - Fab Report:"},
    {"CombineCutlistWeldsMains", "CutList", "Combine Welds and Mains - CutList:"},
    {"CutListIncludeFittings", "CutList: Include Fittings (Welds and Lines)", "CutList: Include Fittings:"},
    {"CutListLabelOrdering", "CutList uses Label / Tally Ordering options", "CutList uses Label / Tally Ordering options:"},
    {"CutlistNewPageNoWeld", "Cutlist Non-Weld on new page (non-Optimized)", "Cutlist \"No Weld\" on new page:"},
    {"IncludeWelderInfo", "Include Welder Start/End Info on Labels", "Include Welder Start/End Info on Labels:"},
    {"WeldThrdFitLoose", "Welded pipe threaded fittings are Loose material", "Welded pipe threaded fittings are Loose material:"},
    {"GroupThreadedWeld", "Threaded weld pipe to be grouped first", "Threaded weld pipe to be grouped first:"},
    {"ColorTallyIgnoreWeld", "Color code group optimizing", "Ignore Color code ordering on Weld/Main Tally reports:"},
    {"ColorFabIgnoreWeld", "Color code group optimizing", "Ignore Color code ordering on Weld/Main Fab report:"},
    {"ForceNonCriticalOutlets", "Outlets not allowed to be too close to end of pipe", "Outlets not allowed to be too close to end of pipe:"},
    {"WeldTallyEntryOrder", "Tally non-Optimized by Entry Order, not Label Order", "Weld Tally non-Optimized by Entry Order:"},
    {"Label4omitMains", "Short pipe not mixed in, Max length", "Short Pipe not mixed in Welded/NonWelded:"},
    {"LabelShortPipeLenMains", "Short pipe max length", "Short pipe  max length in Welded/NonWelded:"},
    // Hanger rod.
    {"HangerRodCutOverride", "If multiple full length rod is stocked, cut from:", "Hanger cut over-ride in use:"},
    {"HangerRodCutLength", "Inch length rod", "Hanger cut over-ride length:"},
    {"HangerRodCutUnder72", "Cut rod up to 72 inches from 72 inch rod if available", "Hanger cut from 72 inches when possible:"},
    {"HangerRodUseFromStock", "Use rod from stocked lengths when available", "Hanger rod used from stock lengths:"},
    {"RodAbbrIsHanger", "By-the-foot Rod entered directly via Abbr should be considered as Hanger material (Unchecked = Loose; does not apply to  Fabrication Report)", "Rod via Abbr is Hanger material:"},
    {"RodAbbrIsLooseInFab", "In Fab Report: By-the-foot Rod entered directly via Abbr should be considered as Loose", nullptr},
    {"RodRoundupToWhole", "Round fractional lengths up to whole inch", "Rod rounded up to whole inch:"},
    {"RodDisplayInches", "Inches", "Display Imperial lengths in Inches:"},
    {"RodDisplayFtIn", "Ft-In", "Display Imperial lengths in Ft-In:"},
    {"HangerSortLabel", "Sort by Label", "Sort by Label:"},
    {"HangerSortLongest", "Sort by Smallest Rod && Longest to Shortest rod", "Sort by Longest to Shortest rod:"},
    // Size groups.
    {"UseSizeNewPage", "Start a New Fab Report Page when next pipe is in a different group", "Use Size Grouping settings:"},
    {"UseSizeNewPageHeader", "Use Size range in Header when \"Pipe Size Group\" is first Ordering selection", "Use Size Range in Header:"},
    {"UseSizeNewPageOverride", "Use New Page with \"Entry Order Override\" as well", "Use settings with \"Entry Order Override\" as well:"},
    // The label printer.
    {"LabelHorAdjust", "Dots to move Horizontally", "Dots to move Labels Horizontally:"},
    {"LabelVerAdjust", "Dots to move Vertically", "Dots to move Labels Vertically:"},
    {"IncludeThreadDepthLabels", "Label output includes \"Check Thread Depth\" labels", nullptr},
    {"AutoRoll", "\"Auto-Roll\" output (Last label first, printed upside down)", "Auto-Roll output:"},
    {"LabelInverse", "Label should be inversed (i.e. White text on Black background)", "Label should be inversed:"},
    {"LabelBarcodeInverse", "Also reverse barcodes when Label is inversed", "Also reverse barcodes:"},
    {"LabelNonPipeBlack", "On non-pipe labels, show primary message with a black background.", "Non-pipe labels have black background:"},
    // Barcodes.
    {"BarcodeInclude", "Labels include pipe length barcode", "Include barcodes on labels with pipe:"},
    {"BarcodeIncludePipe", "CutList Report includes pipe length non-coded fractional inch barcode", "Include Pipe Length barcodes:"},
    {"BarcodeLinePipeCodedFrac", "Lines/Nipples", "Line pipe uses Coded fractional inch:"},
    {"BarcodeMainPipeCodedFrac", "Mains/Welded", "Main pipe uses Coded fractional inch:"},
    {"BarcodeIncludeCode128", "Code 128", "Pipe Length barcodes use Code 128:"},
    {"BarcodeIncludeCode39", "Code 39", "Pipe Length barcodes use Code 39:"},
    {"LabelLBLLineQR", "QR", "Use Line QR code:"},
    {"BarcodeIncludePipeDiaLabel", "Labels/CutList prefixed by Label && Diameter", "Include Label and Dia on Pipe Length barcodes:"},
    {"BarcodeMaxLabelChars", "Max Label Chars", "Max Label Chars:"},
    {"Barcode15", "Using 1.5 inch labels (barcodes printed on following label)", "Using 1.5 inch labels:"},
    {"Barcodetop", "Top", "1.5 BarCode Top:"},
    {"BarcodeLeft", "Left", "1.5 BarCode Left:"},
    {"Barcodeheight", "Height", "1.5 BarCode Height:"},
    {"Barcode2top", "Top", "2 BarCode Top:"},
    {"Barcode2Left", "Left", "2 BarCode Left:"},
    {"Barcode2height", "Height", "2 BarCode Height:"},
    {"Barcoderatio", "Ratio", "NAP BarCode ratio:"},
    {"Barcodebarwidth", "Narrow Bar", "NAP BarCode narrow bar width:"},
    {"BarcodeInterpLine", "Include interpretation line (barcode text)", "Include interpretation line:"},
    {"BarcodeLineBelow", "Below barcode", "Below barcode:"},
    {"BCReportVerticalRatio", " Vertical Ratio", "Report Vertical Ratio:"},
    {"BCReportHorizontalRatio", "Horizontal Ratio", "Report Horizontal Ratio:"},
    {"BCReportVerticalRatioPDF", " Vertical Ratio", "PDF Vertical Ratio:"},
    {"BCReportHorizontalRatioPDF", "Horizontal Ratio", "PDF Horizontal Ratio:"},
    {"CutlistBarcodes", "CutList: Default to include Barcodes", "CutList: Include Barcodes:"},
    {"LabelLBLNap", "Labels", "NAP BarCode included in Labels:"},
    {"NapCutList", "CutList", "NAP BarCode included in CutList report:"},
    {"NapWeldFab", "Weld Fab", "NAP BarCode included in Weld Fab report:"},
    {"LabelLBLNaplimit10", "Max 10 outlets", "NAP BarCode limit at 10 outlets:"},
    {"LabelLBLNapAddDia", "Add diameter", "NAP BarCode Add diameter:"},
    {"LabelLBLNapQR", "Use QR code Welds && Mains", "Use QR code:"},
    {"LabelLBLNapQRPlusLength", "QR includes Pipe length", "QR includes Pipe length:"},
    {"LabelLBLNapAddDiaOutlets", "QR Outlets", "QR Outlets:"},
    {"BarcodeOmitWarnings", "Omit 2\" warning labels", "Omit non-standard NAP warning labels:"},
    {"Reverse6inchOutlet", "Reverse when first outlet is <= 6\" from end", "Reverse left/right when first outlet is <=6\" from end:"},
    {"ChopSawInclude", "Include chop weld saw cut barcode seperate labels", "Include chop saw cut barcode labels:"},
    {"ChopSawReplacePipeLengthBC", "Chop saw cut barcode in place of Pipe length barcode", "Chop saw cut barcode replaces Pipe Length barcode:"},
    {"ChopSawInclude4orLess", "Chop saw barcode only for pipe 4\" or less", "Chop saw cut barcode labels only on pipe 4\" or less:"},
    {"BCShowCodeEnglish", "Label barcodes include type of barcode in English in brackets", "Label barcodes include type of barcode in English:"},
    // The job schedule and the XML quote.
    {"SchedCombineLinesNipples", "Combine Branchlines and Nipples", "Combine Schedule Branchlines and Nipples:"},
    {"SchedCombineWeldMains", "Combine Weld Mains and Non-Welded Mains", "Combine Schedule Weld Mains and Non-Welded Mains:"},
    {"XMLURLReal", "Real", "Brennic real XML URL:"},
    {"XMLSupplierPartyName_Test4", "XML SupplierParty Name", nullptr},
    {"XMLURL_Test2", "XML URL", nullptr},
};
// clang-format on

}  // namespace

// Changes the caller's rows in place. It adds, removes and reorders none, and touches only the two
// texts, so names, values and traits stay as they were. Calling it again on the same rows gives
// the same result. An empty vector is fine: the index may get built, but nothing else happens.
void AddReportOptionTexts(std::vector<Option>& options) {
    // The lambda is called on the spot, which lets the finished index be const although it is
    // filled in a loop. As a function-level static it is built on the first call only, and C++
    // makes other threads wait until that is done. Without the index, every option would have to
    // be compared with the names of the table one after another, each time an option table is
    // given its texts.
    static const QHash<QString, const OptionTexts*> kByName = [] {
        // Holds pointers into kTexts rather than copies of the entries. They stay valid for the
        // whole run, because kTexts is a constant at namespace scope and never moves, however
        // often the hash grows and rearranges itself.
        QHash<QString, const OptionTexts*> byName;
        // The loop variable has to be a reference: its address goes into the hash, and with a copy
        // each pointer would refer to a variable that is gone after its turn. Should a name occur
        // twice in the table, the later entry replaces the earlier one, as QHash::insert
        // overwrites the value of an existing key.
        for (const OptionTexts& texts : kTexts)
            byName.insert(texts.name, &texts);
        // Returning the hash leaves the stored pointers intact, since they refer to the table and
        // not to anything inside this lambda.
        return byName;
    }();
    // Taken by reference so that the texts reach the caller's rows and not a copy. Each row is
    // looked up on its own, so the order of the rows need not follow the order of the table.
    for (Option& option : options) {
        // For an unknown name QHash::value gives a default value, which for a pointer is nullptr,
        // so the condition fails and the row keeps the texts it had. For "LabelHorAdjust" it finds
        // the entry whose caption is "Dots to move Horizontally". When an option turns up without
        // its caption, compare its name with the table first.
        if (const OptionTexts* texts = kByName.value(option.name)) {
            // Replaces whatever caption the row had; a text set before this call does not survive
            // for an option that has an entry.
            option.caption = texts->caption;
            // Copied even when it is nullptr, so a row with an entry but no file wording loses any
            // earlier text too. Code that goes on to use this text has to allow for that case.
            option.fileText = texts->fileText;
        }
    }
}

}  // namespace korvel
