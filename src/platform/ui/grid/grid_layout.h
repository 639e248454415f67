// Where things are in a grid's viewport, and its scrolling.
#pragma once

#include <QFont>
#include <QHash>
#include <QRect>

#include "platform/ui/grid/grid_events.h"

namespace korvel {

/// A column's place from left to right, as scrolled.
struct ColumnSpan {
    const GridColumn* column = nullptr;
    int left = 0;
    int width = 0;
    int clipLeft = 0;  ///< What lies left of this is under the fixed band.
    int least = 0;     ///< The narrowest it becomes where the grid fits its columns to its width.

    int Right() const { return left + width; }
};

class GridLayout {
public:
    static constexpr int kIndicatorWidth = 14;
    static constexpr int kIndent = 18;
    static constexpr int kPadding = 5;

    explicit GridLayout(Grid& grid) : grid_(grid) {}

    GridHit HitTest(QPoint point) const;
    /// Null when the row is not on the screen.
    QRect RowRect(GridRow row) const;
    QRect CellRect(GridRow row, const GridColumn& column) const;
    /// A cell of the focused row, by default the focused one, in screen coordinates: where a pick list opens.
    QRect ScreenRectOfFocus(const QString& columnName = {});

    int TopLine() const;
    void SetTopLine(int line);
    /// Scrolls no further than it must.
    void Reveal(GridRow row, const GridColumn* column = nullptr);
    /// How many whole lines fit.
    int PageLines() const;
    /// How far a page may turn without a row passing unseen under the pinned lines.
    int PageStep() const;
    int LineHeight() const;
    /// 0 lets the font decide.
    void SetLineHeight(int pixels);

    /// The top level's band and header rows, which never scroll.
    int HeadingHeight() const;
    int BandHeight() const;
    int LineTop(int slot) const { return HeadingHeight() + slot * LineHeight(); }
    int CellsLeft(int level) const;
    std::vector<ColumnSpan> Spans(int level) const;
    /// The width that shows every caption and value of the level's visible columns whole, for a small table whose
    /// panel is sized to it.
    int WholeWidth(int level = 0) const;
    /// From the top of the screen. The masters and headings of the first row stay pinned above it.
    std::vector<GridLine> VisibleLines() const;
    void UpdateScrollBars();

private:
    int SlotOf(GridRow row) const;
    int NaturalWidth(int level, const GridColumn& column) const;
    int LeastWidth(const GridColumn& column) const;
    int CaptionWidth(const QString& caption) const;
    std::vector<ColumnSpan> UnscrolledSpans(int level) const;
    void KeepBandCaptions(int level, std::vector<ColumnSpan>& spans) const;
    void FitWidths(std::vector<ColumnSpan>& spans, int room) const;
    int Overflow(const std::vector<ColumnSpan>& unscrolled) const;
    GridHit HitHeading(int level, bool bands, int x) const;
    int MostPinnedLines() const;

    Grid& grid_;
    int lineHeight_ = 0;
    /// Laying out a caption costs more than the rest of a row; widths are asked for at every key.
    mutable QHash<QString, int> captionWidths_;
    mutable QFont measuredFont_;
    mutable int measuredDpi_ = 0;
};

}  // namespace korvel
