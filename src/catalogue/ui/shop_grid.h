// The windows of the shop's numbers kept per catalogue item and per fabrication branch: a grid of the items
// with one column (or a pair) per branch, the commands that set or copy a branch column, and the checks against
// the catalogue. The pieces per hour, the bins and the labour costs are three of one kind.
#pragma once

#include <QLineEdit>

#include "catalogue/shop/value_tables.h"
#include "catalogue/ui/branch_columns.h"
#include "catalogue/ui/code_table_editor.h"
#include "catalogue/ui/shop_export_panel.h"
#include "core/requests/catalogue_windows.h"
#include "data/catalogue/search_words.h"

namespace korvel {

class ShopGridEditor;

/// A fixed column of the items: read-only unless said, and never narrower than its width or its caption.
struct FixedItemColumn {
    ColumnName field;
    QString caption;
    int width;
    bool visible = true;
    QString name = {};
    bool editable = false;
};
std::vector<CodeTableColumn> FixedItemColumns(const std::vector<FixedItemColumn>& columns);

/// What makes one of the windows what it is.
struct ShopGrid {
    ValueTable table;
    const char* name;
    QString caption;
    QString title;
    BranchColumnStyle style;
    QString valuePrompt;  ///< "Enter Piece Per Hour for the selected items"
    SizeMemory size;
    std::vector<CodeTableColumn> columns;
    /// The grid's menu, for the users who may edit.
    std::function<MenuItems(const Context&, ShopGridEditor*)> commands;
    bool adminOnly = true;                   ///< Only administrators edit the grid and see its menu.
    bool multiSelect = true;                 ///< Several rows can be selected for the value commands.
    bool incrementalSearch = false;          ///< Typing in an item column finds the row that begins so.
    QString missingWord = "missing";         ///< "There were no missing items in the ..."
    bool checksCount = false;                ///< Rows that the checks add or delete count as edits.
    std::optional<ExportKind> exports = {};  ///< The grid's reports, with their "Export" button.
    /// The spreadsheet import of the values, by its mode; none when empty.
    QString importMode = {};
    QString importCaption = {};
    QString importDescription = {};
    QString importHint = "Press here to create a Spreadsheet";
    /// The "Display Location" choice is written to the window's settings as "Branch".
    bool storesDisplayChoice = false;
    /// The settings are written as the window is left, not only as it closes.
    bool savesOnLeaving = true;
    /// Shown whenever the grid reads its rows, at the opening too.
    std::optional<ReadingNotice> readingNotice = {};
};

class ShopGridEditor : public CodeTableEditor {
public:
    ShopGridEditor(const TModDB& db, ShopGrid grid);

    BranchColumns& Columns() { return columns_; }

    /// A menu command: `command` runs as the window's commands do.
    std::function<void()> Command(std::function<void()> command);
    /// A command for one branch has somewhere to go: a focused branch cell, or the one location shown.
    bool HasTargetBranch();

    /// The commands of the grid's menu.
    enum class Targets { Selected, Displayed, All };
    virtual void EnterValue(Targets targets);
    virtual void CopyFromBranch(bool displayed);
    void ClearBranch();
    void SearchForAbbr();
    void SetExportForAll(bool value);
    void SetExportForHighlighted(bool value);
    void FindOrphans();
    void FindMissing();
    void Search();
    /// Fills the values from a workbook; a counted change is published as a typed one is.
    void Import();

protected:
    /// For the windows that lay out the controls above the grid themselves, with `SearchControls`.
    struct LaidOutLater {};
    ShopGridEditor(const TModDB& db, ShopGrid grid, LaidOutLater);
    LayoutItem SearchControls();
    /// The "Export" button, which opens the report panel; null for a grid without reports.
    QPushButton* ExportButton() const { return btnExportPrint_; }
    ShopExportPanel* ExportPanel() const { return export_; }

    void FormActivate() override;
    void FormDeactivate() override;
    /// The size, the display location and the report panel's choices.
    void SaveSettings() override;
    /// "Import", when the window has one.
    LayoutItems ImportControls();
    /// The panels over the grid close, as the user goes into the grid, the search box or the display box.
    virtual void HidePanels();
    /// The grid query again, with the search words and `condition`.
    void Reopen();
    /// As `Reopen`, staying on the row the user was on while it is still shown.
    void ReopenOnSameRow();
    virtual QString Condition(Params& params);
    /// One statement over the whole table: a failure is told, by `failure` when given, else by what went wrong,
    /// and the grid is read again either way. Answers whether it ran.
    bool RunStatement(const std::function<void(Connection&)>& statement, const QString& failure = {});
    std::vector<RowId> CollectSelected();
    /// Writes `value` into `fields` of every row of `ids` in one transaction, then shows the rows as stored.
    void WriteRows(const std::vector<RowId>& ids, const QStringList& fields, const Value& value);
    /// The program's copy of the table, which the lookups read, catches up with what was written.
    void RefreshTable();
    /// Finds the first row whose `field` begins with `text`, ignoring case.
    bool LocateBeginning(ColumnName field, const QString& text);
    /// The warehouse picked to copy from, among the fabrication branches other than `target`; null when none is
    /// picked or the branch is unknown, which is told with `unknown` before the code.
    const BranchColumn* AskSource(const QString& title, const BranchColumn* target, const QString& unknown);

    ShopGrid grid_;
    BranchColumns columns_;
    QLineEdit* edtLocate_;
    QLabel* lblLocate_ = nullptr;
    QPushButton* btnGo_ = nullptr;
    QPushButton* btnExportPrint_ = nullptr;
    ShopExportPanel* export_ = nullptr;
    SqlCondition descFilter_;

private:
    /// A check of the table against the catalogue, which tells how many rows it changed: `none`, or
    /// "There were " + n + `some`.
    void Check(const std::function<int()>& check, const QString& none, const QString& some);
};

/// The bins and alternate bins of every stock item.
ShopGrid BinLocations();

/// For `EditShopTable`.
void ProvideShopTables(const TModDB& db);

}  // namespace korvel
