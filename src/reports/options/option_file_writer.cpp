#include "reports/options/option_file_writer.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/options/listing_settings.h"
#include "core/options/report_option_table.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "platform/net/raw_printer.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/system/sounds.h"
#include "platform/system/text_file.h"
#include "reports/options/option_captions.h"
#include "reports/options/option_rules.h"
#include "schema/sorting.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

enum class Part {
    Blank,
    Heading,
    Option,    ///< `what` names a report option.
    Opposite,  ///< The other choice of a pair: the report option, the other way round.
    Ordering,  ///< `what` names the list.
    SizeBreaks,
    Job,  ///< The job's main size and name, when the window has a job.
    Printer,
    ListingDefault,  ///< `what` names the member of the listing defaults.
    ListingOption,   ///< `what` names the listing option.
    Closing,
};

enum Mark : unsigned {
    kWithRole = 1 << 0,           ///< Only for a user with a role.
    kCheckedAndEnabled = 1 << 1,  ///< A checked box that the window greys is written as off.
};

struct FileLine {
    Part part;
    int indent = 0;
    const char* what = nullptr;
    unsigned marks = 0;
    const char* caption = nullptr;  ///< In place of the option's own line.
};

// The column in which each section's values start, less one.
constexpr int kReportWidth = 59;
constexpr int kDefaultsWidth = 30;
constexpr int kListingWidth = 63;

FileLine Head(int indent, const char* text, unsigned marks = 0) {
    return {Part::Heading, indent, text, marks};
}
FileLine Opt(int indent, const char* name, unsigned marks = 0, const char* caption = nullptr) {
    return {Part::Option, indent, name, marks, caption};
}
FileLine Blank(unsigned marks = 0) {
    return {Part::Blank, 0, nullptr, marks};
}
FileLine List(const char* type) {
    return {Part::Ordering, 4, type};
}
FileLine Def(const char* member) {
    return {Part::ListingDefault, 4, member};
}
FileLine Listing(int indent, const char* name, const char* caption = nullptr) {
    return {Part::ListingOption, indent, name, 0, caption};
}

constexpr unsigned kR = kWithRole;

