// One editor for every code table of the catalogue: a grid over the table in its own order, a menu to add,
// insert and delete rows, and rows dragged into a new place. A table is described, not programmed:
//
//     CodeTable colors{.name = "frmColor", .caption = "Color Selection", .title = "Colors", .table = "Colors",
//                      .key = "Color", .columns = {{{.field = "Color", .rules = {.upperCase = true}}, .counted =
//                      true}}};
//     auto editor = std::make_unique<CodeTableEditor>(db, colors);
#pragma once

#include <QLabel>

#include "catalogue/material/code_rows.h"
#include "catalogue/ui/editor_frame.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/menus.h"

namespace korvel {

class CodeTableEditor;

struct CodeTableColumn {
    GridColumn column;
    bool counted = false;  ///< An edit of it is published (see `CatalogueEditor`).
    bool lookups = false;  ///< The listings' lookups carry it.
};

/// "Add" puts the new row after the current one, as "Insert After" does, under a shorter name.
enum class RowCommand { InsertAfter, AddToEnd, Add, Delete };

/// For a table slow to read: the notice shown meanwhile, and what its first line says while the rows are read
/// and once they are, as the grid is made ready.
struct ReadingNotice {
    QString caption;
    QString reading;
    QString read;
};

struct CodeTable {
    const char* name = "";
    QString caption;
    QString title = {};  ///< Above the grid.
    QString table;
    /// A join in place of the whole table: its edits go to `table`, row by row.
    QString query = {};
    Params params = {};
    ColumnName key = "";                              ///< Names the row in the delete question.
    QString keyWord = "Code";                         ///< "Are you sure you want to remove Code: ..."
    std::function<QString(const Row&)> keyText = {};  ///< The key, trimmed, when not given.
    std::vector<CodeTableColumn> columns;
    QString order = "SortOrder";
    bool ordered = true;    ///< Rows have a `SortOrder`, which the row commands keep.
    bool draggable = true;  ///< Rows may be dragged into place, when they are ordered.
    std::vector<RowCommand> commands = {RowCommand::InsertAfter, RowCommand::AddToEnd, RowCommand::Delete};
    int protectedUpTo = 0;  ///< Rows with an `ID` up to this cannot be deleted.
    bool minusDeletes = false;
    /// The table lives in the user's ten-key database, not in the catalogue.
    bool tenKey = false;
    CodeRowFill fill = {};
    SizeMemory size = {};
    WindowKind kind = WindowKind::Resizable;
    QString helpPage = {};
    bool showVersion = true;
    bool bareVersion = false;  ///< The version number without its "Matl Vers: ".
    /// Typing in a column that cannot be edited finds the row that begins so.
    bool incrementalSearch = false;
    /// Several rows can be selected, for the commands that work on the selected rows.
    bool multiSelect = false;
    bool fitWidth = true;  ///< Otherwise the columns keep their widths, and the grid scrolls.
    bool editable = true;  ///< Whether cells can be typed in, where the file allows it.
    /// Edits are announced to the listings and raise the data version.
    bool publishes = true;
    /// Adding, deleting and moving rows count as edits of the catalogue too.
    bool rowMovesCount = false;
    MenuItems moreCommands = {};
    /// Further work once counted edits are published, before the listings are told.
    std::function<void(CodeTableEditor&)> refresh = {};
    /// Every time the user leaves the window, edited or not.
    std::function<void(CodeTableEditor&, bool closing)> leave = {};
    /// Shown whenever the rows are read, the first time too.
    std::optional<ReadingNotice> readingNotice = {};
};

class CodeTableEditor : public CatalogueEditor {
public:
    CodeTableEditor(const TModDB& db, CodeTable table);

    DataSet& Rows() { return *rows_; }
    Grid& TableGrid() { return *grid_; }
    GridView& View() { return grid_->Level(); }
    const CodeTable& Table() const { return table_; }
    const TModDB& Db() const { return db_; }
    QLabel* Title() const { return title_; }
    /// For the windows that add controls of their own above the grid.
    void SetTopBar(const LayoutItem& bar);
    /// And below it.
    void SetBottomBar(const LayoutItem& bar);

    void AddToEnd();
    virtual void InsertAfter();
    void DeleteCurrent();
    /// Shows another table of the same layout's file instead.
    void SwitchTable(const QString& table);
    /// A command of the window: what is typed is stored first, and the grid catches up afterwards.
    void Run(const std::function<void()>& command);
    /// Reads the rows with `read`, then readies the grid with `display`, under the table's reading notice.
    void ReadRows(const std::function<void()>& read, const std::function<void()>& display = {});

    /// After the row commands; a window that asks more of a new row sets it.
    std::function<void()> afterAdding;

protected:
    void FormShow() override;
    void FormDeactivate() override;
    bool CanClose() override;
    void FormClose() override;
    void PostPendingEdits() override;
    void RefreshCopies() override;
    std::vector<DataSet*> CatalogueTables() override;

private:
    GridViewSpec ViewSpec();
    void Connect(GridView& view);
    MenuItems Menu();
    bool CanDelete() const;
    void CountRowMove();

    CodeTable table_;
    std::unique_ptr<DataSet> rows_;
    Grid* grid_;
    QLabel* title_;
    QWidget* topBar_ = nullptr;
    QWidget* bottomBar_ = nullptr;
};

}  // namespace korvel
