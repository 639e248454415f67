/*
 * Turns lines and columns into pixels for drawing, and points back into rows and columns for the
 * mouse. Widths run through one chain: a natural width per column, a fit to the viewport if the
 * level asks for it, positions from left to right, and last the sideways scroll. The two scroll
 * bars hold the scroll state, the vertical one in lines and the horizontal one in pixels.
 * Positions are worked out anew on each call, so they follow the grid's present rows and size;
 * only caption widths are cached.
 */
#include "platform/ui/grid/grid_layout.h"

#include <QScrollBar>

#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

constexpr int kLinePadding = 7;
// How far a column's edge can be grabbed to either side, in pixels.
constexpr int kEdgeReach = 3;
constexpr int kNarrowestColumn = 24;
// Lines of a page that pinned lines must leave free.
constexpr int kLeastFreeLines = 4;

// Room for a field's usual content, in characters.
int UsualLength(const ColumnInfo& info) {
    switch (info.type) {
        case ValueType::Boolean: return 3;
        case ValueType::Integer: return 5;
        case ValueType::Date: return 11;
        // A size of 0 gives no hint and gets 30. Otherwise 2 becomes 5, 12 stays 12 and 200
        // becomes 30.
        case ValueType::Text: return info.size == 0 ? 30 : std::clamp(info.size, 5, 30);
        default: return 9;
    }
}

// The result points into the given vector, so the caller has to keep that vector alive while using
// it.
const ColumnSpan* SpanOf(const std::vector<ColumnSpan>& spans, const GridColumn* column) {
    const auto found = std::ranges::find(spans, column, &ColumnSpan::column);
    return found == spans.end() ? nullptr : &*found;
}

// The part of a column that has slid under the fixed ones is not hit. A column from 80 to 180 with
// clipLeft 120 answers only from 120 on.
const ColumnSpan* SpanAt(const std::vector<ColumnSpan>& spans, int x) {
    const auto found = std::ranges::find_if(
        spans, [x](const ColumnSpan& span) { return x >= std::max(span.left, span.clipLeft) && x < span.Right(); });
    return found == spans.end() ? nullptr : &*found;
}

}  // namespace

// A height that was set still cannot go below the height of the font.
int GridLayout::LineHeight() const {
    return lineHeight_ > 0 ? std::max(lineHeight_, grid_.fontMetrics().height())
                           : grid_.fontMetrics().height() + kLinePadding;
}

// Zero or less goes back to the height that follows the font.
void GridLayout::SetLineHeight(int pixels) {
    lineHeight_ = pixels;
    grid_.Refresh();
}

int GridLayout::BandHeight() const {
    return grid_.LevelCount() > 0 && grid_.Level().ShowsBands() ? grid_.fontMetrics().height() + kLinePadding : 0;
}

// The visible caption with the most line breaks sets the height. With a font height of 16, one
// break and no bands it is 2 * 16 + 7 + 2 = 41.
int GridLayout::HeadingHeight() const {
    if (grid_.LevelCount() == 0)
        return 0;
    qsizetype breaks = 0;
    for (const GridColumn& column : grid_.Level().Columns())
        breaks = std::max(breaks, column.visible ? column.caption.count('\n') : 0);
    return BandHeight() + static_cast<int>(breaks + 1) * grid_.fontMetrics().height() + kLinePadding + 2;
}

// Counts whole lines only, and at least one even when the viewport is lower than its heading.
int GridLayout::PageLines() const {
    return std::max(1, (grid_.viewport()->height() - HeadingHeight()) / LineHeight());
}

// One line of the old page stays in sight, and the lines pinned over the last line are taken off
// because they will cover the top of the next page. With 20 lines a page and 2 pinned the step is
// 17.
int GridLayout::PageStep() const {
    RowTree& tree = grid_.Tree();
    const GridLine last = tree.LineAt(std::min(TopLine() + PageLines(), tree.LineCount()) - 1);
    return std::max(1, PageLines() - 1 - std::min(static_cast<int>(tree.LinesOver(last).size()), MostPinnedLines()));
}

