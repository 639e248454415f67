#include "reports/ui/options_window.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "core/context.h"
#include "core/current_job.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/options/ranges.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/requests/branch_windows.h"
#include "core/requests/report_options.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "core/sizes.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/rates.h"
#include "data/cutting/size_groups.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/own_file.h"
#include "data/options/job_options.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_warehouse.h"
#include "platform/db/connection.h"
#include "platform/net/raw_printer.h"
#include "platform/report/outputs.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/help.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/options/option_file_reader.h"
#include "reports/options/option_file_writer.h"
#include "reports/options/option_rules.h"
#include "reports/ui/customer_options_window.h"
#include "reports/ui/material_print_window.h"
#include "reports/ui/option_controls.h"
#include "reports/ui/ordering_group.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "schema/sorting.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The seven lists, each with its group.
constexpr OrderingList kSectionDef{"SectionDef", "Section Definition Priority", false};
constexpr OrderingList kLabelLine{"LabelLine", "Label/Tally Ordering", true};
constexpr OrderingList kReportLine{"ReportLine", "Fab Report Ordering", true};
constexpr OrderingList kLabelNipple{"LabelNipple", "Label/Tally Ordering", false};
constexpr OrderingList kReportNipple{"ReportNipple", "Fab Report Ordering", false};
constexpr OrderingList kLabelWeld{"LabelWeld", "Label/Tally Ordering", false};
constexpr OrderingList kReportWeld{"ReportWeld", "Fab Report Ordering", false};

const std::vector<std::pair<QString, QString>>& Criteria(bool welds) {
    static const std::vector<std::pair<QString, QString>> kLines = {
        {"OrderColor", "Color code"},
        {"OrderPipeSizeSort", "1 && 1¼ before 1½ && 2"},
        {"OrderPipeFinish", "Pipe Finish"},
        {"OrderPipeCode", "Pipe Code"},
        {"OrderPipeSizeSmall", "Pipe Size Small to Large"},
        {"OrderPipeSizeLarge", "Pipe Size Large to Small"},
        {"OrderPipeLengthLong", "Pipe Length Longest first"},
        {"OrderLabel", "Label"},
        {"OrderSortOrder", "Entry order"},
        {"OrderPipeLengthShort", "Pipe Length Shortest first"},
        {"OrderPipeSizeGroup", "Pipe Size Group"},
    };
    static const auto kWelds = [] {
        auto criteria = kLines;
        criteria[1].second = "2 inch before larger sizes";
        return criteria;
    }();
    return welds ? kWelds : kLines;
}

const std::vector<std::pair<QString, QString>> kSections = {
    {"SectionMainSize", "Main size definition"},
    {"SectionNippleLength", "Nipple length"},
    {"SectionEndOpLines", "Branchline EndOp (T or B)"},
};

/// Boxes that an optimised list does not use.
constexpr const char* kUnoptimized[] = {"OrderPipeLengthLong", "OrderLabel", "OrderSortOrder", "OrderPipeLengthShort"};

/// A typed value's correction on leaving its editor, and the complaint that comes with it.
struct Correction {
    const char* name;
    QString (*fix)(const QString&);
    const char* complaint = nullptr;
};

QString Depth(const QString& text) {
    const int number = TextToIntParsed(text);
    return number <= 0 ? "0" : number > 25 ? "25" : text;
}

const Correction kCorrections[] = {
    {"LabelHorAdjust", ClampPercent, "The Dot settings must be within -25 to 100"},
    {"LabelVerAdjust", ClampPercent2, "The Dot settings must be within -35 to 100"},
    {"Barcoderatio", FixDecimalPlace},
    {"Barcodebarwidth", [](const QString& text) { return ClampRange1To2(text.trimmed()); }},
    {"BarcodeMaxLabelChars", ClampRange8To12},
    {"ShowThreadDepthCnt", Depth},
    {"ShowGrooveDepthCnt", Depth},
    {"BCReportVerticalRatio", ClampRange1To20},
    {"BCReportHorizontalRatio", ClampRange1To20},
    {"BCReportVerticalRatioPDF", ClampRange1To5},
    {"BCReportHorizontalRatioPDF", ClampRange1To5},
};

constexpr const char* kLengths[] = {"RackShortPipeLen", "LabelShortPipeLen", "LabelShortPipeLenMains"};

/// A length typed as plain feet, or as decimal feet, in the program's feet-inches form.
QString FeetInches(const QString& text, FractionMode mode) {
    QString typed = text.trimmed();
    if (!typed.contains('-'))
        typed = typed.contains('.') ? InchesToFeetInchesText(static_cast<float>(TextToFloatParsed(typed) * 12), mode)
                                    : typed + "-0";
    return InchesToFeetInchesText(static_cast<float>(FeetInchesTextToInches(typed)), mode);
}

class TfrmReportOptions : public ToolWindow {
public:
    TfrmReportOptions(const TModDB& db, const EditReportOptions& request)
        : ToolWindow("frmReportOptions", "Report Options", WindowKind::Dialog),
          db_(db),
          context_(db.context),
          request_(request),
          sorting_(*db.Files().sorting) {
        SetHelpPage("Report_Options.htm");
        setWindowTitle("Reports");
        pages_ = Named("PageControl1", new QTabWidget);
        pages_->setUsesScrollButtons(false);
        AddPages();
        SetBody(Stack({pages_, BottomRow()}));
        ApplyRoles();
        if (!request_.jobPath.isEmpty())
            ShowJobWeldSize();
    }

protected:
    void FormShow() override {
        const WaitCursor wait;
        if (context_.roles.HasRole()) {
            if (db_.Files().men.All().empty())
                OpenMenPerArea(db_);
            LoadSchedulerSettings(db_);
        }
        LoadOrderings();
        pages_->setCurrentIndex(0);
        scheduleFolder_ = context_.folders.dataFolder;
        if (job_ && context_.roles.HasRole()) {
            scheduleFolder_ = CheckJobSchFile(db_, warehouse_, false);
            branch_->setText("Location: (" + warehouse_ + ") " + db_.Available().BranchName(warehouse_));
        }
        ReadOptions();
        pagesReady_ = true;
        UpdateControlStates();
    }

    void FormClose() override {
        RunGuarded([this] { Commit(); });
    }

    bool FormKeyDown(const QKeyEvent& key) override {
        if (key.key() == Qt::Key_F11) {
            QTimer::singleShot(0, this, [this] { Finish(Answer::Cancel); });
            return true;
        }
        if (key.key() == Qt::Key_F12) {
            ShowPlacement();
            return true;
        }
        return false;
    }

private:
    // --- Controls bound to options.

    const Option& Row(const char* name) const { return table_.Named(name); }
    QCheckBox* Check(const char* control, const char* name) { return controls_.Check(control, name); }
    QCheckBox* Opposite(const char* control, const char* name) { return controls_.Opposite(control, name); }
    QWidget* Radios(const char* first, const char* second, const char* name, const QString& secondCaption,
                    bool stacked = false) {
        return controls_.Radios(first, second, name, secondCaption, stacked);
    }
    QLineEdit* Edit(const char* control, const char* name, const TextRules& rules = {}) {
        return controls_.Edit(control, name, rules);
    }
    QComboBox* List(const char* control, const char* name, const QStringList& items) {
        return controls_.List(control, name, items);
    }

