/*
 * Turns a piece's outlets into places along a pipe of fixed drawn length, and counts the tiers
 * their texts need. PlanLineSketch runs one Planner, whose steps share plan_ and depend on their
 * order: the direction is settled first, the walk fills parallel vectors in that direction,
 * closing entries are added for the pipe's far end, the places are respaced if asked, and the
 * lines are counted last from the final places. The counting goes through TierRow, which remembers
 * where the texts on its tiers end and writes straight into the plan's line counts.
 */
#include "reports/fab/sketch_plan.h"

#include <algorithm>

#include "tessellib/inches.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr double kFrameIndent = 0.7;
// A little over 6, so that a distance of exactly 6 inches still counts as near.
constexpr float kNearEnd = 6.01F;
constexpr double kTextGap = 0.15;
constexpr double kPushedIn = 0.02;
constexpr double kSegmentStart = 8.0;

/// One row of texts set side by side: a text that would run into the one before it steps down a tier.
class TierRow {
public:
    enum Kind { OutletTexts, Lengths };

    // The count is a reference into the plan: Place only ever raises it, so the caller sets its
    // starting value.
    TierRow(Kind kind, double baseEnd, int& count) : kind_(kind), baseEnd_(baseEnd), count_(count) {}

    /// False once a text has gone to the third tier: the rest of the row is not counted.
    bool Place(double left, double width, double centre, double leftX, bool pushIn) {
        if (stopped_)
            return false;
        // Lengths are tested at their true left edge, outlet texts at the edge after being pushed
        // in. A first outlet text pushed to leftX + 0.02 is therefore clear of a base end that
        // starts at leftX.
        const double raw = left;
        if (left < leftX && pushIn)
            left = leftX + kPushedIn;
        const double tested = kind_ == Lengths ? raw : left;
        enum { Base, Tier1, Tier2, Tier3 } tier = Base;
        // A length returns to the base tier only when clear of the ends of all tiers; an outlet
        // text needs to clear just the base end.
        const bool clear =
            kind_ == Lengths ? tested > baseEnd_ && tested > tier1End_ && tested > tier23End_ : tested > baseEnd_;
        if (!clear) {
            // Example with outlet texts 1.0 wide: one at 2.0 ends the base tier at 3.15. One at
            // 2.5 steps to tier 1 (2 lines, end 3.65), one at 3.0 to tier 2 (3 lines, end 4.15),
            // and one at 3.1 to tier 3 (4 lines), which ends the count.
            if (tested < tier23End_) {
                if (kind_ == OutletTexts || prevEnd_ > left) {
                    tier = Tier3;
                    count_ = std::max(count_, 4);
                    // A length that reaches the third tier ends the row at once. An outlet text
                    // there is still recorded and returns true, and the next call returns false.
                    if (kind_ == Lengths)
                        return !(stopped_ = true);
                }
            } else if (tested < tier1End_) {
                tier = Tier2;
                count_ = std::max(count_, 3);
            } else if (tested < prevEnd_) {
                tier = Tier1;
                count_ = std::max(count_, 2);
            }
        }
        const double end = kind_ == Lengths ? centre + width / 2 + kTextGap : left + width + kTextGap;
        if (tier == Tier1)
            tier1End_ = end;
        else if (tier != Base)
            tier23End_ = end;
        else
            baseEnd_ = end;
        // For a length this end leaves out the gap that the tier ends include, so a length
        // starting within 0.15 after a base-tier neighbour can stay on the base tier.
        prevEnd_ = kind_ == Lengths ? centre + width / 2 : left + width + kTextGap;
        stopped_ = tier == Tier3;
        return true;
    }

    // Reserves the first tier up to this point, for a text that never passes through Place.
    void StartAt(double tier1End) { tier1End_ = tier1End; }

private:
    Kind kind_;
    double baseEnd_;
    int& count_;
    double prevEnd_ = 0;
    double tier1End_ = 0;
    double tier23End_ = 0;
    bool stopped_ = false;
};

