// The .xlsx format: a ZIP package of XML parts, read with libzip and Qt's XML streams.
#pragma once

#include "platform/workbook/workbook.h"

namespace korvel {

/// Throws `Malformed`, or gives nothing with the reason.
std::optional<Workbook> ReadXlsx(const QByteArray& bytes, ReadFailure& failure);
QByteArray XlsxBytes(const Workbook& book);

}  // namespace korvel
