/*
 * Shows the rows of a lookup list in a window beside its editor and reports the one clicked.
 * `Measure` must come first, as it stores the list and the column widths that `Present` needs to
 * choose the rows, place the window and show it. `entries_` maps each row to its index in the
 * list, so scrolling and highlighting count rows, while `Step` and `onPick` hand out list indexes.
 * The vertical scroll bar holds the first visible row and, as its page step, the number of rows
 * that fit.
 */
#include "platform/ui/lookup_popup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <numeric>

#include "platform/ui/placement.h"

namespace korvel {
namespace {

constexpr int kCellPadding = 7;
constexpr int kWidestColumn = 640;

}  // namespace

LookupPopup::LookupPopup(QWidget* editor) : QAbstractScrollArea(editor) {
    setObjectName("lookupPopup");
    // Unlike a menu, this kind of window does not grab the keyboard.
    setWindowFlags(Qt::ToolTip);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursor(Qt::ArrowCursor);
}

void LookupPopup::Measure(LookupListPtr list) {
    list_ = std::move(list);
    widths_.clear();
    const QFontMetrics metrics = fontMetrics();
    for (int column = 0; column < list_->ColumnCount(); ++column) {
        int width = HeaderHeight() > 0 ? metrics.horizontalAdvance(list_->Caption(column)) : 0;
        qsizetype longest = 0;
        for (int entry = 0; entry < list_->Count(); ++entry) {
            // Measuring is slow, and a text much shorter than another is not wider.
            const QString text = list_->TextAt(entry, column);
            // The margin of two allows for wide letters: with a longest text of 10 characters, one
            // of 8 is still measured and one of 7 is not.
            if (text.size() + 2 >= longest)
                width = std::max(width, metrics.horizontalAdvance(text));
            longest = std::max(longest, text.size());
        }
        // A widest text of 100 pixels gives 100 + 14 + 2 = 116. The cap applies to the text alone,
        // and longer texts are elided when painted.
        widths_.push_back(std::min(width, kWidestColumn) + 2 * kCellPadding + 2);
    }
}

void LookupPopup::Present(const QString& prefix, int visibleRows, int currentEntry) {
    entries_.clear();
    for (int entry = 0; entry < list_->Count(); ++entry) {
        // An empty prefix matches every entry. If only entries 0, 3 and 4 match, row 1 stands for
        // entry 3.
        if (list_->TextAt(entry).startsWith(prefix, Qt::CaseInsensitive))
            entries_.push_back(entry);
    }
    if (entries_.empty()) {
        hide();
        return;
    }
    // Comes before `Highlight`, which scrolls by the range and page step set here.
    PlaceBesideEditor(std::min<int>(visibleRows, entries_.size()));
    const auto current = std::ranges::find(entries_, currentEntry);
    Highlight(current == entries_.end() ? -1 : static_cast<int>(current - entries_.begin()));
    show();
}

void LookupPopup::PlaceBesideEditor(int rows) {
    const QWidget& editor = *parentWidget();
    const QRect screen = editor.screen()->availableGeometry();
    const QRect anchor(editor.mapToGlobal(QPoint()), editor.size());
    const int frame = 2 * frameWidth();
    const int below = screen.bottom() - anchor.bottom();
    const int room = std::max(below, anchor.top() - screen.top());
    // The rows are cut to what fits on the roomier side of the editor, but at least one remains.
    // With 300 pixels of room, a header of 20, a frame of 2 and rows of 18, 278 / 18 leaves 15.
    rows = std::max(1, std::min(rows, (room - HeaderHeight() - frame) / RowHeight()));

    QScrollBar& bar = *verticalScrollBar();
    // The maximum is the last possible first row: 30 entries with 12 visible give 18. At 0
    // everything fits, and no width is set aside for the bar.
    bar.setRange(0, static_cast<int>(entries_.size()) - rows);
    bar.setPageStep(rows);
    const int barWidth = bar.maximum() > 0 ? bar.sizeHint().width() : 0;
    const QSize size(std::max(anchor.width(), std::accumulate(widths_.begin(), widths_.end(), frame + barWidth)),
                     HeaderHeight() + rows * RowHeight() + frame);
    // Below the editor if the height fits there, otherwise above it.
    const int top = size.height() <= below ? anchor.bottom() + 1 : anchor.top() - size.height();
    const QRect place = KeptInside({QPoint(anchor.left(), top), size}, screen);
    setFixedSize(size);
    move(place.topLeft());
}

int LookupPopup::PageRows() const {
    return verticalScrollBar()->pageStep();
}

// Needs at least one row, which holds while the popup is shown, as `Present` hides it when nothing
// matches. With nothing highlighted the start is -1, so one step down gives row 0, and a step up
// is clamped to row 0 too.
int LookupPopup::Step(int rows) {
    Highlight(std::clamp(highlighted_ + rows, 0, static_cast<int>(entries_.size()) - 1));
    return entries_[highlighted_];
}

void LookupPopup::Highlight(int row) {
    highlighted_ = row;
    QScrollBar& bar = *verticalScrollBar();
    // After a jump the entries that follow are the likely ones, and must not lie below the edge.
    const bool farAway = row < bar.value() - 1 || row > bar.value() + PageRows();
    // With 12 rows visible from 0, row 12 is just past the edge and scrolls by one, to 1. Row 20
    // is a jump and scrolls to 20 - 3 = 17, which leaves eight rows visible after it. For -1, no
    // highlight, the result is negative and the scroll bar holds it at 0.
    bar.setValue(farAway ? row - PageRows() / 4 : std::clamp(bar.value(), row - PageRows() + 1, row));
    viewport()->update();
}

int LookupPopup::RowAt(QPoint point) const {
    if (!viewport()->rect().contains(point) || point.y() < HeaderHeight())
        return -1;
    // With a header of 20, rows of 18 and the bar at 5, a click at y = 60 gives 5 + 40 / 18 = 7.
    const int row = verticalScrollBar()->value() + (point.y() - HeaderHeight()) / RowHeight();
    return row < static_cast<int>(entries_.size()) ? row : -1;
}

void LookupPopup::mousePressEvent(QMouseEvent* event) {
    if (const int row = RowAt(event->pos()); row >= 0)
        Highlight(row);
}

void LookupPopup::mouseReleaseEvent(QMouseEvent* event) {
    // The row under the release counts, so the pointer may still move to another row after the
    // press.
    if (const int row = RowAt(event->pos()); row >= 0 && event->button() == Qt::LeftButton)
        onPick(entries_[row]);
}

void LookupPopup::PaintCells(QPainter& painter, int y, const std::function<QString(int)>& text) const {
    int x = 0;
    for (int column = 0; column < static_cast<int>(widths_.size()); ++column) {
        const QRect cell(x + kCellPadding, y, widths_[column] - 2 * kCellPadding, RowHeight());
        painter.drawText(cell, Qt::AlignVCenter, fontMetrics().elidedText(text(column), Qt::ElideRight, cell.width()));
        // Moves on by the full width, padding included, so that header and rows share the same
        // column edges.
        x += widths_[column];
    }
}

void LookupPopup::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colors = palette();
    const int width = viewport()->width();
    if (HeaderHeight() > 0) {
        painter.fillRect(0, 0, width, HeaderHeight(), colors.midlight());
        painter.setPen(colors.color(QPalette::WindowText));
        PaintCells(painter, 0, [this](int column) { return list_->Caption(column); });
    }
    int y = HeaderHeight();
    for (int row = verticalScrollBar()->value(); row < static_cast<int>(entries_.size()) && y < height(); ++row) {
        const int entry = entries_[row];
        // The list is shared and may have been refilled since `Present`, so an index kept in
        // `entries_` can lie past its end.
        if (entry >= list_->Count())
            break;
        const bool current = row == highlighted_;
        // Striped by row number and not by place on the screen, so a row keeps its colour while
        // scrolling.
        const QPalette::ColorRole stripe = row % 2 ? QPalette::AlternateBase : QPalette::Base;
        painter.fillRect(0, y, width, RowHeight(), colors.color(current ? QPalette::Highlight : stripe));
        painter.setPen(colors.color(current ? QPalette::HighlightedText : QPalette::Text));
        PaintCells(painter, y, [&](int column) { return list_->TextAt(entry, column); });
        y += RowHeight();
    }
}

}  // namespace korvel
