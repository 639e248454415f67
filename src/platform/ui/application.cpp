#include "platform/ui/application.h"

#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "platform/system/error.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "platform/ui/window_prompts.h"

namespace korvel {
namespace {

template <class Work>
bool Guard(const Work& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        try {
            Application::Instance().onException(error);
        } catch (const std::exception& second) {
            qWarning("%s; while reporting it: %s", error.what(), second.what());
        }
        return false;
    }
}

}  // namespace

/// A desktop told to close a window at once, or another program, may destroy it on the screen without asking the
/// program. The window would stay open inside, unseen, and a modal one would hold every other window.
class Application::DesktopWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY)
            Application::Instance().WindowDestroyedOnDesktop(
                static_cast<const xcb_destroy_notify_event_t*>(message)->window);
        return false;
    }
};

Application::Application(int& argc, char** argv) : QApplication(argc, argv), desktopWatch_(new DesktopWatch) {
    installNativeEventFilter(desktopWatch_.get());
    onException = [](const std::exception& error) {
        WindowPrompts().Show({MessageOf(error), applicationName(), Buttons::Ok, BoxIcon::Error});
    };
    setQuitOnLastWindowClosed(false);
    ApplyTheme({});
    setWindowIcon(Icon("korvel"));
}

Application::~Application() {
    removeNativeEventFilter(desktopWatch_.get());
}

// A window that the program destroys itself has no handle on the screen by then, or a new one.
void Application::WindowDestroyedOnDesktop(quintptr id) {
    for (QWidget* top : topLevelWidgets()) {
        const QWindow* native = top->windowHandle();
        if (native && native->handle() && native->winId() == id)
            QTimer::singleShot(0, top, [top] { RunGuarded([top] { LostOnDesktop(*top); }); });
    }
}

void Application::LostOnDesktop(QWidget& window) {
    if (auto* tool = dynamic_cast<ToolWindow*>(&window))
        return tool->LostOnDesktop();
    // A dialog of the toolkit's, such as the file or printer dialog, closes as by its close button too.
    const bool stays = window.isVisible() && !window.close();
    window.hide();
    if (QWindow* native = window.windowHandle())
        native->destroy();
    if (stays)
        window.show();
}

Application& Application::Instance() {
    return dynamic_cast<Application&>(*instance());
}

ToolWindow* Application::ActiveToolWindow() const {
    return static_cast<ToolWindow*>(activeToolWindow_.data());
}

QWidget* Application::AskedToFront() const {
    return askedToFront_;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    Guard([&] {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && receiver->isWidgetType()) {
            auto* window = dynamic_cast<ToolWindow*>(static_cast<QWidget*>(receiver)->window());
            if (window && window->FormKeyDown(*static_cast<QKeyEvent*>(event)))
                return;
        }
        handled = QApplication::notify(receiver, event);
    });
    return handled;
}

bool RunGuarded(const std::function<void()>& action) {
    return !action || Guard(action);
}

namespace {

/// A modeless window that a modal one opened, such as a viewer over a dialog, is in front of it.
bool IsOwnedBy(const QWidget* window, const QWidget* owner) {
    for (const QWidget* up = window ? window->parentWidget() : nullptr; up; up = up->parentWidget())
        if (up == owner)
            return true;
    return false;
}

}  // namespace

QWidget* FrontWindow() {
    const Application& application = Application::Instance();
    QWidget* modal = QApplication::activeModalWidget();
    // Under a modal window only it and the windows that it opened, such as a viewer over a dialog, can be in front.
    const auto canBe = [modal](QWidget* window) {
        return window && window->isVisible() && (!modal || window == modal || IsOwnedBy(window, modal));
    };
    // The desktop takes a moment to give the keyboard to a window that the program puts in front, or back to the one
    // under a dialog: a box opened meanwhile belongs over that window, not over the one that still has the keyboard.
    if (QWidget* asked = application.AskedToFront(); canBe(asked))
        return asked;
    if (QWidget* active = application.ActiveToolWindow(); canBe(active))
        return active;
    return modal;
}

}  // namespace korvel
