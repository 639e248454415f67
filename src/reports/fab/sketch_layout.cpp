/*
 * Turns one pipe row into strokes and texts at fixed coordinates, ready to be drawn. LayOutSketch
 * builds a short-lived Layout, whose constructor plans where the pipe and its outlets stand, and
 * Run then works down the page from the texts above the pipe to the list of material for the
 * outlets. Each band hands its height to the next through shared state: the tier count sets the
 * base line, the base line sets the dimension frame, and the frame sets the rows of lengths. For
 * that reason the steps in Run cannot be reordered freely. Lengths that would collide are moved to
 * tiers, upwards in the row between outlets and downwards in the running row.
 */
#include "reports/fab/sketch_layout.h"

#include <algorithm>

#include "tessellib/inches.h"

namespace korvel {
namespace {

constexpr double u = kSketchUnit;
// The height of one tier in the texts above the pipe and in the row of lengths between outlets;
// kDownStep does the same below the pipe and in the running row.
constexpr double kUpStep = 0.13;
constexpr double kDownStep = 0.15;
constexpr double kMetricOffset = kSketchMetricDrop;
// Added to the end of a running length that was moved to a lower tier, so that a later one must
// clear it by this much before it counts as free.
constexpr double kGap = 0.15;
constexpr int kPipePen = 5;
constexpr int kEndPen = 8;
/// A material description is placed as if it were at least this wide.
constexpr double kMaterialMinWidth = 0.53;

// The orientations whose texts stand below the pipe. The strings are compared exactly, so "3.0"
// would not count as "3". PlaceTexts asks this for the lower side and IsTextUp for the upper one,
// and an outlet that neither accepts gets no text.
bool IsDown(const QString& orien) {
    return orien == "2.5" || orien == "3" || orien == "3.5" || orien == "4";
}

/// A welded elbow or tee at an end: how it is drawn at each end, its words and how far they stand from it.
struct FittingPicture {
    // The picture, the orientation and the bull flag together are the key of a row. No two rows of
    // the table share a key, so their order does not matter to PictureOf.
    const char* picture;
    const char* orien;
    bool bull;
    EndFitting left, right;
    Facing facing;
    const char* word;  ///< The third line of the label, if any; the right end may say it shorter.
    const char* rightWord;
    // Counted in sketch units from the pipe's end to the label. The left label is moved out by a
    // further 4.0 / 14, because its words run back towards the pipe.
    int leftK, rightK;
};

// clang-format off
constexpr FittingPicture kPictures[] = {
    {"E", "1",   false, EndFitting::ElbowLeftUp,       EndFitting::ElbowRightUp,       Facing::Towards, nullptr,      nullptr,   18, 16},
    {"E", "1.5", false, EndFitting::Elbow45LeftUp,     EndFitting::Elbow45RightUp,     Facing::Towards, "45 Towards", "45 Tow.", 18, 14},
    {"E", "2",   false, EndFitting::ElbowLeftEndOn,    EndFitting::ElbowRightEndOn,    Facing::Towards, "Towards",    "Towards", 14, 14},
    {"E", "2.5", false, EndFitting::Elbow45LeftDown,   EndFitting::Elbow45RightDown,   Facing::Towards, "45 Tow.",    "45 Tow.", 30, 14},
    {"E", "3",   false, EndFitting::ElbowLeftDown,     EndFitting::ElbowRightDown,     Facing::Towards, nullptr,      nullptr,   18, 16},
    {"E", "3.5", false, EndFitting::Elbow45LeftDown,   EndFitting::Elbow45RightDown,   Facing::Away,    "45 Away",    "45 Away", 32, 14},
    {"E", "4",   false, EndFitting::ElbowLeftEndOn,    EndFitting::ElbowRightEndOn,    Facing::Away,    "Away",       "Away",    14, 14},
    {"E", "4.5", false, EndFitting::Elbow45LeftUp,     EndFitting::Elbow45RightUp,     Facing::Away,    "45 Away",    "45 Away", 18, 14},
    {"T", "1",   false, EndFitting::TeeUp,             EndFitting::TeeUp,              Facing::Towards, nullptr,      nullptr,   24, 22},
    {"T", "1.5", false, EndFitting::Tee45Up,           EndFitting::Tee45Up,            Facing::Towards, "45 Towards", "45 Tow.", 24, 22},
    {"T", "2",   false, EndFitting::TeeEndOn,          EndFitting::TeeEndOn,           Facing::Towards, "Towards",    "Towards", 18, 16},
    {"T", "2.5", false, EndFitting::Tee45Down,         EndFitting::Tee45Down,          Facing::Towards, "45 Tow.",    "45 Tow.", 32, 22},
    {"T", "3",   false, EndFitting::TeeDown,           EndFitting::TeeDown,            Facing::Towards, nullptr,      nullptr,   24, 22},
    {"T", "3.5", false, EndFitting::Tee45Down,         EndFitting::Tee45Down,          Facing::Away,    "45 Away",    "45 Away", 32, 22},
    {"T", "4",   false, EndFitting::TeeEndOn,          EndFitting::TeeEndOn,           Facing::Away,    "Away",       "Away",    18, 16},
    {"T", "4.5", false, EndFitting::Tee45Up,           EndFitting::Tee45Up,            Facing::Away,    "45 Away",    "45 Away", 24, 22},
    {"T", "1",   true,  EndFitting::BullTee,           EndFitting::BullTee,            Facing::Towards, "Bull",       "Bull",    18, 16},
    {"T", "3",   true,  EndFitting::BullTee,           EndFitting::BullTee,            Facing::Towards, "Bull",       "Bull",    18, 16},
    {"T", "1.5", true,  EndFitting::BullTee45,         EndFitting::BullTee45,          Facing::Towards, "Bull 45",    "Bull 45", 24, 16},
    {"T", "3.5", true,  EndFitting::BullTee45,         EndFitting::BullTee45,          Facing::Towards, "Bull 45",    "Bull 45", 24, 16},
    {"T", "2",   true,  EndFitting::BullTeeEndOn,      EndFitting::BullTeeEndOn,       Facing::Towards, "Bull",       "Bull",    14, 14},
    {"T", "4",   true,  EndFitting::BullTeeEndOn,      EndFitting::BullTeeEndOn,       Facing::Towards, "Bull",       "Bull",    14, 14},
    {"T", "2.5", true,  EndFitting::BullTee45,         EndFitting::BullTee45,          Facing::Away,    "Bull 45",    "Bull 45", 24, 16},
    {"T", "4.5", true,  EndFitting::BullTee45,         EndFitting::BullTee45,          Facing::Away,    "Bull 45",    "Bull 45", 24, 16},
};
// clang-format on

const FittingPicture* PictureOf(const SketchEnd& end) {
    // The bull flag counts for tees alone. The elbow rows all have it false, so an elbow with the
    // flag set still finds its row.
    const bool bull = end.bull && end.picture == "T";
    for (const FittingPicture& picture : kPictures) {
        if (end.picture == picture.picture && end.orien == picture.orien && bull == picture.bull)
            return &picture;
    }
    // An orientation that is not in the table gives null, and FittingPictureAt then draws neither
    // a fitting nor a label.
    return nullptr;
}

// Keeps references to the row, the rules and both functions, so these must outlive it. Run moves
// the result out, so an object serves for one run.
class Layout {
public:
    Layout(const SketchRow& row, const SketchRules& rules, const TextMeasure& measure, const Translate& translate)
        : row_(row), rules_(rules), measure_(measure), translate_(translate) {
        // The plan comes first because each later step reads the pipe's ends, the order of the
        // walk or the outlet places from it.
        layout_.plan = PlanLineSketch(row.piece, rules, measure);
    }

