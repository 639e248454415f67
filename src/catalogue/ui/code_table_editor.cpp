/*
 * Turns the description of a code table into a working window: the constructor reads the rows,
 * binds them to a grid and builds the menu. Menu entries and the plus and minus keys go through
 * `Run`, which stores what is being typed before a command and settles the grid after it. Telling
 * the copies and counting edits are separate paths: `afterPost` reports the stored rows of a
 * catalogue table, while `MarkEdited` hears only of what the description counts.
 */
#include "catalogue/ui/code_table_editor.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/sort_order.h"
#include "core/ui/cell_styles.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"

namespace korvel {
namespace {

// The file must be open before an editor is made, since its pointer is dereferenced here.
Connection& FileOf(const TModDB& db, const CodeTable& table) {
    return table.tenKey ? *db.Files().tenKey : *db.Files().matl;
}

}  // namespace

// The base class is built first and reads `table` before it is moved into `table_`; the
// initializers after that must use `table_`.
CodeTableEditor::CodeTableEditor(const TModDB& db, CodeTable table)
    : CatalogueEditor(db, table.name, table.caption, table.size, table.kind),
      table_(std::move(table)),
      grid_(new Grid("grdTable", this)),
      title_(NewLabel("lblTitle", table_.title.isEmpty() ? table_.caption : table_.title)),
      topBar_(new QWidget(this)),
      bottomBar_(new QWidget(this)) {
    ReadRows([&] {
        // `order` goes in unquoted because it may be a list, such as "SizeP, Size2, Hole", or a
        // name already in brackets.
        const bool whole = table_.query.isEmpty();
        rows_ = std::make_unique<DataSet>(
            FileOf(db, table_),
            whole ? QString("SELECT * FROM %1 ORDER BY %2").arg(QuoteName(table_.table), table_.order) : table_.query,
            table_.params, whole ? QString() : table_.table);
    });
    if (!table_.helpPage.isEmpty())
        SetHelpPage(table_.helpPage);
    // Every stored row reaches the copies that the lookups read, counted as an edit or not.
    if (!table_.tenKey)
        rows_->afterPost = [this] {
            db_.Tables().NoteChanged(ColumnName(table_.table));
            // Inside a transaction the change is only noted, so a command that posts many rows
            // does not refresh the catalogue for each.
            if (!rows_->Database().InTransaction())
                RefreshCatalogue(db_);
        };
    // `ViewSpec` asks `rows_` whether the file is read-only, so the data set must exist by now.
    GridView& view = grid_->AddLevel(ViewSpec());
    view.Bind(rows_.get());
    Connect(view);
    NewContextMenu(grid_, "PopupMenuTable", Menu());
    topBar_->hide();
    bottomBar_->hide();
    VersionLabel()->setVisible(table_.showVersion);
    if (table_.bareVersion)
        VersionLabel()->setText(QString::number(db.context.program.matlAdminVersion));
    SetBody(Stack({Across({title_, Spring()}), topBar_, Grow(grid_), bottomBar_, Across({VersionLabel(), Spring()})}),
            4);
}

void CodeTableEditor::SetTopBar(const LayoutItem& bar) {
    Fill(*topBar_, bar);
    topBar_->show();
}

void CodeTableEditor::SetBottomBar(const LayoutItem& bar) {
    Fill(*bottomBar_, bar);
    bottomBar_->show();
}

// The conditions are functions, not values, so they look at the file and the current row when they
// are called.
MenuItems CodeTableEditor::Menu() {
    MenuItems menu;
    const std::function<bool()> editable = [this] { return !rows_->Database().IsReadOnly(); };
    for (const RowCommand command : table_.commands) {
        switch (command) {
            case RowCommand::InsertAfter:
                menu.push_back(
                    {"mnuInsertAfter", "Insert After", [this] { Run([this] { InsertAfter(); }); }, {}, editable});
                break;
            case RowCommand::AddToEnd:
                menu.push_back({"mnuAddToEnd", "Add to End", [this] { Run([this] { AddToEnd(); }); }, {}, editable});
                break;
            case RowCommand::Add:
                menu.push_back({"mnuAdd", "Add", [this] { Run([this] { InsertAfter(); }); }, {}, editable});
                break;
            case RowCommand::Delete:
                menu.push_back({"mnuDelete",
                                "Delete",
                                [this] { Run([this] { DeleteCurrent(); }); },
                                {},
                                [this] { return CanDelete(); }});
                break;
        }
    }
    for (MenuItem& item : table_.moreCommands)
        menu.push_back(item);
    return menu;
}

// With `protectedUpTo` at 2, the rows with `ID` 1 and 2 stay and 3 can go. Emptiness is tested
// first, so `Current` is asked only when there is a row.
bool CodeTableEditor::CanDelete() const {
    return !rows_->IsEmpty() && !rows_->Database().IsReadOnly() &&
           rows_->Current().Get("ID").ToInt() > table_.protectedUpTo;
}

// Sorting by a header is off, so the grid keeps the order in which the rows were read. Dragging
// also needs `ordered`, because a move is kept in `SortOrder`.
GridViewSpec CodeTableEditor::ViewSpec() {
    GridViewSpec spec{.name = "tvTable",
                      .options = {.editable = table_.editable && !rows_->Database().IsReadOnly(),
                                  .multiSelect = table_.multiSelect,
                                  .fitWidth = table_.fitWidth,
                                  .incrementalSearch = table_.incrementalSearch,
                                  .headerSort = false,
                                  .draggable = table_.ordered && table_.draggable}};
    for (const CodeTableColumn& column : table_.columns)
        spec.columns.push_back(column.column);
    return spec;
}

void CodeTableEditor::Connect(GridView& view) {
    HighlightFocusedRow(view);
    view.events.edited = [this](const GridColumn& edited) {
        if (!table_.publishes)
            return;
        // An edit in a column that is not counted, such as `TW` of the end operations, is still
        // stored but does not reach `MarkEdited`.
        for (const CodeTableColumn& column : table_.columns) {
            if (column.column.field == edited.field && column.counted)
                MarkEdited(column.lookups);
        }
    };
    const auto has = [this](RowCommand command) {
        return std::ranges::find(table_.commands, command) != table_.commands.end();
    };
    view.events.keyPress = [this, has](const GridKey& key) {
        // While a cell is being typed in, plus and minus are ordinary characters.
        if (key.editing || rows_->Database().IsReadOnly())
            return false;
        if (key.character == '+' && (has(RowCommand::InsertAfter) || has(RowCommand::Add))) {
            Run([this] { InsertAfter(); });
            return true;
        }
        if (key.character == '-' && table_.minusDeletes && has(RowCommand::Delete)) {
            if (CanDelete())
                Run([this] { DeleteCurrent(); });
            return true;
        }
        return false;
    };
    if (table_.ordered && table_.draggable)
        view.events.drop = [this](const GridDrag& drag, const GridHit& hit) {
            const Row* target = grid_->Record(hit.row);
            // A drop from another grid, beside the rows or on the dragged row itself changes
            // nothing.
            if (drag.source != grid_ || drag.rows.empty() || !target || drag.rows.front() == hit.row.id)
                return;
            Run([&] {
                GridDropRows(*rows_, drag.rows.front(), hit.row.id);
                // The lookups read the rows in their order: the first take-out row of a type says how it is read.
                if (!table_.tenKey) {
                    db_.Tables().NoteChanged(ColumnName(table_.table));
                    RefreshCatalogue(db_);
                }
                CountRowMove();
            });
        };
}

// If the cell turns its text down, the command is skipped, so it does not act on a half-typed row;
// the grid is settled either way.
void CodeTableEditor::Run(const std::function<void()>& command) {
    grid_->setFocus();
    if (grid_->Post())
        command();
    grid_->Settle();
}

void CodeTableEditor::ReadRows(const std::function<void()>& read, const std::function<void()>& display) {
    if (!table_.readingNotice) {
        read();
        if (display)
            display();
        return;
    }
    const ReadingNotice& texts = *table_.readingNotice;
    // The cursor and the notice are local objects that last to the end of the function, so they
    // cover `display` as well as `read`.
    const WaitCursor wait;
    const ProgressScope notice(context_.progress, texts.caption);
    context_.progress.SetStatus(texts.reading);
    read();
    context_.progress.SetStatus(texts.read);
    if (display)
        display();
}

void CodeTableEditor::AddToEnd() {
    if (table_.ordered)
        AddCodeRow(db_, *rows_, table_.table, table_.fill);
    else
        AddUnorderedRow(db_, *rows_, table_.table, table_.fill);
    CountRowMove();
    // The hook runs before the focus moves, so it can complete the new row before typing starts.
    if (afterAdding)
        afterAdding();
    grid_->Focus().MoveToFirstColumn();
}

void CodeTableEditor::InsertAfter() {
    // Without a `SortOrder` there is no place after a row, so "Add" and the plus key end up in
    // `AddToEnd` for such tables.
    if (!table_.ordered)
        return AddToEnd();
    InsertCodeRowAfter(db_, *rows_, table_.table, table_.fill);
    CountRowMove();
    if (afterAdding)
        afterAdding();
    grid_->Focus().MoveToFirstColumn();
}

void CodeTableEditor::DeleteCurrent() {
    if (!CanDelete())
        return;
    const Row& row = rows_->Current();
    // For a color `RED` the question reads: remove Code: "RED" from the table?
    const QString code = table_.keyText ? table_.keyText(row) : row.Trimmed(table_.key);
    const QString word = table_.keyWord.isEmpty() ? QString() : table_.keyWord + ": ";
    if (context_.prompts.Show({"Are you sure you want to remove " + word + "\"" + code + "\" from the table?",
                               "Confirmation", Buttons::YesNo, BoxIcon::Question}) != Answer::Yes)
        return;
    if (table_.ordered)
        DeleteCodeRow(db_, *rows_, table_.table);
    else
        DeleteUnorderedRow(db_, *rows_, table_.table);
    CountRowMove();
}

// Passes true because a row added, removed or moved concerns the lookups too, not just one column.
void CodeTableEditor::CountRowMove() {
    if (table_.rowMovesCount)
        MarkEdited(true);
}

// Typed text is stored first, while it still belongs to the old table. The grid's columns and
// `order` stay, so the new table must have the same fields; `table_.table` is changed because the
// row commands and change notes go by it.
void CodeTableEditor::SwitchTable(const QString& table) {
    grid_->Post();
    table_.table = table;
    rows_->Reopen(QString("SELECT * FROM %1 ORDER BY %2").arg(QuoteName(table), table_.order));
    grid_->Settle();
}

void CodeTableEditor::FormShow() {
    CatalogueEditor::FormShow();
    grid_->setFocus();
}

void CodeTableEditor::FormDeactivate() {
    CatalogueEditor::FormDeactivate();
    if (table_.leave)
        RunGuarded([this] { table_.leave(*this, false); });
}

// What is typed goes into the table before the window goes, however it is closed. A text that the cell turns
// down keeps the window open, with the reason shown, so that nothing typed is lost without a word.
bool CodeTableEditor::CanClose() {
    // Starts as false, so a `Post` that fails without an answer also keeps the window open.
    bool stored = false;
    RunGuarded([this, &stored] { stored = grid_->Post(); });
    return stored;
}

void CodeTableEditor::FormClose() {
    CatalogueEditor::FormClose();
    if (table_.leave)
        RunGuarded([this] { table_.leave(*this, true); });
}

// A ten-key table lives in another file, so it is not given out as a table of the catalogue.
std::vector<DataSet*> CodeTableEditor::CatalogueTables() {
    if (table_.tenKey)
        return {};
    return {rows_.get()};
}

void CodeTableEditor::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
}

void CodeTableEditor::RefreshCopies() {
    // The copy is reloaded before the hook runs, so `refresh` can already read the new rows.
    if (!table_.tenKey)
        ReloadCatalogueTable(db_, ColumnName(table_.table));
    if (table_.refresh)
        table_.refresh(*this);
}

}  // namespace korvel
