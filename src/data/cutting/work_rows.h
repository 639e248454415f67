// Work data is a job's lines, or one row for each piece, held in memory in the order of their IDs.
#pragma once

#include "platform/db/row.h"

namespace korvel {

/// Chooses rows. An empty one takes them all.
using RowFilter = std::function<bool(const Row&)>;
/// Some rows of the work data, in some order. They hold until a row is added or removed.
using RowView = std::vector<Row*>;

inline constexpr char kLongestFirst[] = "Inches DESC";

/// `order` is the text after ORDER BY. Ties keep the order of `work`.
RowView SelectRows(Rows& work, const RowFilter& filter, const QString& order);
/// The same among some rows already chosen; ties keep their order.
RowView SelectRows(const RowView& chosen, const RowFilter& filter, const QString& order);
/// Keeps only the rows that `SelectRows` gives, in its order.
void ArrangeRows(Rows& work, const RowFilter& filter, const QString& order);
/// Adds a copy of a job's line, with an ID of its own.
Row& AppendCopy(Rows& work, const Row& line);
/// The same values, holding only those that differ from their columns' defaults; none is marked as assigned.
/// A row as read has room for just the values it holds, so the first column that a line is given before its pieces
/// are copied would double its block, which the pieces then share for as long as the work data lives: a job of
/// 20,000 lines would hold some 10 to 17 MB more. A row made afresh has room to spare.
Row CompactCopy(const Row& line);

/// Labeled marks a row as placed in a stick or rack.
void SetAllUnlabeled(Rows& work);
bool IsUnlabeled(const Row& row);
/// Cut pipe, as against a fitting or a loose item.
bool IsCutPiece(const Row& line);

/// The places 0 to count - 1 of a list, of which some have been taken out.
class RemainingPlaces {
public:
    explicit RemainingPlaces(int count);
    void Remove(int place) { next_[place] = place + 1; }
    /// The first that remains at or after `place`; the count when there is none.
    int From(int place);

private:
    std::vector<int> next_;
};

}  // namespace korvel
