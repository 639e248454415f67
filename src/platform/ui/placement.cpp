/*
 * Works out positions for windows and corrects them to the monitor's work area. The functions that
 * place a form over or beside another move it first and then call `KeepFormOnMonitor`, because the
 * monitor is chosen by where the form's centre now lies.
 */
#include "platform/ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvel {
namespace {

// The centre may lie on no monitor, and then the screen that Qt assigns to the form is used.
const QScreen& MonitorOf(const QWidget& form) {
    const QScreen* screen = QGuiApplication::screenAt(form.geometry().center());
    return screen ? *screen : *form.screen();
}

// A window that was never shown has no size of its own yet.
QSize SettledSize(QWidget& form) {
    if (!form.testAttribute(Qt::WA_Resized))
        form.adjustSize();
    return form.size();
}

}  // namespace

// Right and bottom come first so that left and top win. In a work area from 0 to 99, a window 50
// wide at 80 moves to 50, and one 150 wide ends at 0.
QRect KeptInside(QRect window, const QRect& workArea) {
    window.moveRight(std::min(window.right(), workArea.right()));
    window.moveBottom(std::min(window.bottom(), workArea.bottom()));
    window.moveTo(std::max(window.left(), workArea.left()), std::max(window.top(), workArea.top()));
    return window;
}

void CenterFormOnForm(QWidget& form, const QWidget& over) {
    const QSize size = SettledSize(form);
    form.move(over.x() + over.width() / 2 - size.width() / 2, over.y() + over.height() / 2 - size.height() / 2);
    KeepFormOnMonitor(form);
}

void KeepFormOnMonitor(QWidget& form) {
    if (!form.isMinimized() && !form.isMaximized())
        form.move(KeptInside({form.pos(), SettledSize(form)}, MonitorOf(form).availableGeometry()).topLeft());
}

void FitFormHeightToMonitor(QWidget& form) {
    // `bottom()` is the last row inside, hence the 1: with a last row of 1039 and the form at 800,
    // 240 rows remain.
    const int room = MonitorOf(form).availableGeometry().bottom() + 1 - form.y();
    if (form.height() > room)
        form.resize(form.width(), room);
}

void PlaceFormBesideForm(QWidget& form, const QWidget& other) {
    PlaceFormOffset(form, other, 22);
}

void PlaceFormOffset(QWidget& form, const QWidget& other, int offset) {
    PlaceControlAt(form, other, offset, offset);
}

void PlaceControlAt(QWidget& form, const QWidget& other, int down, int right) {
    form.move(other.pos() + QPoint(right, down));
    KeepFormOnMonitor(form);
}

void CenterControlInForm(QWidget& control, const QWidget& form) {
    control.move((form.width() - control.width()) / 2, (form.height() - control.height()) / 2);
}

// `y` is relative to the form. On a monitor 1080 high from 0, 10 entries and a combo of 20 give a
// limit of 889: a list at 900 gets 40, one at 889 gets 0.
int ComboDropUpOffset(const QWidget& form, int y, int itemCount, int comboHeight) {
    constexpr int kItemHeight = 15;
    constexpr int kClearance = 21;
    constexpr int kRaise = 40;
    const QRect monitor = MonitorOf(form).geometry();
    const int lowest = monitor.top() + monitor.height() - itemCount * kItemHeight - comboHeight - kClearance;
    return lowest < y + form.y() ? kRaise : 0;
}

}  // namespace korvel
