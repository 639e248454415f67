// The barcodes and outlet codes printed beside the pieces of the fabrication report.
#include <QApplication>
#include <QDate>
#include <QHash>
#include <set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/label_codes.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "data/record_edits.h"
#include "data/sections/size_breaks.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "reports/fab/depth_checks.h"
#include "reports/fab/metric_line.h"
#include "reports/fab/piece_codes.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel::fab_print {
namespace {

/// A code hangs this far above the line it is printed on.
constexpr double kCodeAbove = 0.16;

}  // namespace

void FabPrinter::PrintJobAndLabelCode(Report& report, const Row& row) {
    if (!request_.cutlistBarcodes)
        return;
    QString code;
    if (report_.barcodeIncludePipe) {
        code = TagCodeText(row[Line::Feet], row.Trimmed(Line::sInch));
        if (report_.barcodeIncludePipeDiaLabel) {
            const int n = report_.barcodeMaxLabelChars;
            const QString label =
                row.Trimmed(Line::Label).rightJustified(n).right(n).trimmed().leftJustified(n, u' ', true);
            code = label + TagNumberText(row.Trimmed(Line::SizeP)) + code.chopped(1);
        }
    }
    PrintBarcodeAndQRCodes(report, code, kLabelCodeHeight, report_.napCutList, -1, row);
}

void FabPrinter::PrintBarcodeAndQRCodes(Report& report, const QString& text, int height, bool withOutlets, double atX,
                                        const Row& row) {
    if (text.isEmpty()) {
        report.y -= 0.22;
    } else {
        if (atX < 0)
            atX = report.x + FourCells();
        PrintCode(report, BarcodeKind::Code128, text, height, atX);
        report.x = atX + 2;
    }
    if (withOutlets)
        PrintOutletCodes(report, row, height);
    report.NewLine();
}

Rows FabPrinter::OutletsOf(const Row& line) {
    if (!outlets_)
        outlets_.emplace(job_, passes_);
    return outlets_->Of(line);
}

void FabPrinter::PrintOutletCodes(Report& report, const Row& row, int height) {
    std::vector<const Row*> outlets;
    const Rows found = OutletsOf(row);
    for (const Row& outlet : found)
        outlets.push_back(&outlet);
    const SectionPass* pass = Current();
    const bool branchLine = pass && pass->section == FabSection::LineCutList;
    const std::vector<PieceCode> codes = OutletCodesOf(db_, codeRules_, row, outlets, branchLine);
    if (codes.empty() && !codeRules_.withLength)
        report.y += 0.1;
    for (const PieceCode& code : codes) {
        report.NewLine();
        report.y += 0.05;
        report.Print(T(code.caption));
        report.x += 0.1;
        const bool qr = codeRules_.qrCodes && EncodeBarcode(BarcodeKind::QrCode, code.text).has_value();
        const double bottom =
            PrintCode(report, qr ? BarcodeKind::QrCode : BarcodeKind::Code128, code.text, height, report.x);
        double below = report.y + (CodeDown() - 1) * RowStep() + (qr ? 0.1 : 0);
        // A QR code on paper stands taller than that room, and one that runs into the next code cannot be scanned:
        // the next line's code starts under it.
        if (qr)
            below = std::max(below, bottom + kCodeAbove - report.LineHeight());
        report.y = std::max(report.y, below);
        report.x += 2;
    }
}

double FabPrinter::PrintCode(Report& report, BarcodeKind kind, const QString& text, int height, double atX) {
    auto symbol = EncodeBarcode(kind, text);
    if (!symbol)
        return report.y;
    // A PDF's ratio across is half the printer's as the settings come, yet its bars are read as the printed ones are:
    // from paper, or from a scan at 150 dpi. So each of its bars takes two of the work bitmap's points, and comes out
    // as wide as on paper. A QR code keeps its size, which the rows below it make room for.
    const bool bars = kind != BarcodeKind::QrCode;
    double across = CodeAcross() * kCodePixel * (bars && !request_.pdfPath.isEmpty() ? 2 : 1);
    const double room = report.PageWidth() - report.margins.right - atX;
    // Digits, as the outlet codes are, take half the width when coded in pairs, and so leave the sketch's
    // dimensions beside them clear.
    if (kind == BarcodeKind::Code128) {
        if (auto pairs = EncodeBarcode(BarcodeKind::Code128Digits, text))
            symbol = std::move(pairs);
    }
    // A code still too long is narrowed to stay on the page, rather than cut off.
    if (kind == BarcodeKind::Code128 && symbol->size.width() * across > room)
        across = std::max(room / symbol->size.width(), 1.0 / 300);
    const QSizeF module = kind == BarcodeKind::QrCode ? QSizeF(across * 2, across * 2)
                                                      : QSizeF(across, height * CodeDown() * kCodeRowPixel);
    // The quiet zone is white already; the bars begin where the code was asked to.
    const double quiet = kind == BarcodeKind::Code128 ? 10 * module.width() : 0;
    const double top = report.y - kCodeAbove;
    DrawBarcode(report, {atX - quiet, top}, module, *symbol);
    report.x = atX + symbol->size.width() * module.width() - quiet;
    return top + symbol->size.height() * module.height();
}

}  // namespace korvel::fab_print
