// The last stage of the labour pass: one row for each piece, and the pairing of pieces cut from pre-grooved pipe.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "core/context.h"
#include "core/run_flags.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/worktable/labor_line.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "platform/system/progress.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool IsHandled(const Row& row) {
    return row[Line::TempID] != 0;
}

/// The length of an operation served only to pair it; left in, it would be totalled like pipe.
void MarkHandled(Row& row) {
    SetFields(row, {{Line::Inches, 0}, {Line::TempID, 1}});
}

/// Where the pieces lie once they are made: the pieces of each row side by side, as copies, and the rows of each pipe
/// code together, in the order of the codes.
struct PieceLots {
    /// The first piece of each row, and then the end of the pieces.
    std::vector<std::size_t> firsts;
    /// The first row of each pipe code, and then the end of the rows.
    std::vector<std::size_t> codes;
};

PieceLots ExpandToPieces(WorkTable& table, bool oneCopyOnly) {
    RowCounter counter(table.db.context, "Expanding Quantities: ");
    const std::vector<Row*> ordered =
        OrderedRows(table.items, {Line::PipeCode, Line::SizeN, LongestFirst(), Line::Abbr});
    // Room for every piece at once, so that the rows are not moved each time the list grows.
    std::size_t total = 0;
    for (const Row* row : ordered)
        total += oneCopyOnly ? 1 : static_cast<std::size_t>(std::max((*row)[Line::Qty], 0));
    Rows pieces;
    pieces.reserve(total);
    PieceLots lots;
    lots.firsts.reserve(ordered.size() + 1);
    Value pipeCode;
    for (Row* row : ordered) {
        if (lots.codes.empty() || CompareValues(row->Get(Line::PipeCode), pipeCode) != 0) {
            pipeCode = row->Get(Line::PipeCode);
            lots.codes.push_back(lots.firsts.size());
        }
        lots.firsts.push_back(pieces.size());
        const int count = oneCopyOnly ? 1 : (*row)[Line::Qty];
        for (int piece = 0; piece < count; ++piece)
            counter.Next();
        AppendSinglePieces(pieces, std::move(*row), count);
    }
    lots.codes.push_back(lots.firsts.size());
    lots.firsts.push_back(pieces.size());
    table.items = std::move(pieces);
    return lots;
}

/// Two pieces that together are one pre-grooved length keep a factory groove each, and need one cut between them.
class GroovedPairs {
public:
    /// `rows` are those of one pipe code.
    GroovedPairs(const TModDB& db, const QString& pipeCode, std::span<Row* const> rows)
        : db_(db),
          bothEndsAbbr_(db.WeldOutlets().GetEndOpTW("GG", pipeCode)),
          oneEndAbbr_(db.WeldOutlets().GetEndOpTW("GP", pipeCode)),
          stockInches_(db.Pipes().GetPipeMaxLenOrDefault(pipeCode) * 12) {
        const QString cutAbbr = db.WeldOutlets().GetOperationTW("CUT", pipeCode);
        for (Row* row : rows) {
            if ((*row)[Line::Abbr] == cutAbbr)
                cuts_[(*row)[Line::Size1]].push_back(row);
            else if (IsGrooving(*row) && (*row)[Line::EndOp] == "GG")
                partners_[KeyOf(*row, (*row)[Line::Inches])].push_back(row);
        }
    }

    bool IsGrooving(const Row& row) const {
        return row[Line::Abbr] == bothEndsAbbr_ && (row[Line::EndOp] == "GG" || row[Line::EndOp] == "G");
    }

    /// Returns the cut that is saved, if any.
    Row* Pair(Row& row) {
        const double rest = stockInches_ - row[Line::Inches];
        MarkHandled(row);
        Row* partner = rest > 0.1 ? TakeFirst(partners_[KeyOf(row, rest)]) : nullptr;
        if (!partner)
            return nullptr;
        GrooveOneEnd(row);
        GrooveOneEnd(*partner);
        return TakeFirst(cuts_[row[Line::Size1]]);
    }

private:
    using Key = std::pair<QString, long>;

    static Key KeyOf(const Row& row, double inches) { return {row[Line::Size1], std::lround(inches * 1000)}; }

    static Row* TakeFirst(std::deque<Row*>& rows) {
        while (!rows.empty()) {
            Row* row = rows.front();
            rows.pop_front();
            if (!IsHandled(*row))
                return row;
        }
        return nullptr;
    }

