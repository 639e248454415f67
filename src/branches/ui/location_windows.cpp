/*
 * Edits what the Branches table holds for each branch: folders, server logins and the nightly
 * copy. ShowLocations picks a FolderGroup, and from that the file to work on, either the shared
 * material database or the separate locations file; ShowAutoCopyLocations uses the latter. Both
 * check that the file is open before they build a window, because the constructors dereference its
 * pointer. The common base class gathers columns first and builds the grid from them afterwards,
 * then fills folder cells by browsing.
 */
#include "branches/ui/location_windows.h"

#include <QTimeEdit>

#include "core/context.h"
#include "core/options/option_table.h"
#include "core/options/window_settings.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/requests/choose_folder.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/ui/table_window.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/paths.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"
#include "schema/locations.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace Branches = loc::Branches;

constexpr char kLocationsQuery[] = "SELECT * FROM Branches ORDER BY SortOrder";

/// One of the shop's other programs.
struct FolderGroup {
    const char* heading;
    const char* folder;
    const char* caption;
    const char* sqlPrefix;  ///< Of its server columns; null when it has none.
    // The switch that moves this group's rows to the shared material database. Null means that the
    // group is found there in any case.
    bool OutsideDatabases::*setByMaker;
};

/// In the order of `LocationColumns`.
constexpr FolderGroup kGroups[] = {
    {"Location of ZazAdizi data", "JobSchFolder", "Job.Sch Folder", "JS", &OutsideDatabases::folderLocationsZazAdizi},
    {"Location of Velmost data", "VelmostFolder", "Velmost Folder", "Velmost",
     &OutsideDatabases::folderLocationsVelmost},
    {"Location of RezUre data", "RezUreFolder", "RezUre Folder", "JL", &OutsideDatabases::folderLocationsRezUre},
    {"Transfer to Spreadsheet", "XLS", "XLS Folder", nullptr, &OutsideDatabases::folderLocationsXLS},
    {"Location settings in Matl.mdb", "JobSchFolder", "Job.Sch Folder", "JS", nullptr},
};

/// A grid of the branches whose folder cells can be filled by browsing.
class BranchFoldersWindow : public TableWindow {
protected:
    BranchFoldersWindow(const char* name, const QString& caption, const Context& context, Connection& file)
        : TableWindow(name, caption, {file, kLocationsQuery}), context_(context) {}

    // Has to run before ShowColumns, which passes the gathered columns to the grid. The field name
    // is kept as well, so that a click can be recognised as one on a folder.
    void AddFolderColumn(const QString& field, const QString& caption) {
        // Tidies the text and accepts it, whatever it is. Blanks become an empty cell without
        // reaching the backslash step; other text is trimmed, converted by StoredPath and ended
        // with a backslash.
        const auto complete = [](QString& folder) {
            folder = Trim(folder).isEmpty() ? QString() : IncludeTrailingBackslash(StoredPath(Trim(folder)));
            return true;
        };
        columns_.push_back({.field = field, .caption = caption, .width = 240, .validate = complete});
        folderFields_ << field;
    }

    // Comes after the last column has been added, as later additions to columns_ would not reach
    // the grid. The click handler is attached here because the grid's level does not exist
    // earlier.
    void ShowColumns(int width, bool editable = true) {
        ShowTable({.name = "tvBranches", .columns = columns_, .options = {.editable = editable, .fitWidth = true}},
                  {width, 420});
        grid_->Level().events.mouseUp = [this](const GridClick& click) {
            // A click can land outside the cells, so row and column are tested before the column
            // is dereferenced. A grid that is not editable does not browse either, even with the
            // box ticked.
            if (chkBrowse_->isChecked() && grid_->Level().options.editable && click.hit.row && click.hit.column &&
                folderFields_.contains(click.hit.column->field.Name()))
                Browse(click.hit.column->field);
        };
    }

    const Context& context_;
    std::vector<GridColumn> columns_{{.field = Branches::Warehouse, .width = 80, .readOnly = true},
                                     {.field = Branches::Name, .width = 130, .readOnly = true}};
    QLabel* lblHint_ = NewHint("lblHint");
    QCheckBox* chkBrowse_ = NewCheckBox("chkBrowse", "Allow a click on Folder to search", [this] {
        lblHint_->setText(chkBrowse_->isChecked() ? "Click on the Folder column to choose a folder via Browsing" : "");
    });

private:
    // Leaves the cell editor first, so that half-typed text does not compete with the chosen
    // folder for the same cell.
    void Browse(ColumnName field) {
        grid_->Editor().Leave();
        const auto folder =
            context_.windows.Open(ChooseFolder{.folder = rows_.Current().Trimmed(field), .showLocationGrid = true});
        // No choice, or an empty one, leaves the cell as it was. The backslash is added here too,
        // so browsed folders end like typed ones.
        if (folder && !folder->isEmpty()) {
            rows_.Set(field, IncludeTrailingBackslash(*folder));
            rows_.Post();
        }
    }

    QStringList folderFields_;
};

