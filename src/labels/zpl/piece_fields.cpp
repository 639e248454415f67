/*
 * Lays out what the label of a pipe piece says, on the printer and in the simple file.
 * `StartPiece` opens a label and fills in its header, name, pipe and cut length; `WritePieceText`
 * puts the same facts into the text file. Both expect `ReachPiece` to have been called, since the
 * colour they show is the run's and not read from the piece. The label stays open afterwards, for
 * the caller to add to and end.
 */
#include "labels/zpl/piece_fields.h"

#include "core/label_codes.h"
#include "core/sizes.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/open/material_settings.h"
#include "labels/zpl/font_fit.h"
#include "labels/zpl/label_frame.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr int kLengthTop = 135;
constexpr Font kMetricFont{42, 41};

// Places and lengths in the printer's dots. `tipY` is the row of the arrow's point, and the head
// reaches from 14 dots above it down to `headBottom`.
struct ArrowDrawing {
    QPoint frame;
    QPoint shaft;
    int shaftLength;
    QPoint doubleShaft;
    int doubleShaftLength;
    int leftTip;
    int rightTip;
    int tipY;
    int headBottom;
};
// The box runs from 570 to 660, just short of the end preparation at 662, so moving either one
// means checking the other.
constexpr ArrowDrawing kPieceArrow{{570, 128}, {578, 146}, 72, {586, 143}, 60, 574, 650, 148, 162};
constexpr ArrowDrawing kSmallArrow{{684, 32}, {695, 50}, 70, {696, 46}, 70, 690, 765, 50, 66};

// The printer draws no slanting lines, so the head is a row of dots.
void DrawArrow(ZplWriter& zpl, const ArrowDrawing& arrow, const Direction& direction) {
    if (direction.turned) {
        zpl.Frame(arrow.doubleShaft, arrow.doubleShaftLength, 0, 4);
        zpl.Frame(arrow.doubleShaft + QPoint(0, 8), arrow.doubleShaftLength, 0, 4);
    } else {
        zpl.Frame(arrow.shaft, arrow.shaftLength, 0, 6);
    }
    // Each dot lies as far back from the tip as its row is from `tipY`. For the piece arrow
    // pointing right, row 134 puts it at 636, row 148 at the tip, 650, and row 162 at 636 again.
    for (int y = arrow.tipY - 14; y <= arrow.headBottom; y += 2) {
        const int back = std::abs(y - arrow.tipY);
        zpl.Frame({direction.arrowPointsRight ? arrow.rightTip - back : arrow.leftTip + back, y}, 2, 2, 4);
    }
    zpl.Frame(arrow.frame, 90, 44, 2);
}

// In a combined cut list only pieces with welds have an arrow, so main pipe there goes without.
bool HasArrow(const LabelRun& run, const Row& piece) {
    return run.options.weldArrow &&
           (run.section == LabelSection::Welds || (run.section == LabelSection::CutList && piece[Line::Welds]));
}

QString ArrowText(const LabelRun& run, const Row& piece, const Direction& direction) {
    return HasArrow(run, piece) ? "   " + ArrowShape(direction) : "";
}

// Whole feet, and the text of the inches beyond them.
struct Length {
    int feet;
    QString inches;
};

/// `asEntered` is without the shortest length to which a grooved nipple is raised.
Length LengthOf(const LabelRun& run, const Row& piece, bool asEntered) {
    // An entry of 30 inches splits into 2 feet and 6 inches.
    const auto nipple = static_cast<float>(piece[Line::NippleInches]);
    const QString beyondFeet = InchesToText(InchesRemainder(nipple), run.fractionMode);
    // A nipple entered by its abbreviation has no feet and inches; on a pipe's line it is only the fitting.
    if (piece[Line::Inches] <= 0)
        return {InchesToWholeFeet(nipple), beyondFeet};
    // If 0'-2" was entered and `NippleInches` was raised to 3, this gives 2 inches as entered and
    // 3 otherwise. A nipple entered by abbreviation keeps its entered inches either way.
    return {piece[Line::Feet], asEntered || piece[Line::IsAbbrNipple] ? piece.Trimmed(Line::sInch) : beyondFeet};
}

/// 1 1/4 X 10'-6 1/2"
QString SizeAndLength(const LabelRun& run, const Row& piece, bool asEntered = false) {
    // The inches become a decimal text first, because the conversion to a fraction, where
    // `showQuarter` applies, starts from one.
    const auto [feet, inches] = LengthOf(run, piece, asEntered);
    const QString decimal = VarToLeadingZeroText(VarToQuarterText(inches, run.fractionMode));
    return DecimalSizeToNominalBlank(piece.Get(Line::SizeN)) + " X " + QString::number(feet) + "'-" +
           DecimalSizeToFraction(decimal, run.options.showQuarter, run.fractionMode) + u'"';
}

QString MetricSize(const Row& piece) {
    return "[" + piece.Trimmed(Line::MetSizeN) + "]";
}

QString MetricLength(const Row& piece) {
    return "{" + piece.Trimmed(Line::MetLen) + "}";
}

QString EndOpText(const LabelRun& run, const Row& piece) {
    return run.db.WeldOutlets().GetEndOpReport(piece.Trimmed(Line::EndOp));
}

