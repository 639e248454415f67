// Adding a small fitting to every line of a kind.
#pragma once

#include <QStringList>

#include "listing/structure/bulk_frame.h"

namespace korvel {

/// Sizes that are worked out for each line: the first two for `size1`, the others for `size2`.
inline constexpr char kSizeOfSize2[] = "Size of Size2";
inline constexpr char kSizeOfSize3[] = "Size of Size3";
inline constexpr char kOneSizeSmaller[] = "One size smaller";
inline constexpr char kOneSizeLarger[] = "One size larger";

struct FittingAddition {
    QString abbr;
    QString size1 = {};
    QString size2 = {};
    QString size3 = {};
    // Which lines get it; an empty text passes all.
    QString onAbbr = {};
    QString onRunSize = {};
    QString onOutletSize = {};
};

/// One command. Each new fitting goes between its line and what that already carried. Returns how many it added.
int AddCombinedFittings(JobSession& job, const Scope& scope, const FittingAddition& addition);

/// The texts of a size column among the items that the job's branch has of `abbr`, each once, smallest first.
QStringList FittingSizes(const JobSession& job, const QString& abbr, const char* sizeColumn);

}  // namespace korvel
