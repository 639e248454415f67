/*
 * Takes the distance that was entered, cut or centre to centre, and rewrites the other side and
 * the other unit from it, so that the four forms agree. The job's marks decide which side and
 * which unit lead. On the first outlet the two sides differ by the rounded takeout, on later ones
 * they are equal. Both paths end by normalising the inches, and the results are only set in the
 * caller's row, not posted.
 */
#include "listing/checks/outlet_lengths.h"

#include <cmath>

#include "core/context.h"
#include "listing/checks/checked_line.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// On later outlets both sides are equal, so the answer only decides which one is copied. On the
// first, an imported row with just a centre distance wins over everything, then a forced choice,
// then the job's setting, unless just a cut distance came.
bool EnteredCentreToCentre(const JobMarks& marks, const Row& outlet, bool first) {
    if (!first)
        return marks.lengthsCC && !marks.batchUpdate;
    // An imported outlet may come with either distance alone.
    const auto hasOnly = [&](const LengthColumns& given, const LengthColumns& other) {
        return marks.batchUpdate && VarToIntParsed(outlet.Get(given.metric)) > 0 &&
               VarToIntParsed(outlet.Get(other.metric)) == 0;
    };
    return hasOnly(kCentreColumns, kCutColumns) ||
           marks.forcedLengthCC.value_or(marks.lengthsCC && !hasOnly(kCutColumns, kCentreColumns));
}

/// Whole feet are carried out of the inches, or borrowed for them.
void StoreFeetAndInches(Row& outlet, const LengthColumns& length, const Value& feet, double inches, FractionMode mode) {
    // `floor` makes negative inches borrow: 1 foot and -1.5 inches give a carry of -1, hence 0
    // feet and 10.5 inches.
    const double carry = std::floor(inches / 12);
    outlet.Set(length.feet, carry == 0 ? feet : Value(RoundToInt(feet.ToDouble() + carry)));
    const QString text = carry == 0 ? FloatToText(inches) : InchesToText(static_cast<float>(inches - carry * 12), mode);
    outlet.Set(length.inch, InchTextToFraction(text, mode));
}

void Normalise(Row& outlet, const LengthColumns& length, FractionMode mode) {
    const double typed = VarToFloatParsed(outlet.Get(length.inch));
    if (typed < 0)
        return StoreFeetAndInches(outlet, length, outlet.Get(length.feet), typed, mode);
    // Rounded before the carry: 11.9 inches that the tape reads as a foot belong to the feet.
    const QString rounded = InchTextToFraction(outlet.Trimmed(length.inch), mode);
    if (const double inches = VarToFloatParsed(rounded); inches >= 12)
        StoreFeetAndInches(outlet, length, outlet.Get(length.feet), inches, mode);
    else
        outlet.Set(length.inch, rounded);
}

int Millimetres(float inches, FractionMode mode) {
    return TextToIntParsed(InchesToMmText(inches, mode));
}

}  // namespace

void SyncOutletLengths(const JobSession& job, Row& outlet, double takeout) {
    const FractionMode mode = job.context.fractionMode;
    // Only the first outlet is measured from the pipe's end, where the fitting takes something out.
    const bool first = outlet[Outlets::SortOrder] == 1;
    const float allowance = first ? RoundInchesToIncrement(static_cast<float>(takeout), mode) : 0;
    const bool centre = EnteredCentreToCentre(job.Marks(), outlet, first);
    const LengthColumns& entered = centre ? kCentreColumns : kCutColumns;
    const LengthColumns& derived = centre ? kCutColumns : kCentreColumns;
    // The cut length is the centre distance less the takeout, so going from centre to cut
    // subtracts and the other way adds.
    const int sign = centre ? -1 : 1;

    if (job.Marks().metric) {
        const qint64 millimetres = VarToIntParsed(outlet.Get(entered.metric));
        outlet.Set(derived.metric,
                   first ? Value(millimetres + sign * Millimetres(allowance, mode)) : outlet.Get(entered.metric));
        // The entered side is included: its old feet and inches give way to those of its
        // millimetres.
        for (const LengthColumns& length : {kCutColumns, kCentreColumns}) {
            outlet.Set(length.feet, MmToFeet(outlet.Get(length.metric)));
            outlet.Set(length.inch, MmToInchRemainderText(outlet.Get(length.metric), mode));
            Normalise(outlet, length, mode);
        }
        return;
    }
    if (first) {
        const double inches = VarToFloatParsed(outlet.Get(entered.inch)) + sign * static_cast<double>(allowance);
        StoreFeetAndInches(outlet, derived, outlet.Get(entered.feet).ToInt(), inches, mode);
    } else {
        outlet.Set(derived.feet, outlet.Get(entered.feet));
        outlet.Set(derived.inch, outlet.Get(entered.inch));
    }
    for (const LengthColumns& length : {kCutColumns, kCentreColumns}) {
        // Must precede `Normalise`, which rounds the inches to a fraction; the millimetres come
        // from the inches as they stood before that.
        outlet.Set(length.metric, VarFeetInchesToMmText(outlet.Get(length.feet), outlet.Get(length.inch), mode));
        Normalise(outlet, length, mode);
    }
}

}  // namespace korvel