// Edits the columns of one FolderGroup. The catalogue variant adds three more folder columns and
// is the one case in which shared rows can be changed.
class TfrmLocations : public BranchFoldersWindow {
public:
    /// `shared` rows are the catalogue's, which only the administrator's own command may change.
    TfrmLocations(const TModDB& db, const EditLocations& request, const FolderGroup& group, bool shared)
        : BranchFoldersWindow("frmLocations", "Locations", db.context,
                              shared ? *db.Files().matl : *db.Files().locations),
          db_(db),
          inCatalogue_(request.columns == LocationColumns::CatalogueFolders) {
        // With Velmost's switch set, the rows are shared and the request is not for the catalogue,
        // so the grid is read-only. With the switch clear, the same request edits the locations
        // file. The catalogue request is editable although its rows are shared.
        const bool editable = inCatalogue_ || !shared;
        // Login columns need both a group that has server columns and administrator mode. The
        // spreadsheet group has no prefix, so it gets worksheet and colour columns instead.
        const bool withLogin = group.sqlPrefix && context_.roles.adminMode;
        AddFolderColumn(group.folder, group.caption);
        if (inCatalogue_) {
            AddFolderColumn("VelmostFolder", "Velmost Folder");
            AddFolderColumn("RezUreFolder", "RezUre Folder");
            AddFolderColumn("DefaultJobsFolder", "Jobs Folder");
        }
        if (group.sqlPrefix) {
            AddServerColumns(group.sqlPrefix, withLogin);
        } else {
            columns_.push_back({.field = Branches::XLSworksheet, .caption = "Worksheet", .width = 160});
            columns_.push_back({.field = Branches::XLSColors, .caption = "Colors"});
        }
        // Moves to the requested warehouse before the grid is built over these rows.
        rows_.Locate(Branches::Warehouse, request.pendingLocation);
        // The catalogue's four folder columns of 240, with 80 and 130 for warehouse and name,
        // already take 1170 of the 1240.
        ShowColumns(inCatalogue_ ? 1240 : withLogin ? 1040 : 760, editable);

        LayoutItems tools{chkBrowse_};
        // A password is encrypted for one user, so it has no place in the file that all share.
        if (withLogin && !shared)
            tools.push_back(NewRowButton("btnPassword", "SQL Password", [this] { AskPassword(); }));
        SetBody(Stack(
            {NewHeading("lblCaption", group.heading), Grow(grid_), lblHint_, ButtonRow(tools, {NewExitButton()})}));
        // While the box is disabled its handler cannot run, so it does not replace the explanation
        // set below.
        chkBrowse_->setEnabled(editable);
        if (!editable)
            lblHint_->setText(
                "These folders come with the material database, and only its administrator changes them.");
    }

private:
    // Builds field names from the prefix: "JS" gives JSSqlSvr, then JSSQLServer, JSSQLDatabase,
    // JSSQLUser and JSSQLPassword. Note the different case in the first. Without a login
    // passwordField_ stays empty, which is why the password button depends on the same condition.
    void AddServerColumns(const QString& prefix, bool withLogin) {
        columns_.push_back({.field = QString(prefix + "SqlSvr"), .caption = "Sql Svr"});
        if (!withLogin)
            return;
        for (const QString part : {"Server", "Database", "User"})
            columns_.push_back({.field = QString(prefix + "SQL" + part), .caption = part, .width = 100});
        passwordField_ = prefix + "SQLPassword";
        // Any stored password appears as six dots, so not even its length shows. The column is
        // read-only because text typed into the cell would bypass Protect in AskPassword.
        const auto masked = [](const Row&, const QString& text) { return QString(text.isEmpty() ? "" : "••••••"); };
        columns_.push_back(
            {.field = passwordField_, .caption = "Password", .width = 80, .readOnly = true, .displayText = masked});
    }

    void AskPassword() {
        const auto typed = context_.prompts.Input(
            {.caption = "SQL Password", .prompt = "Password for " + rows_[Branches::Warehouse] + ":", .masked = true});
        // Without an answer, or without a row to hold it, the stored password stays untouched.
        if (typed && !rows_.IsEmpty()) {
            rows_.Set(passwordField_, context_.secrets.Protect(*typed));
            rows_.Post();
        }
    }

    // Only changes to the catalogue need a follow-up. Developer mode leaves the version number
    // alone, but the table is reloaded either way, so that this program works with the new
    // folders.
    void FormClose() override {
        if (!inCatalogue_ || !IsChanged())
            return;
        if (!context_.flags.developerMode)
            BumpMatlAdminVersion(db_);
        ReloadCatalogueTable(db_, "Branches");
    }

    const TModDB& db_;
    bool inCatalogue_;
    QString passwordField_;
};