// With several levels even level 0 is indented by one step, and the last step before the cells is
// the place of the expand button.
int GridLayout::CellsLeft(int level) const {
    return kIndicatorWidth + (grid_.LevelCount() > 1 ? kIndent * (level + 1) : 0);
}

// Without a minWidth the caption sets the limit, unless the column was set narrower. If the
// caption needs 80, a width of 50 gives 50, a width of 10 gives 24 and no width gives 80.
// wholeCaption raises each of these to 80.
int GridLayout::LeastWidth(const GridColumn& column) const {
    const int caption = CaptionWidth(column.Caption()) + 2 * kPadding + 2;
    const int least = column.minWidth > 0
                          ? column.minWidth
                          : std::max(kNarrowestColumn, column.width > 0 ? std::min(column.width, caption) : caption);
    return column.wholeCaption ? std::max(least, caption) : least;
}

int GridLayout::CaptionWidth(const QString& caption) const {
    // The cached widths hold for one font and one resolution, so a change of either empties the
    // cache.
    if (grid_.font() != measuredFont_ || grid_.logicalDpiY() != measuredDpi_) {
        captionWidths_.clear();
        measuredFont_ = grid_.font();
        measuredDpi_ = grid_.logicalDpiY();
    }
    const auto known = captionWidths_.constFind(caption);
    if (known != captionWidths_.cend())
        return *known;
    // size() is used because a caption can have line breaks: it gives the width of the widest
    // line.
    return captionWidths_[caption] = grid_.fontMetrics().size(0, caption).width();
}

// A set width wins, though not below LeastWidth. That keeps width at or above least in each span,
// which the sharing of room further down relies on.
int GridLayout::NaturalWidth(int level, const GridColumn& column) const {
    if (column.width > 0)
        return std::max(column.width, LeastWidth(column));
    const DataSet* data = grid_.Level(level).Data();
    const int field = data ? data->Columns()->Find(column.field) : -1;
    const int length = UsualLength(field < 0 ? ColumnInfo{} : data->Columns()->Columns()[field]);
    return std::max(LeastWidth(column), length * grid_.fontMetrics().horizontalAdvance('0') + 2 * kPadding);
}

// Reads the text of each record in each visible column, so its cost grows with the dataset.
int GridLayout::WholeWidth(int level) const {
    const GridView& table = grid_.Level(level);
    const DataSet* data = table.Data();
    int width = CellsLeft(level);
    for (const GridColumn* column : table.VisibleColumns()) {
        int widest = NaturalWidth(level, *column);
        for (int position = 0; data && position < data->RecordCount(); ++position)
            widest =
                std::max(widest, grid_.fontMetrics().horizontalAdvance(table.TextOf(data->RowAt(position), *column)) +
                                     2 * kPadding + 2);
        width += widest;
    }
    return width;
}

// A band's heading stays whole as long as its columns have room for it: they give up less than the others.
void GridLayout::KeepBandCaptions(int level, std::vector<ColumnSpan>& spans) const {
    const GridView& table = grid_.Level(level);
    // Each round takes one run of neighbouring columns that share a band. A run without a band is
    // passed over.
    for (auto first = spans.begin(); first != spans.end();) {
        const GridBand* band = table.BandOf(*first->column);
        const auto end = std::find_if(first, spans.end(),
                                      [&](const ColumnSpan& span) { return table.BandOf(*span.column) != band; });
        int natural = 0;
        int least = 0;
        for (auto span = first; span != end; ++span) {
            natural += span->width;
            least += span->least;
        }
        if (band && !band->caption.isEmpty()) {
            // The shortfall is spread by what each column can give up. Widths 100 and 60 with
            // leasts 40 and 30 have a room of 90. A caption that needs 100 misses 30, so the
            // leasts rise by 30 * 60 / 90 = 20 and then 10, to 60 and 40. The caption never asks
            // for more than the natural width, so no least passes its width.
            int missing = std::min(natural, CaptionWidth(band->caption) + 2 * kPadding + 2) - least;
            int room = natural - least;
            for (auto span = first; span != end && missing > 0 && room > 0; ++span) {
                const int give = span->width - span->least;
                const int raised = missing * give / room;
                span->least += raised;
                missing -= raised;
                room -= give;
            }
        }
        first = end;
    }
}

