/*
 * Runs the life of a frameless window with its own caption bar. Showing a closed window calls
 * `FormShow` and places it; `Finish` asks `CanClose`, calls `FormClose` and goes on to `Closed`,
 * which hides it and ends the loop of `ShowModal`. `open_` marks the time between the two, which
 * is not the same as being visible. The active window is shared through `Application`, and
 * `BecomeActive` hands it from one window to the next. Handlers may delete the window, so a
 * `QPointer` guards the places that go on afterwards.
 */
#include "platform/ui/tool_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/caption_bar.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/help.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

bool CanResize(WindowKind kind) {
    return kind == WindowKind::Resizable || kind == WindowKind::Main || kind == WindowKind::Minimizable;
}

bool CanMinimize(WindowKind kind) {
    return kind == WindowKind::Main || kind == WindowKind::Minimizable;
}

bool CanMaximize(WindowKind kind) {
    return kind == WindowKind::Resizable || kind == WindowKind::Main;
}

}  // namespace

// The desktop activates a window in its own time, so the request is noted here and cleared in
// `BecomeActive`.
void ToolWindow::Activate(QWidget& window) {
    Application::Instance().askedToFront_ = &window;
    window.activateWindow();
}

ToolWindow::ToolWindow(const char* name, const QString& caption, WindowKind kind, QWidget* parent)
    : QWidget(parent, (CanResize(kind) ? Qt::Window : Qt::Dialog) | Qt::FramelessWindowHint),
      kind_(kind),
      captionBar_(new CaptionBar(this)),
      frame_(new QVBoxLayout(this)),
      body_(new QWidget),
      status_(NewLabel("StatusBar")) {
    setObjectName(name);
    SetCaption(caption);
    FillCaptionBar();
    // Gray until it is presented or activated, or a dialog that opens first would leave two windows red.
    captionBar_->SetActive(kind == WindowKind::Box);

    status_->setContentsMargins(12, 4, 12, 4);
    // The ignored width keeps a long status text from widening the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status_->setBackgroundRole(QPalette::Midlight);
    status_->setAutoFillBackground(true);
    status_->hide();

    // The margin of 1 leaves room for the border that `paintEvent` draws.
    frame_->setContentsMargins(1, 1, 1, 1);
    frame_->setSpacing(0);
    frame_->addWidget(captionBar_);
    frame_->addWidget(body_, 1);
    frame_->addWidget(status_);
    // A window that cannot be resized takes its size from its layout and follows it when the
    // content changes.
    if (CanResize(kind))
        ResizeByEdges(this);
    else
        frame_->setSizeConstraint(QLayout::SetFixedSize);
}

ToolWindow::~ToolWindow() {
    // The derived window is gone by now, so the controls must not call its handlers as they lose the focus.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->hasFocus() || control->inherits("QAbstractItemView"))
            control->blockSignals(true);
    }
    if (IsActive())
        Application::Instance().activeToolWindow_.clear();
    // When the window is deleted during `ShowModal`, its loop must still end; `ShowModal` then
    // finds its guarded pointer empty.
    if (modalLoop_)
        modalLoop_->quit();
}

void ToolWindow::FillCaptionBar() {
    if (CanMinimize(kind_)) {
        captionBar_->AddButton("imgMinimize", "minimize", "Minimize", [this] {
            if (CanChangeState())
                showMinimized();
        });
    }
    if (CanMaximize(kind_)) {
        auto* maximize = captionBar_->AddButton("imgMaximize", "maximize", "Maximize", [this] { ToggleMaximized(); });
        OnDoubleClick(captionBar_, [this] { ToggleMaximized(); });
        // The state can also change from outside this button, so the icon follows the event and
        // not the click.
        WatchEvents(this, [this, maximize](QEvent& event) {
            if (event.type() == QEvent::WindowStateChange) {
                maximize->setIcon(Icon(isMaximized() ? "normal" : "maximize"));
                maximize->setToolTip(isMaximized() ? "Normal" : "Maximize");
            }
            return false;
        });
    }
    captionBar_->AddButton("imgClose", "close", "Close", [this] { CloseRequested(); });
}