// clang-format off
const std::vector<FileLine>& Layout() {
    static const std::vector<FileLine> kLines = {
        Blank(),
        Head(0, "Fab Options:"), Head(2, "General:"),
        Opt(4, "LooseOption"), Opt(4, "FullLengthPipeNoScrap"), Opt(4, "IncludeOptimizedScrap"), Opt(4, "OptimizeOverride"),
        Opt(4, "ExtraLabelAfterCut"), Opt(4, "BrennicActualScrap"), Opt(4, "BrennicScrapReportOptions"),
        Opt(4, "PricingActualScrap"), Opt(4, "PricingScrapReportOptions"), Opt(4, "ExportActualScrap"),
        Opt(6, "ExportActualScrapLines"), Opt(6, "ExportActualScrapWelds"), Opt(6, "ExportScrapReportOptions"),
        Blank(),
        Opt(4, "WarnDefaultPrinter"), Opt(4, "FabTolerance"), Opt(4, "FabCutWidth"), Opt(4, "ExportFabScrap"),
        Head(2, "Show:"),
        Opt(4, "ShowQuarter"), Opt(4, "FracOver1"), Opt(4, "IncludeBinLocations"), Opt(4, "BinAltShow"), Opt(4, "IncludeNotes"),
        Opt(4, "PrintDomImpText"), Opt(4, "GroovedFitOnReport"), Opt(4, "SortAlphaFirst"), Opt(4, "LabelGroupingBeforePeriod"),
        Opt(4, "ShowThreadDepthCnt"), Opt(4, "ShowGrooveDepthCnt"), Opt(4, "LabelShowLineEndop"),
        Head(2, "Export:"),
        Opt(4, "ExportBlackLabor"), Opt(4, "GroovedFitAsLoose"), Opt(4, "PreGrooveOmit"), Opt(4, "PreGroove1cut"), Opt(4, "ATRFloose"),
        Blank(), Blank(),
        Head(2, "Branchlines:"),
        Opt(4, "LabelRack"), Opt(6, "LabelsOrdered"), Opt(6, "LabelRackAmt"), Opt(6, "LabelRack4omit"), Opt(6, "RackShortPipeLen"),
        Opt(6, "RackShortPipeGrouped"),
        Head(2, "Labels & Bundles:"),
        Opt(6, "Label4omit"), Opt(6, "LabelShortPipeLen"), Opt(4, "ColorTallyIgnore"),
        Opt(4, "LineCutListLabelOrdering", kCheckedAndEnabled), Opt(4, "NippleVorlet"),
        List("SectionDef"), List("LabelLine"), Opt(4, "LabelOptimize"), List("ReportLine"), Opt(4, "ReportOptimize"),
        Blank(),
        Opt(4, "NippleLen"), Opt(4, "ShortNippleLen"), Opt(4, "NipplesAsFab"), Opt(4, "NippleMadeonIsFab"), Opt(4, "NippleAbbrLoose"),
        Opt(4, "FabbedNippleAsLine"), Opt(4, "ExportNippleIfAvail"), Opt(4, "ExportNippleLongMakeOn"), Opt(4, "NippleIfMainSize"),
        Opt(4, "NippleShortLoose"),
        List("LabelNipple"), List("ReportNipple"),
        Blank(),
        Head(2, "Welds and Mains:"),
        {Part::Job, 4},
        Opt(4, "EvenSpaceOutlets"), Opt(6, "CrossesTogether"), Opt(4, "SpanishOrien"), Opt(6, "SpanishAndEnglish"),
        Opt(4, "CombineLabelWeldsMains"), Opt(4, "CombineTallyWeldsMains"), Opt(4, "CombineFabWeldsMains"),
        Opt(4, "CombineCutlistWeldsMains"),
        Opt(4, "CutListIncludeFittings", kCheckedAndEnabled), Opt(4, "CutlistBarcodes", kCheckedAndEnabled),
        Opt(4, "CutListLabelOrdering", kCheckedAndEnabled), Opt(4, "CutlistNewPageNoWeld", kCheckedAndEnabled),
        Opt(4, "NoWeldMains"), Opt(4, "IncludeWelderInfo", kCheckedAndEnabled), Opt(4, "WeldThrdFitLoose", kCheckedAndEnabled),
        Opt(4, "GroupThreadedWeld", kCheckedAndEnabled), Opt(4, "ColorTallyIgnoreWeld"), Opt(4, "ColorFabIgnoreWeld"),
        Opt(4, "ForceNonCriticalOutlets"), Opt(4, "WeldTallyEntryOrder"),
        Head(2, "Labels & Bundles:"),
        Opt(6, "Label4omitMains"), Opt(6, "LabelShortPipeLenMains"),
        List("LabelWeld"), Opt(4, "FabOptimizeWelds"), List("ReportWeld"), Opt(4, "FabReportOptimizeWelds"),
        Blank(),
        Blank(kR), Head(2, "Hanger Rod cutting:", kR),
        Opt(4, "HangerRodCutOverride", kR), Opt(4, "HangerRodCutLength", kR), Opt(4, "HangerRodCutUnder72", kR),
        Opt(4, "HangerRodUseFromStock", kR), Opt(4, "RodAbbrIsHanger", kR), Opt(4, "HangerSortLabel", kR),
        Opt(4, "HangerSortLongest", kR), Opt(4, "RodRoundupToWhole", kR), Opt(4, "RodDisplayInches", kR),
        Opt(4, "RodDisplayFtIn", kR),
        Blank(kR),
        Opt(2, "UseSizeNewPage", kR), Opt(4, "UseSizeNewPageHeader", kR), Opt(4, "UseSizeNewPageOverride", kR),
        {Part::SizeBreaks, 4, nullptr, kR},
        Blank(kR),
        Head(2, "Label Printer:", kR), Opt(4, "LabelHorAdjust", kR), Opt(4, "LabelVerAdjust", kR), {Part::Printer, 4, nullptr, kR},
        Opt(4, "AutoRoll", kR), Opt(4, "LabelInverse", kR), Opt(4, "LabelNonPipeBlack", kR),
        Blank(kR),
        Head(2, "BarCode:"),
        Opt(4, "BarcodeIncludePipe"), Opt(4, "BarcodeInclude"), Opt(4, "BarcodeIncludeCode128"), Opt(4, "BarcodeIncludeCode39"),
        Opt(4, "BarcodeLinePipeCodedFrac"), Opt(4, "BarcodeMainPipeCodedFrac"), Opt(4, "BarcodeIncludePipeDiaLabel"),
        Opt(4, "BarcodeMaxLabelChars"), Opt(4, "LabelLBLLineQR"), Opt(4, "LabelLBLNapQR"), Opt(4, "LabelLBLNapAddDiaOutlets"),
        Opt(4, "LabelLBLNapQRPlusLength"), Opt(4, "LabelLBLNapAddDia"), Opt(4, "LabelLBLNap"), Opt(4, "NapCutList"),
        Opt(4, "NapWeldFab"), Opt(4, "LabelLBLNaplimit10"), Opt(6, "Barcoderatio"), Opt(6, "Barcodebarwidth"),
        Opt(4, "Reverse6inchOutlet"), Opt(4, "BarcodeOmitWarnings"),
        Opt(4, "Barcode15"), Opt(6, "Barcodetop"), Opt(6, "BarcodeLeft"), Opt(6, "Barcodeheight"),
        {Part::Opposite, 4, "Barcode15", 0, "Using 2 inch labels:"},
        Opt(6, "Barcode2top"), Opt(6, "Barcode2Left"), Opt(6, "Barcode2height"),
        Opt(4, "BarcodeInterpLine"), Opt(6, "BarcodeLineBelow"),
        Opt(4, "ChopSawInclude"), Opt(4, "ChopSawReplacePipeLengthBC"), Opt(6, "ChopSawInclude4orLess"),
        Opt(4, "BCShowCodeEnglish"), Opt(4, "CutlistBarcodes", 0, "Default: include CutList barcodes:"),
        Opt(4, "BCReportVerticalRatio"), Opt(4, "BCReportHorizontalRatio"), Opt(4, "BCReportVerticalRatioPDF"),
        Opt(4, "BCReportHorizontalRatioPDF"),
        Blank(),
        Head(2, "Job Schedule:", kR), Opt(4, "SchedCombineLinesNipples", kR), Opt(4, "SchedCombineWeldMains", kR), Blank(kR),
        Head(2, "Brennic XML:", kR), Opt(4, "XMLURLReal", kR), Blank(kR),
        Blank(),
        Head(0, "Listing Defaults:"),
        Def("Finish"), Def("Endop"), Def("PipeCode"), Def("WeldOutlet"), Def("WeldOutletSize"), Def("Kind"),
        Blank(),
        Head(0, "Listing Options:"),
        Listing(4, "OptionsSizeDrop"), Listing(4, "OptionsJumptoDescription"), Listing(4, "OptionsJumptoLabel"),
        Listing(4, "Limitmaterial"), Listing(4, "CopyIncludesWeldOutletsOnPipe"), Listing(4, "UseCurrentOutlet"),
        Listing(4, "OptionsCreatePipeGroup"), Listing(4, "Showsizesfor10key"), Listing(6, "MaxLinesInPipeGroup"),
        Listing(4, "OptionsShowOrienColumn"), Listing(4, "OptionsShowBrennicNumberColumn"),
        Listing(4, "OptionsFittingFinishtoPipeFinish"), Listing(4, "FastWeldEntryChkd", "Fast Weld entry:"),
        Listing(4, "AllowOutletsZeroLength"),
        Blank(),
        Listing(4, "AutoLine", "Auto Increment Label codes:"), Listing(4, "Copymaterialonadd", "Copy material info on new adds:"),
        Blank(),
        {Part::Closing},
    };
    return kLines;
}
// clang-format on