// Spare room is shared by width; missing room is taken from what each column can give up.
void GridLayout::FitWidths(std::vector<ColumnSpan>& spans, int room) const {
    int spare = room;
    for (const ColumnSpan& span : spans)
        spare -= span.width;
    std::vector<int> weights;
    int total = 0;
    for (const ColumnSpan& span : spans)
        total += weights.emplace_back(spare >= 0 ? span.width : span.width - span.least);
    // No more is taken than the columns can give up. What is still too wide is left to the
    // horizontal scroll bar.
    spare = spare >= 0 ? spare : std::max(spare, -total);
    for (std::size_t i = 0; i < spans.size() && total > 0; ++i) {
        // Sharing what remains over the weights that remain leaves no pixel over from rounding.
        // Widths 100 and 50 in a room of 210 have 60 to spare: the first gets 60 * 100 / 150 = 40,
        // the second the last 20.
        const int share = spare * weights[i] / total;
        spans[i].width += share;
        spare -= share;
        total -= weights[i];
    }
}

std::vector<ColumnSpan> GridLayout::UnscrolledSpans(int level) const {
    const GridView& table = grid_.Level(level);
    std::vector<ColumnSpan> spans;
    for (const GridColumn* column : table.VisibleColumns())
        spans.push_back({.column = column, .width = NaturalWidth(level, *column), .least = LeastWidth(*column)});
    int left = CellsLeft(level);
    if (table.options.fitWidth) {
        // Has to come before FitWidths, which shrinks columns down to the leasts raised here.
        KeepBandCaptions(level, spans);
        FitWidths(spans, grid_.viewport()->width() - left);
    }

    // Only an unbroken run of fixed bands from the left edge stays put; a fixed band after a
    // scrolling column scrolls too. With cells from 20 and one fixed column of 100, the columns
    // that follow get clipLeft 120.
    int fixedRight = left;
    for (ColumnSpan& span : spans) {
        span.left = left;
        left += span.width;
        const GridBand* band = table.BandOf(*span.column);
        if (band && band->fixed && span.left == fixedRight)
            fixedRight = left;
        else
            span.clipLeft = fixedRight;
    }
    return spans;
}

// Needs spans that have not been scrolled, or the scroll would be taken off twice.
int GridLayout::Overflow(const std::vector<ColumnSpan>& unscrolled) const {
    return unscrolled.empty() ? 0 : std::max(0, unscrolled.back().Right() - grid_.viewport()->width());
}

// A level scrolls sideways only as far as it has columns to show.
std::vector<ColumnSpan> GridLayout::Spans(int level) const {
    std::vector<ColumnSpan> spans = UnscrolledSpans(level);
    // The bar's range suits the widest level. At 300 a level with an overflow of 120 moves by 120.
    const int scroll = std::min(grid_.horizontalScrollBar()->value(), Overflow(spans));
    // A clipLeft above 0 marks a column that scrolls; the fixed ones keep their place.
    for (ColumnSpan& span : spans)
        span.left -= span.clipLeft > 0 ? scroll : 0;
    return spans;
}

// A page of 10 lines can pin 6, one of 4 or fewer none.
int GridLayout::MostPinnedLines() const {
    return std::max(0, PageLines() - kLeastFreeLines);
}

