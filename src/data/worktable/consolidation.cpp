#include "data/worktable/consolidation.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sizes.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/worktable/work_rows.h"
#include "platform/system/progress.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

using RowFilter = bool (*)(const Row&);

enum class Merge { No, ByCount, ByLength, ByFoot };

/// What the catalogue says of an abbreviation, as far as merging goes.
struct Family {
    bool byFoot = false;
    bool rodByFoot = false;  ///< Rod, or anything else of a hanger group.
    bool trueRod = false;
    bool nipple = false;
    bool pipe = false;
};

/// Pipe picked loose has no length of its own: its quantity is in feet. It joins cut pipe by its feet.
template <class Record>
bool IsLoosePipeFeet(const Record& row, const Family& family) {
    return family.pipe && row[Line::Inches] <= 0 && row.Has(itf::Line::Loose) && row[itf::Line::Loose];
}

/// The inches that the row adds to its item's length.
template <class Record>
double LengthOf(const Record& row, const Family& family) {
    return IsLoosePipeFeet(row, family) ? row[Line::Qty] * 12.0 : row[Line::Qty] * row[Line::Inches];
}

template <class Record>
void AddCount(Record& row, const Record& before) {
    row.Set(Line::Qty, row[Line::Qty] + before[Line::Qty]);
}

template <class Record>
bool SameSizes(const Record& a, const Record& b) {
    const auto sizes = [](const Record& row) {
        return std::tie(row.Get(Line::Size1), row.Get(Line::Size2), row.Get(Line::Size3), row.Get(Line::Size4));
    };
    return sizes(a) == sizes(b) || std::apply(PipeDescription, sizes(a)) == std::apply(PipeDescription, sizes(b));
}

/// A row as the merge sees it: its own values, with what the merge has given it so far held beside them. Nearly every
/// row is folded into the next and erased, and changing a row would first copy every value that it shares with the
/// other pieces of its line, so the values are written only into a row that stays.
class HeldRow {
public:
    HeldRow() = default;
    explicit HeldRow(Row& row) : row_(&row) {}

    template <class T>
    T operator[](const Column<T>& column) const {
        return ValueAs<T>(Get(column));
    }
    const Value& Get(ColumnName column) const {
        for (const auto& [name, value] : changes_) {
            if (name == column)
                return value;
        }
        return row_->Get(column);
    }
    QString Trimmed(ColumnName column) const { return Get(column).ToText().trimmed(); }
    bool Has(ColumnName column) const { return row_->Has(column); }

    /// Fitted to the column as the row would fit it, so that it reads back as the row would give it.
    void Set(ColumnName column, const Value& value) {
        const Layout& layout = *row_->Columns();
        Value fitted = layout.Columns()[layout.IndexOf(column)].Fit(value);
        for (auto& [name, held] : changes_) {
            if (name == column) {
                held = std::move(fitted);
                return;
            }
        }
        changes_.emplace_back(column, std::move(fitted));
    }
    void Set(FieldValues fields) {
        for (const auto& [column, value] : fields)
            Set(column, value);
    }

    /// The merge never changes a row's pipe code, so the row itself tells whether it is of the extra items.
    const Row& Unchanged() const { return *row_; }
    Row* Held() const { return row_; }
    explicit operator bool() const { return row_ != nullptr; }

    /// The row stays, with what the merge gave it.
    void Keep() {
        for (const auto& [column, value] : std::exchange(changes_, {}))
            row_->Set(column, value);
    }
    /// The row was folded into the next, and is erased with the others at the end, which frees their values in the
    /// order in which the rows lie. Freed here, in the order of the merge, the blocks of 200,000 pieces would lie all
    /// over the allocator's lists, and the allocations after them would walk those lists through cold memory.
    void LetGo() { changes_.clear(); }

private:
    Row* row_ = nullptr;
    std::vector<std::pair<ColumnName, Value>> changes_;
};

/// Walks ordered rows, folding each into the next for as long as they are the same item.
class Merger {
public:
    Merger(const TModDB& db, Rows& rows) : db_(db), rows_(rows) {}

    void ByListNo(const std::vector<SortColumn>& order, RowFilter wanted, bool byFoot) {
        const std::vector<Row*> ordered = OrderedRows(rows_, order, wanted);
        RowCounter counter(db_.context, "Consolidating: ", ordered.size());
        HeldRow before;
        for (Row* held : ordered) {
            counter.Next();
            HeldRow row(*held);
            if (IsExtraItem(*held))
                inches_ = 0;
            else
                TakeByListNo(row, before, byFoot);
            Settle(before);
            before = std::move(row);
            if (db_.context.flags.exitRequested)
                break;
        }
        Settle(before);
        EraseRows(rows_, std::exchange(merged_, {}));
    }

