#include "kit/ui/driver.h"

#include <xcb/xcb.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"

namespace korvel {
namespace {

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    Settle();
    // A window just shown on a desktop is given the focus by the window manager, in its own time: the keys are for
    // the window in front, as the user sees it, not for the one that still had the keyboard. An open popup, such as
    // a calendar, takes them first.
    (void)QTest::qWaitFor([] {
        const QWindow* focus = QGuiApplication::focusWindow();
        const QWidget* popup = QApplication::activePopupWidget();
        const QWidget* front = popup ? popup : FrontWindow();
        return focus && (!front || !front->isVisible() || focus == front->windowHandle());
    });
    const QPointer<QWindow> window = QGuiApplication::focusWindow();
    if (!window)
        throw std::runtime_error("No window has the focus");
    QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
    if (window)
        QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
}

xcb_connection_t* DesktopDisplay() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

/// Where the display itself, rather than the program, has the window's inside; nothing offscreen.
std::optional<QRect> OnDisplay(const QWidget& window) {
    xcb_connection_t* display = DesktopDisplay();
    if (!display)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(display, xcb_translate_coordinates(display, id, root, 0, 0), nullptr),
        &std::free);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(display, xcb_get_geometry(display, id), nullptr), &std::free);
    if (!place || !size)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

