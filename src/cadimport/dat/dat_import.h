// The reader of DAT listings: the lister's header, sections and items become the new job's rows.
#pragma once

#include "cadimport/import_run.h"

namespace korvel {

/// False when the file is missing, is no DAT listing, or the user stopped.
bool DatImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job);

}  // namespace korvel
