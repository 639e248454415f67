/*
 * Puts a window's position, its monitor and the whole desktop on a progress notice for a few
 * seconds, and sorts out the two keys that cancel a window or ask for this. Neither function keeps
 * any state; the caller supplies the notice and decides what F12 runs.
 */
#include "core/ui/placement_diagnostics.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/system/progress.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

constexpr int kDiagnosticsMs = 5000;

}  // namespace

void ShowPlacementDiagnostics(Progress& notice, QWidget& window, const QString& caption) {
    const QList<QScreen*> monitors = QGuiApplication::screens();
    // Both rectangles are in desktop coordinates, so a monitor to the left of the primary one has
    // a negative left edge. The monitor number shown below is an index into the screen list and so
    // counts from 0.
    const QRect monitor = window.screen()->geometry();
    const QRect desktop = window.screen()->virtualGeometry();
    notice.Show(caption);
    notice.SetStatus(QString("Form.Top=%1, Left=%2").arg(window.y()).arg(window.x()));
    notice.SetStatus(QString("Monitor.Top=%1, Left=%2, Monitor.MonitorNum=%3")
                         .arg(monitor.top())
                         .arg(monitor.left())
                         .arg(monitors.indexOf(window.screen())),
                     2);
    notice.SetStatus(QString("Screen.DesktopTop=%1, DesktopLeft=%2, Screen.MonitorCount=%3")
                         .arg(desktop.top())
                         .arg(desktop.left())
                         .arg(monitors.size()),
                     3);
    // Tied to the window: the notice it reports to may not outlive it.
    QTimer::singleShot(kDiagnosticsMs, &window, [&notice] { notice.Hide(); });
}

bool CancelOrDiagnose(ToolWindow& window, const QKeyEvent& key, const std::function<void()>& diagnose) {
    if (key.key() == Qt::Key_F11)
        window.Finish(Answer::Cancel);
    else if (key.key() == Qt::Key_F12)
        diagnose();
    else
        return false;
    return true;
}

}  // namespace korvel
