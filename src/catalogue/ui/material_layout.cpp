/*
 * Turns the window's size and the splitter positions the user left into rectangles for the panels,
 * and gives panels and splitters their mouse handling. PlaceMaterialPanels is plain arithmetic: it
 * touches no widget and hands back the positions after its limits, so a caller can keep them for
 * the next call. The widgets work the other way round: a drag moves them at once, and SplitBar
 * then reports the new top through its callbacks without limiting it. MakeMovable keeps its drag
 * state inside the event handlers it installs, so each panel has its own.
 */
#include "catalogue/ui/material_layout.h"

#include <QMouseEvent>
#include <algorithm>
#include <optional>

#include "platform/ui/event_watch.h"

namespace korvel {
namespace {

/// What a splitter keeps between itself and the panels above and below it.
constexpr int kRoom = 70;
constexpr int kSplitHeight = 4;
const QColor kSplitColor(0, 0, 255);

// A plain child widget doesn't fill its background by itself, so the palette colour would not show
// without the auto-fill.
void Paint(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QPoint GlobalOf(QEvent& event) {
    return static_cast<QMouseEvent&>(event).globalPosition().toPoint();
}

bool LeftButton(QEvent& event) {
    return static_cast<QMouseEvent&>(event).button() == Qt::LeftButton;
}

/// Where the panel may stand so that none of it leaves its parent.
QPoint Within(const QWidget& panel, QPoint wanted) {
    // In a parent 800 wide, a panel 300 wide may stand from 0 to 500. A panel larger than its
    // parent stays at 0: std::clamp needs an upper bound that isn't below the lower one.
    const QSize room = panel.parentWidget()->size() - panel.size();
    return {std::clamp(wanted.x(), 0, std::max(room.width(), 0)),
            std::clamp(wanted.y(), 0, std::max(room.height(), 0))};
}

}  // namespace

int SideWidth(int windowWidth) {
    return windowWidth < 1015 ? 185 : std::min(windowWidth - 829, 300);
}

int SideWidth(int windowWidth, int need) {
    // The fixed width wins over the two fifths in a narrow window: 400 gives max(185, min(need,
    // 160)), so 185. At 1000 with a need of 500 the result is 400.
    return std::max(SideWidth(windowWidth), std::min(need, windowWidth * 2 / 5));
}

std::array<int, kSideSplits> ShownSideTops(int bottom) {
    return {184, 330, bottom - 270, bottom - 140};
}

MaterialPanels PlaceMaterialPanels(const MaterialPanelsInput& input) {
    MaterialPanels places;
    const int width = input.window.width();
    const int side = SideWidth(width, input.sideNeed);
    const int mainWidth = width - side - 25;
    const int sideLeft = width - side - 15;
    const int top = input.board.top();
    const int bottom = input.board.bottom() + 1;

    // Each limit in turn: the last one wins where they disagree.
    int split = std::min(input.splitTop, bottom - 171);
    // A window 340 high whose board ends at 340 turns a split of 400 into 169, which passes the
    // 150, and then into 140.
    split = std::max(split, 150);
    split = std::min(split, input.window.height() - 200);
    places.splitTop = split;
    places.items = QRect(4, top, mainWidth, std::max(split - 4 - top, 0));
    places.split = QRect(4, split, mainWidth, kSplitHeight);
    places.abbrs = QRect(4, split + 5, mainWidth, std::max(bottom - split - 5, 0));

    // Each side panel keeps room for its heading and a few rows, as far as the five fit the window's height.
    const int room =
        std::max(kRoom, std::min(input.sideRoom, (bottom - top - kSideSplits * kSplitHeight) / kSidePanels));
    std::array<int, kSideSplits> tops = input.sideTops;
    int upperTop = top;
    // Works downwards, and the limit from above comes last, so a splitter is pushed down rather
    // than a panel squeezed. With a top of 30, a bottom of 500 and a room of 70, the tops 184,
    // 330, 230, 360 become 184, 258, 332, 406.
    for (int index = 0; index < kSideSplits; ++index) {
        const int lowerBottom = index + 1 < kSideSplits ? tops[index + 1] : bottom;
        tops[index] = std::min(tops[index], lowerBottom - room);
        tops[index] = std::max(tops[index], upperTop + room);
        places.sides[index] = QRect(sideLeft, upperTop, side, std::max(tops[index] - upperTop, 0));
        places.sideSplits[index] = QRect(sideLeft, tops[index], side, kSplitHeight);
        upperTop = tops[index] + kSplitHeight;
    }
    // The finishes reach the bottom whatever the splitters above them left.
    places.sides[kSidePanels - 1] = QRect(sideLeft, upperTop, side, std::max(bottom - upperTop, 0));
    places.sideTops = tops;
    return places;
}

SplitBar::SplitBar(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setCursor(Qt::SizeVerCursor);
    Paint(this, kSplitColor);
}

void SplitBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    grab_ = event->position().toPoint().y();
    if (pressed)
        pressed();
}

void SplitBar::mouseMoveEvent(QMouseEvent* event) {
    if (grab_ < 0)
        return;
    // Taking hold 2 pixels into the bar and moving to 302 in the parent puts the top at 300, so
    // the bar doesn't jump to the pointer.
    const int top = mapToParent(event->position().toPoint()).y() - grab_;
    move(x(), top);
    if (moved)
        moved(top);
}

void SplitBar::mouseReleaseEvent(QMouseEvent*) {
    if (std::exchange(grab_, -1) >= 0 && released)
        released();
}

void MakeMovable(QWidget* panel, QWidget* handle, const char* resizeName) {
    handle->setCursor(Qt::SizeAllCursor);
    WatchEvents(handle, [panel, grab = std::optional<QPoint>()](QEvent& event) mutable {
        switch (event.type()) {
            case QEvent::MouseButtonPress:
                if (!LeftButton(event))
                    return false;
                // Kept in the panel's own coordinates, not the handle's, since it is the panel's
                // corner that is moved.
                grab = panel->mapFromGlobal(GlobalOf(event));
                panel->raise();
                return true;
            case QEvent::MouseMove:
                if (!grab)
                    return false;
                panel->move(Within(*panel, panel->parentWidget()->mapFromGlobal(GlobalOf(event)) - *grab));
                return true;
            case QEvent::MouseButtonRelease: return grab.has_value() && (grab.reset(), true);
            default: return false;
        }
    });
    auto* grip = new QWidget(panel);
    grip->setObjectName(resizeName);
    grip->setFixedSize(kSplitHeight, kSplitHeight);
    grip->setCursor(Qt::SizeFDiagCursor);
    Paint(grip, kSplitColor);
    // Put back 8 pixels in from the panel's right and bottom edges after each resize.
    const auto place = [panel, grip] {
        grip->move(panel->width() - 8, panel->height() - 8);
        grip->raise();
    };
    WatchEvents(panel, [place](QEvent& event) {
        if (event.type() == QEvent::Resize || event.type() == QEvent::Show)
            place();
        return false;
    });
    WatchEvents(grip, [panel, place, sizing = false](QEvent& event) mutable {
        switch (event.type()) {
            case QEvent::MouseButtonPress: sizing = LeftButton(event); return sizing;
            case QEvent::MouseMove: {
                if (!sizing)
                    return false;
                const QPoint inside = panel->mapFromGlobal(GlobalOf(event));
                const QSize room = panel->parentWidget()->size() - QSize(panel->x(), panel->y());
                // Measured from the panel's upper left corner, which stays put: a pointer at 291
                // makes the width 300. The least size of 40 wins even where the parent has less
                // room left.
                panel->resize(std::clamp(inside.x() + 9, 40, std::max(room.width(), 40)),
                              std::clamp(inside.y() + 9, 40, std::max(room.height(), 40)));
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (!std::exchange(sizing, false))
                    return false;
                place();
                return true;
            default: return false;
        }
    });
}

}  // namespace korvel
