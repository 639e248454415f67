// The pictures of the assemblies that a section of the fabrication report named, on pages after it.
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

// Print calls this before each pass that is not one of near-end welds, so that a section's picture
// pages do not repeat the assemblies of an earlier one. Without a diagram database it does
// nothing.
void FabPrinter::ClearDiagrams() const {
    if (Diagrams())
        Diagrams()->Execute("DELETE FROM Images");
}

// The test handed over loads the picture through the same DiagramOf that later prints it, so both
// agree on which images can be shown.
void FabPrinter::RecordDiagram(const QString& abbr) const {
    if (Diagrams())
        AppendSketchImage(db_, abbr, [this](const QString& image) { return DiagramOf(image).has_value(); });
}

std::optional<QImage> FabPrinter::DiagramOf(const QString& image) const {
    const auto icon = LoadUserBitmap(context_.folders, image);
    if (!icon)
        return std::nullopt;
    // The last size the icon lists is taken; an icon that lists none is drawn into a square of
    // kDiagramPixels.
    const QList<QSize> sizes = icon->availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(kDiagramPixels, kDiagramPixels) : sizes.back();
    return icon->pixmap(size).toImage();
}

void FabPrinter::PrintAssemblyDiagrams(Report& report) {
    if (!Diagrams())
        return;
    // An empty list returns before the NewPage below, so a section that named no assemblies adds
    // no blank page.
    const Rows images = Diagrams()->Query("SELECT * FROM Images ORDER BY ID");
    if (images.empty())
        return;
    const Scoped diagrams(printingDiagrams_, true);
    report.NewPage();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Row& image = images[i];
        const auto picture = DiagramOf(image.Trimmed("Image"));
        if (!picture)
            continue;
        // Whole lines only: a picture 400 pixels high counts as 22 lines of eighteen pixels.
        const int lines = picture->height() / kDiagramPixelsPerLine;
        if (report.y + lines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewPage();
        // A line of text for every eighteen pixels, as the pictures were drawn for.
        const double inches = picture->height() / (kDiagramPixelsPerLine * report.linesPerInch);
        // The width keeps the picture's proportions: at 6 lines to the inch, 360 by 180 pixels
        // come out 3.33 inches wide and 1.67 high.
        report.DrawBitmap(QRectF(5.0, report.y, inches * picture->width() / picture->height(), inches), *picture);
        report.NewLine(2);
        report.font.bold = true;
        const QString abbr = image.Trimmed("Abbr");
        const int branch = context_.job.currentBranchIndex;
        report.Print(abbr + ":  " + db_.Abbrs().GetAbbrDescSuffix(db_.Abbrs().NormalizeAbbr(abbr, branch), branch));
        report.NewLine();
        // With quantities off, the list holds the assembly's standing parts in their own numbers,
        // neither multiplied by a row's quantity nor extended for long rods.
        const int components =
            PrintAssemblyComponents(db_, report, diagramRow_, abbr, takeouts_, {false, false, false});
        // The caption and parts have used three lines and one for each part, and blank lines make
        // up the rest of the picture's height. With 22 lines and 5 parts, 14 are skipped; a list
        // as long as the picture skips none, and nothing follows the last picture.
        if (i + 1 < images.size() && lines - components - 4 >= 0)
            report.NewLine(lines - components - 3);
    }
}

}  // namespace korvel::fab_print
