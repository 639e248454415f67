// The plain controls, each made in one line with its name. A control belongs to the layout it is put in.
// Handlers run for what the user does, not for what the program sets.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "platform/ui/text_rules.h"

class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace korvel {

using Action = std::function<void()>;

/// Shows its text as it is, "&" and "<" too.
QLabel* NewLabel(const char* name, const QString& text = {});
QLabel* NewHeading(const char* name, const QString& text = {});
/// A quiet remark that wraps.
QLabel* NewHint(const char* name, const QString& text = {});

/// In the captions of buttons, check boxes and menus "&" marks the hot key and "&&" shows one "&".
QPushButton* NewButton(const char* name, const QString& caption, Action onClick = {});
QCheckBox* NewCheckBox(const char* name, const QString& caption, Action onClick = {});
/// Radio buttons exclude the others of their `Group` or `Panel`.
QRadioButton* NewRadio(const char* name, const QString& caption, Action onClick = {});

/// A short `maxLength` also makes the editor narrow.
QLineEdit* NewEdit(const char* name, const TextRules& rules = {});
QLineEdit* NewPasswordEdit(const char* name);
QPlainTextEdit* NewMemo(const char* name);
QSpinBox* NewSpin(const char* name, int minimum, int maximum);
QComboBox* NewCombo(const char* name, const QStringList& items = {}, Action onPick = {});
QListWidget* NewList(const char* name, const QStringList& items = {});

/// Names a control of any other kind: `Named("cboPipe", new LookupEdit(pipes))`.
template <class Control>
Control* Named(const char* name, Control* control) {
    control->setObjectName(name);
    return control;
}
/// Makes an editor just wide enough for so many characters.
template <class Control>
Control* Narrow(int characters, Control* control) {
    control->setFixedWidth(control->fontMetrics().horizontalAdvance('0') * (characters + 1) + 16);
    return control;
}

void OnClick(QAbstractButton* button, Action action);
/// Every change that the user makes to the text.
void OnEdited(QLineEdit* edit, Action action);
/// The user changed the text and then left the editor or pressed Enter.
void OnValidated(QLineEdit* edit, Action action);
/// The focus left the control for another of its window: switching windows and menus do not count.
void OnExited(QWidget* control, Action action);
/// The user's and the program's changes alike.
void OnSelectionChanged(QListWidget* list, Action action);
/// The left button, on any control.
void OnMouseDown(QWidget* control, Action action);
void OnDoubleClick(QWidget* control, Action action);
/// The user goes into the control: clicks it or moves to it by key. The focus coming back to it as a dialog
/// closes, or given to it by the program, does not count.
void OnUserEntry(QWidget* control, Action action);
/// Any button let go over the control, after the control has seen it. The control shows no menu of its own.
void OnMouseUp(QWidget* control, std::function<void(Qt::MouseButton)> action);

/// Whether the control is to be seen when its window is, which `isVisible` cannot tell before then.
bool IsShown(const QWidget* control);
/// An option that the user cannot see does not count.
bool IsCheckedAndShown(const QAbstractButton* button);
/// Ticks a choice. A check box that has been disabled shows no tick, so that a window shows only what will be done:
/// the caller keeps the choice for when the box can be used again, and enables or disables the box first. A radio
/// button keeps its mark, since one of its group is always chosen. A disabled parent, as while a window works, leaves
/// the ticks as they are.
void ShowChoice(QAbstractButton& button, bool chosen);

}  // namespace korvel
