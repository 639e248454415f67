/*
 * Holds the entry grid together: it binds the job's groups, lines and outlets to three levels and
 * carries out what the user asks of their rows. Commands first call CommitEdit, which ends the
 * open edit and runs the deferred work, and give up when the edit is refused; only then do they
 * change the job's structure. Focus changes come in through OnRowFocused, which keeps the side
 * panels and the sketch in step. The job knows the grid as its view from the constructor to the
 * destructor, and notices for the surrounding window pass through the host's frame.
 */
#include "listing/ui/grid/entry_grid.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "core/context.h"
#include "core/listing_options.h"
#include "core/run_flags.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/deferred_work.h"
#include "listing/checks/line_check.h"
#include "listing/checks/problem_flags.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/structure/add_outlet.h"
#include "listing/structure/deletes.h"
#include "listing/ui/grid/entry_colors.h"
#include "listing/ui/grid/entry_editors.h"
#include "listing/ui/grid/entry_keys.h"
#include "listing/ui/grid/entry_mouse.h"
#include "listing/ui/grid/entry_panels.h"
#include "platform/ui/grid/grid_state.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr std::chrono::milliseconds kFastEntryPause{500};

// Saving and restoring share this test, so a place is neither recorded nor brought back while the
// job closes, a batch runs, or a menu or report is open.
bool KeepsViewState(const JobSession& job) {
    const JobMarks& marks = job.Marks();
    return !marks.closing && !marks.batchUpdate && !job.context.flags.menuOrReportsOpen;
}

}  // namespace

struct EntryGrid::Parts {
    // The panels are handed out as widgets and may be deleted by a parent widget before the grid.
    // The QPointers then turn null, which makes the deletes below harmless and is why
    // FollowFocusedRow tests them.
    explicit Parts(EntryGrid& grid) : keys(grid), keypad(new KeypadPanel(grid)), info(new LineInfoPanel(grid)) {}
    ~Parts() {
        delete keypad;
        delete info;
    }

    EntryKeys keys;
    QPointer<KeypadPanel> keypad;
    QPointer<LineInfoPanel> info;
    // Serves as the frame when the host gives none, so the forwarding methods need no null test.
    JobView noFrame;
    QTimer fastEntryTimer;
    std::optional<GridPlace> savedPlace;
    // The row of the last focus event, which during a move is still the row being left.
    GridRow focused;
};

EntryGrid::EntryGrid(JobSession& job, EntryHost host, QWidget* parent)
    : Grid("grdLine", parent), job_(job), host_(std::move(host)) {
    SetEmptyText(".");
    for (DataSet* rows : {&job.groups, &job.lines, &job.outlets}) {
        // LevelCount() is read before the level is added, so the three passes build levels 0, 1
        // and 2. The data sets must keep the order of the column tables.
        GridView& level = AddLevel(EntryLevel(LevelCount()));
        level.events.focusedRowChanged = [this] { OnRowFocused(); };
        level.Bind(rows);
    }
    parts_ = std::make_unique<Parts>(*this);
    if (!host_.frame)
        host_.frame = &parts_->noFrame;
    InstallEntryEditors(*this);
    InstallEntryMouse(*this);
    // The timer repeats. While typed text is pending the tick does nothing and the next one tries
    // again; the first tick without such text lifts the delay on weld checks and stops the timer.
    connect(&parts_->fastEntryTimer, &QTimer::timeout, this, [this] {
        if (Editor().IsModified())
            return;
        job_.Entry().weldChecksDelayed = false;
        parts_->fastEntryTimer.stop();
    });
    job.AttachView(this);
    ApplyOptions();
}

EntryGrid::~EntryGrid() {
    // The job lets go of the view first, so nothing done below can reach a grid that is half gone.
    job_.AttachView(nullptr);
    Editor().Cancel();
    // An open pick hands the keyboard back to the grid as it goes.
    qDeleteAll(viewport()->findChildren<QLineEdit*>());
}

QWidget& EntryGrid::KeypadHints() const {
    return *parts_->keypad;
}

QWidget& EntryGrid::LineInfo() const {
    return *parts_->info;
}

// An open edit is dropped, not saved, since its column may be hidden or given another field.
// Columns come before colours, which add to the band headers set there.
void EntryGrid::ApplyOptions() {
    Editor().Cancel();
    ShowEntryColumns(*this, job_);
    ColorEntryGrid(*this, job_);
    FollowFocusedRow();
}

