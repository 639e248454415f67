// The bundling window's controls, grid columns and the colours of the kinds of piece.
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "bundling/pieces.h"
#include "bundling/scheduler_link.h"
#include "bundling/tag_lists.h"
#include "bundling/ui/bundling_form.h"
#include "bundling/ui/bundling_report_pages.h"
#include "core/colors.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/ui/cell_styles.h"
#include "core/ui/report_output.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/mod_db.h"
#include "platform/db/data_set.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_layout.h"
#include "platform/ui/grid/grid_selection.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/layouts.h"
#include "platform/ui/text_rules.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {

namespace {

/// The shop's colours of the kinds of piece, as the legend shows them.
QColor Rgb(int red, int green, int blue) {
    return QColor(red, green, blue);
}

// One rule of the colour table. The weld size is handed to the test rather than stored in it,
// because the table is constant while that size follows the job that is open.
struct KindColour {
    std::function<bool(const Row&, double weldSize)> is;
    QColor colour;
};

// The order is the precedence, since KindColourOf stops at the first test that passes. A hanger
// that also has welds takes the hanger colour, and a welded piece of a large size takes the welds
// colour, so moving an entry changes how pieces of two kinds look.
const KindColour kKindColours[] = {
    {[](const Row& r, double) { return r[BundlingLine::SecType] == SecType::Hanger; }, Rgb(0xEE, 0x86, 0x77)},
    {[](const Row& r, double) { return r[BundlingLine::SecType] == SecType::Assembly; }, Rgb(0xB9, 0xAF, 0x9B)},
    {[](const Row& r, double) { return SecType2Or12(r); }, Rgb(0xE8, 0xDD, 0x95)},
    {[](const Row& r, double) { return r[BundlingLine::Welds]; }, Rgb(0xB1, 0xD5, 0x97)},
    {[](const Row& r, double weldSize) {
         // Either condition is enough. With a weld size of 2.5, a piece of size 3 passes by its
         // size alone, while one of size 2 passes only when MainFab is set.
         return r[BundlingLine::MainFab] || VarToFloatParsed(r.Get(BundlingLine::SizeP)) >= weldSize;
     },
     Rgb(0x32, 0xFC, 0xDE)},
};

QColor KindColourOf(const Row& row, double weldSize) {
    for (const KindColour& kind : kKindColours)
        if (kind.is(row, weldSize))
            return kind.colour;
    // A row that no test claims stays white, so it looks like a plain cell.
    return Qt::white;
}

// A column as it is declared before any scaling. The name is the key by which GridSpec adds
// special behaviour and SetGridPoints finds the column again; the width is meant for the window's
// own type. A maxLength of 0 stands on the columns that cannot be edited.
struct ShownColumn {
    const char* name;
    const char* field;
    const char* caption;
    bool editable;
    int maxLength;
    int width;
    bool shown = true;
};

// The columns are added to the grid in this order. Those with a final false are still created,
// only not visible, so they can be shown later without building the grid again. A name changed
// here must also be changed in GridSpec, which compares names as text and would otherwise silently
// drop the column's hint, style or validation.
const ShownColumn kColumns[] = {
    {"colBundlingTag", "BundlingTag", "Bundle", true, 5, 60},
    {"colPipeCode", "PipeCode", "Code", false, 0, 80},
    {"colPipeFinish", "PipeFinish", "Pipe Finish", false, 0, 80},
    {"colLabel", "Label", "Label", false, 0, 70},
    {"colSizeP", "SizeP", "Size", false, 0, 50},
    {"colFeet", "Feet", "Feet", false, 0, 45},
    {"colsInch", "sInch", "Inch", false, 0, 50},
    {"colAbbr", "Abbr", "Abbr", false, 0, 60, false},
    {"colColorCode", "ColorCode", "Color Code", false, 0, 80},
    {"colEndOp", "EndOp", "End Op", false, 0, 55},
    {"colPipeSortOrder", "PipeSortOrder", "Group", false, 0, 55},
    {"colBinLoc", "BinLoc", "Initial", true, 3, 50},
    {"colWelds", "Welds", "Welds", false, 0, 45, false},
    {"colMainFab", "MainFab", "Main Fab", false, 0, 45, false},
    {"colFitMadeOn", "FitMadeOn", "FitMadeOn", false, 0, 45, false},
    {"colSortOrder", "SortOrder", "SortOrder", false, 0, 45, false},
    {"colID", "ID", "ID", false, 0, 45, false},
    {"colSentToZazAdizi", "SentToZazAdizi", "SentToZazAdizi", false, 0, 45, false},
    {"colSecType", "SecType", "SecType", false, 0, 45, false},
    {"colDesc", "Desc", "Desc", false, 0, 80, false},
    {"colSize1", "Size1", "Size1", false, 0, 45, false},
    {"colSize2", "Size2", "Size2", false, 0, 45, false},
    {"colSize3", "Size3", "Size3", false, 0, 45, false},
    {"colSize4", "Size4", "Size4", false, 0, 45, false},
};

const QColor kUnsentColour(0xF7, 0x9F, 0xBA);
/// What the Bundle box lets the user type: at most five characters that the tag lists can hold.
constexpr char kBundleBoxMask[] = "[^|`:]{0,5}";

}  // namespace

