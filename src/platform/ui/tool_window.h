// The frame of every window: its own caption bar, dragging and resizing, placement, activation and help.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/system/prompts.h"
#include "platform/ui/layouts.h"

class QEventLoop;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvel {

class CaptionBar;
class Settings;

enum class WindowKind {
    Dialog,       ///< As large as its content. Escape closes it.
    Resizable,    ///< Can be resized and maximised. Escape closes it while it is modal.
    Main,         ///< Can also be minimised. Escape is left to its controls.
    Minimizable,  ///< Can be resized and minimised, not maximised. Escape closes it while it is modal.
    Box,          ///< A dialog that does not deactivate the window behind it.
};

/// A window opens centred over its parent, or else over the front window, unless it was placed before.
/// One with a parent stays above it. Closing hides it; whoever made it frees it.
class ToolWindow : public QWidget {
public:
    ToolWindow(const char* name, const QString& caption, WindowKind kind = WindowKind::Dialog,
               QWidget* parent = nullptr);
    ~ToolWindow() override;

    void SetBody(const LayoutItem& content, int margin = 12);
    /// A strip above the body, such as a menu bar.
    void SetMenuBar(QWidget* bar);
    void SetCaption(const QString& caption);
    QString Caption() const;
    /// Puts a label or button of the window's own into the caption bar, left of its buttons.
    void AddToCaptionBar(QWidget* control, int stretch = 0);
    /// The status line appears with its first text, even an empty one.
    void SetStatus(const QString& text);
    /// The page that F1 opens: "Header.htm".
    void SetHelpPage(const QString& page);
    /// A button on the caption bar, left of the window's own, that opens the help page as F1 does.
    void AddHelpButton();
    /// The button that Enter presses.
    void SetDefaultButton(QPushButton* button);
    /// Takes size and place from the section `name` + "Settings" and writes them back on closing.
    void RememberPlacement(Settings& settings);

    /// Runs the window until it closes. The close button and Escape answer `Cancel`.
    Answer ShowModal();
    /// Shows it modeless, or brings it back and to the front.
    void Present();
    /// Closes with `answer`, unless `CanClose` refuses.
    bool Finish(Answer answer);
    /// The answer that the window is closing, or has closed, with.
    Answer Result() const { return answer_; }
    /// A button that only finishes the window.
    QPushButton* NewAnswerButton(const char* name, const QString& caption, Answer answer);

    /// No other tool window has been activated since this one.
    bool IsActive() const;
    void ToggleMaximized();

    void setVisible(bool visible) override;

    /// For the owner of a modeless window; runs after `FormClose`.
    std::function<void()> onClosed;

protected:
    /// Just before the window appears. It may `Finish`, and the window then never does.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    /// Another tool window became active; a popup, a message box or another program does not count.
    virtual void FormDeactivate() {}
    /// The user's close button, Escape or Alt+F4.
    virtual void CloseRequested() { Finish(Answer::Cancel); }
    virtual bool CanClose() { return true; }
    virtual void FormClose() {}
    /// Sees each key before the focused control does, and answers true to swallow it.
    virtual bool FormKeyDown(const QKeyEvent&) { return false; }
    /// Asked before the caption bar minimises or maximises the window.
    virtual bool CanChangeState() { return true; }
    /// With `setAcceptDrops(true)`: files dropped from the desktop, as stored paths.
    virtual void FilesDropped(const QStringList&) {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class Application;

    void FillCaptionBar();
    void Place();
    void SavePlacement();
    /// Asks the desktop to activate the window, which is the `FrontWindow` until the desktop has answered.
    static void Activate(QWidget& window);
    void BecomeActive();
    void ShowAsActive();
    void Closed();
    /// Its window on the screen is gone: it closes as by its close button, and one that will not comes back.
    void LostOnDesktop();
    bool HandleDrop(QEvent& event);

    WindowKind kind_;
    CaptionBar* captionBar_;
    QVBoxLayout* frame_;
    QWidget* body_;
    QLabel* status_;
    QPushButton* defaultButton_ = nullptr;
    Settings* placement_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    QString helpPage_;
    Answer answer_ = Answer::Cancel;
    bool open_ = false;
    bool closing_ = false;
};

/// Frees a window that a command made, closed first as its close button would close it, so that what is typed in
/// it is stored before it goes. A window that will not close, over a text it turned down, stays and comes to the
/// front with it: the answer is then false, and the command makes no new window.
template <class Window>
bool CloseAndFree(std::unique_ptr<Window>& window) {
    if (window && !window->Finish(Answer::Cancel)) {
        window->Present();
        return false;
    }
    window.reset();
    return true;
}

}  // namespace korvel
