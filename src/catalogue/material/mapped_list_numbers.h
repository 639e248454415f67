// The mapped items: for a catalogue item, the list number of the item that each fabrication branch uses in its
// place, one column per branch (ListNo and the branch's FabID) in the table MappedListno.
#pragma once

#include <QStringList>

#include "platform/db/value.h"

namespace korvel {

class Connection;

/// Stores `mapped` in the branch column `field` of the item's mapping row, which is made when it has none.
void StoreMapping(Connection& file, const QString& listNo, const QString& field, const Value& mapped);

/// The mappings of list numbers that no catalogue item has are deleted, in one transaction; answers how many.
int DeleteOrphanMappings(Connection& file);

/// The mapping rows whose fabrication branches' columns are all empty are deleted; answers how many.
int DeleteEmptyMappings(Connection& file);

}  // namespace korvel