// The box is told of the stored text before the text is set, because its mask stops at five
// characters and a stepped tag such as BDL100 has six. The prefix and step buttons go through here
// for that reason.
void TfrmBundling::SetTag(const QString& tag) {
    KeepStoredText(*edtTag_, tag);
    edtTag_->setText(tag);
}

// Auto Assign stands out from the buttons beside it in the colour of the mode buttons.
QPushButton* TfrmBundling::AutoAssignControl() {
    QPushButton* control =
        NewButton("lblAutoAssign", "Auto Assign, incrementing Bundle after each Qty", [this] { AutoAssignClick(); });
    SetColors(*control, QColor(219, 166, 117));
    return control;
}

// Creates the controls first and arranges them at the end. BuildOutputControls and
// BuildSortControls must run before SetBody, which places grpOutput_, btnBitRip_, btnProject_,
// btnSort_ and lblSort_ by pointer; until then these are null. The grid likewise has to exist
// before GridArea is called.
void TfrmBundling::BuildLayout() {
    // The tag lists keep tags and initials between "|", backquote and ":": those cannot be typed.
    // Typing stops at five characters, but ">" may step a tag past them (BDL99 gives BDL100), which stays whole.
    edtTag_ = Narrow(6, NewEdit("edtTag", {.upperCase = true, .mask = kBundleBoxMask}));
    edtTag_->setAlignment(Qt::AlignCenter);
    edtAssignQty_ = NewEdit("edtAssignQty", {.upperCase = true, .maxLength = 5});
    edtAssignQty_->setText("1");
    edtInit_ = NewEdit("edtInit", {.upperCase = true, .maxLength = 3, .mask = kInitialsTextMask});
    // The check runs when the box is validated, not at each key, so a half-typed number is left
    // alone.
    OnValidated(edtAssignQty_, [this] { edtAssignQty_->setText(ValidPiecesText(edtAssignQty_->text())); });
    // The click handler copies the text pointer, since this lambda's own parameters are gone by
    // the time of a click; the pointer stays good because the callers pass string literals. The
    // next tag is worked out from the pieces as they are at the click, and the focus then goes to
    // the grid so that tagging can go on.
    const auto prefix = [this](const char* name, const char* text) {
        QPushButton* button = NewButton(name, text, [this, text] {
            SetTag(NextTagForPrefix(pieces_, text));
            grid_->setFocus();
        });
        button->setToolTip(QString("Set Bundle with next %1 prefix").arg(text));
        return button;
    };
    // Returns the button it was given, so that a hint can be added in the middle of the layout
    // list below.
    const auto hinted = [](QPushButton* button, const char* hint) {
        button->setToolTip(hint);
        return button;
    };
    chkUnTagged_ = NewCheckBox("chkUnTagged", "Show only UnBundled pipes", [this] { Requery(); });
    chkUnTagged_->setChecked(true);
    lblStatus_ = NewLabel("lblProcessing");
    grid_ = new Grid("grdLineLabel", this);
    QWidget* gridArea = GridArea();
    btnRefresh_ = NewButton("btnRefresh", "Refresh", [this] { RefreshClick(Qt::LeftButton); });
    btnRefresh_->setToolTip(
        "Refresh the data, mostly used to show only UnBundled entries when that option is selected");
    // A button's ordinary click answers to the left mouse button only. With this policy Qt sends a
    // signal for the right button instead of opening a menu, and that signal starts the fuller
    // refresh.
    btnRefresh_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(btnRefresh_, &QWidget::customContextMenuRequested, this,
                     [this] { RunGuarded([this] { RefreshClick(Qt::RightButton); }); });
    BuildOutputControls();
    BuildSortControls();
    chkLocalCopy_ = NewCheckBox("chkLocalCopy", "Local copy", [this] { LocalCopyClick(); });
    chkLocalCopy_->setVisible(!context_.folders.sharedExe);
    btnExit_ = NewButton("btnExit", "Exit", [this] { ExitClick(); });
    lblVersion_ = NewLabel("lblVersion", "Version: " + context_.program.FullVersion() + "  (" + UserKind() + " user)");
    QLabel* lblBeta = NewLabel("lblBeta", " BETA ");
    SetColors(*lblBeta, Qt::yellow, Qt::black);
    lblBeta->setVisible(context_.program.betaBuild);
    AddToCaptionBar(lblBeta);
    AddToCaptionBar(lblVersion_);
    lblPleaseExit_ = NewLabel("lblPleaseExit", "Please Exit");
    SetColors(*lblPleaseExit_, Qt::red, Qt::white);
    lblPleaseExit_->setContentsMargins(8, 0, 8, 0);
    lblPleaseExit_->setCursor(Qt::PointingHandCursor);
    lblPleaseExit_->hide();
    // A click on the warning takes the same way out as the Exit button, which is why the label has
    // a hand cursor.
    OnMouseDown(lblPleaseExit_, [this] { ExitClick(); });
    AddToCaptionBar(lblPleaseExit_);
    // The tagging row lies on top; below it the grid takes the spare width and height beside a
    // column of controls. The step buttons read the box through Tag(), so the value is trimmed and
    // in capitals before it is stepped. The sort and PDF groups are absent on purpose, as they
    // float above this layout.
    SetBody(Stack(
        {Across({Captioned("Bundle", edtTag_),
                 hinted(NewButton("btnTagDn", "<", [this] { SetTag(TagDown(Tag())); }), "Will decrement Bundle value"),
                 hinted(NewButton("btnTagUp", ">", [this] { SetTag(TagUp(Tag())); }), "Will increment Bundle value"),
                 prefix("btnBDL", "BDL"), prefix("btnBAG", "BAG"), prefix("btnBOX", "BOX"),
                 Captioned("Pieces", edtAssignQty_),
                 hinted(NewButton("btnAssign", "Assign", [this] { AssignClick(); }),
                        "Click to assign the Bundle value to the next entries defined by Qty"),
                 AutoAssignControl(), Spring(), Captioned("Initials", edtInit_)}),
         Grow(
             Across({Grow(gridArea), Stack({chkUnTagged_, Across({btnSort_, lblSort_}), btnRefresh_, BuildAssignModes(),
                                            grpOutput_, Across({btnBitRip_, btnProject_}), chkLocalCopy_, Spring(),
                                            lblStatus_, BuildSchedulerControls(), btnExit_, LegendPanel()})}))}));
    resize(1100, 700);
}

