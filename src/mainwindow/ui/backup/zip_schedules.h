// The main window's two nightly ZIP schedules, their label, and the icon in the system tray.
#pragma once

#include <QTimer>
#include <memory>

class QColor;
class QLabel;
class QSystemTrayIcon;
class QWidget;

namespace korvel {

struct JobDesk;

class ZipSchedules {
public:
    ZipSchedules(JobDesk& desk, QWidget& mainWindow);
    ~ZipSchedules();

    /// For the main window to put on its menu bar. It shows itself while a schedule is armed.
    QLabel* Label() const { return lblAutoCopy_; }

    /// Only the primary instance, the first one started on the computer, runs schedules and has the icon.
    void ShowTrayIcon(bool primary);
    bool IsPrimary() const { return primary_; }
    /// Whether the menu has "Nightly ZIP backup by Locations".
    bool OffersLocations() const;

    /// `MainMessage::ArmZipBackup` and `ArmLocationZipBackup`.
    void ArmNightly();
    void ArmLocations();

    /// The two menu commands.
    void EditNightly();
    void EditLocations();

private:
    void Arm(QTimer& timer, const QString& time, const QColor& color);
    void RunNightly();
    void RunLocations();
    bool MayRun() const;
    bool HasLocationFeature() const;
    void SetTrayIcon(bool wanted);

    JobDesk& desk_;
    QWidget& mainWindow_;
    QLabel* lblAutoCopy_;
    QTimer autoCopyTimer_;
    QTimer autoCopyZipLocTimer_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    bool primary_ = false;
};

}  // namespace korvel
