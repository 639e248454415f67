/*
 * Supplies the passes with helpers that fill rows from the catalogue, sort and group them, remove
 * or multiply them, and report progress. OrderedRows returns pointers into the caller's rows and
 * RunsOf returns spans over that list of pointers, so neither result outlives a change to what it
 * points into. EraseRows takes such pointers back and ends their use. The progress classes clear
 * their status line when they go out of scope, also when a pass ends early.
 */
#include "data/worktable/work_rows.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/context.h"
#include "core/current_job.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "platform/system/progress.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {

void SetFields(Row& row, FieldValues fields) {
    for (const auto& [column, value] : fields)
        row.Set(column, value);
}

void CopyFields(Row& row, const Row& source, std::initializer_list<ColumnName> columns) {
    for (const ColumnName& column : columns) {
        // Only texts are trimmed; other values are copied with their type unchanged.
        const Value& value = source.Get(column);
        row.Set(column, value.IfText() ? Value(source.Trimmed(column)) : value);
    }
}

void SetListNo(const TModDB& db, Row& row, const QString& listNo) {
    row.Set(Line::ListNo, listNo);
    row.Set(itf::Line::PartNo, db.Parts().GetListNoPartNo(listNo));
    row.Set(Line::BrennicPartName, db.Parts().GetBrennicPartName(listNo, db.context.job.currentBranchIndex));
}

// Both numbers are looked up from the whole item for the current branch, while the row keeps the
// abbreviation and sizes that were asked for.
void SetItem(const TModDB& db, Row& row, const ItemKey& item) {
    const int branch = db.context.job.currentBranchIndex;
    const QString listNo = db.ListNos().GetItemListNoForBranch(item, branch);
    SetFields(row, {{Line::Abbr, item.abbr},
                    {Line::Size1, item.size1},
                    {Line::Size2, item.size2},
                    {Line::ListNo, listNo},
                    {itf::Line::PartNo, db.ListNos().GetItemPartNo(item, branch)},
                    {Line::BrennicPartName, db.Parts().GetBrennicPartName(listNo, branch)}});
}

SortColumn LongestFirst() {
    return {Line::Inches, true};
}

namespace {

/// The distinct values of one sort key, numbered as they are first met, and then ranked in the database's order.
class KeyRanks {
public:
    // Stores the address of the value and not a copy, so the rows must neither move nor change
    // while this object is in use.
    std::uint32_t IdOf(const Value& value) {
        const auto [found, added] = ids_.try_emplace(&value, static_cast<std::uint32_t>(distinct_.size()));
        if (added)
            distinct_.push_back(&value);
        return found->second;
    }

    /// The rank of each number, from the last if `descending`.
    std::vector<std::uint32_t> Ranks(bool descending) const {
        // Values met as 10, 30, 20 have the numbers 0, 1, 2 and get the ranks 0, 2, 1, or 2, 0, 1
        // if descending.
        std::vector<std::uint32_t> byOrder(distinct_.size());
        std::iota(byOrder.begin(), byOrder.end(), std::uint32_t{0});
        std::ranges::sort(
            byOrder, [&](std::uint32_t a, std::uint32_t b) { return CompareValues(*distinct_[a], *distinct_[b]) < 0; });
        std::vector<std::uint32_t> ranks(distinct_.size());
        for (std::uint32_t place = 0; place < byOrder.size(); ++place)
            ranks[byOrder[place]] = descending ? static_cast<std::uint32_t>(byOrder.size()) - 1 - place : place;
        return ranks;
    }

private:
    struct Hash {
        std::size_t operator()(const Value* value) const { return HashValue(*value); }
    };
    // Equality follows CompareValues, so values that it finds equal must also have equal hashes,
    // or one value would get two ranks.
    struct Same {
        bool operator()(const Value* a, const Value* b) const { return CompareValues(*a, *b) == 0; }
    };
    std::unordered_map<const Value*, std::uint32_t, Hash, Same> ids_;
    std::vector<const Value*> distinct_;
};

}  // namespace

