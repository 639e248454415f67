/*
 * Provides the windows for tables that branches share: the branches themselves, location folders,
 * the selection of locations and zip codes. The two New functions return a window for the caller
 * to show, or null when its file is not open, and such a window keeps its own connection. The Show
 * functions run theirs to the end before returning. Changes to branches are passed on to the rest
 * of the program on closing, by PublishBranchChanges or ReloadCatalogueTable.
 */
#include "branches/ui/shared_tables.h"

#include <QRegularExpression>
#include <map>

#include "branches/branch_table.h"
#include "core/context.h"
#include "core/roles.h"
#include "core/ui/table_window.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/progress.h"
#include "schema/catalogue.h"
#include "schema/zip_code.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace Branches = cat::Branches;
namespace Zip = zipcode::Zip_Codes;

/// The data module may close its connection while a modeless window is open, so that has one of its own.
struct OwnConnection {
    // Opens the same file in the same mode, so a read-only database stays read-only in the window.
    explicit OwnConnection(const Connection& like)
        : file(like.Path(), like.IsReadOnly() ? OpenMode::ReadOnly : OpenMode::ReadWrite) {}
    Connection file;
};

// A null pointer stands for both a missing file and one that failed to open. On false the caller
// must stop before dereferencing it.
bool CheckInstalled(const TModDB& db, const std::unique_ptr<Connection>& file, const QString& name) {
    if (!file)
        ShowInfo(db.context.prompts, name + " is missing from the data folder, or could not be opened.",
                 "FILE NOT FOUND");
    return file != nullptr;
}

/// The switches that the branch window heads by what they do rather than by their column.
QString BranchSettingCaption(const QString& column) {
    static const std::map<QString, QString> kCaptions = {
        {"ManualInv", "Manual Bin Loc Control"},
        {"OCTMcombined", "Oper CTM Combined"},
        {"UseNIPG", "Allow Assign NIPG to GG <= 6\""},
        {"MinWeld6", "Min Weld End Dist 6\""},
        {"IgnoreSOFonBevolet", "Ignore SOF req.d on BevOLet"},
        {"OCTM2", "CTM any cut 2 or smaller"},
    };
    // The search is case-sensitive, so OCTMcombined gets its caption while another spelling would
    // appear as the bare column name.
    const auto found = kCaptions.find(column);
    return found == kCaptions.end() ? column : found->second;
}

