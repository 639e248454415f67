// Adding, inserting and deleting rows of the catalogue's tables, and what new rows take over from the rows
// chosen in the other tables. They work on any dataset over one of those tables, with or without a window.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "catalogue/material/material_marks.h"
#include "platform/db/column.h"

namespace korvel {

class DataSet;
class Prompts;
class Row;
class TModDB;

/// The current row of each classification table and of the families, and whether new rows take it ("hot").
/// A missing row is taken as one with empty values.
struct HotRows {
    const Row* category = nullptr;
    const Row* group = nullptr;
    const Row* kind = nullptr;
    const Row* type = nullptr;
    const Row* finish = nullptr;
    const Row* abbr = nullptr;
    bool categories = true;
    bool groups = true;
    bool kinds = true;
    bool types = true;
    bool finishes = true;
    bool abbrs = true;
    bool copy = false;  ///< A new item copies the one that was current.
};

inline constexpr char kGroupMismatch[] =
    "The Group in the Abbreviation table is missing or does not match that in the Kinds table";
inline constexpr char kKindMismatch[] =
    "The Kind in the Abbreviation table is missing or does not match that in the Types table";
inline constexpr char kIncompatible[] = "Incompatible entry";

/// Into the current family, left unposted. Stops with a message where the group or kind does not fit, which it
/// checks whether or not those tables are hot; answers false then.
bool ApplyHotToAbbr(Prompts& prompts, DataSet& abbrs, const HotRows& hot);
/// Into the new item, left unposted; `before` is the item that was current before it was added.
void ApplyHotToMatl(DataSet& items, const HotRows& hot, const std::optional<Row>& before);

/// Composes the current item's list number and posts it; a number that differs from the filed one is marked
/// for the close pass.
void RecomposeItem(DataSet& items, MaterialMarks& marks);
/// Composes the current family's prefix, without posting.
void RecomposeAbbr(DataSet& abbrs);

/// A row at the end with "NEW" in `key`; "matl" and "abbr" (any case) are the items and the families, which
/// take the hot rows. The dataset stands on the new row. Returns its `ID`.
int AddRecord(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, ColumnName key,
              const HotRows& hot, MaterialMarks& marks);
/// The same, for tables whose rows are told apart by several texts: each gets "NEW".
int AddRecordKeys(const TModDB& db, DataSet& rows, const QString& table, const std::vector<ColumnName>& keys);
/// As `AddRecord`, but the new row takes the place just after the current one.
int InsertRecordAfter(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, ColumnName key,
                      const HotRows& hot, MaterialMarks& marks);
int InsertRecordAfterKeys(const TModDB& db, DataSet& rows, const QString& table, const std::vector<ColumnName>& keys);

struct Deleted {
    bool row = false;  ///< The user agreed and the row went.
    int items = 0;     ///< Of a family, when the user agreed to that too.
};
/// Asks first. An item's side rows go with it unless another item is filed under the same number; a family may
/// take its items and its template along; a classification row closes the gap in the order.
Deleted DeleteRecord(const TModDB& db, Prompts& prompts, DataSet& rows, const QString& table, const QString& itemText,
                     MaterialMarks& marks);

/// "Abbr: 2 x 1", or the family alone when the item has no sizes.
QString ItemText(const Row& item);

}  // namespace korvel
