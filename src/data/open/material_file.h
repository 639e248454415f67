// Opening the material catalogue, and recording changes to it.
#pragma once

#include "platform/db/column.h"

namespace korvel {

class TModDB;
struct Context;

inline constexpr char kMaterialFileName[] = "Matl.mdb";

/// Reads the catalogue and its settings afresh. It tells the user why it answers false.
bool OpenMaterialDatabase(const TModDB& db);
/// Reads the catalogue and its settings again from the file that is open, keeping the connection that the editing
/// windows hold their rows on; opens the file when none is open.
bool ReloadMaterialDatabase(const TModDB& db);
/// Reads only the data version, for the check for updates that comes before the databases are opened.
bool OpenMaterialConnection(const TModDB& db);
/// Lets go of the file, so that it can be replaced. Every lookup then finds nothing.
void CloseMaterialDatasets(const TModDB& db);

/// After the branches or their columns were edited.
void OpenMatlForBranch(const TModDB& db);
/// After any other table was edited.
void ReloadCatalogueTable(const TModDB& db, ColumnName table);
/// After a command that counted its edits (`Catalogue::NoteChanged`) has ended, committed or not.
void RefreshCatalogue(const TModDB& db);
/// Marks an administrator's edit. The data version rises only once in a run.
void BumpMatlAdminVersion(const TModDB& db);

/// The file that the lookups read: in a virtual installation each user has a copy.
QString MaterialFilePath(const Context& context);

}  // namespace korvel
