/*
 * Runs a report's events and records what they print as marks on pages. The text and drawing
 * methods work out places in inches and hand each mark to Add, which puts it on the last page, the
 * only one still open. NewLine turns the page when the room runs out, so the footer and the next
 * header can run in the middle of a print event; the font, tabs and position may differ
 * afterwards.
 */
#include "platform/report/report.h"

#include <QtMath>

#include "platform/report/typefaces.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"

namespace korvel {
namespace {

constexpr QSizeF kLetter(8.5, 11);
/// Sums of sixths and tenths are not exact; nothing may turn on less than this.
constexpr double kSlack = 1e-6;
// A header that calls NewPage starts another header inside itself; this limit turns endless
// nesting into an error.
constexpr int kMostOpenHeaders = 8;

double StartOf(double left, double right, double textWidth, Justify justify) {
    switch (justify) {
        case Justify::Center: return (left + right - textWidth) / 2;
        case Justify::Right: return right - textWidth;
        default: return left;
    }
}

/// A stray line break or tab in a stored value must not throw a row out of its columns.
QString OnOneLine(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) < ' ')
            text[i] = ' ';
    }
    return text;
}

}  // namespace

ReportDocument ComposeReport(const ReportDefinition& definition) {
    Report report(definition);
    report.BeginPage();
    if (definition.print)
        definition.print(report);
    report.EndPage();
    report.KeepPage();
    return std::move(report.document_);
}

Report::Report(const ReportDefinition& definition)
    : margins(definition.margins),
      definition_(definition),
      document_{definition.title, definition.landscape ? kLetter.transposed() : kLetter, {}} {}

// Does nothing before the first page. After NewPage has dropped a page, the one before it comes
// through here a second time.
void Report::KeepPage() {
    // A report keeps every page until it is written: a finished page keeps its marks packed.
    if (!document_.pages.empty())
        document_.pages.back().Finish();
}

void Report::BeginPage() {
    if (openHeaders_ == kMostOpenHeaders)
        throw Error("The page header does not fit on a page.");
    KeepPage();
    document_.pages.emplace_back();
    onUnusedOverflow_ = false;
    x = margins.left;
    y = margins.top + 1 / linesPerInch;
    ResetTabs();
    // While the count is above zero, NewLine does not turn the page, so a header too long for the
    // page cannot start itself again that way.
    const Scoped open(openHeaders_, openHeaders_ + 1);
    if (definition_.header)
        definition_.header(*this);
}

void Report::EndPage() {
    if (!definition_.footer)
        return;
    const Scoped footer(inFooter_, true);
    // Without these, a small footer font would carry over into the next page's header. The
    // position needs no keeping, since BeginPage sets it.
    const Scoped keptFont(font, font);
    const Scoped keptPen(pen, pen);
    const Scoped keptTabs(tabs_, tabs_);
    definition_.footer(*this);
}

void Report::NewPage() {
    if (inFooter_)
        return;
    // If NewLine has just turned from page 2 to page 3 and the report then asks for a new page,
    // page 3 is dropped without a footer and begun again under the same number.
    if (onUnusedOverflow_)
        document_.pages.pop_back();
    else
        EndPage();
    BeginPage();
}

void Report::NewLine(int count) {
    for (int line = 0; line < count; ++line) {
        x = margins.left;
        y += LineHeight();
        ResetTabs();
        // With half-inch margins, letter paper and six lines to the inch, the last baseline is
        // 10.333 when a footer is to print at 10.5; without a footer, lines go down to 10.5
        // itself.
        const double footerRoom = definition_.footer ? 1 / linesPerInch : 0;
        if (openHeaders_ == 0 && !inFooter_ && RoomLeft() < footerRoom - kSlack) {
            NewPage();
            // Set only after NewPage returns, because the header's own marks clear it in Add.
            onUnusedOverflow_ = true;
        }
    }
}

double Report::LineHeight() const {
    // At six lines to the inch, 10 points still take 1/6 inch, while 18 points take 1/4.
    return std::max(1 / linesPerInch, std::abs(font.size) / 72);
}

void Report::RestoreFont(int set) {
    if (const auto saved = savedFonts_.find(set); saved != savedFonts_.end())
        font = saved->second;
}

double Report::TextWidth(const QString& text) const {
    return WidthOfText(text, font);
}

QString Report::Truncate(const QString& text, double width) const {
    if (TextWidth(text) <= width + kSlack)
        return text;
    qsizetype length = 0;
    for (double used = 0; length < text.size(); ++length) {
        used += TextWidth(text.at(length));
        if (used > width + kSlack)
            break;
    }
    return text.left(length);
}

void Report::SetTabs(const std::vector<TabStop>& stops) {
    tabs_.clear();
    ResetTabs();
    for (const TabStop& stop : stops)
        AddTab(stop);
}

void Report::AddTab(TabStop stop) {
    // Settled here, so that Print and PrintCell can read the position of any stored stop without a
    // test. A margin changed later does not move the stop.
    if (!stop.position)
        stop.position = tabs_.empty() ? margins.left : *tabs_.back().position + tabs_.back().width;
    tabs_.push_back(stop);
}

