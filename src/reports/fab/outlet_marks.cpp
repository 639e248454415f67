/*
 * Turns the outlets of one piece, taken in walking order, into the marks drawn on its sketch. The
 * orientation code of an outlet gives a height and a side of the pipe, and from these the walk
 * picks a symbol, its corners and its strokes. State is carried from outlet to outlet: the sides
 * seen at the current position, the last symbol, and where the last box above and below the pipe
 * ended. The outlets must therefore be visited once, in order, by a fresh walk.
 */
#include "reports/fab/outlet_marks.h"

#include <algorithm>
#include <cmath>

namespace korvel {
namespace {

constexpr double u = kSketchUnit;
constexpr double S = kMarkSize;
constexpr double kCrossMargin = 0.017;
constexpr float kSamePlace = 0.02F;

struct MarkPlace {
    double top;
    enum { Box, Towards, Away } side;
};

// Gives the top of the mark's square, with y growing downwards. Code 2 with a baseY of 2.0 gives
// 2.0 - 0.5 * 0.15 = 1.925, so the square is centred on the base line. The second number of a row
// is cast to the enum, so 0, 1 and 2 must keep matching Box, Towards and Away.
std::optional<MarkPlace> PlaceOf(const QString& orien, double baseY) {
    static const std::pair<const char*, std::pair<double, int>> rows[] = {
        {"1", {-1.0, 0}}, {"1.5", {-0.9, 1}}, {"2", {-0.5, 1}}, {"2.5", {-0.1, 1}},
        {"3", {0.0, 0}},  {"3.5", {-0.1, 2}}, {"4", {-0.5, 2}}, {"4.5", {-0.9, 2}},
    };
    for (const auto& [code, place] : rows) {
        if (orien == code)
            return MarkPlace{baseY + place.first * S, static_cast<decltype(MarkPlace::side)>(place.second)};
    }
    return std::nullopt;
}

class MarkWalk {
public:
    MarkWalk(const std::vector<MarkedOutlet>& walked, const std::vector<double>& x, const MarkRules& rules)
        : walked_(walked), x_(x), rules_(rules) {}

    std::vector<OutletMark> Run() {
        std::vector<OutletMark> marks;
        for (std::size_t i = 0; i < walked_.size(); ++i)
            marks.push_back(Mark(i));
        return marks;
    }

private:
    bool SpreadApart() const { return rules_.evenSpacing && !rules_.crossesTogether; }

