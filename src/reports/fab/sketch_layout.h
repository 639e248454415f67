// The whole sketch of a welded piece, laid out without a page: the outlet texts above and below the pipe, the pipe
// with the symbol of each end, the outlet marks, the end texts, and the "Between" and "Run" rows of lengths.
#pragma once

#include <QRectF>
#include <QSize>
#include <functional>
#include <optional>

#include "reports/fab/outlet_marks.h"
#include "reports/fab/sketch_plan.h"
#include "reports/fab/sketch_texts.h"

namespace korvel {

struct SketchEnd {
    QString code;      ///< The end's work: "G", "T", "P" and so on.
    QString weldAbbr;  ///< The fitting welded to it, if any.
    QString picture;   ///< "E" for an elbow, "T" for a tee, else the plain weld box.
    QString orien;
    bool bull = false;
    bool madeOn = false;  ///< A fitting is made on at this threaded end.
    bool slipOnFlange = false;
};

struct SketchOutletTexts {
    QString outlet;         ///< Its code.
    OutletText text;        ///< Its centre is taken from the plan.
    QString material = {};  ///< The item to be added to the outlet, if any.
};

struct SketchRow {
    SketchPiece piece;
    std::vector<SketchOutletTexts> texts;  ///< One for each outlet, in the piece's order.
    QString metLength;                     ///< The piece's length in millimetres.
    SketchEnd left, right;
    bool weldBothEnds = false;
    bool showBofNote = false;
    double bandTop = 0;  ///< Where the sketch starts on the page.
    double lineHeight = 1.0 / 6;
    QString slipOnFlangeOutlet;
    QSize leftTeePicture;  ///< Pixels of a picture that stands for an upright tee at the left end; empty for none.
};

struct SketchLayout {
    SketchPlan plan;
    std::optional<QRectF> leftTeePicture;  ///< Where the picture of the left end's tee goes.
    SketchStrokes strokes;                 ///< Drawn in order; the white ones blank the pipe under a circle.
    std::vector<PlacedText> texts;
    double baseY = 0;
    double dimY = 0;
    double runY = 0;
    double lowestY = 0;
};

using Translate = std::function<QString(const QString&)>;

SketchLayout LayOutSketch(const SketchRow& row, const SketchRules& rules, const TextMeasure& measure,
                          const Translate& translate);

}  // namespace korvel
