#include "platform/ui/application.h"

#include <QKeyEvent>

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

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    onException = [](const std::exception& error) {
        WindowPrompts().Show({MessageOf(error), applicationName(), Buttons::Ok, BoxIcon::Error});
    };
    setQuitOnLastWindowClosed(false);
    ApplyTheme({});
    setWindowIcon(Icon("korvel"));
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
