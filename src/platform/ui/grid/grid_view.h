// What one level of a grid shows: its dataset, columns, bands, order and handlers.
#pragma once

#include <list>

#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid/grid_events.h"

namespace korvel {

struct GridOptions {
    bool editable = true;
    bool rowSelect = false;  ///< The whole focused row is lit, not one cell.
    bool multiSelect = false;
    bool fitWidth = false;  ///< Columns stretch and shrink with the grid.
    bool enterMovesRight = true;
    bool editOnFirstClick = false;   ///< Otherwise a typed key, F2 or a second click opens the editor.
    bool incrementalSearch = false;  ///< Typing in a column that cannot be edited finds a row.
    bool headerSort = true;
    bool movableColumns = false;
    bool draggable = false;
    bool bandHeaders = true;
};

/// The options of a list that is only searched and picked from.
inline constexpr GridOptions kPickList{
    .editable = false, .rowSelect = true, .fitWidth = true, .incrementalSearch = true};

struct GridSort {
    ColumnName field = "";
    bool descending = false;
};

struct GridViewSpec {
    QString name;
    std::vector<GridColumn> columns;
    std::vector<GridBand> bands;
    GridOptions options;
    ColumnName keyField = "ID";
    ColumnName linkField = "";   ///< On a detail level, the field that holds the master's key.
    std::vector<GridSort> sort;  ///< Ties, and all rows when there is none, keep the dataset's order.
};

class GridView final : private DataSetObserver {
public:
    GridView(Grid& grid, int index, GridViewSpec spec);
    ~GridView() override;
    GridView(const GridView&) = delete;
    GridView& operator=(const GridView&) = delete;

    int Index() const { return index_; }
    const QString& Name() const { return name_; }
    ColumnName KeyField() const { return keyField_; }
    ColumnName LinkField() const { return linkField_; }

    /// Shows a dataset, or none. A dataset that is destroyed unbinds itself.
    void Bind(DataSet* dataSet);
    DataSet* Data() const { return data_; }
    const Row* Record(RowId id) const;

    /// For showing, hiding, renaming or rebinding: `lines.Column("colLFeet").field = Line::FeetCC`.
    /// The grid repaints by itself. Throws when there is no such column.
    GridColumn& Column(const QString& name);
    const GridColumn* FindColumn(const QString& name) const;
    /// Columns stay at their addresses until they are removed.
    const std::list<GridColumn>& Columns() const { return columns_; }
    /// Left to right.
    std::vector<const GridColumn*> VisibleColumns() const;
    GridColumn& AddColumn(GridColumn column);
    void RemoveColumns(const std::function<bool(const GridColumn&)>& matches);
    /// Puts a column in the place of another.
    void MoveColumn(const QString& name, const QString& target);

    GridBand& Band(int index);
    const std::vector<GridBand>& Bands() const { return bands_; }
    const GridBand* BandOf(const GridColumn& column) const;
    bool ShowsBands() const { return options.bandHeaders && !bands_.empty(); }

    const std::vector<GridSort>& Sort() const { return sort_; }
    void SortBy(std::vector<GridSort> sort);

    /// What the cell shows.
    QString TextOf(const Row& row, const GridColumn& column) const;
    bool CanEdit(const Row& row, const GridColumn& column) const;

    GridOptions options;
    GridEvents events;
    /// Asked for the cells whose column chooses no style.
    StyleRule rowStyle;
    CellStyle headerStyle;

private:
    void OnRowChanged(RowId id) override;
    void OnRowsRenumbered(ColumnName column, std::span<const RowId> ids, int step) override;
    void OnRowAppended(RowId id) override;
    void OnRowDeleted(RowId id) override;
    void OnCursorMoved() override;
    void OnReset() override;
    void OnClosing() override;
    std::list<GridColumn>::iterator Require(const QString& name);

    Grid& grid_;
    int index_;
    QString name_;
    ColumnName keyField_;
    ColumnName linkField_;
    std::list<GridColumn> columns_;
    std::vector<GridBand> bands_;
    std::vector<GridSort> sort_;
    DataSet* data_ = nullptr;
};

}  // namespace korvel
