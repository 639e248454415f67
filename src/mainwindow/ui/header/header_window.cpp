/*
 * Runs the modal window in which a job's header is edited. ShowHeaderWindow opens a HeaderJob,
 * which the window and its panels share, and asks it for the result once the window is gone.
 * Command buttons go through AfterSaving, which commits half-typed editors and saves the job
 * first, so that what is printed or sent is what is stored. Below the fields a stacked area shows
 * either the extra lines or one group in their place, and RefreshButtons has to follow a change of
 * warehouse, group or database folder. CanClose commits once more and can keep the window open.
 */
#include "mainwindow/ui/header/header_window.h"

#include <QKeyEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/options/option_table.h"
#include "core/outside_databases.h"
#include "core/requests/branch_windows.h"
#include "core/requests/job_iso_sheet.h"
#include "core/requests/pipe_products_transfer.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "core/ui/moment_edit.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/customer_defaults.h"
#include "data/extra_lines.h"
#include "mainwindow/header/header_sends.h"
#include "mainwindow/ui/header/load_sheet.h"
#include "platform/db/errors.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/theme.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Used until a width has been stored. FormShow takes the larger of this and the size hint, so with
// a hint of 700 the window opens at 700, not 550.
constexpr int kDefaultWidth = 550;
constexpr int kPositionsShownMs = 5000;

}  // namespace

// The result comes from job.Finish in either case, also when Open fails and no window is shown.
EditHeader::Result ShowHeaderWindow(const TModDB& db, const EditHeader& request) {
    db.context.progress.SetStatus("Opening copy of job file");
    // The main window may have gone on to another customer since the job was opened.
    const Scoped customer(db.context.customer.currentCustID, request.custID);
    // Declared after the customer override and so destroyed before it: opening, editing and Finish
    // all run under the request's customer.
    HeaderJob job(db, request);
    if (job.Open()) {
        job.PrepareForUser();
        // The window lives in this block alone. Its editors, which are bound to the job's rows,
        // are gone before Finish is called on the job.
        TfrmHeader window(job);
        db.context.flags.printerCheckPending = false;
        window.ShowModal();
    }
    return job.Finish();
}

// The panels receive their commands already wrapped in AfterSaving. The wrappers capture just the
// window and run on a press, so they can be made before the body exists.
TfrmHeader::TfrmHeader(HeaderJob& job)
    : ToolWindow("frmHeader", "Header: " + job.FileName(), WindowKind::Resizable),
      job_(job),
      jobLog_(job, AfterSaving([this] { SendToJobLog(); })),
      quote_(context_.clock, job.other, AfterSaving([this] { SendToVelmost(job_); }),
             [this] { ChooseVelmostFolder(); }),
      bottom_(new QStackedWidget) {
    setWindowTitle("Header Information");
    SetHelpPage("Header.htm");
    if (const auto customer = CurrentCustomerRow(job.db))
        instructions_ = customer->Trimmed("Instructions");
    // A QStackedWidget shows the first page added to it, so the extra lines have to stay first in
    // this list to be what the user sees at the start.
    for (QWidget* page : {NewExtraLines(), jobLog_.Box(), quote_.Box(), NewLoadSheet()})
        bottom_->addWidget(page);
    SetBody(Stack({fields_.Box(), Grow(bottom_), NewButtons()}));
    // Hooked up after SetBody, because RefreshButtons uses the buttons and the load sheet group,
    // which do not exist until the body is built.
    fields_.onWarehouseChanged = [this] { RefreshButtons(); };
    fields_.Refresh();
    RefreshButtons();
}

