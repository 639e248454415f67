// The page engine: a report is code that prints at a moving position, as on a typewriter.
//
//     const ReportDocument document = ComposeReport({
//         .title = "Pipe Tally",
//         .print = [&](Report& report) {
//             report.SetTabs({{0.5, Justify::Right}, {3}});
//             report.PrintCells({"12", " Sch 40 pipe"});
//             report.NewLine();
//         },
//         .footer = [](Report& report) { report.PrintFooter("Page " + QString::number(report.PageNumber())); },
//     });
//
// All measures are inches from the page's top left corner, and Y is the baseline of the text.
// To print into another module's report, take its `Report&`. The outputs are in outputs.h.
#pragma once

#include <QStringList>
#include <functional>
#include <map>

#include "platform/report/document.h"

namespace korvel {

class Report;

enum class Justify { Left, Center, Right };

struct TabStop {
    double width = 0;
    Justify justify = Justify::Left;
    /// Without one, the stop begins where the one before it ends; the first, at the left margin.
    std::optional<double> position = {};
};

struct ReportDefinition {
    QString title;  ///< Of the print job and the PDF.
    PageMargins margins = {};
    bool landscape = false;  ///< The paper is 8.5 by 11 inches.
    std::function<void(Report&)> print = {};
    /// Begins every page. The position, font and tabs that it leaves are those that the page goes on with.
    std::function<void(Report&)> header = {};
    /// Ends every page. Its font, tabs and pen do not outlast it.
    std::function<void(Report&)> footer = {};
};

/// Runs the events. Whatever they throw passes through.
ReportDocument ComposeReport(const ReportDefinition& definition);

class Report {
public:
    // The page. The first baseline is one line below the top margin.
    double PageWidth() const { return document_.paper.width(); }
    double PageHeight() const { return document_.paper.height(); }
    int PageNumber() const { return static_cast<int>(document_.pages.size()); }
    void SetTitle(const QString& title) { document_.title = title; }
    /// May be called from the header. A page that `NewLine` has only just begun is begun again, not left empty.
    void NewPage();
    /// `NewLine` began this page, and nothing has been printed on it since its header.
    bool OnlyHeaded() const { return onUnusedOverflow_; }
    /// Back to the left margin and the first tab stop, one line down. Outside the header and the footer, a line
    /// that would fall on the footer line or in the bottom margin begins a new page.
    void NewLine(int count = 1);
    /// One line at `linesPerInch`, or the font's size when that is more.
    double LineHeight() const;
    /// From the baseline down to the bottom margin.
    double RoomLeft() const { return PageHeight() - margins.bottom - y; }

    // Fonts. Sets are numbered freely; restoring one that was never saved changes nothing.
    /// A plain, black, upright font.
    void SetFont(const QString& name, double size) { font = {name, size}; }
    void SaveFont(int set) { savedFonts_[set] = font; }
    void RestoreFont(int set);
    double TextWidth(const QString& text) const;
    /// As much of the text as fits.
    QString Truncate(const QString& text, double width) const;

    // Tab stops. Setting or restoring them starts again before the first.
    void SetTabs(const std::vector<TabStop>& stops);
    void AddTab(TabStop stop);
    void ClearTabs() { SetTabs({}); }
    void ResetTabs() { nextTab_ = 0; }
    void SaveTabs(int set) { savedTabs_[set] = tabs_; }
    void RestoreTabs(int set);
    /// The width of the cell that `PrintCell` would fill; nothing after the last stop.
    std::optional<double> NextCellWidth() const;

    // Text. Each leaves X at the end of what it printed.
    /// At the position, uncut. A tab character moves to the left edge of the next stop, a line break to a new line.
    void Print(const QString& text);
    void PrintAt(double atX, const QString& text, Justify justify = Justify::Left);
    /// Into the next stop, justified by it and cut to its width. After the last stop: at the position, uncut.
    void PrintCell(const QString& text);
    void PrintCells(const QStringList& texts);
    /// Wrapped at blanks between two positions, each line followed by `NewLine`.
    void PrintBlock(const QString& text, double left, double right);
    /// Moves to the footer line, whose baseline is the bottom margin, and justifies between the side margins.
    void PrintFooter(const QString& text, Justify justify = Justify::Left);

    // Drawing, with `pen`. None of it moves the text position.
    void MoveTo(double toX, double toY) { penPosition_ = {toX, toY}; }
    void LineTo(double toX, double toY);
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawPolyline(const QPolygonF& points);
    void DrawEllipse(const QRectF& box, std::optional<QColor> fill = {});
    void DrawRing(QPointF centre, double radius, std::optional<QColor> fill = {});
    void FillRectangle(const QRectF& box, const QColor& color);
    /// As many filled rectangles, one mark for all.
    void FillRectangles(std::vector<QRectF> boxes, const QColor& color);
    /// From its top left corner, each pixel so many dots wide and high.
    void DrawBitmap(QPointF corner, double scaleX, double scaleY, const QImage& image);
    void DrawBitmap(const QRectF& box, const QImage& image);

    double x = 0;
    double y = 0;
    PageMargins margins;
    double linesPerInch = 6;
    ReportFont font;
    ReportPen pen;

private:
    friend ReportDocument ComposeReport(const ReportDefinition& definition);
    explicit Report(const ReportDefinition& definition);
    Report(const Report&) = delete;

    void BeginPage();
    void EndPage();
    /// The last page is finished.
    void KeepPage();
    void Put(const QString& text);
    void Add(PageMark mark);

    const ReportDefinition& definition_;
    ReportDocument document_;
    std::vector<TabStop> tabs_;
    std::size_t nextTab_ = 0;
    std::map<int, std::vector<TabStop>> savedTabs_;
    std::map<int, ReportFont> savedFonts_;
    QPointF penPosition_;
    int openHeaders_ = 0;
    bool inFooter_ = false;
    bool onUnusedOverflow_ = false;  ///< `NewLine` began this page, and it has only its header.
};

}  // namespace korvel
