/*
 * Copies the current pipe and its outlets out of the job, then works out where each outlet's
 * symbol stands in a sketch of a given width. `SketchOfCurrentLine` needs a current line;
 * `OutletPositions` needs only the copy. Positions are first put to scale, then spread to the
 * right, and last pulled back if they run past the end.
 */
#include "listing/aids/weld_sketch.h"

#include "core/context.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {

namespace {

constexpr int kSpacing = 20;

/// Outlets at one place stay stacked.
void SpreadCrowded(std::vector<int>& x) {
    // Goes from left to right and measures against neighbours that have already moved, so it
    // counts on rising positions. From 10, 15, 15, 50 it makes 10, 30, 30, 50: the pair moves
    // together, and 50 is then just far enough away.
    for (std::size_t j = 1; j < x.size(); ++j) {
        if (x[j] - x[j - 1] >= kSpacing || x[j] == x[j - 1])
            continue;
        const int moved = x[j - 1] + kSpacing;
        if (j + 1 < x.size() && x[j] == x[j + 1])
            x[j++] = moved;
        x[j] = moved;
    }
}

void PullBackOverflow(std::vector<int>& x, int rightEnd) {
    if (x.empty() || x.back() <= rightEnd - kSketchSymbolSize / 2.0 || x.front() < kSpacing)
        return;
    int shift = x.back() - rightEnd + kSketchSymbolSize / 2;
    if (x.front() - shift < kSpacing)
        shift = kSpacing;
    // Every symbol moves by the same amount, which keeps the gaps that the spreading made.
    for (int& position : x)
        position -= shift;
}

}  // namespace

SketchedPipe SketchOfCurrentLine(const JobSession& job) {
    const Row& line = job.lines.Current();
    const FractionMode mode = job.context.fractionMode;
    SketchedPipe pipe{CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), mode), {}, line[Line::Label], {}};
    // A pipe without length is returned without outlets, so `OutletPositions` never divides by its
    // zero length.
    if (pipe.inches <= 0.01)
        return pipe;
    pipe.length = job.Marks().metric
                      ? line.Trimmed(Line::MetLen)
                      : DecimalSizeToFraction(InchesToFeetInchesText(line[Line::Inches], mode), true, mode);
    for (const RowId id : job.OutletsOf(line[Line::ID])) {
        const Row& outlet = *job.outlets.RowById(id);
        pipe.outlets.push_back({outlet.Trimmed(Outlets::Running), outlet.Trimmed(Outlets::Orien),
                                outlet.Trimmed(Outlets::Outlet),
                                DecimalSizeToNominal(outlet.Get(Outlets::Size), job.context.report.fracOver1)});
    }
    return pipe;
}

std::vector<int> OutletPositions(const SketchedPipe& pipe, int width) {
    const int span = width - 2 * kSketchMargin;
    std::vector<int> x;
    // On a pipe of 120 inches in a width of 200, an outlet at 60 inches gives 60 / 120 * 180 + 10
    // - 3.5 = 96.5, cut to 96.
    for (const SketchedOutlet& outlet : pipe.outlets)
        x.push_back(static_cast<int>(FeetInchesTextToInches(outlet.running) / pipe.inches * span + kSketchMargin -
                                     kSketchSymbolSize / 2.0));
    SpreadCrowded(x);
    PullBackOverflow(x, span + kSketchMargin);
    return x;
}

}  // namespace korvel