QWidget* TfrmHeader::NewExtraLines() {
    btnCustInstructions_ = NewButton("btnCustInstructions", "Add Customer Instructions", [this] { AddInstructions(); });
    // Without instructions for the customer there is nothing to add, and the button stays off for
    // the life of the window.
    btnCustInstructions_->setEnabled(!instructions_.isEmpty());
    LayoutItems lines;
    for (const auto& column : kExtraLines) {
        // Overwritten on each pass, so after the loop it points to the editor of the last column
        // in kExtraLines. AddInstructions relies on that to put the cursor there.
        edtExtra7_ = header_.Text(QByteArray("edt" + column.Name().toLatin1()), column);
        OnEdited(edtExtra7_, [this] { btnCustInstructions_->setEnabled(!instructions_.isEmpty()); });
        lines.push_back(edtExtra7_);
    }
    lines.push_back(Spring());
    QLayout* stack = Stack(lines);
    stack->setSpacing(1);
    return pnlExtra_ = Group("Extra Information",
                             Across({Grow(stack), Stack({btnCustInstructions_, Spring(), NewRemarks()})}), "pnlExtra");
}

// The bid lines are chosen once, while the window is being built: a number that is blank at that
// moment gets no line.
QLayout* TfrmHeader::NewRemarks() {
    LayoutItems remarks;
    if (!job_.header.Current().Trimmed(JobHeader::BidNumber).isEmpty())
        remarks.push_back(Across({"Bid #", Grow(header_.Label("lblBidNumber", JobHeader::BidNumber))}));
    if (!job_.header.Current().Trimmed(JobHeader::LooseBidNumber).isEmpty())
        remarks.push_back(Across({"Loose #", Grow(header_.Label("lblLooseBidNumber", JobHeader::LooseBidNumber))}));
    if (context_.roles.HasRole())
        remarks.push_back(NewLabel("lblReqd", "* : required for Brennic XML"));
    else
        remarks.push_back(NewLabel("lblISOinclude", "* : included in ISO XML "));
    return Stack(remarks);
}

QWidget* TfrmHeader::NewLoadSheet() {
    using namespace JobOther;
    // Typing in a load sheet line is noted as a job log edit too, by the same call the job log
    // panel makes for its own editors.
    const auto text = [this](const char* name, ColumnName column) {
        QLineEdit* edit = other_.Text(name, column);
        OnEdited(edit, [this] { NoteJobLogEdit(job_); });
        return Grow(edit);
    };
    cboDeliveryTime_ =
        new MomentEdit("cboDeliveryTime", context_.clock, job_.other, DeliveryTime, MomentEdit::Shows::AsTyped);
    QLayout* editors =
        Tabular({{"Order #", text("edtOrderNum", OrderNum),
                  Across({other_.Check("chkLooseMatOrder", "Loose Material Order", LooseMatOrder), Spring(), "#"}),
                  text("edtLooseMatOrderNum", LooseMatOrderNum)},
                 {"Ship Date", Across({other_.Date("cboShipDate", ShipDate), Spring()}), "Delivery Time Requested",
                  Across({cboDeliveryTime_, Spring()})},
                 {"Contact Name", text("edtJobSiteContactName", JobSiteContactName), "Contact Phone #",
                  text("edtJobSiteContactPhone", JobSiteContactPhone)},
                 {"Bundle Tag Color", text("edtBundleTagColor", BundleTagColor)}});
    QCheckBox* mixed =
        other_.Check("chkMixedFabLoose", "Mixed fabrication and loose material sales order", MixedFabLoose);
    // In developer mode this button writes the PDF as well, instead of going to the printer.
    QPushButton* print =
        NewCommand("btnLoadSheetPrint", "Print", [this] { OutputLoadSheet(context_.flags.developerMode); });
    QPushButton* pdf = NewCommand("btnLoadSheetPDF", "PDF", [this] { OutputLoadSheet(true); });
    grpLoadSheet_ = Group("Load Sheet", Stack({editors, ButtonRow({mixed}, {print, pdf}), Spring()}), "grpLoadSheet");
    SetColors(*grpLoadSheet_, {191, 191, 255});
    return grpLoadSheet_;
}

