#include "catalogue/ui/ten_key_window.h"

#include "catalogue/material/ten_key_codes.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/entry_aids.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/db/connection.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// The columns that only threaded codes have.
const QStringList kThreadedOnly = {"DAbbr", "TAbbr", "IAbbr", "MAbbr", "IMAbbr", "3Abbr", "SAbbr", "Size1isOne"};

GridColumn Family(ColumnName field, const QString& caption, const LookupListPtr& families) {
    return {.field = field, .caption = caption, .list = families, .lookup = {.visibleRows = 20, .upperCase = true}};
}

CodeTable TenKeyTable(const TModDB& db, TfrmTKmatl* self) {
    // By abbreviation, as the user looks a family up; the catalogue's copy is in list-number order.
    const LookupListPtr families = MakeLookupList(
        "Abbr", {{"Abbr"}, {"Desc"}}, db.Files().matl->Query("SELECT Abbr, [Desc] FROM Abbr ORDER BY Abbr"));
    QStringList sizes;
    for (const Row& size : db.Tables().Table("StdSizes"))
        if (size.Get("TenKey").ToBool())
            sizes << size.Trimmed("Size1");
    const LookupListPtr sizeList = MakeLookupList(sizes);
    const auto size = [&sizeList](ColumnName field) {
        return CodeTableColumn{
            {.field = field, .width = 50, .list = sizeList, .lookup = {.visibleRows = 20, .freeText = true}}};
    };
    return {.name = "frmTKmatl",
            .caption = "Ten Key Customizing",
            .title = "Customize your Threaded ten key codes",
            .table = "Matl",
            .key = "Code",
            .keyWord = "",
            .columns = {{{.field = "Code",
                          .validate =
                              [](QString& text) {
                                  text = TenKeyCode(text);
                                  return true;
                              }}},
                        {{.field = "Desc", .caption = "Description", .width = 230, .minWidth = 200}},
                        {Family("CAbbr", "Cast", families)},
                        {Family("DAbbr", "Ductile", families)},
                        {Family("TAbbr", "Tyco DI", families)},
                        {Family("IAbbr", "Import", families)},
                        {Family("MAbbr", "Malleable", families)},
                        {Family("IMAbbr", "Imp Malleable", families)},
                        {Family("3Abbr", "300# Malleable", families)},
                        {{.field = "SAbbr", .caption = "SS", .rules = {.upperCase = true}}},
                        {{.field = "Size1isOne", .caption = "Size1=1\""}},
                        size("Size2"),
                        size("Size3"),
                        size("Size4"),
                        {{.field = "SortOrder", .visible = false, .readOnly = true}},
                        {{.field = "ID", .visible = false, .readOnly = true}}},
            .tenKey = true,
            .fill =
                [](DataSet& rows, const Row*) {
                    const QString table = rows.CommandText().contains("Grvd") ? "Grvd" : "Matl";
                    rows.Set("Code", NextTenKeyCode(rows, table, rows.Get("SortOrder").ToInt()));
                },
            .size = {.design = {1180, 560}, .kept = false},
            .helpPage = "Ten_Key_Customizing.htm",
            // The codes are the user's own: nobody else is told of them, but the listings after the window closes.
            .publishes = false,
            // Kept out of sight: it only puts the focus back in the grid, where a cell is edited by typing.
            .moreCommands = {{.name = "mnuPopUpTKmatlEdit",
                              .caption = "Edit Code",
                              .run = [self] { self->TableGrid().setFocus(); },
                              .visible = [] { return false; }}}};
}

}  // namespace

