/*
 * Builds two windows over the material database: an editor for the component rows of one assembly,
 * and a list of hanger assemblies with their components beneath. In the editor, buttons, menu
 * items, row drops and import choices pass through Run, which posts the row being typed before it
 * changes the table and settles the grid afterwards. Cell edits take another path, through the
 * view's edited event, which decides what the rest of the program hears. The hanger window changes
 * no component itself: it opens the editor for the current hanger and reloads both of its tables
 * when that returns. Each window must post its open row before its data is requeried or handed on.
 */
#include "catalogue/ui/assembly_windows.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTimer>

#include "catalogue/material/code_rows.h"
#include "catalogue/ui/material_views.h"
#include "catalogue/ui/material_window.h"
#include "core/context.h"
#include "core/sort_order.h"
#include "core/ui/cell_styles.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/worktable/work_rows.h"
#include "platform/system/error.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "platform/ui/placement.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

namespace Assembly = cat::Assembly;
namespace Abbr = cat::Abbr;

/// The columns whose edits the listings must hear of; the others are stored without telling anyone.
constexpr ColumnName kCounted[] = {Assembly::Abbr,
                                   Assembly::Finish,
                                   Assembly::Size1,
                                   Assembly::Size2,
                                   Assembly::Size3,
                                   Assembly::Size4,
                                   Assembly::Qty,
                                   Assembly::UseSize1,
                                   Assembly::UseSize2,
                                   Assembly::Size2IsRodLength,
                                   Assembly::Size1ViaRodSizeRule,
                                   Assembly::AddViaRodCutRule,
                                   Assembly::IsCutAbbr,
                                   Assembly::IsCoachOrEye};

// The order here is also the order of the size columns in the grid, and each field's name serves
// as its caption.
constexpr ColumnName kSizes[] = {Assembly::Size1, Assembly::Size2, Assembly::Size3, Assembly::Size4};

bool IsSize(ColumnName field) {
    return std::ranges::find(kSizes, field) != std::end(kSizes);
}

GridColumn Flag(ColumnName field, const QString& caption) {
    return {.field = field, .caption = caption};
}

}  // namespace

// The members are initialised in the order of their declaration, so the grid and the import box
// exist before the body runs, while the rows are bound later, once the level has its columns. The
// matl database is dereferenced at once, so it must be open before an editor is made.
TfrmAssembly::TfrmAssembly(const TModDB& db, const QString& owner)
    : CatalogueEditor(db, "frmAssembly", "Assembly Template Modification", {.design = {1240, 520}, .kept = false}),
      owner_(owner),
      rows_(*db.Files().matl, TemplateQuery(), {owner}),
      grid_(new Grid("grdAssembly", this)),
      cboAssemblyImport_(NewCombo("cboAssemblyImport", {}, [this] { Run([this] { ImportChosen(); }); })),
      sources_(AssembliesBesides(db, owner)) {
    SetHelpPage("Material.htm");
    cboAssemblyImport_->addItems(sources_.entries);
    // Adding items to an empty box can select the first of them; -1 leaves nothing chosen, and
    // ImportChosen ignores a negative index.
    cboAssemblyImport_->setCurrentIndex(-1);
    cboAssemblyImport_->hide();
    // Esc in the list, open or shut, puts it away and hands the keys back to the template.
    for (QObject* watched :
         {static_cast<QObject*>(cboAssemblyImport_), static_cast<QObject*>(cboAssemblyImport_->view())})
        WatchEvents(watched, [this](QEvent& event) {
            if (event.type() != QEvent::KeyPress || static_cast<QKeyEvent&>(event).key() != Qt::Key_Escape)
                return false;
            // The box is put away on the next turn of the event loop, after the key event that is
            // still being handled by the box or its list. Naming this window as the timer's
            // context drops the call if the window is destroyed first.
            QTimer::singleShot(0, this, [this] {
                cboAssemblyImport_->hidePopup();
                cboAssemblyImport_->hide();
                grid_->setFocus();
            });
            return true;
        });
    GridView& view = grid_->AddLevel(TemplateView());
    view.Bind(&rows_);
    HighlightFocusedRow(view);
    Connect(view);
    // Moving the focus out of the grid stores the row being edited, so a half-typed row does not
    // wait for the window to close.
    grid_->exited = [this] { RunGuarded([this] { grid_->Post(); }); };
    NewContextMenu(grid_, "PopupMenuAssembly",
                   {{"mnuPopUpAssemblyInsertAfter", "Insert After", [this] { Run([this] { InsertAfter(); }); }},
                    {"mnuPopUpAssemblyAdd", "Add to End", [this] { Run([this] { AddToEnd(); }); }},
                    {"mnuPopUpAssemblyDelete",
                     "Delete",
                     [this] { Run([this] { DeleteCurrent(); }); },
                     {},
                     [this] { return !rows_.IsEmpty(); }}});
    QLabel* title =
        NewHeading("lblAssembly", "Assembly template for " + owner + " : " + db.Abbrs().GetAbbrDescTrimmed(owner));
    QLabel* rodCut = NewLabel("lblRodCutRule", RodCutRuleText(kDefaultStockRodInches));
    // Add shares Run with the menu commands. Import only opens the list, which changes nothing
    // yet; the entry picked there reaches ImportChosen through Run by way of the box's own
    // callback.
    SetBody(Stack({Across({title, Spring(), NewButton("btnAdd", "Add", [this] { Run([this] { AddToEnd(); }); }),
                           NewButton("btnImport", "Import", [this] { ShowImportList(); }), cboAssemblyImport_,
                           VersionLabel()}),
                   Grow(grid_), NewLabel("lblRodSizeRule", kRodSizeRule), NewLabel("lblRodSizeRule2", kRodSizeRule2),
                   rodCut, NewLabel("lblAltAbbr", kAltAbbrNote)}),
            4);
}