    SketchLayout Run() {
        // Zero without metric lengths, so that the same step formulas serve both cases: a tier
        // becomes higher only when a metric form has to fit under each length.
        metricOffset_ = rules_.metricLengths ? kMetricOffset : 0;
        OutletTextsAbove();
        // Needs maxTier_ from the call above. Each tier lowers the pipe by kUpStep, so two tiers
        // put the base line at bandTop + 15 u + 0.26.
        layout_.baseY = row_.bandTop + 15 * u + maxTier_ * kUpStep;
        Pipe();
        EndSymbol(row_.left, PipeEnd::Left);
        EndSymbol(row_.right, PipeEnd::Right);
        Marks();
        EndTexts();
        BofNote();
        OutletTextsBelow();
        DimensionFrame();
        SegmentRow();
        RunRow();
        MaterialList();
        return std::move(layout_);
    }

private:
    const SketchPlan& Plan() const { return layout_.plan; }
    // Without a translation function the words print as they are.
    QString T(const QString& text) const { return translate_ ? translate_(text) : text; }
    QString Text(float inches) const {
        return DecimalSizeToFraction(InchesToFeetInchesText(inches, rules_.fractionMode), rules_.showQuarter,
                                     rules_.fractionMode);
    }
    // For lengths that are already text, such as an outlet's stored running length; Text does the
    // same from a number of inches.
    QString Fraction(const QString& text) const {
        return DecimalSizeToFraction(text.trimmed(), rules_.showQuarter, rules_.fractionMode);
    }
    static QString Mm(float inches) { return SketchMillimetres(inches); }

    void Line(QPointF from, QPointF to, int pen) { layout_.strokes.push_back({{from, to}, pen}); }
    // The widths used for centring are measured with the same size and weight as are put here. A
    // change of one without the other would shift the texts and spoil the collision tests.
    void Put(const QString& text, double x, double y, double points, bool bold = true) {
        layout_.texts.push_back({text, x, y, points, bold, false});
    }

    /// The outlet texts of one side, in drawing order.
    void PlaceTexts(TextTiers& tiers, bool up, bool visible, std::vector<PlacedText>& placed) {
        // Two kinds of index meet here: k is the position in the walk and belongs to plan.x, while
        // walk[k] is the outlet's index in the piece and in row_.texts. The loops over the walk
        // further down keep to the same rule.
        for (std::size_t k = 0; k < Plan().walk.size(); ++k) {
            const SketchOutletTexts& outlet = row_.texts[Plan().walk[k]];
            const QString& orien = row_.piece.outlets[Plan().walk[k]].orien;
            if (!(up ? IsTextUp(orien) : IsDown(orien)))
                continue;
            // A copy, because the row is const and the centre is known only from the plan.
            OutletText text = outlet.text;
            text.centreX = Plan().x[k];
            PlaceOutletText(tiers, text, up, visible, measure_, placed);
        }
    }