// Good for a single Run: the steps append to plan_, and Run moves it out at the end. The arguments
// are held by reference and must outlive the planner.
class Planner {
public:
    Planner(const SketchPiece& piece, const SketchRules& rules, const TextMeasure& measure)
        : piece_(piece), rules_(rules), measure_(measure) {}

    SketchPlan Run() {
        plan_.leftX = rules_.leftMargin + kFrameIndent;
        plan_.rightX = plan_.leftX + kSketchLength;
        plan_.dimensionsLeftToRight = rules_.leftToRight;
        // Must come before Walk, which takes its order, places and segment texts from the
        // direction set here.
        ApplySixInchRule();
        Walk();
        Close();
        // Needs the entries that Close appends, as it writes to the one after the last outlet.
        if (rules_.evenSpacing)
            SpreadEvenly();
        PlanTexts();
        return std::move(plan_);
    }

private:
    QString Text(float inches) const {
        return DecimalSizeToFraction(InchesToFeetInchesText(inches, rules_.fractionMode), rules_.showQuarter,
                                     rules_.fractionMode);
    }
    QString Fraction(const QString& text) const {
        return DecimalSizeToFraction(text, rules_.showQuarter, rules_.fractionMode);
    }
    double Width(const QString& text, double points, bool bold = true) const { return measure_(text, points, bold); }
    // The metric form shares its length's place, so the wider of the two decides the room needed.
    double Wider(const QString& text, const QString& metric, double points) const {
        const double width = Width(text, points);
        return rules_.metricLengths ? std::max(width, Width(metric, points)) : width;
    }
    float Running(std::size_t index) const { return index < piece_.outlets.size() ? piece_.outlets[index].running : 0; }

    void ApplySixInchRule() {
        if (!rules_.sixInchRule)
            return;
        // Without outlets both readings are 0, which Running returns for an index out of range.
        const std::size_t last = piece_.outlets.empty() ? 0 : piece_.outlets.size() - 1;
        const float first = rules_.reverseWelds ? piece_.length - Running(0) : Running(0);
        const float end = rules_.reverseWelds ? Running(last) : piece_.length - Running(last);
        // The direction turns only when one end is near and the other is not. For example, without
        // reversed welds, outlets at 4 and 30 on a 60-inch piece give 4 and 30, so it turns.
        const bool holds =
            rules_.reverseWelds ? end < kNearEnd && first > kNearEnd : first < kNearEnd && end > kNearEnd;
        if (holds) {
            plan_.dimensionsLeftToRight = !plan_.dimensionsLeftToRight;
            plan_.directionFlipped = true;
        }
    }

    void Walk() {
        const int count = static_cast<int>(piece_.outlets.size());
        for (int i = 0; i < count; ++i)
            plan_.walk.push_back(plan_.dimensionsLeftToRight ? i : count - 1 - i);
        // Walking back from the far end, the first segment is what lies beyond the last outlet,
        // which no outlet stores.
        if (!plan_.dimensionsLeftToRight && count > 0)
            plannedSegment_ = Text(piece_.length - Running(count - 1));
        for (const int index : plan_.walk)
            Measure(piece_.outlets[index]);
    }

