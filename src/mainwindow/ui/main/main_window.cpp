#include "mainwindow/ui/main/main_window.h"

#include <QMenuBar>
#include <QScreen>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/options/window_settings.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/branch_windows.h"
#include "core/requests/convert_cad_file.h"
#include "core/requests/cover_sheets.h"
#include "core/requests/open_bundling.h"
#include "core/requests/printer_check.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "core/window_directory.h"
#include "data/open/install_files.h"
#include "data/open/job_template.h"
#include "mainwindow/customers/current_customer_settings.h"
#include "mainwindow/jobfiles/inbox.h"
#include "mainwindow/jobfiles/job_opening.h"
#include "mainwindow/jobfiles/job_removal.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "mainwindow/joblog/job_identity.h"
#include "mainwindow/options/option_commands.h"
#include "mainwindow/startup/startup_steps.h"
#include "mainwindow/ui/mail/email_window.h"
#include "mainwindow/ui/main/main_menus.h"
#include "mainwindow/ui/main/main_messages.h"
#include "mainwindow/ui/viewer/database_window.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kPrinterCheckMs = 4000;
constexpr int kWaitingJobsMs = 300;

QString TitleOf(const ProgramInfo& program) {
    return program.appTitle + (program.appTitle.toLower() == "korvel" ? " ®" : "");
}

void CloseOtherWindows(const QWidget& main) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QPointer<QWidget>& window : QList<QPointer<QWidget>>(windows.begin(), windows.end())) {
        if (auto* tool = dynamic_cast<ToolWindow*>(window.data()); tool && tool != &main)
            RunGuarded([tool] { tool->Finish(Answer::Cancel); });
    }
}

}  // namespace

TfrmMain::TfrmMain(TModDB& db, StartRequest request)
    : ToolWindow("frmMain", TitleOf(db.context.program), WindowKind::Main),
      context_(db.context),
      request_(std::move(request)),
      desk_(db),
      grid_(context_, desk_.list),
      captions_(context_, *this),
      schedules_(desk_, *this),
      mailbox_(context_.messages, std::bind_front(HandleMainMessage, std::ref(*this))) {
    context_.mainWindow = mailbox_;
    context_.windows.Provide<ListOpenJobs>([this](const ListOpenJobs&) { return desk_.jobs.Listings(); });
    context_.windows.Provide<ArmPrinterCheck>([this](const ArmPrinterCheck&) { StartPdfTimer(); });
    LayOut();
    ConnectGrid();
    ConnectTimers();
    ApplyPlacement();
    EnableJobButtons();
    updates_.windowFacts = [this] { return QStringList{QString::number(y()), QString::number(x()), Caption()}; };
    if (!request_.jobPath.isEmpty())
        waitingJobs_ << request_.jobPath;
    LogStartup(context_, "Form Created");
}

TfrmMain::~TfrmMain() {
    grid_.Events() = {};
}

void TfrmMain::LayOut() {
    const auto button = [this](const char* name, const QString& caption, Action command) {
        return NewButton(name, caption, [this, command = std::move(command)] { Run(command); });
    };
    btnSelect_ = button("btnSelect", "&Select from table", [this] { SelectCurrentJob(); });
    btnAdd_ = button("btnAdd", "Add &new job", [this] { AddJob(desk_); });
    btnDelete_ = button("btnDelete", "&Delete from table", [this] { DeleteSelectedJobs(); });
    btnImport_ = button("btnImport", "&Import data", [this] { ImportCadFile(); });
    btnCustomer_ = button("btnCustomer", "Change &Customer", [this] { ChangeCustomer(); });
    btnCover_ = button("btnCover", "Cover Sheet", [this] {
        StartPdfTimer();
        context_.windows.Open(OpenCoverSheet{});
    });
    btnBundling_ = button("btnBundling", "Bundling", [this] { OpenBundlingWindow(); });
    btnError_ = button("btnError", "Error Test", [] { throw std::domain_error("Division by zero"); });
    lblCustomer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblCustomer_->setWordWrap(true);  // rather than cut a long customer name off
    lblInbox_->setAlignment(Qt::AlignCenter);
    lblInbox_->setMargin(3);
    SetColors(*lblInbox_, Qt::yellow, Qt::black);
    OnMouseDown(&captions_.PleaseExit(), [this] { Exit(); });

    menuBar_ = NewMenuBar(this, MainMenus(*this));
    SetMenuBar(MenuPanel("pnlMenu", Across({Grow(menuBar_), schedules_.Label()})));
    SetBody(
        Stack({lblCustomer_, Grow(Across({Stack({btnSelect_, btnAdd_, btnDelete_, btnImport_, btnCustomer_, btnCover_,
                                                 btnBundling_, btnError_, Spring(), lblInbox_, grid_.Legend()}),
                                          Grow(&grid_.Control())}))}));
    lblInbox_->hide();
    setMinimumSize(510, 400);
    SetHelpPage("Job_Files.htm");
}

