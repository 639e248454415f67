// The drop-down list of every box that takes a warehouse.
#pragma once

#include "platform/ui/lookup_list.h"

namespace korvel {

inline LookupListPtr MakeBranchList(const Rows& branches) {
    return MakeLookupList("Warehouse", {{"Warehouse"}, {"Name"}}, branches);
}

}  // namespace korvel
