// What clicks and dragged rows do in the entry grid.
#pragma once

namespace korvel {

class EntryGrid;

void InstallEntryMouse(EntryGrid& grid);

}  // namespace korvel
