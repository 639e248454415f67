// The plan of a welded piece's sketch, worked out before anything is drawn: where each outlet sits along the pipe,
// which way the lengths are measured, and how many text lines the outlet texts and the two rows of lengths need.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "tessellib/fraction_mode.h"

namespace korvel {

/// Inches that a text takes at a size in points.
using TextMeasure = std::function<double(const QString& text, double points, bool bold)>;

struct SketchOutlet {
    float running = 0;     ///< Inches from the piece's start.
    QString runningText;   ///< As stored: " 5-6".
    QString feet, inches;  ///< Its distance from the outlet before it.
    QString metLength, metRunning;
    QString orien;
    QString sizeText, kindText, orienText;  ///< As printed beside the mark.
};

struct SketchPiece {
    float length = 0;                   ///< Inches, from its feet and inches.
    float storedInches = 0;             ///< The line's own Inches.
    std::vector<SketchOutlet> outlets;  ///< In their order along the piece.
};

struct SketchRules {
    double leftMargin = 0.5;
    bool leftToRight = true;  ///< The piece is drawn from its start on the left.
    bool reverseWelds = false;
    bool evenSpacing = true;
    bool crossesTogether = true;
    bool sixInchRule = false;  ///< Both options that code a piece from its far end.
    bool metricLengths = false;
    bool showQuarter = true;
    FractionMode fractionMode = FractionMode::Quarter;
};

inline constexpr double kSketchLength = 6.6;
/// How far a length's metric form stands below it.
inline constexpr double kSketchMetricDrop = 0.13;

struct SketchPlan {
    double leftX = 0;
    double rightX = 0;
    bool dimensionsLeftToRight = true;
    bool directionFlipped = false;  ///< The six-inch rule turned the dimensions round.
    /// In walking order; one more than the outlets: the pipe's far end, or -1 when spaced evenly.
    std::vector<double> x;
    std::vector<bool> textUp;
    std::vector<double> textWidth, labelWidth, segmentWidth, runningWidth;
    std::vector<int> walk;  ///< The outlet of each place, as the pieces' outlets are numbered.
    int outletCount = 0;    ///< Distinct places, with crossing outlets together.
    int upLines = 0;
    int downLines = 0;
    int segmentLines = 1;
    int runningLines = 1;
    bool segmentRowExtraLine = false;
    bool runningRowExtraLine = false;
    bool textsUp = false;
    bool textsDown = false;

    /// The text lines that the page must hold for the sketch's texts.
    int PlannedLines() const {
        return upLines + downLines + segmentLines + (segmentRowExtraLine ? 1 : 0) + RunRowLines();
    }
    /// The lines of the Run row, the overall length's among them.
    int RunRowLines() const { return runningLines + (runningLines < 2 ? 1 : 0) + (runningRowExtraLine ? 1 : 0); }
    /// What the metric forms add below the lines: each length of the Run row has its millimetres under it.
    double MetricHeight(const SketchRules& rules) const {
        return rules.metricLengths ? RunRowLines() * kSketchMetricDrop : 0;
    }
};

/// Orientations "1", "1.5", "2" and "4.5" have their outlet's text above the pipe; the others below it.
bool IsTextUp(const QString& orien);

/// The metric form of a length the sketch works out itself, in braces: whole millimetres in every fraction mode, as
/// the metric lengths beside it are millimetres, and not to the 5 mm of a listed length.
QString SketchMillimetres(float inches);

SketchPlan PlanLineSketch(const SketchPiece& piece, const SketchRules& rules, const TextMeasure& measure);

}  // namespace korvel
