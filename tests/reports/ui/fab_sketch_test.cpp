#include "reports/ui/fab_sketch.h"

#include <gmock/gmock.h>

#include "kit/scratch_folder.h"
#include "kit/ui/printed.h"
#include "platform/report/outputs.h"
#include "platform/report/report.h"
#include "platform/system/processes.h"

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
    EXPECT_EQ(Printed(document.pages[0], "Tee").y, 2 + 8 * u);
    const ScratchFolder folder;
    WritePdf(document, folder.Path("Sketch.pdf"));
    const QImage page = QImage::fromData(RunProcess({"pdftoppm", {"-r", "200", folder.Local("Sketch.pdf")}}).output);
    // The tee's flat top, nine units above the base line, between its branch's sides; the caller's pen is back.
    const auto dark = [&](double x, double y) { return qGray(page.pixel(qRound(x * 200), qRound(y * 200))) < 128; };
    EXPECT_TRUE(dark(place.rightX + 19 * u - 9.5 * u, 2 - 9 * u));
    EXPECT_FALSE(dark(place.rightX + 19 * u - 9.5 * u, 2 - 7 * u));
    EXPECT_EQ(document.pages[0].marks.size(), 5U + 2 + 1);
}

}  // namespace
}  // namespace korvel
