// The text comparison and the functions that translated statements rely on.
#pragma once

#include <QString>

struct sqlite3;

namespace korvel::sql {

void InstallFunctions(sqlite3* handle);

/// `VAL`: the number that a text begins with, blanks ignored.
double ValOfText(QString text);

}  // namespace korvel::sql