void TfrmMain::ConnectGrid() {
    desk_.list.onOpened = [this] { grid_.Bind(); };
    GridEvents& events = grid_.Events();
    events.focusedRowChanged = [this] {
        // A command may have another customer's job in hand.
        if (!busy_ && desk_.list.HasRows())
            context_.customer.currentFileID = desk_.list.Current().fileID;
        grid_.ShowTransferDetails();
    };
    events.keyDown = [this](const GridKey& key) {
        enterPressed_ = key.key == Qt::Key_Return;
        if (key.key == Qt::Key_Delete)
            mailbox_.Post(MainMessage::DeleteJob);
        else if (key.character == '+')
            btnAdd_->click();
        return enterPressed_ || key.key == Qt::Key_Delete || key.character == '+';
    };
    // The Enter that closes a dialog is let go over the list, and must not open a job.
    events.keyUp = [this](const GridKey& key) {
        if (key.key == Qt::Key_Return && std::exchange(enterPressed_, false))
            Run([this] { SelectCurrentJob(); });
        return false;
    };
    events.doubleClick = [this](const GridClick& click) {
        if (click.hit.row)
            Run([this] { SelectCurrentJob(); });
    };
    QMenu* menu = NewMenu(this, "PopupMenuFiles", FileListMenu(*this));
    events.contextMenu = [menu](const GridClick& click) { menu->popup(click.screenPoint); };
}

void TfrmMain::ConnectTimers() {
    const auto every = [this](QTimer& timer, int milliseconds, Action work) {
        timer.setInterval(milliseconds);
        connect(&timer, &QTimer::timeout, this, [work = std::move(work)] { RunGuarded(work); });
    };
    every(inboxTimer_, kInboxPollMs, [this] {
        if (IsIdle() && PollInbox(desk_.list))
            ShowList();
    });
    every(terminateTimer_, TerminateCountdown::kCheckSeconds * 1000, [this] { CheckTerminateFlag(); });
    every(pdfTimer_, kPrinterCheckMs, [this] { CheckDefaultPrinter(context_); });
    every(waitingJobsTimer_, kWaitingJobsMs, [this] { OpenWaitingJobs(); });
    every(updateTimer_, 0, [this] { TimerUpdateCkTimer(); });
    updateTimer_.setObjectName("TimerUpdateCk");
    updateTimer_.setParent(this);
    for (QTimer* timer : {&updateTimer_, &terminateTimer_, &pdfTimer_, &waitingJobsTimer_})
        timer->setSingleShot(true);
}

void TfrmMain::ApplyPlacement() {
    const MainPlacement& placement = context_.preferences.placement;
    resize(std::min(placement.width, screen()->availableGeometry().width()), placement.height);
    move(placement.left, placement.top);
    KeepFormOnMonitor(*this);
    context_.splash.Send(SplashMessage::CenterOn, {geometry().center().x(), geometry().center().y()});
    if (placement.maximized)
        setWindowState(Qt::WindowMaximized);
}

void TfrmMain::RecordLayout() {
    grid_.SaveGridLayout();
    MainPlacement& placement = context_.preferences.placement;
    placement.maximized = isMaximized();
    if (isMaximized() || isMinimized())
        return;
    placement.width = width();
    placement.height = height();
    if (IsActive()) {
        placement.left = x();
        placement.top = y();
    }
}

void TfrmMain::Start() {
    Present();
    mailbox_.Post(MainMessage::FinishStartup);
}

