/*
 * Composes a report and delivers it as a PDF file, on a printer or in a preview. The printer
 * functions look for a usable printer before they compose. Composing and delivery share one try
 * block in each output function, so an Error from either ends in a message to the user and a false
 * result.
 */
#include "core/ui/report_output.h"

#include "core/context.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "platform/report/outputs.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Returns false so that a caller can tell the user and give up in one statement. The progress
// notice is hidden before the box opens.
bool Refuse(const Context& context, const QString& text, const QString& caption) {
    context.progress.Hide();
    ShowInfo(context.prompts, text, caption);
    return false;
}

bool TellFailure(const Context& context, const Error& error) {
    return Refuse(context, "The report could not be produced.\r\n" + MessageOf(error), "Report error");
}

ReportDocument Compose(const ReportDefinition& definition) {
    // Lasts only while the report is composed, so the wait cursor is gone before a print dialog or
    // preview opens.
    const WaitCursor hourglass;
    return ComposeReport(definition);
}

}  // namespace

PageMargins UserMargins(const Context& context) {
    // Only the bottom margin is divided by ten, as the two settings are held in different scales.
    // The top and right margins keep their defaults.
    return {.left = context.output.reportLeftMargin, .bottom = context.output.reportBottomMargin / 10};
}

bool OutputToPdf(const Context& context, const ReportDefinition& definition, const QString& path,
                 const QString& inUseText) {
    context.output.reportPdfFile = path;
    try {
        const ReportDocument document = Compose(definition);
        // Composing comes before anything touches the file, so a report that cannot be composed
        // leaves an earlier PDF as it was. The read-only mark would otherwise keep that file from
        // being replaced.
        ClearReadOnly(path);
        WritePdf(document, path);
    } catch (const Error& error) {
        const auto* fileError = dynamic_cast<const FileError*>(&error);
        // A failure at the replace step, with a file still at the path, is told as that file being
        // in use; other errors get the general message.
        if (fileError && fileError->Step() == FileStep::Replace && FileExists(path))
            return Refuse(context, inUseText + ShownPath(path), "File in use");
        return TellFailure(context, error);
    }
    context.mainWindow.Post(MainMessage::OpenReportPdf);
    return true;
}

bool OutputToPrinter(const Context& context, const ReportDefinition& definition, QWidget* parent) {
    if (!HasPrinter())
        return Refuse(context, "Check that you have at least one printer installed", "Printer error");
    try {
        return PrintWithDialog(Compose(definition), parent);
    } catch (const Error& error) {
        return TellFailure(context, error);
    }
}

bool OutputToDefaultPrinter(const Context& context, const ReportDefinition& definition) {
    return OutputToPrinterNamed(context, definition, {});
}

bool OutputToPrinterNamed(const Context& context, const ReportDefinition& definition, const QString& name) {
    const QString printer = name.isEmpty() ? DefaultPrinterName() : name;
    // Still empty when no name was given and there is no default printer.
    if (printer.isEmpty())
        return Refuse(context, "Check that you have at least one printer installed", "Printer error");
    if (!PrinterTakesJobs(printer))
        return Refuse(context, "Printer is not available to generate report..", "Printer Busy");
    try {
        PrintOnPrinter(Compose(definition), printer);
        return true;
    } catch (const Error& error) {
        return TellFailure(context, error);
    }
}

bool OutputToPreview(const Context& context, const ReportDefinition& definition, const QString& caption,
                     QWidget* parent, QSize* size, int zoomPercent) {
    try {
        ShowPreview(Compose(definition), caption, parent, size, zoomPercent);
        return true;
    } catch (const Error& error) {
        return TellFailure(context, error);
    }
}

}  // namespace korvel