std::vector<Row*> OrderedRows(Rows& rows, const std::vector<SortColumn>& order, bool (*wanted)(const Row&)) {
    // A sort compares each key many times. The texts that it would compare lie all over memory, and a job of 20,000
    // lines has some 200,000 rows: so each key is ranked once among the few distinct values of its column, and the
    // sort compares the ranks, side by side. The rows are not changed meanwhile, so their values stay put.
    const std::size_t width = order.size();
    std::vector<KeyRanks> columns(width);
    // The pieces of one line lie side by side, so sort them as one.
    std::vector<std::uint32_t> keys;
    std::vector<Row*> members;
    std::vector<std::size_t> firsts;
    std::vector<const Value*> key(width);
    std::vector<const Value*> last(width);
    // The rows' values lie all over memory: the ones a few rows on are asked for while this one is read.
    constexpr std::size_t kAhead = 8;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (at + kAhead < rows.size())
            rows[at + kAhead].Prefetch();
        Row& row = rows[at];
        if (wanted && !wanted(row))
            continue;
        // False for the first wanted row, which keeps the comparison below from following the
        // pointers in `last` while they are still null.
        bool same = !firsts.empty();
        for (std::size_t i = 0; i < width; ++i) {
            key[i] = &row.Get(order[i].column);
            same = same && CompareValues(*last[i], *key[i]) == 0;
        }
        if (!same) {
            // A new batch starts here: `firsts` holds its place in `members`, and `keys` gains one
            // number per sort column.
            firsts.push_back(members.size());
            for (std::size_t i = 0; i < width; ++i)
                keys.push_back(columns[i].IdOf(*key[i]));
            last = key;
        }
        members.push_back(&row);
    }
    // Marks the end of the last batch, so batch n runs from firsts[n] to firsts[n + 1]. With no
    // wanted rows this is the only entry, and the result is empty.
    firsts.push_back(members.size());
    for (std::size_t i = 0; i < width; ++i) {
        // Ranks exist only once all values have been seen, so the numbers in `keys` are replaced
        // afterwards, column by column. Descending order is already in the ranks, and the sort
        // below can compare upwards throughout.
        const std::vector<std::uint32_t> ranks = columns[i].Ranks(order[i].descending);
        for (std::size_t at = i; at < keys.size(); at += width)
            keys[at] = ranks[keys[at]];
    }
    std::vector<std::size_t> batches(firsts.size() - 1);
    std::iota(batches.begin(), batches.end(), std::size_t{0});
    // With two sort columns, batch 3 has its ranks at positions 6 and 7. The sort must be stable,
    // as batches with equal keys may lie apart in the table and have to keep their order.
    std::ranges::stable_sort(batches, [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(keys.begin() + static_cast<std::ptrdiff_t>(a * width),
                                            keys.begin() + static_cast<std::ptrdiff_t>((a + 1) * width),
                                            keys.begin() + static_cast<std::ptrdiff_t>(b * width),
                                            keys.begin() + static_cast<std::ptrdiff_t>((b + 1) * width));
    });
    std::vector<Row*> ordered;
    ordered.reserve(members.size());
    for (const std::size_t batch : batches)
        ordered.insert(ordered.end(), members.begin() + firsts[batch], members.begin() + firsts[batch + 1]);
    return ordered;
}

std::vector<std::span<Row* const>> RunsOf(const std::vector<Row*>& ordered, ColumnName column) {
    std::vector<std::span<Row* const>> runs;
    for (auto first = ordered.begin(); first != ordered.end();) {
        const Value& key = (*first)->Get(column);
        // The first row always equals its own key, so a run has at least one row and the loop
        // moves on.
        const auto last =
            std::find_if(first, ordered.end(), [&](const Row* row) { return CompareValues(row->Get(column), key); });
        runs.emplace_back(first, last);
        first = last;
    }
    return runs;
}

void EraseRows(Rows& rows, const std::vector<Row*>& doomed) {
    // One flag per row makes the test below a single lookup, and a row named twice in `doomed`
    // does no harm.
    std::vector<bool> erase(rows.size());
    for (const Row* row : doomed)
        erase[row - rows.data()] = true;
    // Each row is tested in its old place before another is moved there, so its address still
    // gives the original index.
    std::erase_if(rows, [&](const Row& row) { return erase[&row - rows.data()]; });
}

void AppendSinglePieces(Rows& rows, Row row, int count) {
    if (count < 1)
        return;
    row.Set(Line::Qty, 1);
    // A count of 3 inserts two copies and then moves the row itself in as the third.
    rows.insert(rows.end(), count - 1, row);
    rows.push_back(std::move(row));
}

QString FeetAndInchesText(const TModDB& db, double inches) {
    return InchesToFeetInchesText(static_cast<float>(inches), db.context.fractionMode).trimmed();
}

float StockRodLength(const TModDB& db, const QString& abbr, const QString& size, double neededInches) {
    const float stock = db.Assemblies().RodLengthsOfAbbr(abbr, size, static_cast<float>(neededInches),
                                                         db.context.job.currentBranchIndex);
    // A zero or negative length from the catalogue is replaced by the default of 120 inches.
    return stock > 0 ? stock : kDefaultStockRodInches;
}

RowCounter::RowCounter(const Context& context, QString prefix, std::size_t total, int statusLine)
    : context_(context), prefix_(std::move(prefix)), total_(total), statusLine_(statusLine) {}

RowCounter::~RowCounter() {
    context_.progress.SetStatus({}, statusLine_);
}

void RowCounter::Next() {
    constexpr std::size_t kRowsPerUpdate = 15;
    // Limits the updates to the first row, every fifteenth after it, and the last: for 20 rows,
    // the counts 1, 16 and 20.
    if (count_++ % kRowsPerUpdate != 0 && count_ != total_)
        return;
    const QString ofTotal = total_ ? " of " + QString::number(total_) : QString();
    context_.progress.SetStatus(prefix_ + QString::number(count_) + ofTotal, statusLine_);
}

PassStatus::PassStatus(const Context& context, const QString& text) : context_(context) {
    context_.progress.SetStatus(text, 2);
}

PassStatus::~PassStatus() {
    context_.progress.SetStatus({}, 2);
}

}  // namespace korvel
