// The editor of the stock-list translation file in use, with its rebuild from the stock-list program's parts.
#pragma once

namespace korvel {

class TModDB;

/// Offers `EditStjFile` and `EditStjTable`.
void ProvideStjEditor(const TModDB& db);

}  // namespace korvel
