/*
 * Builds the category choice and the query behind the labour view, runs that view over a work
 * table, and finds a row by the start of its abbreviation. Categories live in the catalogue
 * database and labour rows in the work table's, so the two are joined in memory by ListNo. The
 * review goes through the database: rows are saved, edited there, and merged back into memory.
 */
#include "reports/hub/labor_rows.h"

#include <unordered_set>

#include "core/context.h"
#include "core/requests/work_labor.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"

namespace korvel {

std::vector<LaborCategory> LaborCategories(const TModDB& db) {
    std::vector<LaborCategory> categories;
    for (const Row& row : db.Files().matl->Query("SELECT CatNo, CatName FROM Categories ORDER BY CatNo")) {
        const QString catNo = row.Trimmed("CatNo");
        categories.push_back({categories.empty() ? QString() : catNo, catNo + ": " + row.Trimmed("CatName")});
    }
    return categories;
}

// Parameters must follow the order of the question marks: those of the search words first, then
// one for each list number.
SqlCondition LaborRowsQuery(const TModDB& db, Connection& itf, const LaborFilter& filter) {
    SqlCondition where = SqlWordsClause(db, "Desc", filter.words);
    QString condition = where.sql.isEmpty() ? " IsLabor" : where.sql + " AND IsLabor";
    if (!filter.category.isEmpty()) {
        std::unordered_set<QString> ofCategory;
        for (const Row& row : db.Files().matl->Query("SELECT ListNo FROM Matl WHERE CatNo=?", {filter.category}))
            ofCategory.insert(row.Trimmed("ListNo"));
        QStringList marks;
        // Only list numbers that the work table really uses become parameters, which keeps the IN
        // list short however large the category is.
        for (const Row& row : itf.Query("SELECT DISTINCT ListNo FROM Line WHERE IsLabor")) {
            const QString listNo = row.Trimmed("ListNo");
            if (ofCategory.contains(listNo)) {
                marks << "?";
                where.params.push_back(listNo);
            }
        }
        // An empty IN list is not valid SQL, so a category without matching rows gets a condition
        // that is never true.
        condition += marks.isEmpty() ? " AND False" : " AND ListNo IN (" + marks.join(", ") + ")";
    }
    return {"SELECT * FROM line WHERE (" + condition + ") ORDER BY Partno, Abbr, Listno", std::move(where.params)};
}

namespace {

/// What the view lets the user change.
constexpr const char* kEditable[] = {"BrennicPartName", "Abbr",  "Desc",   "Size1", "Size2",
                                     "Size3",           "Size4", "Finish", "Qty"};

}  // namespace

void ReviewLaborOf(WorkTable& table) {
    const WindowDirectory& windows = table.db.context.windows;
    if (!windows.Offers<ReviewWorkLabor>())
        return;
    Connection& itf = table.Save();
    // The IDs are read before the window opens, because they tie each saved row to its place in
    // `table.items`. With IDs 1, 2, 3 and row 2 deleted by the user, the first and third items are
    // kept.
    const Rows ids = itf.Query("SELECT ID FROM Line ORDER BY ID");
    windows.Open(ReviewWorkLabor{});
    std::unordered_map<int, Row> now;
    for (Row& row : itf.Query("SELECT * FROM Line"))
        now.emplace(row.Get("ID").ToInt(), std::move(row));
    Rows kept;
    for (std::size_t i = 0; i < table.items.size() && i < ids.size(); ++i) {
        const auto found = now.find(ids[i].At(0).ToInt());
        if (found == now.end())
            continue;
        Row& item = table.items[i];
        // Only the editable columns are copied back, so the item's other values stay as they were
        // in memory.
        for (const char* column : kEditable)
            item.Set(column, found->second.Get(column));
        kept.push_back(std::move(item));
    }
    table.items = std::move(kept);
}

std::optional<RowId> FirstRowOfAbbr(const DataSet& rows, const QString& start) {
    for (int position = 0; position < rows.RecordCount(); ++position) {
        if (rows.RowAt(position).Trimmed("Abbr").startsWith(start, Qt::CaseInsensitive))
            return rows.IdAt(position);
    }
    return std::nullopt;
}

}  // namespace korvel
