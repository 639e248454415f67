// Prints a table's cells so that nothing is lost: a text too wide for its column is made smaller, then wrapped.
#pragma once

#include <QStringList>

namespace korvel {

class Report;
struct Context;

/// Makes the font smaller a point at a time, at most seven and never below five, until `text` fits in `width`.
void ShrinkToFit(Report& report, const QString& text, double width);

class ReportCells {
public:
    ReportCells(const Context& context, Report& report) : context_(context), report_(report) {}

    void ReportSkipColumns(int count);

    /// Shrinks and wraps. The result is the number of lines: keep it in `wrapLineCount` to have the others printed.
    int ReportPrintLeft(const QString& text) { return ReportPrintLeftAfter(0, text); }
    int ReportPrintLeftAfter(int skipped, const QString& text);
    /// From the start of the next column, however long.
    void ReportPrintLn(const QString& text) { ReportPrintLnAfter(0, text); }
    void ReportPrintLnAfter(int skipped, const QString& text);
    /// Shrinks a point at a time, at most seven and never below five, but never wraps: what still does not fit is
    /// cut to its column, and the first cut of a report is warned of. Like the others, it is justified by its tab stop.
    void ReportPrintCenter(const QString& text) { ReportPrintCenterAfter(0, text); }
    void ReportPrintCenterAfter(int skipped, const QString& text);

    int ReportPrintWrapped(const QString& text, bool wrap, double width);
    /// After the row's new line: the rest of the last wrapped cell, under the column of that number (from 1).
    void ReportPrintContinuation(int tabs);

    int wrapLineCount = 0;

private:
    int PrintNext(const QString& text, bool wrap);
    void WarnOfTruncation(const QString& text);

    const Context& context_;
    Report& report_;
    QStringList wrapLines_;
    double wrapFontSize_ = 0;
};

}  // namespace korvel