    void OutletTextsAbove() {
        const SketchPlan& plan = Plan();
        // A first pass only measures how many tiers the texts above the pipe take.
        TextTiers measuring{
            .leftX = plan.leftX, .y = row_.bandTop + row_.lineHeight * (1 + plan.upLines), .lineStep = kUpStep};
        // Takes whatever the measuring pass places and is then dropped; only the tier count is
        // kept.
        std::vector<PlacedText> unseen;
        PlaceTexts(measuring, true, false, unseen);
        maxTier_ = measuring.maxTier;
        // The texts start lower by the same tiers that lower the base line in Run, so the distance
        // from this row to the base line stays 15 units however many tiers there are.
        TextTiers tiers{.leftX = plan.leftX, .y = row_.bandTop + maxTier_ * kUpStep, .lineStep = kUpStep};
        PlaceTexts(tiers, true, true, layout_.texts);
    }

    // Four strokes make a box 7 units high; the end symbols are drawn over its upright sides.
    void Pipe() {
        const double top = layout_.baseY - 3 * u;
        const double bottom = layout_.baseY + 4 * u;
        const double left = Plan().leftX;
        const double right = Plan().rightX;
        Line({left, top}, {right, top}, kPipePen);
        Line({left, bottom}, {right, bottom}, kPipePen);
        Line({left, bottom}, {left, top}, kPipePen);
        Line({right, bottom}, {right, top}, kPipePen);
    }

    // The end code decides before the weld does: "G" and "T" are tested first, so such an end
    // keeps its own symbol even where weldBothEnds is set. An end that meets none of the three
    // tests shows just the side of the pipe.
    void EndSymbol(const SketchEnd& end, PipeEnd side) {
        const bool left = side == PipeEnd::Left;
        const double x = left ? Plan().leftX : Plan().rightX;
        // The direction into the pipe, so that an offset times this value points inwards at either
        // end.
        const double middle = left ? 1 : -1;
        const double y1 = layout_.baseY - 8 * u;
        const double y2 = layout_.baseY + 10 * u;
        if (end.code == "G") {
            Line({x, y1}, {x, y2}, kEndPen);
            Line({x + 5 * u * middle, y1}, {x + 5 * u * middle, y2}, kEndPen);
        } else if (end.code == "T") {
            // A fitting made on is three threads close together, else two apart.
            const std::vector<double> offsets =
                end.madeOn ? std::vector<double>{0, 2 * u, 4 * u} : std::vector<double>{0, 5 * u * middle};
            // Each thread is a slanted stroke, 6 units wide over the 18 units from y1 to y2.
            for (const double offset : offsets)
                Line({x - 3 * u + offset, y1}, {x + 3 * u + offset, y2}, kEndPen);
        } else if (!end.weldAbbr.isEmpty() || end.code == "W" || row_.weldBothEnds) {
            FittingPictureAt(end, side, x, y1, y2);
        }
    }

    // Draws a welded elbow or tee with its label, or else a plain weld box for an end whose
    // picture is neither "E" nor "T".
    void FittingPictureAt(const SketchEnd& end, PipeEnd side, double x, double y1, double y2) {
        const bool left = side == PipeEnd::Left;
        if (end.picture == "E" || end.picture == "T") {
            const FittingPicture* picture = PictureOf(end);
            if (!picture)
                return;
            const QSize pixels = row_.leftTeePicture;
            // A left tee that points up is drawn from an image if the row brings one, and this
            // step only reserves its rectangle. The test for an empty size also keeps the division
            // by the height below from meeting zero.
            if (left && picture->left == EndFitting::TeeUp && !pixels.isEmpty()) {
                // Scaled to twenty units high, its right edge at the pipe's end.
                const double scale = 20.0 / pixels.height() * u;
                // With an image 30 pixels wide and 40 high, a pixel measures half a unit: the
                // rectangle is 15 by 20 units and starts 14.5 units left of the pipe's end, so
                // that the last pixel column begins on the end itself.
                layout_.leftTeePicture = QRectF(x - (pixels.width() - 1) * scale, layout_.baseY - 9.5 * u,
                                                pixels.width() * scale, pixels.height() * scale);
            } else {
                const FittingPlace place{Plan().leftX, Plan().rightX, layout_.baseY, Plan().dimensionsLeftToRight};
                for (SketchStroke& stroke :
                     EndFittingStrokes(left ? picture->left : picture->right, side, picture->facing, place)) {
                    // A pen of 0 means that the stroke brings no width of its own; other widths
                    // are kept.
                    if (stroke.pen == 0)
                        stroke.pen = kEndPen;
                    layout_.strokes.push_back(std::move(stroke));
                }
            }
            QStringList words{"Weld", end.picture == "E" ? "El" : "Tee"};
            // A null word leaves the label at two lines, "Weld" and "El" or "Tee".
            if (const char* word = left ? picture->word : picture->rightWord)
                words << word;
            const double labelX = left ? x - picture->leftK * u - 4.0 / 14 : x + picture->rightK * u;
            // Lines stand 8 units apart. Two lines fall at 0 and 8 units below the base line;
            // three start 4 units above it and fall at about -4, 4 and 12, so that the longer
            // label stays level with the pipe.
            const double first = words.size() > 2 ? layout_.baseY - 4 * u + 0.01 : layout_.baseY;
            for (qsizetype i = 0; i < words.size(); ++i)
                Put(T(words[i]), labelX, first + 8 * u * static_cast<double>(i), 10, false);
            return;
        }
        // The plain weld box, hatched where both ends are welded.
        const double outer = left ? x - 3 * u : x + 3 * u;
        // Three sides of the box, 3 units wide and outside the pipe; the side on the pipe's end is
        // drawn last, after any hatching.
        Line({outer, y1}, {outer, y2}, kEndPen);
        Line({outer, y1}, {x, y1}, kEndPen);
        Line({outer, y2}, {x, y2}, kEndPen);
        if (row_.weldBothEnds) {
            // Eight strokes 0.025 apart, each 0.02 lower at its outer end. The first runs from y1
            // + 0.045 outside to y1 + 0.025 at the pipe, the last from y1 + 0.22 to y1 + 0.2.
            for (int i = 1; i <= 8; ++i)
                Line({outer, y1 + 0.02 + 0.025 * i}, {x, y1 + 0.025 * i}, kEndPen);
        }
        Line({x, y1}, {x, y2}, kEndPen);
    }