// The "Sort Order" group floats over the window while it is open.
void TfrmBundling::BuildSortControls() {
    btnSort_ = NewButton("btnSort", "Sort Order", [this] { SortClick(); });
    lblSort_ = NewLabel("lblSort");
    chkUseOptimize_ = NewCheckBox("chkUseOptimize", "Use Optimized settings");
    grpSort_ =
        Group("Sort Order",
              Stack({NewButton("btnSortLabel", "Label Output", [this] { RunGuarded([this] { SortLabelClick(); }); }),
                     chkUseOptimize_, NewButton("btnSortEntry", "Entry Order", [this] { SortEntryClick(); })}),
              "grpSort");
    // The group belongs to no layout, so the window is made its parent directly; this places it
    // inside the window and lets the window delete it.
    grpSort_->setParent(this);
    SetColors(*grpSort_, Qt::cyan, Qt::black);
    // Without a filled background the controls beneath the floating group would show through it.
    grpSort_->setAutoFillBackground(true);
    // A child that is not hidden here would appear together with the window.
    grpSort_->hide();
}

QString TfrmBundling::UserKind() const {
    // Admin mode is tested first, so a user with both roles is shown as Admin; a user with neither
    // is shown as Branch.
    if (context_.roles.adminMode)
        return "Admin";
    return context_.roles.managerMode ? "Manager" : "Branch";
}

