// How a grid names its rows, and the lines of the screen that show them.
#pragma once

#include "platform/db/data_set.h"

namespace korvel {

/// A row of the dataset of one level. The top level is 0.
struct GridRow {
    int level = -1;
    RowId id = 0;

    explicit operator bool() const { return level >= 0; }
    bool operator==(const GridRow&) const = default;
};

struct GridLine {
    enum class Kind { Bands, Header, Data };

    Kind kind = Kind::Data;
    GridRow row;  ///< For the heading lines of a detail, its master row.

    int Level() const { return kind == Kind::Data ? row.level : row.level + 1; }
    bool operator==(const GridLine&) const = default;
};

}  // namespace korvel
