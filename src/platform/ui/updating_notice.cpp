/*
 * Keeps a small notice painted while the caller's work holds the thread, without going back to the
 * main event loop. Show builds the window once and waits briefly for it to appear; the setters
 * then change its texts and bar and end in RepaintNowAndThen, which rations how often a change is
 * really painted. Those repaints leave clicks queued; while the work runs, Aborted is what
 * delivers them, so work that can be stopped has to call it regularly.
 */
#include "platform/ui/updating_notice.h"

#include <QLayout>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "platform/ui/application.h"
#include "platform/ui/caption_bar.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kRepaintMs = 100;
constexpr double kMostPaintsInHand = 6;
constexpr int kLongestExposeMs = 150;
constexpr QColor kOlive{84, 88, 44};

/// Lets the window system's events through. Timers, and with them the posted messages, have to wait.
void ServeWindowSystem(QEventLoop::ProcessEventsFlags input = QEventLoop::ExcludeUserInputEvents) {
    QCoreApplication::processEvents(input | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
}

/// During its life the user reaches only one window, so a click cannot start a second command inside the first.
class OnlyInputFor : public QObject {
public:
    // Installed on the application, the filter sees the events of other windows too. QObject's
    // destructor removes it, so the restriction ends with the scope that holds this object.
    explicit OnlyInputFor(const QWidget& window) : window_(window.windowHandle()) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Close)
            event->ignore();
        // Input is stopped where it arrives at a QWindow, before Qt passes it on to a widget, so
        // events for the controls inside the notice still get through. Shortcuts are swallowed
        // whoever receives them.
        const bool isInput = event->isInputEvent() || event->type() == QEvent::Close;
        return event->type() == QEvent::Shortcut || (isInput && receiver->isWindowType() && receiver != window_);
    }

private:
    const QWindow* window_;
};

}  // namespace

class TfrmUpdating : public QWidget {
public:
    explicit TfrmUpdating(Action onAbort)
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
          btnAbort(NewButton("btnAbort", "Abort", std::move(onAbort))) {
        setObjectName("frmUpdating");
        setAttribute(Qt::WA_ShowWithoutActivating);
        SetColors(*this, kOlive, Qt::white);
        SetColors(*lblWarn, QColor(200, 24, 24), Qt::white);
        SetBold(*lblWarn);
        SetBold(*btnAbort);
        ScaleFont(*lblCaption, 2.2);
        lblCaption->setWordWrap(true);
        lblWarn->setMargin(5);
        for (QLabel* label : {lblCaption, lblWarn})
            label->setAlignment(Qt::AlignCenter);
        for (QLabel* line : lblStatus) {
            line->setIndent(line == lblStatus[0] ? 0 : 22);
            // With its width ignored, a long status text asks for no room and cannot squeeze the
            // Abort button beside it.
            line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        }
        // Children that were never hidden would appear together with the window; these wait until
        // they are asked for.
        for (QWidget* control : std::initializer_list<QWidget*>{lblWarn, cxProgressBar, btnAbort})
            control->hide();

        QLayout* status = Stack({lblStatus[0], lblStatus[1], lblStatus[2]});
        status->setSpacing(2);
        Fill(*this, Stack({lblWarn, Grow(lblCaption), Across({Grow(status), btnAbort}), cxProgressBar}), 12);
        setFixedSize(QSize(460, 210) * CurrentTheme().scale);
        DragWindowBy(this);
    }

    void PlaceOver(QWidget* owner) {
        const QRect behind = owner ? owner->geometry() : screen()->availableGeometry();
        // Puts the bottom edge at the middle of the owner: a 460 x 210 notice over a centre of
        // (960, 540) goes to (730, 330) and leaves the lower half free.
        move(behind.center() - QPoint(width() / 2, height()));
        KeepFormOnMonitor(*this);
        // Only a window that belongs to the modal one can be clicked.
        winId();
        windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    }

    QLabel* lblCaption = NewLabel("lblCaption", "Updating . . .");
    std::array<QLabel*, 3> lblStatus{NewLabel("lblStatus"), NewLabel("lblStatus2"), NewLabel("lblStatus3")};
    QLabel* lblWarn = NewLabel("lblWarn");
    QProgressBar* cxProgressBar = Named("cxProgressBar", new QProgressBar);
    QPushButton* btnAbort;

protected:
    // It would cover a question that the work asks, so it steps aside until that is answered.
    bool event(QEvent* event) override {
        // The flag records that the question hid the notice, so one that was hidden already is not
        // brought up afterwards. While it is aside IsShown is false, and the setters drop what
        // they are given.
        if (event->type() == QEvent::WindowBlocked && isVisible()) {
            steppedAside_ = true;
            hide();
        } else if (event->type() == QEvent::WindowUnblocked && std::exchange(steppedAside_, false)) {
            show();
        }
        return QWidget::event(event);
    }

private:
    bool steppedAside_ = false;
};

