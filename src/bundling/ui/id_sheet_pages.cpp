#include "bundling/ui/id_sheet_pages.h"

#include <memory>

#include "core/ui/fit_text.h"
#include "platform/report/barcode.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr char kFont[] = "Arial";
/// Below the last label row a sheet keeps this much room for its lower part.
constexpr double kLowerPartRoom = 2.1;
/// Room for a text in either half of the colour box, which is 1.85 inches wide.
constexpr double kHalfBox = 1.75;

/// Between a header rule and the letters beside it, from the rule's middle.
constexpr double kRuleClearance = 0.04;
/// A label whose one line would print smaller than this is broken at its blanks, when that makes it larger.
constexpr int kReadableLabelSize = 12;

int FitSize(const QString& text, double width, double height, int largest) {
    return std::min(largest, FitTextToWidth(text, QFont(kFont), width, height));
}

/// A tenth of an inch under the line just printed, or lower, clear of its letters' tails.
double RuleBelow(const Report& report) {
    return report.y + std::max(0.1, TextExtentOf(QFont(kFont), report.font.size).descent + kRuleClearance);
}

/// A label as it prints in its column: one line, or, when that would be too small to read, its words over two lines
/// that share the height of one.
struct FittedLabel {
    QStringList lines;
    int size = 16;
};

FittedLabel FitLabel(const QString& label, double columnWidth) {
    // Clear of the lines between the columns.
    const double width = columnWidth - 0.06;
    constexpr double kHeight = 0.5;
    constexpr int kLargest = 16;
    FittedLabel best{{label}, FitSize(label, width, kHeight, kLargest)};
    if (best.size >= kReadableLabelSize)
        return best;
    const QStringList words = label.split(' ', Qt::SkipEmptyParts);
    for (qsizetype cut = 1; cut < words.size(); ++cut) {
        const QStringList lines{words.mid(0, cut).join(' '), words.mid(cut).join(' ')};
        const int size =
            std::min(FitSize(lines[0], width, kHeight / 2, kLargest), FitSize(lines[1], width, kHeight / 2, kLargest));
        if (size > best.size)
            best = {lines, size};
    }
    return best;
}

