#include "data/worktable/work_rows.h"

#include <algorithm>
#include <numeric>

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
        const Value& value = source.Get(column);
        row.Set(column, value.IfText() ? Value(source.Trimmed(column)) : value);
    }
}

void SetListNo(const TModDB& db, Row& row, const QString& listNo) {
    row.Set(Line::ListNo, listNo);
    row.Set(itf::Line::PartNo, db.Parts().GetListNoPartNo(listNo));
    row.Set(Line::BrennicPartName, db.Parts().GetBrennicPartName(listNo, db.context.job.currentBranchIndex));
}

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

/// The value, with a text seen where its row holds it. Copied, a text would be written to, to count its owners: once
/// for every row of a long list, all over memory, and again when the copy goes.
Value Borrowed(const Value& value) {
    const QString* text = value.IfText();
    return text ? Value(QString::fromRawData(text->constData(), text->size())) : value;
}

}  // namespace

std::vector<Row*> OrderedRows(Rows& rows, const std::vector<SortColumn>& order, bool (*wanted)(const Row&)) {
    // A sort compares each key many times, so the keys are gathered side by side once, rather than looked up in
    // rows scattered over memory at every comparison. The rows are not changed meanwhile, so their texts stay put.
    const std::size_t width = order.size();
    const auto compare = [&](const Value* a, const Value* b) {
        for (std::size_t i = 0; i < width; ++i) {
            if (const int difference = CompareValues(a[i], b[i]))
                return order[i].descending ? -difference : difference;
        }
        return 0;
    };
    // The pieces of one line lie side by side, so sort them as one.
    std::vector<Value> keys;
    std::vector<Row*> members;
    std::vector<std::size_t> firsts;
    std::vector<const Value*> key(width);
    for (Row& row : rows) {
        if (wanted && !wanted(row))
            continue;
        bool same = !firsts.empty();
        for (std::size_t i = 0; i < width; ++i) {
            key[i] = &row.Get(order[i].column);
            same = same && CompareValues(keys[keys.size() - width + i], *key[i]) == 0;
        }
        if (!same) {
            firsts.push_back(members.size());
            for (const Value* value : key)
                keys.push_back(Borrowed(*value));
        }
        members.push_back(&row);
    }
    firsts.push_back(members.size());
    std::vector<std::size_t> batches(firsts.size() - 1);
    std::iota(batches.begin(), batches.end(), std::size_t{0});
    std::ranges::stable_sort(batches, [&](std::size_t a, std::size_t b) {
        return compare(keys.data() + a * width, keys.data() + b * width) < 0;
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
        const auto last =
            std::find_if(first, ordered.end(), [&](const Row* row) { return CompareValues(row->Get(column), key); });
        runs.emplace_back(first, last);
        first = last;
    }
    return runs;
}

void EraseRows(Rows& rows, const std::vector<Row*>& doomed) {
    std::vector<bool> erase(rows.size());
    for (const Row* row : doomed)
        erase[row - rows.data()] = true;
    std::erase_if(rows, [&](const Row& row) { return erase[&row - rows.data()]; });
}

void AppendSinglePieces(Rows& rows, Row row, int count) {
    if (count < 1)
        return;
    row.Set(Line::Qty, 1);
    rows.insert(rows.end(), count - 1, row);
    rows.push_back(std::move(row));
}

QString FeetAndInchesText(const TModDB& db, double inches) {
    return InchesToFeetInchesText(static_cast<float>(inches), db.context.fractionMode).trimmed();
}

float StockRodLength(const TModDB& db, const QString& abbr, const QString& size, double neededInches) {
    const float stock = db.Assemblies().RodLengthsOfAbbr(abbr, size, static_cast<float>(neededInches),
                                                         db.context.job.currentBranchIndex);
    return stock > 0 ? stock : kDefaultStockRodInches;
}

RowCounter::RowCounter(const Context& context, QString prefix, std::size_t total, int statusLine)
    : context_(context), prefix_(std::move(prefix)), total_(total), statusLine_(statusLine) {}

RowCounter::~RowCounter() {
    context_.progress.SetStatus({}, statusLine_);
}

void RowCounter::Next() {
    constexpr std::size_t kRowsPerUpdate = 15;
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
