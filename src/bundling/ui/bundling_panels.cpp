// The bundling window's ways to find pieces: the pipe-code and pipe-group panels over the grid, the legend buttons,
// the Bundling Summary with a button per tag, the navigation and size buttons beside the grid, and the label
// service's review of the job's project.
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "bundling/ui/bundling_form.h"
#include "bundling/ui/button_flow.h"
#include "core/requests/review_tracking.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_client.h"
#include "data/bitrip/bitrip_project.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/part_names.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/progress.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_layout.h"
#include "platform/ui/grid/grid_selection.h"
#include "platform/ui/help.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

const QColor kDefault(219, 166, 117);
const QColor kHot(217, 211, 145);
const QColor kPressed(232, 183, 13);
const QColor kChosen(0, 255, 0);
const QColor kDisabled(192, 192, 192);
const QColor kNotCurrent(0xC0, 0xC0, 0xC0);

// A pitch of 40 for buttons 36 high leaves 4 pixels between rows; the summary below keeps the same
// gap with 32 and 28.
constexpr FlowGeometry kPanelFlow{.button = {96, 36}, .firstTop = 2, .rowPitch = 40, .extraHeight = 3};
constexpr FlowGeometry kSummaryFlow{.button = {77, 28}, .firstTop = 0, .rowPitch = 32, .extraHeight = 0};

// The colours go in by position: %1 and %2 come from the caller, %3 to %5 are the shared hot,
// pressed and disabled colours. A change in the order of the arguments swaps colours without any
// error.
QString ButtonStyle(const QColor& normal, const QColor& text) {
    return QString(
               "QPushButton { background: %1; color: %2; border: 1px solid #8a6a4a; }"
               "QPushButton:hover { background: %3; }"
               "QPushButton:pressed { background: %4; }"
               "QPushButton:disabled { background: %5; color: #606060; }")
        .arg(normal.name(), QColor(text).name(), kHot.name(), kPressed.name(), kDisabled.name());
}

/// The panel colours: `normal` at rest, and the shop's hot and pressed colours under the mouse.
void PaintButton(QPushButton& button, const QColor& normal, const QColor& text = Qt::black) {
    button.setStyleSheet(ButtonStyle(normal, text));
    button.setCursor(Qt::PointingHandCursor);
}

// The button has no parent when it is returned; the callers hand it to a ButtonFlow and connect
// its click themselves.
QPushButton* PanelButton(const QString& caption, int fontSize) {
    auto* button = new QPushButton(caption);
    QFont font = button->font();
    font.setPointSize(fontSize);
    button->setFont(font);
    return button;
}

/// "|a|b|" holds "b".
bool ListHolds(const QString& list, const QString& item) {
    // The bars on both sides make this a match of the whole item: looking for "12" in "|112|"
    // finds nothing, because "|12|" is not in it.
    return list.contains("|" + item + "|");
}

// Each item brings both its bars, so adding 5, 7 and 5 again to an empty list gives "|5||7|".
// ListHolds depends on this form.
void AddOnce(QString& list, const QString& item) {
    if (!ListHolds(list, item))
        list += "|" + item + "|";
}

// One legend button: the object name by which ShowLegend finds it again, its caption, a hint that
// may be empty, and the test that picks its pieces. The test is a plain function pointer, so its
// lambda can't capture anything.
struct LegendKind {
    const char* name;
    const char* caption;
    const char* hint;
    bool (*is)(const Row&);
};

// The order is relied on elsewhere: ShowLegend keeps its enabled flags and sample values in arrays
// with the same order, LegendPanel lays the buttons out by index and hides the last one. A new
// kind, or a changed order, must be carried through all of these.
const LegendKind kLegendKinds[] = {
    {"btnLegendLine", "Line", "Go to first Line pipe that's not MadeOn",
     [](const Row& row) { return row[BundlingLine::SecType] == SecType::LinePipe; }},
    {"btnLegendNipple", "Nipple", "Go to first MadeOn pipe",
     [](const Row& row) { return row[BundlingLine::SecType] == SecType::Nipple; }},
    {"btnLegendMain", "Main", "Go to first Main pipe without welds",
     [](const Row& row) { return row[BundlingLine::SecType] == SecType::MainPipe; }},
    {"btnLegendWeld", "Weld", "Go to first Weld pipe", [](const Row& row) { return bool(row[BundlingLine::Welds]); }},
    {"btnLegendHanger", "Hanger", "", [](const Row& row) { return row[BundlingLine::SecType] == SecType::Hanger; }},
    {"btnLegendAssembly", "Assembly", "",
     [](const Row& row) { return row[BundlingLine::SecType] == SecType::Assembly; }},
};

}  // namespace

