// The editor of the HLF translation file in use, or of the master table that rebuilds take assignments from.
#pragma once

namespace korvel {

class TModDB;

/// Offers the editor from the Options menu, the HLF viewer's "HTJ view" and the Admin menu's master table.
/// At most one editor is open: each of them closes the one before.
void ProvideHtjEditor(const TModDB& db);

}  // namespace korvel
