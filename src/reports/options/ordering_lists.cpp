/*
 * Keeps a list's criteria in two forms: rows of the Ordering table and boxes in memory, matched by
 * trimmed component name. LoadOrdering turns rows into boxes; MoveFirst, ApplyPairRule and
 * CopyOrdering change only boxes, so their effect reaches the database with the next SaveOrdering,
 * which also renumbers the places and sorts the boxes.
 */
#include "reports/options/ordering_lists.h"

#include <algorithm>

#include "platform/db/connection.h"
#include "schema/sorting.h"

namespace korvel {
namespace {

namespace Key = sorting::Ordering;

Rows ListRows(Connection& sorting, const OrderingList& list) {
    return sorting.Query("SELECT * FROM Ordering WHERE Type = ? ORDER BY [Top], ID", {list.type});
}

OrderingBox* BoxOf(std::vector<OrderingBox>& boxes, const QString& component) {
    const auto found = std::ranges::find(boxes, component, &OrderingBox::component);
    return found == boxes.end() ? nullptr : &*found;
}

constexpr std::pair<const char*, const char*> kPairs[] = {
    {"OrderPipeSizeSmall", "OrderPipeSizeLarge"},
    {"OrderPipeLengthLong", "OrderPipeLengthShort"},
};

}  // namespace

// Cuts at the first "Order", so "chkLabelLineOrderColor" gives "OrderColor"; a name without it
// loses its first three characters.
QString CriterionOf(const QString& component) {
    const auto order = component.indexOf("Order");
    return order >= 0 ? component.mid(order) : component.mid(QString("chk").size());
}

std::vector<OrderingBox> LoadOrdering(Connection& sorting, const OrderingList& list) {
    std::vector<OrderingBox> boxes;
    for (const Row& row : ListRows(sorting, list)) {
        boxes.push_back({.component = row[Key::Component].trimmed(),
                         .description = row[Key::OptDescription],
                         .top = row[Key::Top],
                         .checked = row[Key::Checked]});
    }
    return boxes;
}

void SaveOrdering(Connection& sorting, const OrderingList& list, std::vector<OrderingBox>& boxes) {
    Transaction transaction(sorting);
    for (const Row& row : ListRows(sorting, list)) {
        if (const OrderingBox* box = BoxOf(boxes, row[Key::Component].trimmed()))
            sorting.Execute("UPDATE Ordering SET [Top] = ?, Checked = ? WHERE ID = ?",
                            {box->top, box->checked, row[Key::ID]});
    }
    // The second query sees the places just written, which is what puts a dropped box in order:
    // tops 16, 24 and 32 come back in that order and become 16, 32 and 48.
    int place = kOrderingStep;
    for (const Row& row : ListRows(sorting, list)) {
        sorting.Execute("UPDATE Ordering SET [Top] = ? WHERE ID = ?", {place, row[Key::ID]});
        OrderingBox* box = BoxOf(boxes, row[Key::Component].trimmed());
        if (box)
            box->top = place;
        // In a branchline list a hidden row does not advance the place: hidden, visible, visible
        // gives 16, 16, 32.
        if (!list.isBranchline || (box && box->visible))
            place += kOrderingStep;
    }
    transaction.Commit();
    std::ranges::sort(boxes, {}, &OrderingBox::top);
}

// Zero sorts before the first place, 16. The vector keeps its old order until SaveOrdering sorts
// it.
void MoveFirst(std::vector<OrderingBox>& boxes, const QString& component) {
    if (OrderingBox* box = BoxOf(boxes, component))
        box->top = 0;
}

void ApplyPairRule(std::vector<OrderingBox>& boxes, const QString& checkedNow) {
    for (const auto& [first, second] : kPairs) {
        OrderingBox* one = nullptr;
        OrderingBox* other = nullptr;
        for (OrderingBox& box : boxes) {
            if (CriterionOf(box.component) == first)
                one = &box;
            if (CriterionOf(box.component) == second)
                other = &box;
        }
        // Both boxes must exist and be checked, so a list without the pair is left alone.
        if (!one || !other || !one->checked || !other->checked)
            continue;
        (checkedNow == other->component ? one : other)->checked = false;
    }
}

void CopyOrdering(const std::vector<OrderingBox>& from, std::vector<OrderingBox>& to) {
    for (OrderingBox& box : to) {
        const auto source = std::ranges::find(from, CriterionOf(box.component),
                                              [](const OrderingBox& b) { return CriterionOf(b.component); });
        // A criterion that `from` lacks keeps its own place and check.
        if (source != from.end()) {
            box.top = source->top;
            box.checked = source->checked;
        }
    }
}

}  // namespace korvel