// The panels stand over the grid, the summary under it, and the buttons that move in it beside it.
QWidget* TfrmBundling::GridArea() {
    SetHelpPage("Bundling.htm");
    pnlPipeCodes_ = new ButtonFlow("pnlPipeCodes", kPanelFlow);
    pnlPipeGroups_ = new ButtonFlow("pnlPipeGroups", kPanelFlow);
    chkShowPipeCodes_ = NewCheckBox("chkShowPipeCodes", "Show Pipe Codes", [this] { ShowPanelsClick(); });
    chkShowPipeGroups_ = NewCheckBox("chkShowPipeGroups", "Show Pipe Groups", [this] { ShowPanelsClick(); });
    chkShowPipeCodes_->setChecked(true);
    chkShowPipeGroups_->setChecked(true);
    summaryFlow_ = new ButtonFlow("ScrollBoxSummary", kSummaryFlow);
    // One style for all the summary's buttons: a job may have a great many tags.
    summaryFlow_->setStyleSheet(ButtonStyle(Qt::white, Qt::black));
    auto* scroll = new QScrollArea;
    scroll->setWidget(summaryFlow_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QPushButton* summary = NewButton("btnSummary", "Summary", [this] { SummaryClick(); });
    summary->setToolTip("Recalculate \"Bundling Summary\" values");
    grpSummary_ = Group("Bundling Summary", Across({Grow(scroll), summary}), "grpBundlingSummary");
    grpSummary_->setAutoFillBackground(true);
    // Builds one narrow button for the column beside the grid; the fixed width of 30 keeps that
    // column the same whatever the caption.
    const auto image = [this](const char* name, const char* text, const char* hint, Action action) {
        QPushButton* button = NewButton(name, text, std::move(action));
        button->setToolTip(hint);
        button->setFixedWidth(30);
        return button;
    };
    QWidget* navigation =
        Panel("pnlNavigation",
              Stack({image("imgFirstRecord", "|<", "First", [this] { MoveToEnd(false); }),
                     image("imgPgUp", "<<", "Scroll a Page Up", [this] { PageMove(-1); }), Spring(),
                     image("imgFontSizeUp", "A+", "Increase Grid Font size", [this] { FontStep(2); }),
                     image("imgRowHeightLarger", "+", "Make data rows larger", [this] { RowHeightStep(8); }),
                     image("imgRowHeightSmaller", "-", "Make data rows smaller", [this] { RowHeightStep(-8); }),
                     image("imgFontSizeDn", "A-", "Decrease Grid Font size", [this] { FontStep(-2); }), Spring(),
                     image("imgHelp", "?", "Help", [this] { ShowHtmlHelp(this, "Bundling.htm"); }),
                     image("imgPgDn", ">>", "Scroll a Page Down", [this] { PageMove(1); }),
                     image("imgLastRecord", ">|", "Last", [this] { MoveToEnd(true); })}));
    // With this policy Qt emits customContextMenuRequested in place of calling the grid's own
    // context menu handler, so a right click ends up in GridMenu.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid_, &QWidget::customContextMenuRequested, this, [this](QPoint at) { GridMenu(at); });
    return Panel("pnlGridArea", Stack({Across({chkShowPipeCodes_, chkShowPipeGroups_, Spring()}), pnlPipeCodes_,
                                       pnlPipeGroups_, Grow(Across({Grow(grid_), navigation})), grpSummary_}));
}

QWidget* TfrmBundling::LegendPanel() {
    LayoutItems buttons;
    // The index is captured by value in each click handler and leads LegendClick back to the same
    // entry of kLegendKinds.
    for (std::size_t kind = 0; kind < std::size(kLegendKinds); ++kind) {
        const LegendKind& legend = kLegendKinds[kind];
        QPushButton* button = NewButton(legend.name, legend.caption, [this, kind] { LegendClick(kind); });
        if (*legend.hint)
            button->setToolTip(legend.hint);
        // The Assembly button is shown by the presentation once the job is known to hold assemblies.
        if (kind == std::size(kLegendKinds) - 1)
            button->hide();
        buttons.push_back(button);
    }
    btnBitRipReview_ =
        NewButton("btnBitRipReview", "BitRip Review", [this] { RunGuarded([this] { BitRipReviewClick(); }); });
    // Hidden until ShowLegend finds that BitRip is connected or a review is offered.
    btnBitRipReview_->hide();
    return Panel("pnlLegend",
                 Stack({Tabular({{buttons[0], buttons[1], buttons[2]}, {buttons[3], buttons[4], buttons[5]}}),
                        btnBitRipReview_}));
}

// The legend follows the section and what the job holds; its buttons wear the colours of the pieces they find.
void TfrmBundling::ShowLegend() {
    const LegendOff& off = start_.legendOff;
    const int section = static_cast<int>(start_.section);
    const bool hasAssemblies = HasKind(SecType::Assembly);
    // In the order of kLegendKinds. Hanger needs both the section's consent and a hanger in the
    // job; Assembly needs an assembly in the job and section 9, 10 or 11.
    const bool enabled[] = {!off.line,
                            !off.nipple,
                            !off.main,
                            !off.weld,
                            !off.hanger && HasKind(SecType::Hanger),
                            hasAssemblies && (section == 9 || section == 10 || section == 11)};
    for (std::size_t kind = 0; kind < std::size(kLegendKinds); ++kind) {
        auto* button = findChild<QPushButton*>(kLegendKinds[kind].name);
        // The sample row exists just to be coloured: passing it to KindColour gives the button the
        // colour which that function gives a piece with the same values, so the colours needn't be
        // listed a second time. It is not written to the job here.
        Row sample = job_->NewRow("BundlingLine");
        // Picked by the index of the kind: Weld is kind 3 and gets section type 3 with Welds set,
        // while Main is kind 2 and gets type 4 with MainFab set.
        sample.Set(BundlingLine::SecType, std::array{1, 2, 4, 3, 6, 11}[kind]);
        sample.Set(BundlingLine::Welds, kind == 3);
        sample.Set(BundlingLine::MainFab, kind == 2);
        SetColors(*button, KindColour(sample), Qt::black);
        button->setEnabled(enabled[kind]);
    }
    // Without assemblies the button goes away altogether; with them, but in another section, it
    // stays visible and disabled.
    findChild<QPushButton*>("btnLegendAssembly")->setVisible(hasAssemblies);
    btnBitRipReview_->setVisible(bitRipConnected_ || reviewOffered_);
}

void TfrmBundling::LegendClick(std::size_t kind) {
    if (!presented_)
        return;
    MoveToFirstShown(kLegendKinds[kind].is);
    grid_->setFocus();
}

// Combines the section's own test with the choices made in the two panels. An empty code and group
// 0 each mean no limit, so with neither chosen the section's test is returned as it is.
RowFilter TfrmBundling::ShownFilter() const {
    if (pipeCodeFilter_.isEmpty() && pipeGroupFilter_ == 0)
        return section_;
    // The choices are captured by value, so a filter already handed out doesn't follow a later
    // click. That is why both click handlers set their field first and call Requery afterwards.
    return [section = section_, code = pipeCodeFilter_, group = pipeGroupFilter_](const Row& row) {
        return section(row) && (code.isEmpty() || row.Trimmed(BundlingLine::PipeCode) == code) &&
               (group == 0 || row[BundlingLine::PipeID] == group);
    };
}

// Applies the section's test but not the chosen code or group, so the panels offer the same
// buttons whatever is chosen at the moment. The pointers lead to the rows of pieces_ itself and
// are for use before those rows change.
std::vector<const Row*> TfrmBundling::SectionRows() const {
    std::vector<const Row*> rows;
    for (const Row& row : pieces_.All())
        if (section_(row))
            rows.push_back(&row);
    return rows;
}

// Used when there is nothing to choose from. The entries in codeButtons_ or groupButtons_ point to
// the panel's buttons, so the list and the panel are emptied together.
void TfrmBundling::SwitchPanelOff(QCheckBox* box, ButtonFlow* panel) {
    box->setChecked(false);
    panelsAvailable_ = false;
    (panel == pnlPipeCodes_ ? codeButtons_ : groupButtons_).clear();
    // groupChosen_ is an index into groupButtons_, which has just been emptied.
    if (panel == pnlPipeGroups_)
        groupChosen_ = 0;
    panel->Clear();
    panel->Reflow();
    ArrangePanels();
    lblStatus_->clear();
}

// Makes one button for each different pipe code in the section, after "All Pipe", and notes with
// each code the groups that hold it, so that PipeCodeClick can mark the groups without another
// search.
void TfrmBundling::BuildPipeCodeButtons() {
    if (context_.flags.exitRequested)
        return;
    const WaitCursor waiting;
    lblStatus_->setText("Pipe Code button creation");
    std::vector<const Row*> rows = SectionRows();
    if (rows.empty())
        return SwitchPanelOff(chkShowPipeCodes_, pnlPipeCodes_);
    // Pieces that aren't hangers come first, then hangers, each part by code: pipe B, hanger A and
    // pipe C come out as B, C, A.
    std::ranges::stable_sort(rows, [](const Row* a, const Row* b) {
        const bool aHanger = (*a)[BundlingLine::Hanger];
        const bool bHanger = (*b)[BundlingLine::Hanger];
        if (aHanger != bHanger)
            return !aHanger;
        return a->Trimmed(BundlingLine::PipeCode) < b->Trimmed(BundlingLine::PipeCode);
    });
    // Keeps the first appearance of each code, so the buttons follow the sort order. A code borne
    // by both pipe and hangers stands among the pipe codes.
    QStringList codes;
    for (const Row* row : rows)
        if (const QString code = row->Trimmed(BundlingLine::PipeCode); !codes.contains(code)) {
            lblStatus_->setText("Pipe Code button creation:  " + code);
            codes << code;
        }
    pnlPipeCodes_->Clear();
    codeButtons_.clear();
    // "All Pipe" must be at index 0: the loop gives that entry the chosen colour, no hint and an
    // empty key, and PipeGroupClick starts at 1 to leave it enabled.
    codes.prepend("All Pipe");
    for (qsizetype index = 0; index < codes.size(); ++index) {
        const QString& code = codes[index];
        lblStatus_->setText("Pipe Code button creation:  Button: " + code);
        QPushButton* button = PanelButton(code, 10);
        button->setObjectName("btnPipeCode_" + QString::number(index));
        PaintButton(*button, index == 0 ? kChosen : kDefault);
        if (index > 0)
            button->setToolTip("Click to display only pipe of code: " + code);
        QObject::connect(button, &QPushButton::clicked, this, [this, index] { PipeCodeClick(index); });
        pnlPipeCodes_->Add(button);
        ButtonFlow::FitFont(button);
        // The entries are added in the order of the buttons, so the index captured by the click
        // handler is also the index into codeButtons_.
        codeButtons_.push_back({button, index == 0 ? QString() : code, index == 0 ? QString() : GroupsOfCode(code)});
    }
    lblStatus_->setText("Completed");
    pnlPipeCodes_->Reflow();
    ArrangePanels();
    lblStatus_->clear();
}

// The groups are kept by their IDs, which a renumbering of the groups leaves as they are.
QString TfrmBundling::GroupsOfCode(const QString& code) const {
    QString list;
    // A code that is neither a pipe abbreviation nor a hanger group gets an empty list, so
    // choosing it turns the captions of all the single groups white.
    if (!db_.Parts().IsPipeAbbr(code) && !db_.Groups().IsHangerGroup(code))
        return list;
    // Looks through all the pieces, not just the section's. The abbreviation counts as well as the
    // code, because BuildPipeGroupButtons lists hanger groups by their abbreviation.
    for (const Row& row : pieces_.All())
        if (row.Trimmed(BundlingLine::PipeCode) == code || row.Trimmed(BundlingLine::Abbr) == code)
            AddOnce(list, QString::number(row[BundlingLine::PipeID]));
    return list;
}

// Numbers the job's groups without gaps, then makes a button for each group that has pieces in the
// section, after "All Groups". Each button notes the codes found in its group, for PipeGroupClick.
void TfrmBundling::BuildPipeGroupButtons() {
    if (context_.flags.exitRequested)
        return;
    const WaitCursor waiting;
    lblStatus_->setText("Pipe Group button creation");
    // The ID settles the order of groups with the same SortOrder, so the numbering below comes out
    // the same each time.
    Rows groups = job_->Query("SELECT * FROM PipeGroup ORDER BY NOT SpecialPipeCode, SortOrder, ID");
    if (groups.empty())
        return SwitchPanelOff(chkShowPipeGroups_, pnlPipeGroups_);
    struct Group {
        QString sortOrder;
        int id = 0;
        QString code;
    };
    std::vector<Group> found;
    int number = 0;
    for (Row& group : groups) {
        ++number;
        lblStatus_->setText("Pipe Group button creation:  " + group.Trimmed(PipeGroup::PipeCode_Cust));
        found.push_back(
            {QString::number(group[PipeGroup::SortOrder]), group[PipeGroup::ID], group.Trimmed(PipeGroup::PipeCode)});
        // Only groups whose number is out of step are written back: orders 1, 3, 4 become 1, 2, 3
        // with two updates. Groups without pieces in the section are numbered too.
        if (group[PipeGroup::SortOrder] != number) {
            group.Set(PipeGroup::SortOrder, number);
            job_->Update("PipeGroup", group);
        }
    }
    // A section without pieces has no group to choose.
    const std::vector<const Row*> rows = SectionRows();
    if (rows.empty())
        return SwitchPanelOff(chkShowPipeGroups_, pnlPipeGroups_);
    pnlPipeGroups_->Clear();
    groupButtons_.clear();
    groupChosen_ = 0;
    // Takes the number of entries before adding its own as the index, so a button's index counts
    // the buttons made and not the groups: a skipped group leaves no gap.
    const auto add = [this](const QString& caption, int id, const QString& list) {
        const std::size_t index = groupButtons_.size();
        lblStatus_->setText("Pipe Group button creation:  Button: " + caption);
        QPushButton* button = PanelButton(caption, 10);
        button->setObjectName("btnPipeGroup_" + QString::number(index));
        PaintButton(*button, index == 0 ? kChosen : kDefault);
        if (index > 0)
            button->setToolTip("Click to display only PipeGroup: " + caption);
        QObject::connect(button, &QPushButton::clicked, this, [this, index] { PipeGroupClick(index); });
        pnlPipeGroups_->Add(button);
        ButtonFlow::FitFont(button);
        groupButtons_.push_back({button, id == 0 ? QString() : QString::number(id), list});
    };
    // ID 0 becomes an empty key, which PipeGroupClick tests before it looks at the list. The word
    // "All" is therefore never searched for a code.
    add("All Groups", 0, "All");
    for (const Group& group : found) {
        // A group without a piece in the section gets no button, since choosing it would show an
        // empty grid.
        if (std::ranges::none_of(rows, [&](const Row* row) { return (*row)[BundlingLine::PipeID] == group.id; }))
            continue;
        // Collects what the group holds in this section: pipe codes by PipeCode and hanger groups
        // by Abbr. One piece may add both.
        QString codes;
        for (const Row* row : rows) {
            if ((*row)[BundlingLine::PipeID] != group.id)
                continue;
            if (const QString code = row->Trimmed(BundlingLine::PipeCode); db_.Parts().IsPipeAbbr(code))
                AddOnce(codes, code);
            if (const QString abbr = row->Trimmed(BundlingLine::Abbr); db_.Groups().IsHangerGroup(abbr))
                AddOnce(codes, abbr);
        }
        add(group.sortOrder + ":" + group.code, group.id, codes);
    }
    lblStatus_->setText("Completed");
    pnlPipeGroups_->Reflow();
    ArrangePanels();
    lblStatus_->clear();
}

// Sets the code filter and leaves the group filter alone, so the grid then shows the pieces that
// meet both.
void TfrmBundling::PipeCodeClick(std::size_t index) {
    const WaitCursor waiting;
    const PanelEntry& chosen = codeButtons_[index];
    pipeCodeFilter_ = chosen.key;
    for (std::size_t other = 0; other < codeButtons_.size(); ++other)
        PaintButton(*codeButtons_[other].button, other == index ? kChosen : kDefault);
    // The groups without the chosen code are greyed.
    for (std::size_t group = 1; group < groupButtons_.size(); ++group) {
        // The lists hold group IDs: with "|5||7|", group 7 keeps its black caption and group 12
        // turns white. The button stays enabled, unlike the code buttons in PipeGroupClick.
        const bool holds = chosen.key.isEmpty() || ListHolds(chosen.list, groupButtons_[group].key);
        PaintButton(*groupButtons_[group].button, groupChosen_ == group ? kChosen : kDefault,
                    holds ? Qt::black : Qt::white);
    }
    Requery();
    grid_->setFocus();
}

void TfrmBundling::PipeGroupClick(std::size_t index) {
    const WaitCursor waiting;
    const PanelEntry& chosen = groupButtons_[index];
    // The empty key of "All Groups" converts to 0, which ShownFilter takes as no limit.
    pipeGroupFilter_ = chosen.key.toInt();
    groupChosen_ = index;
    for (std::size_t other = 0; other < groupButtons_.size(); ++other)
        PaintButton(*groupButtons_[other].button, other == index ? kChosen : kDefault);
    bool chosenCodeLost = false;
    for (std::size_t code = 1; code < codeButtons_.size(); ++code) {
        // Codes that the chosen group doesn't hold can't be clicked; "All Groups" enables every
        // code again.
        const bool enabled = chosen.key.isEmpty() || ListHolds(chosen.list, codeButtons_[code].key);
        codeButtons_[code].button->setEnabled(enabled);
        // True when the code now filtered by is among those just disabled; group and code together
        // would then leave little or nothing to show.
        chosenCodeLost = chosenCodeLost || (!enabled && codeButtons_[code].key == pipeCodeFilter_);
    }
    // The click on "All Pipe" waits for the event loop, so this handler finishes its own Requery
    // first and PipeCodeClick then drops the code while the new group stays chosen. Having the
    // form as context cancels the call if the form is gone by then.
    if (chosenCodeLost)
        QTimer::singleShot(0, this, [this] {
            // The buttons may have been cleared between the click and this call.
            if (!codeButtons_.empty())
                codeButtons_.front().button->click();
        });
    Requery();
    grid_->setFocus();
}

void TfrmBundling::ShowPanelsClick() {
    ArrangePanels();
    grid_->setFocus();
}

// Hiding a panel doesn't lift the filter chosen in it. The sort order column goes with the group
// panel, and is touched only once the grid has been presented.
void TfrmBundling::ArrangePanels() {
    pnlPipeCodes_->setVisible(chkShowPipeCodes_->isChecked());
    pnlPipeGroups_->setVisible(chkShowPipeGroups_->isChecked());
    if (presented_)
        grid_->Level().Column("colPipeSortOrder").visible = chkShowPipeGroups_->isChecked();
}

// The summary is marked as stale first, so if CalcTotals returns early the title still says that
// the figures are not current.
void TfrmBundling::SummaryClick() {
    MarkSummaryStale();
    CalcTotals();
    grid_->setFocus();
}

// Changes just the title and the colour; the buttons keep their last counts until CalcTotals runs.
void TfrmBundling::MarkSummaryStale() {
    grpSummary_->setTitle("Bundling Summary (not current)");
    SetColors(*grpSummary_, kNotCurrent, Qt::black);
}

// The buttons are kept and given new captions, so that a summary of many tags is quick to bring up to date.
void TfrmBundling::CalcTotals() {
    if (!presented_ || context_.flags.exitRequested)
        return;
    lblStatus_->setText("Calculating bundling totals");
    const std::vector<TagCount> counts = pieces_.TrackedCounts();
    // The flow is laid out again only if the number of buttons or the fit of a caption changes;
    // new counts in the same space cost no new layout.
    bool reflow = counts.size() != summaryFlow_->Buttons().size();
    lblStatus_->setText("Calculating bundling totals, button creation");
    summaryFlow_->Keep(counts.size());
    for (std::size_t index = 0; index < counts.size(); ++index) {
        const QString tag = counts[index].tag.isEmpty() ? "<Blank>" : counts[index].tag;
        if (index >= summaryFlow_->Buttons().size()) {
            lblStatus_->setText("Calculating bundling totals:  Button: " + tag);
            QPushButton* button = PanelButton({}, 9);
            button->setObjectName("btnTag_" + QString::number(index));
            button->setCursor(Qt::PointingHandCursor);
            // The caption is read at the time of the click, not captured here, because a later
            // summary may give this button another tag.
            QObject::connect(button, &QPushButton::clicked, this, [this, button] { TagButtonClick(button->text()); });
            summaryFlow_->Add(button);
        }
        QPushButton* button = summaryFlow_->Buttons()[index];
        button->setText(tag + " = " + QString::number(counts[index].count));
        button->setToolTip("Click to go to first tag of " + tag);
        // FitCaption stands left of the || on purpose: the other way round, it would be skipped
        // for the remaining buttons once reflow is true.
        reflow = summaryFlow_->FitCaption(button) || reflow;
    }
    if (reflow)
        summaryFlow_->Reflow();
    const int rows = summaryFlow_->Rows();
    // The box grows with the rows up to four: 77 for one or two, 110 for three, 138 from four on.
    // Further rows are reached by scrolling.
    grpSummary_->setFixedHeight(rows <= 2 ? 77 : rows == 3 ? 110 : 138);
    grpSummary_->setTitle("Bundling Summary");
    SetColors(*grpSummary_, Qt::white, Qt::black);
    lblStatus_->clear();
}

void TfrmBundling::TagButtonClick(const QString& caption) {
    // Undoes the caption made in CalcTotals: "P12 = 4" gives "P12". The two must use the same
    // separator and the same word for a blank tag.
    QString tag = caption.section(" = ", 0, 0);
    if (tag == "<Blank>")
        tag.clear();
    MoveToFirstShown([&tag](const Row& row) { return row.Trimmed(BundlingLine::BundlingTag) == tag; });
    // The button for blank tags only moves the focus; the current tag is left as it was.
    if (!tag.isEmpty())
        SetTag(tag);
    grid_->setFocus();
}

void TfrmBundling::MoveToEnd(bool last) {
    if (!presented_ || shown_->IsEmpty())
        return;
    // After a sort by a heading, the order of shown_ is no longer the one on the screen, so the
    // ends are taken from the rows as the grid shows them.
    if (gridUserSorted_) {
        const ShownRows shown = RowsInShownOrder();
        MoveToShown(shown, last ? static_cast<int>(shown.pieces.size()) - 1 : 0);
    } else {
        last ? shown_->Last() : shown_->First();
    }
    grid_->setFocus();
}

// The first is the one the grid shows first, also when the user has sorted it by a heading; without one the
// focus stays where it is.
void TfrmBundling::MoveToFirstShown(const std::function<bool(const Row&)>& is) {
    if (!gridUserSorted_) {
        // Rows are examined without moving, so shown_ changes its position once at most, when a
        // match is found.
        for (int position = 0; position < shown_->RecordCount(); ++position)
            if (is(shown_->RowAt(position)))
                return void(shown_->MoveTo(position));
        return;
    }
    const ShownRows shown = RowsInShownOrder();
    // A grid row may have no record behind it; such rows are passed over.
    for (const GridRow& row : shown.rows)
        if (const Row* record = grid_->Record(row); record && is(*record))
            return void(grid_->Focus().MoveTo(row));
}

// A page moves both the first row shown and the focused one, so the focus keeps its place on the screen.
void TfrmBundling::PageMove(int direction) {
    // A pending edit is posted before the focus leaves its row; if Post fails, the page isn't
    // turned.
    if (!presented_ || shown_->IsEmpty() || !grid_->Post())
        return;
    GridLayout& layout = grid_->Layout();
    const int lines = std::max(layout.PageLines(), 1);
    // Read before the focus moves, since that move may scroll the grid and the new top line is
    // reckoned from the old one.
    const int top = layout.TopLine();
    // A grid sorted by a heading is paged through in the order it shows.
    if (gridUserSorted_) {
        const ShownRows shown = RowsInShownOrder();
        MoveToShown(shown, shown.position + direction * lines);
    } else {
        // Held within the records: with 100 of them and pages of 20, paging down from position 95
        // goes to 99, and paging up from 5 goes to 0.
        shown_->MoveTo(std::clamp(shown_->Position() + direction * lines, 0, shown_->RecordCount() - 1));
    }
    layout.SetTopLine(std::max(top + direction * lines, 0));
    grid_->Selection().Clear();
    grid_->setFocus();
}

// The program's type may be given in pixels, which has no point size of its own: the step starts from the size
// that the grid shows.
int TfrmBundling::GridPoints() const {
    return grid_->fontInfo().pointSize();
}

void TfrmBundling::FontStep(int step) {
    const int points = GridPoints();
    // The limit is tested before the step, so 7 points can still go down to 5, and from there no
    // further.
    if (step < 0 && points <= 6)
        return;
    SetGridPoints(points + step);
}

void TfrmBundling::RowHeightStep(int step) {
    GridLayout& layout = grid_->Layout();
    const int height = layout.LineHeight();
    // Tested before the step as well: a height of 66 still grows to 74, and 67 or more stays. At a
    // limit the font isn't changed either.
    if ((step > 0 && height > 66) || (step < 0 && height < 9))
        return;
    rowHeight_ = height + step;
    layout.SetLineHeight(rowHeight_);
    // The type follows the height by one font step, so that the text keeps roughly in proportion
    // to its row.
    FontStep(step > 0 ? 2 : -2);
}

QString TfrmBundling::AbbrHint(const Row& row) {
    using namespace BundlingLine;
    const QString desc = row.Trimmed(Desc);
    // Without a first size the description stands alone; the other sizes are not looked at.
    if (row.Trimmed(Size1).isEmpty())
        return desc;
    return desc + " : " + PipeDescription(row.Get(Size1), row.Get(Size2), row.Get(Size3), row.Get(Size4));
}

void TfrmBundling::GridMenu(QPoint at) {
    if (!context_.roles.adminMode)
        return;
    QMenu menu(grid_);
    menu.addAction("Screen resolutions", this, [this] { ShowScreenHeights(); });
    // The position arrives in the grid's coordinates, while the menu wants those of the screen.
    // The call returns only when the menu has closed, so the menu can be a local variable.
    menu.exec(grid_->mapToGlobal(at));
}

void TfrmBundling::ShowScreenHeights() {
    // The form's own screen may differ from the primary one; the primary serves if the form has
    // none.
    const QScreen* monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    const QScreen* primary = QGuiApplication::primaryScreen();
    int desktop = 0;
    for (const QScreen* each : QGuiApplication::screens())
        desktop = std::max(desktop, each->geometry().bottom() + 1);
    const QString text = QString::number(primary->geometry().height()) + " = Screen.Height\r\n" +
                         QString::number(primary->availableGeometry().height()) + " = Screen.WorkAreaHeight\r\n" +
                         QString::number(primary->geometry().height()) + " = GetSystemMetrics(SM_CYSCREEN)\r\n" +
                         QString::number(monitor->geometry().height()) + " = Monitor.Height\r\n" +
                         QString::number(desktop) + " = Screen.DesktopHeight";
    TimedInfo(context_.prompts, text, "Various screen heights");
}

// The project's labels come from the service into tables that live as long as the projects window may show them.
void TfrmBundling::BitRipReviewClick() {
    const WaitCursor waiting;
    const ProgressScope notice(context_.progress, "BitRip Data");
    context_.progress.SetStatus("Collecting data", 1);
    context_.progress.SetStatus("Creating databases", 2);
    // Held locally until the load has succeeded: on failure these tables are dropped, and those of
    // an earlier review stay in ReviewTables.
    auto tables = std::make_unique<BitRipTables>();
    context_.progress.SetStatus("Populating databases", 2);
    BitRipClient client(context_);
    // Said, so that the user knows why no review comes: the service has lost or removed the project.
    if (!BitRipLoadProject(context_, client, bitRipProject_, *tables))
        return void(
            ShowInfo(context_.prompts,
                     "The BitRip server did not send the project " + bitRipProject_ + " or the list of its labels.",
                     "BitRip Review"));
    // A job without a header gives a blank row, so the columns copied below come out blank and the
    // review still opens.
    const Row header = job_->QueryFirst("SELECT * FROM JobHeader").value_or(job_->NewRow("JobHeader"));
    DataSet& project = tables->projects;
    // The job's details go into the first project row only.
    project.First();
    if (!project.IsEmpty()) {
        project.Set("InZazAdizi", true);
        for (const char* column : {"JobID", "Warehouse", "Project Name", "CompanyName", "CustomerName"})
            project.Set(column, header.Get(column));
        project.Post();
    }
    grid_->setFocus();
    context_.windows.Open(ReviewBitRipProject{tables->projects, tables->labels});
    // Moving the pointer doesn't move the tables, so what the window was given stays valid. The
    // tables of the previous review are destroyed here, after Open has returned.
    ReviewTables() = std::move(tables);
}

// One set for the whole program, made empty at the first call. Being static and not a member, it
// outlives the form that loaded it.
std::unique_ptr<BitRipTables>& TfrmBundling::ReviewTables() {
    static std::unique_ptr<BitRipTables> tables;
    return tables;
}

}  // namespace korvel
