// The text comparison and the functions that translated statements rely on.
#pragma once

struct sqlite3;

namespace korvel::sql {

void InstallFunctions(sqlite3* handle);

}  // namespace korvel::sql
