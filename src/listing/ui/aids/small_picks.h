// The small pick windows: the quantity key pad, a location, a pipe code for an import, and abbreviations.
#pragma once

namespace korvel {

class TModDB;

void ProvideSmallPicks(const TModDB& db);

}  // namespace korvel