// Builds the columns from lists read once, when the window is made: component families for Abbr
// and Alt Abbr, finishes in their sort order, and the template sizes shared by the four size
// columns. Alt Abbr and the sizes accept text that is not in their list, while Abbr and Finish are
// held to it. Description takes neither focus nor typing, because the edited event fills it from
// Abbr.
GridViewSpec TfrmAssembly::TemplateView() {
    const LookupListPtr components =
        MakeLookupList(Abbr::Abbr, {{Abbr::Abbr}, {Abbr::Desc, "Description"}}, ComponentFamilies(db_));
    const LookupListPtr finishes =
        MakeLookupList(cat::Finishes::Finish, {{cat::Finishes::Finish}},
                       db_.Files().matl->Query("SELECT Finish FROM Finishes ORDER BY SortOrder, ID"));
    const LookupListPtr sizes = MakeLookupList(TemplateSizes(db_));
    // Upper case is asked for by comparing the field, so it applies to Abbr alone and not to Alt
    // Abbr, although both use the same component list.
    const auto listed = [](ColumnName field, const QString& caption, int width, LookupListPtr list, bool freeText) {
        return GridColumn{.field = field,
                          .caption = caption,
                          .width = width,
                          .list = std::move(list),
                          .lookup = {.freeText = freeText, .upperCase = field == Assembly::Abbr}};
    };
    std::vector<GridColumn> columns{
        listed(Assembly::Abbr, "Abbr", 70, components, false),
        listed(Assembly::AltAbbr, "Alt Abbr", 70, components, true),
        {.field = Assembly::Desc, .caption = "Description", .width = 200, .readOnly = true, .focusable = false},
        listed(Assembly::Finish, "Finish", 80, finishes, false)};
    for (const ColumnName size : kSizes)
        columns.push_back(listed(size, size.Name(), 50, sizes, true));
    columns.insert(columns.end(), {{.field = Assembly::Qty, .caption = "Qty", .width = 40},
                                   Flag(Assembly::UseSize1, "Use Size1"),
                                   Flag(Assembly::UseSize2, "Use Size2"),
                                   Flag(Assembly::UseSize3AsSize1, "Use Size3 As Size1"),
                                   Flag(Assembly::UseSize3AsSize2, "Use Size3 As Size2"),
                                   Flag(Assembly::Size1ViaRodSizeRule, "Size1 Via Rod Size Rule"),
                                   Flag(Assembly::Size1ViaRodSizeRule2, "Size1 Via Rod Size Rule2"),
                                   Flag(Assembly::Size2IsRodLength, "Size2 Is Rod Length"),
                                   Flag(Assembly::Size2IsPipeLength, "Size2 Is Pipe Length"),
                                   Flag(Assembly::AddViaRodCutRule, "Add Via Rod Cut Rule"),
                                   Flag(Assembly::IsCutAbbr, "Is Cut Abbr"),
                                   Flag(Assembly::IsCoachOrEye, "Is Coach Or Eye")});
    // Picking an entry from a drop-down moves on to the next column, so a row can be filled from
    // left to right; closing the list without a choice stays put. Columns without a list are
    // passed over. This must run before the columns are moved into the returned spec.
    for (GridColumn& column : columns) {
        if (!column.list)
            continue;
        column.closeUp = [this](bool taken) {
            if (taken)
                grid_->Focus().MoveByColumns(1);
        };
    }
    // Header sorting is off because the row order is itself data here: rows are inserted after the
    // current one and dragged to new places. A read-only database makes the cells read-only too.
    return {.name = "tvAssembly",
            .columns = std::move(columns),
            .options = {.editable = !rows_.Database().IsReadOnly(), .headerSort = false, .draggable = true}};
}

