/*
 * Asks where to write a job's ISO cover sheet, starting from the workbook name in the request, and
 * passes the chosen path to the writer. The edit shows paths in their display form; TypedPath
 * turns the text back before it is browsed from, checked or written.
 */
#include "spreadsheets/ui/job_iso_window.h"

#include "core/context.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/placement.h"
#include "platform/ui/small_dialog.h"
#include "spreadsheets/job_iso_sheet.h"

namespace korvel {

namespace {

constexpr int kNameWidth = 460;
constexpr int kBelowHeader = 70;

class TfrmXLSJobISO final : public SmallDialog {
public:
    TfrmXLSJobISO(const Context& context, const JobIsoSheetRequest& request)
        : SmallDialog("frmXLSJobISO", "XLS ISO Export"), context_(context), request_(request) {
        edtWorkbook_->setText(ShownPath(request.workbookName));
        edtWorkbook_->setMinimumWidth(kNameWidth);
        SetContent(Stack({NewLabel("lblWorkbook", "Spreadsheet"), Grow(edtWorkbook_)}),
                   {.ok = "Create", .cancel = "Close"}, {NewButton("btnBrowse", "Browse", [this] { Browse(); })});
        onAccept = [this] { return Create(); };
        SetHelpPage("Header.htm");
    }

    // Centred, and lower, so that the header's job name stays in sight.
    void setVisible(bool visible) override {
        // Has to be read before the base call, after which isVisible is already true. It limits
        // the shift to a real showing, so a repeated setVisible(true) does not push the window
        // down another 70 pixels.
        const bool appearing = visible && !isVisible();
        SmallDialog::setVisible(visible);
        if (appearing) {
            move(pos() + QPoint(0, kBelowHeader));
            // The shift can carry the lower edge off a small screen, so the position is corrected
            // after the move.
            KeepFormOnMonitor(*this);
        }
    }

private:
    void Browse() {
        const auto chosen = context_.prompts.ChooseFile({.kind = FileBox::Kind::Save,
                                                         .caption = "ISO Cover Sheet",
                                                         .path = TypedPath(edtWorkbook_->text()),
                                                         .filter = "Spreadsheets (*.xls *.xlsx)"});
        if (chosen)
            edtWorkbook_->setText(ShownPath(*chosen));
    }

    bool Create() {
        const QString name = TypedPath(edtWorkbook_->text());
        if (name.isEmpty()) {
            context_.prompts.Tell("Give the spreadsheet a name.", "PROBLEM");
            return false;
        }
        // The writer's result is the answer to the accept, so a failed write is not taken as done.
        return WriteJobIsoSheet(context_, name, request_.header, request_.other);
    }

    const Context& context_;
    const JobIsoSheetRequest& request_;
    QLineEdit* edtWorkbook_ = NewEdit("edtWorkbook");
};

}  // namespace

void ShowJobIsoWindow(const Context& context, const JobIsoSheetRequest& request) {
    TfrmXLSJobISO window(context, request);
    window.ShowModal();
}

}  // namespace korvel
