/*
 * Edits the translation terms in a grid over one data set, with developer mode opening the English
 * and reference columns and the commands that add and remove terms. Buttons and menu commands pass
 * through one runner that stores the row being edited before anything else happens. Changes are
 * recorded in the base window's marks, and the base later calls back here to store the last row
 * and reload the copies.
 */
#include "catalogue/ui/dictionary_window.h"

#include "catalogue/material/spanish_exchange.h"
#include "core/context.h"
#include "core/run_flags.h"
#include "core/ui/cell_styles.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/menus.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

namespace DictTrans = cat::DictTrans;

// The ID settles the order of terms with equal English, so they keep their places when the query
// is run again.
constexpr char kQuery[] = "SELECT * FROM DictTrans ORDER BY English, ID";

// A column that shows its field without surrounding blanks while the stored text keeps them. The
// field name is captured by value because the grid calls the function long after this one has
// returned.
GridColumn Trimmed(const char* name, ColumnName field, const QString& caption, int width, bool readOnly) {
    return {.name = name,
            .field = field,
            .caption = caption,
            .width = width,
            .readOnly = readOnly,
            .displayText = [field](const Row& row, const QString&) { return row.Trimmed(field); }};
}

}  // namespace

TfrmDictionary::TfrmDictionary(const TModDB& db)
    : CatalogueEditor(db, "frmDictionary", "Dictionary definitions", {.section = "DictSettings", .design = {720, 560}}),
      rows_(*db.Files().matl, kQuery),
      grid_(new Grid("grdDict", this)) {
    SetHelpPage("Material.htm");
    const bool developer = context_.flags.developerMode;
    GridColumn spanish = Trimmed("colDictSpanish", DictTrans::Spanish, "Spanish", 280, false);
    // Typed Spanish is trimmed before it is stored, and no text is refused, not even an empty one.
    spanish.validate = [](QString& text) {
        text = text.trimmed();
        return true;
    };
    GridColumn english = Trimmed("colDictEnglish", DictTrans::English, "English", 280, !developer);
    if (developer)
        english.headerStyle = {QColor(255, 236, 170), QColor(0, 0, 0), true};
    GridView& view =
        grid_->AddLevel({.name = "tvDict",
                         .columns = {english,
                                     spanish,
                                     Trimmed("colDictReference", DictTrans::Reference, "Reference", 120, !developer),
                                     {.name = "colDictID", .field = DictTrans::ID, .visible = false}},
                         .options = {.editable = !rows_.Database().IsReadOnly(),
                                     .fitWidth = true,
                                     .incrementalSearch = !developer,
                                     .headerSort = false}});
    view.Bind(&rows_);
    HighlightFocusedRow(view);
    // A changed reference only makes the copies stale, so they are reloaded without a new data
    // version. Changed English or Spanish is also published with one.
    view.events.edited = [this](const GridColumn& column) {
        // The printouts translate by every column, the reference too.
        MarkCopiesStale();
        if (column.field == DictTrans::English || column.field == DictTrans::Spanish)
            MarkEdited();
    };
    grid_->exited = [this] { RunGuarded([this] { grid_->Post(); }); };
    const auto developerOnly = [developer] { return developer; };
    NewContextMenu(grid_, "PopupMenuDict",
                   {{"mnuPopUpExport", "Export to XLS", [this] { Run([this] { Export(); }); }},
                    {"mnuPopUpImport", "Import", [this] { Run([this] { Import(); }); }},
                    {"mnuPopUpAdd", "Add", [this] { Run([this] { AddTerm(); }); }, developerOnly},
                    {"mnuPopUpDelete", "Delete", [this] { Run([this] { DeleteTerm(); }); }, developerOnly,
                     [this] { return !rows_.IsEmpty(); }}});
    SetBody(Stack({Across({NewButton("btnExportLanguage", "Export", [this] { Run([this] { Export(); }); }),
                           NewButton("btnImportLanguage", "Import", [this] { Run([this] { Import(); }); }), Spring(),
                           VersionLabel()}),
                   Grow(grid_)}),
            4);
}

// The command runs only if the row being edited could be stored. The grid is settled and focused
// in either case.
void TfrmDictionary::Run(const std::function<void()>& command) {
    if (grid_->Post())
        RunGuarded(command);
    grid_->Settle();
    grid_->setFocus();
}

void TfrmDictionary::Reopen() {
    // The key is taken before the query runs again, since the current row is lost with it. If the
    // term no longer exists, the cursor stays where the reopened set puts it.
    const Value current = rows_.IsEmpty() ? Value() : rows_.Get(DictTrans::ID);
    rows_.Reopen(kQuery);
    if (!current.IsNull())
        rows_.Locate(DictTrans::ID, current);
}

void TfrmDictionary::Export() {
    // The copy is reloaded first so that it includes the latest edits. Run has stored the open row
    // by then; a caller that comes here directly must post it itself.
    ReloadCatalogueTable(db_, ColumnName(DictTrans::kTable));
    ExportSpanishToXls(db_, SpanishTable::Terms);
}

void TfrmDictionary::Import() {
    // Without a chosen workbook nothing happens. Reopen is handed over as a callback to show the
    // imported terms.
    if (const auto path = ChooseSpanishWorkbook(db_, SpanishTable::Terms))
        ImportSpanishFromXls(db_, SpanishTable::Terms, *path, [this] { Reopen(); });
}

void TfrmDictionary::AddTerm() {
    // Read before Append, which makes the new row the current one. The new term thus takes over
    // the reference of the term it was added from, or an empty one in an empty table.
    const QString reference = rows_.IsEmpty() ? QString() : rows_.Current().Trimmed(DictTrans::Reference);
    rows_.Append();
    rows_.Set(DictTrans::English, "  NEW");
    rows_.Set(DictTrans::Reference, reference);
    rows_.Post();
    MarkCopiesStale();
    // The blanks sort the new term first, but a term without English sorts before it: the new row is the one to type
    // in.
    const Value added = rows_.Get(DictTrans::ID);
    rows_.Reopen(kQuery);
    if (!rows_.Locate(DictTrans::ID, added))
        rows_.First();
}

void TfrmDictionary::DeleteTerm() {
    // The menu entry is already disabled for an empty table, but this method is public and can be
    // called without it.
    if (rows_.IsEmpty())
        return;
    if (context_.prompts.Confirm("Are you sure you want to remove Code: \"" +
                                     rows_.Current().Trimmed(DictTrans::English) + "\" from the table?",
                                 "Confirmation")) {
        rows_.Delete();
        // Not published, but no printout may translate by a term that is gone.
        MarkCopiesStale();
    }
}

void TfrmDictionary::FormShow() {
    // The base clears the change marks and restores the size before the grid gets the focus.
    CatalogueEditor::FormShow();
    grid_->setFocus();
}

void TfrmDictionary::FormActivate() {
    if (DataChanged())
        Reopen();
}

// The base calls this before it publishes, and also when all catalogue windows are told to store
// their rows.
void TfrmDictionary::PostPendingEdits() {
    RunGuarded([this] { grid_->Post(); });
}

void TfrmDictionary::RefreshCopies() {
    ReloadCatalogueTable(db_, ColumnName(DictTrans::kTable));
}

}  // namespace korvel
