// What F12 shows in the windows that offer it: where the window stands, on which monitor, and how many there are.
#pragma once

#include <QString>

class QWidget;

namespace korvel {

class Progress;

/// Shows the window, and for five seconds three lines on the notice, which is captioned `caption`.
void ShowPlacementDiagnostics(Progress& notice, QWidget& window, const QString& caption);

}  // namespace korvel