void TfrmMain::ComeToFront() {
    Present();
    // A dialog left minimised would leave the user before a window that takes no click and says nothing.
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == this)
        return;
    if (auto* window = dynamic_cast<ToolWindow*>(dialog))
        return window->Present();
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->raise();
    dialog->activateWindow();
}

void TfrmMain::FormShow() {
    LogStartup(context_, "FormShow");
    CheckInstallation(context_);
    ApplyRoleVisibility();
    LogStartup(context_, "User visiblity defined");
    grid_.LoadGridLayout();

    Folders& folders = context_.folders;
    context_.flags.startupVersionCheck |= context_.preferences.autoVersioncheck && !folders.sharedExe;
    if (folders.sharedExe && folders.dataFolder.compare(folders.userDataFolder, Qt::CaseInsensitive) == 0)
        folders.userDataFolder = folders.localWorkFolder;
    if (folders.sharedExe)
        terminateTimer_.start();
    LogStartup(context_, "FormShow end");
}

void TfrmMain::FinishStartup() {
    if (context_.flags.terminateDue)
        return;
    const WaitCursor wait;
    bool opened = false;
    RunGuarded([&] { opened = OpenDatabasesOrDownload(); });
    context_.splash.Send(SplashMessage::StartupFinished);
    startFailed_ = !opened;
    if (opened && context_.flags.bundlingMode)
        RunBundlingMode();
    if (!opened || context_.flags.bundlingMode)
        return Exit();

    desk_.list.Open();
    LogStartup(context_, "Databases opened");
    AnnounceSchedulerAssignment(context_);
    OpenInstalledAbbrAlt(desk_.db);
    CheckJobInitExists(desk_.db);
    Run([this] { ShowCurrentCustomer(); });
    if (context_.roles.HasRole() && context_.preferences.userName.isEmpty() && !context_.folders.sharedExe)
        mailbox_.Send(MainMessage::AskUserName);

    inboxTimer_.start();
    if (context_.preferences.backup.zipBackupEnabled)
        mailbox_.Post(MainMessage::ArmZipBackup);
    if (context_.preferences.backup.zipLocBackupEnabled)
        mailbox_.Post(MainMessage::ArmLocationZipBackup);
    OpenWaitingJobs();
}

bool TfrmMain::OpenDatabasesOrDownload() {
    const RunFlags& flags = context_.flags;
    if (flags.startupVersionCheck && !CheckForUpdates())
        return false;
    if (OpenStartupDatabases(desk_.db))
        return true;
    const bool mended = flags.materialDownloadRequested
                            ? updates_.CheckIsPossible() && CheckForUpdates()
                            : !flags.initFilesDownloaded && updates_.InstallInitFiles() && MoveInstallFiles(desk_.db);
    return mended && OpenStartupDatabases(desk_.db);
}

bool TfrmMain::CheckForUpdates(CheckReason reason) {
    updateTimer_.stop();
    const bool goOn = updates_.CheckForUpdates(reason);
    if (goOn && updates_.IsPossible())
        updateTimer_.start(std::chrono::minutes(updates_.MinutesToNextCheck()));
    return goOn;
}

void TfrmMain::TimerUpdateCkTimer() {
    if (!context_.preferences.autoVersioncheck || context_.flags.bundlingMode)
        return;
    if (!IsIdle() || context_.flags.menuOrReportsOpen)
        return updateTimer_.start();
    const Scoped busy(busy_, true);
    CheckForUpdates(CheckReason::Timer);
}

void TfrmMain::EditEmailDefaults() {
    TfrmEmailDefaults(context_).ShowModal();
}

void TfrmMain::OpenAnyDatabase() {
    if (databaseViewer_ && databaseViewer_->isVisible() && !databaseViewer_->Finish(Answer::Cancel))
        return;
    databaseViewer_ = std::make_unique<TfrmMDBopen>(context_);
    databaseViewer_->Present();
}

void TfrmMain::Run(const Action& command) {
    if (!desk_.list.IsOpen() || context_.flags.terminateDue)
        return;
    const WaitCursor wait;
    const Scoped busy(busy_, true);
    RunGuarded(command);
    if (!context_.flags.terminateDue)
        ShowList();
}

