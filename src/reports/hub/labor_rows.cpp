#include "reports/hub/labor_rows.h"

#include <unordered_set>

#include "data/mod_db.h"
#include "data/open/databases.h"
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

SqlCondition LaborRowsQuery(const TModDB& db, Connection& itf, const LaborFilter& filter) {
    SqlCondition where = SqlWordsClause(db, "Desc", filter.words);
    QString condition = where.sql.isEmpty() ? " IsLabor" : where.sql + " AND IsLabor";
    if (!filter.category.isEmpty()) {
        std::unordered_set<QString> ofCategory;
        for (const Row& row : db.Files().matl->Query("SELECT ListNo FROM Matl WHERE CatNo=?", {filter.category}))
            ofCategory.insert(row.Trimmed("ListNo"));
        QStringList marks;
        for (const Row& row : itf.Query("SELECT DISTINCT ListNo FROM Line WHERE IsLabor")) {
            const QString listNo = row.Trimmed("ListNo");
            if (ofCategory.contains(listNo)) {
                marks << "?";
                where.params.push_back(listNo);
            }
        }
        condition += marks.isEmpty() ? " AND False" : " AND ListNo IN (" + marks.join(", ") + ")";
    }
    return {"SELECT * FROM line WHERE (" + condition + ") ORDER BY Partno, Abbr, Listno", std::move(where.params)};
}

std::optional<RowId> FirstRowOfAbbr(const DataSet& rows, const QString& start) {
    for (int position = 0; position < rows.RecordCount(); ++position) {
        if (rows.RowAt(position).Trimmed("Abbr").startsWith(start, Qt::CaseInsensitive))
            return rows.IdAt(position);
    }
    return std::nullopt;
}

}  // namespace korvel
