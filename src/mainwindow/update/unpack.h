// Unpacking a downloaded archive over an installation.
#pragma once

#include <QString>

namespace korvel {

/// Nothing is replaced until every entry has been read whole and lies inside the folder, and the catalogue, if
/// there is one, is of `leastDataVersion` or later. Answers whether there was one. Throws `Error`.
bool UnpackUpdate(const QString& archivePath, const QString& folder, int leastDataVersion);

}  // namespace korvel