    /// A caption with its editor.
    /// Its caption greys with the editor.
    LayoutItem Labelled(const char* name, QWidget* editor, const QString& after = {}) {
        LayoutItems items = {Fields({{Row(name).caption, editor}})};
        if (!after.isEmpty())
            items.emplace_back(after);
        items.push_back(Spring());
        return Across(items);
    }

    OrderingGroup* Ordering(const OrderingList& list, const char* name, std::vector<QWidget*> extra = {}) {
        const bool sections = &list == &kSectionDef;
        const bool welds = QString(list.type).endsWith("Weld");
        auto* group = new OrderingGroup(sorting_, list, name, sections ? kSections : Criteria(welds), std::move(extra));
        group->onChecked = [this, group](QCheckBox& box) { OrderingChecked(*group, box); };
        group->onSaved = [this] { UpdateControlStates(); };
        orderings_.push_back(group);
        return group;
    }

    // --- The pages.

    void AddPages() {
        const std::vector<std::pair<const char*, QWidget*>> pages = {
            {"General", GeneralPage()},       {"Show", ShowPage()},
            {"Export", ExportPage()},         {"Branchlines", BranchlinesPage()},
            {"Nipples", NipplesPage()},       {"Weld && Non-Weld", WeldPage()},
            {"Hanger rod", HangerPage()},     {"Size Grouping", SizeGroupingPage()},
            {"Label printer", PrinterPage()}, {"BarCode", BarcodePage()},
            {"Job Schedule", SchedulePage()}, {"XML", XmlPage()},
        };
        for (const auto& [title, page] : pages)
            pages_->addTab(page, title);
        QObject::connect(pages_, &QTabWidget::currentChanged, this,
                         [this](int page) { RunGuarded([this, page] { PageChanged(page); }); });
    }

    static QWidget* Page(const char* name, const LayoutItem& content) {
        auto* page = Named(name, new QWidget);
        Fill(*page, Stack({content, Spring()}), 8);
        return page;
    }

    QWidget* WeldSizeRow(const char* label, const char* combo, const char* inches) {
        QComboBox* sizes = NewCombo(combo, MainSizes());
        sizes->setEditable(true);
        sizes->lineEdit()->setMaxLength(6);
        weldSizes_.push_back(sizes);
        QObject::connect(sizes, &QComboBox::currentTextChanged, this, [this, sizes](const QString& text) {
            for (QComboBox* other : weldSizes_) {
                if (other != sizes && other->currentText() != text)
                    other->setCurrentText(text);
            }
        });
        QWidget* row =
            Panel(label, Across({"Mains begin with pipe size of", sizes, NewLabel(inches, "(inches)"), Spring()}));
        row->setVisible(false);
        weldRows_.push_back(row);
        return row;
    }

    QStringList MainSizes() const {
        QStringList sizes;
        Rows rows = db_.Tables().Table(cat::StdSizes::kTable);
        std::ranges::stable_sort(rows, {}, [](const korvel::Row& row) { return row.Get("SortOrder").ToInt(); });
        for (const korvel::Row& row : rows) {
            if (row.Get("MainSize").ToBool())
                sizes << row.Trimmed("Size1");
        }
        return sizes;
    }

    QWidget* GeneralPage() {
        pricingScrap_ =
            Panel("pnlPricingScrapRow", Across({Check("chkPricingActualScrap", "PricingActualScrap"),
                                                Radios("rdoPricingScrapReportOptions", "rdoPricingScrapTallyOptions",
                                                       "PricingScrapReportOptions", "Tally Options")}));
        brennicScrap_ =
            Panel("pnlBrennicScrapRow", Across({Check("chkBrennicActualScrap", "BrennicActualScrap"),
                                                Radios("rdoBrennicScrapReportOptions", "rdoBrennicScrapTallyOptions",
                                                       "BrennicScrapReportOptions", "Tally Options")}));
        scrapRow_ =
            Panel("pnlScrap",
                  Labelled("ExportFabScrap",
                           Edit("edtScrap", "ExportFabScrap", {.maxLength = 2, .mask = "[0-9][0-9]?"}), "(5 for 5%)"));
        return Page(
            "TabSheetGeneral",
            Across({Grow(Stack(
                        {Labelled("FabTolerance", Edit("edtTolerance", "FabTolerance", {.maxLength = 6}), "(inches)"),
                         Labelled("FabCutWidth", Edit("edtCutWidth", "FabCutWidth", {.maxLength = 6}), "(inches)"),
                         scrapRow_, Check("chkLooseOption", "LooseOption"),
                         Check("chkIncludeOptimizedScrap", "IncludeOptimizedScrap"),
                         Check("chkExtraLabelAfterCut", "ExtraLabelAfterCut"),
                         Check("chkFullLengthPipeNoScrap", "FullLengthPipeNoScrap"), brennicScrap_, pricingScrap_,
                         Check("chkOptimizeOverride", "OptimizeOverride"),
                         Check("chkWarnDefaultPrinter", "WarnDefaultPrinter"),
                         WeldSizeRow("pnlWeldSizeGeneral", "cboWeldSizeGeneral", "lblInchMainSizeGeneral")})),
                    Stack({Ordering(kSectionDef, "grbSectionOrdering"), Spring()})}));
    }

    QWidget* ShowPage() {
        return Page("TabSheetDisplay",
                    Stack({Check("chkShowFracLengths", "ShowQuarter"), Check("chkShowFracSizes", "FracOver1"),
                           Check("chkBinLocations", "IncludeBinLocations"), Check("chkBinAltShow", "BinAltShow"),
                           Check("chkNotes", "IncludeNotes"), Check("chkPrintDomImpText", "PrintDomImpText"),
                           Check("chkGroovedFitOnReport", "GroovedFitOnReport"),
                           Check("chkLettersBeforeNumbers", "SortAlphaFirst"),
                           Check("chkLabelShowLineEndop", "LabelShowLineEndop"),
                           Check("chkLabelGroupingBeforePeriod", "LabelGroupingBeforePeriod"),
                           Labelled("ShowThreadDepthCnt",
                                    Edit("edtShowThreadDepthCnt", "ShowThreadDepthCnt", {.maxLength = 2})),
                           Labelled("ShowGrooveDepthCnt",
                                    Edit("edtShowGrooveDepthCnt", "ShowGrooveDepthCnt", {.maxLength = 2}))}));
    }

    QWidget* ExportPage() {
        QCheckBox* mirror =
            NewCheckBox("chkIncludeOptimizedScrapExport",
                        "Optimized pipe will include scrap from optimizing (will override above option if Pipe "
                        "IS Optimized)",
                        [this] { MirrorOptimizedScrap(); });
        optimizedScrapExport_ = mirror;
        QCheckBox* omit = Check("chkPreGrooveOmit", "PreGrooveOmit");
        omit->setVisible(false);
        omit->setEnabled(false);
        QCheckBox* oneCut = Check("chkPreGroove1cut", "PreGroove1cut");
        oneCut->setVisible(false);
        oneCut->setEnabled(false);
        return Page("TabSheetExport",
                    Stack({
                        Check("chkBlackLabor", "ExportBlackLabor"),
                        Check("chkGroovedFitAsLoose", "GroovedFitAsLoose"),
                        Check("chkATRFloose", "ATRFloose"),
                        omit,
                        oneCut,
                        Group("Scrap options",
                              Stack({Check("chkExportActualScrap", "ExportActualScrap"),
                                     Across({Check("chkExportActualScrapLines", "ExportActualScrapLines"),
                                             Check("chkExportActualScrapWelds", "ExportActualScrapWelds"), Spring()}),
                                     Across({"Optimizing will use:",
                                             Radios("rdoExportScrapReportOptions", "rdoExportScrapTallyOptions",
                                                    "ExportScrapReportOptions", "Tally Options")}),
                                     mirror})),
                    }));
    }

