// The administrators' editor of the DAT translation file, with its warehouse lists.
#pragma once

namespace korvel {

class TModDB;

/// Offers `EditDtjTable`.
void ProvideDtjEditor(const TModDB& db);

}  // namespace korvel
