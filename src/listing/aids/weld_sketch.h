// What the weld sketch shows of a pipe, and where across its width.
#pragma once

#include <QString>
#include <vector>

namespace korvel {

class JobSession;

inline constexpr int kSketchSymbolSize = 7;
inline constexpr int kSketchMargin = 10;

struct SketchedOutlet {
    QString running;
    QString orien;
    QString outlet;
    QString size;
};

/// A copy, so that the sketch never holds on to a job.
struct SketchedPipe {
    double inches = 0;
    QString length;
    QString label;
    std::vector<SketchedOutlet> outlets;
};

SketchedPipe SketchOfCurrentLine(const JobSession& job);
/// The left edge of each outlet's symbol: to scale, but spread where they would crowd each other.
std::vector<int> OutletPositions(const SketchedPipe& pipe, int width);

}  // namespace korvel
