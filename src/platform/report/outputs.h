// Where a finished report goes: a PDF file, a printer or the preview window. Failures throw `Error`.
#pragma once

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
/// The pages and copies that the printer is set to.
void PrintOn(QPrinter& printer, const ReportDocument& document);

/// Shows the pages until the user closes the window.
void ShowPreview(const ReportDocument& document, const QString& caption, QWidget* parent);

}  // namespace korvel
