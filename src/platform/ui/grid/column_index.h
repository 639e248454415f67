// Finding a grid's column by its name, however that is capitalised.
#pragma once

#include "platform/ui/grid/grid_view.h"

namespace korvel {

/// Its place in `view.Columns()`, or -1.
inline int GridColumnIndexByName(const GridView& view, const QString& name) {
    int index = 0;
    for (const GridColumn& column : view.Columns()) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return index;
        ++index;
    }
    return -1;
}

}  // namespace korvel
