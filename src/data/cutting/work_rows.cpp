#include "data/cutting/work_rows.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

std::set<int> ColumnsNamedIn(const QString& order, const Layout& layout) {
    static const QRegularExpression kWord(R"(\[([^\]]+)\]|(\w+))");
    std::set<int> columns;
    for (auto words = kWord.globalMatch(order); words.hasNext();) {
        const auto word = words.next();
        columns.insert(layout.Find(word.captured(word.lastCapturedIndex())));
    }
    columns.erase(-1);
    return columns;
}

bool SameKeys(const Row& a, const Row& b, const std::set<int>& named) {
    return std::ranges::all_of(named, [&](int index) {
        const Value& first = a.At(index);
        const Value& second = b.At(index);
        return &first == &second || (first.Type() == second.Type() && first == second);
    });
}

/// One term of an order that names a column and nothing else: `Inches DESC`, `[Size1]`.
struct OrderTerm {
    QString column;
    bool descending = false;
};

/// Nothing for an order that holds an expression, a function or anything else that only the database reads.
std::optional<std::vector<OrderTerm>> PlainTerms(const QString& order, const Layout& layout) {
    static const QRegularExpression kTerm(R"(^\s*(?:\[([^\]]+)\]|([A-Za-z_]\w*))(?:\s+(ASC|DESC))?\s*$)",
                                          QRegularExpression::CaseInsensitiveOption);
    std::vector<OrderTerm> terms;
    for (const QString& text : order.split(',')) {
        const auto term = kTerm.match(text);
        if (!term.hasMatch())
            return std::nullopt;
        const QString name = term.captured(1).isEmpty() ? term.captured(2) : term.captured(1);
        const bool keyword = term.captured(1).isEmpty() && (name.compare("ASC", Qt::CaseInsensitive) == 0 ||
                                                            name.compare("DESC", Qt::CaseInsensitive) == 0);
        if (keyword || layout.Find(name) < 0)
            return std::nullopt;
        terms.push_back({name, term.captured(3).compare("DESC", Qt::CaseInsensitive) == 0});
    }
    return terms;
}

/// The value as the database holds it in a column of `column`'s type, where the database's order and
/// `CompareValues` agree on it; nothing where they may not.
std::optional<Value> AsStored(const ColumnInfo& column, const Value& value) {
    Value fitted = column.Fit(value);
    switch (fitted.Type()) {
        case ValueType::Binary: return std::nullopt;
        case ValueType::Single:
        case ValueType::Double:
            // The database keeps no NaN: it stores Null.
            return std::isnan(fitted.ToDouble()) ? Value() : std::move(fitted);
        default: return fitted;
    }
}

/// Values that the database holds equal, which `HashValue` gives the same hash.
struct StoredHash {
    std::size_t operator()(const Value& value) const { return HashValue(value); }
};
struct StoredEqual {
    bool operator()(const Value& a, const Value& b) const { return CompareValues(a, b) == 0; }
};

/// The values of the runs of pieces to be sorted, each ranked among the values of its term of the order, so that the
/// sort compares numbers and not the values themselves, which lie all over the memory: a text is trimmed and folded
/// afresh at every comparison. Values that compare equal share a rank.
class TermRanks {
public:
    explicit TermRanks(std::size_t width) : distinct_(width), rankOf_(width) {}

    /// The value of the next run in `term`, as the database holds it.
    void Add(std::size_t term, Value value) {
        rankOf_[term].push_back(&distinct_[term].try_emplace(std::move(value), 0).first->second);
    }

    /// The places of the runs in the order of `terms`, as the database would sort them; ties keep their order.
    std::vector<std::size_t> SortedPlaces(const std::vector<OrderTerm>& terms);

private:
    std::vector<std::unordered_map<Value, std::uint32_t, StoredHash, StoredEqual>> distinct_;
    std::vector<std::vector<std::uint32_t*>> rankOf_;
};

