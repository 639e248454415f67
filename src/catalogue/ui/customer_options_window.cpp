/*
 * Lists the customers in an editable grid bound to one data set and shows it as a modal window on
 * request. Adding, deleting and importing each store the row being edited first, then requery the
 * table and put the cursor back on a known row. Edits, deletes and imports that changed something
 * set one shared flag. Closing stores the last row, reloads the catalogue's copy of the table and,
 * if the flag is set, raises the data version.
 */
#include "catalogue/ui/customer_options_window.h"

#include <QScreen>

#include "core/context.h"
#include "core/program_info.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/requests/shop_windows.h"
#include "core/ui/cell_styles.h"
#include "core/ui/table_window.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

namespace Cust = cat::CustOptions;

constexpr char kSection[] = "CustOptionsSettings";
// VAL sorts the IDs by number, not as text: "9" comes before "10", where text order would put "10"
// first.
const QString kQuery = "SELECT * FROM CustOptions ORDER BY VAL(BrennicCustomerID)";

GridViewSpec CustomerColumns() {
    GridColumn national{.name = "colNationalAccount",
                        .field = Cust::NationalAccount,
                        .caption = "National Account",
                        .width = 44,
                        .minWidth = 44,
                        .wholeCaption = true};
    national.headerStyle = {};
    return {.name = "tvCustOptions",
            .columns = {{.name = "colBrennicCustomerID",
                         .field = Cust::BrennicCustomerID,
                         .caption = "Customer ID",
                         .width = 64,
                         .minWidth = 64,
                         .wholeCaption = true,
                         .rules = {.upperCase = true},
                         .displayText = [](const Row&, const QString& text) { return text.trimmed(); }},
                        national},
            .options = {.fitWidth = true, .headerSort = false}};
}

/// Rows come and go through the menu and the keys "+" and "-" only. An edit, a delete or an import that marked a
/// customer raises the data version as the window closes; adding an empty row does not.
class TfrmCustOptions final : public TableWindow {
public:
    explicit TfrmCustOptions(const TModDB& db)
        : TableWindow("frmCustOptions", "Customer Options", {*db.Files().matl, kQuery}, WindowKind::Minimizable),
          db_(db) {
        ShowTable(CustomerColumns(), {458, 404});
        HighlightFocusedRow(grid_->Level());
        grid_->setToolTip("Right click for menu");
        GridEvents& events = grid_->Level().events;
        events.edited = [this](const GridColumn&) { dataChanged_ = true; };
        // While a cell is being edited, "+" and "-" stay ordinary characters: false leaves the key
        // to the grid. Outside an edit, true reports it as handled.
        events.keyPress = [this](const GridKey& key) {
            if (key.editing || (key.character != '+' && key.character != '-'))
                return false;
            RunGuarded([&] { key.character == '+' ? Add() : Delete(); });
            return true;
        };
        NewContextMenu(grid_, "PopupMenuCustOptions",
                       {{"mnuPopUpAdd", "Add", [this] { RunGuarded([this] { Add(); }); }},
                        {"mnuPopUpDelete", "Delete", [this] { RunGuarded([this] { Delete(); }); }}});
        SetBody(Stack(
            {Across({NewHeading("lblTitle", "Table assumes Customer has correct Customer ID assigned"), Spring(),
                     NewButton("btnImport", "Import", [this] { Import(); })}),
             Grow(grid_),
             Across({NewLabel("lblMatlVers", "Matl Vers: " + QString::number(db.context.program.matlAdminVersion)),
                     Spring(), NewExitButton()})}));
        setMaximumWidth(546);
    }

    // Gives up when the row being edited can't be stored, so that no new row is begun on top of an
    // unfinished one. The new row gets an empty customer ID for the user to fill in.
    void Add() {
        if (!grid_->Post())
            return;
        grid_->Focus().MoveToFirstColumn();
        rows_.Append();
        rows_.Set(Cust::BrennicCustomerID, QString());
        rows_.Post();
        // The key is read after the row is posted and before the requery, because Reopen needs it
        // to find the row at its sorted place.
        const Value id = rows_.Get(Cust::ID);
        Reopen(id);
    }