    QWidget* BranchlinesPage() {
        QCheckBox* fittings =
            NewCheckBox("chkCutListIncludeFittingsLines", "CutList: Include Fittings (Lines and Welds)",
                        [this] { MirrorFittings(true); });
        fittingsLines_ = fittings;
        QWidget* optimized = Group("Optimized Options",
                                   Stack({Check("chkRackLines", "LabelRack"),
                                          Labelled("LabelRackAmt", Edit("edtRack", "LabelRackAmt", {.maxLength = 6})),
                                          Check("chkOrdered", "LabelsOrdered"), Check("chkRack4omit", "LabelRack4omit"),
                                          Labelled("RackShortPipeLen", Edit("edtRackShortPipeMaxLength",
                                                                            "RackShortPipeLen", {.maxLength = 10})),
                                          Check("chkRackShortPipeGrouped", "RackShortPipeGrouped")}));
        QWidget* plain = Group("Non-Optimized Option",
                               Stack({Check("chkLabel4omit", "Label4omit"),
                                      Labelled("LabelShortPipeLen", Edit("edtLabelShortPipeMaxLength",
                                                                         "LabelShortPipeLen", {.maxLength = 10})),
                                      NewLabel("lblLabel4omitGrouped", "Short pipe grouped at end")}));
        return Page("TabSheetBranchlines",
                    Across({Stack({optimized, plain, Check("chkLineCutListLabelOrdering", "LineCutListLabelOrdering"),
                                   fittings, Spring()}),
                            Ordering(kLabelLine, "grbLineLabelOrdering",
                                     {Check("chkOptimizeLineLabel", "LabelOptimize"),
                                      Opposite("chkReportOrderColorTallyIgnore", "ColorTallyIgnore")}),
                            Stack({CopyButtons(0), Spring()}),
                            Ordering(kReportLine, "grbLineReportOrdering",
                                     {Check("chkOptimizeLineReport", "ReportOptimize")})}));
    }

    QWidget* CopyButtons(int page) {
        static constexpr const char* kNames[3][2] = {{"btnLabelToReport", "btnReportToLabel"},
                                                     {"btnNippleLabelToReport", "btnNippleReportToLabel"},
                                                     {"btnWeldLabelToReport", "btnWeldReportToLabel"}};
        QPushButton* toReport = NewButton(kNames[page][0], ">>", [this, page] { CopyLists(page, true); });
        toReport->setToolTip("Copy Label settings to Fab Report Ordering");
        QPushButton* toLabel = NewButton(kNames[page][1], "<<", [this, page] { CopyLists(page, false); });
        toLabel->setToolTip("Copy Fab Report settings to Label Ordering");
        copyButtons_.push_back(Panel(qPrintable(QString("pnlCopy%1").arg(page)), Stack({toReport, toLabel})));
        return copyButtons_.back();
    }

    QWidget* NipplesPage() {
        QCheckBox* labels = NewCheckBox("chkOptimizeNippleLabel", "Optimized Nipple Labels");
        QCheckBox* reports = NewCheckBox("chkOptimizeNippleReport", "Optimized Nipple Reports");
        labels->setVisible(false);
        reports->setVisible(false);
        return Page(
            "TabSheetNipples",
            Across({Stack({Labelled("NippleLen", List("cboNipples", "NippleLen", NippleLengthTable()), "(inches)"),
                           Labelled("ShortNippleLen", List("cboShortNipples", "ShortNippleLen", NippleLengthTable()),
                                    "(inches)"),
                           Check("chkNipplesAsFab", "NipplesAsFab"), Check("chkNippleMadeonIsFab", "NippleMadeonIsFab"),
                           Check("chkNippleAbbrLoose", "NippleAbbrLoose"),
                           Check("chkFabbedNippleAsLine", "FabbedNippleAsLine"),
                           Check("chkNippleIfAvail", "ExportNippleIfAvail"),
                           Check("chkNippleIfMainSize", "NippleIfMainSize"),
                           Check("chkNippleShortLoose", "NippleShortLoose"),
                           Check("chkNippleLongMakeOn", "ExportNippleLongMakeOn"), Check("chkVorlet", "NippleVorlet"),
                           Spring()}),
                    Ordering(kLabelNipple, "grbNippleLabelOrdering", {labels}), Stack({CopyButtons(1), Spring()}),
                    Ordering(kReportNipple, "grbNippleReportOrdering", {reports})}));
    }

    QWidget* WeldPage() {
        QWidget* combine =
            Group("Combine Welded and Non-Welded:", Across({Check("chkCombineLabels", "CombineLabelWeldsMains"),
                                                            Check("chkCombineTallies", "CombineTallyWeldsMains"),
                                                            Check("chkCombineFab", "CombineFabWeldsMains"),
                                                            Check("chkCombineCutList", "CombineCutlistWeldsMains")}));
        combine->setToolTip("Not available if Fab Report is Optimized");
        QWidget* plain =
            Group("Non-Optimized Option",
                  Stack({Across({Check("chkLabel4omitMains", "Label4omitMains"),
                                 Edit("edtLabelShortPipeMaxLengthMains", "LabelShortPipeLenMains", {.maxLength = 10}),
                                 Spring()}),
                         NewLabel("lblLabel4omitGroupedMains", "Short pipe grouped at end")}));
        return Page(
            "TabSheetWelds",
            Across({Stack({WeldSizeRow("pnlWeldSize", "cboWeldSize", "lblInchMainSize"),
                           Check("chkNoWeldMains", "NoWeldMains"), Check("chkEvenSpaceOutlets", "EvenSpaceOutlets"),
                           Check("chkCrossesTogether", "CrossesTogether"), Check("chkSpanishOrien", "SpanishOrien"),
                           Check("chkSpanishAndEnglish", "SpanishAndEnglish"), combine,
                           Check("chkCutListIncludeFittings", "CutListIncludeFittings"),
                           Check("chkMainCutListLabelOrdering", "CutListLabelOrdering"),
                           Check("chkCutlistNewPageNoWeld", "CutlistNewPageNoWeld"),
                           Check("chkIncludeWelderInfo", "IncludeWelderInfo"),
                           Check("chkWeldThrdFitLoose", "WeldThrdFitLoose"),
                           Check("chkGroupThreadedWeld", "GroupThreadedWeld"),
                           Check("chkReportForceNonCriticalOutletsAsCritical", "ForceNonCriticalOutlets"),
                           Check("chkWeldTallyEntryOrder", "WeldTallyEntryOrder"), plain, Spring()}),
                    Ordering(kLabelWeld, "grbWeldLabelOrdering",
                             {Check("chkOptimizeWeldLabels", "FabOptimizeWelds"),
                              Opposite("chkReportOrderColorTallyIgnoreWeld", "ColorTallyIgnoreWeld")}),
                    Stack({CopyButtons(2), Spring()}),
                    Ordering(kReportWeld, "grbWeldReportOrdering",
                             {Check("chkOptimizeWeldReports", "FabReportOptimizeWelds"),
                              Opposite("chkReportOrderColorFabIgnoreWeld", "ColorFabIgnoreWeld")})}));
    }