TfrmTKmatl::TfrmTKmatl(const TModDB& db)
    : CodeTableEditor(db, TenKeyTable(db, this)),
      rdoThreaded_(NewRadio("rdoThreaded", "Threaded", [this] { ShowGrooved(false); })),
      rdoGrooved_(NewRadio("rdoGrooved", "Grooved", [this] { ShowGrooved(true); })) {
    setWindowTitle("TenKey");
    rdoThreaded_->setChecked(true);
    QPushButton* import = NewButton("btnImportTenKey", "Import Tenkey data", [this] { ImportCodes(); });
    import->setToolTip("Press here to replace the Ten Key data with that in a different file.");
    QLabel* legend = NewLabel(
        "lblSizeLegend", "Size codes: = for same, < for smaller, D for Designated selection, or value of desired size");
    SetTopBar(Stack({Across({rdoThreaded_, rdoGrooved_, Spring(), import}), legend}));
    GridView& view = View();
    for (const GridColumn& column : view.Columns()) {
        if (column.list && column.field != "3Abbr")
            view.Column(column.name.isEmpty() ? column.field.Name() : column.name).closeUp = [this](bool) {
                TableGrid().Focus().MoveByColumns(1);
            };
    }
    const auto keyPress = view.events.keyPress;
    // A blank empties the cell and moves on.
    view.events.keyPress = [this, keyPress](const GridKey& key) {
        if (key.character == ' ' && !key.editing && !Rows().IsEmpty() && TableGrid().Focus().Column()) {
            const ColumnName field = TableGrid().Focus().Column()->field;
            if (field != "Code" && field != "SortOrder" && field != "ID") {
                Rows().Edit();
                Rows().Set(field, Value());
                Rows().Post();
                TableGrid().Focus().MoveByColumns(1);
                return true;
            }
        }
        return keyPress && keyPress(key);
    };
    // Insert opens the cell, and drops a list down.
    view.events.keyUp = [this](const GridKey& key) {
        if (key.key != Qt::Key_Insert || key.editing || Rows().IsEmpty())
            return false;
        TableGrid().Editor().DropDown();
        return true;
    };
}

void TfrmTKmatl::ShowGrooved(bool grooved) {
    const WaitCursor wait;
    SwitchTable(grooved ? "Grvd" : "Matl");
    Title()->setText(grooved ? "Customize your Grooved ten key codes" : "Customize your Threaded ten key codes");
    GridView& view = View();
    GridColumn& cast = view.Column("CAbbr");
    cast.field = grooved ? ColumnName("GAbbr") : ColumnName("CAbbr");
    cast.caption = grooved ? "Grooved" : "Cast";
    for (const QString& column : kThreadedOnly)
        view.Column(column).visible = !grooved;
    TableGrid().Refresh();
}

void TfrmTKmatl::ImportCodes() {
    Prompts& prompts = context_.prompts;
    ShowInfo(prompts,
             "Ten Key Customization is normally stored in a TenKey.mdb file.\r\nYou can copy a source of TenKey data "
             "from a different directory with this option",
             "Import Ten Key data");
    const SelectFile::Result chosen = context_.windows.Open(SelectFile{
        .mode = ImportMode::ImportTenKey, .caption = "Import Tenkey data", .folder = context_.folders.userDataFolder});
    if (chosen.answer == Answer::Ok) {
        TableGrid().Post();
        const TenKeyImport done = ImportTenKeyCodes(db_, chosen.Path());
        if (done.outcome == TenKeyImport::Refused)
            prompts.Tell(ShownPath(chosen.Path()) + " holds no ten key codes.", "Import Ten Key data");
        else if (done.outcome == TenKeyImport::Failed)
            prompts.Tell("The Ten Key data could not be imported:\r\n" + done.error, "Import Ten Key data");
        Rows().Requery();
    }
    // The window closes once the file dialog has been shown, as it did when the dialog took the activation.
    Finish(Answer::Ok);
}

void ProvideTenKeyCodes(const TModDB& db) {
    db.context.windows.Provide<EditTenKeyCodes>([&db](const EditTenKeyCodes&) {
        TfrmTKmatl window(db);
        window.ShowModal();
    });
}

}  // namespace korvel