// Combines the per-branch copy settings in the grid with the program-wide backup preferences above
// it. The grid writes to the locations file, while the preferences are taken from the controls on
// closing.
class TfrmAutoCopyLocations : public BranchFoldersWindow {
public:
    TfrmAutoCopyLocations(const TModDB& db, const EditAutoCopyLocations& request)
        : BranchFoldersWindow("frmAutoCopyLocations", "Auto Copy", db.context, *db.Files().locations),
          request_(request) {
        // Failed copies stand out in bold dark red; an empty result keeps the grid's normal style.
        const auto outcome = [](const GridCell& cell) {
            return cell.row[Branches::CopyFailure] ? std::optional(CellStyle{.text = Qt::darkRed, .bold = true})
                                                   : std::nullopt;
        };
        columns_.push_back({.field = Branches::ActiveCopy, .caption = "Active"});
        AddFolderColumn("FolderCopySource", "Source Folder");
        AddFolderColumn("FolderCopyTarget", "Target Folder");
        columns_.push_back(
            {.field = Branches::NameSuffix, .caption = "Name Suffix", .width = 90, .rules = {.mask = R"([^\\/:*?]*)"}});
        columns_.push_back(
            {.field = Branches::CopyComment, .caption = "Last run", .width = 200, .readOnly = true, .style = outcome});
        ShowColumns(1080);

        // The C locale keeps AM and PM the same in every user language, matching the text that
        // FormClose writes.
        edtTime_->setLocale(QLocale::c());
        edtTime_->setDisplayFormat("h:mm AP");
        // Fractional hours are rounded, not cut, to seconds. 1:10 is 1.1666... hours, and if the
        // product came out just under 4200 seconds, cutting would show 1:09.
        edtTime_->setTime(QTime(0, 0).addSecs(qRound(HHMMToHours(backup_.zipLocBackupTime) * 3600)));
        chkEnabled_->setChecked(backup_.zipLocBackupEnabled);
        chkTray_->setChecked(backup_.isTrayIcon);
        SetBody(Stack({NewHeading("lblCaption", "Nightly ZIP backup by Locations"),
                       Across({chkEnabled_, edtTime_, chkTray_, Spring()}), Grow(grid_), lblHint_,
                       ButtonRow({NewRowButton("btnCopyNow", "Copy this location Now", [this] { CopyNow(false); }),
                                  NewRowButton("btnCopyAll", "Backup ALL Now", [this] { CopyNow(true); }), chkBrowse_},
                                 {NewExitButton()})}));
    }

private:
    // Copies the active rows, or just the current row whether it is active or not. With rows 1 and
    // 3 active and the cursor on row 2, "all" copies 1 and 3, and the single copy takes 2.
    void CopyNow(bool all) {
        const QString current = rows_[Branches::Warehouse];
        for (int i = 0; i < rows_.RecordCount(); ++i) {
            if (all ? rows_.RowAt(i)[Branches::ActiveCopy] : i == rows_.Position())
                request_.autoCopyFolders(rows_.RowAt(i)[Branches::Warehouse]);
        }
        // Shows what the copies have written to the rows. The cursor is put back by warehouse,
        // since a row number may mean another branch after the query has run again.
        rows_.Requery();
        rows_.Locate(Branches::Warehouse, current);
    }

    // The time is stored as text in the display format, so 23:30 becomes "11:30 PM". The
    // preferences must be filled before SaveWindowSettings, which gets nothing but the context.
    void FormClose() override {
        backup_.zipLocBackupTime = QLocale::c().toString(edtTime_->time(), "h:mm AP");
        backup_.zipLocBackupEnabled = chkEnabled_->isChecked();
        backup_.isTrayIcon = chkTray_->isChecked();
        SaveWindowSettings(context_);
        // Only this window changes it, so the settings saved at closing leave it out.
        context_.settings.WriteBool(kSettingsSection, "IsTrayIcon", backup_.isTrayIcon);
    }

    // A reference is enough, because the window is a temporary that ends before
    // ShowAutoCopyLocations returns.
    const EditAutoCopyLocations& request_;
    // Refers to the live preferences, so what FormClose assigns takes effect in them directly.
    BackupPreferences& backup_ = context_.preferences.backup;
    QCheckBox* chkEnabled_ = NewCheckBox("chkEnabled", "Back up the active locations every night at");
    QTimeEdit* edtTime_ = Named("edtTime", new QTimeEdit);
    QCheckBox* chkTray_ = NewCheckBox("chkTray", "Show an icon in the tray");
};

// Tells the user when the file is not open and returns false, so that the caller builds no window
// on a null connection.
bool CheckOpen(const TModDB& db, const std::unique_ptr<Connection>& file) {
    if (!file)
        ShowInfo(db.context.prompts, "The table of locations is not open.", "Locations");
    return file != nullptr;
}

}  // namespace

void ShowLocations(const TModDB& db, const EditLocations& request) {
    // The request's value is the index into kGroups, so the enumeration and the table have to
    // change together.
    const FolderGroup& group = kGroups[static_cast<int>(request.columns)];
    const bool shared = !group.setByMaker || db.context.outside.*group.setByMaker;
    if (CheckOpen(db, shared ? db.Files().matl : db.Files().locations))
        TfrmLocations(db, request, group, shared).ShowModal();
}

void ShowAutoCopyLocations(const TModDB& db, const EditAutoCopyLocations& request) {
    if (CheckOpen(db, db.Files().locations))
        TfrmAutoCopyLocations(db, request).ShowModal();
}

}  // namespace korvel