    QWidget* HangerPage() {
        QComboBox* rod = List("cboRodLength", "HangerRodCutLength", {"72", "120", "144"});
        rod->setEditable(true);
        rod->lineEdit()->setMaxLength(6);
        QLabel* inches = NewLabel("lblRodInches", "Inch length rod");
        QCheckBox* sortLabel = Check("chkHangerSortLabel", "HangerSortLabel");
        QCheckBox* sortLongest = Check("chkHangerSortLongest", "HangerSortLongest");
        OnClick(sortLabel, [this, sortLabel] { context_.report.hangerSortLabel = sortLabel->isChecked(); });
        OnClick(sortLongest, [this, sortLongest] { context_.report.hangerSortLongest = sortLongest->isChecked(); });
        return Page(
            "TabSheetHanger",
            Stack({Across({Check("chkHangerRodLength", "HangerRodCutOverride"), rod, inches, Spring()}),
                   Check("chkHangerRodLengthUnder72", "HangerRodCutUnder72"),
                   Check("chkRodUseFromStock", "HangerRodUseFromStock"), Check("chkRodAbbrIsHanger", "RodAbbrIsHanger"),
                   Check("chkRodAbbrIsLooseInFab", "RodAbbrIsLooseInFab"),
                   Check("chkRodRoundupToWhole", "RodRoundupToWhole"),
                   Group("Display Imperial lengths in Fab report Hanger Assemblies",
                         Across({Check("chkRodDisplayInches", "RodDisplayInches"),
                                 Check("chkRodDisplayFtIn", "RodDisplayFtIn"), Spring()})),
                   sortLabel, sortLongest}));
    }

    QWidget* SizeGroupingPage() {
        std::vector<LayoutItems> rows = {
            {NewHeading("lblSizeBreak", "Size to start new Group"), NewHeading("lblDefineGroup", "Define Group")}};
        for (const korvel::Row& row : sorting_.Query("SELECT * FROM SizeNewPages ORDER BY SortOrder, ID")) {
            QCheckBox* box = NewCheckBox("chkSizeBreak", {});
            box->setChecked(row[sorting::SizeNewPages::Checked]);
            OnClick(box, [this] { sizeBreaksEdited_ = true; });
            sizeBreaks_.push_back({row[sorting::SizeNewPages::ID], box});
            rows.push_back({NewLabel("lblSize", row[sorting::SizeNewPages::SizeBreak]), box});
        }
        QWidget* grid = Panel("grdSizeNewPages", Tabular(rows));
        return Page("TabSheetSizeGroupings",
                    Across({grid, Stack({Check("chkUseSizeNewPage", "UseSizeNewPage"),
                                         Check("chkUseSizeNewPageHeader", "UseSizeNewPageHeader"),
                                         Check("chkUseSizeNewPageOverride", "UseSizeNewPageOverride"), Spring()})}));
    }

    QWidget* PrinterPage() {
        printer_ = NewLabel("lblPrinter");
        printer_->setCursor(Qt::PointingHandCursor);
        printer_->setToolTip("Click to choose the label printer");
        OnMouseDown(printer_, [this] { ChooseLabelPrinter(); });
        QCheckBox* threads = Check("chkIncludeThreadDepthLabels", "IncludeThreadDepthLabels");
        threads->setVisible(false);
        QCheckBox* grooves =
            NewCheckBox("chkIncludeGrooveDepthLabels", "Label output includes \"Check Groove Depth\" labels");
        grooves->setVisible(false);
        QCheckBox* barcodes = Check("chkLabelBarcodeInverse", "LabelBarcodeInverse");
        barcodes->setVisible(false);
        dots_ =
            NewCheckBox("chkRetrieveLabelDots",
                        "Retrieve Dots settings from file also (this checkbox setting is not saved in external files "
                        "and always defaults to Un-Checked)");
        return Page(
            "TabSheetLabelPrinter",
            Stack({Labelled("LabelHorAdjust", Narrow(5, Edit("edtHorAdjust", "LabelHorAdjust", {.mask = "[0-9,-]+"})),
                            "(-25 to 100)"),
                   Labelled("LabelVerAdjust", Narrow(5, Edit("edtVerAdjust", "LabelVerAdjust", {.mask = "[0-9,-]+"})),
                            "(-35 to 100)"),
                   dots_, printer_, threads, grooves, Check("chkAutoRoll", "AutoRoll"),
                   Check("chkLabelInverse", "LabelInverse"), barcodes,
                   Check("chkLabelNonPipeBlack", "LabelNonPipeBlack")}));
    }

    QLineEdit* Dots(const char* control, const char* name) {
        return Narrow(5, Edit(control, name, {.mask = "[0-9]+"}));
    }

