// Work data is a job's lines, or one row for each piece, held in memory in the order of their IDs.
#pragma once

#include <algorithm>
#include <optional>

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

/// The places of `rows` in the order in which the rows lie in memory. A pass that reads several values of every row
/// reads them in this order and keeps them by place: in the order of a view the rows of a large job lie all over
/// memory, while the pieces of one line lie side by side and share its values.
std::vector<std::size_t> PlacesInMemoryOrder(const RowView& rows);

/// The places of each line's copies in a list, first to last, for passes that take them in turn.
class LineCopies {
public:
    /// `lines` holds the line of each place.
    explicit LineCopies(const std::vector<int>& lines);
    /// The first place of the line's copies that `remains`. Those before it are passed over from then on.
    template <class Remains>
    std::optional<int> First(int line, Remains remains) {
        const auto known = std::ranges::lower_bound(lines_, line);
        if (known == lines_.end() || *known != line)
            return std::nullopt;
        const auto at = static_cast<std::size_t>(known - lines_.begin());
        std::size_t& next = next_[at];
        while (next < ends_[at] && !remains(places_[next]))
            ++next;
        return next < ends_[at] ? std::optional(places_[next]) : std::nullopt;
    }

private:
    std::vector<int> lines_;  ///< Each line once, in order.
    std::vector<std::size_t> next_;
    std::vector<std::size_t> ends_;
    std::vector<int> places_;  ///< By line, and in order within each.
};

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