QString TrueFalseText(bool on) {
    return on ? "True" : "False";
}

/// The caption, blanks up to the section's column, and the value.
QString Padded(int indent, const QString& caption, int width, const QString& value) {
    return FixedWidthField(Blanks(indent) + caption, width) + value;
}

QString ValueText(const Option& option) {
    if (const auto* flag = std::get_if<bool*>(&option.member))
        return TrueFalseText(**flag);
    if (const auto* number = std::get_if<int*>(&option.member))
        return QString::number(**number);
    return *std::get<QString*>(option.member);
}

class Writer {
public:
    Writer(const TModDB& db, const ReportOptions& options, const std::optional<OptionFileJob>& job)
        : db_(db), options_(options), job_(job) {}

    QStringList Lines() {
        lines_ << context_.program.appTitle + " Option settings:";
        for (const FileLine& line : Layout()) {
            if (!(line.marks & kWithRole) || context_.roles.HasRole())
                Add(line);
        }
        return lines_;
    }

private:
    void Add(const FileLine& line) {
        switch (line.part) {
            case Part::Blank: lines_ << QString(); return;
            case Part::Heading: lines_ << Blanks(line.indent) + line.what; return;
            case Part::Option: return AddOption(line);
            case Part::Opposite:
                lines_ << Padded(line.indent, line.caption, kReportWidth, TrueFalseText(!options_.barcode15));
                return;
            case Part::Ordering: return AddOrdering(line.what);
            case Part::SizeBreaks: return AddSizeBreaks();
            case Part::Job: return AddJob();
            case Part::Printer: return AddPrinter();
            case Part::ListingDefault: return AddListingDefault(line.what);
            case Part::ListingOption: return AddListingOption(line);
            case Part::Closing: return AddClosing();
        }
    }

    void AddOption(const FileLine& line) {
        const Option& option = table_.Named(line.what);
        QString value = ValueText(option);
        if (option.name == QLatin1String("NippleLen") || option.name == QLatin1String("ShortNippleLen"))
            value = NippleLengthTable().value(*std::get<int*>(option.member) + 1);
        if ((line.marks & kCheckedAndEnabled) && !IsEnabled(options_, option.name))
            value = TrueFalseText(false);
        lines_ << Padded(line.indent, line.caption ? line.caption : option.fileText, kReportWidth, value);
    }