    QWidget* BarcodePage() {
        QWidget* length = Group(
            "Pipe Length Barcodes",
            Stack(
                {Check("chkBCinclude", "BarcodeInclude"), Check("chkBCincludePipe", "BarcodeIncludePipe"),
                 Across({NewLabel("lblBCCodedFrac", "Labels use Coded fractional inch:"),
                         Check("chkBCLinePipeCodedFrac", "BarcodeLinePipeCodedFrac"),
                         Check("chkBCMainPipeCodedFrac", "BarcodeMainPipeCodedFrac"), Spring()}),
                 Across({Radios("rdoBCincludeCode128", "rdoBCincludeCode39", "BarcodeIncludeCode128",
                                Row("BarcodeIncludeCode39").caption),
                         Check("chkBCLineQR", "LabelLBLLineQR")}),
                 Across({Check("chkBCincludePipeDiaLabel", "BarcodeIncludePipeDiaLabel"),
                         NewLabel("lblBCMaxLabelChars", "Max Label Chars"),
                         Narrow(4, Edit("edtMaxLabelChars", "BarcodeMaxLabelChars", {.mask = "[0-9.]+"})), Spring()}),
                 Radios("rdoBC15", "rdoBC2", "Barcode15",
                        "Using 2 inch labels (barcodes printed in lower 1/2 inch of label)", true),
                 Across({"1.5 inch:", Row("Barcodetop").caption, Dots("edtBCtop", "Barcodetop"), "Left",
                         Dots("edtBCleft", "BarcodeLeft"), "Height", Dots("edtBCheight", "Barcodeheight"), Spring()}),
                 Across({"2 inch:", "Top", Dots("edtBC2top", "Barcode2top"), "Left", Dots("edtBC2left", "Barcode2Left"),
                         "Height", Dots("edtBC2height", "Barcode2height"), Spring()}),
                 Across({Check("chkBCInterpLine", "BarcodeInterpLine"),
                         Radios("rdoBCLineBelow", "rdoBCLineAbove", "BarcodeLineBelow", "Above barcode")})}));
        nap_ =
            Group("Outlets NAP barcode",
                  Stack({Across({"Include Nap:", Check("chkBCNAPinclude", "LabelLBLNap"),
                                 Check("chkBCNAPincludeCutList", "NapCutList"),
                                 Check("chkBCNAPincludeWeldFab", "NapWeldFab"), Spring()}),
                         Across({Check("chkBCNAPlimit10", "LabelLBLNaplimit10"),
                                 Check("chkBCNAPAddDia", "LabelLBLNapAddDia"), Spring()}),
                         Across({Check("chkBCNAPQR", "LabelLBLNapQR"), NewLabel("lblBCAddDiaOutlets", "QR Outlets"),
                                 Narrow(4, Edit("edtBCAddDiaOutlets", "LabelLBLNapAddDiaOutlets", {.mask = "[0-9.]+"})),
                                 Spring()}),
                         Across({NewLabel("lblBCRatio", "Ratio"),
                                 Narrow(4, Edit("edtBCratio", "Barcoderatio", {.mask = "[0-9.]+"})),
                                 NewLabel("lblBCbarwidth", "Narrow Bar"),
                                 Narrow(2, Edit("edtBCbarwidth", "Barcodebarwidth", {.mask = "[1-2]"})), Spring()}),
                         Check("chkOmitNonStandardNAP", "BarcodeOmitWarnings"),
                         Check("chkReverse6inchOutlet", "Reverse6inchOutlet")}),
                  "grbNap");
        QCheckBox* plusLength = Check("chkBCNAPQRPlusLength", "LabelLBLNapQRPlusLength");
        plusLength->setVisible(false);
        QWidget* chop = Group("Weld Chop Saw Cut barcodes on Labels",
                              Stack({Check("chkChopSawInclude", "ChopSawInclude"),
                                     Check("chkChopSawReplacePipeLengthBC", "ChopSawReplacePipeLengthBC"),
                                     Check("chkChopSawInclude4orLess", "ChopSawInclude4orLess")}));
        QWidget* report = Group(
            "CutList && Fab Report",
            Stack(
                {Check("chkCutlistBarcodes", "CutlistBarcodes"), Check("chkBCShowCodeEnglish", "BCShowCodeEnglish"),
                 Tabular({{"Direct Print", QString(Row("BCReportVerticalRatio").caption),
                           Narrow(5, Edit("edtBCReportVerticalRatio", "BCReportVerticalRatio", {.maxLength = 6})),
                           "Horizontal Ratio",
                           Narrow(5, Edit("edtBCReportHorizontalRatio", "BCReportHorizontalRatio", {.maxLength = 6}))},
                          {"PDF", " Vertical Ratio",
                           Narrow(5, Edit("edtBCReportVerticalRatioPDF", "BCReportVerticalRatioPDF", {.maxLength = 6})),
                           "Horizontal Ratio",
                           Narrow(5, Edit("edtBCReportHorizontalRatioPDF", "BCReportHorizontalRatioPDF",
                                          {.maxLength = 6}))}}),
                 NewHint("lblBCRatioHint", "(e.g. 9 for 9 times taller; decimals allowed)")}));
        info_ = NewHint(
            "pnlInfo",
            "When using 2 inch high labels, the Zebra printer should automatically calibrate for the label stock "
            "size.  If your labels do not print correctly on the 2 inch stock, the labels may not be compatible "
            "with the printer.\nThe Barcode definitions allow you to customize the one dimenstional barcodes.  The "
            "values are in Dots where there are usually 8 dots per mm printed. Thus a 1.5 inch tall label will be "
            "able to hold no more than 305 dots vertically.  Since the barcode is printed below the normal text "
            "on a 2 inch label in the bottom half inch, the top should be between 300 and 400 when selecting that "
            "stock dimension.  A 76 dot high barcode would be about 3/8 inch.  102 about 1/2 inch.");
        info_->setVisible(false);
        QPushButton* infoButton = NewButton("btnInfo", "Info", [this] { info_->setVisible(!info_->isVisible()); });
        return Page("TabSheetBarCode", Across({Stack({length, chop, Across({infoButton, Spring()}), info_, Spring()}),
                                               Stack({nap_, report, plusLength, Spring()})}));
    }

    QWidget* SchedulePage() {
        controlled_ = NewLabel("lblZazAdiziControlled", "Job Schedule options controlled by ZazAdizi program");
        SetColors(*controlled_, {}, Qt::red);
        folderLink_ = NewLabel("lblZazAdiziFolderPath", "Click here to adjust database location");
        folderLink_->setToolTip("Click to change");
        folderLink_->setCursor(Qt::PointingHandCursor);
        folderLink_->setVisible(false);
        OnMouseDown(folderLink_, [this] { AdjustScheduleLocation(); });
        branch_ = NewLabel("lblBranch");
        men_ = Named("grdMPA", new QWidget);
        men_->setLayout(new QGridLayout);
        return Page(
            "TabSheetZazAdizi",
            Stack({branch_, Group("Branchlines", Check("chkSchedCombineLinesNipples", "SchedCombineLinesNipples")),
                   Group("Welds and Mains", Check("chkSchedCombineWeldMains", "SchedCombineWeldMains")), controlled_,
                   folderLink_, Group("  Men Per Area", men_)}));
    }

    QWidget* XmlPage() {
        url_ = NewLabel("lblURL");
        QRadioButton* real = NewRadio("rdoURLreal", "Real");
        QRadioButton* test = NewRadio("rdoURLtest", "Testing");
        controls_.Pair(real, test, "XMLURLReal");
        QLineEdit* name = Edit("edtXMLSupplierPartyName", "XMLSupplierPartyName_Test4");
        QLineEdit* address = Edit("edtXMLURL", "XMLURL_Test2");
        OnEdited(address, [this] { ShowAddressInForce(); });
        testing_ = Panel("pnlXMLTesting", Fields({{"XML SupplierParty Name", name}, {"XML URL", address}}));
        QPushButton* branches = NewButton("btnBranches", "Show Warehouse locations",
                                          [this] { context_.windows.Open(EditBranches{.warehouseInfoMode = true}); });
        branches->setToolTip("Show Korvel branches and allow Brennic Warehouse changes");
        branches->setVisible(context_.windows.Offers<EditBranches>());
        QPushButton* mapping = NewButton("btnBranchAssign", "Show Brennic Mapping",
                                         [this] { context_.windows.Open(EditBranchAvailability{}); });
        mapping->setToolTip("Show the Material table with Brennic data");
        mapping->setVisible(context_.windows.Offers<EditBranchAvailability>());
        return Page("TabSheetXML", Stack({Across({NewLabel("lblXMLurl", "XML URL"), url_, Spring()}),
                                          Panel("pnlURL", Across({real, test, Spring()})), testing_,
                                          Across({branches, mapping, Spring()})}));
    }

    QLayout* BottomRow() {
        retrieveBarcodes_ = NewCheckBox("chkRetrieveBCoptions", "Retrieve Barcode options", [this] {
            context_.preferences.retrieveBarcodeOptions = retrieveBarcodes_->isChecked();
        });
        retrieveListing_ = NewCheckBox("chkRetrieveListingOptions", "Retrieve Listing options", [this] {
            context_.preferences.retrieveListingOptions = retrieveListing_->isChecked();
        });
        retrieveBarcodes_->setChecked(context_.preferences.retrieveBarcodeOptions);
        retrieveListing_->setChecked(context_.preferences.retrieveListingOptions);
        QPushButton* help = NewButton("btnHelp", "Help", [this] { ShowHtmlHelp(this, "Report_Options.htm"); });
        jobRetrieve_ = NewButton("btnJobRetrieve", "Retrieve from Job", [this] { RetrieveFromJob(); });
        jobRetrieve_->setToolTip("Retreives settings from last report generation of current job");
        jobRetrieve_->setVisible(false);
        QPushButton* retrieve = NewButton("btnRetrieve", "Retrieve from File", [this] { RetrieveFromFile(); });
        retrieve->setToolTip("Allows retreiving settings from an .OPT file");
        retrieve->setVisible(context_.windows.Offers<SelectFile>());
        QPushButton* save = NewButton("btnSave", "Save to File", [this] { SaveToFile(); });
        save->setToolTip("Will save settings to an .OPT file");
        QPushButton* exit = NewAnswerButton("btnAbort", "Exit", Answer::Cancel);
        exit->setToolTip("Exit options, saving current settings");
        SetBold(*exit);
        return ButtonRow({help, jobRetrieve_, retrieve, save, Stack({retrieveBarcodes_, retrieveListing_})}, {exit});
    }

