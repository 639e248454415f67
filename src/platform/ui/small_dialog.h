// A dialog of a few controls over an OK and a Cancel button.
#pragma once

#include "platform/ui/tool_window.h"

namespace korvel {

/// Use it as it is, or derive from it:
///
///     SmallDialog dialog("frmQty", "Qty selection");
///     dialog.SetContent(Fields({{"Qty", edtQty}}), {.ok = "Proceed", .cancel = "Abort"});
///     if (dialog.ShowModal() == Answer::Ok) ...
class SmallDialog : public ToolWindow {
public:
    struct Captions {
        QString ok = "OK";
        QString cancel = "Cancel";  ///< Empty for no such button.
    };

    using ToolWindow::ToolWindow;

    /// The buttons are named "btnOK" and "btnCancel"; `sideButtons` go to their left.
    void SetContent(const LayoutItem& content, const Captions& captions, const LayoutItems& sideButtons = {});
    void SetContent(const LayoutItem& content) { SetContent(content, {}); }
    QPushButton* OkButton() const { return ok_; }

    /// Runs on OK, and answers false to keep the dialog open.
    std::function<bool()> onAccept;

private:
    QPushButton* ok_ = nullptr;
};

}  // namespace korvel