    void GrooveOneEnd(Row& row) const {
        const ItemKey item{.abbr = oneEndAbbr_, .size1 = row[Line::Size1], .finish = row[Line::Finish]};
        SetItem(db_, row, item);
        SetFields(row,
                  {{Line::EndOp, "GP"}, {Line::Desc, LaborDescription(db_, item, LaborSizesText(item.size1, {}))}});
        MarkHandled(row);
    }

    const TModDB& db_;
    QString bothEndsAbbr_;
    QString oneEndAbbr_;
    double stockInches_;
    std::map<QString, std::deque<Row*>> cuts_;
    std::map<Key, std::deque<Row*>> partners_;
};

/// The pieces come as `ExpandToPieces` made them, so they are walked in the order they lie. Where the pipe is not
/// pre-grooved, the pieces of a row are copies, and what one of them needs the others need too: only the first is read.
void PairGroovedEnds(WorkTable& table, const PieceLots& lots) {
    const TModDB& db = table.db;
    RowCounter counter(db.context, "Checking GBE pipe: ", table.items.size());
    std::vector<Row*> savedCuts;
    const auto pieceAt = [&](std::size_t lot) {
        return table.items.begin() + static_cast<std::ptrdiff_t>(lots.firsts[lot]);
    };
    for (std::size_t code = 0; code + 1 < lots.codes.size(); ++code) {
        const std::size_t firstLot = lots.codes[code];
        const std::size_t endLot = lots.codes[code + 1];
        if (lots.firsts[firstLot] == lots.firsts[endLot])
            continue;
        const QString pipeCode = pieceAt(firstLot)->Trimmed(Line::PipeCode);
        if (!db.Pipes().IsPipePreGrooved(pipeCode)) {
            for (std::size_t lot = firstLot; lot < endLot && !db.context.flags.exitRequested; ++lot) {
                const auto first = pieceAt(lot);
                const auto end = pieceAt(lot + 1);
                const bool handles = first != end && !IsHandled(*first) && !(*first)[Line::EndOp].isEmpty() &&
                                     (*first)[Line::Inches] > 0 && !db.Parts().IsPipeAbbr((*first)[Line::Abbr]);
                for (auto piece = first; piece != end; ++piece) {
                    counter.Next();
                    if (db.context.flags.exitRequested)
                        break;
                    // The copies go on sharing their values.
                    if (handles && piece == first)
                        MarkHandled(*piece);
                    else if (handles)
                        *piece = *first;
                }
            }
            continue;
        }
        std::vector<Row*> rows;
        rows.reserve(lots.firsts[endLot] - lots.firsts[firstLot]);
        for (auto piece = pieceAt(firstLot); piece != pieceAt(endLot); ++piece)
            rows.push_back(&*piece);
        GroovedPairs pairs(db, pipeCode, rows);
        for (Row* row : rows) {
            counter.Next();
            if (db.context.flags.exitRequested)
                break;
            if (IsHandled(*row) || (*row)[Line::EndOp].isEmpty())
                continue;
            if (pairs.IsGrooving(*row)) {
                if (Row* cut = pairs.Pair(*row))
                    savedCuts.push_back(cut);
            } else if ((*row)[Line::Inches] > 0 && !db.Parts().IsPipeAbbr((*row)[Line::Abbr])) {
                MarkHandled(*row);
            }
        }
    }
    EraseRows(table.items, savedCuts);
    db.context.progress.SetStatus("GG to GP completed", 3);
}

void RemovePipe(WorkTable& table) {
    RowCounter counter(table.db.context, "Removing pipe: ", table.items.size());
    std::erase_if(table.items, [&](const Row& row) {
        counter.Next();
        return row[Line::Inches] > 0 && !row.Trimmed(Line::SizePInternal).isEmpty() &&
               table.db.Parts().IsPipeAbbr(row[Line::Abbr]);
    });
}

}  // namespace

void ExpandAndConvertGBE(WorkTable& table, const LaborOptions& options) {
    const PieceLots lots = ExpandToPieces(table, options.expandOneCopyOnly);
    PairGroovedEnds(table, lots);
    if (!options.withMaterial)
        RemovePipe(table);
}

}  // namespace korvel
