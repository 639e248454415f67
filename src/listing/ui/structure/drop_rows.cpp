// Lines or a pipe group, dropped on a row of this listing.
#include <QAbstractButton>
#include <QPointer>

#include "listing/job/synch/resynch.h"
#include "listing/structure/move_copy.h"
#include "listing/ui/structure/structure_commands.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/small_dialog.h"

namespace korvel {
namespace {

class TfrmMoveCopy : public SmallDialog {
public:
    TfrmMoveCopy(QWidget& listing, std::size_t count, const QString& itemName, bool moveAllowed)
        : SmallDialog("frmMoveCopy", moveAllowed ? "Move or Copy" : "Copy", WindowKind::Dialog, &listing) {
        // Where moving is not allowed its button is hidden and Copy is preselected, so MoveChosen
        // is false.
        choice_->Button(0)->setHidden(!moveAllowed);
        choice_->SetIndex(moveAllowed ? 0 : 1);
        SetContent(Stack({NewHeading("lblRecords", QString::number(count) + " " + itemName + " to process"), choice_}));
    }

    bool MoveChosen() const { return choice_->Index() == 0; }

private:
    // Rows are easily dragged by accident.
    void FormShow() override { findChild<QWidget*>("btnCancel")->setFocus(); }

    RadioGroup* choice_ = new RadioGroup("gbxMoveCopy", "Action", {{"rdoMove", "Move"}, {"rdoCopy", "Copy"}});
};

}  // namespace

void DropRows(Listing& listing, const DroppedRows& dropped) {
    JobSession& job = listing.job;
    const bool isGroup = dropped.level == GridLevel::PipeGroup;
    const bool sameWindow = &dropped.source == &job;
    // One job can be open in two windows, so the windows are compared by identity and the jobs by
    // file path. A move finds its rows by id in this job, which is why it is offered only for the
    // same file.
    const bool sameJob = CompareText(dropped.source.file.Path(), job.file.Path()) == 0;
    // Does nothing for an empty drop, for outlets, without a target pipe group, or for a group
    // dropped on itself.
    if (dropped.ids.empty() || dropped.level == GridLevel::Outlets || dropped.targetPipeId == 0 ||
        (isGroup && sameWindow && dropped.ids.front() == dropped.targetPipeId))
        return;
    const Clipping clipping =
        isGroup ? ClipPipeGroup(dropped.source, dropped.ids.front()) : ClipLines(dropped.source, dropped.ids);
    // The other window on the same file, if there is one. It may be closed while the dialog is up;
    // QPointer then turns null, and the later checks skip it.
    const QPointer<EntryGrid> twin =
        sameJob && !sameWindow ? dynamic_cast<EntryGrid*>(&dropped.source.View()) : nullptr;

    TfrmMoveCopy dialog(listing.window, isGroup ? 1 : dropped.ids.size(), isGroup ? "PipeGroup" : "Material lines",
                        sameJob);
    if (dialog.ShowModal() != Answer::Ok)
        return;

    const WaitCursor waiting;
    // Reads the file anew before the change, since the other window works on the same file.
    if (twin)
        RequeryData(job);
    listing.grid.Selection().Clear();
    const Destination to{dropped.targetPipeId, dropped.targetLineId};
    if (isGroup && dialog.MoveChosen())
        MovePipeGroup(job, dropped.ids.front(), to.pipeId);
    else if (isGroup)
        CopyPipeGroup(job, clipping, to.pipeId);
    else if (dialog.MoveChosen())
        MoveLines(job, dropped.ids, to, MovedBy::Drag);
    else
        CopyLines(job, clipping, to, MovedBy::Drag);
    // The other window has to read the rows again to show the result.
    if (twin)
        RequeryData(twin->Job());
}

}  // namespace korvel
