// The OLE2 compound file that holds an .xls workbook's streams, read and written with libgsf.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace korvel {

/// Every stream below the root, with its path ("Workbook", "\005SummaryInformation", "Storage/Stream").
/// Throws `Malformed` for a file that is no compound file.
std::vector<std::pair<QString, QByteArray>> ReadOleStreams(const QByteArray& bytes);
QByteArray WriteOleStreams(const std::vector<std::pair<QString, QByteArray>>& streams);
/// Each stream in the pieces it was made in, one after another, so that they need not be joined first.
QByteArray WriteOleStreams(const std::vector<std::pair<QString, std::vector<QByteArrayView>>>& streams);

}  // namespace korvel
