// The windows over the tables that all users share: branches, well-known folders and postal codes.
#pragma once

#include <memory>

#include "core/requests/branch_choices.h"

namespace korvel {

class TModDB;
class ToolWindow;

/// These two are modeless, and give nothing when their file is not open.
std::unique_ptr<ToolWindow> NewBranchesWindow(const TModDB& db, bool warehouseInfoMode);
std::unique_ptr<ToolWindow> NewLocationFoldersWindow(const TModDB& db);

void ShowLocationSelection(const TModDB& db, const SelectLocations& request);
void ShowZipCodes(const TModDB& db);
LookUpZipCode::Result ShowZipLookup(const TModDB& db, const LookUpZipCode& request);

}  // namespace korvel