    void ByPartName(RowFilter wanted) {
        const std::vector<Row*> ordered = OrderedRows(rows_, {Line::BrennicPartName}, wanted);
        RowCounter counter(db_.context, "Consolidating: ", ordered.size());
        HeldRow before;
        for (Row* held : ordered) {
            counter.Next();
            HeldRow row(*held);
            if (IsExtraItem(*held) || held->Trimmed(Line::BrennicPartName).isEmpty())
                inches_ = 0;
            else
                TakeByPartName(row, before);
            Settle(before);
            before = std::move(row);
        }
        Settle(before);
        EraseRows(rows_, std::exchange(merged_, {}));
    }

private:
    void Settle(HeldRow& before) {
        if (!before)
            return;
        if (!merged_.empty() && merged_.back() == before.Held())
            before.LetGo();
        else
            before.Keep();
    }

    const Family& FamilyOf(const HeldRow& row) {
        const QString abbr = row.Trimmed(Line::Abbr);
        auto found = families_.find(abbr);
        if (found == families_.end()) {
            const bool byFoot = db_.Assemblies().IsOrderByFoot(abbr);
            const bool rod = db_.Groups().IsRodAbbr(abbr);
            found = families_.insert(abbr, {.byFoot = byFoot,
                                            .rodByFoot = byFoot && (rod || db_.Groups().IsHangerGroup(abbr)),
                                            .trueRod = rod,
                                            .nipple = db_.Nipples().IsNippleKindAbbr(abbr),
                                            .pipe = db_.Parts().IsPipeAbbr(abbr)});
        }
        return *found;
    }

    void TakeByListNo(HeldRow& row, HeldRow& before, bool byFoot) {
        const Family& family = FamilyOf(row);
        const QString listNo = row.Trimmed(Line::ListNo);
        const bool same = before && listNo.size() > 2 && listNo == before.Trimmed(Line::ListNo) &&
                          (row[Line::IsOrderByFoot] || SameSizes(row, before));
        if (!same || !Fold(row, before, MergeByListNo(row, before, family, byFoot), family))
            StartGroup(row, family.rodByFoot && byFoot);
        else if (row.Has(Line::Hanger) && row.Has(Line::Assembly) && before[Line::Hanger] && before[Line::Assembly])
            row.Set({{Line::Hanger, true}, {Line::Assembly, true}});
    }

    Merge MergeByListNo(const HeldRow& row, const HeldRow& before, const Family& family, bool byFoot) const {
        const bool hasLength = row[Line::Inches] > 0;
        if (family.rodByFoot && !byFoot)
            return row.Trimmed(Line::Size2) == before.Trimmed(Line::Size2) ? Merge::ByCount : Merge::No;
        if (family.rodByFoot || (family.byFoot && hasLength))
            return Merge::ByFoot;
        const bool feetOfPipe = IsLoosePipeFeet(row, family) || IsLoosePipeFeet(before, family);
        if ((hasLength || feetOfPipe) && !family.nipple)
            return !db_.context.report.nipplesAsFab && row[Line::NippleAsLoose] ? Merge::No : Merge::ByLength;
        return row[Line::NippleInches] == before[Line::NippleInches] ? Merge::ByCount : Merge::No;
    }

    void TakeByPartName(HeldRow& row, HeldRow& before) {
        const Family& family = FamilyOf(row);
        const bool hasLength = row[Line::Inches] > 0;
        const bool feetOfPipe = before && (IsLoosePipeFeet(row, family) || IsLoosePipeFeet(before, family));
        const Merge how = family.byFoot && (family.trueRod || hasLength) ? Merge::ByFoot
                          : (hasLength || feetOfPipe) && !family.nipple  ? Merge::ByLength
                                                                         : Merge::ByCount;
        const bool same = before && row.Trimmed(Line::BrennicPartName) == before.Trimmed(Line::BrennicPartName);
        if (!same || !Fold(row, before, how, family))
            StartGroup(row, family.byFoot && !db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)));
    }

    void StartGroup(HeldRow& row, bool inFeet) {
        inches_ = row[Line::Qty] * row[Line::Inches];
        if (inFeet && row[Line::Inches] > 0)
            CountByTheFoot(row);
    }

    /// An extra item keeps its own length, so nothing is added to it by length.
    bool Fold(HeldRow& row, const HeldRow& before, Merge how, const Family& family) {
        if (how == Merge::No || (how != Merge::ByCount && IsExtraItem(before.Unchanged())))
            return false;
        if (how == Merge::ByCount) {
            AddCount(row, before);
        } else {
            if (IsLoosePipeFeet(before, family))
                inches_ = LengthOf(before, family);
            inches_ += LengthOf(row, family);
            if (how == Merge::ByFoot) {
                CountByTheFoot(row);
                // Rod is cut rod when any of its lengths is, whichever of them ends the group: a length picked loose
                // beside the hangers' rod must not keep their feet from going up to whole sticks.
                if (row.Has(Line::CutRod) && before[Line::CutRod])
                    row.Set(Line::CutRod, true);
            } else
                row.Set({{Line::Inches, inches_}, {Line::Qty, 1}});
        }
        merged_.push_back(before.Held());
        return true;
    }

    void CountByTheFoot(HeldRow& row) const {
        row.Set({{Line::Qty, CeilToInt(static_cast<float>(inches_ / 12))}, {Line::Inches, 12}, {Line::Size2, "12"}});
    }

    const TModDB& db_;
    Rows& rows_;
    QHash<QString, Family> families_;
    std::vector<Row*> merged_;
    /// Of the group so far. A long item adds up hundreds of pieces, each lengthened by its scrap: in single precision
    /// their sum drifts past a whole foot that the item really is, and is ordered a foot more.
    double inches_ = 0;
};

