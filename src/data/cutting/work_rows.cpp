#include "data/cutting/work_rows.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <set>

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

// The user's orders are SQL from the sorting file, so the database sorts: but only the columns they name.
RowView Sorted(const RowView& rows, const QString& order) {
    const Layout& layout = *rows.front()->Columns();
    const std::set<int> named = ColumnsNamedIn(order, layout);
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
    Rows arranged;
    for (Row* row : SelectRows(work, filter, order))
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
