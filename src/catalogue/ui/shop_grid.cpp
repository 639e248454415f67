/*
 * Edits tables of per-branch values, with a row per item and a column per branch, on top of the
 * general code table editor. Reopen reads the rows through the item filter and the current search.
 * Bulk changes take one of two ways: WriteRows updates chosen rows by id, while RunStatement runs
 * a statement on the file and then reads the rows again; both finish with RefreshTable so that the
 * catalogue follows. A ShopGrid value describes what differs between tables, such as columns,
 * commands, export and import. ProvideShopTables, at the end, answers the request to edit a table
 * by opening the window that belongs to it.
 */
#include "catalogue/ui/shop_grid.h"

#include "catalogue/ui/shop_grid_bins.h"
#include "catalogue/ui/shop_grid_labour.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Export is the one fixed column with editing turned on; FixedItemColumns makes the others
// read-only.
std::vector<CodeTableColumn> PphItemColumns() {
    return FixedItemColumns({{"BrennicPartName", "Brennic", 84},
                             {"MatlAbbr", "Abbr", 64},
                             {"Desc", "Description", 132},
                             {"Size1", "Size1", 36},
                             {"Size2", "Size2", 36},
                             {"Size3", "Size3", 36, false},
                             {"Size4", "Size4", 36, false},
                             {"Finish", "Finish", 80},  // "Galvanized" whole
                             {"MatlSortOrder", "SortOrder", 40, false},
                             {.field = "Export", .caption = "Export", .width = 36, .editable = true},
                             {"MatlID", "ID", 40, false}});
}

// The commands hold self and use it when they are chosen, so the menu must not outlive the editor.
MenuItems PphCommands(const Context& context, ShopGridEditor* self) {
    const auto targets = [self] { return self->HasTargetBranch(); };
    const auto run = [self](std::function<void()> command) { return self->Command(std::move(command)); };
    // These two flags are copied when the menu is made and stay as they are for the life of the
    // editor, whereas targets asks the editor each time.
    const bool developer = context.flags.developerShowMode;
    const bool picks = context.windows.Offers<ChooseLocation>();
    return {
        {"mnuEnterValueSelected", "Enter Value for selected Rows on Selected Branch",
         run([self] { self->EnterValue(ShopGridEditor::Targets::Selected); })},
        {"mnuEnterValueDisplayed", "Enter Value for selected Rows for DISPLAYED Branches",
         run([self] { self->EnterValue(ShopGridEditor::Targets::Displayed); }),
         [self] { return self->Columns().Multiple() && !self->Columns().ShownBranches().empty(); }},
        {"mnuEnterValueAll", "Enter Value for selected Rows for ALL Branches",
         run([self] { self->EnterValue(ShopGridEditor::Targets::All); })},
        {"mnuCopyBranch", "Set Current Branch to same as another Branch", run([self] { self->CopyFromBranch(false); }),
         [picks, targets] { return picks && targets(); }},
        {"mnuCopyDisplayed", "Set Displayed Multiple Branches to same as another Branch",
         run([self] { self->CopyFromBranch(true); }), [picks] { return picks; },
         [self] { return self->Columns().Multiple(); }},
        {"mnuClearBranch", "Set Current Branch to Zero for all items", run([self] { self->ClearBranch(); }), targets},
        {.name = "mnuSearchAbbr",
         .caption = "Search for Abbr",
         .run = run([self] { self->SearchForAbbr(); }),
         .shortcut = "Ctrl+F"},
        {.name = "", .visible = [developer] { return developer; }},
        {"mnuFindOrphans", "Find Orphans", run([self] { self->FindOrphans(); }), [developer] { return developer; }},
        {"mnuFindMissing", "Find Missing from Material", run([self] { self->FindMissing(); })},
        {},
        {"mnuExportAll", "Set Export for All", run([self] { self->SetExportForAll(true); })},
        {"mnuClearExport", "Clear Export for All", run([self] { self->SetExportForAll(false); })},
        {"mnuSetHighlightedExport", "Set Export for highlighted", run([self] { self->SetExportForHighlighted(true); })},
        {"mnuClearHighlightedExport", "Clear Export for highlighted",
         run([self] { self->SetExportForHighlighted(false); })}};
}

