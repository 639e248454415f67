// The entries of a ZIP package in memory, read and written with libzip.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace korvel {

using PackageParts = std::vector<std::pair<QString, QByteArray>>;

/// Throws `Malformed` for what is no ZIP file, and `Refused` for one whose entries claim sizes that no
/// workbook has, before any is unpacked.
PackageParts ReadZipPackage(const QByteArray& bytes);
/// Throws `Error`.
QByteArray WriteZipPackage(const PackageParts& parts);

}  // namespace korvel
