/*
 * Shows the modal window that schedules a job and, when asked, carries its figures into a
 * spreadsheet. The constructor builds the controls and reads the stored choices, and FormShow then
 * fits them to the job's branch and to the scheduler that can be reached. Run saves the choices,
 * runs the schedule and then the spreadsheet step, and closes the window unless a step asks for
 * another try. Warehouses equal to kOrderListWarehouse write a row into an order-list workbook;
 * the others go through the spreadsheet transfer's own window.
 */
#include "reports/ui/job_schedule_window.h"

#include <QKeyEvent>

#include "core/context.h"
#include "core/folders.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "core/requests/branch_windows.h"
#include "core/requests/job_schedule.h"
#include "core/requests/select_file.h"
#include "core/requests/spreadsheet_transfer.h"
#include "core/requests/transfer_preferences.h"
#include "core/ui/placement_diagnostics.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/mod_db.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_warehouse.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/hub/job_schedule_choices.h"
#include "reports/hub/order_list_row.h"
#include "reports/reported_job.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// ProcessingClicked looks for this text in the status label, so the message built in
// CheckZazAdiziAvailable must go on containing it word for word.
constexpr char kNotFound[] = "ZazAdizi database not found";
constexpr char kProcessing[] = "  Processing . . .";
constexpr char kClickToChange[] = "Click to change";

// Keeps the job by reference and two data sets of its own on the job's header and other data. The
// work is done by requests opened through context_.windows; a service that nobody offers is
// skipped or its controls are hidden.
class TfrmZazAdizi : public ToolWindow {
public:
    explicit TfrmZazAdizi(const ReportedJob& job)
        : ToolWindow("frmZazAdizi", "Job Schedule:  " + job.JobFileName()),
          job_(job),
          db_(job.Db()),
          context_(db_.context),
          header_(job.Job(), "SELECT * FROM JobHeader"),
          other_(job.Job(), "SELECT * FROM JobOther"),
          warehouse_(header_.Current().Trimmed(JobHeader::Warehouse)),
          orderListBranch_(warehouse_ == kOrderListWarehouse) {
        // Looked up for the other branches alone; for an order-list branch the flag stays false.
        // Both a folder and a sheet name are needed, and a name of blanks counts as none.
        if (!orderListBranch_)
            locationHasSpreadsheet_ =
                !GetXLSFolder(db_, warehouse_).isEmpty() && !GetXLSWorksheet(db_, warehouse_).trimmed().isEmpty();
        // The controls must exist before SetBody lays them out and before ReadSettings fills them.
        MakeControls();
        SetBody(Stack(
            {Stack({chkTallySchedule_, chkPDF_, chkSendToZazAdizi_, Across({chkCreateJS1_, lblFolderJS1_}),
                    Across({chkTransferToSpreadsheet_, chkDisplayTransfer_, Spring()}), Across({lblXLS_, Spring()}),
                    Fields({{"Row to enter selected data", edtXLSRow_}, {"Work sheet:", edtXLSworksheet_}}),
                    Across({lblPlcNumber_, Spring()}), lblPipeScrapMax_, lblBranch_, lblJobSchFolder_,
                    Across({lblProcessing_, Spring()})}),
             ButtonRow({}, {btnPreview_, btnPrint_, btnAbort_})}));
        SetHelpPage("Reports.htm");
        ReadSettings();
    }

protected:
    void FormShow() override {
        btnPrint_->setEnabled(!chkPDF_->isChecked());
        edtXLSRow_->setVisible(orderListBranch_);
        lblXLS_->setVisible(orderListBranch_);
        edtXLSworksheet_->setVisible(orderListBranch_);
        chkDisplayTransfer_->setVisible(!orderListBranch_);
        const OutsideDbLocation& scheduler = context_.outside.schedulerLocation;
        lblPlcNumber_->setText("PLC number: " + other_.Current().Get(JobOther::PlcNumber).ToText());
        lblPlcNumber_->setVisible(scheduler.useSql);
        // An order-list branch writes its row without this service, so its box stays. For the
        // others the box would lead nowhere, and hiding it also makes SpreadsheetStepWanted false.
        if (!orderListBranch_ && !context_.windows.Offers<TransferToSpreadsheet>()) {
            chkTransferToSpreadsheet_->hide();
            chkDisplayTransfer_->hide();
        }
        // Unchecked as well as disabled, so that a choice stored earlier does not show as active
        // where the location has no folder or sheet.
        if (!orderListBranch_ && !locationHasSpreadsheet_) {
            chkTransferToSpreadsheet_->setChecked(false);
            chkTransferToSpreadsheet_->setEnabled(false);
        }
        const int percent = other_.Current()[JobOther::MaxPipeScrapPercent];
        lblPipeScrapMax_->setText(PipeScrapNote(ScrapIncluded(), percent));
        lblPipeScrapMax_->setVisible(!lblPipeScrapMax_->text().isEmpty());
        lblBranch_->setText("Branch: (" + warehouse_ + ") " + db_.Available().BranchName(warehouse_));
        CheckZazAdiziAvailable();
        lblFolderJS1_->setText(ShownPath(job_.JobFolder()));
        UpdateButtons();
    }

