// The reader of the design program's text stock lists (TYL).
#pragma once

#include "cadimport/import_run.h"

namespace korvel {

/// False when the file is missing, the translation database cannot be opened, or the file is no stock list.
bool TylImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job);

}  // namespace korvel
