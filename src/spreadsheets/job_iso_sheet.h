// A job's ISO cover sheet: the header's facts that a detailer needs beside the drawings, as a workbook.
#pragma once

#include <QString>

namespace korvel {

class DataSet;
struct Context;

/// Writes the sheet through `context.xls`. False when the file cannot be replaced or written; the user has
/// then been told.
bool WriteJobIsoSheet(const Context& context, const QString& workbookName, const DataSet& header, const DataSet& other);

}  // namespace korvel
