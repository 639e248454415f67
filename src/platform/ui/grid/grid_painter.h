// Draws the lines of a grid that are on the screen, and no others.
#pragma once

#include <QPainter>

#include "platform/ui/grid/grid.h"

namespace korvel {

/// The colours that a cell is painted in: its column's choice, the focus, its row's choice, its band's, the grid's.
CellStyle StyleOfCell(const Grid& grid, GridRow row, const GridColumn& column);

class GridPainter {
public:
    explicit GridPainter(Grid& grid);

    void Paint();

private:
    void PaintLine(const GridLine& line, int top);
    void PaintTopEdge(int level, int top);
    void PaintBands(int level, int top, int height);
    void PaintHeader(int level, int top, int height);
    void PaintHeading(const QRect& rect, const CellStyle& style, const QString& caption, Qt::Alignment align,
                      int arrow = 0);
    void PaintRow(GridRow row, int top);
    void PaintMargin(GridRow row, int top);
    void PaintCell(const QRect& rect, const GridCell& cell, const CellStyle& style, int level);
    void PaintSearchMatch(const QRect& rect, const QString& text, Qt::Alignment align);
    void PaintCheckBox(const QRect& cell, bool checked);
    void PaintText(const QRect& rect, const CellStyle& style, const QString& text, Qt::Alignment align);
    void PaintBox(const QRect& rect, const QColor& fill);
    void PaintChevron(QPointF centre, QPointF direction, const QColor& color);
    QRect VisiblePart(const ColumnSpan& span, int top, int height) const;

    Grid& grid_;
    const GridLayout& layout_;
    const GridColors& colors_;
    QPainter painter_;
    QFont plain_;
    QFont bold_;
    std::vector<std::vector<ColumnSpan>> spans_;
    GridRow focusedRow_;
    const GridColumn* focusedColumn_;
    int width_;
};

}  // namespace korvel
