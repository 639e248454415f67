// The administrators' editor of the link file between the CAD program's parts catalogue and the material catalogue.
#pragma once

namespace korvel {

class TModDB;

/// Offers `EditKvdbTable`.
void ProvideKvdbEditor(const TModDB& db);

}  // namespace korvel