// Defined here because the unique_ptr needs the complete TfrmUpdating to delete it, and the header
// only declares that class.
UpdatingNotice::UpdatingNotice() = default;
UpdatingNotice::~UpdatingNotice() = default;

void UpdatingNotice::Show(const QString& caption, bool withAbort) {
    if (suppressed && suppressed())
        return;
    if (!notice_) {
        // Reset only for a new notice, so an abort survives further calls of Show and can still be
        // read after Hide.
        aborted_ = false;
        notice_ = std::make_unique<TfrmUpdating>([this] { aborted_ = true; });
        notice_->PlaceOver(FrontWindow());
    }
    if (!caption.isEmpty()) {
        notice_->lblCaption->setText(caption);
        for (QLabel* line : notice_->lblStatus)
            line->clear();
    }
    if (withAbort)
        notice_->btnAbort->show();
    notice_->show();
    notice_->raise();

    QElapsedTimer waited;
    // PlaceOver has already created the native window, so windowHandle() is not null here. The
    // wait is bounded, since a window that stays covered may never be exposed; notice_ is tested
    // again because serving events can run other code.
    for (waited.start(); notice_ && !notice_->windowHandle()->isExposed() && waited.elapsed() < kLongestExposeMs;) {
        ServeWindowSystem();
        QThread::msleep(1);
    }
    paintsInHand_ = kMostPaintsInHand;
    sinceCall_.start();
    RepaintNowAndThen();
}

void UpdatingNotice::Hide() {
    notice_.reset();
}

bool UpdatingNotice::IsShown() const {
    return notice_ && notice_->isVisible();
}

void UpdatingNotice::SetCaption(const QString& caption) {
    if (!IsShown())
        return;
    notice_->lblCaption->setText(caption);
    // The first status line stays, unlike in Show, which clears all three for a new caption.
    notice_->lblStatus[1]->clear();
    notice_->lblStatus[2]->clear();
    RepaintNowAndThen();
}

void UpdatingNotice::SetStatus(const QString& text, int line) {
    if (!IsShown())
        return;
    // Lines count from 1 to 3; any other number makes at() throw std::out_of_range.
    notice_->lblStatus.at(line - 1)->setText(text);
    RepaintNowAndThen();
}

void UpdatingNotice::SetWarning(const QString& text) {
    // A repeated text returns early, so a loop that sets the same warning each time does not
    // refill the paint credit below and get round the rate.
    if (!IsShown() || notice_->lblWarn->text() == text)
        return;
    notice_->lblWarn->setText(text);
    notice_->lblWarn->setHidden(text.isEmpty());
    paintsInHand_ = kMostPaintsInHand;
    RepaintNowAndThen();
}

void UpdatingNotice::SetBar(double percent) {
    if (!IsShown())
        return;
    // NaN has to be caught first, as clamp would pass it through to qRound. Otherwise -5 gives 0,
    // 37.4 gives 37 and 120 gives 100.
    notice_->cxProgressBar->setValue(std::isnan(percent) ? 0 : qRound(std::clamp(percent, 0.0, 100.0)));
    notice_->cxProgressBar->show();
    RepaintNowAndThen();
}

bool UpdatingNotice::Aborted() {
    // Events are served at most once in 50 ms, so this is cheap enough to call for each row.
    // Between those turns the answer is simply the last known one.
    const bool due = !sinceInput_.isValid() || sinceInput_.elapsed() >= kRepaintMs / 2;
    if (due && IsShown() && notice_->btnAbort->isVisible()) {
        const OnlyInputFor only(*notice_);
        ServeWindowSystem(QEventLoop::AllEvents);
        sinceInput_.start();
    }
    return aborted_;
}

// A few steps in quick succession all show, since the last may be the long one; a loop over rows is held to the rate.
void UpdatingNotice::RepaintNowAndThen() {
    // Credit grows by one paint per 100 ms and stops at 6: a pause of 250 ms adds 2.5. Show spends
    // one of its six, so a fast loop gets about five more at once and then some ten a second.
    // Restarting the clock on unpainted calls loses nothing, as the fraction is already added.
    paintsInHand_ = std::min(paintsInHand_ + sinceCall_.nsecsElapsed() / (kRepaintMs * 1e6), kMostPaintsInHand);
    sinceCall_.start();
    if (!notice_ || paintsInHand_ < 1)
        return;
    --paintsInHand_;
    // Both act at once; a posted layout request or update() would wait for an event loop that the
    // work is holding up.
    notice_->layout()->activate();
    notice_->repaint();
    ServeWindowSystem();
}

}  // namespace korvel