// For an ordinary user, fabrication only and "Warehouse", this gives "... WHERE NOT Test AND NOT
// Satellite ORDER BY Warehouse". The order goes into the SQL unquoted, so it has to be a column
// name fixed in the code.
QString BranchesQuery(const Roles& roles, bool fabricationOnly, const QString& order) {
    QStringList conditions;
    if (!roles.adminMode && !roles.managerMode)
        conditions << "NOT Test";
    if (fabricationOnly)
        conditions << "NOT Satellite";
    return "SELECT * FROM Branches" + (conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ")) +
           " ORDER BY " + order;
}

// OwnConnection must remain the first base: file is then open before TableWindow receives it, and
// closes after TableWindow is gone.
class TfrmBranches : private OwnConnection, public TableWindow {
public:
    TfrmBranches(const TModDB& db, bool warehouseInfoMode)
        : OwnConnection(*db.Files().matl),
          TableWindow("frmBranches", warehouseInfoMode ? "WareHouse info" : "Branches",
                      {file, BranchesQuery(db.context.roles, false, "SortOrder")}),
          db_(db) {
        GridViewSpec view{.name = "tvBranches",
                          .columns = {{.field = Branches::Warehouse, .width = 85, .readOnly = true},
                                      {.field = Branches::Name, .width = 150}}};
        LayoutItems commands;
        // The information mode offers warehouse and name as a pick list, without settings and
        // without adding or deleting.
        if (warehouseInfoMode) {
            view.options = kPickList;
        } else {
            AddSettingColumns(view);
            commands = {NewRowButton("btnAdd", "&Add", [this] { AddBranch(db_, rows_); }),
                        NewRowButton("btnDelete", "&Delete", [this] { DeleteBranch(db_, rows_); })};
        }
        ShowTable(std::move(view), {warehouseInfoMode ? 330 : 950, 440});
        SetBody(Stack({Grow(grid_), ButtonRow(commands, {NewExitButton()})}));
    }

private:
    /// A branch's settings are whatever the catalogue has columns for, less those with an editor of their own.
    void AddSettingColumns(GridViewSpec& view) const {
        // The anchors make the pattern cover whole names: Name is left out, but a column called
        // NameSuffix would be kept. VelmostFolder and XLSColors are left out too, while Test and
        // Satellite appear as settings.
        static const QRegularExpression elsewhere(
            "^(ID|Warehouse|Name|SortOrder|FabID|Selected|XLS.*|.*Folder|.*SQL.*)$",
            QRegularExpression::CaseInsensitiveOption);
        // Warehouse and name stay in the fixed first band while the settings, put in band 1,
        // scroll beside them.
        view.bands = {{.caption = "Branch", .fixed = true}, {.caption = "Settings"}};
        view.options.bandHeaders = false;
        for (const ColumnInfo& column : rows_.Columns()->Columns()) {
            if (column.name.contains(elsewhere))
                continue;
            const QString caption = BranchSettingCaption(column.name);
            // Fields longer than 50 get at least 160, others at least 70, and a long caption
            // widens either. A caption 100 wide asks for 124, so a short field gets 124 and a long
            // one 160.
            view.columns.push_back(
                {.field = column.name,
                 .caption = caption,
                 .width = std::max(column.size > 50 ? 160 : 70, fontMetrics().horizontalAdvance(caption) + 24),
                 .band = 1});
        }
    }

    void FormClose() override {
        if (!IsChanged())
            return;
        // A new branch needs its stock columns before the change is announced. Publishing goes
        // through the data module's own connection, which may have been closed while this window
        // was open.
        ProvideStockColumns(rows_);
        if (db_.Files().matl)
            PublishBranchChanges(db_);
    }

    const TModDB& db_;
};

class TfrmLocationFoldersAdmin : private OwnConnection, public TableWindow {
public:
    explicit TfrmLocationFoldersAdmin(const TModDB& db)
        : OwnConnection(*db.Files().locFolders),
          TableWindow("frmLocationFoldersAdmin", "Location Folders",
                      {file, "SELECT * FROM LocationFolders ORDER BY Location"}) {
        ShowTable({.name = "tvFolders",
                   .columns = {{.field = "Location", .width = 160}, {.field = "Folder", .width = 400}},
                   .options = {.fitWidth = true}},
                  {680, 400});
        SetBody(
            Stack({Grow(grid_), ButtonRow(NewAddDeleteButtons(db.context.prompts, "Location"), {NewExitButton()})}));
    }
};

// Marks branches through the Selected column, the one column here that can be edited. It runs
// modally and therefore uses the data module's connection directly.
class TfrmMultLocSelect : public TableWindow {
public:
    TfrmMultLocSelect(const TModDB& db, bool fabricationOnly)
        : TableWindow("frmMultLocSelect",
                      fabricationOnly ? "Selection of Fabrication Locations" : "Selection of Locations",
                      {*db.Files().matl, BranchesQuery(db.context.roles, fabricationOnly, "Warehouse")}) {
        ShowTable({.name = "tvBranches",
                   .columns = {{.field = Branches::Selected},
                               {.field = Branches::Warehouse, .width = 85, .readOnly = true},
                               {.field = Branches::Name, .width = 220, .readOnly = true},
                               {.field = Branches::Satellite, .readOnly = true}},
                   .options = {.fitWidth = true}},
                  {600, 440});
        // Builds one marking button. The handler copies kind and selected, since it runs long
        // after this call has returned.
        const auto marking = [this](const char* name, const char* caption, BranchKind kind, bool selected) {
            return NewRowButton(name, caption, [=, this] { SelectBranches(rows_, kind, selected); });
        };
        LayoutItems commands{marking("btnSelectAll", "Select All", BranchKind::Any, true),
                             marking("btnClear", "Clear Selected", BranchKind::Any, false)};
        // A list of fabrication locations holds no satellites, so separate buttons for the two
        // kinds would serve no purpose there.
        if (!fabricationOnly) {
            commands.push_back(marking("btnSelectFab", "Select All Fab", BranchKind::Fabrication, true));
            commands.push_back(marking("btnSelectSat", "Select All Sat", BranchKind::Satellite, true));
        }
        SetBody(Stack({Grow(grid_), ButtonRow(commands, {NewExitButton()})}));
    }
};

class TfrmZipCodeEdit : public TableWindow {
public:
    /// With a code to start on, it is only for looking one up.
    TfrmZipCodeEdit(const TModDB& db, Connection& file, const std::optional<QString>& lookUp)
        : TableWindow("frmZipCodeEdit", lookUp ? "Zip Codes" : "Edit ZipCoder file",
                      {file, "SELECT * FROM Zip_Codes ORDER BY Zip"}) {
        // Drops the extension of a long code: "12345-6789" is looked up as "12345".
        if (lookUp)
            rows_.Locate(Zip::Zip, StrBefore(Trim(*lookUp), "-"));
        ShowTable({.name = "tvZipCodes",
                   .columns = {{.field = Zip::Zip, .width = 80},
                               {.field = Zip::City, .width = 220},
                               {.field = Zip::State, .width = 60, .rules = {.upperCase = true}}},
                   .options = lookUp ? kPickList : GridOptions{.fitWidth = true}},
                  {460, 500});
        SetBody(Stack(
            {Grow(grid_), lookUp ? LookupButtons()
                                 : ButtonRow(NewAddDeleteButtons(db.context.prompts, Zip::Zip), {NewExitButton()})}));
    }

    // Reads the current row, so it needs one; the disabled Select button sees to that for an empty
    // table.
    LookUpZipCode::Place Place() const {
        return {Trim(rows_[Zip::City]), Trim(rows_[Zip::State]), Trim(rows_[Zip::Zip])};
    }

private:
    QLayout* LookupButtons() {
        QPushButton* select = NewAnswerButton("btnSelect", "Select", Answer::Yes);
        select->setEnabled(!rows_.IsEmpty());
        SetDefaultButton(select);
        // Goes through the button instead of finishing directly, so a disabled Select also blocks
        // the double click.
        grid_->Level().events.doubleClick = [select](const GridClick& click) {
            if (click.hit.row)
                select->click();
        };
        return ButtonRow({"Type in a column to search it."},
                         {select, NewAnswerButton("btnCancel", "Cancel", Answer::Cancel)});
    }
};

// Serves both editing and looking up; the presence of lookUp decides. It opens a connection for
// this call alone, read-only for a lookup.
LookUpZipCode::Result RunZipWindow(const TModDB& db, const std::optional<QString>& lookUp) {
    if (!CheckInstalled(db, db.Files().zipCodes, "ZipCode.mdb"))
        return {};
    // Held in an optional so that the notice covers opening and loading, yet can be ended before
    // the window waits for the user.
    std::optional<ProgressScope> notice(std::in_place, db.context.progress, "Loading ZipCode");
    Connection file(db.Files().zipCodes->Path(), lookUp ? OpenMode::ReadOnly : OpenMode::ReadWrite);
    TfrmZipCodeEdit window(db, file, lookUp);
    notice.reset();
    // Only Select answers Yes. The place is read while the window and its rows still exist, and
    // any other answer gives an empty result.
    return window.ShowModal() == Answer::Yes ? std::optional(window.Place()) : std::nullopt;
}

}  // namespace

