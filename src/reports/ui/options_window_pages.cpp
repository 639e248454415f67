/*
 * Builds the pages of the report options window and its row of buttons. Most controls are made
 * through Check, Opposite, Radios, Edit and List, which bind them to an option by name; boxes made
 * with NewCheckBox are unbound and need their own handling. Building also fills orderings_,
 * weldSizes_, copyButtons_ and sizeBreaks_ and sets the pointers that the rest of the class uses,
 * so it happens once, in the constructor, before roles and options are applied. Control names
 * matter beyond display, because other functions find controls by them.
 */
#include <QGridLayout>
#include <QRadioButton>

#include "core/preferences.h"
#include "core/requests/branch_windows.h"
#include "core/requests/material_table.h"
#include "core/requests/select_file.h"
#include "core/sizes.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/ui/application.h"
#include "platform/ui/help.h"
#include "platform/ui/theme.h"
#include "reports/ui/options_window_form.h"
#include "schema/catalogue.h"
#include "schema/sorting.h"

namespace korvel {
namespace {

// The seven lists, each with its group.
constexpr OrderingList kSectionDef{"SectionDef", "Section Definition Priority", false};
constexpr OrderingList kLabelLine{"LabelLine", "Label/Tally Ordering", true};
constexpr OrderingList kReportLine{"ReportLine", "Fab Report Ordering", true};
constexpr OrderingList kLabelNipple{"LabelNipple", "Label/Tally Ordering", false};
constexpr OrderingList kReportNipple{"ReportNipple", "Fab Report Ordering", false};
// The ending Weld in the type is what Ordering tests to choose the weld wording of the criteria,
// so it must stay at the end of the name.
constexpr OrderingList kLabelWeld{"LabelWeld", "Label/Tally Ordering", false};
constexpr OrderingList kReportWeld{"ReportWeld", "Fab Report Ordering", false};

// The lines, nipples and welds share the same keys in the same order; welds differ in one caption.
// Both lists are built once and live until the program ends, so returning a reference is sound.
const std::vector<std::pair<QString, QString>>& Criteria(bool welds) {
    // A doubled ampersand shows as one, since Qt takes a single one as the mark of a shortcut key:
    // the second caption reads "1 & 1¼ before 1½ & 2".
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
        // Place 1 is OrderPipeSizeSort, counting from 0. If an entry is put before it in kLines,
        // this would change the caption of the wrong criterion.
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

// What the figure in a box means, or the range it should lie in, shown as the pointer rests on the box.
constexpr std::pair<const char*, const char*> kHints[] = {
    {"edtTolerance", "If your pipe is half an inch longer than specified, enter 0.5"},
    {"edtCutWidth", "A normal cut takes 0.125 of an inch"},
    {"edtRack", "Maximum unique label identifiers per rack"},
    {"cboNipples", "Lengths up to this will be considered as Nipples rather than Line pipe"},
    {"chkBCLinePipeCodedFrac", "Pipe length of 2-3.5: Coded = :020302, Non-coded = :02.03.50D"},
    {"chkBCMainPipeCodedFrac", "Pipe length of 2-3.5: Coded = :020302, Non-coded = :02.03.50D"},
    {"edtMaxLabelChars", "8 to 12"},
    {"edtBCratio", "2.0-3.0"},
    {"edtBCbarwidth", "1 or 2"},
    {"edtBCReportVerticalRatio", "0.1 to 20"},
    {"edtBCReportHorizontalRatio", "0.1 to 20"},
    {"edtBCReportVerticalRatioPDF", "0.1 to 5"},
    {"edtBCReportHorizontalRatioPDF", "0.1 to 5"},
    {"edtBCAddDiaOutlets", "5 to 10"},
};

}  // namespace

// The caption comes from the option's row, so the wording is kept in one place, the option table.
// The text after the editor, such as "(inches)", is left out when empty.
LayoutItem TfrmReportOptions::Labelled(const char* name, QWidget* editor, const QString& after) {
    LayoutItems items = {Fields({{Row(name).caption, editor}})};
    if (!after.isEmpty())
        items.emplace_back(after);
    items.push_back(Spring());
    return Across(items);
}

OrderingGroup* TfrmReportOptions::Ordering(const OrderingList& list, const char* name, std::vector<QWidget*> extra) {
    // The section list is recognised by its address, so callers must pass kSectionDef itself; a
    // copy with the same contents would be given the pipe criteria.
    const bool sections = &list == &kSectionDef;
    const bool welds = QString(list.type).endsWith("Weld");
    auto* group = new OrderingGroup(sorting_, list, name, sections ? kSections : Criteria(welds), std::move(extra));
    group->onChecked = [this, group](QCheckBox& box) { OrderingChecked(*group, box); };
    group->onSaved = [this] { UpdateControlStates(); };
    // The place in orderings_ follows the order of creation: section first, then label and report
    // list for lines, nipples and welds. Making a list earlier or later on a page, or moving a
    // page in AddPages, changes which list stands at a given place.
    orderings_.push_back(group);
    return group;
}

void TfrmReportOptions::AddPages() {
    // The functions in these braces run from left to right and from top to bottom, which C++
    // guarantees for a braced list. The General page therefore makes its size list before the weld
    // page does, and WeldSize() reads the first one made. The order here also fixes the tab
    // numbers that PageChanged receives: General is 0 and Branchlines is 3.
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
    // The search covers what lies inside the tabs, so the hints are set after the pages have been
    // added. A hint whose control is not found is passed over.
    for (const auto& [control, hint] : kHints) {
        if (auto* box = pages_->findChild<QWidget*>(control))
            box->setToolTip(hint);
    }
    // Adding the first tab already makes it current and sends this signal. Connecting after the
    // loop keeps PageChanged from running while the window is still being built.
    QObject::connect(pages_, &QTabWidget::currentChanged, this,
                     [this](int page) { RunGuarded([this, page] { PageChanged(page); }); });
}

// The name is the page's identity for ApplyRoles, which finds the page by it and then asks for its
// tab number; the tab's title plays no part in that.
QWidget* TfrmReportOptions::Page(const char* name, const LayoutItem& content) {
    auto* page = Named(name, new QWidget);
    Fill(*page, Stack({content, Spring()}), 8);
    return page;
}

QWidget* TfrmReportOptions::WeldSizeRow(const char* label, const char* combo, const char* inches) {
    QComboBox* sizes = NewCombo(combo, MainSizes());
    // The combo box has no line edit until it is editable, so this has to come before the length
    // limit is set.
    sizes->setEditable(true);
    sizes->lineEdit()->setMaxLength(6);
    weldSizes_.push_back(sizes);
    // The General page and the weld page each have a list for the one main size, and this keeps
    // them equal whichever the user changes.
    QObject::connect(sizes, &QComboBox::currentTextChanged, this, [this, sizes](const QString& text) {
        for (QComboBox* other : weldSizes_) {
            // Comparing the texts ends the echo. When "3" is entered on one page, the other is set
            // to "3"; its own signal then finds the first already equal and stops.
            if (other != sizes && other->currentText() != text)
                other->setCurrentText(text);
        }
    });
    QWidget* row =
        Panel(label, Across({"Mains begin with pipe size of", sizes, NewLabel(inches, "(inches)"), Spring()}));
    // The row stays hidden until ShowJobWeldSize finds a job, because without one there is no main
    // size to edit.
    row->setVisible(false);
    weldRows_.push_back(row);
    return row;
}

QStringList TfrmReportOptions::MainSizes() const {
    QStringList sizes;
    Rows rows = db_.Tables().Table(cat::StdSizes::kTable);
    // The type is written korvel::Row because plain Row means the member function inside this
    // class. The sort is stable, so sizes with the same SortOrder keep the order they have in the
    // table.
    std::ranges::stable_sort(rows, {}, [](const korvel::Row& row) { return row.Get("SortOrder").ToInt(); });
    for (const korvel::Row& row : rows) {
        // The table also holds sizes that cannot begin a main; just those marked MainSize are
        // offered. The list is a help and not a limit, since the combo boxes made from it accept
        // typed text.
        if (row.Get("MainSize").ToBool())
            sizes << row.Trimmed("Size1");
    }
    return sizes;
}

QWidget* TfrmReportOptions::GeneralPage() {
    // The scrap rows are kept in members, and their panels have names as well: ApplyRoles reaches
    // the Brennic row through its pointer and the other two through Find.
    pricingScrap_ =
        Panel("pnlPricingScrapRow", Across({Check("chkPricingActualScrap", "PricingActualScrap"),
                                            Radios("rdoPricingScrapReportOptions", "rdoPricingScrapTallyOptions",
                                                   "PricingScrapReportOptions", "Tally Options")}));
    brennicScrap_ =
        Panel("pnlBrennicScrapRow", Across({Check("chkBrennicActualScrap", "BrennicActualScrap"),
                                            Radios("rdoBrennicScrapReportOptions", "rdoBrennicScrapTallyOptions",
                                                   "BrennicScrapReportOptions", "Tally Options")}));
    // The pattern takes one or two digits, so the figure is a whole percentage: 5 stands for 5%,
    // and neither 0.05 nor 100 can be entered.
    scrapRow_ = Panel("pnlScrap", Labelled("ExportFabScrap",
                                           Edit("edtScrap", "ExportFabScrap", {.maxLength = 2, .mask = "[0-9][0-9]?"}),
                                           "(5 for 5%)"));
    return Page(
        "TabSheetGeneral",
        Across(
            {Grow(Stack({Labelled("FabTolerance", Edit("edtTolerance", "FabTolerance", {.maxLength = 6}), "(inches)"),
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

QWidget* TfrmReportOptions::ShowPage() {
    // Control names and option names are separate and often differ: chkShowFracLengths is bound to
    // ShowQuarter, and chkLettersBeforeNumbers to SortAlphaFirst, the option whose change Store
    // looks for. Follow the second argument to find where a value goes.
    return Page(
        "TabSheetDisplay",
        Stack({Check("chkShowFracLengths", "ShowQuarter"), Check("chkShowFracSizes", "FracOver1"),
               Check("chkBinLocations", "IncludeBinLocations"), Check("chkBinAltShow", "BinAltShow"),
               Check("chkNotes", "IncludeNotes"), Check("chkPrintDomImpText", "PrintDomImpText"),
               Check("chkGroovedFitOnReport", "GroovedFitOnReport"), Check("chkLettersBeforeNumbers", "SortAlphaFirst"),
               Check("chkLabelShowLineEndop", "LabelShowLineEndop"),
               Check("chkLabelGroupingBeforePeriod", "LabelGroupingBeforePeriod"),
               Labelled("ShowThreadDepthCnt", Edit("edtShowThreadDepthCnt", "ShowThreadDepthCnt", {.maxLength = 2})),
               Labelled("ShowGrooveDepthCnt", Edit("edtShowGrooveDepthCnt", "ShowGrooveDepthCnt", {.maxLength = 2}))}));
}

QWidget* TfrmReportOptions::ExportPage() {
    // This is a second box for IncludeOptimizedScrap, which the General page binds. It is left
    // unbound on purpose of reading back: with two bound boxes, Pull would take the value of
    // whichever was bound later. Push sets it, and a click goes through MirrorOptimizedScrap.
    QCheckBox* mirror =
        NewCheckBox("chkIncludeOptimizedScrapExport",
                    "Optimized pipe will include scrap from optimizing (will override above option if Pipe "
                    "IS Optimized)",
                    [this] { MirrorOptimizedScrap(); });
    optimizedScrapExport_ = mirror;
    // This box and the next are hidden but still bound, so Push and Pull carry their stored values
    // through the window and a save does not lose them.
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

QWidget* TfrmReportOptions::BranchlinesPage() {
    // Like the scrap box on the export page, this one repeats an option bound elsewhere, here
    // CutListIncludeFittings on the weld page. The argument tells MirrorFittings that the click
    // came from the branchline side.
    QCheckBox* fittings = NewCheckBox("chkCutListIncludeFittingsLines", "CutList: Include Fittings (Lines and Welds)",
                                      [this] { MirrorFittings(true); });
    fittingsLines_ = fittings;
    QWidget* optimized = Group(
        "Optimized Options",
        Stack({Check("chkRackLines", "LabelRack"),
               Labelled("LabelRackAmt", Edit("edtRack", "LabelRackAmt", {.maxLength = 6})),
               Check("chkOrdered", "LabelsOrdered"), Check("chkRack4omit", "LabelRack4omit"),
               Labelled("RackShortPipeLen", Edit("edtRackShortPipeMaxLength", "RackShortPipeLen", {.maxLength = 10})),
               Check("chkRackShortPipeGrouped", "RackShortPipeGrouped")}));
    // The optimized and the plain group look alike but are bound to different options:
    // LabelRack4omit and RackShortPipeLen above, Label4omit and LabelShortPipeLen here.
    QWidget* plain = Group("Non-Optimized Option",
                           Stack({Check("chkLabel4omit", "Label4omit"),
                                  Labelled("LabelShortPipeLen",
                                           Edit("edtLabelShortPipeMaxLength", "LabelShortPipeLen", {.maxLength = 10})),
                                  NewLabel("lblLabel4omitGrouped", "Short pipe grouped at end")}));
    // The label list is made before the report list, as orderings_ expects. The colour box is an
    // Opposite one: while ColorTallyIgnore is false it shows a tick, and clearing the tick makes
    // the option true.
    return Page(
        "TabSheetBranchlines",
        Across({Stack({optimized, plain, Check("chkLineCutListLabelOrdering", "LineCutListLabelOrdering"), fittings,
                       Spring()}),
                Ordering(kLabelLine, "grbLineLabelOrdering",
                         {Check("chkOptimizeLineLabel", "LabelOptimize"),
                          Opposite("chkReportOrderColorTallyIgnore", "ColorTallyIgnore")}),
                Stack({CopyButtons(0), Spring()}),
                Ordering(kReportLine, "grbLineReportOrdering", {Check("chkOptimizeLineReport", "ReportOptimize")})}));
}

// The page number counts the pages that have list pairs, not the tabs: 0 is branchlines, 1 nipples
// and 2 welds, so branchlines is 0 here although its tab is 3. It picks the button names and is
// passed on to CopyLists, and it must lie between 0 and 2.
QWidget* TfrmReportOptions::CopyButtons(int page) {
    static constexpr const char* kNames[3][2] = {{"btnLabelToReport", "btnReportToLabel"},
                                                 {"btnNippleLabelToReport", "btnNippleReportToLabel"},
                                                 {"btnWeldLabelToReport", "btnWeldReportToLabel"}};
    QPushButton* toReport = NewButton(kNames[page][0], ">>", [this, page] { CopyLists(page, true); });
    toReport->setToolTip("Copy Label settings to Fab Report Ordering");
    QPushButton* toLabel = NewButton(kNames[page][1], "<<", [this, page] { CopyLists(page, false); });
    toLabel->setToolTip("Copy Fab Report settings to Label Ordering");
    // The panels are called pnlCopy0, pnlCopy1 and pnlCopy2. ApplyRoles hides them through
    // copyButtons_, as the label lists of lines and welds are hidden for the same users.
    copyButtons_.push_back(Panel(qPrintable(QString("pnlCopy%1").arg(page)), Stack({toReport, toLabel})));
    return copyButtons_.back();
}

QWidget* TfrmReportOptions::NipplesPage() {
    // These two boxes have no option behind them and stay hidden. They only fill the place that
    // the optimize boxes take in the ordering groups of the other pages; Push and Pull pass them
    // by.
    QCheckBox* labels = NewCheckBox("chkOptimizeNippleLabel", "Optimized Nipple Labels");
    QCheckBox* reports = NewCheckBox("chkOptimizeNippleReport", "Optimized Nipple Reports");
    labels->setVisible(false);
    reports->setVisible(false);
    // Both length lists are filled from NippleLengthTable, and Pull looks the chosen lengths up in
    // that same table by position. Filling a list from anything else, or sorting it, would make
    // the stored text disagree with the one shown.
    return Page(
        "TabSheetNipples",
        Across(
            {Stack({Labelled("NippleLen", List("cboNipples", "NippleLen", NippleLengthTable()), "(inches)"),
                    Labelled("ShortNippleLen", List("cboShortNipples", "ShortNippleLen", NippleLengthTable()),
                             "(inches)"),
                    Check("chkNipplesAsFab", "NipplesAsFab"), Check("chkNippleMadeonIsFab", "NippleMadeonIsFab"),
                    Check("chkNippleAbbrLoose", "NippleAbbrLoose"),
                    Check("chkFabbedNippleAsLine", "FabbedNippleAsLine"),
                    Check("chkNippleIfAvail", "ExportNippleIfAvail"), Check("chkNippleIfMainSize", "NippleIfMainSize"),
                    Check("chkNippleShortLoose", "NippleShortLoose"),
                    Check("chkNippleLongMakeOn", "ExportNippleLongMakeOn"), Check("chkVorlet", "NippleVorlet"),
                    Spring()}),
             Ordering(kLabelNipple, "grbNippleLabelOrdering", {labels}), Stack({CopyButtons(1), Spring()}),
             Ordering(kReportNipple, "grbNippleReportOrdering", {reports})}));
}

QWidget* TfrmReportOptions::WeldPage() {
    QWidget* combine = Group(
        "Combine Welded and Non-Welded:",
        Across({Check("chkCombineLabels", "CombineLabelWeldsMains"),
                Check("chkCombineTallies", "CombineTallyWeldsMains"), Check("chkCombineFab", "CombineFabWeldsMains"),
                Check("chkCombineCutList", "CombineCutlistWeldsMains")}));
    combine->setToolTip("Not available if Fab Report is Optimized");
    // The length editor is placed without Labelled, so it stands directly beside its check box and
    // its own caption from the option table is not shown.
    QWidget* plain = Group(
        "Non-Optimized Option",
        Stack({Across({Check("chkLabel4omitMains", "Label4omitMains"),
                       Edit("edtLabelShortPipeMaxLengthMains", "LabelShortPipeLenMains", {.maxLength = 10}), Spring()}),
               NewLabel("lblLabel4omitGroupedMains", "Short pipe grouped at end")}));
    // The size row made here is the second of the pair; it mirrors the one on the General page and
    // comes into view together with it. As on the branchline page, the label list is made before
    // the report list, and the two colour boxes show the opposite of their options.
    return Page("TabSheetWelds",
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

QWidget* TfrmReportOptions::HangerPage() {
    QComboBox* rod = List("cboRodLength", "HangerRodCutLength", {"72", "120", "144"});
    // The three lengths are suggestions: other lengths may be typed, up to six characters.
    rod->setEditable(true);
    rod->lineEdit()->setMaxLength(6);
    // A typed length counts as one picked from the list.
    OnValidated(rod->lineEdit(), [this] { Changed("HangerRodCutLength"); });
    QLabel* inches = NewLabel("lblRodInches", "Inch length rod");
    QCheckBox* sortLabel = Check("chkHangerSortLabel", "HangerSortLabel");
    QCheckBox* sortLongest = Check("chkHangerSortLongest", "HangerSortLongest");
    // These two boxes are bound like the others, but a click also writes straight into the options
    // in force, so the new hanger order counts before the window closes. ReadOptions passes
    // context_.report on as the edits to keep, so a click made before a retrieval is found there.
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

QWidget* TfrmReportOptions::SizeGroupingPage() {
    std::vector<LayoutItems> rows = {
        {NewHeading("lblSizeBreak", "Size to start new Group"), NewHeading("lblDefineGroup", "Define Group")}};
    // The grid gets its rows from the table as it stands when the window is built; the ID settles
    // the order of rows with equal SortOrder. The editors and boxes start empty and are filled by
    // ShowSizeBreaks at each reading of the options.
    for (const korvel::Row& row : sorting_.Query("SELECT * FROM SizeNewPages ORDER BY SortOrder, ID")) {
        QLineEdit* size = NewEdit("edtSizeBreak", {.maxLength = 50});
        // The flag records that the user has touched the grid; the box below raises it too.
        OnEdited(size, [this] { sizeBreaksEdited_ = true; });
        QCheckBox* box = NewCheckBox("chkSizeBreak", {});
        OnClick(box, [this] { sizeBreaksEdited_ = true; });
        // The editors share one name, and so do the boxes, so they cannot be told apart by Find.
        // This list is the way to reach them, with the row's ID to tie them to the table.
        sizeBreaks_.push_back({row[sorting::SizeNewPages::ID], size, box});
        rows.push_back({Narrow(8, size), box});
    }
    QWidget* grid = Panel("grdSizeNewPages", Tabular(rows));
    return Page("TabSheetSizeGroupings",
                Across({grid, Stack({Check("chkUseSizeNewPage", "UseSizeNewPage"),
                                     Check("chkUseSizeNewPageHeader", "UseSizeNewPageHeader"),
                                     Check("chkUseSizeNewPageOverride", "UseSizeNewPageOverride"), Spring()})}));
}

QWidget* TfrmReportOptions::PrinterPage() {
    printer_ = NewLabel("lblPrinter");
    printer_->setCursor(Qt::PointingHandCursor);
    printer_->setToolTip("Click to choose the label printer");
    // The label works as a button: its text, set by ShowPrinter, names the printer, and a press on
    // it opens the choice.
    OnMouseDown(printer_, [this] { ChooseLabelPrinter(); });
    // Hidden but bound, so the stored value passes through unchanged. The groove box that follows
    // is hidden too, but has no option behind it.
    QCheckBox* threads = Check("chkIncludeThreadDepthLabels", "IncludeThreadDepthLabels");
    threads->setVisible(false);
    QCheckBox* grooves =
        NewCheckBox("chkIncludeGrooveDepthLabels", "Label output includes \"Check Groove Depth\" labels");
    grooves->setVisible(false);
    QCheckBox* barcodes = Check("chkLabelBarcodeInverse", "LabelBarcodeInverse");
    barcodes->setVisible(false);
    // The box is unbound, so nothing stores it and it starts unchecked each time the window is
    // built. RetrieveFromFile reads it at the moment a file is chosen.
    dots_ = NewCheckBox("chkRetrieveLabelDots",
                        "Retrieve Dots settings from file also (this checkbox setting is not saved in external files "
                        "and always defaults to Un-Checked)");
    // The pattern of the two adjustments includes the minus sign because they may be negative, as
    // in -25; the figures made with Dots take digits alone.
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

QWidget* TfrmReportOptions::BarcodePage() {
    // The Code 39 button takes its caption from an option of its own, yet only the Code 128 button
    // is bound here; Pull reads the other one separately by name. Barcode15 chooses between the
    // two label heights, and each height has its own top, left and height figures in the rows
    // below, so switching does not overwrite the other set.
    QWidget* length = Group(
        "Pipe Length Barcodes",
        Stack({Check("chkBCinclude", "BarcodeInclude"), Check("chkBCincludePipe", "BarcodeIncludePipe"),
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
    // The group is kept in nap_ because its visibility does not follow the role like the rest of
    // the page: ApplyRoles shows it in admin mode or when a flag file is present. The narrow bar's
    // pattern accepts the digits 1 and 2.
    nap_ = Group("Outlets NAP barcode",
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
    // Another hidden box that stays bound, so that its stored value survives the closing of the
    // window.
    QCheckBox* plusLength = Check("chkBCNAPQRPlusLength", "LabelLBLNapQRPlusLength");
    plusLength->setVisible(false);
    QWidget* chop = Group("Weld Chop Saw Cut barcodes on Labels",
                          Stack({Check("chkChopSawInclude", "ChopSawInclude"),
                                 Check("chkChopSawReplacePipeLengthBC", "ChopSawReplacePipeLengthBC"),
                                 Check("chkChopSawInclude4orLess", "ChopSawInclude4orLess")}));
    // ShowBarcodeForms looks up the four ratio editors by these names and rewrites their texts
    // after each Push, so a name changed here must be changed there as well. Direct printing and
    // PDF output each have their own vertical and horizontal ratio.
    QWidget* report = Group(
        "CutList && Fab Report",
        Stack({Check("chkCutlistBarcodes", "CutlistBarcodes"), Check("chkBCShowCodeEnglish", "BCShowCodeEnglish"),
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
    QPushButton* infoButton = NewButton("btnInfo", "Info", [this] { ShowBarcodeInformation(); });
    // The page is built first because it becomes the parent of the information panel, which is not
    // part of the page's layout and so must be sized and placed by hand.
    QWidget* page = Page("TabSheetBarCode", Across({Stack({length, chop, Across({infoButton, Spring()}), Spring()}),
                                                    Stack({nap_, report, plusLength, Spring()})}));
    // Laid over the page, so that reading it takes no room from the window.
    info_ = Named("pnlInfo", new QFrame(page));
    info_->setFrameShape(QFrame::Box);
    // Without its own background the panel would let the controls beneath it show through the
    // text.
    info_->setAutoFillBackground(true);
    Fill(*info_,
         Stack({NewHint("lblInfo",
                        "When using 2 inch high labels, the Zebra printer should automatically calibrate for the label "
                        "stock size.  If your labels do not print correctly on the 2 inch stock, the labels may not be "
                        "compatible with the printer.\nThe Barcode definitions allow you to customize the one "
                        "dimenstional barcodes.  The values are in Dots where there are usually 8 dots per mm printed. "
                        "Thus a 1.5 inch tall label will be able to hold no more than 305 dots vertically.  Since the "
                        "barcode is printed below the normal text on a 2 inch label in the bottom half inch, the top "
                        "should be between 300 and 400 when selecting that stock dimension.  A 76 dot high barcode "
                        "would be about 3/8 inch.  102 about 1/2 inch."),
                ButtonRow({}, {NewButton("btnCloseInfo", "Close", [this] { info_->hide(); })})}),
         8);
    info_->hide();
    return page;
}

void TfrmReportOptions::ShowBarcodeInformation() {
    const QPoint at(192, 24);
    QWidget& page = *info_->parentWidget();
    // The panel is at most 560 wide and keeps 8 free at the right edge: a page 700 wide gives 700
    // - 192 - 8 = 500, and one 900 wide would give 700, so 560 is used.
    info_->setFixedWidth(std::min(560, page.width() - at.x() - 8));
    // The text wraps, so its height depends on the width, which must be fixed first. Both are
    // worked out at each opening, as the page may have changed size since.
    info_->setFixedHeight(info_->heightForWidth(info_->width()));
    info_->move(at);
    // Raising puts the panel above the controls it overlaps.
    info_->raise();
    info_->show();
}

QWidget* TfrmReportOptions::SchedulePage() {
    controlled_ = NewLabel("lblZazAdiziControlled", "Job Schedule options controlled by ZazAdizi program");
    SetColors(*controlled_, {}, Qt::red);
    folderLink_ = NewLabel("lblZazAdiziFolderPath", "Click here to adjust database location");
    folderLink_->setToolTip("Click to change");
    folderLink_->setCursor(Qt::PointingHandCursor);
    // The link appears once ShowJobWeldSize has a job, since the location it adjusts belongs to
    // the job's warehouse.
    folderLink_->setVisible(false);
    OnMouseDown(folderLink_, [this] { AdjustScheduleLocation(); });
    branch_ = NewLabel("lblBranch");
    // The grid starts out empty; ShowMen, called at each reading of the options, is responsible
    // for the crews in it.
    men_ = Named("grdMPA", new QWidget);
    men_->setLayout(new QGridLayout);
    return Page("TabSheetZazAdizi",
                Stack({branch_, Group("Branchlines", Check("chkSchedCombineLinesNipples", "SchedCombineLinesNipples")),
                       Group("Welds and Mains", Check("chkSchedCombineWeldMains", "SchedCombineWeldMains")),
                       controlled_, folderLink_, Group("  Men Per Area", men_)}));
}

QWidget* TfrmReportOptions::XmlPage() {
    url_ = NewLabel("lblURL");
    QRadioButton* real = NewRadio("rdoURLreal", "Real");
    QRadioButton* test = NewRadio("rdoURLtest", "Testing");
    // Pair is used in place of Radios because the two buttons are laid out here, in a panel named
    // pnlURL; Radios would have made a panel called pnlURLreal. The first button stands for
    // XMLURLReal being true.
    controls_.Pair(real, test, "XMLURLReal");
    QLineEdit* name = Edit("edtXMLSupplierPartyName", "XMLSupplierPartyName_Test4");
    QLineEdit* address = Edit("edtXMLURL", "XMLURL_Test2");
    // The address shown above the editors follows the typing, and does not wait until the editor
    // is left.
    OnEdited(address, [this] { ShowAddressInForce(); });
    testing_ = Panel("pnlXMLTesting", Fields({{"XML SupplierParty Name", name}, {"XML URL", address}}));
    QPushButton* branches = NewButton("btnBranches", "Show Warehouse locations",
                                      [this] { context_.windows.Open(EditBranches{.warehouseInfoMode = true}); });
    branches->setToolTip("Show Korvel branches and allow Brennic Warehouse changes");
    // The button is shown only when some part of the program provides the window it opens. This is
    // asked once, while the page is built, so the provider must be registered before the options
    // window is created. The mapping button follows the same rule.
    branches->setVisible(context_.windows.Offers<EditBranches>());
    QPushButton* mapping = NewButton("btnBranchAssign", "Show Brennic Mapping",
                                     [this] { context_.windows.Open(OpenMaterialTable{.pickMode = true}); });
    mapping->setToolTip("Show the Material table with Brennic data");
    mapping->setVisible(context_.windows.Offers<OpenMaterialTable>());
    return Page("TabSheetXML", Stack({Across({NewLabel("lblXMLurl", "XML URL"), url_, Spring()}),
                                      Panel("pnlURL", Across({real, test, Spring()})), testing_,
                                      Across({branches, mapping, Spring()})}));
}

QLayout* TfrmReportOptions::BottomRow() {
    // The two retrieve boxes are preferences and not report options: a click takes effect at once,
    // outside Pull and Store. They decide what later retrievals include, and the note in the
    // retrieval message depends on the barcode one.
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
    // Retrieving from the job uses job_, so the button stays hidden until ShowJobWeldSize has set
    // it.
    jobRetrieve_->setVisible(false);
    QPushButton* retrieve = NewButton("btnRetrieve", "Retrieve from File", [this] { RetrieveFromFile(); });
    retrieve->setToolTip("Allows retreiving settings from an .OPT file");
    retrieve->setVisible(context_.windows.Offers<SelectFile>());
    QPushButton* save = NewButton("btnSave", "Save to File", [this] { SaveToFile(); });
    save->setToolTip("Will save settings to an .OPT file");
    // The button answers Cancel, but that discards nothing: closing the window runs Commit
    // whatever the answer was.
    QPushButton* exit = NewAnswerButton("btnAbort", "Exit", Answer::Cancel);
    exit->setToolTip("Exit options, saving current settings");
    SetBold(*exit);
    return ButtonRow({help, jobRetrieve_, retrieve, save, Stack({retrieveBarcodes_, retrieveListing_})}, {exit});
}

}  // namespace korvel