    void Marks() {
        // Listed in walk order, so that entry k belongs to x[k] of the plan, which is passed
        // beside it.
        std::vector<MarkedOutlet> walked;
        for (const int index : Plan().walk) {
            const SketchOutlet& outlet = row_.piece.outlets[index];
            walked.push_back({outlet.runningText, outlet.running, outlet.orien, row_.texts[index].outlet});
        }
        const MarkRules rules{.baseY = layout_.baseY,
                              .pipeLength = row_.piece.length,
                              .forward = Plan().dimensionsLeftToRight,
                              .evenSpacing = rules_.evenSpacing,
                              .crossesTogether = rules_.crossesTogether,
                              .slipOnFlangeOutlet = row_.slipOnFlangeOutlet};
        for (OutletMark& mark : DrawOutletMarks(walked, Plan().x, rules)) {
            // The white disc goes into the list before the strokes of its mark and after the pipe.
            // Drawn in list order, it covers the pipe's lines and leaves the mark itself visible.
            for (SketchStroke& white : mark.whiteDisc) {
                white.white = true;
                layout_.strokes.push_back(std::move(white));
            }
            for (SketchStroke& stroke : mark.strokes)
                layout_.strokes.push_back(std::move(stroke));
        }
    }

    // Prints the codes beside the ends. The left one is placed from the margin and the right one
    // from the pipe's end. An end with a picture prints no code here, unless it is a slip-on
    // flange, which shows its weld abbreviation.
    void EndTexts() {
        const double y = layout_.baseY + 0.07;
        double x = rules_.leftMargin + 0.31;
        // Moved left by a fourteenth for each character, so that a longer abbreviation grows away
        // from the pipe: three letters start about 0.21 further left, less the fixed 0.04.
        if (row_.left.slipOnFlange)
            Put(row_.left.weldAbbr, x - row_.left.weldAbbr.size() / 14.0 + 0.04, y, 10);
        else if (row_.left.picture.isEmpty())
            Put(T(row_.left.code), x, y, 10);
        if (row_.right.slipOnFlange)
            Put(row_.right.weldAbbr, Plan().rightX + 0.04, y, 10);
        else if (row_.right.picture.isEmpty())
            Put(T(row_.right.code), Plan().rightX + 0.1, y, 10);
    }

    void BofNote() {
        if (!row_.showBofNote)
            return;
        // The note goes to the left end when the dimensions run from left to right or the welds
        // are reversed, and otherwise to the right end.
        const bool atLeft = Plan().dimensionsLeftToRight || rules_.reverseWelds;
        Put("(" + T("BOF") + ")", atLeft ? rules_.leftMargin + 0.04 : Plan().rightX + 0.04, layout_.baseY + 0.3, 10);
    }

    // No measuring pass is needed on this side: the texts hang down from the base line, and
    // DimensionFrame makes room for them with the line counts of the plan.
    void OutletTextsBelow() {
        TextTiers tiers{.leftX = Plan().leftX, .y = layout_.baseY + 0.32, .lineStep = kDownStep};
        PlaceTexts(tiers, false, true, layout_.texts);
    }

    void DimensionFrame() {
        const SketchPlan& plan = Plan();
        // Starts at the pipe's lower line and adds room for what stands between. With texts below,
        // one extra line of them and two lines of segment lengths, it is 4 u + 0.15 + 0.15 + 0.26
        // + 0.23, or 4 u + 0.79 under the base line.
        const double dimY = layout_.baseY + 4 * u + (plan.textsDown ? 0.15 : 0) + plan.downLines * 0.15 +
                            plan.segmentLines * 0.13 + 0.1 + 0.13;
        layout_.dimY = dimY;
        Line({plan.leftX, dimY + 0.3}, {plan.rightX, dimY + 0.3}, 3);
        Line({plan.leftX, dimY}, {plan.leftX, dimY + 0.6}, kPipePen);
        Line({plan.rightX, dimY}, {plan.rightX, dimY + 0.6}, kPipePen);
        Put(T("Between"), 0.4, dimY + 0.09, 6, false);
        Put(T("Run"), 0.5, dimY + 0.58, 6, false);
        // Just below the upright end strokes, which finish at dimY + 0.6. RunRow starts from here.
        layout_.runY = dimY + 0.63;
        for (const double x : plan.x) {
            // A negative x means that the outlet has no place on the sketch. The loop ends at the
            // first one, so outlets after it get no tick either.
            if (x < 0)
                break;
            Line({x, dimY + 11 * u}, {x, dimY + 32 * u}, 1);
        }
    }

