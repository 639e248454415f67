// The four lists that float over the grid. Each opens with the key that asked for it, if there was one.
#pragma once

#include <QChar>

namespace korvel {

class EntryGrid;

/// "-" and "_" ask for the grooved fittings, whatever the pipe's ends.
void ShowTenKeyList(EntryGrid& grid, QChar key);
/// A digit asks for the outlets by their codes, a letter for them by name.
void ShowOutletList(EntryGrid& grid, QChar key);
/// For size `number` of the focused line or outlet. False when its item has no sizes to offer.
bool OpenSizePick(EntryGrid& grid, int number, QChar key = {});
/// The same, if the item has that many sizes and this one is no length.
bool OpenSizePickIfSized(EntryGrid& grid, int number);

}  // namespace korvel
