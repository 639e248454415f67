// Opening and closing the data module's databases. An opener that answers false has told the user why,
// unless the main window may yet put things right by downloading the templates.
#pragma once

namespace korvel {

class TModDB;

/// All that the program cannot start without, in the order in which they depend on each other.
/// The main window follows it with `OpenSketchImages` and `OpenSorting`.
bool OpenDatabases(const TModDB& db);
/// Lets go of every file.
void CloseDatabases(const TModDB& db);

bool OpenFilesDatabase(const TModDB& db);
/// Fills `db.Defaults()`, and closes the file again.
bool OpenListingDefaults(const TModDB& db);
bool OpenTenKey(const TModDB& db);
bool OpenZipCodes(const TModDB& db);
/// Makes sure that the spreadsheet column map exists and is current, and leaves it closed.
bool OpenXLSDatabase(const TModDB& db);
bool OpenSketchImages(const TModDB& db);
bool OpenSorting(const TModDB& db);

}  // namespace korvel