// The section "PPHReport" serves both the window and the export panel, so the display choice under
// "Branch" and the panel's "Sort" and "XLS" share it. A new setting in either place needs a key
// the other does not use.
ShopGrid PiecesPerHour() {
    return {.table = {.table = "PPH", .title = "Fab Operations per Hour", .items = ValueItems::Operations},
            .name = "frmOperPPH",
            .caption = "Piece per Hour",
            .title = "Operations per Hour by Branch",
            .style = {.prefix = "PiecePerHour",
                      .namePrefix = "colPPHBranch",
                      .width = 30,
                      .wholeCaptions = true,
                      .displayText = [](const Row&, const QString& text) { return LimitDecimals4(text, true); }},
            .valuePrompt = "Enter Piece Per Hour for the selected items",
            .size = {.section = "PPHReport", .design = {1100, 600}, .placeKept = false},
            .columns = PphItemColumns(),
            .commands = PphCommands,
            .exports = ExportKind{.section = "PPHReport",
                                  .files = "OperationsPerHour",
                                  .sorts = {"List Number", "Abbreviation", "Description"},
                                  .operations = true,
                                  .pdfLocations = 8,
                                  .tooMany = "Only Eight locations can fit on a report at a time."},
            .importMode = "OperPPHAssign",
            .importCaption = "XLS Operations Per Hour Import",
            .importDescription =
                "This will import Ops based on Abbr in Column A, Size 1 & 2 in Column C & D, and Ops "
                "values in column H.",
            .storesDisplayChoice = true};
}

CodeTable Describe(const TModDB& db, const ShopGrid& grid, ShopGridEditor* self) {
    // Only a grid marked adminOnly is restricted. For other users it opens without editing and
    // with an empty command menu.
    const bool admin = db.context.roles.adminMode || !grid.adminOnly;
    // The first query carries no search condition. Reopen later builds the same query for the same
    // table with the search added, so the two have to stay in step.
    return {.name = grid.name,
            .caption = grid.caption,
            .title = grid.title,
            .table = grid.table.table,
            .query = ValueGridQuery(grid.table, {}),
            .params = ItemFilterParams(db, grid.table),
            .key = "ListNo",
            .columns = grid.columns,
            .ordered = false,
            .draggable = false,
            .commands = {},
            .size = grid.size,
            .kind = WindowKind::Minimizable,
            .incrementalSearch = grid.incrementalSearch,
            .multiSelect = grid.multiSelect,
            .editable = admin,
            .moreCommands = admin ? grid.commands(db.context, self) : MenuItems{},
            .readingNotice = grid.readingNotice};
}

}  // namespace

std::vector<CodeTableColumn> FixedItemColumns(const std::vector<FixedItemColumn>& columns) {
    std::vector<CodeTableColumn> made;
    // The given width is also the minimum width, so the two cannot drift apart.
    for (const FixedItemColumn& column : columns)
        made.push_back({{.name = column.name,
                         .field = column.field,
                         .caption = column.caption,
                         .width = column.width,
                         .minWidth = column.width,
                         .wholeCaption = true,
                         .visible = column.visible,
                         .readOnly = !column.editable}});
    return made;
}

// The tagged constructor builds everything except the top bar. Whoever delegates to it has to lay
// out the bar, as is done here.
ShopGridEditor::ShopGridEditor(const TModDB& db, ShopGrid grid) : ShopGridEditor(db, std::move(grid), LaidOutLater{}) {
    LayoutItems bar{columns_.Controls(), Spring(), SearchControls(), btnExportPrint_};
    for (const LayoutItem& item : ImportControls())
        bar.push_back(item);
    SetTopBar(Across(bar));
}

// An empty list, and so no button, results when the grid has no import mode or no window offers
// the import.
LayoutItems ShopGridEditor::ImportControls() {
    if (grid_.importMode.isEmpty() || !context_.windows.Offers<ImportErpWorkbook>())
        return {};
    QPushButton* button = NewButton("btnImport", "Import", [this] { RunGuarded([this] { Import(); }); });
    button->setToolTip(grid_.importHint);
    return {button};
}

void ShopGridEditor::Import() {
    // The import starts as if the window had been left, which for a grid with savesOnLeaving also
    // stores the settings.
    FormDeactivate();
    const ImportErpWorkbook::Counts counts =
        context_.windows.Open(ImportErpWorkbook{.mode = grid_.importMode,
                                                .caption = grid_.importCaption,
                                                .description = grid_.importDescription,
                                                .hidePrefix = true});
    // An import that changed and added nothing leaves the edited mark alone, yet the rows are read
    // again in either case.
    if (counts.changed + counts.added > 0)
        MarkEdited(true);
    RefreshTable();
    ReopenOnSameRow();
    TableGrid().setFocus();
}

