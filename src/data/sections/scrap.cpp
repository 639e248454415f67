/*
 * Lengthens pipe by a scrap factor, so that the material list covers what cutting wastes.
 * ItemScrap works out once per list number whether the factor applies, and Adjusted then applies
 * it to one length. AddScrapLines does this in place for a whole work table, and
 * ScrapAdjustedInches for a single piece. GetMatlSize2Num turns pieces and inches into the
 * quantity to order.
 */
#include "data/sections/scrap.h"

#include <optional>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/worktable/work_rows.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// Optimised pipe is charged the scrap that its cuts really leave, in place of a percentage.
bool GetsActualScrap(const TModDB& db, const QString& listNo, const ScrapAllowance& scrap) {
    const ReportOptions& options = db.context.report;
    // With both kinds optimised, optimizeOverride settles it whatever the size. Otherwise
    // includeOptimizedScrap must be on, and the kind that the item's size puts it in must be
    // optimised.
    if (scrap.linesOptimized && scrap.weldsOptimized && options.optimizeOverride)
        return true;
    const bool isMain = db.Parts().GetListNoSize1Num(listNo) >= TextToFloatParsed(db.context.job.jobWeldSize);
    return options.includeOptimizedScrap && (isMain ? scrap.weldsOptimized : scrap.linesOptimized);
}

/// What the allowance does to the pieces of one item, whatever their lengths: worked out once for all of them.
struct ItemScrap {
    ItemScrap(const TModDB& db, const QString& listNo, const ScrapAllowance& scrap)
        : listNo(listNo),
          pipe(db.Parts().IsPipeListNo(listNo)),
          factor(scrap.factor),
          offcutInches(TextToFloatParsed(db.context.report.maxNippleLengthText)) {
        const QString abbr = db.Parts().GetListNoAbbr(listNo);
        // Nipples have a fixed length, taken from the item's second size, and `charged` stays
        // false for them.
        if (db.Nipples().IsNippleKindAbbr(abbr)) {
            nippleInches = static_cast<float>(TextToFloatParsed(db.Parts().GetListNoSize2(listNo)));
            return;
        }
        const bool negligible = scrap.factor > 0.99 && scrap.factor < 1.000001;
        charged = !negligible && pipe && !db.Pipes().IsPipeNoScrap(abbr) && !GetsActualScrap(db, listNo, scrap);
    }

    float Adjusted(float inches, const QString& endOp) const {
        // Asks whether a length was set, not whether it is above zero.
        if (nippleInches)
            return *nippleInches;
        // Short threaded pieces come out of the offcuts.
        const bool fromOffcut = endOp == QLatin1String("TT") && inches <= offcutInches;
        // With a factor of 1.1 and offcuts up to 6 inches, a 5 inch piece with ends "TT" stays 5,
        // while one with other ends becomes 5.5.
        return charged && !fromOffcut ? inches * factor : inches;
    }

    QString listNo;
    bool pipe;
    float factor;
    double offcutInches;
    std::optional<float> nippleInches;
    bool charged = false;
};

}  // namespace

void AddScrapLines(const TModDB& db, Rows& workLines, const ScrapAllowance& scrap) {
    // Returns before the sorting, so the lines are put in order only when there is scrap to add.
    // As the lengths are changed in place, a second call would charge again: 100 inches at 1.1
    // become 110, then 121.
    if (scrap.factor < 1.0001)
        return;
    Rows ordered;
    ordered.reserve(workLines.size());
    // The pointers lead into `workLines`, which must stay untouched until each row has been moved
    // out.
    for (Row* line : OrderedRows(workLines, {Line::ListNo, Line::Inches}))
        ordered.push_back(std::move(*line));
    workLines = std::move(ordered);
    std::optional<ItemScrap> item;
    RowCounter counter(db.context, "Adding Scrap: ", workLines.size());
    constexpr std::size_t kAhead = 8;
    for (std::size_t at = 0; at < workLines.size(); ++at) {
        counter.Next();
        if (at + kAhead < workLines.size())
            workLines[at + kAhead].Prefetch();
        Row& line = workLines[at];
        // Sorting by list number lets one ItemScrap serve a whole run, and saves repeating its
        // catalogue lookups for each line.
        const QString listNo = line[Line::ListNo];
        // The lines come in runs of one item.
        if (!item || item->listNo != listNo)
            item.emplace(db, listNo, scrap);
        if (item->pipe && !line[Line::NoScrap])
            line.Set(Line::Inches, item->Adjusted(static_cast<float>(line[Line::Inches]), line.Trimmed(Line::EndOp)));
    }
    db.context.progress.SetStatus({}, 2);
}

// Repeats the lookups at each call, and knows nothing of a line's NoScrap mark, which the caller
// has to heed.
float ScrapAdjustedInches(const TModDB& db, float inches, const QString& listNo, const ScrapAllowance& scrap,
                          const QString& endOp) {
    return ItemScrap(db, listNo, scrap).Adjusted(inches, endOp);
}

int GetMatlSize2Num(const TModDB& db, int qty, float inches, const QString& listNo) {
    // Nipples and items without a length are counted in pieces.
    if (inches <= 0 || db.Nipples().IsNippleKindAbbr(db.Parts().GetListNoAbbr(listNo)))
        return qty;
    // Pipe is counted in whole feet, rounded up: 3 pieces of 50 inches make 12.5 feet, so 13.
    // Narrowing to float first drops a tiny excess, so that 12.0000000001 does not become 13.
    return CeilToInt(static_cast<float>(static_cast<double>(qty) * inches / 12));
}

}  // namespace korvel