/// Loose full-length rod must not run into the cut rod of the same list number, so the export merges twice.
std::vector<RowFilter> Passes(const ReportOptions& report, bool forExport) {
    if (!report.atrfLoose || !forExport)
        return {nullptr};
    const RowFilter notFullLength = [](const Row& row) { return !row[Line::FullLengthRod]; };
    const RowFilter notCutRod = [](const Row& row) {
        return row[Line::FullLengthRod] || !row[Line::IsOrderByFoot] || !row[Line::CutRod];
    };
    return {report.rodAbbrIsHanger ? nullptr : notFullLength, notCutRod};
}

bool SameNipple(const Row& a, const Row& b) {
    return a[Line::IsPipeSch80] == b[Line::IsPipeSch80] && a.Trimmed(Line::SizeN) == b.Trimmed(Line::SizeN) &&
           a.Trimmed(Line::NippleFinish) == b.Trimmed(Line::NippleFinish) &&
           a[Line::NippleInches] == b[Line::NippleInches];
}

}  // namespace

void ConsolidateITF(const TModDB& db, Rows& rows, ConsolidateOptions options) {
    const std::vector<RowFilter> passes = Passes(db.context.report, options.forExport);
    std::vector<SortColumn> order{Line::ListNo, Line::Abbr,  Line::Size1, Line::Size2,
                                  Line::Size3,  Line::Size4, Line::Inches};
    if (passes.size() == 1 && !db.context.report.nipplesAsFab)
        order.insert(order.begin(), Line::NippleAsLoose);
    for (const RowFilter wanted : passes) {
        Merger(db, rows).ByListNo(order, wanted, options.byFoot);
        if (db.context.flags.exitRequested)
            return;
    }
    db.context.progress.SetStatus({}, 2);
}

void ConsolidateByBrennic(const TModDB& db, Rows& rows, bool forExport) {
    const PassStatus status(db.context, "Consolidating by Brennic");
    for (const RowFilter wanted : Passes(db.context.report, forExport))
        Merger(db, rows).ByPartName(wanted);
}

void ConsolidateNipples(const TModDB& db, Rows& rows) {
    db.context.progress.SetStatus("Consolidating");
    RowCounter counter(db.context, "Consolidating: ", rows.size());
    std::vector<Row*> merged;
    Row* before = nullptr;
    for (Row& row : rows) {
        counter.Next();
        if (before && !IsExtraItem(row) && SameNipple(row, *before)) {
            AddCount(row, *before);
            merged.push_back(before);
            *before = Row();
        }
        before = &row;
    }
    EraseRows(rows, merged);
    db.context.progress.SetStatus({}, 2);
}

void RoundCutRodToStockLengths(const TModDB& db, Rows& rows) {
    if (!db.context.job.jobHangerAsLoose || !db.context.job.jobHangerAsLooseFullRod)
        return;
    for (Row& row : rows) {
        const QString abbr = db.Parts().GetListNoAbbr(row[Line::ListNo]);
        // Rod picked loose is cut from stock as the hangers' rod is, also where its row was not marked cut rod.
        const bool cut =
            row[Line::CutRod] || (row.Has(itf::Line::Loose) && row[itf::Line::Loose] && db.Groups().IsRodAbbr(abbr));
        // Stocked rod sold by the piece may be cut rod too, but its quantity is a count of rods and not feet.
        if (!cut || !db.Assemblies().IsOrderByFoot(abbr))
            continue;
        const int stockFeet = db.ListNos().GetMatlSize2Int(row[Line::ListNo]);
        // In single precision 100 feet become 110, and not 111.
        const int feet = CeilToInt(static_cast<float>(row[Line::Qty] * 1.1));
        row.Set(Line::Qty, stockFeet * CeilToInt(static_cast<float>(feet) / static_cast<float>(stockFeet)));
    }
}

void ExpandQuantities(const TModDB& db, Rows& rows) {
    if (rows.empty())
        return;
    RowCounter counter(db.context, "Expanding Quantities: ");
    Rows expanded;
    expanded.reserve(rows.size());
    int pieces = 0;
    for (Row& row : rows) {
        if (!db.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr))) {
            expanded.push_back(std::move(row));
            continue;
        }
        const int count = row[Line::Qty];
        for (int piece = 0; piece < count; ++piece, ++pieces)
            counter.Next();
        AppendSinglePieces(expanded, std::move(row), count);
    }
    rows = std::move(expanded);
    db.context.progress.SetStatus(QString::number(pieces) + " Quantities Expanded", 2);
}

}  // namespace korvel