void ShopGridEditor::FormDeactivate() {
    CodeTableEditor::FormDeactivate();
    // Runs on every leaving, including the one that Import brings about, so SaveSettings must bear
    // being called repeatedly.
    if (grid_.savesOnLeaving)
        SaveSettings();
}

// Adds the display choice and the export panel's choices to what the base editor stores. A grid
// without exports has no panel, hence the test.
void ShopGridEditor::SaveSettings() {
    CodeTableEditor::SaveSettings();
    if (grid_.storesDisplayChoice)
        context_.settings.WriteString(grid_.size.section, "Branch", columns_.Choice());
    if (export_)
        export_->SaveSettings();
}

// The order of initialization matters. Describe reads grid before the next step moves it into
// grid_, and columns_ needs both the base's table grid and the style from grid_, not from the
// emptied parameter. In the class, grid_ must therefore stay declared ahead of columns_.
ShopGridEditor::ShopGridEditor(const TModDB& db, ShopGrid grid, LaidOutLater)
    : CodeTableEditor(db, Describe(db, grid, this)),
      grid_(std::move(grid)),
      columns_(db, TableGrid(), grid_.style),
      edtLocate_(NewEdit("edtLocate")) {
    columns_.edited = [this] { MarkEdited(true); };
    columns_.Make();
    if (grid_.exports) {
        // The editor is the panel's parent, so Qt deletes the panel together with it.
        export_ = new ShopExportPanel(db, *grid_.exports, this);
        export_->done = [this] { TableGrid().setFocus(); };
        export_->go = [this] {
            // SearchControls makes this button, and it runs after this handler is set, so the
            // button is looked up at the key press.
            if (btnGo_)
                btnGo_->click();
        };
        btnExportPrint_ = NewButton("btnExportPrint", "Export", [this] {
            // With several branches on display there is no single one to preset, and "All" makes
            // the panel keep its own.
            Run([this] { export_->Open(columns_.Multiple() ? QString("All") : columns_.Choice()); });
        });
        btnExportPrint_->setToolTip("Press here to create a Spreadsheet");
    }
    // The panels float over the grid: going back to the grid, the search or the display location puts them away.
    // Only the user's going there counts, not the focus coming back as a file dialog closes.
    for (QWidget* control : std::initializer_list<QWidget*>{&TableGrid(), edtLocate_, columns_.DisplayBox()})
        OnUserEntry(control, [this] { HidePanels(); });
    // Describe already gave these users no commands; this keeps the context menu itself from
    // opening.
    if (!db.context.roles.adminMode && grid_.adminOnly)
        TableGrid().setContextMenuPolicy(Qt::NoContextMenu);
}

// Call it once per editor: a second call would connect Enter to Search again, and each press would
// search twice.
LayoutItem ShopGridEditor::SearchControls() {
    edtLocate_->setToolTip("Enter words to search (e.g. TEE  GAL) and press Enter");
    edtLocate_->setMinimumWidth(120);
    connect(edtLocate_, &QLineEdit::returnPressed, this, [this] { Search(); });
    btnGo_ = NewButton("btnGo", "Go", [this] { Search(); });
    btnGo_->setToolTip("Press here to filter in Description");
    lblLocate_ = NewLabel("lblLocate", "Search in Description:");
    return Across({lblLocate_, edtLocate_, btnGo_});
}

void ShopGridEditor::FormActivate() {
    CodeTableEditor::FormActivate();
    // The columns are made before the rows are read, so that the new rows meet the columns they
    // are to fill.
    if (columns_.Outdated()) {
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Loading new data . .");
        columns_.Make();
        Reopen();
    }
}

// Returns the search condition and appends its parameters behind those already in params. Text and
// parameters belong together: a condition passed on without its parameters would leave the query
// short of values.
QString ShopGridEditor::Condition(Params& params) {
    params.insert(params.end(), descFilter_.params.begin(), descFilter_.params.end());
    return descFilter_.sql;
}

