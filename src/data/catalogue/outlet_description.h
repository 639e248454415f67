// What a weld outlet is called at the current job's branch, which may ship another fitting than the one entered.
#pragma once

#include "data/catalogue/outlet_lookups.h"

namespace korvel {

/// In the output language; the family's own description when no outlet row has one.
QString GetWeldOutletDesc(const TModDB& db, const OutletKey& key);

}  // namespace korvel
