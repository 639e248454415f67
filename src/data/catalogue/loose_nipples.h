// The rows that nipples shipped loose get in the reports' work tables. Both work on rows in memory.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class TModDB;

/// The work row, of the columns `workLayout`, for the line's loose nipple; nothing when it has none.
/// The caller appends it.
std::optional<Row> AddNippleToITF(const TModDB& db, const Row& line, const LayoutPtr& workLayout);

/// For the option that lists nipples of six inches and less apart: turns each such row into the nipple itself,
/// and appends a row for its fitting. The caller tests the option.
void LooseNippleList(const TModDB& db, Rows& workLines);

}  // namespace korvel
