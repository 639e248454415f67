#include "listing/structure/cut_plan.h"

#include <algorithm>

#include "core/field_texts.h"
#include "core/label_texts.h"

namespace korvel {
namespace {

// A cut close to an outlet would burn into the weld, so it moves back until the outlet is clear of it.
double NextCut(double start, double longest, const std::vector<OutletPlace>& outlets) {
    const double full = start + longest;
    double cut = full;
    double previous = 0;
    for (const auto& [position, clearance] : outlets) {
        // An outlet that crowds the one before it is kept on the same piece.
        const bool crowded = position < full && 2 * (position - previous) <= clearance;
        previous = position;
        if (position <= full - clearance || crowded)
            continue;
        cut = std::min(full, position - clearance);
        break;
    }
    // Moving back must not land on the very centre of an earlier outlet.
    for (auto outlet = outlets.rbegin(); outlet != outlets.rend(); ++outlet) {
        if (outlet->position == cut)
            cut -= outlet->clearance;
    }
    return cut > start ? cut : full;
}

std::vector<QString> Numbered(QString label, int count, bool continuing) {
    std::vector<QString> labels;
    int number = 1;
    const qsizetype dot = label.lastIndexOf('.');
    if (const int last = label.mid(dot + 1).toShort(); continuing && dot >= 0 && last != 0) {
        labels.push_back(label);
        label.truncate(dot);
        number = std::max(last, 0) + 1;
    }
    while (std::ssize(labels) < count)
        labels.push_back(LabelWithSubNumber(label, number++));
    return labels;
}

std::vector<QString> Lettered(const QString& label, int count, bool dotted, std::vector<QString> labels = {}) {
    for (QString letter = "A"; std::ssize(labels) < count; letter = NextLetterCode(letter))
        labels.push_back(LabelWithSuffix(label, letter, dotted));
    return labels;
}

}  // namespace

std::vector<double> PlanCuts(double length, double longest, const std::vector<OutletPlace>& outlets) {
    std::vector<double> cuts;
    for (double start = 0; length - start > longest; start = cuts.back())
        cuts.push_back(NextCut(start, longest, outlets));
    return cuts;
}

std::vector<QString> LabelsOfPieces(const QString& label, int count, CutLabels style) {
    switch (style) {
        case CutLabels::DotNumbers: return Numbered(label, count, true);
        case CutLabels::DotNumbersAlways: return Numbered(label, count, false);
        case CutLabels::Letters: return Lettered(label, count, false);
        case CutLabels::LettersFromSecond: return Lettered(label, count, false, {label});
        case CutLabels::DotLetters: return Lettered(label, count, true);
        default: break;
    }
    std::vector<QString> labels{label};
    while (std::ssize(labels) < count)
        labels.push_back(style == CutLabels::Next ? NextLabel(labels.back()) : label);
    return labels;
}

}  // namespace korvel