// The caller has to test the result for null, by which time the user has been told about the
// missing file.
std::unique_ptr<ToolWindow> NewBranchesWindow(const TModDB& db, bool warehouseInfoMode) {
    if (!CheckInstalled(db, db.Files().matl, kMaterialFileName))
        return {};
    return std::make_unique<TfrmBranches>(db, warehouseInfoMode);
}

std::unique_ptr<ToolWindow> NewLocationFoldersWindow(const TModDB& db) {
    if (!CheckInstalled(db, db.Files().locFolders, "LocFolders.mdb"))
        return {};
    return std::make_unique<TfrmLocationFoldersAdmin>(db);
}

// Needs the material database to be open, as its pointer is used without a message. Marks are
// written straight to the table, so they are in force even if the user just closes the window.
void ShowLocationSelection(const TModDB& db, const SelectLocations& request) {
    // A satellite that is not listed could not be unmarked by hand.
    if (request.fabricationOnly)
        db.Files().matl->Execute("UPDATE Branches SET Selected = False WHERE Satellite");
    TfrmMultLocSelect(db, request.fabricationOnly).ShowModal();
    // The branches held in memory still carry the old marks, which other windows read to decide
    // what to show.
    ReloadCatalogueTable(db, Branches::kTable);
}

// Editing has no Select button, so there is no result to pass on.
void ShowZipCodes(const TModDB& db) {
    RunZipWindow(db, std::nullopt);
}

LookUpZipCode::Result ShowZipLookup(const TModDB& db, const LookUpZipCode& request) {
    return RunZipWindow(db, request.zip);
}

}  // namespace korvel
