#include "data/cutting/work_rows.h"

#include <QRegularExpression>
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

    const Row blank = sorter.NewRow("Line");
    Rows keys(rows.size(), blank);
    for (int place = 0; place < std::ssize(rows); ++place) {
        int column = 0;
        keys[place].SetAt(column, place);
        for (const int index : named)
            keys[place].SetAt(++column, rows[place]->At(index));
    }
    sorter.InsertAll("Line", keys);

    RowView sorted;
    for (const Row& key : sorter.Query("SELECT WorkPlace FROM Line ORDER BY " + order))
        sorted.push_back(rows[key.At(0).ToInt()]);
    return sorted;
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
    Row& copy = work.emplace_back(line);
    copy.Set(Line::ID, static_cast<int>(work.size()));
    copy.Set(Line::Labeled, false);
    copy.SetRecord(std::nullopt);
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