    void AddOrdering(const QString& type) {
        namespace Key = sorting::Ordering;
        for (const Row& row : sorting_.Query("SELECT * FROM Ordering WHERE Type = ? ORDER BY [Top]", {type})) {
            const QString description = "    " + row[Key::OptDescription] + ":";
            lines_ << FixedWidthField(description, kReportWidth) + TrueFalseText(row[Key::Checked]);
        }
    }

    void AddSizeBreaks() {
        namespace Key = sorting::SizeNewPages;
        for (const Row& row : sorting_.Query("SELECT * FROM SizeNewPages ORDER BY SortOrder, ID")) {
            const QString caption = "    New page starting with size " + row[Key::SizeBreak] + ":";
            lines_ << FixedWidthField(caption, kReportWidth) + TrueFalseText(row[Key::Checked]);
        }
    }

    void AddJob() {
        if (!job_ || job_->fileName.isEmpty())
            return;
        lines_ << Padded(4, "Mains begin with pipe size of:", kReportWidth, job_->weldSize);
        lines_ << "      (For Job: " + job_->listedFolder + job_->fileName + ")";
    }

    void AddPrinter() {
        const int index = options_.labelPrinterIndex;
        const QStringList printers = ListPrinters().names;
        if (index >= 0 && index < printers.size())
            lines_ << "    Label Printer: " + printers[index] + "    Index: " + QString::number(index);
    }

    void AddListingDefault(const QString& member) {
        const ListingDefaults& d = db_.Defaults();
        const std::map<QString, QString> values = {{"Finish", d.listDefFinish},
                                                   {"Endop", d.listDefEndop},
                                                   {"PipeCode", d.listDefPipeCode},
                                                   {"WeldOutlet", d.listDefWeldOutlet},
                                                   {"WeldOutletSize", d.listDefWeldOutletSize},
                                                   {"Kind", d.listDefKind}};
        lines_ << Padded(4, ListingCaption(member), kDefaultsWidth, values.at(member));
    }

    void AddListingOption(const FileLine& line) {
        const OptionTable table = ListingOptionTable(listing_);
        const QString caption = line.caption ? line.caption : ListingCaption(line.what);
        lines_ << Padded(line.indent, caption, kListingWidth, ValueText(table.Named(line.what)));
    }

    void AddClosing() {
        const Roles& roles = context_.roles;
        if (HasFlagFile(context_.folders, FlagFile::BrennicReport))
            lines_ << "Brennic report available";
        if (roles.adminMode)
            lines_ << "Admin user";
        else if (roles.managerMode)
            lines_ << "Manger user";
        else if (roles.branchUserMode)
            lines_ << "Branch user";
    }

    const TModDB& db_;
    const Context& context_ = db_.context;
    ReportOptions options_;
    const OptionTable table_ = ReportOptionTable(options_);
    ListingOptions listing_ = ReadListingOptions(context_, context_.settings);
    const std::optional<OptionFileJob>& job_;
    Connection& sorting_ = *db_.Files().sorting;
    QStringList lines_;
};

}  // namespace

QStringList OptionFileLines(const TModDB& db, const ReportOptions& options, const std::optional<OptionFileJob>& job) {
    return Writer(db, options, job).Lines();
}

void WriteOptionsLog(const TModDB& db, const QString& path, const ReportOptions& options,
                     const std::optional<OptionFileJob>& job) {
    Prompts& prompts = db.context.prompts;
    if (FileExists(path) &&
        MessageBoxTop(prompts, "File: " + ShownPath(path) + " already exists.\r\nReplace with current options?",
                      "Overwrite?", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
        return;
    try {
        // The file appears whole or not at all, so a reader never takes half of it for all of it.
        const QStringList lines = OptionFileLines(db, options, job);
        ClearReadOnly(path);
        const Finally readOnly([&] { SetReadOnly(path); });
        WriteLines(path, lines);
    } catch (const Error&) {
        ShowInfo(prompts, "The file: \r\n" + ShownPath(path) + "\r\nwas not able to be successfully created.",
                 "File Error");
        return;
    }
    ShowInfo(prompts, "The file: \r\n" + ShownPath(path) + "\r\nhas been created that contains the current settings.",
             "File Created");
}

void SaveOptionsFile(const TModDB& db, const ReportOptions& options, const std::optional<OptionFileJob>& job) {
    const Context& context = db.context;
    const auto typed = context.prompts.Input({"File Name", "Enter file name to save to (no extention)"});
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString name = typed->section('.', 0, 0);
    if (!IsValidFileName(name)) {
        context.sounds.Play("Alert.wav");
        MessageBoxTop(context.prompts, "This file name is not allowed (illegal characters)", "Invalid Entry",
                      Buttons::Ok, BoxIcon::Warning);
        return;
    }
    WriteOptionsLog(db, context.folders.optFolder + name + ".OPT", options, job);
}

}  // namespace korvel