    QString OwnSegment(const SketchOutlet& outlet) const {
        return Fraction(VarIntWithSuffix(outlet.feet, outlet.inches));
    }

    // Prints the length of each gap along the pipe and leaves the one after the last outlet to
    // Closing. It needs dimY from DimensionFrame.
    void SegmentRow() {
        const SketchPlan& plan = Plan();
        const auto& outlets = row_.piece.outlets;
        // Raised by the metric offset, so that a metric form under a length still stands clear of
        // the dimension line.
        TextTiers tiers{.leftX = plan.leftX,
                        .y = layout_.dimY + 0.1 - metricOffset_,
                        .lineStep = kUpStep,
                        .metricOffset = metricOffset_};
        QString previousRunning = "0-0";
        double previousX = plan.leftX;
        double lastEnd = plan.leftX;
        const bool forward = plan.dimensionsLeftToRight;
        // Walked from the far end, a gap belongs to the outlet before it, so each outlet hands its
        // own length on to the next. Take a pipe of 120 inches with outlets at 24, 60 and 84,
        // walked back to front: the gaps print as 36 (120 - 84), 24 and 36, and the closing one is
        // the first outlet's running length, 24.
        QString carried = forward || outlets.empty() ? QString() : Text(row_.piece.length - outlets.back().running);
        for (std::size_t k = 0; k < plan.walk.size(); ++k) {
            const SketchOutlet& outlet = outlets[plan.walk[k]];
            const QString text = forward ? OwnSegment(outlet) : carried;
            double x = plan.x[k];
            // An outlet at the same place as the one before would give a gap without width. Its
            // length is centred towards the next outlet that stands elsewhere; if there is none, x
            // stays as it is. Only this text is affected, since previousX takes the planned place
            // below.
            if (!forward && x == previousX) {
                for (std::size_t next = k + 1; next < plan.x.size() && plan.x[next] >= 0; ++next) {
                    if (plan.x[next] != previousX) {
                        x = plan.x[next];
                        break;
                    }
                }
            }
            // The stored metric length belongs to the outlet's own gap, so it fits only the
            // forward walk. A carried length is converted from its text instead.
            const QString metric =
                rules_.metricLengths
                    ? (forward ? "{" + outlet.metLength + "}" : Mm(static_cast<float>(FeetInchesTextToInches(text))))
                    : QString();
            lastEnd = PlaceSegmentLength(
                tiers,
                {previousX, x, text, metric, k == 0, PrintsSegment(text, rules_.evenSpacing, rules_.crossesTogether)},
                measure_, layout_.texts);
            // Set after the text is placed, because this length belongs to the gap that follows.
            if (!forward)
                carried = OwnSegment(outlet);
            previousRunning = outlet.runningText;
            previousX = plan.x[k];
        }
        // Without outlets, either way, the one length between the ends is the whole pipe.
        const QString closing =
            forward || outlets.empty()
                ? Text(row_.piece.length - static_cast<float>(FeetInchesTextToInches(previousRunning.trimmed())))
                : Fraction(previousRunning);
        Closing(tiers, closing, lastEnd);
    }

    /// The length from the last outlet to the far end, kept inside the pipe's end.
    void Closing(TextTiers& tiers, const QString& text, double lastEnd) {
        const SketchPlan& plan = Plan();
        const double width = measure_(text, 10, true);
        const QString metric = rules_.metricLengths ? Mm(static_cast<float>(FeetInchesTextToInches(text))) : QString();
        const double metricWidth = metric.isEmpty() ? 0 : measure_(metric, 10, true);
        const int last = static_cast<int>(plan.walk.size()) - 1;
        // Halfway between the last outlet and the pipe's end. Without an outlet, or with the last
        // one not placed, the end of the last segment takes the outlet's place.
        const double centre =
            last >= 0 && plan.x[last] >= 0 ? (plan.x[last] + plan.rightX) / 2 : (lastEnd + plan.rightX) / 2;
        // The second bound keeps the text from running past the pipe's right end when the last gap
        // is narrower than the text.
        const double x = std::min(centre - width / 2 - 0.05, plan.rightX - width);
        const double leftEdge = metric.isEmpty() ? centre - width / 2 - 0.05
                                                 : std::min(centre - width / 2 - 0.05, centre - metricWidth / 2);
        const double step = kUpStep + metricOffset_;
        const double savedY = tiers.y;
        const double prevEnd = tiers.x;
        // Moves the text up until it clears its neighbours, testing the higher tiers first. An end
        // beyond leftEdge on tier two or three sends it up three steps if the nearest text is in
        // the way too; if that one is clear, the text stays on the row. A conflict with tier one
        // means two steps, 0.26 without metric forms, and with the nearest text alone one step.
        if (tiers.tier23End > leftEdge) {
            if (prevEnd > leftEdge)
                tiers.y -= 3 * step;
            else
                tiers.y = savedY;
        } else if (tiers.tier1End > leftEdge) {
            tiers.y -= 2 * step;
        } else if (prevEnd > leftEdge) {
            tiers.y -= step;
        }
        Put(text, x, tiers.y, 10);
        if (!metric.isEmpty())
            Put(metric, std::min(centre - metricWidth / 2, plan.rightX - metricWidth), tiers.y + metricOffset_, 10);
    }

