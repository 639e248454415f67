/*
 * Holds the settings of one grid level and passes the changes of its dataset on to the rest of the
 * grid. The dataset's notices arrive at the observer methods, which update the row tree or the
 * focus, or both, and then ask the grid to refresh. A change to one row moves that row alone,
 * while a new dataset, sort or reset marks the level to be read again. Columns live in a list, so
 * pointers to them hold while others are added, moved or removed.
 */
#include "platform/ui/grid/grid_view.h"

#include "platform/system/error.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

GridView::GridView(Grid& grid, int index, GridViewSpec spec)
    : options(spec.options),
      grid_(grid),
      index_(index),
      name_(std::move(spec.name)),
      keyField_(spec.keyField),
      linkField_(spec.linkField),
      bands_(std::move(spec.bands)),
      sort_(std::move(spec.sort)) {
    for (GridColumn& column : spec.columns)
        AddColumn(std::move(column));
}

GridView::~GridView() {
    if (data_)
        data_->RemoveObserver(this);
}

void GridView::Bind(DataSet* dataSet) {
    if (data_)
        data_->RemoveObserver(this);
    data_ = dataSet;
    if (data_)
        data_->AddObserver(this);
    // Expanded rows are remembered by row id, and the ids of the former dataset mean nothing in
    // the new one. A reload alone would keep them.
    grid_.Tree().ForgetExpanded(index_);
    OnReset();
}

const Row* GridView::Record(RowId id) const {
    return data_ ? data_->RowById(id) : nullptr;
}

std::list<GridColumn>::iterator GridView::Require(const QString& name) {
    const auto found = std::ranges::find(columns_, name, &GridColumn::name);
    if (found == columns_.end())
        throw Error("The grid has no column " + name);
    // Callers may get a column they can change, so the refresh is asked for up front and not after
    // each change.
    grid_.Refresh();
    return found;
}

GridColumn& GridView::Column(const QString& name) {
    return *Require(name);
}

const GridColumn* GridView::FindColumn(const QString& name) const {
    const auto found = std::ranges::find(columns_, name, &GridColumn::name);
    return found == columns_.end() ? nullptr : &*found;
}

std::vector<const GridColumn*> GridView::VisibleColumns() const {
    std::vector<const GridColumn*> visible;
    for (const GridColumn& column : columns_) {
        const GridBand* band = BandOf(column);
        if (column.visible && (!band || band->visible))
            visible.push_back(&column);
    }
    // Bands stand left to right by index, and a negative band comes first. The stable sort keeps
    // the list order inside a band: A in band 1, B in 0 and C in 1 show as B, A, C.
    std::ranges::stable_sort(visible, {}, &GridColumn::band);
    return visible;
}

GridColumn& GridView::AddColumn(GridColumn column) {
    if (column.name.isEmpty())
        column.name = column.field.Name();
    grid_.Refresh();
    return columns_.emplace_back(std::move(column));
}

void GridView::RemoveColumns(const std::function<bool(const GridColumn&)>& matches) {
    // The editor is left while its column still exists, since removal destroys the column.
    if (grid_.Focus().Level() == index_)
        grid_.Editor().Leave();
    columns_.remove_if(matches);
    grid_.Refresh();
}

void GridView::MoveColumn(const QString& name, const QString& target) {
    const auto from = Require(name);
    const auto to = Require(target);
    // The moved column takes the target's slot from either side: in A B C D, A moved to C gives B
    // C A D, and D moved to B gives A D B C.
    const bool rightwards = std::distance(columns_.begin(), from) < std::distance(columns_.begin(), to);
    columns_.splice(rightwards ? std::next(to) : to, columns_, from);
}

GridBand& GridView::Band(int index) {
    grid_.Refresh();
    return bands_.at(index);
}

const GridBand* GridView::BandOf(const GridColumn& column) const {
    return column.band >= 0 && column.band < std::ssize(bands_) ? &bands_[column.band] : nullptr;
}

void GridView::SortBy(std::vector<GridSort> sort) {
    sort_ = std::move(sort);
    grid_.Tree().Reload(index_);
    grid_.Refresh();
}

QString GridView::TextOf(const Row& row, const GridColumn& column) const {
    QString text;
    if (row.Has(column.field))
        text = column.list ? column.list->TextOf(row.Get(column.field)) : row.Get(column.field).ToText();
    return column.displayText ? column.displayText(row, text) : text;
}

bool GridView::CanEdit(const Row& row, const GridColumn& column) const {
    const int field = row.Columns()->Find(column.field);
    if (!options.editable || column.readOnly || field < 0)
        return false;
    const ColumnInfo& info = row.Columns()->Columns()[field];
    return !info.isKey && info.type != ValueType::Binary && (!column.canEdit || column.canEdit(row));
}

void GridView::OnRowChanged(RowId id) {
    grid_.Tree().Place({index_, id});
    grid_.Focus().NoteChanged();
    grid_.Refresh();
}

void GridView::OnRowsRenumbered(ColumnName column, std::span<const RowId> ids, int step) {
    grid_.Tree().PlaceRenumbered(index_, column, ids, step);
    grid_.Focus().NoteChanged();
    grid_.Refresh();
}

void GridView::OnRowAppended(RowId id) {
    OnRowChanged(id);
    OnCursorMoved();
}

void GridView::OnRowDeleted(RowId id) {
    // The focus is told while the tree still holds the row, so its siblings and master can still
    // be asked for.
    grid_.Focus().NoteDeleting({index_, id});
    grid_.Tree().Remove({index_, id});
    grid_.Refresh();
}

void GridView::OnCursorMoved() {
    grid_.Focus().NoteCursorMoved(index_);
    grid_.Refresh();
}

void GridView::OnReset() {
    grid_.Tree().Reload(index_);
    grid_.Focus().NoteReset(index_);
    grid_.Refresh();
}

void GridView::OnClosing() {
    // Cleared first, so the reload finds no dataset and neither `Bind` nor the destructor calls
    // one that is gone.
    data_ = nullptr;
    OnReset();
}

}  // namespace korvel
