// Putting a window over or beside another, and keeping it wholly on its monitor, clear of the task bar.
#pragma once

#include <QRect>

class QWidget;

namespace korvel {

/// Pulls `window` inside `workArea`. One that is too large keeps its top left corner in view.
QRect KeptInside(QRect window, const QRect& workArea);

void CenterFormOnForm(QWidget& form, const QWidget& over);
/// Leaves a minimised or maximised window alone.
void KeepFormOnMonitor(QWidget& form);
void FitFormHeightToMonitor(QWidget& form);
void PlaceFormBesideForm(QWidget& form, const QWidget& other);
void PlaceFormOffset(QWidget& form, const QWidget& other, int offset);
void PlaceControlAt(QWidget& form, const QWidget& other, int down, int right);
void CenterControlInForm(QWidget& control, const QWidget& form);

/// How far to raise a floating list of `itemCount` entries at `y` in `form` so that it stays on the monitor.
int ComboDropUpOffset(const QWidget& form, int y, int itemCount, int comboHeight);

}  // namespace korvel