void TfrmMain::ShowList() {
    grid_.ShowCurrentRow();
    EnableJobButtons();
    lblInbox_->setText(desk_.list.IsOpen() ? InboxCountText(desk_.list) : QString());
    lblInbox_->setVisible(!lblInbox_->text().isEmpty());
    grid_.Control().setFocus();
}

void TfrmMain::EnableJobButtons() {
    for (QWidget* control : std::initializer_list<QWidget*>{menuBar_, btnCustomer_, &grid_.Control()})
        control->setEnabled(customerLoaded_);
    btnAdd_->setEnabled(customerLoaded_ && !inboxShown_);
    btnImport_->setEnabled(customerLoaded_ && !inboxShown_);
    btnCover_->setEnabled(customerLoaded_);
    btnSelect_->setEnabled(desk_.list.HasRows());
    btnDelete_->setEnabled(desk_.list.HasRows());
    btnBundling_->setEnabled(desk_.list.HasRows());
}

void TfrmMain::ShowCurrentCustomer() {
    const auto editCustomers = [this] {
        if (context_.windows.Offers<ChooseCustomer>())
            context_.windows.Open(ChooseCustomer{.nameFirstCustomer = true});
    };
    // Whatever goes wrong with one customer's settings, the user must be able to choose another.
    const bool withMessages = std::exchange(customerLoaded_, true);
    const QString name = ApplyCurrentCustomer(desk_, editCustomers, withMessages);
    lblCustomer_->setText("Files logged for Customer: " + name);
    inboxShown_ = name == kInboxCustomer;
}

void TfrmMain::ChangeCustomer() {
    if (!context_.windows.Offers<ChooseCustomer>())
        return;
    context_.windows.Open(ChooseCustomer{});
    ShowCurrentCustomer();
}

void TfrmMain::SelectCurrentJob() {
    if (desk_.list.HasRows() || !inboxShown_)
        SelectJob(desk_, grid_.Control().Selection().Count());
}

void TfrmMain::ImportCadFile() {
    if (!context_.windows.Offers<ConvertCadFile>())
        return;
    const WaitCursor waiting;
    if (const QString path = context_.windows.Open(ConvertCadFile{}); !path.isEmpty()) {
        context_.job.jobFolder = ExtractPathPart(path);
        context_.job.jobFileName = ExtractNamePart(path);
        // Opened as a new job too, so that its first header comes with the customer's instructions.
        RegisterAndOpenJob(desk_, {.newJob = true, .imported = true});
    }
    ShowList();
}

void TfrmMain::RunBundlingMode() {
    if (request_.outOfDate)
        return;
    if (!context_.windows.Offers<OpenBundling>() || request_.jobPath.isEmpty())
        return void(ShowInfo(context_.prompts, "Unable to access the Bundling screen.", "Problem"));
    StartPdfTimer();
    context_.job.jobFolder = ExtractPathPart(request_.jobPath);
    context_.job.jobFileName = ExtractNamePart(request_.jobPath);
    context_.windows.Open(OpenBundling{.jobFolder = context_.job.jobFolder,
                                       .jobFileName = context_.job.jobFileName,
                                       .originalFolder = context_.job.jobFolder,
                                       .sectionKeyword = request_.bundlingKeyword,
                                       .modal = true,
                                       .schedulerPeer = request_.schedulerPeer,
                                       .schedulerKey = request_.schedulerKey,
                                       .sectionId = request_.sectionId,
                                       .left = request_.bundlingLeft});
}

void TfrmMain::OpenBundlingWindow() {
    if (!desk_.list.IsOpen())
        return;
    if (grid_.Control().Selection().Count() > 1 || !desk_.list.HasRows() || desk_.list.Current().name.isEmpty())
        return void(
            ShowInfo(context_.prompts, "Can only open one job at a time for Bundling.", "Multiple jobs selected"));
    const WaitCursor waiting;
    const ListedJob job = desk_.list.Current();
    StartPdfTimer();
    context_.job.jobFolder = job.folder;
    context_.job.jobFileName = job.name;
    context_.windows.Open(OpenBundling{.jobFolder = job.folder, .jobFileName = job.name, .originalFolder = job.folder});
}

