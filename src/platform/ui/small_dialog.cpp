/*
 * Builds the body of a small dialog, whose buttons close it through `ToolWindow::Finish`.
 */
#include "platform/ui/small_dialog.h"

#include "platform/ui/controls.h"

namespace korvel {

void SmallDialog::SetContent(const LayoutItem& content, const Captions& captions, const LayoutItems& sideButtons) {
    // `onAccept` is looked up at the click, so it may be set after `SetContent`.
    ok_ = NewButton("btnOK", captions.ok, [this] {
        if (!onAccept || onAccept())
            Finish(Answer::Ok);
    });
    LayoutItems answers{ok_};
    if (!captions.cancel.isEmpty())
        answers.push_back(NewAnswerButton("btnCancel", captions.cancel, Answer::Cancel));
    SetBody(Stack({Grow(content), ButtonRow(sideButtons, answers)}));
    SetDefaultButton(ok_);
}

}  // namespace korvel