// Attaches what the grid reports to the template's rows: a finished cell edit, a key pressed
// outside a cell editor, and a row dropped on another.
void TfrmAssembly::Connect(GridView& view) {
    view.events.edited = [this](const GridColumn& column) {
        // The expansion of assembly lines reads every column, told to the listings or not.
        MarkCopiesStale();
        // An edit of Qty marks the copies stale and is also announced, since Qty is in kCounted;
        // an edit of Alt Abbr or Use Size3 As Size1 only marks them stale.
        if (std::ranges::find(kCounted, column.field) != std::end(kCounted))
            MarkEdited(true);
        // The description is stored in the row, not looked up when painted, so a new Abbr has to
        // bring its own description with it or the old text would remain.
        if (column.field == Assembly::Abbr && !rows_.IsEmpty())
            rows_.Set(Assembly::Desc, db_.Abbrs().GetAbbrDescTrimmed(rows_.Current().Trimmed(Assembly::Abbr)));
    };
    view.events.keyPress = [this](const GridKey& key) {
        // While a cell editor is open, a plus sign or a blank is part of the text being typed, so
        // neither may act as a command.
        if (key.editing)
            return false;
        if (key.character == '+') {
            Run([this] { InsertAfter(); });
            return true;
        }
        const GridColumn* column = grid_->Focus().Column();
        // Column() can be null when no column is focused, so it is tested before its field is
        // read. In columns other than the sizes the blank is left to the grid.
        if (key.character == ' ' && column && IsSize(column->field) && !rows_.IsEmpty()) {
            // A blank clears the size and moves on.
            rows_.Edit();
            rows_.Set(column->field, QString());
            // The value is set directly on the row and not through a cell editor, so the edit is
            // announced by hand; the four sizes are all counted columns.
            MarkEdited(true);
            grid_->Focus().MoveByColumns(1);
            return true;
        }
        return false;
    };
    view.events.drop = [this](const GridDrag& drag, const GridHit& hit) {
        // A drop counts only when it comes from this grid, carries a row, and lands on a row other
        // than the one dragged. Just the first dragged row is moved. With rows 5 and 6 dragged
        // onto 9, row 5 goes; dropped on 5 itself, nothing happens.
        if (drag.source != grid_ || drag.rows.empty() || !hit.row || drag.rows.front() == hit.row.id)
            return;
        Run([&] {
            GridDropRows(rows_, drag.rows.front(), hit.row.id);
            // The move is made through the data set, so the shared tables are told separately that
            // the Assembly table has changed.
            db_.Tables().NoteChanged(ColumnName(Assembly::kTable));
        });
    };
}

// The common path of the commands that change rows. The open row is posted first, because a
// command that inserts, deletes or requeries would otherwise work around an unfinished edit. If
// the post is refused, the command is skipped and the copies are not marked stale. Settle follows
// in both cases.
void TfrmAssembly::Run(const std::function<void()>& command) {
    grid_->setFocus();
    if (grid_->Post()) {
        // Rows added, removed, copied or moved are not published, but the tallies expand them all the same.
        MarkCopiesStale();
        RunGuarded(command);
    }
    grid_->Settle();
}

// Called from the menu and the plus key inside Run, which has posted the row by then; a direct
// caller must see to that itself. The cursor ends in the first column, ready for the new
// component's Abbr.
void TfrmAssembly::InsertAfter() {
    InsertComponent(db_, rows_, owner_, false);
    grid_->Focus().MoveToFirstColumn();
}