void TfrmMain::DeleteSelectedJobs() {
    if (desk_.list.HasRows())
        DeleteJobs(desk_, grid_.CollectSelectedFileIDs(), grid_.ShownFileIDs(),
                   [this](const QString& text) { grid_.ShowStatus(text); });
    grid_.ShowTransferDetails();
}

void TfrmMain::EditDescription() {
    if (!desk_.list.HasRows())
        return;
    const ListedJob job = desk_.list.Current();
    if (const auto text = context_.prompts.Input({"Edit", "Description for file " + job.name, job.desc}))
        desk_.list.Update(job.fileID, [&](Row& row) { row.Set(files::File::Desc, *text); });
}

bool TfrmMain::IsIdle() const {
    return customerLoaded_ && !busy_ && desk_.list.IsOpen() && !QApplication::activeModalWidget();
}

void TfrmMain::OpenJobPath(const QString& path) {
    waitingJobs_ << path;
    OpenWaitingJobs();
}

void TfrmMain::OpenWaitingJobs() {
    while (!waitingJobs_.isEmpty() && IsIdle()) {
        const QString path = waitingJobs_.takeFirst();
        Run([&] {
            if (context_.flags.rezUreCheckMode && path == request_.jobPath)
                return OpenRezUreCheckJob(desk_, path, request_.rezUreJobID);
            context_.job.jobFolder = ExtractPathPart(path);
            context_.job.jobFileName = ExtractNamePart(path);
            OpenNamedJob(
                desk_, [this] { ShowCurrentCustomer(); }, [this] { ChangeCustomer(); });
        });
    }
    if (!waitingJobs_.isEmpty())
        waitingJobsTimer_.start();
}

void TfrmMain::ApplyRoleVisibility() {
    captions_.ShowVersion();
    btnError_->setVisible(context_.flags.developerMode);
    btnCustomer_->setVisible(context_.windows.Offers<ChooseCustomer>());
    btnImport_->setVisible(context_.windows.Offers<ConvertCadFile>());
    btnCover_->setVisible(context_.windows.Offers<OpenCoverSheet>());
    btnBundling_->setVisible(context_.windows.Offers<OpenBundling>() && context_.roles.HasRole() &&
                             HasFlagFile(context_.folders, FlagFile::Bundling));
    RefreshMenus(*this);
}

void TfrmMain::StartPdfTimer() {
    context_.flags.printerCheckPending = true;
    if (!pdfTimer_.isActive())
        pdfTimer_.start();
}

void TfrmMain::CheckTerminateFlag() {
    QLabel& label = captions_.PleaseExit();
    const auto showPleaseExit = [&](bool shown) {
        if (shown == label.isHidden()) {
            desk_.jobs.PostToAll(ListingMessage::ShowPleaseExit, {shown ? 1 : 0});
            if (context_.windows.Offers<ShowBundlingPleaseExit>())
                context_.windows.Open(ShowBundlingPleaseExit{shown});
        }
        label.setVisible(shown);
    };
    if (countdown_.CheckTerminateFlag(context_.prompts, context_.folders.exeFolder, context_.flags.terminateDue,
                                      showPleaseExit))
        mailbox_.Post(MainMessage::Close);
    else
        terminateTimer_.start();
}

void TfrmMain::FormActivate() {
    if (IsIdle() && !context_.flags.terminateDue)
        grid_.Control().setFocus();
}

void TfrmMain::FormDeactivate() {
    // Another window has come up, so no printer is holding it back.
    context_.flags.printerCheckPending = false;
}

void TfrmMain::Exit() {
    RunFlags& flags = context_.flags;
    flags.terminateDue = flags.exitRequested = flags.inBatchOperation = true;
    Finish(Answer::Cancel);
}

void TfrmMain::FormClose() {
    context_.flags.terminateDue = true;
    LogStartup(context_, "Closing");
    for (QTimer* timer : {&updateTimer_, &inboxTimer_, &terminateTimer_, &pdfTimer_, &waitingJobsTimer_})
        timer->stop();
    RunGuarded([this] {
        RecordLayout();
        SaveWindowSettings(context_);
    });
    desk_.jobs.CloseAllJobWindows();
    CloseOtherWindows(*this);
    DeleteExitFiles(context_.folders);
    context_.timeLogs.userTimeLogOn = false;
}

}  // namespace korvel
