/*
 * Prints table cells and brings a text that is too wide into its column, first with a smaller
 * font, then by wrapping, and in the last resort with a cut and a warning. Fit is measured through
 * the report in its current font, so the size is changed before measuring, and the cell's printing
 * puts it back. A wrapped cell prints its first line at once and keeps the rest: the caller stores
 * the returned count in wrapLineCount, ends the row and calls ReportPrintContinuation.
 */
#include "core/ui/report_cells.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "platform/report/report.h"
#include "platform/system/scoped.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kMostShrinkSteps = 7;
constexpr int kWrappedSteps = 1;
constexpr int kUnbreakableSteps = 3;
/// Shrinking stops here: a smaller text could not be read on the page, so it is cut instead.
constexpr double kSmallestReadable = 5;

bool Fits(const Report& report, const QString& text, double width) {
    return report.Truncate(text, width).size() == text.size();
}

/// Never below what can be read, nor larger than it was.
double Smaller(double size, int steps) {
    // The sign is set aside for the arithmetic and then put back, so -8 less one step is -7. A
    // size of 6 less three steps stops at 5, and a size of 4, already below the limit, stays 4.
    const double points = std::abs(size);
    return std::copysign(std::max(points - steps, std::min(points, kSmallestReadable)), size);
}

QStringList SplitAtBlanks(const Report& report, QString rest, double width) {
    QStringList lines;
    while (!Fits(report, rest, width)) {
        // A word longer than the column is broken where the column ends, so that the cell cuts nothing off it.
        const qsizetype fitting = std::max<qsizetype>(report.Truncate(rest, width).size(), 1);
        // The search starts just past the fitting piece, so a word that exactly fills the column
        // stays whole: with five characters fitting, "steel pipe" gives "steel" and "pipe".
        // Without a blank the cut falls at the fitting length, which is at least one character so
        // that the loop moves on.
        const qsizetype blank = rest.lastIndexOf(' ', fitting);
        const qsizetype length = blank > 0 ? blank : fitting;
        lines << rest.left(length).trimmed();
        rest = rest.mid(length).trimmed();
    }
    if (!rest.isEmpty())
        lines << rest;
    return lines;
}

}  // namespace

// Leaves the reduced size in the report's font; restoring it is up to the caller.
void ShrinkToFit(Report& report, const QString& text, double width) {
    const double size = report.font.size;
    for (int steps = 1; steps <= kMostShrinkSteps && !Fits(report, text, width); ++steps)
        report.font.size = Smaller(size, steps);
}

void ReportCells::ReportSkipColumns(int count) {
    for (int column = 0; column < count; ++column)
        report_.PrintCell({});
}

int ReportCells::ReportPrintLeftAfter(int skipped, const QString& text) {
    ReportSkipColumns(skipped);
    return PrintNext(text, true);
}

void ReportCells::ReportPrintLnAfter(int skipped, const QString& text) {
    report_.Print(QString(skipped + 1, '\t') + text);
}

void ReportCells::ReportPrintCenterAfter(int skipped, const QString& text) {
    ReportSkipColumns(skipped);
    PrintNext(text, false);
}

int ReportCells::PrintNext(const QString& text, bool wrap) {
    if (const auto width = report_.NextCellWidth())
        return ReportPrintWrapped(text, wrap, *width);
    report_.PrintCell(text);
    return 1;
}

int ReportCells::ReportPrintWrapped(const QString& text, bool wrap, double width) {
    QString cell = text.contains("\r\n") ? text.section("\r\n", 0, 0).trimmed() : text;
    const double size = report_.font.size;
    const Scoped keptSize(report_.font.size, size);
    ShrinkToFit(report_, cell, width);

    int lines = 1;
    if (wrap && !Fits(report_, cell, width)) {
        if (cell.trimmed().contains(' ')) {
            // Wrapping starts over at one point below the original size, not at the shrunken size,
            // since the extra lines now make the room. The size is kept for the continuation
            // lines.
            report_.font.size = wrapFontSize_ = Smaller(size, kWrappedSteps);
            wrapLines_ = SplitAtBlanks(report_, cell.trimmed(), width);
            cell = wrapLines_.first();
            lines = static_cast<int>(wrapLines_.size());
        } else {
            report_.font.size = Smaller(size, kUnbreakableSteps);
        }
    }
    if (!Fits(report_, cell, width))
        WarnOfTruncation(cell);
    report_.PrintCell(cell);
    return lines;
}

// The count, not the stored list, tells whether lines are left, because the list may still hold
// those of an earlier cell. A count of 3 prints the second and third line, 0 or 1 prints none, and
// taking the count resets it to 0.
void ReportCells::ReportPrintContinuation(int tabs) {
    // Copied, because the header of a page that begins meanwhile may wrap cells, and set a font, of its own.
    const QStringList lines = wrapLines_.mid(1, std::max(std::exchange(wrapLineCount, 0) - 1, 0));
    const Scoped keptFont(report_.font, report_.font);
    ReportFont wrapFont = report_.font;
    wrapFont.size = wrapFontSize_;
    for (const QString& line : lines) {
        report_.font = wrapFont;
        report_.Print(QString(tabs, '\t') + line);
        report_.NewLine();
    }
}

void ReportCells::WarnOfTruncation(const QString& text) {
    // The flag is raised only while the warning is turned on, and before the boxes open, so that
    // further cuts stay silent.
    if (!context_.report.warnDefaultPrinter || std::exchange(context_.output.truncationWarned, true))
        return;
    context_.report.warnDefaultPrinter =
        MessageBoxTop(context_.prompts,
                      "Make sure your Windows default printer is one that prints normal text.\r\n"
                      "(This warning can be turned off in Report Options, General tab)\r\n"
                      "Discontinue future warnings permanently?",
                      "Printer not printing data correctly", Buttons::YesNo, BoxIcon::Question) == Answer::No;
    TimedInfo(context_.prompts, "Some columns widths were not wide enough to show all of the value (e.g. " + text + ")",
              "Truncated data");
    ShowInfo(context_.prompts,
             "You will need to restart " + context_.program.appTitle + " after setting a default printer",
             "Program restart will be required");
}

}  // namespace korvel