void Report::RestoreTabs(int set) {
    if (const auto saved = savedTabs_.find(set); saved != savedTabs_.end())
        SetTabs(saved->second);
}

std::optional<double> Report::NextCellWidth() const {
    return nextTab_ < tabs_.size() ? std::optional(tabs_[nextTab_].width) : std::nullopt;
}

void Report::Print(const QString& text) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            continue;
        Put(text.mid(start, i - start));
        start = i + 1;
        if (text[i] == '\n')
            NewLine();
        else if (text[i] == '\t' && nextTab_ < tabs_.size())
            x = *tabs_[nextTab_++].position;
    }
    Put(text.mid(start));
}

void Report::PrintAt(double atX, const QString& text, Justify justify) {
    const QString line = OnOneLine(text);
    x = StartOf(atX, atX, TextWidth(line), justify);
    Put(line);
}

void Report::PrintCell(const QString& text) {
    QString line = OnOneLine(text);
    if (nextTab_ < tabs_.size()) {
        // The stop is used up even by an empty text, which keeps later cells in their columns.
        const TabStop& stop = tabs_[nextTab_++];
        line = Truncate(line, stop.width);
        x = StartOf(*stop.position, *stop.position + stop.width, TextWidth(line), stop.justify);
    }
    Put(line);
}

void Report::PrintCells(const QStringList& texts) {
    for (const QString& text : texts)
        PrintCell(text);
}

void Report::PrintBlock(const QString& text, double left, double right) {
    // A page may turn in the middle, and its header leaves a font of its own.
    const ReportFont blockFont = font;
    for (const QString& paragraph : QString(text).remove('\r').split('\n')) {
        QString rest = OnOneLine(paragraph);
        do {
            // At least one character is taken, or a column narrower than a letter would never get
            // to the end of the text.
            qsizetype length = std::max<qsizetype>(Truncate(rest, right - left).size(), 1);
            // The search starts at the first character that does not fit, so with room for five,
            // "steel pipe" breaks after "steel". A blank at index 0 is no break, as it would leave
            // an empty line and no progress; a word without a blank before the limit is cut.
            if (const qsizetype blank = rest.lastIndexOf(' ', length); length < rest.size() && blank > 0)
                length = blank;
            PrintAt(left, rest.left(length));
            NewLine();
            font = blockFont;
            rest = rest.mid(length).trimmed();
        } while (!rest.isEmpty());
    }
}

void Report::PrintFooter(const QString& text, Justify justify) {
    y = PageHeight() - margins.bottom;
    // With no width, StartOf gives the edge or middle itself: 0.5, 4.25 or 8 on letter paper with
    // half-inch margins. PrintAt then justifies the text about that point.
    PrintAt(StartOf(margins.left, PageWidth() - margins.right, 0, justify), text, justify);
}

void Report::Put(const QString& text) {
    if (text.isEmpty())
        return;
    Add(TextMark{text, x, y, font});
    // Only the horizontal share counts: text turned by 60 degrees moves X by half its width, and Y
    // stays as it was.
    x += TextWidth(text) * std::cos(qDegreesToRadians(font.rotation));
}

void Report::Add(PageMark mark) {
    document_.pages.back().Add(std::move(mark));
    // Every mark passes through here, so any text or drawing makes the page count as used; an
    // empty text stops in Put and does not.
    onUnusedOverflow_ = false;
}

void Report::LineTo(double toX, double toY) {
    DrawPolyline(QList<QPointF>{penPosition_, {toX, toY}});
    MoveTo(toX, toY);
}

void Report::DrawLine(double x1, double y1, double x2, double y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void Report::DrawPolyline(const QPolygonF& points) {
    Add(LineMark{points, pen});
}

void Report::DrawEllipse(const QRectF& box, std::optional<QColor> fill) {
    Add(ShapeMark{ShapeMark::Kind::Ellipse, box.normalized(), pen, fill});
}

void Report::DrawRing(QPointF centre, double radius, std::optional<QColor> fill) {
    DrawEllipse({centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)}, fill);
}

void Report::FillRectangle(const QRectF& box, const QColor& color) {
    Add(ShapeMark{ShapeMark::Kind::Rectangle, box.normalized(), std::nullopt, color});
}

void Report::FillRectangles(std::vector<QRectF> boxes, const QColor& color) {
    // An empty mark would make a page that has only its header count as used.
    if (boxes.empty())
        return;
    for (QRectF& box : boxes)
        box = box.normalized();
    Add(BarsMark{std::move(boxes), color});
}

void Report::DrawBitmap(QPointF corner, double scaleX, double scaleY, const QImage& image) {
    DrawBitmap({corner, QSizeF(image.width() * scaleX, image.height() * scaleY) / kReportDpi}, image);
}

void Report::DrawBitmap(const QRectF& box, const QImage& image) {
    // An image that failed to load is null and leaves no mark.
    if (!image.isNull())
        Add(BitmapMark{image, box});
}

}  // namespace korvel
