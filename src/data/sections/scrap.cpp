#include "data/sections/scrap.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// Optimised pipe is charged the scrap that its cuts really leave, in place of a percentage.
bool GetsActualScrap(const TModDB& db, const QString& listNo, const ScrapAllowance& scrap) {
    const ReportOptions& options = db.context.report;
    if (scrap.linesOptimized && scrap.weldsOptimized && options.optimizeOverride)
        return true;
    const bool isMain = db.Parts().GetListNoSize1Num(listNo) >= TextToFloatParsed(db.context.job.jobWeldSize);
    return options.includeOptimizedScrap && (isMain ? scrap.weldsOptimized : scrap.linesOptimized);
}

bool ByItemThenLength(const Row& a, const Row& b) {
    const int byItem = CompareValues(a.Get(Line::ListNo), b.Get(Line::ListNo));
    return (byItem != 0 ? byItem : CompareValues(a.Get(Line::Inches), b.Get(Line::Inches))) < 0;
}

}  // namespace

void AddScrapLines(const TModDB& db, Rows& workLines, const ScrapAllowance& scrap) {
    if (scrap.factor < 1.0001)
        return;
    std::ranges::stable_sort(workLines, ByItemThenLength);
    Progress& progress = db.context.progress;
    int done = 0;
    for (Row& line : workLines) {
        progress.SetStatus(QString("Adding Scrap: %1 of %2").arg(++done).arg(workLines.size()), 3);
        const QString listNo = line[Line::ListNo];
        if (db.Parts().IsPipeListNo(listNo) && !line[Line::NoScrap])
            line.Set(Line::Inches, ScrapAdjustedInches(db, static_cast<float>(line[Line::Inches]), listNo, scrap,
                                                       line.Trimmed(Line::EndOp)));
    }
    progress.SetStatus({}, 2);
    progress.SetStatus({}, 3);
}

float ScrapAdjustedInches(const TModDB& db, float inches, const QString& listNo, const ScrapAllowance& scrap,
                          const QString& endOp) {
    const QString abbr = db.Parts().GetListNoAbbr(listNo);
    if (db.Nipples().IsNippleKindAbbr(abbr))
        return static_cast<float>(TextToFloatParsed(db.Parts().GetListNoSize2(listNo)));

    // Short threaded pieces come out of the offcuts.
    const bool fromOffcut =
        endOp == QLatin1String("TT") && inches <= TextToFloatParsed(db.context.report.maxNippleLengthText);
    const bool negligible = scrap.factor > 0.99 && scrap.factor < 1.000001;
    if (fromOffcut || negligible || !db.Parts().IsPipeListNo(listNo) || db.Pipes().IsPipeNoScrap(abbr) ||
        GetsActualScrap(db, listNo, scrap))
        return inches;
    return inches * scrap.factor;
}

int GetMatlSize2Num(const TModDB& db, int qty, float inches, const QString& listNo) {
    if (inches <= 0 || db.Nipples().IsNippleKindAbbr(db.Parts().GetListNoAbbr(listNo)))
        return qty;
    return CeilToInt(static_cast<float>(static_cast<double>(qty) * inches / 12));
}

}  // namespace korvel
