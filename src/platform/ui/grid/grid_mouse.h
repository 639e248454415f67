// What the mouse does in a grid: focusing, selecting, expanding, sorting and sizing columns.
#pragma once

#include "platform/ui/grid/grid_dragger.h"

// Declares the handler that joins a press, the moves after it and the release into one gesture:
// pressed_ carries the press between the calls, and dragger_ takes over once a row is dragged.
class QMouseEvent;

namespace korvel {

class GridMouse {
public:
    explicit GridMouse(Grid& grid) : grid_(grid), dragger_(grid) {}

    void Press(const QMouseEvent& event);
    void Move(const QMouseEvent& event);
    void Release(const QMouseEvent& event);
    void MenuKey();

    GridDragger& Dragger() { return dragger_; }

private:
    struct Pressed {
        GridClick click;
        QPoint point;
        bool onFocusedCell = false;
        // Set for a press on a header edge; SizeColumn measures from it.
        int columnWidth = 0;
    };

    bool FocusOn(const GridClick& click);
    void ClickCell(const Pressed& pressed);
    void ClickHeader(const Pressed& pressed, const GridHit& released);
    void SizeColumn(const Pressed& pressed, int x);
    void Tell(std::function<void(const GridClick&)> GridEvents::*handler, const GridClick& click);

    Grid& grid_;
    GridDragger dragger_;
    // Empty while a row is dragged.
    std::optional<Pressed> pressed_;
};

}  // namespace korvel