void ToolWindow::SetBody(const LayoutItem& content, int margin) {
    Fill(*body_, content, margin);
}

void ToolWindow::SetMenuBar(QWidget* bar) {
    // Index 0 is the caption bar, so the menu lands between it and the body.
    frame_->insertWidget(1, bar);
}

void ToolWindow::SetCaption(const QString& caption) {
    captionBar_->Title().setText(caption);
    setWindowTitle(caption);
}

QString ToolWindow::Caption() const {
    return captionBar_->Title().text();
}

void ToolWindow::AddToCaptionBar(QWidget* control, int stretch) {
    captionBar_->AddControl(control, stretch);
}

// The bar stays hidden until the first text. `repaint` draws at once, so the text is seen even if
// the caller goes on working without returning to the event loop.
void ToolWindow::SetStatus(const QString& text) {
    status_->setText(text);
    status_->show();
    status_->repaint();
}

void ToolWindow::SetHelpPage(const QString& page) {
    helpPage_ = page;
}

// The page is read at the click, so `SetHelpPage` may come later; without a page the button does
// nothing.
void ToolWindow::AddHelpButton() {
    captionBar_->AddButton(
        "imgHelp", "help", "Help",
        [this] {
            if (!helpPage_.isEmpty())
                ShowHtmlHelp(this, helpPage_);
        },
        true);
}

