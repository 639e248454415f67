/*
 * Runs the nightly and the location ZIP backups from two single-shot timers and shows the coming
 * one on a label in the main window. Arming computes the wait until the set time, starts the timer
 * and fills the label; a run arms again when it ends, which makes the backup daily. The label is
 * shared by both schedules and shows the one armed last. Clicking it opens the window for its
 * schedule, with the timers concerned stopped meanwhile. ShowTrayIcon also records whether this
 * instance is the primary one, which arming depends on, so it has to be called first.
 */
#include "mainwindow/ui/backup/zip_schedules.h"

#include <QSystemTrayIcon>

#include "core/context.h"
#include "core/flag_files.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/auto_copy_locations.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "mainwindow/backup/zip_backup.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "mainwindow/ui/backup/backup_window.h"
#include "mainwindow/ui/main/close_dialogs.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr QColor kNightlyColor(0, 255, 0);
constexpr QColor kLocationsColor(0, 0, 255);

}  // namespace

ZipSchedules::ZipSchedules(JobDesk& desk, QWidget& mainWindow)
    : desk_(desk), mainWindow_(mainWindow), lblAutoCopy_(NewLabel("lblAutoCopy")) {
    lblAutoCopy_->setParent(&mainWindow);
    lblAutoCopy_->setCursor(Qt::PointingHandCursor);
    lblAutoCopy_->setContentsMargins(6, 0, 6, 0);
    lblAutoCopy_->hide();
    OnMouseDown(lblAutoCopy_, [this] {
        // The location window opens only if it is offered and its schedule is on; any other case
        // leads to the nightly window.
        if (OffersLocations() && desk_.context.preferences.backup.zipLocBackupEnabled)
            EditLocations();
        else
            EditNightly();
    });
    for (QTimer* timer : {&autoCopyTimer_, &autoCopyZipLocTimer_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);  // Any other may fire early, and be armed for the same night again.
    }
    autoCopyTimer_.callOnTimeout([this] {
        const auto run = [this] { RunGuarded([this] { RunNightly(); }); };
        // With jobs open, dialogs have to be closed before the run, because RunNightly closes the
        // job windows.
        desk_.jobs.OpenJobCount() > 0 ? CloseDialogsThen(mainWindow_, run) : run();
    });
    autoCopyZipLocTimer_.callOnTimeout([this] { RunGuarded([this] { RunLocations(); }); });
}

// Defined here, where QSystemTrayIcon is a complete type, as the owning pointer needs that to
// delete it.
ZipSchedules::~ZipSchedules() = default;

bool ZipSchedules::HasLocationFeature() const {
    return HasFlagFile(desk_.context.folders, FlagFile::ZipBackup);
}

// The flag file alone is not enough: a window for these settings must also be on offer.
bool ZipSchedules::OffersLocations() const {
    return HasLocationFeature() && desk_.context.windows.Offers<EditAutoCopyLocations>();
}

bool ZipSchedules::MayRun() const {
    return primary_ && !desk_.context.flags.terminateDue;
}

void ZipSchedules::Arm(QTimer& timer, const QString& time, const QColor& color) {
    // At 11:00 PM a backup set for 2:00 AM is three hours away, so the timer gets 10,800,000 ms.
    timer.start(MillisecondsUntil(time, desk_.context.clock.Now().time()));
    lblAutoCopy_->setText("ZIP Backup @ " + TrimLeadingZeros(time));
    SetColors(*lblAutoCopy_, color, color == kNightlyColor ? Qt::black : Qt::white);
    lblAutoCopy_->show();
}

void ZipSchedules::ArmNightly() {
    // Stopping and hiding come before the test, so a schedule that has been switched off leaves
    // neither timer nor label behind.
    autoCopyTimer_.stop();
    lblAutoCopy_->hide();
    const BackupPreferences& backup = desk_.context.preferences.backup;
    if (MayRun() && backup.zipBackupEnabled)
        Arm(autoCopyTimer_, backup.zipBackupTime, kNightlyColor);
}

void ZipSchedules::ArmLocations() {
    autoCopyZipLocTimer_.stop();
    lblAutoCopy_->hide();
    const BackupPreferences& backup = desk_.context.preferences.backup;
    if (!MayRun() || !HasLocationFeature())
        return;
    // The location schedule has precedence on the label; if it is off, the nightly one is armed in
    // its place.
    if (backup.zipLocBackupEnabled)
        Arm(autoCopyZipLocTimer_, backup.zipLocBackupTime, kLocationsColor);
    else
        ArmNightly();
}

void ZipSchedules::RunNightly() {
    // Declared first and so carried out last, when the wait cursor and the notice are gone. It
    // also runs if the backup ends in an exception.
    const Finally rearm([this] { ArmNightly(); });
    const WaitCursor hourglass;
    const ProgressScope notice(desk_.context.progress, "Nightly Zip Backup");
    desk_.jobs.CloseAllJobWindows();
    AutoCopyFolders(desk_.db, {});
}

void ZipSchedules::RunLocations() {
    const Finally rearm([this] { ArmLocations(); });
    const WaitCursor hourglass;
    const ProgressScope notice(desk_.context.progress, "Location Zip Backup");
    autoCopyTimer_.stop();
    AutoCopyLocations(desk_.db);
}

void ZipSchedules::EditNightly() {
    // Stopped so that no backup starts while its settings are being edited. RunNightly arms the
    // timer again itself, so only the other branch has to.
    autoCopyTimer_.stop();
    if (ShowNightlyBackup(desk_.context))
        RunNightly();
    else
        ArmNightly();
}

void ZipSchedules::EditLocations() {
    // Both schedules were stopped while the window was up, and the nightly one must not stay so.
    const Finally rearm([this] {
        // The nightly schedule goes first, which leaves the label to the location schedule when
        // both are on.
        ArmNightly();
        ArmLocations();
    });
    autoCopyTimer_.stop();
    autoCopyZipLocTimer_.stop();
    // The window calls this to back up a single warehouse, whose name takes the place of the empty
    // one that a nightly run passes.
    desk_.context.windows.Open(EditAutoCopyLocations{[this](const QString& warehouse) {
        const ProgressScope notice(desk_.context.progress, "Location Zip Backup");
        AutoCopyFolders(desk_.db, warehouse);
    }});
    SetTrayIcon(desk_.context.preferences.backup.isTrayIcon);
}

void ZipSchedules::ShowTrayIcon(bool primary) {
    primary_ = primary;
    const BackupPreferences& backup = desk_.context.preferences.backup;
    // At the start the icon also requires the nightly backup to be on; after EditLocations the
    // tray preference alone decides.
    SetTrayIcon(backup.isTrayIcon && backup.zipBackupEnabled);
}

void ZipSchedules::SetTrayIcon(bool wanted) {
    // Dropping the object also takes the icon off the tray.
    if (!primary_ || !wanted)
        return trayIcon_.reset();
    // An icon that is already up is kept, so the hint below is not shown again.
    if (trayIcon_)
        return;
    trayIcon_ = std::make_unique<QSystemTrayIcon>(Icon("korvel"));
    trayIcon_->setToolTip(desk_.context.program.appTitle);
    QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a right click, reported as Context, hides the window; every other activation shows
        // it.
        RunGuarded([&] { mainWindow_.setVisible(reason != QSystemTrayIcon::Context); });
    });
    trayIcon_->show();
    ShowInfo(desk_.context.prompts, "Right click the system tray icon to hide the program, Left click to show it.",
             desk_.context.program.appTitle);
}

}  // namespace korvel
