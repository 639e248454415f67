/*
 * Draws a window's caption bar and does the moving and resizing that a window frame would offer.
 * The bar fills itself with a color that depends on `active_` and holds its controls and then its
 * buttons in one row. `DragWindowBy` and `ResizeByEdges` watch a widget's events and hand the work
 * to the window manager; dragging can fall back to moving the window itself.
 */
#include "platform/ui/caption_bar.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kIconSize = 16;
constexpr int kGrip = 5;

class CaptionButton : public QToolButton {
protected:
    // The base class is not called, so no button frame is drawn, only a translucent tint and the
    // icon. Pressed wins over hovered.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isDown() || underMouse())
            painter.fillRect(rect(), isDown() ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 50));
        icon().paint(&painter, QRect((width() - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize, kIconSize));
    }
};

// The top grip is one pixel deep, the others `kGrip`. In a window 400 wide, x from 395 to 399 is
// the right edge. A maximized window has no edges to grip.
Qt::Edges EdgesAt(const QWidget& window, QPoint point) {
    Qt::Edges edges;
    if (window.isMaximized())
        return edges;
    edges.setFlag(Qt::LeftEdge, point.x() < kGrip);
    edges.setFlag(Qt::RightEdge, point.x() >= window.width() - kGrip);
    edges.setFlag(Qt::TopEdge, point.y() < 1);
    edges.setFlag(Qt::BottomEdge, point.y() >= window.height() - kGrip);
    return edges;
}

Qt::CursorShape CursorOf(Qt::Edges edges) {
    const bool sideways = edges & (Qt::LeftEdge | Qt::RightEdge);
    if (!(edges & (Qt::TopEdge | Qt::BottomEdge)))
        return sideways ? Qt::SizeHorCursor : Qt::ArrowCursor;
    if (!sideways)
        return Qt::SizeVerCursor;
    // Left with top, or right with bottom where both tests are false, gives the falling diagonal;
    // a mixed pair such as right with top gives the rising one.
    return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

}  // namespace

CaptionBar::CaptionBar(QWidget* window)
    : QWidget(window), title_(NewLabel("lblCaption")), controls_(new QHBoxLayout), row_(new QHBoxLayout(this)) {
    setObjectName("imgHeader");
    setFixedHeight(fontMetrics().height() + 15);
    SetColors(*this, {}, Qt::white);
    SetBold(*title_);
    controls_->setSpacing(12);
    controls_->setContentsMargins(0, 0, 8, 0);
    controls_->addWidget(title_);
    controls_->addStretch();
    // The margin of 32 keeps the controls clear of the mark, which `paintEvent` draws from x 9 to
    // 25.
    row_->setContentsMargins(kIconSize + 16, 0, 0, 0);
    row_->setSpacing(0);
    row_->addLayout(controls_, 1);
    DragWindowBy(this);
}

void CaptionBar::AddControl(QWidget* control, int stretch) {
    controls_->addWidget(control, stretch, Qt::AlignVCenter);
}

QToolButton* CaptionBar::AddButton(const char* name, const QString& icon, const QString& hint,
                                   std::function<void()> onClick, bool first) {
    auto* button = Named(name, new CaptionButton);
    button->setIcon(Icon(icon));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(height() + 6, height());
    OnClick(button, std::move(onClick));
    // Index 0 is the layout with the controls, so 1 is the first place for a button.
    if (first)
        row_->insertWidget(1, button);
    else
        row_->addWidget(button);
    return button;
}

void CaptionBar::SetActive(bool active) {
    active_ = active;
    window()->update();
}

QColor CaptionBar::Color() const {
    return active_ ? CurrentTheme().title.darker(112) : QColor(128, 124, 121);
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Color());
    Icon("mark").paint(&painter, QRect(9, (height() - kIconSize) / 2, kIconSize, kIconSize));
}

void DragWindowBy(QWidget* handle) {
    // The window manager takes over only once the mouse moves, or it would swallow double clicks.
    WatchEvents(handle, [handle, grip = std::optional<QPoint>()](QEvent& event) mutable {
        QWidget& window = *handle->window();
        if (event.type() == QEvent::MouseButtonRelease)
            grip.reset();
        if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseMove)
            return false;
        const auto& mouse = static_cast<QMouseEvent&>(event);
        const QPoint point = mouse.globalPosition().toPoint();
        if (mouse.buttons() != Qt::LeftButton || window.isMaximized())
            return false;
        // `grip` is the mouse's offset from the window's corner, used when `startSystemMove`
        // answers false. A press at (500, 300) on a window at (400, 200) gives (100, 100); moving
        // to (520, 310) then puts the window at (420, 210).
        if (event.type() == QEvent::MouseButtonPress)
            grip = point - window.pos();
        else if (grip && window.windowHandle()->startSystemMove())
            grip.reset();
        else if (grip)
            window.move(point - *grip);
        return true;
    });
}

void ResizeByEdges(QWidget* window) {
    // Hover events also come while no button is pressed, which mouse moves by default do not, so
    // the cursor can change before the press.
    window->setAttribute(Qt::WA_Hover);
    WatchEvents(window, [window](QEvent& event) {
        if (event.type() == QEvent::HoverMove) {
            const Qt::CursorShape shape = CursorOf(EdgesAt(*window, window->mapFromGlobal(QCursor::pos())));
            if (shape != window->cursor().shape())
                window->setCursor(shape);
        } else if (event.type() == QEvent::MouseButtonPress) {
            if (const Qt::Edges edges = EdgesAt(*window, static_cast<QMouseEvent&>(event).pos()))
                return window->windowHandle()->startSystemResize(edges);
        }
        return false;
    });
}

}  // namespace korvel