void TfrmBundling::BuildOutputControls() {
    edtOutputTag_ = NewEdit("edtOutputTag", {.upperCase = true});
    edtOutputTag_->setText("ALL");
    // An empty box would leave the output without a stated choice, so it turns back into ALL.
    // Three blanks become ALL, while " BDL1 " becomes "BDL1". The filter, the proposed PDF name
    // and the report all read this box.
    OnValidated(edtOutputTag_, [this] {
        const QString tag = edtOutputTag_->text().trimmed();
        edtOutputTag_->setText(tag.isEmpty() ? "ALL" : tag);
    });
    chkOutputTagOrder_ = NewCheckBox("chkOutputTagOrder", "Order by Bundle");
    chkCoverSheet_ = NewCheckBox("chkCoverSheet", "Cover Sheet");
    chkSortByType_ = NewCheckBox("chkSortByType", "Sort by Type");
    chkShowAbbr_ = NewCheckBox("chkShowAbbr", "Show Abbr Column", [this] { ShowAbbrClick(); });
    grpOutput_ = Group(
        "Output",
        Stack({Captioned("Bundle", edtOutputTag_), chkOutputTagOrder_, chkCoverSheet_, chkSortByType_, chkShowAbbr_,
               Across({NewButton("btnPDF", "PDF", [this] { PdfClick(); }),
                       NewButton("btnPrint", "Print", [this] { PrintClick(); })}),
               NewButton("btnIDPage", "ID Page", [this] { IdPageClick(); })}),
        "grpOutput");
    // Left empty here, because PdfClick proposes a name each time the group is opened.
    edtPDFfile_ = NewEdit("edtPDFfile");
    // This box and the label below take turns: CopyWeights shows the one and hides the other,
    // depending on whether the job has weights.
    chkReportWeights_ = NewCheckBox("chkReportWeights", "Include bundle weights");
    lblNoWeights_ = NewLabel("lblNoWeights", "No Weights exist in this job");
    // Qt reads a single ampersand in a caption as a shortcut mark; the doubled one is shown as one
    // "&".
    chkCombineLinesNipples_ = NewCheckBox("chkCombineLinesNipples", "Combine Lines && Nipples");
    chkCombineWeldMains_ = NewCheckBox("chkCombineWeldMains", "Combine Welded && NonWelded");
    grpPrint_ = Group("PDF creation",
                      Stack({Captioned("File Name", edtPDFfile_), chkReportWeights_, lblNoWeights_,
                             chkCombineLinesNipples_, chkCombineWeldMains_,
                             Across({NewButton("btnProceed", "Proceed", [this] { ProceedClick(); }),
                                     NewButton("btnAbort", "Abort", [this] { AbortClick(); })})}),
                      "grpPrint");
    // The group floats over the window, centred on it, while it is open.
    grpPrint_->setParent(this);
    grpPrint_->setAutoFillBackground(true);
    grpPrint_->hide();
    btnBitRip_ = NewButton("btnBitRip", "BitRip", [this] { RunGuarded([this] { BitRipTestClick(); }); });
    btnProject_ = NewButton("btnProject", "Project", [this] { RunGuarded([this] { ProjectTestClick(); }); });
    // Both buttons are created for every user, since BuildLayout places them in any case, and are
    // merely hidden outside developer mode.
    btnBitRip_->setVisible(context_.flags.developerMode);
    btnProject_->setVisible(context_.flags.developerMode);
}

// The widths below suit the window's own type; a larger grid type scales them by the width of its figures.
int TfrmBundling::GridColumnWidth(int width) const {
    const QString figures = "0123456789";
    // The ratio compares the width of ten figures in the grid's type with the same figures in the
    // window's type. If they measure 100 and 80, the scale is 1.25 and a width of 50 becomes 62.5,
    // rounded up to 63. At 64 against 80 the ratio of 0.8 is raised to 1, so smaller type never
    // narrows a column.
    const double scale =
        QFontMetricsF(grid_->font()).horizontalAdvance(figures) / QFontMetricsF(font()).horizontalAdvance(figures);
    return static_cast<int>(std::ceil(width * std::max(1.0, scale)));
}

