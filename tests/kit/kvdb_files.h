// Link files and CAD parts catalogues of the delivered layout, made for a test or a measurement.
#pragma once

#include <QString>

namespace korvel {

/// An empty link file, with the one version row.
void MakeKvdbFile(const QString& path);
/// An empty parts catalogue with its lookup tables, the size texts 1 to 4 by the sizes of `sizeTexts`.
void MakePartsCatalogue(const QString& path, const QStringList& sizeTexts);

}  // namespace korvel
