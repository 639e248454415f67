/*
 * Sends a finished report to a PDF file or a printer, with one painting loop for both. PagesOf
 * picks the pages, and PaintPages draws them in turn on a device whose layout was set beforehand.
 * The ways to print end in PrintOn, which applies title, orientation, page range and copies, and
 * throws when the job fails. A cancelled dialog is no error: it comes back as false or an empty
 * optional, and nothing is printed.
 */
#include "platform/report/outputs.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/page_painter.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

// The document's paper decides the orientation alone: 11 by 8.5 is landscape, and a square sheet
// counts as portrait. Full page mode puts the origin at the paper's corner, from which marks are
// measured.
QPageLayout LayoutOf(const ReportDocument& document) {
    const bool wide = document.paper.width() > document.paper.height();
    QPageLayout layout(QPageSize(QPageSize::Letter), wide ? QPageLayout::Landscape : QPageLayout::Portrait, {});
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool PaintPages(QPagedPaintDevice& device, const std::vector<const ReportPage*>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for from the
        // second on.
        if (i > 0 && !device.newPage())
            return false;
        PaintPage(painter, *pages[i], device.logicalDpiX());
    }
    return painter.end();
}

/// An empty range is every page.
std::vector<const ReportPage*> PagesOf(const ReportDocument& document, const QPageRanges& range = {}) {
    // These point into the document, which must stay in place until the pages are painted.
    std::vector<const ReportPage*> pages;
    int number = 0;
    for (const ReportPage& page : document.pages) {
        if (range.contains(++number) || range.isEmpty())
            pages.push_back(&page);
    }
    return pages;
}

}  // namespace

void WritePdf(const ReportDocument& document, const QString& path) {
    // Made in memory, because the writer does not notice a full disk.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter writer(&bytes);
    writer.setTitle(document.title);
    writer.setCreator("Korvel");
    writer.setResolution(kReportDpi);
    writer.setPageLayout(LayoutOf(document));
    // PaintPages ends the painter, which completes the PDF, so the buffer is whole before it is
    // written to the path.
    if (!PaintPages(writer, PagesOf(document)))
        throw FileError(FileStep::Write, path, "The PDF could not be made.");
    WriteFileBytes(path, bytes.data());
}

bool HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintWithDialog(const ReportDocument& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setPageSize(LayoutOf(document).pageSize());
    printer.setPageOrientation(LayoutOf(document).orientation());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Output Options");
    dialog.setMinMax(1, static_cast<int>(document.pages.size()));
    // The command that prints may be showing the hourglass.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Restored before the answer is looked at, so the earlier cursor is back whether the user
    // accepts or cancels.
    QGuiApplication::restoreOverrideCursor();
    if (!accepted)
        return false;
    PrintOn(printer, document);
    return true;
}

std::optional<QString> ChoosePrinter(QWidget* parent) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QGuiApplication::restoreOverrideCursor();
    if (!accepted)
        return std::nullopt;
    return printer.printerName();
}

QString DefaultPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

bool PrinterTakesJobs(const QString& name) {
    const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
    return !printer.isNull() && printer.state() != QPrinter::Error && printer.state() != QPrinter::Aborted;
}

void PrintOnPrinter(const ReportDocument& document, const QString& name) {
    // A fresh printer has no page range, so PrintOn sends the whole report.
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setPageSize(LayoutOf(document).pageSize());
    PrintOn(printer, document);
}

void PrintOn(QPrinter& printer, const ReportDocument& document) {
    printer.setDocName(document.title);
    printer.setFullPage(true);
    // Set after any dialog, so the document's orientation replaces one chosen there. It has to
    // come before painting begins.
    printer.setPageOrientation(LayoutOf(document).orientation());
    const auto chosen = PagesOf(document, printer.pageRanges());
    std::vector<const ReportPage*> pages;
    // A printer that cannot repeat a job gets the pages repeated instead: three copies of pages 1
    // and 2 go out as 1 2 1 2 1 2.
    for (int copy = printer.supportsMultipleCopies() ? 1 : printer.copyCount(); copy > 0; --copy)
        pages.insert(pages.end(), chosen.begin(), chosen.end());
    if (pages.empty())
        throw Error("The report has none of the pages that were asked for.");
    if (!PaintPages(printer, pages) || printer.printerState() == QPrinter::Error)
        throw Error("The printer did not take the report.");
}

}  // namespace korvel
