/*
 * Draws pipe sketches into reports, writes them to PDF and checks the result from outside with the
 * command-line tools of Poppler. One test turns the page into pixels and looks at two points of
 * it; the other reads the word boxes and compares them with the layout that was drawn. Report
 * positions are in inches, so both convert: inches times 200 for pixels, times 72 for PDF points.
 */
#include "reports/ui/fab_sketch.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include "kit/scratch_folder.h"
#include "kit/ui/printed.h"
#include "platform/report/outputs.h"
#include "platform/report/report.h"
#include "platform/system/processes.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

constexpr double u = kSketchUnit;

TEST(FabSketch, DrawsAFittingWithHeavyBendsAndItsWordsBesideIt) {
    const FittingPlace place{.leftX = 1.2, .rightX = 7.2, .baseY = 2};
    const auto draw = [&](Report& report) {
        report.pen.width = 8;
        DrawStrokes(report, EndFittingStrokes(EndFitting::TeeUp, PipeEnd::Right, Facing::Towards, place));
        PrintFittingLabel(report, {"Weld", "Tee"}, place.rightX + 22 * u, place.baseY);
        report.pen.width = 1;
        report.DrawLine(1, 3, 2, 3);
    };
    const ReportDocument document = ComposeReport({.title = "Sketch", .print = draw});
    // y grows down the page, so the label's second word stands eight units below the base line.
    EXPECT_EQ(Printed(document.pages[0], "Tee").y, 2 + 8 * u);
    const ScratchFolder folder;
    WritePdf(document, folder.Path("Sketch.pdf"));
    const QImage page = QImage::fromData(RunProcess({"pdftoppm", {"-r", "200", folder.Local("Sketch.pdf")}}).output);
    // The tee's flat top, nine units above the base line, between its branch's sides; the caller's pen is back.
    const auto dark = [&](double x, double y) { return qGray(page.pixel(qRound(x * 200), qRound(y * 200))) < 128; };
    // Both points lie 19 - 9.5 = 9.5 units right of the fitting. The second, two units lower, must
    // be blank: a stroke thick enough to fill the branch would fail there.
    EXPECT_TRUE(dark(place.rightX + 19 * u - 9.5 * u, 2 - 9 * u));
    EXPECT_FALSE(dark(place.rightX + 19 * u - 9.5 * u, 2 - 7 * u));
    EXPECT_EQ(document.pages[0].Marks().size(), 5U + 2 + 1);
}

TEST(FabSketch, TheRunningLengthsStandWhereTheLayoutPutThem) {
    SketchRow row;
    row.piece.length = row.piece.storedInches = 240;
    for (const auto& [running, orien] : {std::pair{30.0F, "1"}, {120.0F, "2"}, {200.0F, "3"}}) {
        row.piece.outlets.push_back({.running = running,
                                     .runningText = InchesToFeetInchesText(running, FractionMode::Quarter),
                                     .feet = "2",
                                     .inches = "6",
                                     .orien = orien});
        row.texts.push_back({"P", {0, "1", "POL", " (Up)"}});
    }
    row.left = {.code = "", .weldAbbr = "WT", .picture = "T", .orien = "1.5"};
    row.right = {.code = "T"};
    row.bandTop = 2;
    const SketchLayout layout = LayOutSketch(row, {.evenSpacing = false}, SketchTextWidth, {});
    const ReportDocument document =
        ComposeReport({.title = "Sketch", .print = [&](Report& report) { DrawSketchLayout(report, layout); }});
    const ScratchFolder folder;
    WritePdf(document, folder.Path("Sketch.pdf"));
    const QString boxes = RunProcess({"pdftotext", {"-bbox", folder.Local("Sketch.pdf"), "-"}}).output;
    for (const PlacedText& placed : layout.texts) {
        // pdftotext boxes each word by itself, so a text with a blank in it could not be found
        // whole.
        if (placed.y < layout.runY - 1e-9 || placed.text.contains(' '))
            continue;
        const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">)re" +
                                      QRegularExpression::escape(placed.text.toHtmlEscaped()) + "<");
        // The same length may stand in the "Between" row too: the one in the "Run" row is where the layout put it.
        bool placedThere = false;
        for (const auto& found : word.globalMatch(boxes)) {
            // The box's bottom lies 0.212 of the type size below the text's y: for 10-point type
            // that is 2.12 points, or 0.029 inch.
            placedThere |= std::abs(found.captured(1).toDouble() / 72 - placed.x) < 0.01 &&
                           std::abs(found.captured(3).toDouble() / 72 - (placed.y + 0.212 * placed.points / 72)) < 0.01;
        }
        EXPECT_TRUE(placedThere) << placed.text.toStdString();
    }
}

}  // namespace
}  // namespace korvel