std::vector<std::size_t> TermRanks::SortedPlaces(const std::vector<OrderTerm>& terms) {
    const std::size_t width = terms.size();
    const std::size_t count = rankOf_.front().size();
    std::vector<std::uint32_t> ranks(count * width);
    std::vector<int> rankBits;  // of each term
    for (std::size_t term = 0; term < width; ++term) {
        auto& distinct = distinct_[term];
        std::vector<std::pair<const Value*, std::uint32_t*>> ordered;
        ordered.reserve(distinct.size());
        for (auto& [value, rank] : distinct)
            ordered.emplace_back(&value, &rank);
        std::ranges::sort(ordered, [](const auto& a, const auto& b) { return CompareValues(*a.first, *b.first) < 0; });
        for (std::size_t rank = 0; rank < ordered.size(); ++rank)
            *ordered[rank].second =
                static_cast<std::uint32_t>(terms[term].descending ? ordered.size() - 1 - rank : rank);
        for (std::size_t key = 0; key < count; ++key)
            ranks[key * width + term] = *rankOf_[term][key];
        distinct = {};
        rankOf_[term] = {};
        rankBits.push_back(static_cast<int>(std::bit_width(ordered.size() - 1)));
    }
    std::vector<std::size_t> places(count);
    const int placeBits = static_cast<int>(std::bit_width(count));
    if (std::accumulate(rankBits.begin(), rankBits.end(), placeBits) <= 64) {
        // Most orders' ranks fit in one number together with the run's place, which keeps ties in their order.
        std::vector<std::uint64_t> packed(count);
        for (std::size_t key = 0; key < count; ++key) {
            std::uint64_t number = 0;
            for (std::size_t term = 0; term < width; ++term)
                number = number << rankBits[term] | ranks[key * width + term];
            packed[key] = number << placeBits | key;
        }
        std::ranges::sort(packed);
        const std::uint64_t place = (std::uint64_t{1} << placeBits) - 1;
        for (std::size_t key = 0; key < count; ++key)
            places[key] = static_cast<std::size_t>(packed[key] & place);
        return places;
    }
    std::iota(places.begin(), places.end(), 0);
    std::ranges::stable_sort(places, [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(ranks.begin() + static_cast<std::ptrdiff_t>(a * width),
                                            ranks.begin() + static_cast<std::ptrdiff_t>((a + 1) * width),
                                            ranks.begin() + static_cast<std::ptrdiff_t>(b * width),
                                            ranks.begin() + static_cast<std::ptrdiff_t>((b + 1) * width));
    });
    return places;
}

// The user's orders are SQL from the sorting file, so the database sorts: but only the columns they name.
RowView SortedByDatabase(const RowView& rows, const QString& order, const std::set<int>& named) {
    const Layout& layout = *rows.front()->Columns();
    std::vector<ColumnInfo> columns{{.name = "WorkPlace", .type = ValueType::Integer}};
    for (const int index : named)
        columns.push_back({.name = layout.Columns()[index].name, .type = layout.Columns()[index].type});
    Connection sorter(kInMemory);
    // The pieces of a job of 20,000 lines are some 90,000 rows: within SQLite's usual 2 MB their sort would spill
    // into temporary files and merge them back. It is a limit; a small sort takes only what it needs.
    sorter.ExecuteNative("PRAGMA cache_size = -65536");
    sorter.CreateTable("Line", columns);

    // The pieces of one line lie side by side with the same keys. Ties keep their order, so such a run stays
    // together whatever the order says, and it is sorted as one.
    const Row blank = sorter.NewRow("Line");
    Rows keys;
    std::vector<std::size_t> firsts;
    for (std::size_t place = 0; place < rows.size(); ++place) {
        if (place > 0 && SameKeys(*rows[place - 1], *rows[place], named))
            continue;
        Row& key = keys.emplace_back(blank);
        int column = 0;
        key.SetAt(column, static_cast<int>(firsts.size()));
        for (const int index : named)
            key.SetAt(++column, rows[place]->At(index));
        firsts.push_back(place);
    }
    firsts.push_back(rows.size());
    sorter.InsertAll("Line", keys);

    RowView sorted;
    sorted.reserve(rows.size());
    for (const Row& key : sorter.Query("SELECT WorkPlace FROM Line ORDER BY " + order)) {
        const auto run = static_cast<std::size_t>(key.At(0).ToInt());
        sorted.insert(sorted.end(), rows.begin() + static_cast<std::ptrdiff_t>(firsts[run]),
                      rows.begin() + static_cast<std::ptrdiff_t>(firsts[run + 1]));
    }
    return sorted;
}

// An order of plain columns is sorted here, by the database's own order of values, for the racks and passes
// of a large job sort some 90,000 pieces many times. Any other order goes to the database.
RowView Sorted(const RowView& rows, const QString& order) {
    const Layout& layout = *rows.front()->Columns();
    const std::set<int> named = ColumnsNamedIn(order, layout);
    const std::optional<std::vector<OrderTerm>> terms = PlainTerms(order, layout);
    if (!terms)
        return SortedByDatabase(rows, order, named);
    std::vector<int> indexes;
    std::vector<ColumnInfo> columns;
    for (const OrderTerm& term : *terms) {
        const int index = layout.Find(term.column);
        indexes.push_back(index);
        columns.push_back({.name = layout.Columns()[index].name, .type = layout.Columns()[index].type});
    }
    // As the database is given them: one for each run of pieces with the same keys, whose values are ranked as the
    // run is found, while its row is at hand.
    TermRanks ranks(terms->size());
    std::vector<std::size_t> firsts;
    for (std::size_t place = 0; place < rows.size(); ++place) {
        if (place > 0 && SameKeys(*rows[place - 1], *rows[place], named))
            continue;
        for (std::size_t term = 0; term < terms->size(); ++term) {
            std::optional<Value> value = AsStored(columns[term], rows[place]->At(indexes[term]));
            if (!value)
                return SortedByDatabase(rows, order, named);
            ranks.Add(term, std::move(*value));
        }
        firsts.push_back(place);
    }
    firsts.push_back(rows.size());
    RowView sorted;
    sorted.reserve(rows.size());
    for (const std::size_t run : ranks.SortedPlaces(*terms))
        sorted.insert(sorted.end(), rows.begin() + static_cast<std::ptrdiff_t>(firsts[run]),
                      rows.begin() + static_cast<std::ptrdiff_t>(firsts[run + 1]));
    return sorted;
}