// The old button must lose its mark, or two would look like the default. Null leaves the window
// without one.
void ToolWindow::SetDefaultButton(QPushButton* button) {
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

QPushButton* ToolWindow::NewAnswerButton(const char* name, const QString& caption, Answer answer) {
    return NewButton(name, caption, [this, answer] { Finish(answer); });
}

// Belongs before the first show: `move` and `resize` set the attributes by which `Place` knows to
// keep the position and size. `settings` is kept by pointer and must outlive its use in
// `SavePlacement`. A window named "frmQty" uses the section "frmQtySettings"; without a "Left"
// there, nothing is moved.
void ToolWindow::RememberPlacement(Settings& settings) {
    placement_ = &settings;
    const QString section = objectName() + "Settings";
    const auto read = [&](const char* name) { return settings.ReadInteger(section, name); };
    if (!settings.Find(section, "Left"))
        return;
    move(read("Left"), read("Top"));
    if (CanResize(kind_))
        resize(read("Width"), read("Height"));
}

// A maximised or minimised window writes nothing, so the last normal placement stays stored.
void ToolWindow::SavePlacement() {
    if (!placement_ || isMaximized() || isMinimized())
        return;
    const std::pair<const char*, int> values[] = {
        {"Left", x()}, {"Top", y()}, {"Width", width()}, {"Height", height()}};
    for (const auto& [name, value] : values)
        placement_->WriteInteger(objectName() + "Settings", name, value);
}

// Polishing and activating the layout come first, because `sizeHint` depends on both. A hint of
// 1200 by 900 in a work area of 1024 by 768 asks for 1024 by 768. A remembered position is kept,
// otherwise the window is centred on its owner or the work area, and the last step pulls it
// inside.
void ToolWindow::Place() {
    ensurePolished();
    frame_->activate();
    const QRect workArea = screen()->availableGeometry();
    resize((testAttribute(Qt::WA_Resized) ? size() : sizeHint()).boundedTo(workArea.size()));
    const QWidget* owner = parentWidget() ? parentWidget()->window() : FrontWindow();
    if (!testAttribute(Qt::WA_Moved) && owner && owner->isVisible())
        CenterFormOnForm(*this, *owner);
    else if (!testAttribute(Qt::WA_Moved))
        move(workArea.center() - rect().center());
    KeepFormOnMonitor(*this);
}

void ToolWindow::setVisible(bool visible) {
    // A window that is hidden but still open skips this block, so `FormShow` runs once per
    // opening.
    if (visible && !open_) {
        open_ = true;
        // An opening that ends without an answer counts as cancelled.
        answer_ = Answer::Cancel;
        try {
            FormShow();
        } catch (...) {
            // Left open, the next show would skip `FormShow`.
            open_ = false;
            throw;
        }
        // `FormShow` may itself call `Finish`, and then the window must not appear.
        if (!open_)
            return;
        Place();
    }
    QWidget::setVisible(visible);
}

Answer ToolWindow::ShowModal() {
    const QPointer<QWidget> owner = parentWidget() ? parentWidget()->window() : FrontWindow();
    setWindowModality(Qt::ApplicationModal);
    if (owner && owner != this && !parentWidget()) {
        // `winId` forces the native window into being; before that `windowHandle` may be null.
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    Present();
    // Closed during `FormShow`: no later `Closed` would end a loop started now.
    if (!open_)
        return answer_;

    // The caller may be showing the hourglass, but now it is the user's turn.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The window may be deleted while the loop runs. The owner is activated either way, but
    // members may be touched only after the check of `alive`.
    const QPointer<ToolWindow> alive = this;
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (waiting)
        QApplication::restoreOverrideCursor();
    if (owner && owner->isVisible())
        Activate(*owner);
    if (!alive)
        return Answer::Cancel;
    // The loop is a local of this call, so the pointer must not outlive it.
    modalLoop_ = nullptr;
    return answer_;
}

void ToolWindow::Present() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // `show` leaves the window hidden when `FormShow` closed it, and then nothing may be raised.
    if (isVisible()) {
        raise();
        Activate(*this);
        if (kind_ != WindowKind::Box)
            ShowAsActive();
    }
}

// Answers whether the window is closed afterwards. A call from within `CanClose` or `FormClose`
// gets false through `closing_`, and a window already closed gives true without running the
// handlers again.
bool ToolWindow::Finish(Answer answer) {
    if (closing_)
        return false;
    if (!open_)
        return true;
    {
        const Scoped closing(closing_, true);
        // The answer is set before `CanClose`, so that it can judge by it, and is put back on a
        // refusal.
        const Answer before = std::exchange(answer_, answer);
        if (!CanClose()) {
            answer_ = before;
            return false;
        }
        open_ = false;
        RunGuarded([this] { FormClose(); });
    }
    // `onClosed` may delete the window, so no member is used after this.
    Closed();
    return true;
}

void ToolWindow::Closed() {
    // The placement must be saved before `hide`, as this test would fail afterwards.
    if (isVisible())
        SavePlacement();
    if (IsActive())
        Application::Instance().activeToolWindow_.clear();
    captionBar_->SetActive(kind_ == WindowKind::Box);
    hide();
    if (modalLoop_)
        modalLoop_->quit();
    // A copy is called, because the handler may delete the window and `onClosed` with it. It also
    // runs before `ShowModal` returns, since `quit` only tells the loop to end.
    if (const auto closed = onClosed)
        closed();
}

// A close from the desktop goes through `CloseRequested`, one from the program's own `close()`
// cancels directly. If the window is still open after that, the event is refused and the window
// stays.
void ToolWindow::closeEvent(QCloseEvent* event) {
    const QPointer<ToolWindow> alive = this;
    if (event->spontaneous())
        RunGuarded([this] { CloseRequested(); });
    else
        RunGuarded([this] { Finish(Answer::Cancel); });
    event->setAccepted(!alive || !open_);
}

void ToolWindow::LostOnDesktop() {
    const bool shown = isVisible();
    if (shown)
        SavePlacement();
    // Calls the base class, and `open_` stays set, so `CloseRequested` below still finds an open
    // window. If it remains open, `Present` shows it again without another `FormShow`.
    QWidget::setVisible(false);
    // The next show makes it a new one.
    destroy();
    if (!shown)
        return;
    const QPointer<ToolWindow> alive = this;
    CloseRequested();
    if (alive && open_)
        Present();
}

bool ToolWindow::IsActive() const {
    return Application::Instance().ActiveToolWindow() == this;
}

// A box never becomes the active tool window, so the one behind it keeps that place and gets no
// `FormDeactivate`.
void ToolWindow::BecomeActive() {
    if (kind_ == WindowKind::Box || !open_)
        return;
    ShowAsActive();
    Application& application = Application::Instance();
    // The desktop has answered: this window, or another that it activated since, is now in front.
    if (application.askedToFront_ == this || !IsActive())
        application.askedToFront_.clear();
    // Coming back to the window that was already active, for instance from a box, does not run
    // `FormActivate` again.
    if (IsActive())
        return;
    ToolWindow* previous = application.ActiveToolWindow();
    // Set before the handlers run, so both already see the new active window.
    application.activeToolWindow_ = this;
    if (previous)
        RunGuarded([previous] { previous->FormDeactivate(); });
    RunGuarded([this] { FormActivate(); });
}

// The red caption is the window that the user works in, or is about to: a box that opens over a window before
// the desktop has activated it must not leave the one before it red.
void ToolWindow::ShowAsActive() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* other = dynamic_cast<ToolWindow*>(top); other && other != this && other->kind_ != WindowKind::Box)
            other->captionBar_->SetActive(false);
    }
    captionBar_->SetActive(true);
}

