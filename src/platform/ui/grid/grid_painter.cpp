/*
 * Paints the viewport from the top down: background, the top level's headings, the lines that
 * VisibleLines gives, and the drop mark last. Places come from GridLayout; colours are layered
 * with Over and chosen by ChooseStyle, which StyleOfCell shares with the painting. The constructor
 * takes the spans, the focus and the width once, so Paint must run before any of them changes.
 */
#include "platform/ui/grid/grid_painter.h"

#include "platform/ui/grid/grid_keys.h"

namespace korvel {
namespace {

constexpr int kPadding = GridLayout::kPadding;
constexpr int kArrowWidth = 12;
constexpr int kCheckBoxSide = 13;
// Translucent, so that a rule shows on any colour of the legend.
constexpr QColor kRule(0, 0, 0, 40);
constexpr QColor kEdge(190, 196, 206);
constexpr QColor kFaintText(120, 128, 140);

// Each colour falls back on its own, but bold adds up: a style on top cannot take it away. A top
// with a background alone keeps the text colour below.
CellStyle Over(const CellStyle& top, const CellStyle& below) {
    return {top.background.isValid() ? top.background : below.background, top.text.isValid() ? top.text : below.text,
            top.bold || below.bold};
}

Qt::Alignment AlignmentOf(const GridColumn& column, ValueType type) {
    if (column.align)
        return column.align;
    // A column with a list is aligned as text, even where it stores a number.
    switch (column.list ? ValueType::Text : type) {
        case ValueType::Integer:
        case ValueType::Single:
        case ValueType::Double:
        case ValueType::Currency: return Qt::AlignRight;
        case ValueType::Boolean: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

CellStyle ChooseStyle(const Grid& grid, GridRow row, const GridCell& cell) {
    const GridView& level = grid.Level(row.level);
    const GridColors& colors = grid.colors;
    const CellStyle& selected = grid.HoldsFocus() ? colors.selected : colors.inactiveSelected;
    const GridSelection& selection = grid.Selection();
    // A lone selected row in a grid without rowSelect is left to the rules below, so that its
    // focused cell stands out.
    if ((selection.IsSeveral() || level.options.rowSelect) && selection.Contains(row))
        return selected;

    const GridBand* band = level.BandOf(cell.column);
    const CellStyle base = band ? Over(band->contentStyle, colors.content) : colors.content;
    // Any style the column returns, even an empty one, ends the search, so such a cell loses the
    // focus colours. Only nullopt passes on.
    if (const auto own = cell.column.style ? cell.column.style(cell) : std::nullopt)
        return Over(*own, base);
    if (cell.focused)
        return selected;
    if (const auto ofRow = level.rowStyle ? level.rowStyle(cell) : std::nullopt)
        return Over(*ofRow, base);
    // Not layered, so on the focused row the band's colours give way.
    return cell.focusedRow ? colors.focusedRow : base;
}

GridCell CellOf(const Grid& grid, const Row& record, const GridColumn& column, bool focusedRow,
                const GridColumn* focusedColumn) {
    const bool focused = focusedRow && &column == focusedColumn;
    // The focused and editing flags are never both set; a cell under an open editor skips the
    // focused step of ChooseStyle.
    const bool editing = focused && grid.Editor().IsOpen();
    return {record, column, focusedRow, focused && !editing, editing};
}

}  // namespace

CellStyle StyleOfCell(const Grid& grid, GridRow row, const GridColumn& column) {
    const Row* record = grid.Record(row);
    if (!record)
        return {};
    return ChooseStyle(grid, row,
                       CellOf(grid, *record, column, row == grid.Focus().CurrentRow(), grid.Focus().Column()));
}

// Qt lets a painter open on a widget only while the widget handles its paint event, so a
// GridPainter has to be made there.
GridPainter::GridPainter(Grid& grid)
    : grid_(grid),
      layout_(grid.Layout()),
      colors_(grid.colors),
      painter_(grid.viewport()),
      plain_(grid.font()),
      bold_(grid.font()),
      focusedRow_(grid.Focus().CurrentRow()),
      focusedColumn_(grid.Focus().Column()),
      width_(grid.viewport()->width()) {
    bold_.setBold(true);
    for (int level = 0; level < grid.LevelCount(); ++level)
        spans_.push_back(layout_.Spans(level));
}

void GridPainter::Paint() {
    const QRect all = grid_.viewport()->rect();
    painter_.fillRect(all, colors_.background);
    if (spans_.empty())
        return;

    const int bands = layout_.BandHeight();
    const int heading = layout_.HeadingHeight();
    painter_.fillRect(0, 0, width_, heading, colors_.header.background);
    painter_.fillRect(0, heading - 1, width_, 1, kRule);
    if (bands > 0)
        PaintBands(0, 0, bands);
    // HeadingHeight includes the bands: with 44 and 20, the header row starts at 20 and is 24
    // high.
    PaintHeader(0, bands, heading - bands);

    const std::vector<GridLine> lines = layout_.VisibleLines();
    int top = heading;
    int levelAbove = 0;
    for (const GridLine& line : lines) {
        PaintLine(line, top);
        // The edge lies on the last pixel of the line above, so it goes on after that line is
        // painted. levelAbove starts at 0 because the headings above are the top level's.
        if (std::exchange(levelAbove, line.Level()) != line.Level())
            PaintTopEdge(line.Level(), top);
        top += layout_.LineHeight();
    }
    if (lines.empty())
        PaintText(all.adjusted(0, heading, 0, 0), {.text = kFaintText}, grid_.EmptyText(), Qt::AlignHCenter);
    // Three pixels across the row's lower border: with bottom() at 99 they are 98, 99 and 100.
    // Painted last, or the next row would cover one.
    if (const QRect drop = layout_.RowRect(grid_.DropRow()); !drop.isNull())
        painter_.fillRect(0, drop.bottom() - 1, width_, 3, colors_.selected.background);
}

void GridPainter::PaintLine(const GridLine& line, int top) {
    const int height = layout_.LineHeight();
    painter_.fillRect(0, top, GridLayout::kIndicatorWidth, height, colors_.header.background);
    painter_.fillRect(GridLayout::kIndicatorWidth - 1, top, 1, height, kRule);
    if (grid_.LevelCount() > 1)
        painter_.fillRect(layout_.CellsLeft(line.Level()) - 1, top, 1, height, kRule);
    switch (line.kind) {
        case GridLine::Kind::Bands: PaintBands(line.Level(), top, height); break;
        case GridLine::Kind::Header: PaintHeader(line.Level(), top, height); break;
        case GridLine::Kind::Data: PaintRow(line.row, top); break;
    }
}

// The line above is of another level, and its rule does not cover this one from end to end.
void GridPainter::PaintTopEdge(int level, int top) {
    const int left = layout_.CellsLeft(level) - 1;
    if (!spans_[level].empty())
        painter_.fillRect(left, top - 1, spans_[level].back().Right() - left, 1, kEdge);
}

QRect GridPainter::VisiblePart(const ColumnSpan& span, int top, int height) const {
    // What lies under the fixed band is cut off: left 30, width 100 and clipLeft 60 give 70 pixels
    // from 60. A column wholly beneath gets no positive width, and one beyond the right edge a
    // null rectangle; callers test isValid for both.
    const int left = std::max(span.left, span.clipLeft);
    return left < width_ ? QRect(left, top, span.Right() - left, height) : QRect();
}

void GridPainter::PaintBands(int level, int top, int height) {
    const GridView& table = grid_.Level(level);
    for (const GridBand& band : table.Bands()) {
        // The caption is centred over what shows of the band, not over its full width.
        QRect rect;
        for (const ColumnSpan& span : spans_[level]) {
            if (const QRect part = VisiblePart(span, top, height);
                part.isValid() && table.BandOf(*span.column) == &band)
                rect |= part;
        }
        if (rect.isValid())
            PaintHeading(rect, Over(band.headerStyle, colors_.band), band.caption, Qt::AlignHCenter);
    }
}

void GridPainter::PaintHeader(int level, int top, int height) {
    const GridView& table = grid_.Level(level);
    for (const ColumnSpan& span : spans_[level]) {
        const QRect rect = VisiblePart(span, top, height);
        if (!rect.isValid())
            continue;
        const GridColumn& column = *span.column;
        const GridBand* band = table.BandOf(column);
        // Only the colours are taken, as Over would otherwise pass the band's bold on to each
        // header.
        const CellStyle ofBand = band ? CellStyle{band->headerStyle.background, band->headerStyle.text} : CellStyle{};
        const auto sort = std::ranges::find(table.Sort(), column.field, &GridSort::field);
        const ValueType type = table.Data() ? column.TypeIn(table.Data()->Current()) : ValueType::Null;
        // In the last argument, -1 points up for ascending and 1 down for descending, as y grows
        // downwards.
        PaintHeading(rect, Over(column.headerStyle, Over(ofBand, Over(table.headerStyle, colors_.header))),
                     column.Caption(), AlignmentOf(column, type),
                     sort == table.Sort().end() ? 0 : (sort->descending ? 1 : -1));
    }
}

void GridPainter::PaintHeading(const QRect& rect, const CellStyle& style, const QString& caption, Qt::Alignment align,
                               int arrow) {
    PaintBox(rect, style.background);
    // 5 - 12 - 2 moves the right side in by 9, and PaintText takes 5 more, so the caption ends 14
    // pixels short and clears the arrow.
    PaintText(rect.adjusted(0, 0, arrow ? kPadding - kArrowWidth - 2 : 0, 0), style, caption, align);
    if (arrow)
        PaintChevron({rect.right() - 7.0, rect.center().y() + 0.5}, {0, 1.0 * arrow}, style.text);
}

void GridPainter::PaintRow(GridRow row, int top) {
    const Row* record = grid_.Record(row);
    if (!record)
        return;
    PaintMargin(row, top);
    for (const ColumnSpan& span : spans_[row.level]) {
        const QRect rect = VisiblePart(span, top, layout_.LineHeight());
        if (!rect.isValid())
            continue;
        const GridCell cell = CellOf(grid_, *record, *span.column, row == focusedRow_, focusedColumn_);
        PaintCell(rect, cell, ChooseStyle(grid_, row, cell), row.level);
    }
}

void GridPainter::PaintMargin(GridRow row, int top) {
    const int height = layout_.LineHeight();
    const double middle = top + height / 2.0;
    const int cellsLeft = layout_.CellsLeft(row.level);
    if (grid_.Tree().DetailCount(row) > 0) {
        PaintChevron({cellsLeft - GridLayout::kIndent / 2.0, middle},
                     grid_.Tree().IsExpanded(row) ? QPointF(0, 1.2) : QPointF(1.2, 0), colors_.header.text);
    }
    if (row != focusedRow_)
        return;

    // The pointer turns into a dot while the row holds changes that are not saved yet.
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colors_.header.text);
    if (grid_.Level(row.level).Data()->IsEditing() || grid_.Editor().IsModified())
        painter_.drawEllipse(QPointF(6.5, middle), 3, 3);
    else
        painter_.drawPolygon(QPolygonF({{4, middle - 4}, {10, middle}, {4, middle + 4}}));
    // Left on, it would blur the one pixel frame that PaintCell draws.
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void GridPainter::PaintCell(const QRect& rect, const GridCell& cell, const CellStyle& style, int level) {
    const GridView& table = grid_.Level(level);
    const GridColumn& column = cell.column;
    PaintBox(rect, style.background);
    if (cell.editing)
        return;
    if (column.IsCheckBoxIn(cell.row)) {
        PaintCheckBox(rect, cell.row.Get(column.field).ToBool());
    } else {
        QString text = table.TextOf(cell.row, column);
        // PaintText does not shorten text with a line break, so a cell's value is brought to one
        // line first.
        if (text.contains('\n') || text.contains('\t'))
            text = text.simplified();
        const Qt::Alignment align = AlignmentOf(column, column.TypeIn(cell.row));
        // The arrow gives way to the text: in a cell 100 wide it shows while the text takes less
        // than 78.
        const bool arrow = cell.focused && column.list && table.CanEdit(cell.row, column) &&
                           grid_.fontMetrics().horizontalAdvance(text) + kArrowWidth + 2 * kPadding < rect.width();
        PaintText(rect, style, text, align);
        if (arrow)
            PaintChevron({rect.right() - 8.0, rect.center().y() + 0.5}, {0, 1}, style.text);
        if (cell.focused)
            PaintSearchMatch(rect, text, align);
    }
    if (cell.focused && grid_.HoldsFocus() && (!table.options.rowSelect || table.options.incrementalSearch)) {
        QColor frame = style.text;
        frame.setAlpha(110);
        painter_.setPen(frame);
        painter_.setBrush(Qt::NoBrush);
        // drawRect reaches one pixel past the width it is given. In a cell 100 wide the frame
        // covers 1 to 97, which leaves a pixel free at the left and another before the rule at 99.
        painter_.drawRect(rect.adjusted(1, 1, -3, -3));
    }
}

void GridPainter::PaintSearchMatch(const QRect& rect, const QString& text, Qt::Alignment align) {
    const QString typed = grid_.Keys().SearchText();
    const qsizetype start = text.indexOf(typed, 0, Qt::CaseInsensitive);
    // indexOf finds an empty string at 0, hence the first test.
    if (typed.isEmpty() || start < 0)
        return;
    // Relies on the font that PaintText has just set, so it must follow that call.
    const QFontMetrics metrics = painter_.fontMetrics();
    const QRect room = rect.adjusted(kPadding, 0, -kPadding, -1);
    const QString matched = text.mid(start, typed.size());
    // The whole text is placed as PaintText places it, then the left side moves past what comes
    // before the match.
    QRect match = metrics.boundingRect(room, static_cast<int>(align | Qt::AlignVCenter), text);
    match.setLeft(match.left() + metrics.horizontalAdvance(text.left(start)));
    match.setWidth(metrics.horizontalAdvance(matched));
    match &= room;
    painter_.fillRect(match, colors_.content.background);
    painter_.setPen(colors_.content.text);
    painter_.drawText(match, Qt::AlignLeft | Qt::AlignVCenter, matched);
}

void GridPainter::PaintCheckBox(const QRect& cell, bool checked) {
    // Half a pixel in, so that the outline falls on whole pixels: around a centre at 100 the sides
    // run at 94.5 and 106.5, which fills 94 to 106.
    const QRectF box(cell.center().x() - kCheckBoxSide / 2 + 0.5, cell.center().y() - kCheckBoxSide / 2 + 0.5,
                     kCheckBoxSide - 1, kCheckBoxSide - 1);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(kFaintText);
    painter_.setBrush(Qt::white);
    painter_.drawRoundedRect(box, 2, 2);
    if (checked) {
        painter_.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawPolyline(QPolygonF({{3, 6.2}, {5.2, 8.7}, {9.2, 3.4}}).translated(box.topLeft()));
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void GridPainter::PaintText(const QRect& rect, const CellStyle& style, const QString& text, Qt::Alignment align) {
    if (text.isEmpty())
        return;
    const QRect room = rect.adjusted(kPadding, 0, -kPadding, -1);
    painter_.setFont(style.bold ? bold_ : plain_);
    painter_.setPen(style.text);
    // Text with line breaks is drawn whole, without being measured or shortened.
    const bool fits = text.contains('\n') || painter_.fontMetrics().horizontalAdvance(text) <= room.width();
    painter_.drawText(room, static_cast<int>(align | Qt::AlignVCenter),
                      fits ? text : painter_.fontMetrics().elidedText(text, Qt::ElideRight, room.width()));
}

void GridPainter::PaintBox(const QRect& rect, const QColor& fill) {
    painter_.fillRect(rect, fill);
    // One pixel short, because the translucent rules would make a darker spot where they cross.
    painter_.fillRect(rect.right(), rect.top(), 1, rect.height() - 1, kRule);
    painter_.fillRect(rect.left(), rect.bottom(), rect.width(), 1, kRule);
}

void GridPainter::PaintChevron(QPointF centre, QPointF direction, const QColor& color) {
    // The direction gives both aim and size. (0, 1) puts the ends at (-3.2, -1.6) and (3.2, -1.6)
    // and the tip at (0, 1.6), which points down; (1.2, 0) points right and is a fifth larger.
    const QPointF tip = direction * 1.6;
    const QPointF across(direction.y() * 3.2, direction.x() * 3.2);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawPolyline(QPolygonF({centre - tip - across, centre + tip, centre - tip + across}));
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace korvel
