// Puts the windows of the customers, locations and branches on offer.
#pragma once

namespace korvel {

class TModDB;

void ProvideBranchWindows(const TModDB& db);

}  // namespace korvel