/// Asks the desktop to activate the window as the user's click on it would. The program's own request is not enough:
/// while a window that it owns has the keyboard, the request goes straight to the display with the time of the last
/// event the program heard of, and the display drops it when the desktop has given the keyboard away since.
void AskDesktopAsUser(const QWidget& window) {
    xcb_connection_t* display = DesktopDisplay();
    if (!display)
        return;
    constexpr std::string_view kActivate = "_NET_ACTIVE_WINDOW";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(display, xcb_intern_atom(display, 1, kActivate.size(), kActivate.data()), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = atom->atom;
    request.data.data32[0] = 2;  // a user's own action
    request.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    xcb_send_event(display, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(display);
}

void PressNamed(const QString& name) {
    const QKeyCombination keys = QKeySequence(name)[0];
    if (keys.key() == Qt::Key_unknown)
        throw std::runtime_error("No such key: " + name.toStdString());
    const QMap<int, QString> texts{{Qt::Key_Enter, "\r"}, {Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}};
    // A capital typed with Shift, and the keys of the numeric keypad, type their character as well.
    const bool types = (keys.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier &&
                       keys.key() > Qt::Key_Space && keys.key() <= Qt::Key_AsciiTilde;
    Press(keys.key(), keys.keyboardModifiers(), types ? QString(QChar(keys.key())) : texts.value(keys.key()));
}

QPoint PointOfItem(QListWidget& list, const QString& text) {
    const auto items = list.findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        throw std::runtime_error("No such item: " + text.toStdString());
    list.scrollToItem(items.front());
    return list.visualItemRect(items.front()).intersected(list.viewport()->rect()).center();
}

/// Asks `holds` of a menu item and of the submenus above it.
bool AllAbove(const QAction& item, bool (QAction::*holds)() const) {
    const auto* menu = qobject_cast<QMenu*>(item.parent());
    return (item.*holds)() && (!menu || menu->menuAction() == &item || AllAbove(*menu->menuAction(), holds));
}

QAction* FreshMenuItem(QWidget& window, const QString& name) {
    auto* item = window.findChild<QAction*>(name);
    if (item)
        RefreshMenus(window);
    return item;
}

bool IsCutOff(const QWidget& control) {
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (!label && !qobject_cast<const QCheckBox*>(&control) && !qobject_cast<const QPushButton*>(&control))
        return false;
    if (!control.parentWidget()->rect().contains(control.geometry()))
        return true;
    if (label && label->wordWrap())
        return control.height() < control.heightForWidth(control.width());
    const QString text = control.property("text").toString();
    return control.sizePolicy().horizontalPolicy() != QSizePolicy::Ignored &&
           control.width() < control.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

}  // namespace

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void ShowActive(QWidget& window) {
    // A window that the program has just shown asks for the keyboard once the desktop has put it up, which under load
    // can come after the user's window was asked for: then it takes the keyboard back. A user turns to another window
    // only once the new ones have come up.
    (void)QTest::qWaitFor([] {
        return std::ranges::all_of(QApplication::topLevelWidgets(), [](const QWidget* each) {
            return !each->isVisible() || each->isMinimized() || !each->windowHandle() ||
                   each->windowHandle()->isExposed();
        });
    });
    window.show();
    window.activateWindow();
    // A user clicks a window only once it is up.
    if (window.isVisible())
        (void)QTest::qWaitFor([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    AskDesktopAsUser(window);
    Settle();
    // Not `qWaitForWindowActive`: to it a window that another one owns is active as soon as its owner is.
    if (window.isVisible() && !QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }))
        ADD_FAILURE() << "The window did not become active";
}

QString Describe(QRect place) {
    return QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

void PlaceWindow(QWidget& window, QRect frame) {
    Settle();
    const QRect outside = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins edges(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    window.move(frame.topLeft());
    window.resize(frame.marginsRemoved(edges).size());
    // As on a desktop, the window grows to the least size that it takes.
    const QRect asked = window.geometry();
    if (DesktopDisplay() && !window.screen()->availableGeometry().contains(asked.marginsAdded(edges)))
        throw std::runtime_error("A window is placed off the screen");
    // The program takes the place as soon as it asks for it; the desktop moves the window in its own time.
    const bool placed = QTest::qWaitFor(
        [&] { return window.geometry() == asked && (!DesktopDisplay() || OnDisplay(window) == asked); });
    if (!placed)
        ADD_FAILURE() << "The window was not put where it was placed: it is at "
                      << qPrintable(Describe(window.geometry())) << ", not " << qPrintable(Describe(asked));
    Settle();
}

QWidget& WindowInFront() {
    Settle();
    (void)QTest::qWaitFor([] { return FrontWindow() && QApplication::activeWindow() == FrontWindow(); });
    QWidget* front = FrontWindow() ? FrontWindow() : QApplication::activeWindow();
    if (!front)
        throw std::runtime_error("No window is in front");
    return *front;
}

void Type(const QString& keys) {
    for (qsizetype at = 0; at < keys.size(); ++at) {
        if (const qsizetype end = keys.indexOf('}', at); keys[at] == '{' && end > at) {
            PressNamed(keys.mid(at + 1, end - at - 1));
            at = end;
        } else {
            Press(static_cast<Qt::Key>(keys[at].toUpper().unicode()), {}, keys[at]);
        }
    }
    Settle();
}

void TypeInto(const QWidget& window, const QString& name, const QString& keys) {
    QWidget& editor = Find(window, name);
    ASSERT_TRUE(editor.isVisible() && editor.isEnabled()) << name.toStdString() << " cannot be used";
    editor.activateWindow();
    editor.setFocus();
    // On a desktop the window manager hands over the focus in its own time; the keys must not go before it.
    if (!QTest::qWaitFor([&editor] { return editor.hasFocus(); }))
        ADD_FAILURE() << name.toStdString() << " did not take the focus";
    Type(keys.isEmpty() ? "{Ctrl+A}{Del}" : "{Ctrl+A}" + keys);
}

void Click(const QWidget& window, const QString& name) {
    Settle();
    QWidget& control = Find(window, name);
    ASSERT_TRUE(control.isVisible() && control.isEnabled()) << name.toStdString() << " cannot be clicked";
    const bool hasMark = control.inherits("QCheckBox") || control.inherits("QRadioButton");
    ClickAt(control, hasMark ? QPoint(6, control.height() / 2) : control.rect().center());
}

void ClickAt(QWidget& control, QPoint point, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    const QPointer<QWidget> alive = &control;
    QTest::mousePress(&control, button, modifiers, point);
    if (alive)
        QTest::mouseRelease(&control, button, modifiers, point);
    Settle();
}

void DoubleClickAt(QWidget& control, QPoint point) {
    ClickAt(control, point);
    const QPointer<QWidget> alive = &control;
    QTest::mouseDClick(&control, Qt::LeftButton, {}, point);
    if (alive)
        QTest::mouseRelease(&control, Qt::LeftButton, {}, point);
    Settle();
}

void ClickItem(const QWidget& window, const QString& list, const QString& text, Qt::KeyboardModifiers modifiers) {
    auto& box = Find<QListWidget>(window, list);
    ClickAt(*box.viewport(), PointOfItem(box, text), modifiers);
}

void DoubleClickItem(const QWidget& window, const QString& list, const QString& text) {
    auto& box = Find<QListWidget>(window, list);
    DoubleClickAt(*box.viewport(), PointOfItem(box, text));
}

QStringList ItemsOf(const QWidget& window, const QString& list) {
    const auto* combo = window.findChild<QComboBox*>(list);
    const QAbstractItemModel& model = combo ? *combo->model() : *Find<QListWidget>(window, list).model();
    QStringList items;
    for (int row = 0; row < model.rowCount(); ++row)
        items << model.index(row, 0).data().toString();
    return items;
}

void Choose(QWidget& window, const QString& item) {
    ASSERT_TRUE(CanUse(window, item)) << item.toStdString() << " cannot be chosen";
    Find<QAction>(window, item).trigger();
    Settle();
}

bool CanSee(QWidget& window, const QString& name) {
    const QAction* item = FreshMenuItem(window, name);
    return item ? AllAbove(*item, &QAction::isVisible) : IsShown(&Find(window, name));
}

bool CanUse(QWidget& window, const QString& name) {
    if (!CanSee(window, name))
        return false;
    const auto* item = window.findChild<QAction*>(name);
    return item ? AllAbove(*item, &QAction::isEnabled) : Find(window, name).isEnabled();
}

QString TextOf(QWidget& window, const QString& name) {
    if (const QAction* item = FreshMenuItem(window, name))
        return item->text().section('\t', 0, 0);
    for (const char* property : {"text", "currentText", "plainText", "title"}) {
        if (const QVariant text = Find(window, name).property(property); text.isValid())
            return text.toString();
    }
    throw std::runtime_error(name.toStdString() + " has no text");
}

WhenModal::WhenModal(const QString& name, std::function<void(QWidget&)> work) : name_(name) {
    QObject::connect(&poll_, &QTimer::timeout, [this, work = std::move(work)] {
        const QPointer<QWidget> window = QApplication::activeModalWidget();
        if (!window || window->objectName() != name_ || window->property("taken").toBool())
            return;
        poll_.stop();
        appeared_ = true;
        window->setProperty("taken", true);
        RunGuarded([&] {
            ShowActive(*window);
            work(*window);
        });
        if (window)
            window->setProperty("taken", false);
        if (window && window->isVisible()) {
            ADD_FAILURE() << name_.toStdString() << " was left open";
            if (!window->close())
                QCoreApplication::exit();
        }
    });
    poll_.start(1);
}

WhenModal::~WhenModal() {
    EXPECT_TRUE(appeared_) << name_.toStdString() << " did not appear";
}

testing::AssertionResult IsWholeAndReadable(QWidget& window) {
    Settle();
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (least.width() > 1280 || least.height() > 680)
        return testing::AssertionFailure() << "it needs " << least.width() << "x" << least.height();
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isVisible() && IsCutOff(*control))
            return testing::AssertionFailure() << qPrintable(control->property("text").toString()) << " is cut off";
    }
    return testing::AssertionSuccess();
}

void Screenshot(QWidget& window, const QString& name) {
    Settle();
    if (const QString folder = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !folder.isEmpty())
        window.grab().save(folder + "/" + name + ".png");
}

bool DestroyOnDesktop(QWidget& window) {
    if (!DesktopDisplay())
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) {
        xcb_disconnect(other);
        throw std::runtime_error("The screen refuses a second connection");
    }
    std::free(xcb_request_check(other, xcb_destroy_window_checked(other, id)));
    xcb_disconnect(other);
    const QPointer<QWidget> watched = &window;
    (void)QTest::qWaitFor([&] { return !watched || watched->internalWinId() != id; }, 5000);
    Settle();
    return true;
}

bool CloseOnDesktop(QWidget& window) {
    xcb_connection_t* display = DesktopDisplay();
    if (!display)
        return false;
    constexpr std::string_view kClose = "_NET_CLOSE_WINDOW";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(display, xcb_intern_atom(display, 0, kClose.size(), kClose.data()), nullptr), &std::free);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = atom->atom;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2;  // a user's own action
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    xcb_send_event(display, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(display);
    const QPointer<QWidget> watched = &window;
    (void)QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, 1000);
    Settle();
    return true;
}

}  // namespace korvel
