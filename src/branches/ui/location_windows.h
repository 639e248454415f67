// The windows that say where each branch keeps its files.
#pragma once

#include "core/requests/auto_copy_locations.h"
#include "core/requests/branch_windows.h"

namespace korvel {

class TModDB;

void ShowLocations(const TModDB& db, const EditLocations& request);
void ShowAutoCopyLocations(const TModDB& db, const EditAutoCopyLocations& request);

}  // namespace korvel
