// Runs a report for the user: each of these tells what went wrong, and says whether the report came out.
#pragma once

#include "platform/report/report.h"

class QSize;
class QWidget;

namespace korvel {

struct Context;

/// The user's left and bottom margins, and half an inch at the top and the right.
PageMargins UserMargins(const Context& context);

/// Writes the PDF and asks the main window to open it. `inUseText` is put before the path of an earlier file
/// that cannot be replaced.
bool OutputToPdf(const Context& context, const ReportDefinition& definition, const QString& path,
                 const QString& inUseText = "Please close application using: ");
bool OutputToPrinter(const Context& context, const ReportDefinition& definition, QWidget* parent);
/// On the default printer, without asking; a printer that takes no jobs is told as busy.
bool OutputToDefaultPrinter(const Context& context, const ReportDefinition& definition);
/// The same on the printer of that name; an empty name is the default printer.
bool OutputToPrinterNamed(const Context& context, const ReportDefinition& definition, const QString& name);
/// With `size`, the preview opens at that size and leaves the one that the user gave it there.
bool OutputToPreview(const Context& context, const ReportDefinition& definition, const QString& caption,
                     QWidget* parent, QSize* size = nullptr, int zoomPercent = 75);

}  // namespace korvel
