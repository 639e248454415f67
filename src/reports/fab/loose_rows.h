// The loose material of a fabrication report as one work table: the loose lines with their assemblies taken apart
// and their nipples added, the cut fittings, their lengths cleared, and like items counted together.
#pragma once

#include "data/catalogue/takeouts.h"
#include "platform/db/row.h"
#include "reports/fab/sections.h"

namespace korvel {

class TModDB;

/// `lines` are the loose lines, `cutFittings` the fittings of cut pieces that ship loose.
Rows BuildLooseTable(const TModDB& db, RodTakeouts takeouts, const Rows& lines, const Rows& cutFittings,
                     const GatherOptions& options);

}  // namespace korvel
