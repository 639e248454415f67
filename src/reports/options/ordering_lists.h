// The seven lists that put labels, tallies and reports in order. A criterion's place is its `Top`, 16 for the
// first, 32 for the second and so on; labels and reports read its rank as `Top` / 16, so every save renumbers.
#pragma once

#include <QString>
#include <vector>

namespace korvel {

class Connection;

/// One criterion as the window shows it.
struct OrderingBox {
    QString component;  ///< The name of its check box, as the row names it.
    QString description;
    int top = 0;
    bool checked = false;
    bool visible = true;
};

/// A list of the sorting database: "LabelLine", "SectionDef" and so on.
struct OrderingList {
    const char* type;
    const char* title;  ///< Of its group.
    bool isBranchline;  ///< A row without a visible box shares its place with the next.
};

constexpr int kOrderingStep = 16;

/// Its rows in order, each with a box.
std::vector<OrderingBox> LoadOrdering(Connection& sorting, const OrderingList& list);

/// Writes the boxes' places and checks, then renumbers the list in the order of those places; a box dropped
/// between two others goes between them. The boxes end at their new places.
void SaveOrdering(Connection& sorting, const OrderingList& list, std::vector<OrderingBox>& boxes);

/// Puts `component` first, for a box dragged above all the others.
void MoveFirst(std::vector<OrderingBox>& boxes, const QString& component);

/// Smallest and largest first, or longest and shortest first, exclude each other. The other one of the pair
/// of the box just checked is unchecked; with no box named, the second of a checked pair is.
void ApplyPairRule(std::vector<OrderingBox>& boxes, const QString& checkedNow = {});

/// The same order and checks in `to` as in `from`, box by box of the same criterion.
void CopyOrdering(const std::vector<OrderingBox>& from, std::vector<OrderingBox>& to);

/// The name of a criterion without its list: "OrderColor".
QString CriterionOf(const QString& component);

}  // namespace korvel