    struct RunText {
        QString text, metric;
    };

    /// Both forms of a length come from one value, so that they always agree.
    RunText RunningOf(const SketchOutlet& outlet) const {
        const SketchPlan& plan = Plan();
        // Measures from the other end of the pipe: an outlet at 24 inches on a length of 120 reads
        // as 96.
        const auto fromFarEnd = [&](float length) {
            const float other = length - outlet.running;
            return RunText{Text(other), Mm(other)};
        };
        if (plan.dimensionsLeftToRight) {
            // The stored texts are used only where the sketch is read in the direction in which
            // they were measured.
            if (!rules_.leftToRight || plan.directionFlipped)
                return fromFarEnd(row_.piece.length);
            return {Fraction(outlet.runningText), "{" + outlet.metRunning + "}"};
        }
        // Reversed welds are measured from the far end, as the sketch and its other lengths are.
        if (plan.directionFlipped || rules_.reverseWelds)
            return fromFarEnd(row_.piece.storedInches);
        return {Fraction(outlet.runningText), "{" + outlet.metRunning + "}"};
    }

    // Y grows down the page, so the largest value is the lowest point. RunRow resets it once, and
    // MaterialList starts below what it has reached.
    void Lower(double y) { layout_.lowestY = std::max(layout_.lowestY, y); }

    /// Prints a length and its metric form under it; answers where the last of them ends.
    double PutLength(const RunText& text, double x, double y, double metricCentre, bool pushMetric) {
        const double width = measure_(text.text, 11, true);
        Put(text.text, x, y, 11);
        double end = x + width;
        if (rules_.metricLengths) {
            const double metricWidth = measure_(text.metric, 11, true);
            double metricX = metricCentre - metricWidth / 2;
            // Keeps the metric form of an outlet's length from starting left of the pipe. The
            // overall length passes false, since it is centred on the pipe's end and may stand out
            // past it.
            if (pushMetric && metricX < Plan().leftX)
                metricX = Plan().leftX + 0.02;
            Put(text.metric, metricX, y + metricOffset_, 11);
            // What follows the sketch starts under the metric form, not through it.
            Lower(y + metricOffset_);
            end = metricX + metricWidth;
        }
        return end;
    }

    // The left edge of the wider of the two forms, for the collision tests. Around a centre of
    // 2.0, widths of 0.4 and 0.6 give 1.7; without metric lengths only the first counts and the
    // answer is 1.8.
    double LeftOf(const RunText& text, double centre) const {
        const double left = centre - measure_(text.text, 11, true) / 2;
        return rules_.metricLengths ? std::min(left, centre - measure_(text.metric, 11, true) / 2) : left;
    }

