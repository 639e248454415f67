// The rows that nipples shipped loose get in the reports' work tables. Both work on rows in memory.
#pragma once

#include <QSet>

#include "platform/db/row.h"

namespace korvel {

class TModDB;

/// The work row, of the columns `workLayout`, for the line's loose nipple; nothing when it has none.
/// The caller appends it.
std::optional<Row> AddNippleToITF(const TModDB& db, const Row& line, const LayoutPtr& workLayout);

/// For the option that lists nipples of six inches and less apart: turns each such row into the nipple itself,
/// and appends a row for its fitting. A line whose nipple already has a row of its own (`AddNippleToITF`), by the
/// line's `ID` in `withOwnNipple`, gives only its fitting, so that each nipple is counted once. The caller tests the
/// option.
void LooseNippleList(const TModDB& db, Rows& workLines, const QSet<int>& withOwnNipple = {});

}  // namespace korvel
