#include "catalogue/ui/tech_spec_window.h"

#include "catalogue/material/code_rows.h"
#include "catalogue/ui/mapping_frame.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "core/xls_mod.h"
#include "data/catalogue/search_words.h"
#include "data/catalogue/tech_specs.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

GridColumn Fixed(ColumnName field, const QString& caption, int width, bool visible = true) {
    return {.field = field, .caption = caption, .width = width, .visible = visible, .readOnly = true};
}

CodeTable TechSpecLinks(TechSpecWindow* self) {
    return {.name = "frmTechSpecURL",
            .caption = "Technical Specification URL assignment by Abbr",
            .title = "  Technical Specification URL assignment",
            .table = "Abbr",
            .key = "Abbr",
            .columns = {{Fixed("Abbr", "Abbr", 95)},
                        {Fixed("Desc", "Description", 300)},
                        {Fixed("PNGroupName", "Group", 50)},
                        {{.field = "TechSpecURL", .caption = "Tech Spec URL", .width = 500}, true, true},
                        {Fixed("ID", "ID", 0, false)}},
            .order = "Abbr",
            .ordered = false,
            .commands = {},
            .size = {.section = "TechSpecURLSettings", .design = {1100, 600}, .placeKept = false},
            .kind = WindowKind::Main,
            .fitWidth = false,
            .moreCommands = {{.name = "mnuPopUpAbbrMatlSearch",
                              .caption = "Search for Abbr",
                              .run =
                                  [self] {
                                      self->Run([self] {
                                          SearchByPrefix(
                                              self->Db().context, self->Rows(),
                                              {"Abbr", "Enter Abbr (or beginning of Abbr) to find", "Abbreviation "});
                                      });
                                  },
                              .shortcut = "Ctrl+F"},
                             {"mnuPopUpAbbrExporttoXLS", "Export to XLS", [self] { self->Export(); }}}};
}

}  // namespace

TechSpecWindow::TechSpecWindow(const TModDB& db)
    : CodeTableEditor(db, TechSpecLinks(this)),
      edtLocate_(NewEdit("edtLocate")),
      cbGroup_(NewCombo("cbGroup", GroupFilterChoices(db),
                        [this] { PostToSelf(*this, [this] { Run([this] { Reload(); }); }); })) {
    setWindowTitle("Tech Spec URL");
    LimitSize(*this, 800, 1614);
    View().Column("TechSpecURL").validate = [](QString& text) {
        text = text.trimmed();
        return true;
    };
    // The items of the family say whether it has an address, for the listings' colours. They follow the address
    // that the file took: an edit called off, or refused because another user changed the family meanwhile,
    // marks nothing.
    Rows().afterPost = [this, stored = std::move(Rows().afterPost)] {
        const Row& family = Rows().Current();
        TechSpecURLavail(db_, family.Trimmed("Abbr"), !family.Trimmed("TechSpecURL").isEmpty());
        if (stored)
            stored();
    };
    QPushButton* go = NewButton("btnGo", "Go", [this] { PostToSelf(*this, [this] { Run([this] { Reload(); }); }); });
    connect(edtLocate_, &QLineEdit::returnPressed, go, &QPushButton::click);
    edtLocate_->setMinimumWidth(140);
    QPushButton* import = NewButton("btnImport", "Import", [this] {
        if (RefusedInVirtualSession(context_))
            return;
        const SelectFile::Result chosen =
            context_.windows.Open(SelectFile{.mode = ImportMode::TechSpec,
                                             .caption = "Technical Specification URL import",
                                             .folder = context_.folders.dataFolder});
        if (chosen.answer != Answer::Cancel && !chosen.fileNames.isEmpty())
            Run([this, path = chosen.Path()] { ImportFrom(path); });
    });
    QPushButton* exporting = NewButton("btnExport", "Export", [this] { Export(); });
    SetTopBar(Across({NewLabel("lblLocate", "Search in Description:"), edtLocate_, go, Spring(),
                      NewLabel("lblGroup", "Limit Group To:"), cbGroup_, Spring(), exporting, import}));
}

void TechSpecWindow::Reload() {
    const SqlCondition filter =
        BothConditions(SqlWordsClause(db_, "[Desc]", edtLocate_->text()), ChoiceFilter("PNGroupName", *cbGroup_));
    Rows().Reopen("SELECT * FROM Abbr" + (filter.sql.isEmpty() ? QString() : " WHERE " + filter.sql) + " ORDER BY Abbr",
                  filter.params);
}

