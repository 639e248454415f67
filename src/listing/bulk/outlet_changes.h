// Giving the weld outlets of many lines another type or size, and turning pipe round. Each is one command.
#pragma once

#include <span>

#include "listing/structure/bulk_frame.h"

namespace korvel {

struct OutletSizeFilter {
    const char* name;
    const char* caption;
    const char* code;  ///< A size that is this very text passes, and so does one within the bounds.
    double above = 0;
    double atMost = -1;

    bool OutletSizeMatches(const QString& size) const;
};
/// "All" comes first.
std::span<const OutletSizeFilter> OutletSizeFilters();

struct OutletChange {
    QString from;
    QString to;
    OutletSizeFilter sizes = OutletSizeFilters().front();
    bool inStockOnly = false;
};
/// These two return the number of outlets changed.
int ChangeOutlets(JobSession& job, const Scope& scope, const OutletChange& change);

struct OutletSizeChange {
    QString from;
    QString to;
    QString outlet = "All";
    QString pipeSize = "All";
};
int ChangeOutletSizes(JobSession& job, const Scope& scope, const OutletSizeChange& change);

/// Swaps each line's ends and measures its outlets from the other one.
void ReverseOutlets(JobSession& job, const Scope& scope, bool turnOrientation);
/// The same for every line, after which the header no longer asks for reversed welds.
void ReverseJobOutlets(JobSession& job, bool turnOrientation);

}  // namespace korvel