// The Done button is the one here that is not wrapped in AfterSaving: committing the editors and
// saving on the way out belong to CanClose.
QLayout* TfrmHeader::NewButtons() {
    btnSendJobSch_ = NewCommand("btnSendJobSch", "Send: Job Schedule", [this] { SendToJobSchedule(job_); });
    btnISOSheet_ = NewCommand("btnISO", "ISO Sheet", [this] { ShowIsoSheet(); });
    btnLoadSheet_ = NewCommand("btnLoadSheet", "Load Sheet", [this] { LoadSheetOrPipeProducts(); });
    btnVelmost_ = NewCommand("btnVelmost", "Quote", [this] { ToggleGroup(quote_.Box()); });
    btnRezUre_ = NewCommand("btnRezUre", "RezUre", [this] { ToggleGroup(jobLog_.Box()); });
    return ButtonRow({btnSendJobSch_, btnISOSheet_, btnLoadSheet_, btnVelmost_, btnRezUre_},
                     {NewCommand("btnPrint", "Print", [this] { OutputHeaderReport(context_.flags.developerMode); }),
                      NewCommand("btnPreview", "PDF", [this] { OutputHeaderReport(true); }),
                      NewButton("btnExit", "&Done", [this] { Done(); })});
}

// Wraps a command in the order it depends on: commit the editors, save the job, then run. A
// refused editor or a job changed elsewhere ends the chain before the command, so nothing is
// printed or sent. Other errors from Save are not caught here and pass on to the caller.
Action TfrmHeader::AfterSaving(Action command) {
    return [this, command = std::move(command)] {
        if (!CommitEditors())
            return;
        try {
            job_.Save();
        } catch (const ChangedElsewhereError& error) {
            // Printed or sent, the header would not be the one in the job.
            ShowInfo(context_.prompts, MessageOf(error), "Header not saved");
            return;
        }
        // Set up after the save, so that the message above does not appear under an hourglass.
        const WaitCursor hourglass;
        command();
    };
}

// Saves what the editors have already stored, without CommitEditors. A half-typed date is
// therefore not checked just because the user switches to another window.
void TfrmHeader::FormDeactivate() {
    try {
        job_.Save();
    } catch (const ChangedElsewhereError&) {
        // The edits wait in the window; the next command or the close tells the user.
    }
}

QPushButton* TfrmHeader::NewCommand(const char* name, const QString& caption, Action command) {
    return NewButton(name, caption, AfterSaving(std::move(command)));
}

// Stores whatever is still being typed and returns false at the first editor that refuses. Both
// all_of and the chain of && stop there, so the editors after it stay uncommitted until the next
// call.
bool TfrmHeader::CommitEditors() {
    fields_.Commit();
    // A date that is not one is not saved, printed or sent as the one before it. Our classes have no meta-object of
    // their own, so the editors are told apart by their C++ type.
    const QList<QLineEdit*> editors = findChildren<QLineEdit*>();
    const bool datesRead = std::ranges::all_of(editors, [this](QLineEdit* editor) {
        auto* date = dynamic_cast<DateEdit*>(editor);
        // findChildren also descends into windows that are children of this one. Their date
        // editors report another window() and are passed over.
        return !date || date->window() != this || date->Commit();
    });
    return datesRead && quote_.Commit() && cboDeliveryTime_->Commit() && jobLog_.Commit();
}

// Works out afresh which buttons are offered. It reads the current page of the stack, so it has to
// run after the page is switched, not before.
void TfrmHeader::RefreshButtons() {
    const bool velmost = VelmostDatabaseAvailable(context_);
    quote_.SetAvailable(velmost);
    btnSendJobSch_->setVisible(ZazAdiziAvailable(context_));
    btnISOSheet_->setVisible(context_.windows.Offers<JobIsoSheetRequest>());
    // An open group keeps its button, which is what closes it.
    const auto offer = [this](QPushButton* button, const QWidget* group, bool offered) {
        button->setVisible(offered || bottom_->currentWidget() == group);
    };
    offer(btnVelmost_, quote_.Box(), velmost);
    offer(btnRezUre_, jobLog_.Box(), job_.rezUreOffered);
    const bool pipeProducts = IsWarehouse2501(job_.Warehouse());
    btnLoadSheet_->setText(pipeProducts ? "XLS" : "Load Sheet");
    // At warehouse 2501 the button needs both a role and a branch that offers the transfer window;
    // at another warehouse a role is enough. Without a role it is hidden, unless the load sheet is
    // open.
    offer(btnLoadSheet_, grpLoadSheet_,
          context_.roles.HasRole() && (!pipeProducts || context_.windows.Offers<TransferPipeProducts>()));
}

