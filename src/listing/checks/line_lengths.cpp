// The piece of pipe on a line: its group's pipe, its ends and its length.
#include "core/context.h"
#include "core/listing_options.h"
#include "core/time_logs.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/part_names.h"
#include "data/sections/define_sections.h"
#include "listing/checks/checked_line.h"
#include "listing/checks/combined_checks.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// The time log tells by these numbers which rule changed a line's ends.
enum class EndOpRule { FromGroup = 7970, Flange = 7978, NoPipe = 7984, FlangeInBatch = 7991, AddedFitting = 8129 };

// The rules in this file change EndOp through here, so that the log can name the rule by its
// number. The text is built just when some log is on.
void ChangeEndOp(CheckedLine& line, const QString& endOp, EndOpRule rule) {
    line.Set(Line::EndOp, endOp);
    const Context& context = line.job.context;
    if (context.timeLogs.AnyOn())
        WriteTimeLog(context, LogTime(context) + "  " + QString::number(static_cast<int>(rule)) +
                                  " adsLineBeforePost ['EndOp']=" + (endOp.isEmpty() ? "blank" : endOp));
}

// The first letter alone is replaced and the far end stays. If the plain end is P, TG becomes PG,
// and blank ends become P.
void MakeFlangeEndPlain(CheckedLine& line, EndOpRule rule) {
    if (line.IsSlipOnFlange())
        ChangeEndOp(line, line.material.plainEndop + line[Line::EndOp].mid(1, 1), rule);
}

void SetBullOfTwoSizes(CheckedLine& line) {
    if (!line.ItemOrSizesTouched() || line.Blank(Line::SizeP) || line[Line::NoSizes] != 2)
        return;
    const QString pipeSize = line[Line::SizeP];
    // On an item 2 x 1 with a bull available, pipe of size 1 makes it a bull. Pipe of size 2 does
    // not, and an earlier bull is then wiped from Size4.
    const bool bull = line[Line::BullAvail] && pipeSize != line[Line::Size1] && pipeSize == line[Line::Size2];
    line.Set(Line::Size4, bull ? kBull : "");
}

void SetDefaultSizeAndEnds(CheckedLine& line) {
    // This needs a group, which FollowPipeGroup has made sure of. The user's own items, marked ?,
    // get no pipe size from the item.
    if (line.Blank(Line::SizeP) && !line[Line::Abbr].startsWith(u'?')) {
        line.Set(Line::SizeP, line[Line::Size1]);
        if (line.marks.metric)
            line.Set(Line::MetSizeP, line[Line::MetSize1]);
    }
    // The size comes first, so that a size filled in just above also receives the group's ends.
    // The flange rule follows and corrects those ends as well.
    if (line.Blank(Line::EndOp) && !line.Blank(Line::SizeP)) {
        ChangeEndOp(line, line.group->Trimmed(PipeGroup::EndOp), EndOpRule::FromGroup);
        line.endOpDefaulted = true;
    }
    if (line.Touched({LineColumn::EndOp, LineColumn::Abbr}))
        MakeFlangeEndPlain(line, EndOpRule::Flange);
}

/// The item that gave the line its length has given way to one whose sizes are no length.
bool LostLengthItem(const CheckedLine& line) {
    return (line.hadFtInchSize1 && !line[Line::FtInchEqualSize1]) ||
           (line.hadFtInchSize2 && !line[Line::FtInchEqualSize2]);
}

