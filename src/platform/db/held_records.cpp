/*
 * Lets rows of the same record share one set of values. `Hold` only stores rows, while `Share`
 * also swaps each row for the one held, provided that both are unassigned and equal in every
 * value. Rows without a record number or a layout are left alone.
 */
#include <unordered_map>

#include "platform/db/row.h"

namespace korvel {
namespace {

struct RecordKey {
    // Compared by address, so two layouts with the same columns are still different keys.
    const Layout* layout;
    std::int64_t record;

    bool operator==(const RecordKey&) const = default;
};

struct RecordHash {
    std::size_t operator()(const RecordKey& key) const {
        return std::hash<const Layout*>()(key.layout) ^ std::hash<std::int64_t>()(key.record) * 31;
    }
};

/// Letter for letter and of the same type, as the file gave them.
bool SameValues(const Row& one, const Row& other) {
    for (int index = 0; index < one.Columns()->Count(); ++index) {
        const Value& mine = one.At(index);
        const Value& theirs = other.At(index);
        // Rows that already share their values give the same place.
        if (&mine != &theirs && (mine.Type() != theirs.Type() || !(mine == theirs)))
            return false;
    }
    return true;
}

}  // namespace

struct HeldRecords::Held {
    std::unordered_map<RecordKey, Row, RecordHash> rows;
};

// These are defined here because `unique_ptr` can delete a `Held` only where the type is complete.
HeldRecords::HeldRecords() : held_(std::make_unique<Held>()) {}
HeldRecords::HeldRecords(HeldRecords&&) noexcept = default;
HeldRecords& HeldRecords::operator=(HeldRecords&&) noexcept = default;
HeldRecords::~HeldRecords() = default;

Row HeldRecords::Shared(Row row) {
    if (!row.Record() || !row.Columns() || row.AnyAssigned())
        return row;
    // An existing entry stays as it is: the first row held for a record is kept, and a later one
    // with other values is returned without replacing it.
    const auto [held, added] = held_->rows.try_emplace({row.Columns().get(), *row.Record()}, row);
    if (!added && !held->second.AnyAssigned() && SameValues(row, held->second))
        return held->second;
    return row;
}

void HeldRecords::Share(Rows& rows) {
    for (Row& row : rows)
        row = Shared(std::move(row));
}

void HeldRecords::Hold(const Rows& rows) {
    for (const Row& row : rows) {
        if (row.Record() && row.Columns() && !row.AnyAssigned())
            held_->rows.try_emplace({row.Columns().get(), *row.Record()}, row);
    }
}

}  // namespace korvel