void ShopGridEditor::Reopen() {
    Params params = ItemFilterParams(db_, grid_.table);
    // Has to come before the read, because it also extends params.
    const QString condition = Condition(params);
    ReadRows([&] { Rows().Reopen(ValueGridQuery(grid_.table, condition), params); }, [this] { TableGrid().Settle(); });
}

// Goes back by ID and not by position, since rows may have been added or removed in between. An id
// of 0 stands for no current row. If the row is gone or filtered out, the grid stays where Reopen
// left it.
void ShopGridEditor::ReopenOnSameRow() {
    const int id = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    Reopen();
    if (id != 0 && Rows().Locate("ID", id))
        TableGrid().Settle();
}

void ShopGridEditor::HidePanels() {
    if (export_)
        export_->hide();
}

void ShopGridEditor::Search() {
    HidePanels();
    RunGuarded([this] {
        // The filter is kept in the editor, so later calls of Reopen, such as the one after an
        // import, apply it too. Should building the clause throw, the former filter remains.
        descFilter_ = SqlWordsClause(db_, "A.[Desc]", edtLocate_->text());
        Run([this] { Reopen(); });
    });
}

// With nothing selected the current row stands in, so a command also works on a single row. The
// result is empty only when the selection is empty and there are no rows.
std::vector<RowId> ShopGridEditor::CollectSelected() {
    std::vector<RowId> ids = TableGrid().Selection().Rows();
    if (ids.empty() && !Rows().IsEmpty())
        ids.push_back(Rows().CurrentId());
    return ids;
}

// Three chosen rows and a branch named North give the caption "3 selected rows for Branch North".
// Leaving the prompt without an answer changes nothing.
void ShopGridEditor::EnterValue(Targets targets) {
    const std::vector<RowId> ids = CollectSelected();
    if (ids.empty())
        return;
    // These pointers refer to entries held by columns_, so the columns must not be made anew until
    // the field names have been copied below.
    std::vector<const BranchColumn*> columns;
    QString caption = QString::number(ids.size()) + " selected rows for ";
    if (targets == Targets::Selected) {
        const BranchColumn* branch = columns_.TargetBranch();
        if (!branch)
            return;
        columns = {branch};
        caption += "Branch " + branch->name;
    } else if (targets == Targets::Displayed) {
        columns = columns_.ShownBranches();
        caption += "DISPLAYED Branches";
    } else {
        // Takes in branches that are not on display as well.
        for (const BranchColumn& branch : columns_.Branches())
            columns.push_back(&branch);
        caption += "ALL Branches";
    }
    const std::optional<QString> answer = context_.prompts.Input({caption, grid_.valuePrompt});
    if (!answer)
        return;
    QStringList fields;
    for (const BranchColumn* branch : columns)
        fields << branch->field;
    WriteRows(ids, fields, VarToFloatParsed(Value(*answer)));
}

// Three ids and two fields make three row updates that set two fields each. The ids must be a list
// of their own, as CollectSelected returns, because the selection is cleared first.
void ShopGridEditor::WriteRows(const std::vector<RowId>& ids, const QStringList& fields, const Value& value) {
    TableGrid().Selection().Clear();
    const WaitCursor wait;
    RunGuarded([&] {
        // One transaction spans all rows. An update that throws skips the commit, so no part of
        // the rows is committed on its own.
        Transaction transaction(Rows().Database());
        for (const RowId id : ids)
            Rows().Update(id, [&](Row& row) {
                for (const QString& field : fields)
                    row.Set(ColumnName(field), value);
            });
        transaction.Commit();
    });
    RefreshTable();
    // The values went in through Rows(), so redrawing is enough here; RunStatement writes past the
    // rows and has to query them again.
    TableGrid().Refresh();
}

// Every way of writing in this editor ends here. A new bulk command that bypasses WriteRows and
// RunStatement has to call it too, or the catalogue is not told of the change.
void ShopGridEditor::RefreshTable() {
    db_.Tables().NoteChanged(ColumnName(grid_.table.table));
    RefreshCatalogue(db_);
}

