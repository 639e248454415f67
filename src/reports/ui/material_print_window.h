// "Material Printing": the catalogue's tables as a text file, a PDF or a workbook. Modeless.
#pragma once

#include <QStringList>

#include "platform/report/report.h"

namespace korvel {

class TModDB;

/// The text file's pages as a PDF, in a fixed font that fits the widest line across the page.
ReportDefinition MaterialPdfDefinition(const QStringList& lines);

/// Provides `PrintMaterial`.
void ProvideMaterialPrint(const TModDB& db);

}  // namespace korvel
