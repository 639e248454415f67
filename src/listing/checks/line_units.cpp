// Keeping a line's imperial and metric columns in step, and a rod's length with the size that stands for it.
#include "core/one_shot_flags.h"
#include "listing/checks/checked_line.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Names the two columns that hold one size, so that a single pair of functions can convert it in
// either direction.
struct SizeColumns {
    Column<QString> inch;
    Column<QString> metric;
};
constexpr SizeColumns kPipeSize{Line::SizeP, Line::MetSizeP};
constexpr SizeColumns kSize1{Line::Size1, Line::MetSize1};
constexpr SizeColumns kSize2{Line::Size2, Line::MetSize2};
constexpr SizeColumns kSize3{Line::Size3, Line::MetSize3};
constexpr SizeColumns kSize4{Line::Size4, Line::MetSize4};

QString NearestHalf(const CheckedLine& line, const QString& inches) {
    return VarInchesToFractionText(VarToHalfText(inches), line.mode);
}

/// Rod is cut to the half inch; a hanger's is rounded up, since it must not come out short.
QString RodInches(const CheckedLine& line, const QString& inches) {
    if (!line[Line::Hanger])
        return NearestHalf(line, inches);
    // Only a number above zero is rounded up; other text goes to the formatter as it was entered.
    const double number = TextToFloatParsed(inches);
    return VarInchesToFractionText(number > 0 ? VarToHalfTenthText(number) : inches, line.mode);
}

/// All of the length, feet included.
QString InchesOfMm(const CheckedLine& line, const QString& mm) {
    // The millimetres are split into whole feet and an inch remainder, then joined into one number
    // of inches: 370 mm is 1 foot and about 2.57 inches, so about 14.57.
    return InchesToText(CloseNippleLength(MmToFeet(mm), MmToInchRemainderText(mm, line.mode), line.mode), line.mode);
}

// The inches hold the entire length, hence the 0 feet. They are rounded before the conversion, so
// the millimetres describe the rod as it is cut.
QString MmOfRodInches(const CheckedLine& line, const QString& inches) {
    return VarFeetInchesToMmText(0, VarToHalfText(inches), line.mode);
}

// Only Size1 and Size2 can stand for a length, each by its own flag. The pipe size and sizes 3 and
// 4 are nominal, whatever the flags say.
bool StandsForLength(const CheckedLine& line, const SizeColumns& size) {
    return (size.inch == Line::Size1 && line[Line::FtInchEqualSize1]) ||
           (size.inch == Line::Size2 && line[Line::FtInchEqualSize2]);
}

/// A length must not go through the table of nominal sizes, which would make 14 inches of 370 mm.
void SetMetricSize(CheckedLine& line, const SizeColumns& size) {
    const QString inches = line[size.inch];
    // A blank or zero size is converted as a nominal one even when the column stands for a length.
    const bool isLength = StandsForLength(line, size) && TextToFloatParsed(inches) > 0;
    line.Set(size.metric, isLength ? MmOfRodInches(line, inches) : VarInchSizeToMetric(inches, line.mode));
}

void SetInchSize(CheckedLine& line, const SizeColumns& size) {
    const QString mm = line[size.metric];
    const bool isLength = StandsForLength(line, size) && TextToFloatParsed(mm) > 0;
    line.Set(size.inch, isLength ? NearestHalf(line, InchesOfMm(line, mm)) : VarMetricSizeToInch(mm, line.mode));
}

void SetSizeTwin(CheckedLine& line, const SizeColumns& size, bool fromMetric) {
    fromMetric ? SetInchSize(line, size) : SetMetricSize(line, size);
}

/// A ten-key code or a dropped item writes the item's sizes in inches, also in a metric job: then they lead.
bool ItemSizesInMetric(const CheckedLine& line) {
    // The flag is only read here. ApplyEnteredSizeUnit clears it, after which a metric job's
    // metric sizes lead again.
    return line.marks.metric && !line.job.OneShots().sizePEdited;
}

// Callers use this to leave the blank inch column of a rod alone while they convert or round the
// rest of its length.
bool IsRodWithoutInches(const CheckedLine& line) {
    return line[Line::Rod] && line.Blank(Line::sInch);
}

