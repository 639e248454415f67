// The program's Qt application: the theme, and the one place where stray exceptions end up.
#pragma once

#include <QApplication>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

namespace korvel {

class ToolWindow;

/// It runs until `quit` is called, even while no window is shown.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;
    static Application& Instance();

    /// Gets every exception that leaves an event handler; the program then carries on.
    /// It is called inside the catch block. Until it is set, the error is shown in a plain box.
    std::function<void(const std::exception&)> onException;

    /// The tool window that was activated last and is still shown. Message boxes and popups do not count.
    ToolWindow* ActiveToolWindow() const;
    /// The window that the program put in front last, while the desktop has not yet activated it or another.
    QWidget* AskedToFront() const;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    friend class ToolWindow;
    class DesktopWatch;

    /// Another program has destroyed the window of that id on the screen.
    void WindowDestroyedOnDesktop(quintptr id);
    static void LostOnDesktop(QWidget& window);

    std::unique_ptr<DesktopWatch> desktopWatch_;
    QPointer<QWidget> activeToolWindow_;
    QPointer<QWidget> askedToFront_;
};

/// Runs `action`, if there is one, and hands what it throws to `Application::onException`. Answers whether it
/// ran to its end. Wrap every lambda that Qt calls: its widgets are not written to be unwound through.
bool RunGuarded(const std::function<void()>& action);

/// The window that a new box or dialog belongs over, or nullptr.
QWidget* FrontWindow();

/// Shows the hourglass for its life.
class [[nodiscard]] WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace korvel
