// Applies an .OPT file: the report options that a customer wants, as a text of one option a line.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// The file is looked for in `Folders::optFolder`, whatever folder `path` names. What it does not mention keeps its
/// value. A file that cannot be used is always reported; how the reading went only `withMessages`.
void RetrieveOptionsFile(const TModDB& db, const QString& path, const QString& shownName, bool withMessages);

}  // namespace korvel