    // Prints the running length under each outlet and the overall length at one end: at the left
    // before the outlets, or at the right after them when leftToRight or reverseWelds is set. The
    // two conditions exclude each other, so the overall length appears once.
    void RunRow() {
        // Not const, because the first outlet's place may be moved below.
        SketchPlan& plan = layout_.plan;
        const double step = kDownStep + metricOffset_;
        double y = layout_.runY;
        layout_.lowestY = y;
        const RunText overall{Text(row_.piece.length), "{" + row_.metLength + "}"};
        const double overallWidth = measure_(overall.text, 11, true);
        if (!rules_.leftToRight && !rules_.reverseWelds) {
            double runY = y + 0.15;
            Lower(runY);
            const double x = plan.leftX - overallWidth / 2;
            if (!row_.piece.outlets.empty() && !plan.x.empty()) {
                const RunText lastRunning = RunningOf(row_.piece.outlets.back());
                const double wr = measure_(lastRunning.text, 11, true);
                // Pulls the first length back so that it fits before the pipe's right end. The
                // change stays in the plan: the loop below and MaterialList use the moved place,
                // while the marks and ticks drawn earlier keep the former one.
                if (plan.x[0] + wr > plan.rightX)
                    plan.x[0] = plan.rightX - wr;
                if (x + wr > LeftOf(lastRunning, plan.x[0])) {
                    runY = y + step;
                    Lower(runY);
                }
            }
            PutLength(overall, x, runY, plan.leftX, false);
        }
        double x = plan.leftX;
        double prevEnd = 0, tier1End = 0, tier23End = 0;
        bool tier1 = false, tier2 = false, tier3 = false;
        for (std::size_t k = 0; k < plan.walk.size(); ++k) {
            const double at = plan.x[k];
            // At this point x still holds the end of the text printed before, or the pipe's left
            // end at the start.
            prevEnd = x;
            double savedY = y;
            // Outlets at one place share a single running length.
            if (k > 0 && at == plan.x[k - 1])
                continue;
            const RunText text = RunningOf(row_.piece.outlets[plan.walk[k]]);
            const double width = measure_(text.text, 11, true);
            x = at - width / 2;
            // A first text that would stick out past the left end goes a little lower. As savedY
            // takes the new value too, the whole row stays 0.13 lower from here on.
            if (x < plan.leftX && k == 0) {
                y += 0.13;
                savedY = y;
            }
            double left = LeftOf(text, at);
            double printY = y;
            // After a text on the third tier the row starts afresh: the remembered ends are
            // cleared and this text goes on the row itself without a test.
            if (tier3) {
                tier1 = tier2 = tier3 = false;
                prevEnd = tier1End = tier23End = 0;
            } else {
                if (x < plan.leftX) {
                    x = plan.leftX + 0.02;
                    left = x;
                }
                tier1 = tier2 = tier3 = false;
                // The same test as in Closing, but downwards. Say a text on tier one ended at 2.1,
                // so that tier1End is 2.25, and the next one starts at 2.0: it goes two steps
                // down, 0.30 without metric forms, and becomes tier two.
                if (tier23End > left) {
                    if (prevEnd > left) {
                        printY = y + 3 * step;
                        tier3 = true;
                    } else {
                        printY = savedY;
                    }
                } else if (tier1End > left) {
                    printY = y + 2 * step;
                    tier2 = true;
                } else if (prevEnd > left) {
                    printY = y + step;
                    tier1 = true;
                }
                Lower(printY);
            }
            x = PutLength(text, x, printY, at, true);
            if (tier1)
                tier1End = x + kGap;
            if (tier2 || tier3)
                tier23End = x + kGap;
            // Back to the row, so that the drop of one text does not carry over to the next.
            y = savedY;
        }
        if (rules_.leftToRight || rules_.reverseWelds) {
            prevEnd = x;
            // Centred on the pipe's right end and placed last, so it has to clear the running
            // lengths already printed. When nothing is in the way it stands 0.15 under their row.
            const double overallX = plan.rightX - overallWidth / 2;
            const double left = LeftOf(overall, plan.rightX);
            double printY = y + 0.15;
            if (tier23End > left)
                printY = prevEnd > left ? y + 3 * step : y + 0.15;
            else if (tier1End > left)
                printY = y + 2 * step;
            else if (prevEnd > left)
                printY = y + step;
            Lower(printY);
            PutLength(overall, overallX, printY, plan.rightX, false);
        }
    }

    /// The items to weld onto the outlets, each under a short piece of pipe with the outlet's mark.
    void MaterialList() {
        const SketchPlan& plan = Plan();
        const bool any =
            std::ranges::any_of(row_.texts, [](const SketchOutletTexts& text) { return !text.material.isEmpty(); });
        // Without any material the heading is left out as well.
        if (!any)
            return;
        // Starts under both the running row and the lowest text in it, so tiers and metric forms
        // push the list down.
        double y = std::max(layout_.runY, layout_.lowestY) + 2 * row_.lineHeight;
        Put(T("Material to be added to Outlets of above pipe") + ":", rules_.leftMargin, y, 10);
        y += row_.lineHeight;
        const double blockTop = y;
        double rowY = y;
        double prevRight = 0;
        bool moved = false;
        bool sameRowOk = false;
        QString prevRunning;
        for (std::size_t k = 0; k < plan.walk.size(); ++k) {
            const SketchOutletTexts& outlet = row_.texts[plan.walk[k]];
            if (outlet.material.isEmpty())
                continue;
            const SketchOutlet& piece = row_.piece.outlets[plan.walk[k]];
            const double textWidth = measure_(outlet.material, 10, true);
            const double width = std::max(textWidth, kMaterialMinWidth);
            const double p = plan.x[k];
            // The item before was moved down, so this one returns to the top of the block. It
            // stands 0.15 lower only if sameRowOk is still set and it would touch that item's
            // text.
            if (moved) {
                moved = false;
                y = blockTop;
                if (sameRowOk && p - width / 2 - 0.2 < prevRight) {
                    y += 0.15;
                    sameRowOk = false;
                } else {
                    sameRowOk = true;
                }
                // The height of this item's piece of pipe. It is kept apart from y, which moves on
                // to the text line below.
                rowY = y;
            } else if (p - width / 2 - 0.2 >= prevRight) {
                y = rowY;
                sameRowOk = true;
            } else {
                // Too close to the item on its left, so it goes under that item's text. With texts
                // 0.6 wide at 1.0, 1.5 and 2.0, the second would need 1.5 - 0.3 - 0.2 = 1.0 to
                // reach 1.3 and moves down; the third then goes back to the top.
                moved = true;
                y += 0.15;
                if (piece.runningText == prevRunning)
                    y += 0.15;
                else
                    sameRowOk = false;
                rowY = y;
            }
            const double pieceLeft = p - 0.075 - 0.2;
            Line({pieceLeft, rowY - 3 * u}, {pieceLeft + 0.53, rowY - 3 * u}, kPipePen);
            Line({pieceLeft, rowY + 4 * u}, {pieceLeft + 0.53, rowY + 4 * u}, kPipePen);
            prevRunning = piece.runningText;
            const double drop = MaterialSymbol(piece, outlet, p, rowY);
            y += row_.lineHeight;
            // The right bound is applied last, so a text too wide for the space ends at the pipe's
            // end and may pass the left margin.
            const double textX = std::min(std::max(p - textWidth / 2, rules_.leftMargin), plan.rightX - textWidth);
            Put(outlet.material, textX, y + 0.05 + drop, 10);
            prevRight = p + textWidth / 2;
            Lower(y + 0.05 + drop);
        }
    }