    // --- Who sees what.

    void ApplyRoles() {
        const bool role = context_.roles.HasRole();
        for (const char* page :
             {"TabSheetLabelPrinter", "TabSheetZazAdizi", "TabSheetXML", "TabSheetExport", "TabSheetBarCode"})
            pages_->setTabVisible(pages_->indexOf(&Find(page)), role);
        for (const char* control : {"pnlPricingScrapRow", "pnlScrap", "chkGroovedFitAsLoose", "grbLineLabelOrdering",
                                    "grbWeldLabelOrdering", "chkBinLocations", "chkBinAltShow", "lblXMLurl"})
            Find(control).setVisible(role);
        for (QWidget* copy : copyButtons_)
            copy->setVisible(role);
        brennicScrap_->setVisible(HasFlagFile(context_.folders, FlagFile::BrennicReport));
        nap_->setVisible(context_.roles.adminMode || HasFlagFile(context_.folders, FlagFile::Nap));
    }

    QWidget& Find(const char* name) const {
        auto* found = findChild<QWidget*>(name);
        Q_ASSERT(found);
        return *found;
    }

    // --- The job's main size.

    void ShowJobWeldSize() {
        for (QWidget* row : weldRows_)
            row->setVisible(true);
        jobRetrieve_->setVisible(true);
        folderLink_->setVisible(true);
        if (request_.job)
            job_ = request_.job;
        else
            job_ = (ownJob_ = OpenOwnFile(context_.prompts, request_.jobPath)).get();
        const auto header = job_->QueryFirst("SELECT * FROM JobHeader");
        const QString size = header ? header->Trimmed(JobHeader::WeldSize) : QString();
        warehouse_ = header ? header->Trimmed(JobHeader::Warehouse) : QString();
        for (QComboBox* sizes : weldSizes_)
            sizes->setCurrentText(size);
    }

    QString WeldSize() const { return weldSizes_.front()->currentText(); }

    std::optional<OptionFileJob> FileJob() const {
        if (!job_)
            return std::nullopt;
        return OptionFileJob{request_.listedFolder, ExtractNamePart(request_.jobPath), WeldSize()};
    }

    // --- Reading and showing the options.

    void ReadOptions() {
        options_ = ReadReportOptions(context_, context_.settings);
        sortAlphaFirstLoaded_ = options_.sortAlphaFirst;
        ApplySizeGroupRule();
        Push();
        ShowAddressInForce();
        ShowPrinter();
        ShowMen();
        UpdateControlStates();
    }

    void Push() {
        controls_.Push();
        optimizedScrapExport_->setChecked(options_.includeOptimizedScrap);
        fittingsLines_->setChecked(options_.cutListIncludeFittings);
    }

    void Pull() {
        controls_.Pull();
        options_.maxNippleLengthText = NippleLengthTable().value(options_.nippleLen + 1);
        options_.shortNippleLengthText = NippleLengthTable().value(options_.shortNippleLen + 1);
    }

    // --- The rules of the pages.

    void Changed(const QString& name) {
        if (controls_.Pushing())
            return;
        Pull();
        ApplyExclusions(options_, name);
        if (name == "ExportActualScrap" || name == "IncludeOptimizedScrap")
            optimizedScrapExport_->setChecked(options_.includeOptimizedScrap);
        if (name == "CutListIncludeFittings")
            fittingsLines_->setChecked(options_.cutListIncludeFittings);
        if (name == "SchedCombineLinesNipples" || name == "SchedCombineWeldMains")
            CheckCombineOptions();
        if (name == "XMLURLReal") {
            context_.report.xmlUrlReal = options_.xmlUrlReal;
            ShowAddressInForce();
        }
        Push();
        UpdateControlStates();
    }

    void Corrected(const char* name) {
        if (controls_.Pushing())
            return;
        auto& edit = static_cast<QLineEdit&>(controls_.ControlOf(name));
        for (const Correction& correction : kCorrections) {
            if (qstrcmp(correction.name, name) != 0)
                continue;
            const QString fixed = correction.fix(edit.text());
            if (correction.complaint && fixed != edit.text())
                ShowInfo(context_.prompts, correction.complaint, "Invalid Entry");
            edit.setText(TextToIntParsed(fixed) == 0 && correction.complaint ? "0" : fixed);
        }
        for (const char* length : kLengths) {
            if (qstrcmp(length, name) == 0)
                edit.setText(FeetInches(edit.text(), context_.fractionMode));
        }
        Changed(name);
    }

    void UpdateControlStates() {
        if (!pagesReady_)
            return;
        controls_.Enable([this](const QString& name) { return IsEnabled(options_, name); });
        // The second of each pair follows the first.
        for (const char* first : {"rdoBrennicScrapReportOptions", "rdoPricingScrapReportOptions",
                                  "rdoExportScrapReportOptions", "rdoBCLineBelow", "rdoBCincludeCode128", "rdoBC15"})
            controls_.PartnerOf(Find(first)).setEnabled(Find(first).isEnabled());
        for (const char* name : {"lblBCCodedFrac", "lblBCMaxLabelChars"})
            Find(name).setEnabled(options_.barcodeInclude);
        Find("lblBCMaxLabelChars").setEnabled(IsEnabled(options_, "BarcodeMaxLabelChars"));
        for (const char* name : {"lblBCRatio", "lblBCbarwidth"})
            Find(name).setEnabled(IsEnabled(options_, "Barcoderatio"));
        Find("chkBCNAPlimit10").setVisible(!options_.labelLBLNapQR);
        Find("lblBCAddDiaOutlets").setVisible(options_.labelLBLNapQR);
        Find("edtBCAddDiaOutlets").setVisible(options_.labelLBLNapQR);
        for (const char* name : {"lblLabel4omitGrouped"})
            Find(name).setEnabled(options_.label4omit);
        Find("lblLabel4omitGroupedMains").setEnabled(options_.label4omitMains);
        ApplyScheduleRule();
        ApplyOptimizedLists();
        testing_->setVisible(!options_.xmlUrlReal);
    }

    /// An optimised list orders by size and finish alone.
    void ApplyOptimizedLists() {
        const std::pair<OrderingGroup*, bool> lists[] = {{orderings_[1], options_.labelOptimize},
                                                         {orderings_[2], options_.reportOptimize},
                                                         {orderings_[5], options_.fabOptimizeWelds},
                                                         {orderings_[6], options_.fabReportOptimizeWelds}};
        const bool groups = SizeBreakCaption(db_).Count() > 0;
        for (const auto& [group, optimized] : lists) {
            for (const char* criterion : kUnoptimized)
                group->Box(criterion)->setEnabled(!optimized);
            group->Box("OrderPipeSizeGroup")->setEnabled(groups);
        }
    }

