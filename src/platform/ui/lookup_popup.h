// The list that drops down from a `LookupEdit`.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "platform/ui/lookup_list.h"

namespace korvel {

class LookupPopup : public QAbstractScrollArea {
public:
    explicit LookupPopup(QWidget* editor);

    /// Sizes the columns for `list`, which may have changed since the last time.
    void Measure(LookupListPtr list);
    /// Shows the entries that begin with `prefix` under the editor, or hides when there are none.
    void Present(const QString& prefix, int visibleRows, int currentEntry);
    /// Moves the highlight and gives the entry under it.
    int Step(int rows);
    int PageRows() const;

    std::function<void(int entry)> onPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int RowHeight() const { return fontMetrics().height() + 6; }
    int HeaderHeight() const { return list_->ColumnCount() > 1 ? RowHeight() : 0; }
    int RowAt(QPoint point) const;
    void PlaceBesideEditor(int rows);
    void Highlight(int row);
    void PaintCells(QPainter& painter, int y, const std::function<QString(int column)>& text) const;

    LookupListPtr list_;
    std::vector<int> entries_;
    std::vector<int> widths_;
    int highlighted_ = -1;
};

}  // namespace korvel