// Everything shares one row, so places and fonts depend on which metric figures are shown. With
// both, the length in feet starts at 25, the metric size at 350, the "X" at 445 and the metric
// length at 475, all in the smaller font. With neither, the length starts at 75 in the title font.
void WriteCutLengthLine(LabelRun& run, const Row& piece, const Direction& direction) {
    ZplWriter& zpl = run.zpl;
    const bool sizes = run.options.metricSizes;
    const bool lengths = run.options.metricLengths;
    const bool metric = sizes || lengths;
    const bool arrow = HasArrow(run, piece);
    // The last metric figure would run under the arrow's box: beside an arrow it is narrower.
    const Font lastMetricFont = arrow ? kNarrowFont : kMetricFont;
    // Beside metric figures the length is shown as entered, without the raising of a short nipple.
    zpl.Text({metric ? 25 : 75, kLengthTop}, SizeAndLength(run, piece, metric),
             sizes && lengths ? kMetricFont : kTitleFont);
    // The size gives way to the arrow only when it is the last figure; with a metric length after
    // it, that one is narrowed instead.
    if (sizes)
        zpl.Text({lengths ? 350 : 490, kLengthTop}, MetricSize(piece), lengths ? kMetricFont : lastMetricFont);
    if (sizes && lengths)
        zpl.Text({445, kLengthTop}, "X", kMetricFont);
    if (lengths)
        zpl.Text({475, kLengthTop}, MetricLength(piece), lastMetricFont);
    if (arrow)
        DrawArrow(zpl, kPieceArrow, direction);
    zpl.Text({662, kLengthTop}, run.Translate(EndOpText(run, piece)));
}

// With both metric figures the line reads like 1 1/4 X 10'-6 1/2"  [32] X {3213}, followed by the
// arrow, if the piece has one, and the end preparation.
void WriteCutLengthText(LabelRun& run, const Row& piece, const Direction& direction) {
    const bool sizes = run.options.metricSizes;
    const bool lengths = run.options.metricLengths;
    QString text = SizeAndLength(run, piece);
    if (sizes)
        text += "  " + MetricSize(piece);
    if (lengths)
        text += (sizes ? " X " : "  ") + MetricLength(piece);
    const QString endOp = EndOpText(run, piece);
    run.WriteSimpleLine(text + ArrowText(run, piece, direction) + "  " +
                        (lengths && !sizes ? run.Translate(endOp) : endOp));
}

}  // namespace

QString FinishText(const LabelRun& run, const Row& piece) {
    return run.Translate(run.words.GetLabelFinish(piece.Trimmed(Line::PipeFinish)));
}

// The finish's code is compared, not its text, so the language of the labels makes no difference.
QString ShownFinishText(const LabelRun& run, const Row& piece) {
    return piece.Trimmed(Line::PipeFinish) == run.db.Material().finishNoShow ? "" : FinishText(run, piece);
}

QString PipeLabelDesc(const LabelRun& run, const Row& piece) {
    return run.words.GetPipeLabelDesc(piece.Trimmed(Line::PipeCode));
}

QString NameText(const Row& piece) {
    return "(" + piece.Trimmed(Line::Label) + ")";
}

// Both forms take the feet and inches as entered, so a nipple's raised length never gets into the
// code.
QString LengthCode(const Row& piece, bool codedFraction) {
    return (codedFraction ? ItemCodeTextDecimal : TagCodeText)(piece[Line::Feet], piece.Trimmed(Line::sInch));
}

float CutInches(const LabelRun& run, const Row& piece) {
    return CloseNippleLength(piece.Get(Line::Feet), piece.Get(Line::sInch), run.fractionMode);
}

// The metric figures, the arrow and the end preparation all come with the cut length. Text added
// by a caller has to keep below that row, as a nipple's fitting does at 180 and 225.
void StartPiece(LabelRun& run, const Row& piece, const QString& pipe, const QString& finish,
                const Direction& direction) {
    run.zpl.StartPieceLabel();
    ZplLabelHeader(run, HeaderTitle::Color);
    run.zpl.Text({25, 92}, NameText(piece), {42, FitFontSize(piece[Line::Label], 47)});
    run.zpl.Text({320, 92}, pipe + " " + finish);
    WriteCutLengthLine(run, piece, direction);
}

void WritePieceText(LabelRun& run, const Row& piece, const QString& pipe, const QString& finish,
                    const Direction& direction) {
    // `WriteSimpleLine` would drop the lines anyway; leaving here saves the lookups and
    // translations.
    if (!run.simpleFile)
        return;
    // Put in capitals before it is translated, so the words are looked up in that form.
    run.WriteSimpleLine(run.Translate(run.lastColor.toUpper()));
    run.WriteSimpleLine(NameText(piece) + "  " + pipe + "  " + finish);
    WriteCutLengthText(run, piece, direction);
}

// Comes after `StartPiece`, on the label that it left open.
void FinishLinePiece(LabelRun& run, const Row& piece) {
    ZplBarcodeField(run, LengthCode(piece, run.report.barcodeLinePipeCodedFrac),
                    {.page = piece[Line::FabPage], .ofPiece = true});
}

void WriteSmallArrow(LabelRun& run, const Direction& direction) {
    DrawArrow(run.zpl, kSmallArrow, direction);
}

// Four strokes and a head: "<----" to the left, "====>" to the right for a turned piece.
QString ArrowShape(const Direction& direction) {
    const QString shaft(4, direction.turned ? u'=' : u'-');
    return direction.arrowPointsRight ? shaft + ">" : "<" + shaft;
}

}  // namespace korvel
