// The grid: a flat table, or masters and their details, over datasets.
//
//     auto* grid = new Grid("grdColors", this);
//     grid->AddLevel({.name = "tvColors",
//                     .columns = {{.field = Colors::Color, .rules = {.upperCase = true}},
//                                 {.field = Colors::Desc, .caption = "Description", .width = 220}},
//                     .options = {.fitWidth = true}})
//         .Bind(&colors);
#pragma once

#include <QAbstractScrollArea>

#include "platform/ui/grid/grid_editor.h"
#include "platform/ui/grid/grid_focus.h"
#include "platform/ui/grid/grid_layout.h"
#include "platform/ui/grid/grid_selection.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/grid/row_tree.h"

namespace korvel {

class GridKeys;

struct GridColors {
    CellStyle content{QColor(255, 255, 255), QColor(24, 30, 38)};
    CellStyle header{QColor(232, 236, 242), QColor(44, 56, 74)};
    CellStyle band{QColor(214, 221, 232), QColor(44, 56, 74)};
    CellStyle focusedRow{QColor(226, 237, 252), QColor(24, 30, 38)};
    CellStyle selected{QColor(38, 88, 160), QColor(255, 255, 255)};
    CellStyle inactiveSelected{QColor(196, 209, 228), QColor(24, 30, 38)};
    CellStyle editor{QColor(255, 255, 255), QColor(24, 30, 38)};
    CellStyle listEditor{QColor(255, 255, 255), QColor(24, 30, 38)};
    QColor background{247, 248, 250};
};

class Grid : public QAbstractScrollArea {
public:
    explicit Grid(const QString& name, QWidget* parent = nullptr);
    ~Grid() override;

    /// The first level is the top; each later one is the detail of the one before.
    GridView& AddLevel(GridViewSpec spec);
    GridView& Level(int index = 0) const;
    int LevelCount() const;
    const Row* Record(GridRow row) const;

    RowTree& Tree() const;
    GridFocus& Focus() const;
    GridSelection& Selection() const;
    GridEditor& Editor() const;
    GridLayout& Layout() const;
    GridKeys& Keys() const;

    /// A row without details does not expand. Collapsing takes a focus that was inside up to the row.
    void SetExpanded(GridRow row, bool expanded);
    /// Stores what is typed in the open editor and posts every level. False when the text was refused.
    bool Post();

    void SetEmptyText(const QString& text);
    const QString& EmptyText() const { return emptyText_; }

    /// The grid or its editor is the focused control of its window.
    bool HoldsFocus() const { return holdsFocus_; }
    /// The row that dragged rows would land below.
    GridRow DropRow() const { return dropRow_; }
    void MarkDropRow(GridRow row);

    /// Repaints soon, as after a change to something that the style rules read.
    void Refresh();
    /// Catches up now with what the program did to the datasets; otherwise that happens when control returns to
    /// the event loop, so that a command may walk the rows without dragging the focus along.
    void Settle();

    /// During its life the grid neither follows the cursors nor repaints, even if the event loop runs.
    class [[nodiscard]] Freeze {
    public:
        explicit Freeze(Grid& grid);
        ~Freeze();
        Freeze(const Freeze&) = delete;
        Freeze& operator=(const Freeze&) = delete;

    private:
        Grid& grid_;
    };

    GridColors colors;
    std::function<void()> focusedLevelChanged;
    /// The keyboard focus came to the grid, or left it and its editor for another control of the window.
    std::function<void()> entered, exited;
    /// A key has done its work, whoever took it. The keypad's Enter arrives as `Qt::Key_Return`.
    std::function<void(int key)> afterKey;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnFocusMoved(const QWidget* now);
    void ShowHint(QPoint point);

    struct Members;
    std::unique_ptr<Members> members_;
    QString emptyText_ = "<No data to display>";
    GridRow dropRow_;
    int frozen_ = 0;
    bool settleQueued_ = false;
    bool holdsFocus_ = false;
};

}  // namespace korvel
