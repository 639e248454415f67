// Works a window as a user does, with real key and mouse events.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace korvel {

/// The control of that name; throws, and so fails the test, when there is none.
template <class Control = QWidget>
Control& Find(const QWidget& window, const QString& name) {
    if (auto* control = dynamic_cast<Control*>(window.findChild<QObject*>(name)))
        return *control;
    throw std::runtime_error("No such control: " + name.toStdString());
}

/// Shows the window and makes it the active one.
void ShowActive(QWidget& window);
/// The window that the program has just put in front, once the desktop has given it the keyboard.
QWidget& WindowInFront();
/// Lets pending events run.
void Settle();
/// Puts a window, frame and all, where a user would drag it, no smaller than it can be, and waits until the desktop
/// has put it there: until then the program's idea of where the window is and the screen's differ, and a mouse aimed
/// by one lands elsewhere on the other. On a desktop the place must be on the screen, where a user can reach it.
void PlaceWindow(QWidget& window, QRect frame);

/// Destroys the window on the screen from another program, as a desktop does with one that it is told to close at
/// once, and lets the program hear of it. Answers false where there is no screen, as offscreen.
bool DestroyOnDesktop(QWidget& window);
/// Asks the desktop to close the window, as its Alt+F4 does. Answers false where there is no desktop.
bool CloseOnDesktop(QWidget& window);

/// Types into whatever has the focus. Braces name a key: "12{Enter}{Ctrl+A}{Down}"; "{Shift+K}" is a capital typed
/// with Shift, and "{Num+1}" the keypad's 1.
void Type(const QString& keys);
/// Focuses the control, and types over its text.
void TypeInto(const QWidget& window, const QString& name, const QString& keys);

/// Clicking a control that is hidden or disabled fails the test.
void Click(const QWidget& window, const QString& name);
void ClickAt(QWidget& control, QPoint point, Qt::KeyboardModifiers modifiers = {},
             Qt::MouseButton button = Qt::LeftButton);
void DoubleClickAt(QWidget& control, QPoint point);
/// A row of a list, by its text.
void ClickItem(const QWidget& window, const QString& list, const QString& text, Qt::KeyboardModifiers modifiers = {});
void DoubleClickItem(const QWidget& window, const QString& list, const QString& text);
QStringList ItemsOf(const QWidget& window, const QString& list);

/// Runs a menu item; one that is hidden or disabled fails the test.
void Choose(QWidget& window, const QString& item);
/// Whether the control or menu item is shown and enabled.
bool CanUse(QWidget& window, const QString& name);
/// Whether the control or menu item is shown.
bool CanSee(QWidget& window, const QString& name);
/// The text or caption of a label, editor, button, combo box or menu item.
QString TextOf(QWidget& window, const QString& name);

/// Works the next modal window of that name, which must appear during this object's life:
///
///     const WhenModal dialog("frmQty", [](QWidget& pad) { Click(pad, "btnOK"); });
///     Click(listing, "btnQty");
///
/// A window that `work` leaves open is closed, and fails the test.
class WhenModal {
public:
    WhenModal(const QString& name, std::function<void(QWidget&)> work);
    ~WhenModal();

private:
    QString name_;
    QTimer poll_;
    bool appeared_ = false;
};

/// The window fits a 1280x720 screen, and none of its captions is cut off.
testing::AssertionResult IsWholeAndReadable(QWidget& window);
/// Writes `name`.png into the folder that KORVEL_SCREENSHOTS names, if it is set.
void Screenshot(QWidget& window, const QString& name);

}  // namespace korvel