// Returns false when the statement threw a standard exception, which the user has then already
// been told about. A failure text that is not empty replaces the exception's own message.
bool ShopGridEditor::RunStatement(const std::function<void(Connection&)>& statement, const QString& failure) {
    const WaitCursor wait;
    const int id = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    bool ran = true;
    try {
        statement(Rows().Database());
    } catch (const std::exception& error) {
        ShowInfo(context_.prompts, failure.isEmpty() ? QString::fromUtf8(error.what()) : failure, "Problem");
        ran = false;
    }
    // Done after a failure too, so that the grid shows what the file really holds.
    RefreshTable();
    Rows().Requery();
    // The statement may have deleted this row, as the orphan check can; the result of Locate is
    // therefore not relied on.
    if (id != 0)
        Rows().Locate("ID", id);
    TableGrid().Settle();
    return ran;
}

// Null means that the user chose nothing or that the code is unknown, and only the second brings a
// message. Otherwise the pointer leads into the list held by columns_ and is good as long as that
// list is not rebuilt. The target's own warehouse is excluded from the choice; without a target
// nothing is.
const BranchColumn* ShopGridEditor::AskSource(const QString& title, const BranchColumn* target,
                                              const QString& unknown) {
    const QString code = context_.windows
                             .Open(ChooseLocation{.title = title,
                                                  .description = "Enter the Warehouse you wish to copy from:",
                                                  .excludeWarehouse = target ? target->warehouse : QString()})
                             .trimmed();
    if (code.isEmpty())
        return nullptr;
    const auto& branches = columns_.Branches();
    const auto source = std::ranges::find(branches, code, &BranchColumn::warehouse);
    // The source has to pass two tests: a sort order above zero among the branches, and a column
    // in this grid to copy from.
    if (db_.Branches().BranchSortOrder(code) <= 0 || source == branches.end()) {
        context_.prompts.Tell(unknown + code + " not found in tables.", "Problem");
        return nullptr;
    }
    return &*source;
}

/// The copy needs a branch of the fabrication list other than the target.
void ShopGridEditor::CopyFromBranch(bool displayed) {
    // A copy to the displayed branches has no single target, so the pointer stays null and must
    // not be used on that path.
    const BranchColumn* target = displayed ? nullptr : columns_.TargetBranch();
    if (!displayed && !target)
        return;
    const QString title = displayed ? "Populate Displayed Locations" : "Populate Warehouse " + target->name;
    const BranchColumn* source = AskSource(title, target, "Warehouse ");
    if (!source)
        return;
    std::vector<const BranchColumn*> targets = displayed ? columns_.ShownBranches() : std::vector{target};
    RunStatement([&](Connection& file) {
        Transaction transaction(file);
        // The source may itself be on display. With A, B and C shown and B as source, A and C are
        // filled and B is left as it is. The commit after the loop takes all the columns together.
        for (const BranchColumn* branch : targets)
            if (branch != source)
                CopyValueColumn(file, grid_.table, branch->field, source->field);
        transaction.Commit();
    });
}

void ShopGridEditor::ClearBranch() {
    const BranchColumn* branch = columns_.TargetBranch();
    // The statement is not given the search filter, so it is not limited to the rows on display.
    if (branch)
        RunStatement([&](Connection& file) { SetValueColumn(file, grid_.table, branch->field, 0); });
}

void ShopGridEditor::SetExportForAll(bool value) {
    // Works on the table's column and not on the selection; SetExportForHighlighted is the one
    // that keeps to chosen rows.
    RunStatement([&](Connection& file) { SetValueColumn(file, grid_.table, "Export", value); });
}

void ShopGridEditor::SetExportForHighlighted(bool value) {
    const std::vector<RowId> ids = CollectSelected();
    if (!ids.empty())
        WriteRows(ids, {"Export"}, value);
}

// Wraps a menu action so that it starts through Run, as the Export button does. The action is
// moved into the closure because the parameter is gone by the time the menu is used.
std::function<void()> ShopGridEditor::Command(std::function<void()> command) {
    return [this, command = std::move(command)] { Run(command); };
}

// Serves as a condition for menu items only; the commands themselves still test TargetBranch for
// null.
bool ShopGridEditor::HasTargetBranch() {
    return columns_.FocusedBranch() || !columns_.CurrentBranch().isEmpty();
}

// Looks from the top of the rows now read, not from the current one, so the same text leads to the
// same row each time. Case does not matter: "tee" finds "TEE90". The row is moved only on a match,
// so a failed search leaves the user's place alone. An empty text would match the first row, which
// is why SearchForAbbr keeps it out.
bool ShopGridEditor::LocateBeginning(ColumnName field, const QString& text) {
    for (int position = 0; position < Rows().RecordCount(); ++position) {
        if (Rows().RowAt(position).Trimmed(field).startsWith(text, Qt::CaseInsensitive)) {
            Rows().MoveTo(position);
            TableGrid().Settle();
            return true;
        }
    }
    return false;
}