    /// Without a size group a list cannot order by one: its boxes go last, unchecked where they count.
    void ApplySizeGroupRule() {
        if (SizeBreakCaption(db_).Count() > 0)
            return;
        for (OrderingGroup* group : orderings_) {
            if (group == orderings_.front())
                continue;
            std::vector<OrderingBox> boxes = group->Boxes();
            bool moved = false;
            for (OrderingBox& box : boxes) {
                if (CriterionOf(box.component) != "OrderPipeSizeGroup")
                    continue;
                const bool nipples = QString(group->List().type).endsWith("Nipple");
                moved |= box.top < 176 || (!nipples && box.checked);
                if (!nipples)
                    box.checked = false;
                box.top = std::max(box.top, 180);
            }
            if (moved) {
                group->SetBoxes(boxes);
                group->Save();
            }
        }
    }

    /// The scheduler decides its own combining, unless the crews are the user's own.
    void ApplyScheduleRule() {
        const OutsideDatabases& outside = context_.outside;
        const QString& scheduler = scheduleFolder_;
        const bool useSql = outside.schedulerLocation.useSql;
        const bool own =
            useSql || outside.menPerAreaFolder != scheduler || outside.menPerAreaFolder == context_.folders.dataFolder;
        for (const char* name : {"chkSchedCombineLinesNipples", "chkSchedCombineWeldMains"})
            Find(name).setEnabled(own);
        controlled_->setVisible(useSql || scheduler != context_.folders.dataFolder);
    }

    void CheckCombineOptions() {
        const Rates rates = db_.Labor();
        if (options_.schedCombineLinesNipples && rates.MenOfArea("Branchline") != rates.MenOfArea("Nipple")) {
            options_.schedCombineLinesNipples = false;
            ShowInfo(
                context_.prompts,
                "The \"Men Per Area\" for \"Branchlines\" and \"Nipples\" must match to select the combined option",
                "Option turned off");
        }
        if (options_.schedCombineWeldMains && rates.MenOfArea("Welded Main") != rates.MenOfArea("Non Welded")) {
            options_.schedCombineWeldMains = false;
            ShowInfo(
                context_.prompts,
                "The \"Men Per Area\" for \"Welded Main\" and \"Non Welded\" must match to select the combined option",
                "Option turned off");
        }
    }

    /// The crews of each area, which the user edits only when they are the user's own.
    void ShowMen() {
        auto* grid = static_cast<QGridLayout*>(men_->layout());
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const OutsideDatabases& outside = context_.outside;
        const bool own =
            !outside.schedulerLocation.useSql && outside.menPerAreaFolder == context_.folders.userDataFolder;
        int line = 0;
        for (const korvel::Row& row : db_.Files().men.All()) {
            QLineEdit* men = NewEdit("colMPAMen", {.maxLength = 4});
            men->setText(row.Get("Men").ToText());
            men->setReadOnly(!own);
            OnValidated(men, [this, men, id = row.Get("ID")] { MenEdited(*men, id); });
            grid->addWidget(NewLabel("colMPAArea", row.Trimmed("Area")), line, 0);
            grid->addWidget(Narrow(4, men), line++, 1);
        }
        if (line == 0)
            grid->addWidget(NewHint("lblNoMen", "No crews are known."), 0, 0);
    }

    /// Men are counted whole and at least one; the combined options hold only for areas of equal crews.
    void MenEdited(QLineEdit& edit, const Value& id) {
        QString men = edit.text().remove('+');
        if (men.contains('-'))
            men = QString::number(TextToIntParsed(men));
        if (TextToIntParsed(men) < 1)
            men = "1";
        edit.setText(men);
        Connection file(context_.outside.menPerAreaFolder + "MenPerArea.mdb");
        file.Execute("UPDATE Men SET Men = ? WHERE ID = ?", {TextToIntParsed(men), id});
        OpenMenPerArea(db_);
        Pull();
        CheckCombineOptions();
        Push();
    }

    void MirrorOptimizedScrap() {
        options_.includeOptimizedScrap = optimizedScrapExport_->isChecked();
        Push();
    }

    void MirrorFittings(bool fromLines) {
        if (fromLines)
            options_.cutListIncludeFittings = fittingsLines_->isChecked();
        Push();
    }

    void PageChanged(int page) {
        if (page == pages_->indexOf(&Find("TabSheetExport")))
            optimizedScrapExport_->setChecked(options_.includeOptimizedScrap);
        // Leaving the size groups: the lists follow the groups at once.
        if (std::exchange(lastPage_, page) == pages_->indexOf(&Find("TabSheetSizeGroupings")) && pagesReady_) {
            SaveSizeBreaks();
            Pull();
            WriteReportOptions(context_, options_, context_.settings);
            ReadOptions();
        }
    }

    void SaveSizeBreaks() {
        if (!std::exchange(sizeBreaksEdited_, false))
            return;
        Transaction transaction(sorting_);
        for (const auto& [id, box] : sizeBreaks_)
            sorting_.Execute("UPDATE SizeNewPages SET Checked = ? WHERE ID = ?", {box->isChecked(), id});
        transaction.Commit();
    }

    // --- The priority lists.

    void LoadOrderings() {
        for (OrderingGroup* group : orderings_)
            group->Load();
    }

    void OrderingChecked(OrderingGroup& group, QCheckBox& box) {
        if (&group == orderings_.front()) {
            const QString criterion = CriterionOf(box.objectName());
            const char* refusal = criterion == "SectionMainSize" ? "The Main size definition must always be included."
                                  : criterion == "SectionEndOpLines"
                                      ? "The Branchline Endop definition must always be included."
                                      : nullptr;
            if (refusal && !box.isChecked()) {
                box.setChecked(true);
                ShowInfo(
                    context_.prompts,
                    QString(refusal) + "\r\nRight click drag to rearrange it's priority with the other selections.",
                    "Unchecking not permissable");
            }
            return;
        }
        std::vector<OrderingBox> boxes = group.Boxes();
        ApplyPairRule(boxes, box.objectName());
        group.SetBoxes(boxes);
    }

    /// The page's label list into its report list, or back.
    void CopyLists(int page, bool toReport) {
        OrderingGroup* label = orderings_[1 + 2 * page];
        OrderingGroup* report = orderings_[2 + 2 * page];
        OrderingGroup* from = toReport ? label : report;
        OrderingGroup* to = toReport ? report : label;
        std::vector<OrderingBox> boxes = to->Boxes();
        CopyOrdering(from->Boxes(), boxes);
        to->SetBoxes(boxes);
        static constexpr const char* kOptimized[3][2] = {{"chkOptimizeLineLabel", "chkOptimizeLineReport"},
                                                         {"chkOptimizeNippleLabel", "chkOptimizeNippleReport"},
                                                         {"chkOptimizeWeldLabels", "chkOptimizeWeldReports"}};
        auto& source = static_cast<QCheckBox&>(Find(kOptimized[page][toReport ? 0 : 1]));
        static_cast<QCheckBox&>(Find(kOptimized[page][toReport ? 1 : 0])).setChecked(source.isChecked());
        Pull();
        to->Save();
        from->Save();
        UpdateControlStates();
    }

    // --- Files and the job.

    void SaveToFile() {
        Pull();
        SaveSizeBreaks();
        SaveOptionsFile(db_, options_, FileJob());
    }