// Pinned lines take the place of the lines at the top and do not push them down, so any slot below
// them still shows line top + slot. SlotOf and Reveal count on this.
std::vector<GridLine> GridLayout::VisibleLines() const {
    RowTree& tree = grid_.Tree();
    const int top = TopLine();
    std::vector<GridLine> lines;
    for (int slot = 0, mostPinned = MostPinnedLines(); slot < mostPinned; ++slot) {
        // Each slot asks what lies over the line it would otherwise show. If A and B lie over the
        // first three lines, slot 0 pins A, slot 1 pins B and slot 2 stops. The comparison stops
        // the pinning where a line belongs under other lines than those already pinned.
        const std::vector<GridLine> over = tree.LinesOver(tree.LineAt(top + slot));
        if (std::ssize(over) <= slot || !std::equal(lines.begin(), lines.end(), over.begin()))
            break;
        lines.push_back(over[slot]);
    }
    // One line more than a page, for the line that is cut off at the bottom.
    const int end = std::min(tree.LineCount(), top + PageLines() + 1);
    for (int line = top + static_cast<int>(lines.size()); line < end; ++line)
        lines.push_back(tree.LineAt(line));
    return lines;
}

// The slot can be that of a pinned row or of the cut-off last line; -1 means the row is not on the
// screen.
int GridLayout::SlotOf(GridRow row) const {
    const std::vector<GridLine> lines = VisibleLines();
    const auto found = std::ranges::find(lines, GridLine{GridLine::Kind::Data, row});
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

QRect GridLayout::RowRect(GridRow row) const {
    const int slot = SlotOf(row);
    return slot < 0 ? QRect() : QRect(0, LineTop(slot), grid_.viewport()->width(), LineHeight());
}

QRect GridLayout::CellRect(GridRow row, const GridColumn& column) const {
    const QRect line = RowRect(row);
    if (line.isNull())
        return {};
    const std::vector<ColumnSpan> spans = Spans(row.level);
    const ColumnSpan* span = SpanOf(spans, &column);
    if (!span || span->Right() <= span->clipLeft)
        return {};
    // The right edge of a QRect made from two points is part of it, hence the - 1.
    return {QPoint(std::max(span->left, span->clipLeft), line.top()), QPoint(span->Right() - 1, line.bottom())};
}

QRect GridLayout::ScreenRectOfFocus(const QString& columnName) {
    grid_.Settle();
    const GridFocus& focus = grid_.Focus();
    const GridColumn* column =
        columnName.isEmpty() ? focus.Column() : grid_.Level(focus.Level()).FindColumn(columnName);
    // Scrolling has to come first, since the rectangles are measured from the scroll bars. Without
    // a visible cell the rectangle of the whole row is used.
    Reveal(focus.CurrentRow(), column);
    QRect rect = column ? CellRect(focus.CurrentRow(), *column) : QRect();
    if (rect.isNull())
        rect = RowRect(focus.CurrentRow());
    return {grid_.viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

GridHit GridLayout::HitHeading(int level, bool bands, int x) const {
    const std::vector<ColumnSpan> spans = Spans(level);
    const ColumnSpan* span = SpanAt(spans, x);
    if (bands)
        return {.area = GridHit::Area::Band, .level = level};
    // Looking 4 pixels to the left finds the column whose edge the pointer has just passed. An
    // edge at 100 is hit from 97 to 103.
    if (const ColumnSpan* edge = SpanAt(spans, x - kEdgeReach - 1); edge && edge->Right() - x <= kEdgeReach)
        return {.area = GridHit::Area::HeaderEdge, .level = level, .column = edge->column};
    return {.area = span ? GridHit::Area::Header : GridHit::Area::Nothing,
            .level = level,
            .column = span ? span->column : nullptr};
}

GridHit GridLayout::HitTest(QPoint point) const {
    if (grid_.LevelCount() == 0 || !grid_.viewport()->rect().contains(point))
        return {};
    if (point.y() < HeadingHeight())
        return HitHeading(0, point.y() < BandHeight(), point.x());
    const std::vector<GridLine> lines = VisibleLines();
    const int slot = (point.y() - HeadingHeight()) / LineHeight();
    if (slot >= std::ssize(lines))
        return {};
    const GridLine& line = lines[slot];
    // Headings of detail levels are lines among the rows, unlike the one at the top of the
    // viewport.
    if (line.kind != GridLine::Kind::Data)
        return HitHeading(line.Level(), line.kind == GridLine::Kind::Bands, point.x());

    // Indicator stands unless a cell or the button is hit, so it is also the answer to the right
    // of the last column.
    GridHit hit{.area = GridHit::Area::Indicator, .level = line.Level(), .row = line.row};
    const std::vector<ColumnSpan> spans = Spans(hit.level);
    const int cellsLeft = CellsLeft(hit.level);
    if (const ColumnSpan* span = SpanAt(spans, point.x())) {
        hit.area = GridHit::Area::Cell;
        hit.column = span->column;
    } else if (point.x() < cellsLeft && point.x() >= cellsLeft - kIndent && grid_.Tree().DetailCount(hit.row) > 0) {
        hit.area = GridHit::Area::ExpandButton;
    }
    return hit;
}

int GridLayout::TopLine() const {
    return grid_.verticalScrollBar()->value();
}

void GridLayout::SetTopLine(int line) {
    // A scroll bar cuts a value to its range, so the range has to be up to date before the line is
    // set.
    UpdateScrollBars();
    grid_.verticalScrollBar()->setValue(line);
}

void GridLayout::UpdateScrollBars() {
    QScrollBar& down = *grid_.verticalScrollBar();
    down.setPageStep(PageStep());
    // The last page stays full: 50 lines at 20 a page scroll from 0 to 30.
    down.setRange(0, std::max(0, grid_.Tree().LineCount() - PageLines()));

    int overflow = 0;
    for (int level = 0; level < grid_.LevelCount(); ++level)
        overflow = std::max(overflow, Overflow(UnscrolledSpans(level)));
    QScrollBar& across = *grid_.horizontalScrollBar();
    across.setSingleStep(2 * kIndent);
    across.setPageStep(grid_.viewport()->width());
    across.setRange(0, overflow);
}

void GridLayout::Reveal(GridRow row, const GridColumn* column) {
    grid_.Refresh();
    const int line = grid_.Tree().LineOf(row);
    if (line < 0 || !grid_.isVisible())
        return;
    UpdateScrollBars();
    // A slot of PageLines() or more is the cut-off line, which does not count as shown.
    if (const int slot = SlotOf(row); slot < 0 || slot >= PageLines()) {
        const int over = static_cast<int>(grid_.Tree().LinesOver({GridLine::Kind::Data, row}).size());
        const bool below = line >= TopLine() + PageLines();
        grid_.verticalScrollBar()->setValue(below ? line - PageLines() + 1 : line - std::min(over, MostPinnedLines()));
    }

    const std::vector<ColumnSpan> spans = UnscrolledSpans(row.level);
    const ColumnSpan* span = SpanOf(spans, column);
    if (!span || span->clipLeft == 0 || Overflow(spans) == 0 || grid_.Level(row.level).options.rowSelect)
        return;
    QScrollBar& across = *grid_.horizontalScrollBar();
    // Scrolls right only until the right edge shows, but not so far that the left edge goes under
    // the fixed columns. In a viewport of 400, a column from 450 to 550 with clipLeft 120 moves
    // the bar from 0 to 150, or from 380 back to 330. If the column is too wide for both edges,
    // the left one wins.
    const int showsRightEdge = std::max(across.value(), span->Right() - grid_.viewport()->width());
    across.setValue(std::min(showsRightEdge, span->left - span->clipLeft));
}

}  // namespace korvel
