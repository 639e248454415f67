#include "catalogue/ui/code_table_editor.h"

#include <QLabel>

#include "catalogue/material/row_commands.h"
#include "core/context.h"
#include "core/sort_order.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/ui/application.h"
#include "platform/ui/layouts.h"

namespace korvel {

CodeTableEditor::CodeTableEditor(const TModDB& db, CodeTable table)
    : CatalogueEditor(db, table.name, table.caption, table.size),
      table_(std::move(table)),
      rows_(*db.Files().matl, QString("SELECT * FROM %1 ORDER BY %2").arg(QuoteName(table_.table), table_.order)),
      grid_(new Grid("grdTable", this)) {
    if (!table_.helpPage.isEmpty())
        SetHelpPage(table_.helpPage);
    GridView& view = grid_->AddLevel(ViewSpec());
    view.Bind(&rows_);
    Connect(view);
    MenuItems menu;
    if (table_.ordered)
        menu = {{"mnuInsertAfter", "Insert After", [this] { Run([this] { InsertAfter(); }); }},
                {"mnuAddToEnd", "Add to End", [this] { Run([this] { AddToEnd(); }); }}};
    menu.push_back(
        {"mnuDelete", "Delete", [this] { Run([this] { DeleteCurrent(); }); }, {}, [this] { return !rows_.IsEmpty(); }});
    for (MenuItem& item : table_.moreCommands)
        menu.push_back(item);
    NewContextMenu(grid_, "PopupMenuTable", menu);
    SetBody(Stack({Grow(grid_), Across({VersionLabel(), Spring()})}), 4);
}

GridViewSpec CodeTableEditor::ViewSpec() {
    GridViewSpec spec{.name = "tvTable",
                      .options = {.editable = !rows_.Database().IsReadOnly(),
                                  .fitWidth = true,
                                  .headerSort = false,
                                  .draggable = table_.ordered}};
    for (const CodeTableColumn& column : table_.columns)
        spec.columns.push_back(column.column);
    return spec;
}

void CodeTableEditor::Connect(GridView& view) {
    view.events.edited = [this](const GridColumn& edited) {
        for (const CodeTableColumn& column : table_.columns) {
            if (column.column.field == edited.field && column.counted)
                MarkEdited(column.lookups);
        }
    };
    if (table_.ordered)
        view.events.drop = [this](const GridDrag& drag, const GridHit& hit) {
            const Row* target = grid_->Record(hit.row);
            if (drag.source != grid_ || drag.rows.empty() || !target)
                return;
            Run([&] { GridDropRows(rows_, drag.rows.front(), hit.row.id); });
        };
}

void CodeTableEditor::Run(const std::function<void()>& command) {
    grid_->setFocus();
    if (grid_->Post())
        command();
    grid_->Settle();
}

std::vector<ColumnName> CodeTableEditor::Keys() const {
    std::vector<ColumnName> keys{table_.key};
    keys.insert(keys.end(), table_.moreKeys.begin(), table_.moreKeys.end());
    return keys;
}

void CodeTableEditor::AddToEnd() {
    AddRecordKeys(db_, rows_, table_.table, Keys());
}

void CodeTableEditor::InsertAfter() {
    InsertRecordAfterKeys(db_, rows_, table_.table, Keys());
}

void CodeTableEditor::DeleteCurrent() {
    MaterialMarks marks;
    DeleteRecord(db_, context_.prompts, rows_, table_.table, rows_.Current().Trimmed(table_.key), marks);
}

void CodeTableEditor::FormShow() {
    CatalogueEditor::FormShow();
    grid_->setFocus();
}

void CodeTableEditor::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
}

void CodeTableEditor::RefreshCopies() {
    ReloadCatalogueTable(db_, ColumnName(table_.table));
}

}  // namespace korvel