/// The picture keeps its proportions inside the box, from the box's top left corner.
void DrawPicture(Report& report, const QRectF& box, const QImage& picture) {
    if (picture.isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    report.DrawBitmap(QRectF(box.topLeft(), size), picture);
}

class SheetPages {
public:
    SheetPages(const SheetLayout& layout, const std::vector<TagSummary>& bundles)
        : layout_(layout), bundles_(bundles), columnWidth_(kLabelsWidth / layout.columns) {}

    void Print(Report& report) {
        for (std::size_t index = 0; index < bundles_.size(); ++index) {
            if (index > 0)
                report.NewPage();
            PrintBundle(report, bundles_[index]);
        }
    }

    void Header(Report& report) {
        const QrPlacement& qr = layout_.qr;
        const double right = report.PageWidth() - report.margins.right;
        const double left = report.margins.left;
        const double shorter = (qr.scale - 9) * 0.1;
        report.SetFont(kFont, 8);
        report.y = report.margins.top + report.LineHeight();
        report.SetTabs(
            {{report.PageWidth() - report.margins.right - qr.right - 2.3, Justify::Left, left}, {2.0, Justify::Right}});
        // The invitation stands beside the code that leads to the video, and only there.
        if (DrawHelpPicture(report, right - qr.right))
            for (const char* line : {"Please watch a brief video", "on the best way to", "unbundle your project"}) {
                report.PrintCells({"", line});
                report.NewLine();
            }
        report.SetFont(kFont, FitSize(layout_.projectName, right - left, 0.5, 30));
        report.y = report.margins.top + report.LineHeight();
        report.PrintAt(left, layout_.projectName);
        topRule_ = RuleBelow(report);
        report.pen.width = 12;
        report.DrawLine(left, topRule_, right - qr.right - shorter, topRule_);
        report.NewLine();
        report.SetFont(kFont, FitSize(layout_.companyName, kLabelsWidth - report.margins.right, 0.5, 30));
        report.y = std::max(report.y, topRule_ + kRuleClearance + TextExtentOf(QFont(kFont), report.font.size).ascent);
        const double bundleWidth = right - left - kLabelsWidth - qr.right - 0.2 - shorter;
        report.SetTabs({{kLabelsWidth, Justify::Left, left}, {bundleWidth, Justify::Right}});
        report.PrintCell(layout_.companyName);
        // Beside a large help picture placed far in, the word's room is narrower than the company's size needs.
        const double companySize = report.font.size;
        report.font.size = FitSize("BUNDLE", bundleWidth, 0.5, static_cast<int>(companySize));
        report.PrintCell("BUNDLE");
        report.font.size = companySize;
        secondRule_ = RuleBelow(report);
        const bool pictureInTheWay = qr.scale > 9 || qr.right > 1;
        report.DrawLine(left, secondRule_, pictureInTheWay ? right - qr.right - shorter : right, secondRule_);
        report.NewLine();
        report.y += 0.15;
    }

private:
    /// The picture is a tenth of an inch wide for each step of its scale. False when there is none to draw.
    bool DrawHelpPicture(Report& report, double x) const {
        const double width = layout_.qr.scale * 0.1;
        if (!layout_.helpPicture.isNull()) {
            DrawPicture(report, {x, layout_.qr.top, width, width}, layout_.helpPicture);
            return true;
        }
        if (layout_.helpVideo.isEmpty())
            return false;
        const auto symbol = EncodeBarcode(BarcodeKind::QrCode, layout_.helpVideo);
        if (!symbol)
            return false;
        const double module = width / symbol->size.width();
        DrawBarcode(report, {x, layout_.qr.top}, {module, module}, *symbol);
        return true;
    }

    void PrintBundle(Report& report, const TagSummary& bundle) {
        const bool countRows = bundle.Repeated();
        nonWeldedSeen_ = false;
        for (std::size_t first = 0; first < bundle.labels.size(); first += layout_.columns) {
            // The labels that the sheet cannot hold go on a further sheet under the same header.
            if (first > 0 && report.y > report.PageHeight() - report.margins.bottom - kLowerPartRoom) {
                DrawColumnLines(report, lastRowRule_, lastRowRule_);
                report.NewPage();
            }
            PrintLabelRow(report, bundle, first, countRows);
        }
        PrintLowerPart(report, bundle, std::max(report.y - 0.35, secondRule_ + 2.32 + 0.08));
    }

    void PrintLabelRow(Report& report, const TagSummary& bundle, std::size_t first, bool countRows) {
        const int columns = layout_.columns;
        const double left = report.margins.left;
        std::vector<TabStop> tabs(8, {columnWidth_, Justify::Center});
        tabs.front().position = left;
        report.SetTabs(tabs);
        const std::size_t end = std::min(first + columns, bundle.labels.size());
        const double top = report.y;
        double lowest = top;
        for (std::size_t index = first; index < end; ++index) {
            const FittedLabel fitted = FitLabel(bundle.labels[index].label, columnWidth_);
            report.SetFont(kFont, fitted.size);
            const double centre = left + (static_cast<double>(index - first) + 0.5) * columnWidth_;
            // Lines stand about the row's baseline: the room above a row takes half of the second line.
            report.y = top - static_cast<double>(fitted.lines.size() - 1) * report.LineHeight() / 2;
            for (const QString& line : fitted.lines) {
                lowest = std::max(lowest, report.y);
                report.PrintAt(centre, line, Justify::Center);
                report.y += report.LineHeight();
            }
        }
        // A label over two lines makes its row taller.
        report.y = lowest;
        report.SetFont(kFont, 16);
        if (countRows) {
            report.y += 0.25;
            report.ResetTabs();
            for (std::size_t index = first; index < end; ++index) {
                const SheetLabel& label = bundle.labels[index];
                report.PrintCell((label.count < 2 ? QString() : "(" + QString::number(label.count) + ")") + label.mark);
                nonWeldedSeen_ = nonWeldedSeen_ || !label.mark.isEmpty();
            }
        }
        report.y += 0.08;
        report.pen.width = 6;
        report.DrawLine(left, report.y, left + columns * columnWidth_, report.y);
        lastRowRule_ = report.y;
        report.NewLine();
        report.y += 0.08;
    }

    void PrintLowerPart(Report& report, const TagSummary& bundle, double bottom) {
        const double left = report.margins.left;
        const double right = report.PageWidth() - report.margins.right;
        const double x3 = left + layout_.columns * columnWidth_;
        DrawColumnLines(report, bottom, bottom + 1);
        PrintTag(report, bundle.tag, x3, bottom);
        report.SetFont(kFont, 20);
        report.y = bottom - 0.1;
        report.PrintAt(x3 + 3.35, layout_.initials, Justify::Center);
        report.DrawLine(left, bottom, right, bottom);
        DrawPicture(report, {left + 0.1, bottom + 0.08, x3 - 1.7 - left - 0.2, 0.84}, layout_.logo);
        report.DrawLine(x3 - 1.7, bottom, x3 - 1.7, bottom + 1);
        report.y = bottom + 0.45;
        report.PrintAt(x3 - 0.85, "PCS = " + QString::number(bundle.pieces), Justify::Center);
        report.NewLine();
        report.PrintAt(x3 - 0.85, FixedText(bundle.weight + 0.001, 1) + " lbs", Justify::Center);
        PrintColour(report, bundle.Colour(), x3, bottom);
        report.DrawLine(left, bottom + 1, right, bottom + 1);
        report.SetFont(kFont, 20);
        report.y = bottom + 0.45 + 2 * report.LineHeight();
        if (nonWeldedSeen_)
            PrintNonWeldedNote(report, (x3 + right) / 2);
        PrintJobNumber(report, bottom);
        report.SetFont(kFont, 4);
        report.font.rotation = 90;
        report.y = bottom + 0.83;
        report.PrintAt(x3 - 1.72, "V: " + layout_.version);
        report.SetFont(kFont, 20);
    }

    /// The lines between the label columns, and the thick one that parts the labels from the tag.
    void DrawColumnLines(Report& report, double bottom, double tagLineBottom) const {
        const double left = report.margins.left;
        report.pen.width = 6;
        for (int column = 1; column < layout_.columns; ++column)
            report.DrawLine(left + column * columnWidth_, secondRule_, left + column * columnWidth_, bottom);
        report.pen.width = 12;
        const double x3 = left + layout_.columns * columnWidth_;
        report.DrawLine(x3, topRule_, x3, tagLineBottom);
    }

    /// As large as the box between the rules takes it, a long tag lower than a short one.
    void PrintTag(Report& report, const QString& tag, double x3, double bottom) const {
        const int size = FitTextToWidth(tag, QFont(kFont), 3.7, bottom - secondRule_);
        report.SetFont(kFont, size);
        report.y = secondRule_ + (bottom - secondRule_) / 2 + 0.75 - (152.0 - size) / 180;
        report.PrintAt(x3 + 1.85, tag, Justify::Center);
    }

    /// With the job's tag colour the box shows it beside the bundle's colour code, each under its heading.
    void PrintColour(Report& report, const QString& colorCode, double x3, double bottom) const {
        if (layout_.colorText.isEmpty()) {
            report.SetFont(kFont, FitSize(colorCode, 3.7, 1, 48));
            report.y = bottom + 0.75;
            report.PrintAt(x3 + 1.85, colorCode, Justify::Center);
            return;
        }
        report.DrawLine(x3 + 1.85, bottom, x3 + 1.85, bottom + 1);
        report.y = bottom + 0.45;
        report.PrintAt(x3 + 0.925, "Tag Color", Justify::Center);
        report.PrintAt(x3 + 2.775, "Color Code", Justify::Center);
        report.NewLine();
        // Each in its half of the box: the colours of a bundle of several would run into the tag colour.
        const auto printFitted = [&](double centre, const QString& text) {
            const double size = report.font.size;
            report.font.size = FitSize(text, kHalfBox, 0.5, static_cast<int>(size));
            report.PrintAt(centre, text, Justify::Center);
            report.font.size = size;
        };
        printFitted(x3 + 0.925, layout_.colorText);
        printFitted(x3 + 2.775, colorCode);
    }

    void PrintNonWeldedNote(Report& report, double centre) const {
        report.SetFont(kFont, 12);
        const QString star = "*";
        const QString note = " = Non-Welded";
        const double start = centre - (report.TextWidth(star) + report.TextWidth(note)) / 2;
        report.y += 0.18;
        report.PrintAt(start, star);
        report.y -= 0.03;
        report.PrintAt(start + report.TextWidth(star), note);
        report.y -= 0.15;
    }

    void PrintJobNumber(Report& report, double bottom) const {
        const double left = report.margins.left;
        const double right = report.PageWidth() - report.margins.right;
        const double lowest = report.PageHeight() - report.margins.bottom;
        const double room = lowest - (bottom + 1);
        report.SetFont(kFont, FitTextToWidth(layout_.jobNumber, QFont(kFont), right - left - 0.5, room));
        report.y = std::min(bottom + 3.75, lowest);
        report.PrintAt((left + right) / 2, layout_.jobNumber, Justify::Center);
    }

    const SheetLayout& layout_;
    const std::vector<TagSummary>& bundles_;
    const double columnWidth_;
    double topRule_ = 0;
    double secondRule_ = 0;
    double lastRowRule_ = 0;  ///< Under the last row of labels printed.
    bool nonWeldedSeen_ = false;
};

}  // namespace

ReportDefinition IdSheetReport(const SheetLayout& layout, const std::vector<TagSummary>& bundles) {
    auto pages = std::make_shared<SheetPages>(layout, bundles);
    return {.title = "Bundling ID",
            .margins = {0.25, 0.25, 0.25, 0.25},
            .landscape = true,
            .print = [pages](Report& report) { pages->Print(report); },
            .header = [pages](Report& report) { pages->Header(report); }};
}

int SmallestLabelSize(const TagSummary& bundle, int columns) {
    int smallest = 16;
    for (const SheetLabel& label : bundle.labels)
        smallest = std::min(smallest, FitLabel(label.label, kLabelsWidth / columns).size);
    return smallest;
}

}  // namespace korvel