    OutletMark Mark(std::size_t index) {
        const MarkedOutlet& outlet = walked_[index];
        // Walking backwards swaps the two symbols, while the seen flags still go by the
        // orientation code.
        const MarkKind towardsKind = rules_.forward ? MarkKind::Circle : MarkKind::DottedCircle;
        const MarkKind awayKind = rules_.forward ? MarkKind::DottedCircle : MarkKind::Circle;
        bool samePosition = true;
        // Positions are compared as stored text here, and a new text forgets the sides seen at the
        // last one.
        if (outlet.running != previousRunning_) {
            samePosition = false;
            previousRunning_ = outlet.running;
            towardsSeen_ = awaySeen_ = false;
        }
        double top = rules_.baseY;
        // An orientation that is none of the eight keeps the kind of the outlet before it.
        if (const auto place = PlaceOf(outlet.orien, rules_.baseY)) {
            top = place->top;
            kind_ = place->side == MarkPlace::Box       ? MarkKind::Box
                    : place->side == MarkPlace::Towards ? towardsKind
                                                        : awayKind;
            (place->side == MarkPlace::Towards ? towardsSeen_ : awaySeen_) |= place->side != MarkPlace::Box;
        }
        // `x_` needs an entry for each outlet unless the piece has no length, when it is not read.
        const double left = rules_.pipeLength <= 0.01 ? 0 : x_[index] - S / 2;
        // Looks ahead for the opposite outlet at the same place. For a 2 followed by a 4, both at
        // 36 inches, the 2 already becomes a plain circle, and the 4 then finds both sides seen
        // and becomes the crossed one.
        if ((towardsSeen_ || awaySeen_) && kind_ != MarkKind::Box && kind_ != MarkKind::None && !SpreadApart()) {
            for (std::size_t next = index + 1;
                 next < walked_.size() && std::abs(walked_[next].runningInches - outlet.runningInches) <= kSamePlace;
                 ++next) {
                towardsSeen_ |= walked_[next].orien == "2";
                awaySeen_ |= walked_[next].orien == "4";
            }
            if (towardsSeen_ && awaySeen_)
                kind_ = MarkKind::Circle;
        }
        OutletMark mark;
        mark.kind = kind_;
        double x1 = left;
        double y1 = top;
        const double x2 = x1 + S;
        double y2 = top + S;
        if (kind_ == MarkKind::Box) {
            const bool up = outlet.orien == "1";
            y1 = up ? rules_.baseY - 3.5 * u : rules_.baseY + 4.5 * u;
            y2 = up ? top + 3 * u : top + S - 2 * u;
            double& boxEnd = up ? upBoxEnd_ : downBoxEnd_;
            // A box starts no further left than the last box on its side ended. With that end at
            // 1.075, an outlet at 1.1 would start at 1.025 but is cut to 1.075 through 1.175.
            x1 = std::max(x1, boxEnd);
            boxEnd = x2;
            mark.corner1 = {x1, y1};
            mark.corner2 = {x2, y2};
            mark.strokes.push_back(BoxStroke(mark.corner1, mark.corner2, false));
            if (!rules_.slipOnFlangeOutlet.isEmpty() && outlet.outlet == rules_.slipOnFlangeOutlet) {
                mark.flange = true;
                // The bar is measured from `left`, not `x1`, so it stays centred on the outlet
                // when the box was narrowed.
                const double barLeft = left - S / 2;
                mark.strokes.push_back(BoxStroke({barLeft, y2}, {barLeft + 2 * S, up ? y2 - 2 * u : y2 + 2 * u}, true));
            }
            return mark;
        }
        // No outlet so far had a known orientation, so there is no symbol to carry on and the mark
        // stays empty.
        if (kind_ == MarkKind::None)
            return mark;
        mark.corner1 = {x1, y1};
        mark.corner2 = {x2, y2};
        const QPointF centre(x1 + S / 2, y1 + u / 2 + S / 2);
        // Only the returned mark becomes crossed; `kind_` stays Circle for a later outlet that has
        // to inherit it.
        if (samePosition && towardsSeen_ && awaySeen_ && !SpreadApart()) {
            mark.kind = MarkKind::CrossedCircle;
            mark.strokes = CircleStrokes(centre, S / 2, false);
            for (SketchStroke& stroke : CrossStrokes({x1 - kCrossMargin, y1 + u / 2 - kCrossMargin},
                                                     {x2 + kCrossMargin, y2 + u / 2 + kCrossMargin}))
                mark.strokes.push_back(std::move(stroke));
            return mark;
        }
        mark.whiteDisc = CircleStrokes(centre, S / 2, true);
        mark.strokes = CircleStrokes(centre, S / 2, false);
        if (kind_ == MarkKind::DottedCircle) {
            for (SketchStroke& ring : CircleStrokes(centre, S / 4, true))
                mark.strokes.push_back(std::move(ring));
        }
        return mark;
    }

    const std::vector<MarkedOutlet>& walked_;
    const std::vector<double>& x_;
    const MarkRules& rules_;
    QString previousRunning_;
    bool towardsSeen_ = false;
    bool awaySeen_ = false;
    MarkKind kind_ = MarkKind::None;
    double upBoxEnd_ = 0;
    double downBoxEnd_ = 0;
};

}  // namespace

std::vector<OutletMark> DrawOutletMarks(const std::vector<MarkedOutlet>& walked, const std::vector<double>& x,
                                        const MarkRules& rules) {
    return MarkWalk(walked, x, rules).Run();
}

}  // namespace korvel
