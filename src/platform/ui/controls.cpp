/*
 * Makes the standard widgets with a name and common settings, and ties actions to what the user
 * does with them. The ties go through `Connect` for signals or `WatchEvents` for raw events, and
 * either way the action runs inside `RunGuarded`, so that an exception is reported instead of
 * passing through Qt. Setting a text, a check mark or a combo's index in code starts no action,
 * while changing a list's selection does.
 */
#include "platform/ui/controls.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kLongestNarrowText = 12;

// The sender is also the context, so the link lasts no longer than the widget. The lambda takes no
// arguments and thus fits signals with different ones.
template <class Sender, class Signal>
void Connect(Sender* sender, Signal signal, Action action) {
    QObject::connect(sender, signal, sender, [action = std::move(action)] { RunGuarded(action); });
}

template <class Button>
Button* NewClickable(const char* name, const QString& caption, Action onClick) {
    auto* button = Named(name, new Button(caption));
    OnClick(button, std::move(onClick));
    return button;
}

void OnLeftButton(QWidget* control, QEvent::Type type, Action action) {
    // A scroll area such as a list receives its mouse events in the viewport, so a watch on the
    // area itself would miss them.
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    WatchEvents(area ? area->viewport() : control, [type, action = std::move(action), area](QEvent& event) {
        if (event.type() != type || static_cast<QMouseEvent&>(event).button() != Qt::LeftButton)
            return false;
        RunGuarded(action);
        return !area;
    });
}

}  // namespace

QLabel* NewLabel(const char* name, const QString& text) {
    auto* label = Named(name, new QLabel);
    // Text with "<b>" in it is shown as it stands, not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* NewHeading(const char* name, const QString& text) {
    QLabel* label = NewLabel(name, text);
    SetBold(*label);
    SetColors(*label, {}, CurrentTheme().title);
    return label;
}

QLabel* NewHint(const char* name, const QString& text) {
    QLabel* label = NewLabel(name, text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    ScaleFont(*label, 0.92);
    return label;
}

QPushButton* NewButton(const char* name, const QString& caption, Action onClick) {
    return NewClickable<QPushButton>(name, caption, std::move(onClick));
}

QCheckBox* NewCheckBox(const char* name, const QString& caption, Action onClick) {
    return NewClickable<QCheckBox>(name, caption, std::move(onClick));
}

QRadioButton* NewRadio(const char* name, const QString& caption, Action onClick) {
    return NewClickable<QRadioButton>(name, caption, std::move(onClick));
}

QLineEdit* NewEdit(const char* name, const TextRules& rules) {
    auto* edit = Named(name, new QLineEdit);
    ApplyTextRules(*edit, rules);
    // A limit of 8 calls `Narrow` with 9; a limit of 13, or none at all, leaves the edit as it is.
    return rules.maxLength > 0 && rules.maxLength <= kLongestNarrowText ? Narrow(rules.maxLength + 1, edit) : edit;
}

QLineEdit* NewPasswordEdit(const char* name) {
    QLineEdit* edit = NewEdit(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPlainTextEdit* NewMemo(const char* name) {
    auto* memo = Named(name, new QPlainTextEdit);
    memo->setTabChangesFocus(true);
    return memo;
}

QSpinBox* NewSpin(const char* name, int minimum, int maximum) {
    auto* spin = Named(name, new QSpinBox);
    spin->setRange(minimum, maximum);
    spin->setLocale(QLocale::c());
    spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return spin;
}

QComboBox* NewCombo(const char* name, const QStringList& items, Action onPick) {
    auto* combo = Named(name, new QComboBox);
    combo->addItems(items);
    combo->setMaxVisibleItems(20);
    Connect(combo, &QComboBox::activated, std::move(onPick));
    return combo;
}

QListWidget* NewList(const char* name, const QStringList& items) {
    auto* list = Named(name, new QListWidget);
    list->setUniformItemSizes(true);
    list->addItems(items);
    return list;
}

void OnClick(QAbstractButton* button, Action action) {
    Connect(button, &QAbstractButton::clicked, std::move(action));
}

void OnEdited(QLineEdit* edit, Action action) {
    Connect(edit, &QLineEdit::textEdited, std::move(action));
}

// Runs the action when the edit is left or Enter is pressed, but only if the user has typed since
// the last time. Two lambdas that outlive this call share the flag.
void OnValidated(QLineEdit* edit, Action action) {
    const auto edited = std::make_shared<bool>(false);
    OnEdited(edit, [edited] { *edited = true; });
    Connect(edit, &QLineEdit::editingFinished, [edited, action = std::move(action)] {
        // The flag is cleared before the action: a box that the action opens takes the focus and
        // may bring another `editingFinished`, which then finds nothing to do.
        if (std::exchange(*edited, false))
            action();
    });
}

void OnExited(QWidget* control, Action action) {
    WatchEvents(control, [action = std::move(action)](QEvent& event) {
        if (event.type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
        // Switching to another window or opening a menu takes the focus too, but the user has not
        // left the control.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunGuarded(action);
        return false;
    });
}

void OnSelectionChanged(QListWidget* list, Action action) {
    Connect(list, &QListWidget::itemSelectionChanged, std::move(action));
}

void OnMouseDown(QWidget* control, Action action) {
    OnLeftButton(control, QEvent::MouseButtonPress, std::move(action));
}

void OnDoubleClick(QWidget* control, Action action) {
    OnLeftButton(control, QEvent::MouseButtonDblClick, std::move(action));
}

void OnUserEntry(QWidget* control, Action action) {
    const auto entered = std::make_shared<Action>(std::move(action));
    WatchEvents(control, [entered](QEvent& event) {
        if (event.type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
            // Focus given by a plain `setFocus()` has another reason and does not count as the
            // user's entry.
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                RunGuarded(*entered);
        }
        return false;
    });
    // A click into a list that has the focus already.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        WatchEvents(area->viewport(), [entered](QEvent& event) {
            if (event.type() == QEvent::MouseButtonPress)
                RunGuarded(*entered);
            return false;
        });
}

void OnMouseUp(QWidget* control, std::function<void(Qt::MouseButton)> action) {
    control->setContextMenuPolicy(Qt::PreventContextMenu);
    WatchEvents(control, [control, action = std::move(action)](QEvent& event) {
        if (event.type() != QEvent::MouseButtonRelease)
            return false;
        const Qt::MouseButton button = static_cast<QMouseEvent&>(event).button();
        // Runs after the release has been handled, so the action sees the state that it led to. If
        // the control is deleted first, the action is dropped.
        QTimer::singleShot(0, control, [action, button] { RunGuarded([&] { action(button); }); });
        return false;
    });
}

// Also works before the window is shown, when `isVisible` is still false for its controls. A new
// widget is hidden until then too, hence the test for an explicit call. Parents are checked up to
// the window, which itself is not.
bool IsShown(const QWidget* control) {
    const auto hiddenOnPurpose = [](const QWidget* widget) {
        return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    };
    if (hiddenOnPurpose(control))
        return false;
    const QWidget* parent = control->parentWidget();
    return !parent || parent->isWindow() || IsShown(parent);
}

bool IsCheckedAndShown(const QAbstractButton* button) {
    return button->isChecked() && IsShown(button);
}

void ShowChoice(QAbstractButton& button, bool chosen) {
    // A disabled check box is shown unchecked, while a radio button keeps its choice. Only the
    // button's own disabling counts: a box in a disabled group stays checked.
    const bool usable = qobject_cast<QRadioButton*>(&button) || button.isEnabledTo(button.parentWidget());
    button.setChecked(chosen && usable);
}

}  // namespace korvel