void FollowPipeGroup(CheckedLine& line) {
    const float cut = line.Length();
    const float centres = line.Length(kCentreColumns);
    // In a repost, or without a group, the line keeps the pipe columns it has. The flange rule is
    // applied if there is a cut or a centre length.
    if (line.marks.batchRepost || !line.group) {
        if (cut > 0 || centres > 0)
            MakeFlangeEndPlain(line, EndOpRule::FlangeInBatch);
        return;
    }
    const Row& group = *line.group;
    line.Set(Line::PipeCode, group.Trimmed(PipeGroup::PipeCode));
    line.Set(Line::PipeCode_Cust, line.db.Customers().GetCustPipeCode(line[Line::PipeCode]));
    line.Set(Line::PipeFinish, group.Trimmed(PipeGroup::Finish));
    line.Set(Line::ColorCode, group.Trimmed(PipeGroup::Color));
    line.Set(Line::PipeSortOrder, group[PipeGroup::SortOrder]);

    // Here the length belongs to the item and not to a piece of pipe, so ends and takeout are
    // removed.
    if (line.SizeIsLength() || line[Line::IsOrderByFoot]) {
        ChangeEndOp(line, {}, EndOpRule::NoPipe);
        line.Empty({Line::TakeoutType, Line::TakeoutSize});
    } else if ((cut != 0 || centres != 0) && !line[Line::Rod] && !group[PipeGroup::SpecialPipeCode] &&
               !(LostLengthItem(line) && line.Blank(Line::SizeP))) {
        // A rod's length is no piece of pipe: the fitting that takes its place is not given one of its size.
        SetDefaultSizeAndEnds(line);
    }
}

void ClearFarEndTakeout(CheckedLine& line) {
    line.Empty({Line::TakeoutType, Line::TakeoutSize});
    line.Set(Line::BadTakeoutSize, false);
}

void ClearLength(CheckedLine& line) {
    line.ClearLengthColumns();
    line.Set(Line::Inches, 0);
}

void TidyZeroLength(CheckedLine& line) {
    // Lengths are floats, so anything under a thousandth of an inch counts as zero.
    if (line.Length() >= 0.001)
        return;
    // Where outlets may stand on a line without length, the takeout is kept for when the length is
    // known. The length columns go only if there is no pipe size either.
    if (!line.job.context.listing.allowOutletsZeroLength) {
        ClearFarEndTakeout(line);
        line.Empty({Line::MetTakeoutSize});
    }
    if (line.Blank(Line::SizeP))
        ClearLength(line);
}

void SetSize2FromLength(CheckedLine& line) {
    // Size2 is rewritten just when the length has changed, so other edits do not disturb it.
    if (!line[Line::FtInchEqualSize2] || !line.LengthChanged())
        return;
    const QString inches = InchesToQuarterText(line.Length(), line.mode);
    line.Set(Line::Size2, VarInchesToFractionText(VarToHalfText(inches), line.mode));
}

/// A fitting that is added to another line sits on that line's pipe, and has none of its own.
void SettleAddedFitting(CheckedLine& line) {
    ClearLength(line);
    ClearFarEndTakeout(line);
    line.Empty({Line::SizeP});
    ChangeEndOp(line, {}, EndOpRule::AddedFitting);
    // The pipe columns were emptied above, so earlier faults in length or pipe size no longer
    // apply and are lifted.
    line.Flag(Line::BadLength, false, line.rollUp.length);
    line.Flag(Line::BadSizeP, false, line.rollUp.abbr);
    if (!line.Touched({LineColumn::Abbr, LineColumn::Orien}))
        return;
    const int baseId = line[Line::AddFitToID];
    if (line.IsSlipOnFlange())
        line.Later(SetBaseEndPlain, baseId);
    // The base line is another row, so work on it is queued. It gets one of two calls: a fresh
    // check of its ends if this item is made on the pipe, or else the removal of its bad-end flag.
    line.Later(line.db.Groups().IsMadeOnGroup(line[Line::Abbr]) ? CheckCombinedEndOp : ClearBadEndOp, baseId);
}

void SettleOwnLine(CheckedLine& line) {
    // What is left of the length came from the former item. It is removed, and the checks of a
    // combination are skipped.
    if (LostLengthItem(line) && line.Blank(Line::SizeP)) {
        ClearLength(line);
        ClearFarEndTakeout(line);
        return;
    }
    const bool carriesFitting = line.Touched({LineColumn::EndOp}) && line[Line::AddFitFromID] > 0 &&
                                line.db.Groups().IsMadeOnGroup(line[Line::Abbr]);
    // An edited end may be the cure for a group marked bad, so the check is queued even when no
    // fitting was added.
    const bool mayMendGroup = line.Edited(LineColumn::EndOp) && line.group && (*line.group)[PipeGroup::BadAbbr];
    if (carriesFitting || mayMendGroup)
        line.Later(CheckCombinedEndOp, line[Line::ID]);
}

