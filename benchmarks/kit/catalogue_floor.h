// The floor of the catalogue's editors: plain SQLite reading every row and column of the large catalogue's items.
#pragma once

namespace korvel {

class Trial;

void ReadCatalogueFloor(Trial& trial);

}  // namespace korvel
