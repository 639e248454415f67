// The reader of the purchase orders that the ordering system prints (HPO).
#pragma once

#include "cadimport/import_run.h"

namespace korvel {

/// False when the file is missing, is no purchase order, or has no column-header line.
bool HpoImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job);

}  // namespace korvel