    void Measure(const SketchOutlet& outlet) {
        // Avoids dividing by a zero length. Each vector still gets its entry, so that they stay in
        // step with the walk.
        if (piece_.length <= 0.01) {
            plan_.x.push_back(0);
            plan_.textUp.push_back(false);
            for (auto* widths : {&plan_.textWidth, &plan_.labelWidth, &plan_.segmentWidth, &plan_.runningWidth})
                widths->push_back(0);
            return;
        }
        // The outlets stand where the sketch draws the pipe's ends: turned round by the six-inch rule, its start,
        // and the fitting there, are drawn at the right.
        const double along = plan_.dimensionsLeftToRight ? outlet.running : piece_.length - outlet.running;
        // For example, with leftX 1.2 and a turned 45-inch piece, an outlet at 30 lies 15 along
        // and stands at 15 / 45 * 6.6 + 1.2 = 3.4.
        plan_.x.push_back(along / piece_.length * kSketchLength + plan_.leftX);
        const QString kind = outlet.kindText.isEmpty() ? QString() : " " + outlet.kindText;
        // The label width, all in one size, serves to centre the text; the text width, with the
        // orientation smaller and not bold, tells how far it reaches.
        plan_.labelWidth.push_back(Width(outlet.sizeText + kind + outlet.orienText, 10));
        plan_.textWidth.push_back(Width(outlet.sizeText, 10) + Width(kind, 10) + Width(outlet.orienText, 8, false));
        plan_.textUp.push_back(IsTextUp(outlet.orien));

        const QString own = Fraction(VarIntWithSuffix(outlet.feet, outlet.inches));
        const QString segment = plan_.dimensionsLeftToRight ? own : plannedSegment_;
        // In the turned walk the segment text is carried over from another outlet, so this
        // outlet's stored metric length does not belong to it and the value is worked out from the
        // text.
        const QString segmentMetric = plan_.dimensionsLeftToRight
                                          ? "{" + outlet.metLength + "}"
                                          : SketchMillimetres(static_cast<float>(FeetInchesTextToInches(segment)));
        plan_.segmentWidth.push_back(Wider(segment, segmentMetric, 10));
        // An outlet stores its distance from the one before it, which the turned walk meets next.
        // Outlets at 10 and 30 on 45 inches give segments 15, 20 and, from Close, 10.
        if (!plan_.dimensionsLeftToRight)
            plannedSegment_ = own;

        QString running = Fraction(outlet.runningText.trimmed());
        QString runningMetric = "{" + outlet.metRunning + "}";
        const bool fromOtherEnd = rules_.leftToRight ? plan_.directionFlipped : rules_.reverseWelds;
        if (fromOtherEnd) {
            // Measured from the line's stored inches, not from the length that places the outlets.
            const float other = piece_.storedInches - outlet.running;
            running = Text(other);
            runningMetric = SketchMillimetres(other);
        }
        plan_.runningWidth.push_back(Wider(running, runningMetric, 11));
    }

    // Adds the entry for the pipe's far end, so that the per-place vectors hold one more than the
    // walk.
    void Close() {
        plan_.x.push_back(plan_.rightX);
        const std::size_t n = plan_.walk.size();
        QString finalSegment;
        if (n > 0) {
            const SketchOutlet& last = piece_.outlets[plan_.walk.back()];
            finalSegment =
                plan_.dimensionsLeftToRight ? Text(piece_.length - last.running) : Fraction(last.runningText.trimmed());
        }
        plan_.segmentWidth.push_back(n > 0 ? Width(finalSegment, 10) : 0);
        const double overall = Width(Text(piece_.length), 11);
        // In the turned walk the overall length goes in front, which moves the outlets' own widths
        // up by one.
        if (plan_.dimensionsLeftToRight)
            plan_.runningWidth.push_back(overall);
        else
            plan_.runningWidth.insert(plan_.runningWidth.begin(), overall);
        plan_.textWidth.push_back(0);
        plan_.labelWidth.push_back(0);
        plan_.textUp.push_back(false);
        plan_.outletCount = static_cast<int>(n);
    }

    void SpreadEvenly() {
        const int n = static_cast<int>(plan_.walk.size());
        if (!rules_.crossesTogether) {
            // Three outlets with leftX 1.2 stand at 2.85, 4.5 and 6.15.
            for (int k = 0; k < n; ++k)
                plan_.x[k] = (k + 1.0) / (n + 1) * kSketchLength + plan_.leftX;
            plan_.x[n] = -1;
            return;
        }
        // A copy, because the loop below overwrites the places while it still compares neighbours.
        // Outlets at the same distance get identical values, so exact comparison finds them.
        const std::vector<double> trueX(plan_.x.begin(), plan_.x.begin() + n);
        int distinct = n;
        for (int k = 1; k < n; ++k)
            distinct -= trueX[k] == trueX[k - 1] ? 1 : 0;
        // Crossing outlets share a slot: distances 10, 10 and 30 make two slots, at 3.4, 3.4 and
        // 5.6 when leftX is 1.2.
        for (int k = 0, slot = 0; k < n; ++k) {
            slot += k > 0 && trueX[k] != trueX[k - 1] ? 1 : 0;
            plan_.x[k] = (slot + 1.0) / (distinct + 1) * kSketchLength + plan_.leftX;
        }
        plan_.outletCount = distinct;
        plan_.x[n] = -1;
        plan_.textWidth[n] = plan_.labelWidth[n] = plan_.segmentWidth[n] = 0;
    }