// The font has to be set before the widths are worked out, because GridColumnWidth measures the
// grid's current font.
void TfrmBundling::SetGridPoints(int points) {
    QFont font = grid_->font();
    font.setPointSize(points);
    grid_->setFont(font);
    if (grid_->LevelCount() == 0)
        return;  // The columns are made at this type.
    // Each width starts again from the table and not from the column's present width, so repeated
    // font steps do not add up rounding. A width the user dragged is replaced as well.
    for (const ShownColumn& shown : kColumns)
        grid_->Level().Column(shown.name).width = GridColumnWidth(shown.width);
    // The widths are written straight into the columns, so the scroll range and the picture are
    // brought up to date explicitly.
    grid_->Layout().UpdateScrollBars();
    grid_->viewport()->update();
}

// Turns the column table into the grid's specification and hangs the special behaviour on single
// columns by name. The widths are measured in the font the grid has at this moment, so a type size
// set before the grid has levels is taken up here.
GridViewSpec TfrmBundling::GridSpec() {
    GridViewSpec spec{.name = "tvLineLabel", .options = {.editable = true, .multiSelect = true, .draggable = true}};
    for (const ShownColumn& shown : kColumns) {
        GridColumn column{.name = shown.name,
                          .field = QString(shown.field),
                          .caption = shown.caption,
                          .width = GridColumnWidth(shown.width),
                          .readOnly = !shown.editable,
                          .rules = {.upperCase = true, .maxLength = shown.maxLength}};
        column.visible = shown.shown;
        // The name is wrapped in a QString because comparing two character pointers would compare
        // addresses, not text.
        if (QString(shown.name) == "colAbbr")
            column.hint = [](const Row& row) { return AbbrHint(row); };
        // The Label cell marks a piece whose tag and sent mark disagree.
        if (QString(shown.name) == "colLabel" && context_.flags.bundlingMode)
            column.style = [](const GridCell& cell) -> std::optional<CellStyle> {
                // The two sides are equal exactly when something is unsent. Tag "BDL1" with the
                // mark off gives false and false, so it is coloured; an emptied tag with the mark
                // still on gives true and true, also coloured. A tag already sent, or no tag and
                // no mark, differs and stays plain. Assemblies are left out altogether.
                if (cell.row[BundlingLine::SecType] != SecType::Assembly &&
                    cell.row.Trimmed(BundlingLine::BundlingTag).isEmpty() == cell.row[BundlingLine::SentToZazAdizi])
                    return CellStyle{.background = kUnsentColour, .text = Qt::black, .bold = true};
                return std::nullopt;
            };
        // The weld size is read through the window whenever a cell is styled, so a size set after
        // the grid was built still takes effect.
        if (QString(shown.name) == "colBundlingTag" || QString(shown.name) == "colSizeP")
            column.style = [this](const GridCell& cell) { return CellStyleOf(cell); };
        if (QString(shown.name) == "colBundlingTag")
            column.validate = [](QString& text) {
                // The text is trimmed in place, so what is checked is also what the caller gets
                // back.
                text = text.trimmed();
                return TagTextAllowed(text);
            };
        if (QString(shown.name) == "colBinLoc")
            column.validate = [](QString& text) {
                text = text.trimmed();
                return InitialsTextAllowed(text);
            };
        // The specification receives a copy, so everything about the column must be set before
        // this line.
        spec.columns.push_back(column);
    }
    return spec;
}

// A Bundle cell being typed into takes the program's highlight; the kinds' colours are for the cells at rest.
QColor TfrmBundling::KindColour(const Row& row) const {
    // Uses the same table as the grid's cells, so that a kind has one colour wherever it is shown.
    return KindColourOf(row, weldSize_);
}

std::optional<CellStyle> TfrmBundling::CellStyleOf(const GridCell& cell) const {
    // The cell being edited is settled first, so no kind colour can lie behind typed text. In a
    // Size cell, or outside the focused row, no style is returned.
    if (cell.editing)
        return cell.focusedRow && cell.column.name == "colBundlingTag"
                   ? std::optional(StyleOf(context_.colors.legend.focusedRow))
                   : std::nullopt;
    // Only the Bundle cell shows the focus. The Size cell of the same row falls through to the
    // line below and keeps its kind colour, so the kind stays readable on the focused row.
    if (cell.focusedRow && cell.column.name == "colBundlingTag")
        return CellStyle{.background = QColor(Qt::darkBlue), .text = Qt::white};
    return CellStyle{.background = KindColourOf(cell.row, weldSize_), .text = Qt::black};
}

}  // namespace korvel