// Only a value that reads back exactly as the default is left to it: not a number that may be -0 or NaN. An empty
// text may give way to a default that is a null string, which nothing that prints, compares or stores tells apart;
// Null and "" stay apart.
bool ReadsAsDefault(const Value& value, const Value& standard) {
    if (value.Type() != standard.Type())
        return false;
    switch (value.Type()) {
        case ValueType::Null: return true;
        case ValueType::Text: return *value.IfText() == *standard.IfText();
        case ValueType::Integer:
        case ValueType::Boolean: return value == standard;
        default: return false;
    }
}

}  // namespace

RowView SelectRows(Rows& work, const RowFilter& filter, const QString& order) {
    RowView rows;
    for (Row& row : work) {
        if (!filter || filter(row))
            rows.push_back(&row);
    }
    return rows.size() < 2 ? rows : Sorted(rows, order);
}

RowView SelectRows(const RowView& chosen, const RowFilter& filter, const QString& order) {
    RowView rows;
    for (Row* row : chosen) {
        if (!filter || filter(*row))
            rows.push_back(row);
    }
    return rows.size() < 2 ? rows : Sorted(rows, order);
}

void ArrangeRows(Rows& work, const RowFilter& filter, const QString& order) {
    const RowView chosen = SelectRows(work, filter, order);
    Rows arranged;
    arranged.reserve(chosen.size());
    for (Row* row : chosen)
        arranged.push_back(std::move(*row));
    work = std::move(arranged);
}

Row& AppendCopy(Rows& work, const Row& line) {
    Row& copy = work.emplace_back(line.Repeated());
    copy.Set(Line::ID, static_cast<int>(work.size()));
    copy.Set(Line::Labeled, false);
    copy.SetRecord(std::nullopt);
    return copy;
}

Row CompactCopy(const Row& line) {
    const Layout& layout = *line.Columns();
    Row copy(line.Columns());
    for (int index = 0; index < layout.Count(); ++index) {
        const Value& value = line.At(index);
        if (!ReadsAsDefault(value, layout.Columns()[index].defaultValue))
            copy.Restore(index, value);
    }
    copy.SetRecord(line.Record());
    return copy;
}

void SetAllUnlabeled(Rows& work) {
    for (Row& row : work)
        row.Set(Line::Labeled, false);
}

bool IsUnlabeled(const Row& row) {
    return !row[Line::Labeled];
}

bool IsCutPiece(const Row& line) {
    return line[Line::Inches] > 0.01 && line[Line::AddFitToID] == 0 && !line.Trimmed(Line::SizeP).isEmpty();
}

std::vector<std::size_t> PlacesInMemoryOrder(const RowView& rows) {
    std::vector<std::size_t> places(rows.size());
    std::iota(places.begin(), places.end(), 0);
    std::ranges::sort(places, std::less<const Row*>(), [&](std::size_t place) { return rows[place]; });
    return places;
}

LineCopies::LineCopies(const std::vector<int>& lines) {
    std::vector<std::pair<int, int>> copies;
    copies.reserve(lines.size());
    for (std::size_t place = 0; place < lines.size(); ++place)
        copies.emplace_back(lines[place], static_cast<int>(place));
    std::ranges::sort(copies);
    places_.reserve(copies.size());
    for (const auto& [line, place] : copies) {
        if (lines_.empty() || lines_.back() != line) {
            lines_.push_back(line);
            next_.push_back(places_.size());
            ends_.push_back(places_.size());
        }
        places_.push_back(place);
        ++ends_.back();
    }
}

RemainingPlaces::RemainingPlaces(int count) : next_(count + 1) {
    std::iota(next_.begin(), next_.end(), 0);
}

int RemainingPlaces::From(int place) {
    while (next_[place] != place) {
        next_[place] = next_[next_[place]];
        place = next_[place];
    }
    return place;
}

}  // namespace korvel
