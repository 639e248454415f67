// The reader of the design program's project databases (HLF), and what else reads them.
#pragma once

#include "cadimport/import_run.h"

namespace korvel {

struct Context;

/// False when the file is missing, protected or damaged, or the translation file cannot be used.
bool HlfImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job);

/// The password that every project database is expected to carry.
QString HlfPassword(const Context& context);

/// A file of the design program's own format that carries another password than `HlfPassword`.
bool IsPasswordProtected(const QString& path, const QString& expectedPassword);

}  // namespace korvel
