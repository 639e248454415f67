// The main window: the current customer's jobs, and the hub through which the other windows reach each other.
#pragma once

#include <QTimer>

#include "core/messages.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "mainwindow/startup/command_line.h"
#include "mainwindow/ui/backup/zip_schedules.h"
#include "mainwindow/ui/main/caption_labels.h"
#include "mainwindow/ui/main/file_grid.h"
#include "mainwindow/update/version_check.h"
#include "platform/ui/controls.h"
#include "platform/ui/tool_window.h"
#include "tessellib/terminate_flag.h"

class QMenuBar;

namespace korvel {

/// Its menus are in "main_menus.h", and what it does with each message in "main_messages.h".
class TfrmMain : public ToolWindow {
public:
    /// After `PrepareMainWindow`.
    TfrmMain(TModDB& db, StartRequest request);
    ~TfrmMain() override;

    /// Shows the window, and has the databases opened as soon as messages run.
    void Start();
    void FinishStartup();
    /// The databases are open and a customer's jobs are listed.
    bool IsReady() const { return customerLoaded_; }
    /// The databases could not be opened, so the program ends without having run.
    bool StartFailed() const { return startFailed_; }
    /// Closes every job and ends the program.
    void Exit();
    /// For a second start of the program: back from the taskbar and in front, with any dialog that waits.
    void ComeToFront();

    JobDesk& Desk() { return desk_; }
    FileGrid& Jobs() { return grid_; }
    ZipSchedules& Schedules() { return schedules_; }
    VersionCheck& Updates() { return updates_; }

    /// Runs a command of the user's under the hourglass, and then shows the list as the command left it.
    void Run(const Action& command);

    void ShowCurrentCustomer();
    void ChangeCustomer();
    void SelectCurrentJob();
    void OpenBundlingWindow();
    void RunBundlingMode();
    void DeleteSelectedJobs();
    void ImportCadFile();
    void EditDescription();
    /// Waits until start-up is over and the user is not in the middle of something else.
    void OpenJobPath(const QString& path);

    /// Also sets the time of the next check. False when the program is leaving.
    bool CheckForUpdates(CheckReason reason = CheckReason::Usual);
    void EditEmailDefaults();
    void OpenAnyDatabase();

    void ApplyRoleVisibility();
    /// Puts the window's place and the list's order into the preferences.
    void RecordLayout();
    void StartPdfTimer();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormDeactivate() override;
    void CloseRequested() override { Exit(); }
    void FormClose() override;

private:
    void LayOut();
    void ConnectGrid();
    void ConnectTimers();
    void TimerUpdateCkTimer();
    bool OpenDatabasesOrDownload();
    void ApplyPlacement();
    void ShowList();
    void EnableJobButtons();
    bool IsIdle() const;
    void OpenWaitingJobs();
    void CheckTerminateFlag();

    const Context& context_;
    const StartRequest request_;
    JobDesk desk_;
    FileGrid grid_;
    CaptionLabels captions_;
    ZipSchedules schedules_;
    VersionCheck updates_{desk_};
    std::unique_ptr<ToolWindow> databaseViewer_;
    QMenuBar* menuBar_ = nullptr;
    QLabel* lblCustomer_ = NewHeading("lblCustomer");
    QLabel* lblInbox_ = NewLabel("lblInbox");
    QPushButton* btnSelect_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QPushButton* btnCustomer_ = nullptr;
    QPushButton* btnCover_ = nullptr;
    QPushButton* btnBundling_ = nullptr;
    QPushButton* btnError_ = nullptr;
    QTimer updateTimer_;
    QTimer inboxTimer_;
    QTimer terminateTimer_;
    QTimer pdfTimer_;
    QTimer waitingJobsTimer_;
    TerminateCountdown countdown_;
    QStringList waitingJobs_;
    bool customerLoaded_ = false;
    bool inboxShown_ = false;
    bool busy_ = false;
    bool startFailed_ = false;
    bool enterPressed_ = false;
    Mailbox<MainMessage> mailbox_;
};

}  // namespace korvel