    void FormClose() override { WriteSettings(); }

    bool FormKeyDown(const QKeyEvent& key) override {
        return CancelOrDiagnose(*this, key, [this] { ShowDiagnostics(); });
    }

private:
    void MakeControls() {
        const auto update = [this] { UpdateButtons(); };
        chkTallySchedule_ = NewCheckBox("chkTallySchedule", "Job schedule Tally report", update);
        chkPDF_ = NewCheckBox("chkPDF", "Output as PDF file", [this] { PdfClicked(); });
        chkSendToZazAdizi_ = NewCheckBox("chkSendToZazAdizi", "Send Results to Job schedule database", update);
        chkSendToZazAdizi_->setChecked(true);
        chkCreateJS1_ = NewCheckBox("chkCreateJS1", "Create single record data file (.JS1 file) in folder:", update);
        lblFolderJS1_ = NewLabel("lblFolderJS1");
        lblFolderJS1_->setToolTip(kClickToChange);
        chkTransferToSpreadsheet_ = NewCheckBox("chkTransferToSpreadsheet", "Transfer to Spreadsheet", update);
        chkDisplayTransfer_ = NewCheckBox("chkDisplayTransfer", "Display Transfer screen");
        lblXLS_ = NewButton("lblXLS", "orderlist.xls", [this] { ChooseWorkbook(); });
        lblXLS_->setFlat(true);
        lblXLS_->setToolTip(kClickToChange);
        // The row is shown as stored, however long, so that the run refuses a row that no sheet has rather than
        // writing into the row that its first figures name.
        edtXLSRow_ = Narrow(7, NewEdit("edtXLSRow"));
        edtXLSworksheet_ = NewEdit("edtXLSworksheet");
        edtXLSworksheet_->setToolTip(
            "This is the work sheet name displayed in the tab at the bottom of the Excel display.  Leave blank to use "
            "first sheet.");
        lblPlcNumber_ = NewButton("lblPlcNumber", "PLC number", [this] { ChangePlcNumber(); });
        lblPlcNumber_->setFlat(true);
        lblPlcNumber_->setToolTip("Click to change to Next Plc Number");
        lblPipeScrapMax_ = NewLabel("lblPipeScrapMax");
        lblBranch_ = NewLabel("lblBranch");
        lblJobSchFolder_ = NewLabel("lblJobSchFolder");
        lblJobSchFolder_->setToolTip("Location of JOB.SCH file");
        lblProcessing_ = NewButton("lblProcessing", kProcessing, [this] { ProcessingClicked(); });
        lblProcessing_->setFlat(true);
        btnPreview_ = NewButton("btnPreview", "Preview", [this] { Run(false); });
        btnPrint_ = NewButton("btnPrint", "Print", [this] { Run(true); });
        btnAbort_ = NewAnswerButton("btnAbort", "Abort", Answer::Cancel);
    }

