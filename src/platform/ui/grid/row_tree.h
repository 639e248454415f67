// The rows of a grid in the order shown: which belong to which master, which are expanded, and on what line each is.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "platform/ui/grid/grid_row.h"

namespace korvel {

class GridView;

/// Follows the datasets one row at a time. Wherever a master is asked for, no row stands for the top level's.
class RowTree {
public:
    void AddLevel(const GridView& level);
    /// The level is read again when it is next needed.
    void Reload(int level);
    void ForgetExpanded(int level);
    /// Puts a new or changed row in its place.
    void Place(GridRow row);
    /// The same for rows of which only `field` changed, as when a dataset shifts its numbers by `step`.
    void PlaceRenumbered(int level, ColumnName field, std::span<const RowId> ids, int step);
    void Remove(GridRow row);

    /// False also for a detail whose master is missing.
    bool Contains(GridRow row);
    GridRow Master(GridRow row);
    /// The row itself, or its master on a higher level.
    GridRow Ancestor(GridRow row, int level);
    int DetailCount(GridRow master);
    /// No row when the index is out of range.
    GridRow Detail(GridRow master, int index);
    /// The place among the details of its master.
    int IndexOf(GridRow row);
    bool IsExpanded(GridRow row);
    void SetExpanded(GridRow row, bool expanded);

    int LineCount();
    GridLine LineAt(int line);
    /// -1 when a master is collapsed.
    int LineOf(GridRow row);
    /// The master rows and headings that a line stands under, from the top.
    std::vector<GridLine> LinesOver(const GridLine& line);

private:
    struct Family;
    struct Node {
        RowId id = 0;
        Value key;
        std::vector<Value> sortValues;
        int arrival = 0;
        Family* family = nullptr;
        int index = 0;
        int offset = 0;  ///< Lines from the family's first row.
    };
    /// The details of one master.
    struct Family {
        Value link;
        std::vector<Node*> rows;
        int measured = 0;  ///< So many rows have a true index and offset.
    };
    struct ByValue {
        std::size_t operator()(const Value& value) const { return HashValue(value); }
        bool operator()(const Value& a, const Value& b) const { return CompareValues(a, b) == 0; }
    };
    struct Tier {
        const GridView* level = nullptr;
        bool stale = true;
        int arrivals = 0;
        std::unordered_map<RowId, Node> nodes;
        std::unordered_map<Value, Family, ByValue, ByValue> families;
        std::unordered_map<Value, Node*, ByValue, ByValue> masters;
        std::unordered_set<RowId> expanded;
    };

    Tier& Loaded(int level);
    void Load(int level);
    Node* Find(GridRow row);
    Family* Details(GridRow master);
    Node* MasterOf(int level, const Family& family);
    Family& FamilyFor(int level, const Row& record);
    void SetKey(int level, Node& node, const Value& key);
    int PlaceIn(const Family& family, int level, const Node& node) const;
    static int IndexIn(const Family& family, const Node& node);
    void Attach(int level, Node& node, Family& family);
    void Detach(int level, Node& node);
    void Unmeasure(int level, Family& family, int from);
    int Measure(int level, Family& family);
    int Height(int level, const Node& node);
    int HeadingLines(int level) const;
    bool Precedes(int level, const Node& a, const Node& b) const;
    bool StandsRight(int level, const Family& family, const Node& node) const;
    bool IsLast(int level) const { return level + 1 == static_cast<int>(tiers_.size()); }

    std::vector<std::unique_ptr<Tier>> tiers_;
};

}  // namespace korvel
