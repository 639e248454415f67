/*
 * Keeps the rows of a grid in display order and converts between rows and line numbers. For each
 * level a tier holds the rows, grouped into families that share a link value, and an index from
 * key value to master row. Levels find each other through these values and not through stored
 * pointers, so one can be reloaded without rebuilding the others. A stale tier is read when it is
 * first needed. Offsets are worked out lazily: a change cuts back the measured part of a family
 * and of those above it, and line queries measure again from there.
 */
#include "platform/ui/grid/row_tree.h"

#include <algorithm>

#include "platform/ui/grid/grid_view.h"

namespace korvel {
namespace {

Value ValueIn(const Row& record, ColumnName field) {
    return record.Has(field) ? record.Get(field) : Value();
}

std::vector<Value> SortValues(const GridView& level, const Row& record) {
    std::vector<Value> values;
    for (const GridSort& sort : level.Sort())
        values.push_back(ValueIn(record, sort.field));
    return values;
}

bool IsBeingEdited(const DataSet& data, RowId id) {
    return data.GetState() == DataSet::State::Edit && data.CurrentId() == id;
}

}  // namespace

void RowTree::AddLevel(const GridView& level) {
    tiers_.push_back(std::make_unique<Tier>(Tier{.level = &level}));
    // Rows on the last level get no key, as nothing stands under them. A new level ends that for
    // the one before it, so the tiers are read again to fill in their keys.
    for (const auto& tier : tiers_)
        tier->stale = true;
}

void RowTree::Reload(int level) {
    tiers_[level]->stale = true;
    // The height of an expanded master depends on the rows of this level, so offsets measured
    // above it may be wrong. Levels below count lines within their own families and keep theirs.
    for (int above = 0; above < level; ++above) {
        for (auto& [link, family] : tiers_[above]->families)
            family.measured = 0;
    }
}

void RowTree::ForgetExpanded(int level) {
    tiers_[level]->expanded.clear();
}

RowTree::Tier& RowTree::Loaded(int level) {
    if (tiers_[level]->stale)
        Load(level);
    return *tiers_[level];
}

void RowTree::Load(int level) {
    Tier& tier = *tiers_[level];
    tier.stale = false;
    tier.arrivals = 0;
    tier.nodes.clear();
    tier.families.clear();
    tier.masters.clear();
    const DataSet* data = tier.level->Data();
    if (!data)
        return;

    tier.nodes.reserve(data->RecordCount());
    // Rows are read in dataset order, so `arrival` records that order and an unsorted family needs
    // no sort. Families and masters point into `nodes`, which works because an unordered map keeps
    // its elements at their addresses as it grows.
    for (int position = 0; position < data->RecordCount(); ++position) {
        const Row& record = data->RowAt(position);
        const RowId id = data->IdAt(position);
        Node& node = tier.nodes[id];
        node = {.id = id, .sortValues = SortValues(*tier.level, record), .arrival = tier.arrivals++};
        node.family = &FamilyFor(level, record);
        node.family->rows.push_back(&node);
        SetKey(level, node, ValueIn(record, tier.level->KeyField()));
    }
    if (tier.level->Sort().empty())
        return;
    for (auto& [link, family] : tier.families)
        std::ranges::sort(family.rows, [&](const Node* a, const Node* b) { return Precedes(level, *a, *b); });
}

void RowTree::Place(GridRow row) {
    Tier& tier = *tiers_[row.level];
    const Row* record = tier.stale ? nullptr : tier.level->Record(row.id);
    if (!record)
        return;

    const auto [entry, isNew] = tier.nodes.try_emplace(row.id);
    Node& node = entry->second;
    if (isNew)
        node = {.id = row.id, .arrival = tier.arrivals++};
    // A row stays under the user's hands until it is posted.
    const bool keepsPlace = !isNew && IsBeingEdited(*tier.level->Data(), row.id);
    std::vector<Value> sortValues = keepsPlace ? node.sortValues : SortValues(*tier.level, *record);
    const Value key = IsLast(row.level) ? Value() : ValueIn(*record, tier.level->KeyField());
    Family& family = FamilyFor(row.level, *record);
    const bool sameOrder = node.sortValues == sortValues;
    node.sortValues = std::move(sortValues);
    // The row stays put if family, key and order all hold. A new key counts as a move even in the
    // same spot, because other details may now belong to the row and change its height.
    if (node.family == &family && node.key == key && (sameOrder || StandsRight(row.level, family, node)))
        return;

    // Taken out first, because the binary search in `PlaceIn` needs the remaining rows to be in
    // order.
    if (!isNew)
        Detach(row.level, node);
    SetKey(row.level, node, key);
    Attach(row.level, node, family);
}

// An inserted line renumbers half the job, and moves none of it. The new numbers are all taken before any row is
// compared with its neighbours: where every renumbered row still stands right, its family is still in order. Numbers
// shifted upwards keep their order outright, as every row moved stays after each row that was not, so a row known
// by its whole number takes the step without being read again or compared.
void RowTree::PlaceRenumbered(int level, ColumnName field, std::span<const RowId> ids, int step) {
    Tier& tier = *tiers_[level];
    if (tier.stale)
        return;
    const GridView& view = *tier.level;
    // A changed link or key can change which rows belong together, so these rows are placed one by
    // one.
    if ((level > 0 && field == view.LinkField()) || (!IsLast(level) && field == view.KeyField())) {
        for (const RowId id : ids)
            Place({level, id});
        return;
    }
    std::vector<std::size_t> sorts;
    for (std::size_t i = 0; i < view.Sort().size(); ++i) {
        if (view.Sort()[i].field == field)
            sorts.push_back(i);
    }
    const auto takesStep = [&](const Node& node) {
        return step > 0 && std::ranges::all_of(sorts, [&](const std::size_t i) {
                   return node.sortValues[i].Type() == ValueType::Integer;
               });
    };
    std::vector<Node*> renumbered;
    // The rows of a dataset share their columns, so the field is looked up once.
    const Layout* columns = nullptr;
    int column = -1;
    for (const RowId id : ids) {
        const auto found = tier.nodes.find(id);
        if (found == tier.nodes.end() || IsBeingEdited(*view.Data(), id)) {
            Place({level, id});
            continue;
        }
        Node& node = found->second;
        if (takesStep(node)) {
            for (const std::size_t i : sorts)
                node.sortValues[i] = node.sortValues[i].ToInt64() + step;
            continue;
        }
        const Row* record = view.Record(id);
        if (!record) {
            Place({level, id});
            continue;
        }
        if (record->Columns().get() != columns) {
            columns = record->Columns().get();
            column = columns->Find(field);
        }
        for (const std::size_t i : sorts)
            node.sortValues[i] = column >= 0 ? record->At(column) : Value();
        renumbered.push_back(&node);
    }
    if (sorts.empty())
        return;
    std::unordered_set<Family*> unsorted;
    for (const Node* node : renumbered) {
        if (!StandsRight(level, *node->family, *node))
            unsorted.insert(node->family);
    }
    for (Family* family : unsorted) {
        std::ranges::sort(family->rows, [&](const Node* a, const Node* b) { return Precedes(level, *a, *b); });
        Unmeasure(level, *family, 0);
    }
}

void RowTree::Remove(GridRow row) {
    Tier& tier = *tiers_[row.level];
    // Dropped even on a stale level, since loading does not clear `expanded`.
    tier.expanded.erase(row.id);
    const auto entry = tier.nodes.find(row.id);
    if (tier.stale || entry == tier.nodes.end())
        return;
    Detach(row.level, entry->second);
    // A null key takes the row out of `masters` before the node that the entry points to is
    // erased.
    SetKey(row.level, entry->second, {});
    tier.nodes.erase(entry);
}

RowTree::Family& RowTree::FamilyFor(int level, const Row& record) {
    Tier& tier = *tiers_[level];
    // Top level rows share one family under a null link. On lower levels a null link gathers rows
    // without a master, as null keys are not entered in `masters`.
    const Value link = level == 0 ? Value() : ValueIn(record, tier.level->LinkField());
    return tier.families.try_emplace(link, Family{.link = link}).first->second;
}

void RowTree::SetKey(int level, Node& node, const Value& key) {
    if (IsLast(level))
        return;
    auto& masters = tiers_[level]->masters;
    // Where two rows share a key, the first to register stays the master, so a row may remove the
    // entry only if it is its own.
    if (const auto old = masters.find(node.key); old != masters.end() && old->second == &node)
        masters.erase(old);
    node.key = key;
    if (!key.IsNull())
        masters.try_emplace(key, &node);
}

bool RowTree::Precedes(int level, const Node& a, const Node& b) const {
    const std::vector<GridSort>& sort = tiers_[level]->level->Sort();
    for (std::size_t i = 0; i < sort.size(); ++i) {
        // `descending` flips one field and not the tie: rows with equal values keep their arrival
        // order either way, and no two rows compare as equal.
        if (const int order = CompareValues(a.sortValues[i], b.sortValues[i]))
            return sort[i].descending ? order > 0 : order < 0;
    }
    return a.arrival < b.arrival;
}

bool RowTree::StandsRight(int level, const Family& family, const Node& node) const {
    const int index = IndexIn(family, node);
    return (index == 0 || Precedes(level, *family.rows[index - 1], node)) &&
           (index + 1 == std::ssize(family.rows) || Precedes(level, node, *family.rows[index + 1]));
}

// The siblings are read afresh: `DataSet::Shift` renumbers all its rows before it tells of the first.
int RowTree::PlaceIn(const Family& family, int level, const Node& node) const {
    const GridView& view = *tiers_[level]->level;
    const auto precedes = [&](const Node* sibling, const Node* placed) {
        Node now = *sibling;
        // A sibling being edited is compared by its stored values, which are the ones it stands
        // by.
        if (const Row* record = view.Record(now.id); record && !IsBeingEdited(*view.Data(), now.id))
            now.sortValues = SortValues(view, *record);
        return Precedes(level, now, *placed);
    };
    return static_cast<int>(std::ranges::lower_bound(family.rows, &node, precedes) - family.rows.begin());
}

int RowTree::IndexIn(const Family& family, const Node& node) {
    // `index` is true for measured rows and a mere hint for others, so it counts only if the slot
    // holds this node.
    if (node.index < std::ssize(family.rows) && family.rows[node.index] == &node)
        return node.index;
    return static_cast<int>(std::ranges::find(family.rows, &node) - family.rows.begin());
}

void RowTree::Attach(int level, Node& node, Family& family) {
    const int place = PlaceIn(family, level, node);
    family.rows.insert(family.rows.begin() + place, &node);
    node.family = &family;
    Unmeasure(level, family, place);
}

void RowTree::Detach(int level, Node& node) {
    Family& family = *node.family;
    const int place = IndexIn(family, node);
    family.rows.erase(family.rows.begin() + place);
    Unmeasure(level, family, place);
}

void RowTree::Unmeasure(int level, Family& family, int from) {
    // With 10 rows measured and a change at 4, rows 0 to 3 keep their offsets. Further up, the
    // master's height may have changed too, so its family is cut back to the master's index. An
    // outdated index can at worst cut too much, which costs time and not correctness.
    family.measured = std::min(family.measured, from);
    for (Family* below = &family; level > 0; --level) {
        const Node* master = MasterOf(level, *below);
        if (!master)
            return;
        below = master->family;
        below->measured = std::min(below->measured, master->index);
    }
}

int RowTree::Measure(int level, Family& family) {
    // The height of the last measured row is stored nowhere, so it is worked out again to find
    // where the next row starts.
    const auto end = [&] {
        const Node* last = family.measured > 0 ? family.rows[family.measured - 1] : nullptr;
        return last ? last->offset + Height(level, *last) : 0;
    };
    int offset = end();
    // Three rows, the second expanded over four details with one heading line, have heights 1, 6
    // and 1, offsets 0, 1 and 7, and a total of 8.
    for (; family.measured < std::ssize(family.rows); ++family.measured) {
        Node& node = *family.rows[family.measured];
        node.index = family.measured;
        node.offset = offset;
        offset += Height(level, node);
    }
    return offset;
}

int RowTree::Height(int level, const Node& node) {
    const GridRow row{level, node.id};
    return IsExpanded(row) ? 1 + HeadingLines(level + 1) + Measure(level + 1, *Details(row)) : 1;
}

int RowTree::HeadingLines(int level) const {
    return tiers_[level]->level->ShowsBands() ? 2 : 1;
}

RowTree::Node* RowTree::Find(GridRow row) {
    if (!row)
        return nullptr;
    auto& nodes = Loaded(row.level).nodes;
    const auto entry = nodes.find(row.id);
    return entry == nodes.end() ? nullptr : &entry->second;
}

RowTree::Family* RowTree::Details(GridRow master) {
    if (IsLast(master.level))
        return nullptr;
    const Node* node = Find(master);
    auto& families = Loaded(master.level + 1).families;
    // No master looks up the null link, which on level 0 is the top family. For a real master the
    // family must lead back to it: of two rows with the same key one gets the details, and a row
    // with a null key gets none.
    const auto entry = families.find(node ? node->key : Value());
    if (entry == families.end() || (master && (!node || MasterOf(master.level + 1, entry->second) != node)))
        return nullptr;
    return &entry->second;
}

RowTree::Node* RowTree::MasterOf(int level, const Family& family) {
    const auto& masters = Loaded(level - 1).masters;
    const auto entry = masters.find(family.link);
    return entry == masters.end() ? nullptr : entry->second;
}

bool RowTree::Contains(GridRow row) {
    return Find(row) && (row.level == 0 || Contains(Master(row)));
}

GridRow RowTree::Master(GridRow row) {
    const Node* node = row.level > 0 ? Find(row) : nullptr;
    const Node* master = node ? MasterOf(row.level, *node->family) : nullptr;
    return master ? GridRow{row.level - 1, master->id} : GridRow{};
}

GridRow RowTree::Ancestor(GridRow row, int level) {
    // A detail without a master yields no row here, which ends the climb and is what the caller
    // gets.
    while (row.level > level)
        row = Master(row);
    return row.level == level ? row : GridRow{};
}

int RowTree::DetailCount(GridRow master) {
    const Family* family = Details(master);
    return family ? static_cast<int>(family->rows.size()) : 0;
}

GridRow RowTree::Detail(GridRow master, int index) {
    const Family* family = Details(master);
    if (!family || index < 0 || index >= std::ssize(family->rows))
        return {};
    return {master.level + 1, family->rows[index]->id};
}

int RowTree::IndexOf(GridRow row) {
    const Node* node = Find(row);
    return node ? IndexIn(*node->family, *node) : -1;
}

bool RowTree::IsExpanded(GridRow row) {
    // A remembered row without details counts as collapsed, and opens by itself when details come
    // back.
    return row && tiers_[row.level]->expanded.contains(row.id) && DetailCount(row) > 0;
}

void RowTree::SetExpanded(GridRow row, bool expanded) {
    const Node* node = Find(row);
    if (!node)
        return;
    auto& rows = tiers_[row.level]->expanded;
    if (expanded ? DetailCount(row) > 0 && rows.insert(row.id).second : rows.erase(row.id) > 0)
        Unmeasure(row.level, *node->family, node->index);
}

int RowTree::LineCount() {
    Family* top = Details({});
    return top ? Measure(0, *top) : 0;
}

GridLine RowTree::LineAt(int line) {
    if (line < 0 || line >= LineCount())
        return {};
    for (GridRow row;;) {
        Family& family = *Details(row);
        Measure(row.level + 1, family);
        const Node& node = **std::prev(std::ranges::upper_bound(family.rows, line, {}, &Node::offset));
        row = {row.level + 1, node.id};
        line -= node.offset;
        if (line == 0)
            return {GridLine::Kind::Data, row};
        const int headings = HeadingLines(row.level + 1);
        if (line <= headings)
            return {line == headings ? GridLine::Kind::Header : GridLine::Kind::Bands, row};
        line -= 1 + headings;
    }
}

int RowTree::LineOf(GridRow row) {
    const Node* node = Find(row);
    if (!node)
        return -1;
    Measure(row.level, *node->family);
    if (row.level == 0)
        return node->offset;
    const GridRow master = Master(row);
    const int masterLine = IsExpanded(master) ? LineOf(master) : -1;
    return masterLine < 0 ? -1 : masterLine + 1 + HeadingLines(row.level) + node->offset;
}

std::vector<GridLine> RowTree::LinesOver(const GridLine& line) {
    std::vector<GridLine> lines;
    for (int level = 0; level < line.Level(); ++level) {
        const GridRow master = Ancestor(line.row, level);
        lines.push_back({GridLine::Kind::Data, master});
        if (HeadingLines(level + 1) > 1)
            lines.push_back({GridLine::Kind::Bands, master});
        lines.push_back({GridLine::Kind::Header, master});
    }
    // If the line is itself among those gathered, it and what follows it go, so a header keeps its
    // master row and band line above it.
    lines.erase(std::ranges::find(lines, line), lines.end());
    return lines;
}

}  // namespace korvel