// The order-list branch keeps its pipe products in a workbook, where the others print a load sheet.
void TfrmHeader::LoadSheetOrPipeProducts() {
    // If the warehouse becomes 2501 while the load sheet is open, the press must still close the
    // sheet. The test on the current page sends it to ToggleGroup instead of the transfer window.
    if (IsWarehouse2501(job_.Warehouse()) && bottom_->currentWidget() != grpLoadSheet_)
        context_.windows.Open(TransferPipeProducts{.header = job_.header, .other = job_.other});
    else
        ToggleGroup(grpLoadSheet_);
}

void TfrmHeader::ShowIsoSheet() {
    const QString name = IncludeTrailingBackslash(job_.Folder()) + job_.JobName() + "_ISOCoverSheet.XLS";
    context_.windows.Open(JobIsoSheetRequest{.workbookName = name, .header = job_.header, .other = job_.other});
}

// Pressing the button of the open group brings back the extra lines; pressing another one switches
// straight to its group. Enter runs when the job log is opened, not when it is left.
void TfrmHeader::ToggleGroup(QWidget* group) {
    bottom_->setCurrentWidget(bottom_->currentWidget() == group ? pnlExtra_ : group);
    if (bottom_->currentWidget() == jobLog_.Box())
        jobLog_.Enter();
    RefreshButtons();
}

// Fields that the upper part of the window does not take are end times in the job log, whose group
// is opened for them.
void TfrmHeader::Focus(HeaderField field) {
    if (fields_.Focus(field))
        return;
    // Toggling an open job log would close it, hence the test. Opening it runs Enter, which may
    // put the cursor on a start time, so FocusEnd has to come last.
    if (bottom_->currentWidget() != jobLog_.Box())
        ToggleGroup(jobLog_.Box());
    jobLog_.FocusEnd(field);
}

void TfrmHeader::AddInstructions() {
    AddCustInstructions(context_.prompts, job_.header, instructions_);
    edtExtra7_->setFocus();
    // Keeps a second press from adding the same instructions twice. Editing one of the extra lines
    // turns the button on again.
    btnCustInstructions_->setEnabled(false);
}

// Runs after the job has been saved. Without a job number the cursor goes to that field; other
// outcomes short of Sent leave the window as it is.
void TfrmHeader::SendToJobLog() {
    const RezUreSend outcome = SendToRezUre(job_);
    if (outcome == RezUreSend::NeedsJobNumber)
        Focus(HeaderField::JobNumber);
    if (outcome != RezUreSend::Sent)
        return;
    fields_.LockJobNumber();
    jobLog_.ShowSent();
    // When the job has a new file name after sending, editing ends here with Ok.
    if (!job_.newFileName.isEmpty())
        Finish(Answer::Ok);
}

void TfrmHeader::ChooseVelmostFolder() {
    context_.windows.Open(EditLocations{LocationColumns::VelmostFolders, job_.Warehouse()});
    // Must come before RefreshButtons, which asks whether the Velmost database is available and
    // would otherwise judge by the old folder.
    job_.LocateOutsideDatabases();
    RefreshButtons();
}

// PrintedJob refers to the rows instead of holding them, so the result must be used while job_ is
// alive.
PrintedJob TfrmHeader::JobToPrint() const {
    return {job_.db, job_.header.Current(), job_.other.Current(), job_.JobName()};
}

void TfrmHeader::OutputHeaderReport(bool asPdf) {
    const auto print = [this](Report& report) { PrintHeaderReport(report, JobToPrint()); };
    Output({.title = "Header Report", .margins = UserMargins(context_), .print = print}, asPdf, "_Header.pdf");
}

// The sheet gets the text of the delivery time editor, not the stored value, and so shows the time
// as the user typed it.
void TfrmHeader::OutputLoadSheet(bool asPdf) {
    Output(LoadSheetReport(JobToPrint(), cboDeliveryTime_->text()), asPdf, "_LoadSheet.pdf");
}

