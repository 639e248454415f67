// Joins the grid's cell editors and their drop-down lists to the rules of entry.
#pragma once

namespace korvel {

class EntryGrid;

void InstallEntryEditors(EntryGrid& grid);

}  // namespace korvel