    /// The outlet's mark on its piece of pipe; answers how much lower its text stands.
    double MaterialSymbol(const SketchOutlet& piece, const SketchOutletTexts& outlet, double p, double rowY) {
        // The side of the box and the diameter of the circle.
        constexpr double s = 0.15;
        const bool forward = Plan().dimensionsLeftToRight;
        const QString& orien = piece.orien;
        const double x1 = row_.piece.length <= 0.01 ? 0 : p - 0.075;
        struct Symbol {
            const char* orien;
            bool box;
            bool dottedForward;
            // The mark's upper edge, in multiples of s from the row: -1.0 sets a box above the
            // pipe's line, 0.0 lets it hang below, and -0.5 puts a circle across it.
            double top;
            double drop;
        };
        static constexpr Symbol kSymbols[] = {
            {"1", true, false, -1.0, 0},      {"1.5", false, false, -0.9, 0}, {"2", false, false, -0.5, 0},
            {"2.5", false, false, -0.1, 0.1}, {"3", true, false, 0.0, 0.1},   {"3.5", false, true, -0.1, 0.1},
            {"4", false, true, -0.5, 0},      {"4.5", false, true, -0.9, 0},
        };
        const auto symbol = std::ranges::find(kSymbols, orien, [](const Symbol& each) { return QString(each.orien); });
        // An orientation without a symbol still has its piece of pipe and its text; just the mark
        // is left out.
        if (symbol == std::end(kSymbols))
            return 0;
        const double y1 = rowY + symbol->top * s;
        const double y2 = y1 + s;
        if (symbol->box) {
            const bool up = orien == "1";
            double& boxEnd = up ? materialUpBoxEnd_ : materialDownBoxEnd_;
            // A box starts no further left than where the last one on the same side ended. After a
            // box from 1.0 to 1.15, one due at 1.1 is drawn from 1.15 to 1.25.
            const double left = std::max(x1, boxEnd);
            boxEnd = x1 + s;
            // The near edge lies half a unit outside the pipe's line, at 3.5 units above or 4.5
            // below, so the two strokes do not fall on each other.
            const double near = up ? y2 - 3.5 * u : y1 + 4.5 * u;
            const double far = up ? y1 + 3 * u : y2 - 2 * u;
            layout_.strokes.push_back(BoxStroke({left, near}, {x1 + s, far}, false));
            if (!row_.slipOnFlangeOutlet.isEmpty() && outlet.outlet == row_.slipOnFlangeOutlet) {
                const double flangeX = row_.piece.length <= 0.01 ? 0 : x1;
                // The flange is a plate 2 units thick at the box's far edge, 0.3 wide against the
                // box's 0.15, so it stands out 0.075 on each side.
                layout_.strokes.push_back(
                    BoxStroke({flangeX - 0.075, far}, {flangeX + 0.225, up ? far - 2 * u : far + 2 * u}, true));
            }
            return symbol->drop;
        }
        // The dot depends on the direction in which the sketch is read: "4" has it when the
        // dimensions run from left to right, and "2" when they run the other way.
        const bool dotted = symbol->dottedForward == forward;
        const QPointF centre(x1 + s / 2, y1 + u / 2 + s / 2);
        // The filled white disc comes first to hide the pipe's lines, then the ring, then the dot
        // at half the radius.
        for (SketchStroke& white : CircleStrokes(centre, s / 2, true)) {
            white.white = true;
            layout_.strokes.push_back(std::move(white));
        }
        for (SketchStroke& ring : CircleStrokes(centre, s / 2, false))
            layout_.strokes.push_back(std::move(ring));
        if (dotted) {
            for (SketchStroke& dot : CircleStrokes(centre, s / 4, true))
                layout_.strokes.push_back(std::move(dot));
        }
        return symbol->drop;
    }

    const SketchRow& row_;
    const SketchRules& rules_;
    const TextMeasure& measure_;
    const Translate& translate_;
    SketchLayout layout_;
    // Set by OutletTextsAbove and read by Run for the base line.
    int maxTier_ = 0;
    double metricOffset_ = 0;
    // Where the last box on each side ended. Kept across the calls of MaterialSymbol for one
    // sketch, and apart for the two sides because boxes above and below the pipe do not meet.
    double materialUpBoxEnd_ = 0;
    double materialDownBoxEnd_ = 0;
};

}  // namespace

// The Layout lives only within this statement, so the references that it keeps to the arguments
// stay valid throughout.
SketchLayout LayOutSketch(const SketchRow& row, const SketchRules& rules, const TextMeasure& measure,
                          const Translate& translate) {
    return Layout(row, rules, measure, translate).Run();
}

}  // namespace korvel
