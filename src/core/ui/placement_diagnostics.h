// What F12 shows in the windows that offer it: where the window stands, on which monitor, and how many there are.
#pragma once

#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace korvel {

class Progress;
class ToolWindow;

/// Shows the window, and for five seconds three lines on the notice, which is captioned `caption`.
void ShowPlacementDiagnostics(Progress& notice, QWidget& window, const QString& caption);

/// The keys of the windows that offer it: F11 cancels `window` and F12 calls `diagnose`. Says whether `key` was one
/// of them.
bool CancelOrDiagnose(ToolWindow& window, const QKeyEvent& key, const std::function<void()>& diagnose);

}  // namespace korvel
