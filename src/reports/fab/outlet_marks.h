// The marks of a welded piece's outlets on its sketch: a box standing up or hanging down, an open circle for an
// outlet turned towards the viewer, one with a dot for away, and a crossed circle where both sit at one place.
#pragma once

#include <vector>

#include "reports/fab/sketch_shapes.h"

namespace korvel {

struct MarkedOutlet {
    QString running;  ///< As stored.
    float runningInches = 0;
    QString orien;
    QString outlet;  ///< Its code, which names a slip-on flange.
};

struct MarkRules {
    double baseY = 0;
    double pipeLength = 0;  ///< Inches; a piece without length has its marks at the page's edge.
    bool forward = true;    ///< Walked from the first outlet, as the dimensions run.
    bool evenSpacing = true;
    bool crossesTogether = true;
    QString slipOnFlangeOutlet;  ///< The outlet code of a slip-on flange; empty when the catalogue has none.
};

inline constexpr double kMarkSize = 0.15;

enum class MarkKind { None, Box, Circle, DottedCircle, CrossedCircle };

struct OutletMark {
    MarkKind kind = MarkKind::None;
    QPointF corner1, corner2;  ///< The box, or the square round the circle.
    SketchStrokes strokes;     ///< In the order drawn; a white disc first blanks the pipe under a circle.
    SketchStrokes whiteDisc;
    bool flange = false;
};

/// `x` holds each outlet's place in walking order, as the plan has them.
std::vector<OutletMark> DrawOutletMarks(const std::vector<MarkedOutlet>& walked, const std::vector<double>& x,
                                        const MarkRules& rules);

}  // namespace korvel