    // The override is enough by itself. Otherwise includeOptimizedScrap needs labelOptimize or
    // fabOptimizeWelds beside it: included scrap with neither of them gives false.
    bool ScrapIncluded() const {
        const ReportOptions& options = context_.report;
        return (options.includeOptimizedScrap || options.optimizeOverride) &&
               (options.optimizeOverride || options.labelOptimize || options.fabOptimizeWelds);
    }

    bool OrderListRowWanted() const {
        return orderListBranch_ && chkTransferToSpreadsheet_->isChecked() && IsShown(chkTransferToSpreadsheet_) &&
               chkTransferToSpreadsheet_->isEnabled();
    }

    // A checked box is not enough, because FormShow may have hidden or disabled it.
    // OrderListRowWanted puts the same test, narrowed to the order-list branch.
    bool SpreadsheetStepWanted() const {
        return chkTransferToSpreadsheet_->isChecked() && IsShown(chkTransferToSpreadsheet_) &&
               chkTransferToSpreadsheet_->isEnabled();
    }

    // The box keeps its check mark while the scheduler is out of reach, so the enabled state must
    // be asked too.
    bool SendWanted() const { return chkSendToZazAdizi_->isChecked() && chkSendToZazAdizi_->isEnabled(); }

    void UpdateButtons() {
        // Run has disabled the buttons; a box changed meanwhile must not enable them again and let
        // a second run start.
        if (running_)
            return;
        const ScheduleButtons buttons = ScheduleButtonStates({.tallySchedule = chkTallySchedule_->isChecked(),
                                                              .pdf = chkPDF_->isChecked(),
                                                              .send = SendWanted(),
                                                              .createJS1 = chkCreateJS1_->isChecked(),
                                                              .orderListRow = OrderListRowWanted()});
        btnPreview_->setEnabled(buttons.preview);
        btnPreview_->setText(buttons.previewCaption);
        btnPrint_->setEnabled(buttons.print);
        chkPDF_->setEnabled(buttons.pdfBox);
        chkDisplayTransfer_->setEnabled(chkTransferToSpreadsheet_->isChecked());
    }

    void PdfClicked() {
        UpdateButtons();
        // A hidden window or a disabled button is left alone, so the focus moves only when the
        // user can go on with Preview at once.
        if (isVisible() && btnPreview_->isEnabled())
            btnPreview_->setFocus();
    }

    void ShowProcessing(const QString& text, const QColor& color = {}) {
        lblProcessing_->setText(text);
        SetColors(*lblProcessing_, {}, color);
        lblProcessing_->show();
        // Painted at once, since the work that follows may hold up the event loop, and a queued
        // update would show the text too late.
        repaint();
    }

    // --- The scheduler.

    void CheckZazAdiziAvailable() {
        const OutsideDbLocation& scheduler = context_.outside.schedulerLocation;
        const QString path = JobSchPath(db_, warehouse_);
        lblJobSchFolder_->setText(scheduler.useSql ? "SQL: " + scheduler.sqlServer + ", " + scheduler.sqlDatabase
                                                   : ShownPath(ExtractPathPart(path)));
        const QString& folder = scheduler.folder;
        // With SQL the scheduler counts as available without a connection being tried here.
        // Otherwise the folder must be longer than two characters, so a bare "C:" fails, and must
        // hold Job.sch. The file name is joined directly, so the folder has to end in its
        // separator.
        const bool available = scheduler.useSql || (folder.size() > 2 && FileExists(folder + "Job.sch"));
        QFont font = lblProcessing_->font();
        // The underline and the hand cursor mark the label as a link while it reports a missing
        // folder; both are taken back once the scheduler is found.
        font.setUnderline(!available);
        lblProcessing_->setFont(font);
        if (available) {
            lblProcessing_->setText(kProcessing);
            lblProcessing_->hide();
            lblProcessing_->setCursor(Qt::ArrowCursor);
        } else {
            lblProcessing_->setText(" Folder for ZazAdizi database not found for Location " + warehouse_ + ": " +
                                    WhyNoScheduler(folder));
            lblProcessing_->show();
            lblProcessing_->setCursor(Qt::PointingHandCursor);
        }
        chkSendToZazAdizi_->setEnabled(available);
        UpdateButtons();
    }