void ToolWindow::ToggleMaximized() {
    if (CanChangeState())
        isMaximized() ? showNormal() : showMaximized();
}

// Serves drag enter and drop, whose events both derive from `QDropEvent`. Only local files count:
// one file and one web address are accepted with the file alone, while a web address by itself is
// refused.
bool ToolWindow::HandleDrop(QEvent& event) {
    auto& drop = static_cast<QDropEvent&>(event);
    QStringList files;
    for (const QUrl& url : drop.mimeData()->urls()) {
        if (url.isLocalFile())
            files << StoredPath(url.toLocalFile());
    }
    // Copying, so that the sender does not delete what it takes to be moved.
    drop.setDropAction(Qt::CopyAction);
    drop.setAccepted(!files.isEmpty());
    if (event.type() == QEvent::Drop && !files.isEmpty())
        RunGuarded([&] { FilesDropped(files); });
    return true;
}

bool ToolWindow::event(QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)
        return HandleDrop(*event);
    // Sent when nobody is there to satisfy `CanClose`. What that would not accept is dropped.
    if (event->type() == QEvent::Quit && open_ && !closing_) {
        // Neither `CanClose` nor `FormClose` runs here, and `answer_` stays as it was.
        open_ = false;
        Closed();
        return true;
    }
    const bool handled = QWidget::event(event);
    // The base class handles the event first, and an activation counts only while Qt still names
    // this window the active one.
    if (event->type() == QEvent::WindowActivate && QApplication::activeWindow() == this)
        BecomeActive();
    return handled;
}

void ToolWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes a window of fixed size at any time, a resizable one only during `ShowModal`,
    // and the main window never.
    const bool escapeCloses = !CanResize(kind_) || (kind_ != WindowKind::Main && modalLoop_);
    if (event->key() == Qt::Key_F1 && !helpPage_.isEmpty()) {
        ShowHtmlHelp(this, helpPage_);
    } else if (event->key() == Qt::Key_Escape && escapeCloses) {
        RunGuarded([this] { CloseRequested(); });
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused push button wins over the default one. With Cancel focused, Enter presses
        // Cancel, and from a text field it presses the default button if that is visible.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (QPushButton* button = focused ? focused : defaultButton_; button && button->isVisible())
            button->click();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ToolWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole window gets the caption's colour and the inside is painted over it, which leaves a
    // border of one pixel that changes with the caption.
    painter.fillRect(rect(), captionBar_->Color());
    painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().window());
}

}  // namespace korvel