void BlankZeroMetricLengths(CheckedLine& line) {
    for (const auto& column : {Line::MetLen, Line::MetLenCC})
        if (line[column] == u"0")
            line.Empty({column});
}

// Splits a size in inches into feet and inches: 30 gives 2 and 6, 24 gives 2 and blank inches, and
// 8 gives empty feet and 8.
void SetLengthFromSize(CheckedLine& line, const SizeColumns& size) {
    const auto inches = static_cast<float>(TextToFloatParsed(line[size.inch]));
    const int feet = InchesToWholeFeet(inches);
    const float rest = InchesRemainder(inches);
    line.Set(Line::Feet, feet >= 1 ? Value(feet) : Value());
    line.Set(Line::sInch, rest > 0 ? InchesToText(rest, line.mode) : QString());
}

void SetSizeFromLength(CheckedLine& line, const SizeColumns& size, bool lengthTyped) {
    // What was typed may stand in the centre-to-centre or the metric column.
    if (lengthTyped && line.centreToCentre)
        line.CopyLength(kCentreColumns, kCutColumns);
    // This works on the cut columns, so a typed centre-to-centre length must have been copied
    // there first.
    if (lengthTyped && line.marks.metric)
        line.SetImperialLength(kCutColumns);

    // Rounding comes before the total is read, so that the size and the length agree. A length of
    // 2 feet 6 inches makes the size 30.
    if (!IsRodWithoutInches(line))
        line.Set(Line::sInch, RodInches(line, line[Line::sInch]));
    line.Set(size.inch, InchesToText(line.Length(), line.mode));
    // The size was rewritten in inches just now, so its metric twin has to follow.
    if (lengthTyped && line.marks.metric)
        SetMetricSize(line, size);
}

void SetLengthTwins(CheckedLine& line) {
    // Read before anything is converted, since the conversions below may write the inch column.
    const bool keepInches = IsRodWithoutInches(line);
    if (line.marks.metric) {
        BlankZeroMetricLengths(line);
        for (const LengthColumns& length : {kCutColumns, kCentreColumns}) {
            if (keepInches)
                line.Set(length.feet, MmToFeet(line[length.metric]));
            else
                line.SetImperialLength(length);
        }
        // In a metric job the millimetres lead, so they are not calculated back from the inches.
        return;
    }
    const auto& entered = line.centreToCentre ? Line::sInchCC : Line::sInch;
    // A close nipple is marked by a word in the inch column, which must not be parsed as a number.
    if (!keepInches && line[entered] != kCloseNipple)
        line.Set(entered, InchTextToFraction(line[entered], line.mode));
    line.SetMetricLength(kCutColumns);
    line.SetMetricLength(kCentreColumns);
}

void SetSize1Twin(CheckedLine& line) {
    const bool isLength = line[Line::FtInchEqualSize1];
    const bool fromMetric = ItemSizesInMetric(line);
    if (fromMetric)
        SetInchSize(line, kSize1);
    else if (isLength)
        line.Set(Line::Size1, NearestHalf(line, line[Line::Size1]));
    // A nominal metric size stays as typed. A length is written back from the rounded inches: 370
    // mm becomes 14 1/2 inches and then about 368 mm.
    if (isLength || !fromMetric)
        SetMetricSize(line, kSize1);
    // MatchSizeAndLength decides lengthFromSize, so it has to run before this.
    if (isLength && line.lengthFromSize)
        SetLengthFromSize(line, kSize1);
}

void SetSize2Twin(CheckedLine& line) {
    const bool isLength = line[Line::FtInchEqualSize2];
    if (ItemSizesInMetric(line))
        SetInchSize(line, kSize2);
    if (isLength) {
        line.Set(Line::Size2, RodInches(line, line[Line::Size2]));
        const auto inches = static_cast<float>(TextToFloatParsed(line[Line::Size2]));
        // Inches takes the whole length, Feet and sInch its two parts: 30 is stored as 30, 2 and
        // 6.
        line.Set(Line::Inches, inches);
        line.Set(Line::Feet, InchesToWholeFeet(inches));
        line.Set(Line::sInch, FloatToText(InchesRemainder(inches)));
        // Size2 was rewritten above even if only a length was edited, so it is recorded as
        // changed.
        line.job.lineChanges.Add(LineColumn::Size2);
    }
    SetMetricSize(line, kSize2);
}

}  // namespace