    /// What the user reads under the window, so that the remedy is plain.
    QString WhyNoScheduler(const QString& folder) const {
        // Tells a folder that is unset or too short from one that is set but holds no Job.sch, by
        // the same length test as the availability check. The invitation to click is added only
        // where the locations window is offered.
        const QString found = folder.size() > 2 ? ShownPath(folder) + " holds no Job.sch."
                                                : "no Job Schedule Database folder is set for it.";
        return context_.windows.Offers<EditLocations>() ? found + " Click here to set it." : found;
    }

    void ProcessingClicked() {
        // The same label also shows progress, so a click counts only while its text reports the
        // missing database.
        if (!lblProcessing_->text().contains(kNotFound) || !context_.windows.Offers<EditLocations>())
            return;
        context_.windows.Open(
            EditLocations{.columns = LocationColumns::ZazAdiziFolders, .pendingLocation = warehouse_});
        // The user may have set the folder just now, so the label, the send box and the buttons
        // are worked out again.
        CheckZazAdiziAvailable();
    }

    void ChangePlcNumber() {
        if (MessageBoxTop(
                context_.prompts, "Do you want to change the PLC Number for this job to the next in the System",
                "Change requires sending to Job Schedule Database", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
            return;
        const WaitCursor wait;
        // Read afresh before the number is taken, so that TakeNextPlcNumber starts from the stored
        // record and not from the one read when the window opened.
        other_.Requery();
        if (TakeNextPlcNumber(db_, other_))
            lblPlcNumber_->setText("PLC number: " + other_.Current().Get(JobOther::PlcNumber).ToText());
    }

    // --- The order-list workbook.

    void ShowWorkbook() {
        lblXLS_->setText(choices_.orderListFile.isEmpty()
                             ? "Spreadsheet not yet defined"
                             : ShownPath(choices_.orderListFolder + choices_.orderListFile));
    }

    void ChooseWorkbook() {
        if (!orderListBranch_ || !context_.windows.Offers<SelectFile>())
            return;
        const SelectFile::Result chosen = context_.windows.Open(SelectFile{.mode = ImportMode::XLS_LoadTransfer,
                                                                           .caption = "Select Spreadsheet file",
                                                                           .folder = choices_.orderListFolder,
                                                                           .fileName = choices_.orderListFile});
        // Set up once the dialog has closed, so that each way out below, cancelling and a missing
        // file included, puts the focus on Preview.
        const Finally focus([this] { btnPreview_->setFocus(); });
        if (chosen.answer == Answer::Cancel)
            return;
        const QString folder = IncludeTrailingBackslash(chosen.folder);
        // value(0) gives an empty name for an empty list, where an index would be out of range.
        const QString file = chosen.fileNames.value(0);
        if (!FileOrFolderExists(folder + file)) {
            ShowInfo(context_.prompts, "The specified file " + ShownPath(folder + file) + " could not be found.",
                     "File not found");
            return;
        }
        // Changed only after the check above, so a file that is not there leaves the former
        // workbook in force.
        choices_.orderListFolder = folder;
        choices_.orderListFile = file;
        ShowWorkbook();
        try {
            context_.settings.WriteString("XLSSettings", "XLSLdir", choices_.orderListFolder);
            context_.settings.WriteString("XLSSettings", "XLSfile", choices_.orderListFile);
        } catch (const std::exception&) {
            // The choice holds for this window.
        }
    }

    // --- Settings.

    void ReadSettings() {
        choices_ = ReadJobScheduleChoices(context_.settings, context_.folders.userDataFolder, locationHasSpreadsheet_);
        chkPDF_->setChecked(choices_.pdf);
        chkTallySchedule_->setChecked(choices_.tallySchedule);
        chkTransferToSpreadsheet_->setChecked(orderListBranch_ ? choices_.orderListTransfer : choices_.xlsTransfer);
        chkDisplayTransfer_->setChecked(choices_.displayTransfer);
        // Not restored from the stored choices: the single record file has to be asked for each
        // time the window opens.
        chkCreateJS1_->setChecked(false);
        edtXLSRow_->setText(choices_.row);
        edtXLSworksheet_->setText(choices_.sheet);
        btnPrint_->setEnabled(!chkPDF_->isChecked());
        // The mark is stored in the negative, so a job marked as excluded opens with the box
        // clear. Without a job number the box keeps the check that MakeControls gave it.
        if (!job_.JobNumber().isEmpty())
            chkSendToZazAdizi_->setChecked(!other_.Current()[JobOther::ExcludeSendToZazAdizi]);
        if (orderListBranch_ && chkTransferToSpreadsheet_->isChecked())
            CheckOrderListPlace();
        // Comes after CheckOrderListPlace, which may have replaced a missing folder, so the button
        // names the folder that will be used.
        ShowWorkbook();
    }

    /// A workbook that has gone is named once, as the window opens.
    void CheckOrderListPlace() {
        const QString path = choices_.orderListFolder + choices_.orderListFile;
        if (!FileExists(path))
            ShowInfo(context_.prompts, "The file " + ShownPath(path) + " could not be found.", "UNABLE TO LOCATE FILE");
        // The data folder takes the place of the missing one in choices_, while the file name is
        // kept. ReadSettings calls this only for an order-list branch with the transfer checked,
        // so nobody else is troubled with the messages.
        if (!FolderExists(choices_.orderListFolder)) {
            TellFolderMissing(choices_.orderListFolder);
            choices_.orderListFolder = context_.folders.userDataFolder;
        }
    }

    // Called when a run starts and again when the window closes, so the second call also stores
    // what the run changed, such as the next row. The one transfer box is stored under one of two
    // choices, depending on the branch; the other keeps the value it was read with.
    void WriteSettings() {
        choices_.pdf = chkPDF_->isChecked();
        choices_.tallySchedule = chkTallySchedule_->isChecked();
        (orderListBranch_ ? choices_.orderListTransfer : choices_.xlsTransfer) = chkTransferToSpreadsheet_->isChecked();
        choices_.displayTransfer = chkDisplayTransfer_->isChecked();
        choices_.createJS1 = chkCreateJS1_->isChecked();
        choices_.folderJS1 = TypedPath(lblFolderJS1_->text());
        choices_.row = edtXLSRow_->text();
        choices_.sheet = edtXLSworksheet_->text();
        WriteJobScheduleChoices(context_.settings, choices_, orderListBranch_);
        if (job_.JobNumber().isEmpty())
            return;
        try {
            // Other parts of a run write to the job as well, so the record is read again before
            // the mark is set and posted.
            other_.Requery();
            other_.Set(JobOther::ExcludeSendToZazAdizi, !SendWanted());
            other_.Post();
        } catch (const std::exception&) {
            // The mark only chooses the box's state next time.
        }
    }

    // --- The run.

    void Run(bool printMode) {
        // From here until the function ends UpdateButtons does nothing, and all three buttons stay
        // off, Abort included.
        const Scoped running(running_, true);
        for (QPushButton* button : {btnPrint_, btnPreview_, btnAbort_})
            button->setEnabled(false);
        // Destroyed before `running`, at a moment when the flag would still be true. It therefore
        // clears the flag itself, or UpdateButtons would return at once and leave Print and
        // Preview disabled.
        const Finally ready([this] {
            btnAbort_->setEnabled(true);
            running_ = false;
            UpdateButtons();
        });
        lblBranch_->hide();
        ShowProcessing(kProcessing);
        // Saved before the work begins, so the choices are kept even when the schedule fails and
        // the window stays open.
        WriteSettings();
        if (!RunSchedule(printMode))
            return;
        // A transfer that returns false keeps the window open after Preview; after Print the
        // window closes all the same.
        if (SpreadsheetStepWanted() && !TransferToSheet() && !printMode)
            return;
        context_.progress.Hide();
        Finish(Answer::Ok);
    }

    /// False when the job could not be scheduled: the window stays, so that the user can try again.
    bool RunSchedule(bool printMode) {
        // Where nobody offers the schedule, this counts as success, so that the spreadsheet step
        // can still run.
        if (!context_.windows.Offers<RunJobSchedule>())
            return true;
        const WaitCursor wait;
        const bool send = SendWanted();
        const bool singleRecordFile = chkCreateJS1_->isChecked();
        // Preview always asks for a PDF, since toPdf is true whenever printMode is false; Print
        // asks for one only when the box is checked. The scrap pass needs both a use for its
        // result, sending or the single record file, and scrap options that ScrapIncluded accepts.
        // With the tally report alone it is false.
        const RunJobSchedule::Result result = context_.windows.Open(
            RunJobSchedule{.job = job_.Job(),
                           .branchIndex = job_.BranchIndex(),
                           .workFolder = job_.WorkFolder(),
                           .jobFolder = job_.JobFolder(),
                           .jobFileName = job_.JobFileName(),
                           .tallyReport = chkTallySchedule_->isChecked(),
                           .toPdf = chkPDF_->isChecked() || !printMode,
                           .send = send,
                           .singleRecordFile = singleRecordFile,
                           .spreadsheet = OrderListRowWanted(),
                           .scrapPass = (send || singleRecordFile) && ScrapIncluded(),
                           .showProgress = [this](const QString& text) { ShowProcessing(text); }});
        // A job that could not be opened is explained in a message here. One that opened but did
        // not complete only changes the status text.
        if (!result.opened) {
            ShowInfo(context_.prompts,
                     "The job could not be opened for its schedule, and nothing was sent:\r\n" + result.failure,
                     "Job Schedule Report");
            ShowProcessing("  Terminated");
            return false;
        }
        if (!result.completed) {
            ShowProcessing("  Terminated");
            return false;
        }
        return true;
    }

    void TellFolderMissing(const QString& folder) const {
        ShowInfo(context_.prompts,
                 "The folder " + ShownPath(folder) + " could not be found." +
                     (IsUncPath(folder) ? "\r\n\r\nPlease make sure that the computer on the network is on and "
                                          "available."
                                        : "") +
                     "\r\nPlease re-assign.",
                 "UNABLE TO LOCATE FOLDER");
    }

    /// False when the job lacks what the row needs: the user has been told, and may mend it and try again.
    bool TransferToSheet() {
        Progress& notice = context_.progress;
        notice.Show("Transfer to Spreadsheet");
        ShowProcessing("  Transfer to Spreadsheet in progress");
        // The run has just written the job's counts.
        header_.Requery();
        // The window may have stood open for long, and the user can mend the header between two
        // tries, so both records are read again before the job number is tested.
        other_.Requery();
        if (header_.Current().Trimmed(JobHeader::JobNumber).isEmpty()) {
            notice.Hide();
            ShowInfo(context_.prompts, "The \"Job Number must be specified in the Header first.",
                     "MISSING JOB NUMBER FOR XLS TRANSFER");
            return false;
        }
        return orderListBranch_ ? WriteOrderListRow() : TransferThroughItsWindow();
    }

    /// Other branches fill their own workbook as the spreadsheet transfer does, shown when the user asks for it,
    /// and for a review when it did not succeed; what the user did there ends the run.
    bool TransferThroughItsWindow() {
        // The box only chooses how the transfer starts, with its window shown or straight away. A
        // problem leaves the status text as it was, and the run ends in either case.
        const bool display = chkDisplayTransfer_->isChecked();
        const TransferToSpreadsheet::Result result = context_.windows.Open(TransferToSpreadsheet{
            .header = &header_,
            .other = &other_,
            .warehouse = warehouse_,
            .start = display ? TransferToSpreadsheet::Start::ShowWindow : TransferToSpreadsheet::Start::Transfer,
            .beforeReview = [this] { ShowProcessing("  Spreadsheet Reviewing"); }});
        context_.progress.Hide();
        if (!result.problem)
            ShowProcessing("  Transfer to Spreadsheet completed");
        return true;
    }

    bool WriteOrderListRow() {
        Progress& notice = context_.progress;
        const QString folder = choices_.orderListFolder;
        // The folder is tested before the file, so that a missing folder gets its own message,
        // with the network hint for a UNC path, and not the one about a file.
        if (!FolderExists(folder)) {
            notice.Hide();
            TellFolderMissing(folder);
            return false;
        }
        const QString path = folder + choices_.orderListFile;
        if (choices_.orderListFile.isEmpty() || !FileExists(path)) {
            notice.Hide();
            ShowInfo(context_.prompts, "The file " + ShownPath(path) + " could not be found.", "UNABLE TO LOCATE FILE");
            return false;
        }
        ShowProcessing("  Transferring");
        notice.SetStatus("Saving to XLS file", 2);
        // Text that is not a whole number, or is too large for an int, becomes 0: "12a" and
        // "99999999999" both do. The number goes on as it is, and TransferToOrderList answers for
        // it.
        const int row = edtXLSRow_->text().trimmed().toInt();
        // Run as a lambda so that the wait cursor lasts just for the writing and is gone before
        // the notice is hidden. A written row 12 then puts 13 in the box, while a failed one
        // leaves 12 for the next try.
        const bool written = [&] {
            const WaitCursor wait;
            return TransferToOrderList(context_, job_.Job(),
                                       {.path = path, .sheet = edtXLSworksheet_->text(), .row = row},
                                       [this](const QString& text) { ShowProcessing(text); });
        }();
        notice.Hide();
        // Whether or not the row could be written, the user has been told, and the run is over.
        if (written)
            edtXLSRow_->setText(QString::number(row + 1));
        return true;
    }

    void ShowDiagnostics() {
        // A diagnostics window in the middle of a run would share the progress notice that the run
        // is using.
        if (running_)
            return;
        Present();
        ShowPlacementDiagnostics(context_.progress, *this, "Showing Job Schedule");
    }

    // The order matters, because members are initialised as they are declared: db_ comes from the
    // job, context_ from db_, warehouse_ from header_, and orderListBranch_ from warehouse_.
    const ReportedJob& job_;
    const TModDB& db_;
    const Context& context_;
    DataSet header_;
    DataSet other_;
    const QString warehouse_;
    const bool orderListBranch_;
    bool locationHasSpreadsheet_ = false;
    // Filled by ReadSettings and written back whole by WriteSettings. The workbook's folder and
    // file live here alone, as the button shows them only in display form.
    JobScheduleChoices choices_;
    bool running_ = false;

    QCheckBox* chkTallySchedule_ = nullptr;
    QCheckBox* chkPDF_ = nullptr;
    QCheckBox* chkSendToZazAdizi_ = nullptr;
    QCheckBox* chkCreateJS1_ = nullptr;
    QLabel* lblFolderJS1_ = nullptr;
    QCheckBox* chkTransferToSpreadsheet_ = nullptr;
    QCheckBox* chkDisplayTransfer_ = nullptr;
    QPushButton* lblXLS_ = nullptr;
    QLineEdit* edtXLSRow_ = nullptr;
    QLineEdit* edtXLSworksheet_ = nullptr;
    QPushButton* lblPlcNumber_ = nullptr;
    QLabel* lblPipeScrapMax_ = nullptr;
    QLabel* lblBranch_ = nullptr;
    QLabel* lblJobSchFolder_ = nullptr;
    QPushButton* lblProcessing_ = nullptr;
    QPushButton* btnPreview_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
};

}  // namespace

void RunJobScheduleWindow(const ReportedJob& job) {
    // The window is a temporary that lasts until ShowModal returns, so holding the job by
    // reference is enough.
    TfrmZazAdizi(job).ShowModal();
}

// Export and import are one copy run in opposite directions: the first argument is the source and
// the second the target. The lambdas hold the context by reference, so it must outlive both
// offers.
void ProvideJobScheduleSettings(const TModDB& db) {
    using Export = ExportPreferenceGroup<PreferenceGroup::ScheduleReport>;
    using Import = ImportPreferenceGroup<PreferenceGroup::ScheduleReport>;
    const Context& context = db.context;
    context.windows.Provide<Export>([&context](const Export& request) {
        CopyJobScheduleSettings(context.settings, request.file, context.folders.userDataFolder);
    });
    context.windows.Provide<Import>([&context](const Import& request) {
        CopyJobScheduleSettings(request.file, context.settings, context.folders.userDataFolder);
    });
}

}  // namespace korvel
