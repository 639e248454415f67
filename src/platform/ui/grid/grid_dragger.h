// Carries rows from a grid to any grid of the program, scrolling the one whose edge they hover at.
#pragma once

#include <QPointer>
#include <QTimer>
#include <optional>

#include "platform/ui/grid/grid_events.h"

namespace korvel {

class GridDragger {
public:
    explicit GridDragger(Grid& grid);
    ~GridDragger();

    bool IsDragging() const { return drag_.has_value(); }
    void Start(GridRow pressed);
    void MoveTo(QPoint screenPoint, Qt::KeyboardModifiers modifiers);
    void Drop(QPoint screenPoint, Qt::KeyboardModifiers modifiers);
    void Cancel();

private:
    bool Accepts(Grid& target, const GridHit& hit) const;
    void Aim(Grid* target, const GridHit& hit, bool accepted);
    void ScrollAtEdge();

    Grid& grid_;
    std::optional<GridDrag> drag_;
    QPointer<Grid> target_;
    GridHit hit_;
    bool accepted_ = false;
    QPoint screenPoint_;
    QTimer scrolling_;
};

}  // namespace korvel