    void PlanTexts() {
        const int count = plan_.outletCount;
        // Texts above and below the pipe cannot collide, so each side has its own row and line
        // count.
        for (const bool up : {true, false}) {
            int& lines = up ? plan_.upLines : plan_.downLines;
            TierRow row(TierRow::OutletTexts, plan_.leftX, lines);
            for (int k = 0; k < count; ++k) {
                if (plan_.textUp[k] != up)
                    continue;
                if (k == 0)
                    lines = 1;
                (up ? plan_.textsUp : plan_.textsDown) = true;
                const double centre = plan_.x[k] - 0.08;
                const double left = centre - plan_.labelWidth[k] / 2 + (up ? 0.2 : 0.1);
                if (!row.Place(left, plan_.textWidth[k], centre, plan_.leftX, true))
                    break;
            }
        }
        PlanSegments(count);
        PlanRunnings(count);
    }

    void PlanSegments(int count) {
        TierRow row(TierRow::Lengths, kSegmentStart, plan_.segmentLines);
        double previousX = plan_.leftX;
        double previousEnd = plan_.leftX;
        for (int k = 0; k <= count; ++k) {
            // The last segment is centred between the end of the text before it and the right end
            // of the pipe. It uses rightX because the closing place may be -1.
            const double centre = k < count ? (previousX + plan_.x[k]) / 2 : (previousEnd + plan_.rightX) / 2;
            const double left = centre - plan_.segmentWidth[k] / 2;
            if (k == 0 && left < plan_.leftX)
                plan_.segmentRowExtraLine = true;
            if (!row.Place(left, plan_.segmentWidth[k], centre, plan_.leftX, true))
                break;
            previousX = plan_.x[k];
            previousEnd = centre + plan_.segmentWidth[k] / 2;
        }
    }

    void PlanRunnings(int count) {
        TierRow row(TierRow::Lengths, plan_.leftX, plan_.runningLines);
        const bool shifted = !rules_.leftToRight && !plan_.directionFlipped;
        // The overall length is centred on the pipe's left end and takes the first tier, hence two
        // lines from the outset. If it is 0.6 wide and leftX is 1.2, a length starting at 1.4
        // falls short of 1.5 and steps to the second tier.
        if (shifted) {
            plan_.runningLines = 2;
            row.StartAt(plan_.leftX + plan_.runningWidth[0] / 2);
        }
        const int entries = rules_.leftToRight ? count + 1 : count;
        for (int k = 0; k < entries; ++k) {
            // When shifted, entry 0 is the overall length already reserved above, so the outlets'
            // widths start at 1.
            const double width = plan_.runningWidth[shifted ? k + 1 : k];
            const double centre = plan_.x[k];
            const double left = centre - width / 2;
            if (k == 0 && left < plan_.leftX)
                plan_.runningRowExtraLine = true;
            if (!row.Place(left, width, centre, plan_.leftX, k == 0))
                break;
        }
    }

    const SketchPiece& piece_;
    const SketchRules& rules_;
    const TextMeasure& measure_;
    SketchPlan plan_;
    QString plannedSegment_;
};

}  // namespace

QString SketchMillimetres(float inches) {
    return "{" + QString::number(RoundToInt(inches * kMmPerInch)) + "}";
}

bool IsTextUp(const QString& orien) {
    // Compared as text, so "1.0" or an empty orientation counts as below.
    return orien == "1" || orien == "1.5" || orien == "2" || orien == "4.5";
}

SketchPlan PlanLineSketch(const SketchPiece& piece, const SketchRules& rules, const TextMeasure& measure) {
    return Planner(piece, rules, measure).Run();
}

}  // namespace korvel
