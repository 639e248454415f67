#include "core/sort_order.h"

namespace korvel {
namespace {

constexpr Column<int> kSortOrder{"SortOrder"};

}  // namespace

void SetSortOrderField(DataSet& rows, int sortOrder) {
    rows.Set(kSortOrder, sortOrder);
    rows.Post();
}

void RenumberSortOrder(DataSet& rows, RowId target) {
    rows.Post();
    const int targetOrder = (*rows.RowById(target))[kSortOrder];
    const bool up = targetOrder < rows[kSortOrder];
    const int step = up ? -1 : 1;
    const int firstToStay = up ? targetOrder : targetOrder + 1;
    const auto number = [&rows](int position, int order) {
        rows.Update(rows.IdAt(position), [order](Row& row) { row.Set(kSortOrder, order); });
    };

    const DataSet::Quiet quiet(rows);
    Transaction transaction(rows.Database());
    for (int position = rows.Position() + step; position >= 0 && position < rows.RecordCount(); position += step) {
        const int order = rows.RowAt(position)[kSortOrder];
        if (order == firstToStay)
            break;
        number(position, order - step);
    }
    number(rows.Position(), up ? targetOrder + 1 : targetOrder);
    transaction.Commit();
}

void GridDropRows(DataSet& rows, RowId dragged, RowId target) {
    if (!rows.RowById(target) || !rows.GoTo(dragged))
        return;
    RenumberSortOrder(rows, target);
    rows.Requery();
    rows.GoTo(dragged);
}

}  // namespace korvel
