/*
 * Turns the focused row and the column arrangement of a grid into values that can be kept, and
 * puts them back later. A place is a path of key values, one for each level down to the focused
 * row. Restoring it walks that path from the top through the row tree and settles for a near row
 * where the path breaks. Columns and sorting travel as compact JSON and apply to one level.
 */
#include "platform/ui/grid/grid_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

constexpr int kWidestColumn = 4000;

GridRow RowWithKey(const GridView& level, const Value& key) {
    const DataSet* data = level.Data();
    if (!data || data->Columns()->Find(level.KeyField()) < 0)
        return {};
    const std::vector<RowId> found = data->FindAll({level.KeyField()}, {key});
    return found.empty() ? GridRow{} : GridRow{level.Index(), found.front()};
}

GridRow NearestRow(Grid& grid, const std::vector<Value>& keys) {
    RowTree& tree = grid.Tree();
    GridRow master;
    // Starts from no row, whose level plus one is the top level. A key found under another master
    // counts as missing, as its row no longer belongs on this path.
    for (const Value& key : keys) {
        const GridRow row = RowWithKey(grid.Level(master.level + 1), key);
        if (!tree.Contains(row) || tree.Master(row) != master)
            return tree.DetailCount(master) > 0 ? tree.Detail(master, 0) : master;
        master = row;
    }
    return master;
}

}  // namespace

GridPlace SaveGridPlace(Grid& grid) {
    const GridFocus& focus = grid.Focus();
    RowTree& tree = grid.Tree();
    const GridRow focused = focus.CurrentRow();
    GridPlace state{.column = focus.Column() ? focus.Column()->name : QString(),
                    .expanded = tree.IsExpanded(focused),
                    .linesBelowTop = tree.LineOf(focused) - grid.Layout().TopLine()};
    for (int level = 0; level <= focused.level; ++level) {
        const Row* record = grid.Record(tree.Ancestor(focused, level));
        const ColumnName keyField = grid.Level(level).KeyField();
        state.keys.push_back(record && record->Has(keyField) ? record->Get(keyField) : Value());
    }
    return state;
}

void RestoreGridPlace(Grid& grid, const GridPlace& state) {
    const GridRow row = NearestRow(grid, state.keys);
    const bool placed = grid.Focus().MoveTo(row, GridSelect::Keep);
    grid.Focus().MoveToColumn(state.column);
    if (!placed)
        return;
    grid.SetExpanded(row, state.expanded);
    grid.Layout().SetTopLine(grid.Tree().LineOf(row) - state.linesBelowTop);
    grid.Layout().Reveal(row, grid.Focus().Column());
}

QString SaveGridColumns(const GridView& level) {
    QJsonArray columns;
    for (const GridColumn& column : level.Columns())
        columns.append(QJsonArray{column.name, column.width});
    QJsonArray sort;
    for (const GridSort& by : level.Sort())
        sort.append(QJsonArray{by.field.Name(), by.descending});
    return QJsonDocument(QJsonObject{{"columns", columns}, {"sort", sort}}).toJson(QJsonDocument::Compact);
}

bool RestoreGridColumns(GridView& level, const QString& text) {
    const QJsonObject saved = QJsonDocument::fromJson(text.toUtf8()).object();
    // Text that does not parse gives an empty object and stops here, before anything on the level
    // has changed.
    if (!saved["columns"].isArray())
        return false;

    // `place` marks the next slot to fill. With A N B on the level and A B saved, A moves the mark
    // on to N and B is put before N, which leaves A B N: columns unknown to the text end up last.
    auto place = level.Columns().begin();
    for (const QJsonValue entry : saved["columns"].toArray()) {
        const QString name = entry[0].toString();
        if (!level.FindColumn(name) || place == level.Columns().end())
            continue;
        level.Column(name).width = std::clamp(entry[1].toInt(), 0, kWidestColumn);
        if (place->name == name)
            ++place;
        else
            level.MoveColumn(name, place->name);
    }
    std::vector<GridSort> sort;
    for (const QJsonValue entry : saved["sort"].toArray())
        sort.push_back({entry[0].toString(), entry[1].toBool()});
    level.SortBy(std::move(sort));
    return true;
}

}  // namespace korvel
