// The part names that one warehouse orders items by, where they differ from the catalogue's: who may edit which
// rows, what a row must hold, and telling the program once they changed.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class TModDB;
struct Context;

/// The one warehouse whose rows a user may see and edit: a branch user of location 2501 who is no
/// administrator gets only that location's. Anyone else gets every warehouse.
std::optional<QString> RestrictedWarehouse(const Context& context);

/// The rows that the window shows, by list number and warehouse.
QString AlternatesQuery(bool restricted);

/// Empty when the text may stand in its column, else what is wrong with it.
QString CheckAlternateListNo(const TModDB& db, const QString& listNo);

/// Reads the table again, raises the data version and tells the open listings.
void PublishAlternates(const TModDB& db);

}  // namespace korvel