void TfrmAssembly::AddToEnd() {
    InsertComponent(db_, rows_, owner_, true);
    grid_->Focus().MoveToFirstColumn();
}

void TfrmAssembly::DeleteCurrent() {
    // The menu item is disabled for an empty template, but the method is public and reads the
    // current row for its question, so it checks again.
    if (rows_.IsEmpty())
        return;
    if (context_.prompts.Confirm(
            "Are you sure you want to remove Code: \"" + rows_.Current().Trimmed(Assembly::Abbr) + "\" from the table?",
            "Confirmation"))
        DeleteComponent(db_, rows_);
}

void TfrmAssembly::ShowImportList() {
    // The box is hidden between uses, so it has to be shown before it can take the focus and drop
    // its list.
    cboAssemblyImport_->show();
    cboAssemblyImport_->setFocus();
    cboAssemblyImport_->showPopup();
}

void TfrmAssembly::ImportChosen() {
    // The index is valid for both lists in sources_: entries holds the texts shown and abbrs the
    // assemblies behind them, in the same order. Choosing the third entry gives index 2 and copies
    // the template of abbrs[2]. An index outside the list hides the box and copies nothing.
    const int index = cboAssemblyImport_->currentIndex();
    cboAssemblyImport_->hide();
    if (index < 0 || index >= sources_.abbrs.size())
        return;
    ImportTemplate(db_, owner_, sources_.abbrs[index]);
    // ImportTemplate is given the database and not rows_, so the grid's rows are read again to
    // show what was copied.
    rows_.Requery();
}

void TfrmAssembly::FormShow() {
    CatalogueEditor::FormShow();
    grid_->setFocus();
}

// The header marking shows which window is active; FormDeactivate takes it off before the base
// class does its own work.
void TfrmAssembly::FormActivate() {
    MarkHeader(*grid_, true);
}

void TfrmAssembly::FormDeactivate() {
    MarkHeader(*grid_, false);
    CatalogueEditor::FormDeactivate();
}

// The post is guarded like the one made on leaving the grid, so both ways out of an edit handle a
// failure alike.
void TfrmAssembly::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
}

void TfrmAssembly::RefreshCopies() {
    ReloadCatalogueTable(db_, ColumnName(Assembly::kTable));
}

// The editor is a local object, so it lasts exactly as long as ShowModal runs. Callers can rely on
// the editing being over when this returns, as EditTemplate does when it reloads.
void EditAssemblyTemplate(const TModDB& db, const QString& owner) {
    const WaitCursor wait;
    TfrmAssembly editor(db, owner);
    editor.ShowModal();
}

// Both tables are read whole. Each component is placed under its hanger by the grid, which matches
// the component's MatlAbbr to the hanger's Abbr; sorting the components by MatlAbbr first keeps
// those of one hanger together and in template order.
TfrmHangerAdmin::TfrmHangerAdmin(const TModDB& db, TfrmMatl& material)
    : CatalogueEditor(db, "frmHangerAdmin", "Hangers", {.design = {980, 560}, .kept = false}),
      material_(material),
      hangers_(*db.Files().matl, "SELECT * FROM Abbr WHERE Assembly AND Hanger ORDER BY Abbr, ID"),
      components_(*db.Files().matl, "SELECT * FROM Assembly ORDER BY MatlAbbr, SortOrder, ID"),
      grid_(new Grid("grdHangers", this)) {
    SetHelpPage("Material.htm");
    const auto text = [](ColumnName field, const QString& caption, int width, bool readOnly = false) {
        return GridColumn{.field = field, .caption = caption, .width = width, .readOnly = readOnly};
    };
    GridView& hangers = grid_->AddLevel(
        {.name = "tvHangers",
         .columns = {text(Abbr::Abbr, "Abbr", 70, true),
                     text(Abbr::Desc, "Description", 240),
                     text(Abbr::NoSizes, "# Sizes", 60),
                     Flag(Abbr::FtInchEqualSize1, "Size1 Ft In"),
                     Flag(Abbr::FtInchEqualSize2, "Size2 Ft In"),
                     Flag(Abbr::WM1, "WM + 1"),
                     Flag(Abbr::SwivelTakeout, "Swivel Takeout"),
                     Flag(Abbr::ClevisTakeout, "Clevis Takeout"),
                     text(Abbr::DisplayOrder, "Display Order", 100),
                     {.field = Abbr::PN, .visible = false, .readOnly = true},
                     {.field = Abbr::ListNo, .caption = "List # Prefix", .visible = false, .readOnly = true}},
         .options = {.editable = !hangers_.Database().IsReadOnly(), .headerSort = false},
         .keyField = "Abbr"});
    HighlightFocusedRow(hangers);
    // The components are shown for reading only. They are changed in the template editor, which
    // keeps descriptions and sort order in step.
    GridView& components = grid_->AddLevel(
        {.name = "tvComponents",
         .columns = {text(Assembly::Abbr, "Abbr", 70, true), text(Assembly::Desc, "Description", 240, true),
                     text(Assembly::Qty, "Qty", 50, true), text(Assembly::Finish, "Finish", 80, true)},
         .options = {.editable = false, .headerSort = false},
         .keyField = "ID",
         .linkField = "MatlAbbr"});
    hangers.Bind(&hangers_);
    components.Bind(&components_);
    // Unlike the template editor, this window announces an edit of whichever column was changed,
    // without a list of counted ones.
    hangers.events.edited = [this](const GridColumn&) { MarkEdited(); };
    grid_->exited = [this] { RunGuarded([this] { grid_->Post(); }); };
    NewContextMenu(grid_, "PopupMenuMatl",
                   {{"PopupMenuMatlAssemblyModification",
                     "Assembly Template Modification",
                     [this] { EditTemplate(); },
                     {},
                     [this] { return !hangers_.IsEmpty(); }}});
    SetBody(Stack({Across({NewButton("btnTemplate", "Assembly Template Modification", [this] { EditTemplate(); }),
                           Spring(), VersionLabel()}),
                   Grow(grid_)}),
            4);
}

