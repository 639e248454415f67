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

QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (ToolWindow* active = Application::Instance().ActiveToolWindow())
        return active;
    // The desktop takes a moment to give the keyboard to a new window, or back to the one under a dialog.
    QWidget* asked = qApp->property("lastActivated").value<QPointer<QWidget>>();
    return asked && asked->isVisible() ? asked : nullptr;
}

}  // namespace korvel