void TechSpecWindow::ImportFrom(const QString& path) {
    const WaitCursor wait;
    const ProgressScope notice(context_.progress, "Tech Spec URL Import");
    context_.progress.SetStatus("Importing URLs");
    Connection source(path, OpenMode::ReadOnly);
    int additions = 0;
    int total = 0;
    const int current = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    const int count = Rows().RecordCount();
    // An address goes in with the marks of its family's items, and a failed import takes none of them.
    Transaction transaction(Rows().Database());
    for (int position = 0; position < count; ++position) {
        const Row& row = Rows().RowAt(position);
        const QString abbr = row.Trimmed("Abbr");
        context_.progress.SetStatus("Abbr item: " + abbr, 2);
        context_.progress.SetStatus("  " + QString::number(position + 1) + " of " + QString::number(count), 3);
        const QString url = source.Scalar("SELECT TechSpecURL FROM Abbr WHERE Abbr = ?", {abbr}).ToText().trimmed();
        if (url.isEmpty())
            continue;
        if (row.Trimmed("TechSpecURL").isEmpty())
            ++additions;
        Rows().Update(Rows().IdAt(position), [&url](Row& edited) { edited.Set("TechSpecURL", url); });
        TechSpecURLavail(db_, abbr, true);
        ++total;
    }
    transaction.Commit();
    if (total > 0)
        MarkEdited(true);
    // The user stays on the family he was on, now with the address it took.
    ReopenOn(Rows(), current);
    context_.prompts.Tell(
        "There were " + QString::number(additions) + " additions made. Total with a URL: " + QString::number(total),
        "Import Completed");
}

void TechSpecWindow::Export() {
    Run([this] {
        TechSpecExportWindow window(db_);
        window.ShowModal();
    });
}

TechSpecExportWindow::TechSpecExportWindow(const TModDB& db)
    : SmallDialog("frmXLSTechSpecExport", "XLS TechSpec Export"), db_(db), edtFile_(NewEdit("edtFile")) {
    edtFile_->setText(ShownPath(db.context.folders.userDataFolder + "TechSpecURL.xls"));
    edtFile_->setMinimumWidth(360);
    SetContent(Across({NewLabel("lblFile", "Workbook:"), edtFile_}), {.ok = "Export"});
    OkButton()->disconnect();
    connect(OkButton(), &QPushButton::clicked, this, [this] {
        if (Write(TypedPath(edtFile_->text())))
            Finish(Answer::Ok);
    });
}

bool TechSpecExportWindow::Write(const QString& path) {
    TXLSmod& xls = db_.context.xls;
    if (!xls.NewWorkbook(path))
        return false;
    const QStringList headers{"Abbr", "Description", "Group", "Tech Spec URL"};
    for (int column = 0; column < headers.size(); ++column)
        xls.SetCellValue(0, column, kXLSText, headers[column]);
    int line = 1;
    for (const Row& abbr : db_.Files().matl->Query("SELECT * FROM Abbr ORDER BY Abbr")) {
        const QStringList cells{abbr.Trimmed("Abbr"), abbr.Trimmed("Desc"), abbr.Trimmed("PNGroupName"),
                                abbr.Trimmed("TechSpecURL")};
        for (int column = 0; column < cells.size(); ++column)
            xls.SetCellValue(line, column, kXLSText, cells[column]);
        ++line;
    }
    const bool saved = xls.SaveWorkbook();
    xls.CloseWorkbooks();
    if (!saved)
        db_.context.prompts.Tell("Unable to save " + ShownPath(path), "Problem");
    return saved;
}

/// The window is kept between openings: each opening reads the families anew.
void TechSpecWindow::FormShow() {
    CodeTableEditor::FormShow();
    Reload();
}

void TechSpecWindow::FormClose() {
    CodeTableEditor::FormClose();
    TellMainWindowClosed(context_);
}

void ProvideTechSpecWindow(const TModDB& db) {
    const auto window = std::make_shared<std::unique_ptr<TechSpecWindow>>();
    db.context.windows.Provide<EditTechSpecLinks>([&db, window](const EditTechSpecLinks&) {
        if (!*window)
            *window = std::make_unique<TechSpecWindow>(db);
        (*window)->Present();
    });
}

}  // namespace korvel