// Reads both tables again and returns to the hanger that was current, found by its ID because its
// position may have changed. If ID 12 was current, the cursor lands on 12 again; if 12 is no
// longer among the hangers, or there was no row before, it goes to the first.
void TfrmHangerAdmin::LoadHangers() {
    const Value current = hangers_.IsEmpty() ? Value() : hangers_.Get(Abbr::ID);
    hangers_.Requery();
    if (current.IsNull() || !hangers_.Locate(Abbr::ID, current))
        hangers_.First();
    components_.Requery();
}

void TfrmHangerAdmin::EditTemplate() {
    // A refused post keeps the user on the row and opens nothing, so the template editor never
    // starts over an unsaved hanger.
    if (hangers_.IsEmpty() || !grid_->Post())
        return;
    // The abbreviation is copied out before the editor runs, since the reload that follows may
    // move the current row.
    const QString owner = hangers_.Current().Trimmed(Abbr::Abbr);
    // The deactivation is run by hand before the modal editor opens, so the header mark is off and
    // the base class has done its leaving work by the time the template is read.
    FormDeactivate();
    RunGuarded([&] { EditAssemblyTemplate(db_, owner); });
    LoadHangers();
    grid_->setFocus();
}

void TfrmHangerAdmin::FormShow() {
    CatalogueEditor::FormShow();
    LoadHangers();
    grid_->setFocus();
}

void TfrmHangerAdmin::FormActivate() {
    MarkHeader(*grid_, true);
    // Each return to the window reads the tables again, so changes made to them elsewhere appear
    // while the current hanger is kept.
    LoadHangers();
}

void TfrmHangerAdmin::FormDeactivate() {
    MarkHeader(*grid_, false);
    CatalogueEditor::FormDeactivate();
}

// Left or closed, however it is closed: the material window and the families the listings read take the edits.
void TfrmHangerAdmin::RefreshCopies() {
    material_.ReloadAbbrs();
}

// Esc or a plus sign closes the window, but only while the grid has the focus and no cell is open.
// In the template editor the same plus sign inserts a component instead.
bool TfrmHangerAdmin::FormKeyDown(const QKeyEvent& key) {
    // A plus sign or Esc typed into an open cell belongs to the cell.
    if (!grid_->HoldsFocus() || grid_->Editor().IsOpen() || (key.key() != Qt::Key_Escape && key.key() != Qt::Key_Plus))
        return false;
    // Closing waits for the next turn of the event loop, so the window is not closed in the middle
    // of its own key handling.
    QTimer::singleShot(0, this, [this] { close(); });
    return true;
}

void TfrmHangerAdmin::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
}

}  // namespace korvel