    // With an empty table or a row that can't be stored, this only returns the focus to the grid.
    // Any answer but Yes leaves the table and the flag as they were.
    void Delete() {
        if (rows_.IsEmpty() || !grid_->Post())
            return grid_->setFocus();
        const QString text = "Are you sure you want to remove Customer ID: \"" +
                             rows_.Current().Trimmed(Cust::BrennicCustomerID) + "\" from the table?";
        if (db_.context.prompts.Show({text, "Confirmation", Buttons::YesNo, BoxIcon::Question, 0, true}) ==
            Answer::Yes) {
            rows_.Delete();
            dataChanged_ = true;
            // After the delete, the cursor's new row is the one to keep. If the last customer
            // went, the null value sends Reopen to its fallback.
            Reopen(rows_.IsEmpty() ? Value() : rows_.Get(Cust::ID));
        }
        grid_->setFocus();
    }

private:
    /// The table in its numeric order again, on the row that was current, else on the last.
    void Reopen(const Value& id) {
        rows_.Requery();
        if (id.IsNull() || !rows_.Locate(Cust::ID, id))
            rows_.Last();
        grid_->Settle();
        grid_->setFocus();
    }

    // Does nothing if the row being edited can't be stored or no importer is registered.
    void Import() {
        if (!grid_->Post() || !db_.context.windows.Offers<ImportErpWorkbook>())
            return;
        const ImportErpWorkbook::Counts counts =
            db_.context.windows.Open(ImportErpWorkbook{.mode = "CustNatAssign",
                                                       .caption = "XLS Customer Import",
                                                       .description = "This will import Customer IDs as National "
                                                                      "Account.",
                                                       .hidePrefix = true});
        // An import that added and changed nothing, with counts 0 and 0, doesn't raise the
        // version, though the grid is requeried all the same.
        if (counts.added > 0 || counts.changed > 0)
            dataChanged_ = true;
        Reopen(rows_.IsEmpty() ? Value() : rows_.Get(Cust::ID));
    }

    void FormShow() override {
        TableWindow::FormShow();
        // Each showing counts its own changes, so the flag starts clear.
        dataChanged_ = false;
        const Settings& settings = db_.context.settings;
        const int screenWidth = screen() ? screen()->availableGeometry().width() : 1280;
        // The width is the smallest of the saved one, the screen's and the window's maximum: a
        // saved 900 on a screen of 1920 gives 546, on a screen of 500 it gives 500. The height is
        // taken as saved.
        resize(std::min({settings.ReadInteger(kSection, "Width", 458), screenWidth, 546}),
               settings.ReadInteger(kSection, "Height", 404));
    }

    void FormDeactivate() override {
        RunGuarded([this] { grid_->Post(); });
    }

    // The order matters: the row being edited is stored before the reload, or the reloaded copy
    // would lack it. The reload runs even without a marked change, so an added empty row reaches
    // the copy too. The version is raised last, once the new data is in place.
    void FormClose() override {
        RunGuarded([this] { grid_->Post(); });
        SaveSize();
        ReloadCatalogueTable(db_, Cust::kTable);
        if (dataChanged_)
            BumpMatlAdminVersion(db_);
    }

    void SaveSize() {
        // A minimized or maximized window doesn't have the size the user gave it, so the values
        // saved earlier stay.
        if (isMinimized() || isMaximized())
            return;
        Settings& settings = db_.context.settings;
        settings.WriteInteger(kSection, "Height", height());
        settings.WriteInteger(kSection, "Width", width());
        if (IsActive()) {
            settings.WriteInteger(kSection, "Left", x());
            settings.WriteInteger(kSection, "Top", y());
        }
    }

    // Held by reference: the database must outlive the window.
    const TModDB& db_;
    bool dataChanged_ = false;
};

}  // namespace

void ProvideCustomerOptions(const TModDB& db) {
    // The handler keeps a reference to the database, which must therefore live as long as the
    // registration. Each request builds a new window that is destroyed when its modal run ends.
    db.context.windows.Provide<EditCustomerOptions>([&db](const EditCustomerOptions&) {
        const WaitCursor wait;
        TfrmCustOptions window(db);
        window.ShowModal();
    });
}

}  // namespace korvel
