// The .xls format: the records of an Excel 97 workbook, in the "Workbook" stream of an OLE2 container.
#pragma once

#include "platform/workbook/workbook.h"

namespace korvel {

/// Throws `Malformed`, or gives nothing with the reason.
std::optional<Workbook> ReadXls(const QByteArray& bytes, ReadFailure& failure);
QByteArray XlsBytes(const Workbook& book);

/// The records from `at` through the next EOF, each continuation its own; `end` is where they stop.
/// Throws `Malformed`.
std::vector<std::pair<std::uint16_t, QByteArrayView>> RecordViews(QByteArrayView stream, qsizetype at = 0,
                                                                  qsizetype* end = nullptr);

}  // namespace korvel
