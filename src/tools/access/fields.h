// Turns the columns and fields of an Access table into ours.
#pragma once

#include <mdbtools.h>

#include "platform/db/row.h"

namespace korvel {

ColumnInfo DescribeColumn(const MdbColumn& column);

/// `field` lies on the handle's current page. Throws `DamagedError`.
Value ReadField(MdbHandle* file, const MdbColumn& column, const MdbField& field);

}  // namespace korvel