// The PDF is placed beside the job: folder "C:\Jobs", job "Elm" and suffix "_Header.pdf" give
// "C:\Jobs\Elm_Header.pdf".
void TfrmHeader::Output(const ReportDefinition& report, bool asPdf, const QString& pdfSuffix) {
    if (asPdf)
        OutputToPdf(context_, report, IncludeTrailingBackslash(job_.Folder()) + job_.JobName() + pdfSuffix,
                    "Please close application using:\r\n");
    else
        OutputToPrinter(context_, report, this);
}

void TfrmHeader::Done() {
    if (CheckBeforeDone(job_))
        Finish(Answer::Ok);
    else
        Focus(HeaderField::JobNumber);
}

// The cursor is put on the project name first, because opening the job log may move it to a time.
// Check mode opens the log in any case; the request's wish counts only where RezUre is offered.
void TfrmHeader::FormShow() {
    WriteTimeLog(context_, "  frmHeader.FormShow");
    Focus(HeaderField::ProjectName);
    if (context_.flags.rezUreCheckMode || (job_.request.showJobLog && job_.rezUreOffered))
        ToggleGroup(jobLog_.Box());
    // Applies the style before sizeHint is read. Without it the hint could be based on fonts and
    // margins that are not yet final.
    ensurePolished();
    resize(std::max(context_.settings.ReadInteger(kSettingsSection, "HeaderWidth", kDefaultWidth), sizeHint().width()),
           sizeHint().height());
    context_.progress.Hide();
    WriteTimeLog(context_, "  frmHeader.FormShow completed");
}

bool TfrmHeader::FormKeyDown(const QKeyEvent& key) {
    // F11 ends with Ok directly, without the CheckBeforeDone that the Done button makes.
    if (key.key() == Qt::Key_F11)
        Finish(Answer::Ok);
    else if (key.key() == Qt::Key_F12)
        ShowPositions();
    return key.key() == Qt::Key_F11 || key.key() == Qt::Key_F12;
}

void TfrmHeader::ShowPositions() {
    const auto place = [](const QString& name, QPoint corner) {
        // Both %1 are filled by the first arg, so "Form." at x 120, y 80 reads "Form.Top=80,
        // Form.Left=120".
        return QString("%1Top=%2, %1Left=%3").arg(name).arg(corner.y()).arg(corner.x());
    };
    Progress& notice = context_.progress;
    notice.Show("Showing Header");
    notice.SetStatus(place("Form.", pos()), 1);
    notice.SetStatus(place("Monitor.", screen()->geometry().topLeft()), 2);
    notice.SetStatus(place("Screen.Desktop", screen()->virtualGeometry().topLeft()) +
                         QString(", MonitorCount=%1").arg(QGuiApplication::screens().size()),
                     3);
    // With the window as its context the timer is dropped if the window is destroyed within the
    // five seconds. FormClose has hidden the notice by then.
    QTimer::singleShot(kPositionsShownMs, this, [&notice] { notice.Hide(); });
}

// Returns true when the window may go. A refused editor keeps it open, as does a field named by
// CloseHeader, which then gets the cursor. An error during either step leaves the decision to the
// user.
bool TfrmHeader::CanClose() {
    try {
        if (!CommitEditors())
            return false;
        const auto field = CloseHeader(job_);
        if (field)
            Focus(*field);
        return !field;
    } catch (const Error& error) {
        // With the disk full or the share gone, the user must still be able to leave.
        return MessageBoxTop(context_.prompts,
                             MessageOf(error) + "\r\n\r\nClose the header anyway? Your latest changes may be lost.",
                             "Header not saved", Buttons::YesNo, BoxIcon::Warning, 1) == Answer::Yes;
    }
}

void TfrmHeader::FormClose() {
    context_.progress.Hide();
    // The width of a maximized window is that of the screen. Storing it would make the next normal
    // window open that wide.
    if (!isMaximized())
        context_.settings.WriteInteger(kSettingsSection, "HeaderWidth", width());
}

}  // namespace korvel
