/*
 * Shows one customer's instructions in a modal window and can copy them into a job's header. The
 * Cust row is opened first and the memo is bound to it, so typed text belongs to that row and is
 * posted when the window closes. The checkbox starts from the saved setting, decides in FormShow
 * whether the copy runs without a click, and is saved again on closing.
 */
#include "branches/ui/customer_windows.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/options/option_table.h"
#include "data/extra_lines.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/tool_window.h"
#include "schema/files.h"

namespace korvel {
namespace {

constexpr char kAlwaysAdd[] = "AlwaysAddCustInstructions";

class TfrmCustInstructions : public ToolWindow {
public:
    TfrmCustInstructions(const TModDB& db, int custID, const CustomerInstructionsRequest& request)
        : ToolWindow("frmCustInstructions", "Customer Instructions", WindowKind::Resizable),
          context_(db.context),
          request_(request),
          customer_(*db.Files().files, "SELECT * FROM Cust WHERE CustID = ?", {custID}) {
        QPlainTextEdit* memo = editors_.Memo("memInstructions", files::Cust::Instructions);
        // An unknown custID yields no row, so there is nothing that could hold typed text.
        memo->setReadOnly(customer_.IsEmpty());
        // A name may be 255 characters long, wider than the screen.
        QLabel* name = NewHeading("lblCustomer", request.customerName);
        name->setWordWrap(true);
        SetBody(Stack({name, Grow(memo),
                       ButtonRow({chkAlwaysAdd_}, {btnAddToHeader_, NewAnswerButton("btnExit", "Done", Answer::Ok)})}));
        chkAlwaysAdd_->setChecked(context_.settings.ReadBool(kSettingsSection, kAlwaysAdd));
        btnAddToHeader_->setVisible(request.showAddToHeader);
        resize(640, 340);
    }

private:
    void FormShow() override {
        // A saved tick counts only if the request offers the button; otherwise merely viewing the
        // instructions would change a job.
        if (request_.showAddToHeader && chkAlwaysAdd_->isChecked())
            AddToHeader();
    }

    void FormClose() override {
        context_.settings.WriteBool(kSettingsSection, kAlwaysAdd, chkAlwaysAdd_->isChecked());
        customer_.Post();
    }

    void AddToHeader() {
        // Without a working path the current job is meant. Folder and file name are joined as they
        // are, so jobFolder has to end in a separator.
        Connection job(request_.workingPath.isEmpty() ? context_.job.jobFolder + context_.job.jobFileName
                                                      : request_.workingPath);
        DataSet header(job, "SELECT * FROM JobHeader");
        AddCustInstructions(context_.prompts, header, customer_[files::Cust::Instructions]);
        header.Post();
        // After the automatic copy the window stays open, and a click would add the same text
        // twice.
        btnAddToHeader_->setEnabled(false);
    }

    const Context& context_;
    CustomerInstructionsRequest request_;
    DataSet customer_;
    // Takes the address of customer_, so it must stay declared after it.
    BoundEditors editors_{&customer_};
    QCheckBox* chkAlwaysAdd_ = NewCheckBox("chkAlwaysAdd", "Always add to new job automatically");
    QPushButton* btnAddToHeader_ = NewButton("btnAddToHeader", "Add to Header", [this] {
        AddToHeader();
        Finish(Answer::Ok);
    });
};

}  // namespace

void ShowInstructions(const TModDB& db, int custID, const CustomerInstructionsRequest& request) {
    TfrmCustInstructions(db, custID, request).ShowModal();
}

}  // namespace korvel