void EntryGrid::SortNormally() {
    for (int level = 0; level < LevelCount(); ++level)
        Level(level).SortBy({{Line::SortOrder}});
    Layout().Reveal(Focus().CurrentRow());
}

void EntryGrid::ExpandAllGroups() {
    for (int position = 0; position < job_.groups.RecordCount(); ++position)
        Tree().SetExpanded({0, job_.groups.IdAt(position)}, true);
    Layout().Reveal(Focus().CurrentRow());
    Refresh();
}

void EntryGrid::CollapseAll() {
    // The focus goes up to the group first, because the line or outlet it stands on is about to be
    // folded away.
    Focus().MoveTo(Tree().Ancestor(Focus().CurrentRow(), 0));
    for (int level = 0; level < LevelCount(); ++level) {
        Tree().ForgetExpanded(level);
        Tree().Reload(level);
    }
    Refresh();
}

// False means that the editor did not accept the text; callers must then leave the rows alone. On
// success a pending jump to the description is dropped too, as the command decides where to go
// next.
bool EntryGrid::CommitEdit() {
    Settle();
    if (!Editor().Commit())
        return false;
    job_.Entry().editorOpen = job_.Entry().jumpToDesc = false;
    RunDeferredWork(job_);
    return true;
}

// The gentler counterpart of CommitEdit: an editor may stay open, and the flag records whether it
// is. Nothing happens during a transaction or while closing. The jump flag is cleared as it is
// read, so one entry causes at most one jump.
void EntryGrid::FinishEntry() {
    if (job_.Marks().closing || job_.file.InTransaction())
        return;
    job_.Entry().editorOpen = Editor().IsModified() || Editor().IsListOpen();
    RunDeferredWork(job_);
    Settle();
    if (std::exchange(job_.Entry().jumpToDesc, false))
        JumpToDescription();
    FollowFocusedRow();
}

void EntryGrid::JumpToDescription() {
    const Row& line = job_.lines.Current();
    const bool onLine = FocusedLevel() == GridLevel::Line && !Editor().IsOpen();
    if (job_.context.listing.optionsJumptoDescription && onLine && !IsExtraItem(line) && !LineHasSizeProblem(line))
        Focus().MoveToColumn("colLDesc");
}

void EntryGrid::FollowFocusedRow() {
    if (FocusedLevel() != GridLevel::PipeGroup)
        SetZeroLenOK(job_);
    if (parts_->keypad)
        parts_->keypad->Refresh();
    if (parts_->info)
        parts_->info->ShowLineInfo();
}

void EntryGrid::OnRowFocused() {
    // The event can also come for the row already in focus; only a real change of row cancels the
    // pending jump.
    if (std::exchange(parts_->focused, Focus().CurrentRow()) != Focus().CurrentRow())
        job_.Entry().jumpToDesc = false;
    const Row& line = job_.lines.Current();
    // Remembers the end preparation and take-out of the last focused line that had a take-out
    // type. Lines without one leave the older memory in place.
    if (FocusedLevel() == GridLevel::Line && !line[Line::AbbrTakeoutType].isEmpty()) {
        job_.Entry().previous = {line[Line::EndOp], line[Line::AbbrTakeoutType], line[Line::TakeoutType],
                                 line[Line::TakeoutSize]};
    }
    FollowFocusedRow();
    RequestSketchRefresh();
}

LineEntry EntryGrid::NextLine(Placement placement) const {
    LineEntry entry = host_.nextLine ? host_.nextLine() : LineEntry::FromOptions(job_);
    entry.placement = placement;
    return entry;
}

void EntryGrid::AddGroupRow(Placement placement) {
    // `placement` is for the group alone; its first line is appended.
    if (CommitEdit())
        AddPipeGroup(job_, placement, NextLine(Placement::Append));
}

void EntryGrid::AddLineRow(Placement placement, bool invertNextLabel) {
    if (!CommitEdit())
        return;
    // A line needs a group, so in an empty job this adds a group together with its first line.
    if (job_.groups.IsEmpty())
        return AddGroupRow(Placement::Append);
    LineEntry entry = NextLine(placement);
    // Flips the setting for this one line: on becomes off and off becomes on, while false leaves
    // it as it was.
    entry.nextLabel ^= invertNextLabel;
    AddLine(job_, entry);
}

void EntryGrid::AddOutletRow(Placement placement) {
    if (CommitEdit() && FocusedLevel() != GridLevel::PipeGroup)
        AddOutlet(job_, placement);
}

