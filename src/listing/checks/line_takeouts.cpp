// The fittings at a piece's two ends, and the difference they make between its centre-to-centre and cut lengths.
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/takeouts.h"
#include "listing/checks/checked_line.h"
#include "listing/checks/deferred_work.h"
#include "listing/job/pick_lists.h"
#include "schema/catalogue.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The ends go with the choice: the next line is offered it only when its far end is as this one's.
void RememberTakeout(CheckedLine& line) {
    if (line.Blank(Line::TakeoutType))
        return;
    PreviousTakeout& previous = line.entry.previous;
    previous.lineEndOp = line[Line::EndOp];
    previous.abbrTakeoutType = line[Line::AbbrTakeoutType];
    previous.takeoutType = line[Line::TakeoutType];
    previous.takeoutSize = line[Line::TakeoutSize];
}

void ChooseThreadedFarEnd(CheckedLine& line) {
    const PreviousTakeout& previous = line.entry.previous;
    const QString itemType = line[Line::AbbrTakeoutType];
    // A line that lost its take-out with its length has no choice to pass on.
    if (previous.lineEndOp.mid(1, 1) == u"T" && itemType == previous.abbrTakeoutType &&
        !previous.takeoutType.isEmpty()) {
        line.Set(Line::TakeoutType, previous.takeoutType);
        if (line.Blank(Line::TakeoutSize))
            line.Set(Line::TakeoutSize, previous.takeoutSize);
        if (line.marks.metric && line.Blank(Line::MetTakeoutSize))
            line.Set(Line::MetTakeoutSize, VarInchSizeToMetric(line[Line::TakeoutSize], line.mode));
    } else {
        line.Set(Line::TakeoutType, itemType.isEmpty() ? UsualThreadedTakeout(line.db) : itemType);
    }
    RememberTakeout(line);
}

void TakeGroupsTakeoutSize(CheckedLine& line) {
    line.Set(Line::MetTakeoutSize, line.group->Get(PipeGroup::MetTKoutlet));
    line.Set(Line::TakeoutSize, line.group->Get(PipeGroup::TKoutlet));
    line.Set(Line::BadTakeoutSize, false);
    line.entry.previous.takeoutSize = line[Line::TakeoutSize];
}

void SetTakeoutSizeTwin(CheckedLine& line) {
    if (line.marks.metric)
        line.Set(Line::TakeoutSize, VarMetricSizeToInch(line[Line::MetTakeoutSize], line.mode));
    else
        line.Set(Line::MetTakeoutSize, VarInchSizeToMetric(line[Line::TakeoutSize], line.mode));
}

/// The item's other size, at which its take-out is read.
QString TakeoutAtSize(const CheckedLine& line) {
    if (line.Blank(Line::AbbrTakeoutType))
        return {};
    const QString size1 = line[Line::Size1];
    const QString size4 = line[Line::Size4];
    QString size;
    if (size4 == kBull)
        size = VarMaxText(size1, line[Line::Size2]);
    else if (!size4.isEmpty())
        size = VarMaxText(line[Line::Size3], size4);
    else
        size = line[line[Line::NoSizes] > 2 ? Line::Size3 : Line::Size2];
    return size.isEmpty() && size1 != u"No M" ? size1 : size;
}

void SetTakeoutLengths(CheckedLine& line, const PieceTakeouts& ends) {
    const auto [atItem, atFarEnd] = line.db.Takeouts().EndTakeouts(ends);

    const bool changed = atItem != static_cast<float>(line[Line::AbbrTakeoutLength]) ||
                         atFarEnd != static_cast<float>(line[Line::AddnlTakoutLength]);
    line.Set(Line::AbbrTakeoutLength, atItem);
    line.Set(Line::AddnlTakoutLength, atFarEnd);
    if (changed && line[Line::Welds] && !line.marks.forcedLengthCC)
        line.Later(CheckLineInternals, line[Line::ID]);
}

