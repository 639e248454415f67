// One editor for every code table of the catalogue: a grid over the table in its own order, a menu to add,
// insert and delete rows, and rows dragged into a new place. A table is described, not programmed:
//
//     CodeTable colors{.name = "frmColor", .caption = "Color Selection", .table = "Colors", .key = "Color",
//                      .columns = {{{.field = "Color", .rules = {.upperCase = true}}, .counted = true}}};
//     auto editor = std::make_unique<CodeTableEditor>(db, colors);
#pragma once

#include "catalogue/ui/editor_frame.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/menus.h"

namespace korvel {

struct CodeTableColumn {
    GridColumn column;
    bool counted = false;  ///< An edit of it is published (see `CatalogueEditor`).
    bool lookups = false;  ///< The listings' lookups carry it.
};

struct CodeTable {
    const char* name = "";
    QString caption;
    QString table;
    ColumnName key = "";  ///< Gets "NEW" in an added row; more keys for tables of several texts.
    std::vector<ColumnName> moreKeys = {};
    std::vector<CodeTableColumn> columns;
    QString order = "SortOrder";
    bool ordered = true;  ///< Rows have a `SortOrder`: added, inserted and dragged in place.
    SizeMemory size = {};
    QString helpPage = {};
    /// For a table whose rows are edited only through their own commands.
    MenuItems moreCommands = {};
};

class CodeTableEditor : public CatalogueEditor {
public:
    CodeTableEditor(const TModDB& db, CodeTable table);

    DataSet& Rows() { return rows_; }
    Grid& TableGrid() { return *grid_; }
    const CodeTable& Table() const { return table_; }

    void AddToEnd();
    void InsertAfter();
    void DeleteCurrent();

protected:
    void FormShow() override;
    void PostPendingEdits() override;
    void RefreshCopies() override;

private:
    GridViewSpec ViewSpec();
    void Connect(GridView& view);
    void Run(const std::function<void()>& command);
    std::vector<ColumnName> Keys() const;

    CodeTable table_;
    DataSet rows_;
    Grid* grid_;
};

}  // namespace korvel
