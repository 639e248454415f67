// What the passes over a work table share: filling rows, ordering them, and telling the user how far they are.
#pragma once

#include <span>

#include "platform/db/row.h"

namespace korvel {

class TModDB;
struct Context;
struct ItemKey;

using FieldValues = std::initializer_list<std::pair<ColumnName, Value>>;

void SetFields(Row& row, FieldValues fields);
/// Texts are trimmed.
void CopyFields(Row& row, const Row& source, std::initializer_list<ColumnName> columns);
/// The list number, with its part number and its name at the current branch.
void SetListNo(const TModDB& db, Row& row, const QString& listNo);

/// The abbreviation and first two sizes, with the numbers and name of what the current branch ships for them.
void SetItem(const TModDB& db, Row& row, const ItemKey& item);

struct SortColumn {
    SortColumn(const ColumnName& name, bool down = false) : column(name), descending(down) {}
    ColumnName column;
    bool descending;
};
SortColumn LongestFirst();

/// The rows that `wanted` admits, as the database would order them; ties stay in row order.
std::vector<Row*> OrderedRows(Rows& rows, const std::vector<SortColumn>& order, bool (*wanted)(const Row&) = nullptr);
/// Splits ordered rows wherever the value of `column` changes.
std::vector<std::span<Row* const>> RunsOf(const std::vector<Row*>& ordered, ColumnName column);
/// `doomed` point into `rows`.
void EraseRows(Rows& rows, const std::vector<Row*>& doomed);
/// Appends the row so many times, each with a quantity of one.
void AppendSinglePieces(Rows& rows, Row row, int count);

/// The inches that one of the nipple length options stands for.
constexpr double NippleLimitInches(int option) {
    return 2 + option / 2.0;
}

/// 66.5 gives "5-6.5".
QString FeetAndInchesText(const TModDB& db, double inches);

/// A rod's stock length in inches, which is never zero.
float StockRodLength(const TModDB& db, const QString& abbr, const QString& size, double neededInches);
inline constexpr float kDefaultStockRodInches = 120;

/// Counts rows on one status line of the progress notice ("Item 15 of 200"), and clears that line afterwards.
class RowCounter {
public:
    /// Without a `total`, only the count is shown.
    RowCounter(const Context& context, QString prefix, std::size_t total = 0, int statusLine = 3);
    ~RowCounter();
    RowCounter(const RowCounter&) = delete;
    RowCounter& operator=(const RowCounter&) = delete;

    void Next();

private:
    const Context& context_;
    QString prefix_;
    std::size_t total_;
    int statusLine_;
    std::size_t count_ = 0;
};

/// Names a pass on the second status line for as long as it runs.
class [[nodiscard]] PassStatus {
public:
    PassStatus(const Context& context, const QString& text);
    ~PassStatus();
    PassStatus(const PassStatus&) = delete;
    PassStatus& operator=(const PassStatus&) = delete;

private:
    const Context& context_;
};

}  // namespace korvel
