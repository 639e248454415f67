// The labour prices that come in from a workbook of the ordering system: each row's key holds a warehouse and a
// part name, beside the plant cost and the sell price. The workbook is stored whole in one transaction, or, when
// it ends on a formula cell or an error, not at all.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

struct LabourSheet {
    QString workbook;
    int startRow = 2;         ///< Counted from 1
    QString keyColumn = "A";  ///< "XX0719ABC-1": warehouse 0719, part name M=ABC-1
    QString costColumn = "C";
    QString sellColumn = "D";  ///< Empty or "A": there is none.
};

struct LabourImport {
    bool failed = false;  ///< The user has been told.
    int rows = 0;         ///< Rows written
};

/// The warehouse and part name of a key: "XX719ABC" is warehouse 719 and part name M=ABC.
struct LabourKey {
    QString warehouse;
    QString partName;
};
LabourKey ReadLabourKey(const QString& key);

/// Each warehouse's prices are cleared at its first block of rows, then set for every labour item of the row's
/// part name: the sell price, and for administrators the cost. Without a sell column only an administrator's
/// costs are cleared and set. An unknown warehouse is asked about: OK skips its rows, Cancel ends the import and
/// keeps the warehouses done.
LabourImport ImportLabourCosts(const TModDB& db, const LabourSheet& sheet);

/// The "FMOWP" rows that have an "FMO" item of the same size and finish take, at the target branch, the cost
/// and sell price they have at the source branch. All or nothing; answers the rows changed.
int CopyWeldPrepPrices(const TModDB& db, int sourceFabId, int targetFabId);

}  // namespace korvel