void SetBothLengths(CheckedLine& line, const PieceTakeouts& ends) {
    const PieceLengths entered{.centreToCentre = {line[Line::FeetCC], line[Line::sInchCC]},
                               .cut = {line[Line::Feet], line[Line::sInch]}};
    const PieceLengths both = line.db.Takeouts().TakeoutOfItem(ends, entered, line.centreToCentre);
    if (both.cut.feet >= 1 || !line.row.IsNull(Line::Feet))
        line.Set(Line::Feet, both.cut.feet);
    line.Set(Line::sInch, both.cut.inches);
    line.Set(Line::FeetCC, both.centreToCentre.feet);
    line.Set(Line::sInchCC, both.centreToCentre.inches);
    // Millimetres that were typed are what the user measured; their rounded inches would lose a few of them.
    const LengthColumns& typed = line.centreToCentre ? kCentreColumns : kCutColumns;
    const QString typedMm = line[typed.metric];
    line.SetMetricLength(kCutColumns);
    line.SetMetricLength(kCentreColumns);
    if (line.marks.metric && VarToIntParsed(typedMm) > 0) {
        line.Set(typed.metric, typedMm);
        // Nothing is taken out: the other length is the same one, and must read alike.
        if (both.cut == both.centreToCentre)
            line.Set((line.centreToCentre ? kCutColumns : kCentreColumns).metric, typedMm);
    }
}

void CheckTakeoutSize(CheckedLine& line) {
    if (line.Blank(Line::TakeoutType)) {
        line.Set(Line::BadTakeoutSize, false);
        return;
    }
    if (line.marks.metric) {
        line.Set(Line::SizeP, VarMetricSizeToInch(line[Line::MetSizeP], line.mode));
        SetTakeoutSizeTwin(line);
    }
    line.Set(Line::BadTakeoutSize,
             !line.db.Takeouts().TakeoutExists(line[Line::TakeoutType], line[Line::SizeP], line[Line::TakeoutSize]));
}

}  // namespace

void ChooseTakeouts(CheckedLine& line) {
    using enum LineColumn;
    if (!line.HasItem() || line.Blank(Line::EndOp))
        return;
    // An item that was entered before the length had no ends to be taken out of until now.
    if (line.Edited({Abbr, EndOp}) ||
        ((line.Edited(Whole) || line.endOpDefaulted) && line.Blank(Line::AbbrTakeoutType)))
        line.Set(Line::AbbrTakeoutType, line.db.Takeouts().GetAbbrTakeoutType(line[Line::Abbr]));

    if (!line.Blank(Line::TakeoutType) || (line.Length() <= 0.001 && line.Length(kCentreColumns) <= 0.001))
        return;
    if (line[Line::EndOp].mid(1, 1) == u"T")
        ChooseThreadedFarEnd(line);
    if (line.group && !line.Blank(Line::TakeoutType) && line.Blank(Line::TakeoutSize) &&
        line.Blank(Line::MetTakeoutSize))
        TakeGroupsTakeoutSize(line);
}

void ApplyTakeouts(CheckedLine& line) {
    const PieceTakeouts ends{.itemType = line[Line::AbbrTakeoutType],
                             .runSize = line[Line::SizeP],
                             .itemOtherSize = TakeoutAtSize(line),
                             .addedType = line[Line::TakeoutType],
                             .addedSize = line[Line::TakeoutSize]};
    SetTakeoutLengths(line, ends);
    SetBothLengths(line, ends);
}

void DeriveOtherLength(CheckedLine& line) {
    using enum LineColumn;
    if (line.pipeFieldsCleared || line.Blank(Line::SizeP)) {
        // Without a piece of pipe there is nothing to take out.
        if (line.centreToCentre && !line.lengthFromSize)
            line.CopyLength(kCentreColumns, kCutColumns);
        else
            line.CopyLength(kCutColumns, kCentreColumns);
        return;
    }
    if (!line.Touched({SizeP, Abbr, TakeoutType, TakeoutSize}) && !line.LengthChanged() && !line.SizesChanged() &&
        !line.endsChangedTakeouts && !line.marks.loadingJob)
        return;
    // With no centre-to-centre length the cut length counts, which would bring back what the user just took away.
    const bool lengthTyped = line.Edited({Length, Inch}) && !line.entry.editedFieldName.isEmpty();
    if (line.centreToCentre && lengthTyped && line.Length(kCentreColumns) == 0)
        line.CopyLength(kCentreColumns, kCutColumns);

    line.Set(Line::CCinput, line.centreToCentre);
    if (line.Touched({TakeoutSize})) {
        SetTakeoutSizeTwin(line);
        line.Set(Line::BadTakeoutSize, false);
    }
    RememberTakeout(line);
    ApplyTakeouts(line);
    if (line.Touched({TakeoutType, TakeoutSize}))
        CheckTakeoutSize(line);
}

}  // namespace korvel
