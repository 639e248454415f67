// Where a finished report goes: a PDF file, a printer or the preview window. Failures throw `Error`.
#pragma once

#include <QSize>
#include <optional>

#include "platform/report/document.h"

class QPrinter;
class QWidget;

namespace korvel {

/// Needs no printer. When it fails, an earlier file of that name is as it was.
void WritePdf(const ReportDocument& document, const QString& path);

bool HasPrinter();
/// Offers the default printer in the "Output Options" dialog. False when the user cancels.
bool PrintWithDialog(const ReportDocument& document, QWidget* parent);
/// The system's print dialog, to choose a printer only; nothing when the user cancels.
std::optional<QString> ChoosePrinter(QWidget* parent);
/// The printer that a report goes to when the user chooses none; empty when there is none.
QString DefaultPrinterName();
/// False while the printer takes no jobs: its queue is stopped, or it has failed.
bool PrinterTakesJobs(const QString& name);
/// Prints every page on that printer, without asking.
void PrintOnPrinter(const ReportDocument& document, const QString& name);
/// The pages and copies that the printer is set to.
void PrintOn(QPrinter& printer, const ReportDocument& document);

/// Shows the pages until the user closes the window. With `size`, the window opens at that size and leaves the one
/// that the user gave it there. The pages first show at `zoomPercent` of their size.
void ShowPreview(const ReportDocument& document, const QString& caption, QWidget* parent, QSize* size = nullptr,
                 int zoomPercent = 75);

}  // namespace korvel