void EntryGrid::DeleteFocusedRows() {
    if (!CommitEdit() || !Focus().CurrentRow())
        return;
    // Only lines are deleted by selection; for groups and outlets the current row goes.
    switch (FocusedLevel()) {
        case GridLevel::PipeGroup: DelPipeGroup(job_); break;
        case GridLevel::Line: DelLine(job_, SelectedLineIds()); break;
        case GridLevel::Outlets: DelOutlet(job_); break;
    }
}

void EntryGrid::MoveToPipeGroupLines(int pipeId) {
    if (!CommitEdit())
        return;
    // An id of zero or less means the group already in focus.
    if (pipeId > 0 && GoToId(job_.groups, pipeId))
        FocusCurrent(GridLevel::PipeGroup);
    if (!Focus().MoveToFirstDetail())
        return;
    SetExpanded(Focus().CurrentRow(), false);
    Focus().MoveToFirstColumn();
}

void EntryGrid::MoveToParent() {
    if (CommitEdit() && Focus().MoveToMaster())
        SetExpanded(Focus().CurrentRow(), false);
}

void EntryGrid::EditLabelFrom(const QString& prefix) {
    setFocus();
    if (prefix.trimmed().isEmpty() || !CommitEdit() || !Focus().MoveToLevel(1))
        return;
    job_.lines.Set(Line::Label, prefix);
    CellEdited(job_, LineColumn::Label);
    // Comes before the move to the label, since it may itself jump to the description. The cursor
    // then goes behind the prefix without selecting it, so further typing adds to it.
    FinishEntry();
    if (Focus().MoveToColumn("colLLabel") && Editor().Open())
        Editor().Widget()->end(false);
}

std::vector<int> EntryGrid::SelectedLineIds() {
    return FocusedLevel() == GridLevel::Line ? Selection().Keys() : std::vector<int>();
}

GridLevel EntryGrid::FocusedLevel() const {
    return GridLevel(Focus().Level());
}

void EntryGrid::FocusCurrent(GridLevel level) {
    if (!Focus().MoveToLevel(int(level)))
        Settle();
}

// The row that was finished folds away, so the screen stays on the work in hand.
void EntryGrid::FocusNewRow(GridLevel level) {
    const GridRow left = parts_->focused;
    FocusCurrent(level);
    for (int above = 0; above <= left.level; ++above) {
        if (const GridRow row = Tree().Ancestor(left, above); row != Focus().CursorOf(above))
            SetExpanded(row, false);
    }
    if (level == GridLevel::PipeGroup)
        Focus().MoveToColumn(
            ColumnOfKind(*this, job_.Marks().showPGAbbrCust ? GroupColumn::PipeCodeCust : GroupColumn::PipeCode));
    else
        Focus().MoveToFirstColumn();
    Layout().Reveal(Focus().CurrentRow(), Focus().Column());
}

void EntryGrid::SaveViewState() {
    if (KeepsViewState(job_))
        parts_->savedPlace = SaveGridPlace(*this);
}

void EntryGrid::RestoreViewState() {
    if (!KeepsViewState(job_) || !parts_->savedPlace || Editor().IsModified())
        return;
    // There is one key for each level down to the saved row, so two keys mean level 1, a line.
    if (const auto levels = std::ssize(parts_->savedPlace->keys); levels > 0)
        LogRestoredPlace(job_, static_cast<GridLevel>(levels - 1));
    // Restoring from a copy means that a SaveViewState during the restore cannot change the place
    // being restored.
    RestoreGridPlace(*this, GridPlace(*parts_->savedPlace));
    if (isVisible() && isEnabled() && !HoldsFocus())
        setFocus();
}

void EntryGrid::StartFastEntryTimer() {
    // Each call starts the pause again, so the delay counts from the latest one.
    if (job_.context.listing.fastWeldEntryChkd)
        parts_->fastEntryTimer.start(kFastEntryPause);
    else
        parts_->fastEntryTimer.stop();
}

void EntryGrid::ShowOutletsPending(bool shown) {
    host_.frame->ShowOutletsPending(shown);
}

void EntryGrid::ShowCalculating(bool shown) {
    host_.frame->ShowCalculating(shown);
}

void EntryGrid::RequestSketchRefresh() {
    host_.frame->RequestSketchRefresh();
}

void EntryGrid::ShowSaving(GridLevel level, bool shown) {
    host_.frame->ShowSaving(level, shown);
}

void EntryGrid::EnableEntryControls(bool enabled) {
    host_.frame->EnableEntryControls(enabled);
}

}  // namespace korvel