void ShopGridEditor::SearchForAbbr() {
    const std::optional<QString> answer =
        context_.prompts.Input({"SEARCH", "Enter Abbr (or beginning of Abbr) to find"});
    // Cancelling and entering only blanks both become an empty text, which ends the command
    // without a message.
    const QString abbr = answer ? answer->trimmed() : QString();
    if (!abbr.isEmpty() && !LocateBeginning("MatlAbbr", abbr))
        context_.prompts.Tell("Abbreviation " + abbr + " could not be located.", "NOT FOUND");
}

// Runs a check that returns how many rows it changed and reports the outcome. The text in some
// follows the number directly, so it must begin with a blank: 3 changed rows give "There were 3
// items that were ...".
void ShopGridEditor::Check(const std::function<int()>& check, const QString& none, const QString& some) {
    const WaitCursor wait;
    int changed = 0;
    bool done = false;
    {
        // The inner block takes the notice down before the closing message appears.
        const ProgressScope notice(context_.progress, "Synchronizing Data");
        RunStatement([&](Connection&) {
            changed = check();
            done = true;
        });
    }
    // Still false when the check threw. RunStatement has then told the user, and a second message
    // saying that nothing was found would be wrong.
    if (!done)
        return;
    // A grid without checksCount is not marked as edited, even when rows were changed.
    if (changed > 0 && grid_.checksCount)
        MarkEdited(true);
    context_.prompts.Tell(changed == 0 ? none : "There were " + QString::number(changed) + some, "Completed");
}

// The number reported is what DeleteOrphanRows returns, so the message comes after the deletion
// and not as a question before it.
void ShopGridEditor::FindOrphans() {
    const QString title = grid_.table.title;
    Check([this] { return DeleteOrphanRows(db_, grid_.table); },
          "There were no Orphan items in the " + title + " table.",
          " items that were in the " + title + " table and not in the Material table.");
}

// The grid's missingWord goes only into the text for a check that found nothing.
void ShopGridEditor::FindMissing() {
    const QString title = grid_.table.title;
    Check([this] { return AddMissingRows(db_, grid_.table); },
          "There were no " + grid_.missingWord + " items in the " + title + " table.",
          " items that were not in the " + title + " table and in the Material table.");
}

// The handler shares ownership of the map, so the windows in it live as long as the handler does.
// The handler holds db by reference, so db must outlive it.
void ProvideShopTables(const TModDB& db) {
    const auto windows = std::make_shared<std::map<ShopTable, std::unique_ptr<ShopGridEditor>>>();
    db.context.windows.Provide<EditShopTable>([&db, windows](const EditShopTable& request) {
        // Said as soon as the window is up, or has told why it will not come, so that no printer is blamed.
        const auto cameUp = [&db] { db.context.flags.printerCheckPending = false; };
        // The first request for a table creates an empty entry. References into a std::map stay
        // valid when other tables are added.
        std::unique_ptr<ShopGridEditor>& window = (*windows)[request.table];
        // A window that will not close keeps its place, and the request ends without opening
        // another.
        if (!CloseAndFree(window))
            return cameUp();
        if (request.table == ShopTable::LabourCosts) {
            // A local object, because ShowModal returns only once the window is closed; the map
            // entry stays empty. For the same reason the flag is cleared before that call.
            LabourGridEditor labour(db);
            cameUp();
            db.context.progress.Hide();
            labour.ShowModal();
            return;
        }
        // Labour costs were dealt with above, so this refusal concerns the other tables only.
        if (db.context.folders.virtualInstall) {
            cameUp();
            ShowInfo(db.context.prompts, "Editing of shared data can not be performed in a Virtual session.",
                     "Not available in Virtual session");
            return;
        }
        const WaitCursor wait;
        // Kept in the map because the window must go on living after this handler returns.
        window = request.table == ShopTable::BinLocations ? std::make_unique<BinGridEditor>(db)
                                                          : std::make_unique<ShopGridEditor>(db, PiecesPerHour());
        cameUp();
        window->Present();
    });
}

}  // namespace korvel
