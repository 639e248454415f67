// The bundling window's tagging: Assign, Auto Assign, typed tags, the summary, refreshes and others' tags.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include "bundling/line_build.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_link.h"
#include "bundling/sections.h"
#include "bundling/shared_work.h"
#include "bundling/ui/bundling_form.h"
#include "bundling/ui/bundling_report_pages.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/line_queries.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_editor.h"
#include "platform/ui/grid/grid_focus.h"
#include "platform/ui/grid/grid_selection.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"

namespace korvel {
// Left button: the weights may be worked out again. Right button: the table is built anew, after every tag of
// every section has been written back to the lines, so that no tag given since the last save is lost.
void TfrmBundling::RefreshClick(Qt::MouseButton button) {
    if (!presented_ || !grid_->Post())
        return;
    const WaitCursor waiting;
    pieces_.Write(*job_);
    if (button != Qt::RightButton) {
        if (MessageBoxTop(context_.prompts, "Do you wish to also recalculate all weight values?",
                          "Weight Recalculation", Buttons::YesNo) == Answer::Yes) {
            WeighJob();
            CopyWeights(true);
        }
        return ReloadChanges();
    }
    SaveTagLists(SectionFilter(BundlingSection::All, SectionSettingsOf(db_)));
    job_->Execute("UPDATE System SET CkBundling=True");
    if (BuildLines().built) {
        ReloadChanges();
        BuildPipeCodeButtons();
        BuildPipeGroupButtons();
        CalcTotals();
    }
}

// Other users' tags arrive here. A poll that fails says nothing and is tried again at the next tick, as is a
// reload that had to wait for a cell being typed into.
void TfrmBundling::PollOthers() {
    if (!presented_ || !job_)
        return;
    try {
        pieces_.Write(*job_);
        reloadDue_ |= poll_->Poll(*job_, pieces_.changes.changedForOthers, DateTimeOf(context_.clock.Now())).reload;
    } catch (const Error&) {
        return;
    }
    if (reloadDue_ && !shown_->IsEditing() && !grid_->Editor().IsOpen()) {
        reloadDue_ = false;
        ReloadChanges();
    }
}

void TfrmBundling::ReloadChanges() {
    const int firstShown = grid_->verticalScrollBar()->value();
    const RowId current = shown_->IsEmpty() ? RowId{} : shown_->CurrentId();
    pieces_.Load(*job_);
    shown_->Requery();
    view_ = pieces_.Select(ShownFilter(), chkUnTagged_->isChecked(), order_);
    if (!shown_->IsEmpty())
        shown_->GoTo(current);
    grid_->Settle();
    grid_->verticalScrollBar()->setValue(firstShown);
    CalcTotals();
}

// Other users post their tags straight to the job, and may leave before this window polls again: what is sent to
// the scheduler or written back to the lines is counted from the job itself.
void TfrmBundling::CatchUpWithJob() {
    pieces_.Write(*job_);
    ReloadChanges();
}

// Other users' tags are in the job before this window's next poll shows them, and a rebuild reads the lists.
void TfrmBundling::SaveTagLists(const RowFilter& section) {
    CatchUpWithJob();
    SaveTagsToLines(*job_, pieces_.All(), section, context_.progress);
}

// A section's rows are named by their IDs, so that the grid shows exactly the rows the rules work on.
QString TfrmBundling::SectionCondition() {
    const bool narrowed = !pipeCodeFilter_.isEmpty() || pipeGroupFilter_ != 0;
    if (!narrowed && (start_.section == BundlingSection::All || start_.section == BundlingSection::AllByLabel))
        return "AddFitToID=0";
    QStringList ids;
    for (const int index : pieces_.Select(ShownFilter(), false, order_))
        ids << QString::number(pieces_.All()[index][BundlingLine::ID]);
    return ids.isEmpty() ? "False" : "ID IN (" + ids.join(',') + ")";
}

QString TfrmBundling::GridQuery() {
    return "SELECT * FROM BundlingLine WHERE " + SectionCondition() +
           (chkUnTagged_->isChecked() ? " AND (LEN(TRIM(BundlingTag))=0 OR ISNULL(BundlingTag))" : "") +
           GridOrderBy(order_);
}

void TfrmBundling::Requery() {
    if (!presented_)
        return;
    grid_->Post();
    shown_->Reopen(GridQuery());
    view_ = pieces_.Select(ShownFilter(), chkUnTagged_->isChecked(), order_);
}

// Typed tags follow the same rule as assigned ones: a tag takes the initials, no tag loses them.
bool TfrmBundling::ApplyPostRule(Row& pending) {
    const QString initials = edtInit_->text().trimmed();
    const bool tagged = !pending.Trimmed(BundlingLine::BundlingTag).isEmpty();
    if (tagged && !initials.isEmpty() && pending.Trimmed(BundlingLine::BinLoc).isEmpty())
        pending.Set(BundlingLine::BinLoc, initials);
    else if (!tagged && !pending.Trimmed(BundlingLine::BinLoc).isEmpty())
        pending.Set(BundlingLine::BinLoc, "");
    return true;
}

void TfrmBundling::TakeTypedTag() {
    const Row& row = shown_->Current();
    const int index = pieces_.IndexOf(row[BundlingLine::ID]);
    if (index < 0)
        return;
    const bool tagTyped =
        pieces_.All()[index].Trimmed(BundlingLine::BundlingTag) != row.Trimmed(BundlingLine::BundlingTag);
    pieces_.SetTag(index, row.Trimmed(BundlingLine::BundlingTag), row.Trimmed(BundlingLine::BinLoc));
    pieces_.Write(*job_);
    MarkTagsChanged();
    CalcTotals();
    if (tagTyped) {
        ResetReminder();
        TagEnteredLater();
    }
}

void TfrmBundling::TagEnteredLater() {
    if (shown_->IsEmpty())
        return;
    const int id = shown_->Current()[BundlingLine::ID];
    QTimer::singleShot(0, this, [this, id] { TagEntered(id); });
}

// After a tag was typed, or Enter pressed, the next piece's Bundle cell is ready for the next tag.
void TfrmBundling::TagEntered(int id) {
    if (!shown_ || shown_->IsEmpty() || shown_->Current()[BundlingLine::ID] != id)
        return;
    grid_->Focus().MoveByLines(1);
    grid_->Focus().MoveToColumn("colBundlingTag");
}

std::vector<int> TfrmBundling::SeveralSelected() {
    GridSelection& selection = grid_->Selection();
    return selection.IsSeveral() ? selection.Keys() : std::vector<int>{};
}

// The next rows are the grid's, in the order it shows them; several selected rows are tagged whatever Pieces says.
void TfrmBundling::AssignClick() {
    if (!presented_ || view_.empty() || shown_->IsEmpty() || !grid_->Post())
        return;
    const WaitCursor waiting;
    const ShownRows shown = RowsInShownOrder();
    const std::vector<int> selected = SeveralSelected();
    const int last = Assign(pieces_, shown.pieces, shown.position, selected, Values());
    MarkTagsChanged();
    WriteChanges();
    MoveToShown(shown, selected.size() > 1 ? shown.position + 1 : last + 1);
    CalcTotals();
    ResetReminder();
    grid_->setFocus();
}

void TfrmBundling::AutoAssignClick() {
    if (!presented_ || view_.empty() || !grid_->Post())
        return;
    const WaitCursor waiting;
    const ShownRows shown = RowsInShownOrder();
    SetTag(AutoAssign(pieces_, shown.pieces, std::max(shown.position, 0), Values()));
    MarkTagsChanged();
    WriteChanges();
    Requery();
    CalcTotals();
    ResetReminder();
    grid_->setFocus();
}

// Only the rows the grid holds are read again: a written row that its query leaves out (another section's, or a
// tagged one while only the untagged are shown) stays out of it.
void TfrmBundling::WriteChanges() {
    const std::vector<int> written = pieces_.Write(*job_);
    Params params;
    for (const int id : written)
        if (shown_->Find({BundlingLine::ID}, {id}))
            params.push_back(id);
    if (params.empty())
        return;
    QStringList marks(static_cast<qsizetype>(params.size()), "?");
    shown_->Reread("SELECT * FROM BundlingLine WHERE ID IN (" + marks.join(',') + ")", params);
}

}  // namespace korvel
