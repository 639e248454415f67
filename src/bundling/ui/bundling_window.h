// The bundling window: the pieces of one job in a grid, and the tools that give them bundle tags.
#pragma once

namespace korvel {

class TModDB;

/// Offers `OpenBundling`. At most one bundling window is open at a time.
void ProvideBundling(TModDB& db);

}  // namespace korvel
