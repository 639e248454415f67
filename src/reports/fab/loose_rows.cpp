#include "reports/fab/loose_rows.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/loose_nipples.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/mod_db.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/consolidation.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

class LooseTable {
public:
    LooseTable(const TModDB& db, RodTakeouts takeouts, const LayoutPtr& layout)
        : db_(db), takeouts_(takeouts), layout_(layout) {}

    void AddLine(const Row& line, bool withNipple) {
        if (line[Line::Assembly] && line[Line::Hanger]) {
            const int branch = db_.context.job.currentBranchIndex;
            AddAssemblyItems(db_,
                             {.abbr = db_.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), branch),
                              .secType = line[Line::SecType],
                              .toWorkTable = false},
                             takeouts_, line, layout_, rows_);
            return;
        }
        Row& copy = rows_.emplace_back(line);
        copy.SetRecord(std::nullopt);
        if (!line.Trimmed(Line::VorletListno).isEmpty())
            copy.Set(Line::ListNo, line.Trimmed(Line::VorletListno));
        // Rod by the foot picked loose is cut from stock like the hangers' rod, and is counted in feet with it.
        if (line[Line::Rod] && line[Line::IsOrderByFoot] && !line[Line::ATRFtoATR] &&
            !db_.context.report.rodAbbrIsLooseInFab && copy.Has(Line::CutRod))
            copy.Set(Line::CutRod, true);
        if (!withNipple)
            return;
        if (std::optional<Row> nipple = AddNippleToITF(db_, line, layout_)) {
            // The nipple keeps its size and length, which order it and say under which heading it is listed.
            nipple->Set(Line::SizeN, line.Get(Line::SizeN));
            nipple->Set(Line::NippleInches, line.Get(Line::NippleInches));
            nipple->Set(Line::InchesInternal, line.Get(Line::NippleInches));
            nipple->Set(Line::IsAbbrNipple, db_.Nipples().IsNippleKindAbbr(nipple->Trimmed(Line::Abbr)));
            withOwnNipple_.insert(line.Get(Line::ID).ToInt());
            rows_.push_back(std::move(*nipple));
        }
    }

    Rows Finish(const GatherOptions& options) {
        // Loose items are counted, not cut. A nipple, threaded or a stocked grooved one, is listed as the piece it is,
        // under its label and with its length.
        for (Row& row : rows_) {
            if (row[Line::IsOrderByFoot] || row[Line::IsAbbrNipple] || row[Line::SecType] == SecType::Nipple ||
                row[Line::SecType] == SecType::LooseGroovedNipple)
                continue;
            row.Set(Line::Inches, 0.0);
            row.Set(Line::InchesInternal, 0.0);
            row.Set(Line::Feet, 0);
            row.Set(Line::sInch, QString());
            row.Set(Line::NippleInches, 0.0);
        }
        if (options.nipple6Separate)
            LooseNippleList(db_, rows_, withOwnNipple_);
        if (!options.looseEntryOrder)
            ConsolidateITF(db_, rows_, {.byFoot = !db_.context.report.rodAbbrIsLooseInFab});
        SumQtyByListNo();
        // A job shipped in full rods is picked in whole sticks, as its packing slip orders them.
        RoundCutRodToStockLengths(db_, rows_);
        return std::move(rows_);
    }

private:
    /// The rod cut for one list number ships as one count, whatever the lengths it is cut to; the last row stays.
    /// Rod in feet is totalled in feet: a list in the order of entry still holds each hanger's pieces at their length,
    /// where a list added up by part holds feet at a foot each.
    void SumQtyByListNo() {
        QHash<QString, std::size_t> last;
        QHash<QString, double> totals;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (!IsCutRod(rows_[i]))
                continue;
            last[rows_[i].Trimmed(Line::ListNo)] = i;
            totals[rows_[i].Trimmed(Line::ListNo)] += CountOf(rows_[i]);
        }
        Rows kept;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const QString listNo = rows_[i].Trimmed(Line::ListNo);
            if (!IsCutRod(rows_[i]) || last.value(listNo) == i) {
                if (IsCutRod(rows_[i]))
                    SetCount(rows_[i], totals.value(listNo));
                kept.push_back(std::move(rows_[i]));
            }
        }
        rows_ = std::move(kept);
    }

    /// Unless the shop counts its loose rod in pieces, rod by the foot is printed in feet.
    bool InFeet(const Row& row) const {
        return !db_.context.report.rodAbbrIsLooseInFab && row[Line::IsOrderByFoot] && row[Line::Inches] > 0;
    }

    /// Inches of rod by the foot, else pieces.
    double CountOf(const Row& row) const {
        return InFeet(row) ? row[Line::Qty] * row[Line::Inches] : static_cast<double>(row[Line::Qty]);
    }

    void SetCount(Row& row, double count) const {
        if (InFeet(row)) {
            row.Set(Line::Qty, CeilToInt(static_cast<float>(count / 12)));
            row.Set(Line::Inches, 12.0);
        } else {
            row.Set(Line::Qty, static_cast<int>(count));
        }
    }

    static bool IsCutRod(const Row& row) { return row.Has(Line::CutRod) && row[Line::CutRod]; }

    const TModDB& db_;
    const RodTakeouts takeouts_;
    const LayoutPtr& layout_;
    Rows rows_;
    QSet<int> withOwnNipple_;  ///< The lines whose nipple was given a row of its own.
};

}  // namespace

Rows BuildLooseTable(const TModDB& db, RodTakeouts takeouts, const Rows& lines, const Rows& cutFittings,
                     const GatherOptions& options) {
    const Rows& any = lines.empty() ? cutFittings : lines;
    if (any.empty())
        return {};
    LooseTable table(db, takeouts, any.front().Columns());
    for (const Row& line : lines)
        table.AddLine(line, true);
    const bool nipplesLoose = db.context.report.nippleAbbrLoose;
    for (const Row& line : cutFittings)
        if (line[Line::Assembly] || nipplesLoose || !db.Nipples().IsNippleKindAbbr(line.Trimmed(Line::Abbr)))
            table.AddLine(line, false);
    return table.Finish(options);
}

}  // namespace korvel