// A foot is carried over when the inches reach 12: 5 feet 14 becomes 6 feet 2, and 5 feet 12
// becomes 6 feet 0. Below 12 nothing is written, so the text stays as typed.
void CarryInches(CheckedLine& line, const LengthColumns& length) {
    const double inches = TextToFloatParsed(line[length.inch]);
    if (inches < 12)
        return;
    line.Set(length.feet, line.row.Get(length.feet).ToInt64() + 1);
    line.Set(length.inch, InchesToText(static_cast<float>(inches - 12), line.mode));
}

void SetInches(CheckedLine& line) {
    CarryInches(line, kCutColumns);
    CarryInches(line, kCentreColumns);
    // Read after the carry, since CarryInches may have rewritten it. The close nipple's text is no
    // number, so it goes to the conversion unchanged.
    const QString text = line[Line::sInch];
    const float inches =
        CloseNippleLength(line[Line::Feet], text == kCloseNipple ? text : VarToQuarterText(text, line.mode), line.mode);
    line.Set(Line::Inches, inches);
    // A line with a label keeps its zero length on view, one without a label has it blanked. A
    // length below minus a tenth of an inch is blanked in either case.
    if ((inches < 0.001 && line.Blank(Line::Label)) || inches < -0.1)
        line.ClearLengthColumns();
}

void ChooseBranch(CheckedLine& line) {
    if (!line.marks.useLooseWarehouse)
        return;
    line.Set(Line::SecType, DefineSectionsDefault(line.db, line.row));
    line.Set(Line::IsLoose, line.db.Groups().IsLooseLine(line.row));
    // CheckPipeAtBranch and CheckMaterial look stock up by line.branch, so the loose warehouse
    // must be chosen before they run.
    if (line[Line::IsLoose])
        line.branch = line.marks.looseBranchIndex;
}

}  // namespace

// The steps build on each other: the group's pipe and the default ends come first, then the
// takeouts, the lengths, and last the inches and the branch. Moving one means checking which
// columns it reads.
void CompletePipePiece(CheckedLine& line) {
    SetUnitTwins(line);
    SetBullOfTwoSizes(line);
    FollowPipeGroup(line);
    // FollowPipeGroup may have written the group's finish just before. When the item is itself
    // pipe, its own finish has to win, so this comes after.
    if (line.db.Parts().IsPipeAbbr(line[Line::Abbr]))
        line.Set(Line::PipeFinish, line[Line::Finish]);

    // The pair holds copies, so the values before ChooseTakeouts can be compared with those after
    // it.
    const auto takeouts = [&] { return std::pair(line[Line::AbbrTakeoutType], line[Line::TakeoutType]); };
    const auto before = takeouts();
    ChooseTakeouts(line);
    line.endsChangedTakeouts = line.Edited(LineColumn::EndOp) && takeouts() != before;
    DeriveOtherLength(line);
    TidyZeroLength(line);
    SetSize2FromLength(line);
    // A default size may have been filled in since SetItemWithoutPipe cleared the column, so it is
    // emptied once more.
    if (line.pipeFieldsCleared && line.Touched({LineColumn::SizeP, LineColumn::Abbr}))
        line.Empty({Line::SizeP});
    if (line[Line::AddFitToID] >= 1)
        SettleAddedFitting(line);
    else
        SettleOwnLine(line);

    ApplyEnteredLengthUnit(line);
    SetInches(line);
    ApplyEnteredSizeUnit(line);
    // The pipe's finish is settled by now, so an item without a finish takes that of its pipe.
    if (line.Blank(Line::Finish))
        line.Set(Line::Finish, line[Line::PipeFinish]);
    ChooseBranch(line);
}

}  // namespace korvel