    void RetrieveFromFile() {
        const auto chosen =
            context_.windows.Open(SelectFile{.mode = ImportMode::OptionsSelect, .caption = "Retrieve Saved Options"});
        if (chosen.answer != Answer::Ok || chosen.fileNames.isEmpty())
            return;
        context_.folders.optFolder = IncludeTrailingBackslash(chosen.folder);
        Pull();
        SaveSizeBreaks();
        OptionsRetrieval retrieval{options_, job_ ? std::optional(WeldSize()) : std::nullopt, dots_->isChecked()};
        const RetrievalResult result = ReadOptionsFile(db_, chosen.Path(), retrieval);
        if (result == RetrievalResult::Refused)
            return;
        options_ = retrieval.options;
        if (retrieval.weldSize)
            weldSizes_.front()->setCurrentText(*retrieval.weldSize);
        Store();
        retrieveNote_ = context_.preferences.retrieveBarcodeOptions ? "\r\nIncluding Barcode options" : "";
        TellRetrieval(db_, result, {});
        // Every list shows what the file put in the table, so the next click does not write the old order back.
        LoadOrderings();
        ReadOptions();
    }

    void RetrieveFromJob() {
        Pull();
        SaveSizeBreaks();
        if (!LoadReportOptions(context_, *job_, sorting_))
            return;
        LoadOrderings();
        ReadOptions();
        ShowInfo(context_.prompts, "Retrieved options have been set" + retrieveNote_, "Retrieval complete");
    }

    void AdjustScheduleLocation() {
        if (!job_ || !context_.windows.Offers<EditLocations>())
            return;
        const WaitCursor wait;
        context_.windows.Open(
            EditLocations{.columns = LocationColumns::ZazAdiziFolders, .pendingLocation = warehouse_});
    }

    // --- The label printer and the quote's address.

    void ShowPrinter() {
        const InstalledPrinters printers = ListPrinters();
        const int index = options_.labelPrinterIndex;
        const QString name = index >= 0 && index < printers.names.size() ? printers.names[index]
                                                                         : printers.names.value(printers.defaultIndex);
        printer_->setText("  Label Printer (" + name + ")  ");
    }

    void ChooseLabelPrinter() {
        const auto chosen = ChoosePrinter(this);
        if (!chosen)
            return;
        options_.labelPrinterIndex = static_cast<int>(ListPrinters().names.indexOf(*chosen));
        context_.settings.WriteInteger(kSettingsSection, "LabelPrinterIndex", options_.labelPrinterIndex);
        ShowPrinter();
    }

    void ShowAddressInForce() {
        url_->setText(options_.xmlUrlReal ? context_.site.quoteUrl : static_cast<QLineEdit&>(Find("edtXMLURL")).text());
    }

    /// Where the window stands, for a user whose window has gone off the screens.
    void ShowPlacement() {
        const ProgressScope notice(context_.progress, "Showing Options");
        raise();
        const QScreen* screen = this->screen();
        const QRect desktop = screen->virtualGeometry();
        context_.progress.SetStatus("Form.Top=" + QString::number(y()) + ", Left=" + QString::number(x()));
        context_.progress.SetStatus(
            "Monitor.Top=" + QString::number(screen->geometry().top()) +
                ", Left=" + QString::number(screen->geometry().left()) +
                ", Monitor.MonitorNum=" + QString::number(QGuiApplication::screens().indexOf(screen)),
            2);
        context_.progress.SetStatus("Screen.DesktopTop=" + QString::number(desktop.top()) +
                                        ", DesktopLeft=" + QString::number(desktop.left()) +
                                        ", Screen.MonitorCount=" + QString::number(QGuiApplication::screens().size()),
                                    3);
        QEventLoop wait;
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
    }

    // --- Closing.

    /// What the window shows becomes the options in force, and the job's main size.
    void Store() {
        // Without a job the main size in force stays as it is, and the listings with it.
        const bool mainSizeChanged = job_ && WeldSize() != context_.job.jobWeldSize;
        const bool sortChanged = options_.sortAlphaFirst != sortAlphaFirstLoaded_;
        CommitReportOptions(context_, options_, mainSizeChanged || sortChanged);
        sortAlphaFirstLoaded_ = options_.sortAlphaFirst;
        if (job_) {
            context_.job.jobWeldSize = WeldSize().isEmpty() ? "2.5" : WeldSize();
            WriteJobWeldSize();
        }
    }

    void WriteJobWeldSize() {
        const auto header = job_->QueryFirst("SELECT * FROM JobHeader");
        if (header && header->Trimmed(JobHeader::WeldSize) != WeldSize())
            job_->Execute("UPDATE JobHeader SET WeldSize = ?", {WeldSize()});
    }

    void Commit() {
        const WaitCursor wait;
        Pull();
        ApplyExclusions(options_, {});
        SaveSizeBreaks();
        Store();
    }

    const TModDB& db_;
    const Context& context_;
    EditReportOptions request_;
    Connection& sorting_;
    std::unique_ptr<Connection> ownJob_;
    Connection* job_ = nullptr;
    QString warehouse_;
    QString retrieveNote_;
    QString scheduleFolder_;  ///< The job schedule's folder of the job's warehouse; the data folder without a job. ///<
                              ///< Of the last file retrieved in this window.
    ReportOptions options_ = context_.report;
    const OptionTable table_ = ReportOptionTable(options_);
    OptionControls controls_{table_, [this](const char* name) { Changed(name); },
                             [this](const char* name) { Corrected(name); }};
    std::vector<OrderingGroup*> orderings_;  ///< Section, then label and report list of lines, nipples and welds.
    std::vector<QWidget*> copyButtons_;
    std::vector<QComboBox*> weldSizes_;
    std::vector<QWidget*> weldRows_;
    std::vector<std::pair<Value, QCheckBox*>> sizeBreaks_;
    QTabWidget* pages_ = nullptr;
    QWidget* pricingScrap_ = nullptr;
    QWidget* brennicScrap_ = nullptr;
    QWidget* scrapRow_ = nullptr;
    QCheckBox* optimizedScrapExport_ = nullptr;
    QCheckBox* fittingsLines_ = nullptr;
    QCheckBox* dots_ = nullptr;
    QCheckBox* retrieveBarcodes_ = nullptr;
    QCheckBox* retrieveListing_ = nullptr;
    QPushButton* jobRetrieve_ = nullptr;
    QLabel* printer_ = nullptr;
    QLabel* controlled_ = nullptr;
    QLabel* folderLink_ = nullptr;
    QLabel* branch_ = nullptr;
    QWidget* men_ = nullptr;
    QLabel* url_ = nullptr;
    QLabel* info_ = nullptr;
    QWidget* nap_ = nullptr;
    QWidget* testing_ = nullptr;
    bool pagesReady_ = false;
    bool sortAlphaFirstLoaded_ = false;
    bool sizeBreaksEdited_ = false;
    int lastPage_ = 0;
};

}  // namespace

void ShowReportOptions(const TModDB& db, const EditReportOptions& request) {
    if (!db.context.roles.HasRole() && !request.fromReports) {
        ShowCustomerOptions(db.context);
        return;
    }
    TfrmReportOptions(db, request).ShowModal();
}

void ProvideReportOptions(const TModDB& db) {
    const Context& context = db.context;
    context.windows.Provide<EditReportOptions>(std::bind_front(ShowReportOptions, std::cref(db)));
    context.windows.Provide<ApplyOptionsFile>(
        [&db](const ApplyOptionsFile& file) { RetrieveOptionsFile(db, file.path, file.shownName, file.withMessages); });
}

}  // namespace korvel