void MatchSizeAndLength(CheckedLine& line) {
    if (!line.SizeIsLength())
        return;
    // Size1 takes precedence if both sizes are flagged as lengths.
    const bool first = line[Line::FtInchEqualSize1];
    const SizeColumns& size = first ? kSize1 : kSize2;
    // While the pipe size is blank, DeriveOtherLength copies one length to the other and takes
    // nothing out.
    line.Empty({Line::EndOp, Line::SizeP, Line::MetSizeP});

    const bool lengthTyped = line.Edited({LineColumn::Length, LineColumn::Inch});
    const bool onlySizeTyped = !lengthTyped && line.Edited(first ? LineColumn::Size1 : LineColumn::Size2);
    const bool columnTyped = !line.entry.editedFieldName.isEmpty();
    // After typing, the length leads unless the size alone was edited, so it also wins when both
    // were. With no edited field the size leads.
    if (columnTyped && !onlySizeTyped)
        SetSizeFromLength(line, size, lengthTyped);
    else
        SetLengthFromSize(line, size);
    // Tells later steps that feet and inches hold the leading value: SetUnitTwins then renews the
    // millimetres, and DeriveOtherLength copies the cut length to the centre-to-centre one.
    line.lengthFromSize = onlySizeTyped || (!lengthTyped && line.Length() > 0);
}

void SetUnitTwins(CheckedLine& line) {
    using enum LineColumn;
    // Lengths go first, because the steps for Size1 and Size2 may replace feet and inches with
    // those of the size.
    if (line.Edited(Whole) || line.LengthChanged())
        SetLengthTwins(line);
    if (line.Touched({SizeP}))
        SetSizeTwin(line, kPipeSize, line.marks.metric);
    if (line.Touched({Size1, Inch}))
        SetSize1Twin(line);
    if (line.Touched({Size2, Length, Inch}))
        SetSize2Twin(line);
    if (line.Touched({Size3}))
        SetSizeTwin(line, kSize3, ItemSizesInMetric(line));
    // Has to stay last, when feet and inches have their final values.
    if (line.lengthFromSize)
        line.SetMetricLength(kCutColumns);
}

void ApplyEnteredLengthUnit(CheckedLine& line) {
    OneShotFlags& entered = line.job.OneShots();
    // The exchange stands first in the condition so that the flag is used up even when the sync
    // mark alone would do. Inches win if both units were entered.
    if (std::exchange(entered.lengthEdited, false) || line.marks.syncMetricSizes) {
        line.SetMetricLength(kCutColumns);
        line.SetMetricLength(kCentreColumns);
    } else if (std::exchange(entered.metricLengthEdited, false) || line.marks.syncImperialSizes) {
        BlankZeroMetricLengths(line);
        // A rod's size has given its length in the steps the rod is cut to; the millimetres would undo them.
        if (!line.SizeIsLength())
            line.SetImperialLength(kCutColumns);
    }
}

void ApplyEnteredSizeUnit(CheckedLine& line) {
    OneShotFlags& entered = line.job.OneShots();
    const auto sizes = {kPipeSize, kSize1, kSize2, kSize3, kSize4};
    if (std::exchange(entered.sizePEdited, false) || line.marks.syncMetricSizes) {
        for (const SizeColumns& size : sizes)
            SetMetricSize(line, size);
    } else if (std::exchange(entered.metSizePEdited, false) || line.marks.syncImperialSizes) {
        for (const SizeColumns& size : sizes) {
            // There and back makes a standard size of whatever was typed.
            SetInchSize(line, size);
            SetMetricSize(line, size);
            // Read again from the standard millimetres, so that both columns name the same size.
            SetInchSize(line, size);
        }
    }
}

}  // namespace korvel
