// What can be wrong with a line's piece of pipe: its ends, its size, its length and its quantity.
#include "core/context.h"
#include "core/label_texts.h"
#include "core/report_options.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/checked_line.h"
#include "listing/checks/combined_checks.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Two separate verdicts on the ends. The first also depends on the pipe size and the length, so
// those reopen it too. The second weighs just the item's group against the ends, so it is asked
// again for those two columns alone.
void CheckEnds(CheckedLine& line) {
    using enum LineColumn;
    if (line.Touched({EndOp, SizeP, Abbr}) || line.LengthChanged()) {
        // The ends must also suit a fitting that was added from this line. That question is queued
        // under this line's own ID instead of being answered in the middle of the pass.
        if (line[Line::AddFitFromID] != 0)
            line.Later(CheckCombinedEndOp, line[Line::ID]);
        // The result is or-ed into the roll-up, so a true left there by an earlier rule survives a
        // good verdict here.
        line.rollUp.abbr |=
            line.Flag(Line::BadEndOp, HasBadEndOp(line.job, line.row, line.normAbbr), line.rollUp.other);
    }
    if (line.Touched({EndOp, Abbr}))
        line.Flag(Line::BadAbbrEndOp, !line.db.Groups().GroupAcceptsEndOp(line.normAbbr, line[Line::EndOp]),
                  line.rollUp.other);
}

void CheckPipeAtBranch(CheckedLine& line) {
    // Unless the pipe size was touched, the flag keeps the verdict of an earlier pass.
    if (!line.Touched({LineColumn::SizeP}))
        return;
    const bool stocked = line.db.Available().ItemUsableAtBranch(line[Line::SizeP], line[Line::PipeCode],
                                                                line[Line::PipeFinish], line.branch);
    line.Flag(Line::BadBranchPipeSize, !stocked, line.rollUp.branch);
}

// A nipple counts as made when the list number found for it also has an abbreviation. The length
// is a parameter of its own, apart from the line's Inches, so that HasBadNippleLength can ask a
// second time with another figure.
bool NippleIsMade(const CheckedLine& line, double inches) {
    const NippleItem nipple = line.db.Nipples().FindMatlForLine({.abbr = line[Line::Abbr],
                                                                 .listNo = line[Line::ListNo],
                                                                 .finish = line[Line::PipeFinish],
                                                                 .size = line[Line::SizeP],
                                                                 .inches = inches,
                                                                 .nippleAbbr = line.normAbbr,
                                                                 .pipeCode = line[Line::PipeCode],
                                                                 .importNip = line.job.header[JobHeader::ImportNip],
                                                                 .useSch80Nip = line.job.header[JobHeader::UseSch80Nip],
                                                                 .branch = line.branch,
                                                                 .endOp = line[Line::EndOp]});
    return !line.db.Parts().GetListNoAbbr(nipple.listNo).isEmpty();
}

// A length of 2 inches is looked up as 2 and, failing that, as 5002, and is bad when both miss. A
// length of 3 inches gets one look, because from 2.5 inches up the second is skipped.
bool HasBadNippleLength(const CheckedLine& line) {
    const double inches = line[Line::Inches];
    // Outside this range, or without an item, the piece is not judged as a nipple, and the flag
    // comes out false. The upper limit is a report setting kept as text, so it is parsed on each
    // call.
    if (inches < 0.01 || inches > TextToFloatParsed(line.job.context.report.maxNippleLengthText) || !line.HasItem())
        return false;
    if (line.SizeIsLength() || line[Line::EndOp] != line.material.nippleEndop ||
        !line.db.Nipples().IsNippleKindAbbr(line[Line::Abbr]))
        return false;
    // The shortest pieces get a second chance, under the length by which a close nipple is asked for.
    return !NippleIsMade(line, inches) && (inches >= 2.5 || !NippleIsMade(line, inches + 5000));
}

// This concerns the line at the start of a combination: a fitting was added from it, and it is not
// itself added to another. With ends TG the second letter, G, is compared with the plain end, and
// if they differ the work on the other line is queued.
void CheckFarEndOfChain(CheckedLine& line) {
    if (line.Touched({LineColumn::EndOp}) && line[Line::AddFitFromID] > 0 && line[Line::AddFitToID] == 0 &&
        line[Line::Inches] > 0 && line[Line::EndOp].mid(1, 1) != line.material.plainEndop)
        line.Later(PassEndOpToBase, line[Line::AddFitFromID]);
}

// The tests run from the cheapest to the catalogue lookup, and the first that fails decides.
// Without a pipe code there is nothing to measure the size against, so the size is not called bad.
bool HasBadPipeSize(const CheckedLine& line) {
    const ItemKey pipe{.abbr = line[Line::PipeCode], .size1 = line[Line::SizeP], .finish = line[Line::PipeFinish]};
    const bool hasLength = line[Line::Inches] > 0;
    if (pipe.abbr.isEmpty())
        return false;
    // A missing size is wrong just where a piece of pipe is really meant: there is a length, that
    // length is not the item's own size, and the item is not ordered by the foot.
    if (pipe.size1.isEmpty())
        return hasLength && !line.SizeIsLength() && !line[Line::IsOrderByFoot];

    // The comparison with the largest size made in this code and finish is by number, and is made
    // when the size itself was touched. On other changes the catalogue lookup at the end has to
    // catch it.
    const MaterialMatch catalogue = line.db.Materials();
    if (line.Touched({LineColumn::SizeP}) &&
        StrToFloatLoose(pipe.size1) > StrToFloatLoose(catalogue.LargestSizeOfAbbrFinish(pipe.abbr, pipe.finish)))
        return true;
    // A blank size does not count as a misfit, so both sizes must be filled and both must differ
    // from the pipe. Pipe of size 3 on an item 2 x 1 is bad, while pipe of size 2 on it is fine. A
    // bull in Size4 excuses the mismatch.
    const auto misfits = [&](const Column<QString>& size) { return !line.Blank(size) && line[size] != pipe.size1; };
    if (hasLength && !line[Line::FtInchEqualSize1] && line[Line::Size4] != kBull && misfits(Line::Size1) &&
        misfits(Line::Size2))
        return true;
    return !catalogue.FindMatlAbbrSize1(pipe);
}

void CheckPipeSize(CheckedLine& line) {
    using enum LineColumn;
    // The item's sizes and the length are asked about as well, because HasBadPipeSize weighs both
    // against the pipe size.
    if (!line.Touched({SizeP, Abbr, Orien}) && !line.SizesChanged() && !line.LengthChanged())
        return;
    line.rollUp.abbr |= line.Flag(Line::BadSizeP, HasBadPipeSize(line), line.rollUp.other);

    // An added fitting has no pipe of its own, so its sizes are not compared here. For other lines
    // the first letter of EndOp decides, with the item, whether the pipe must match one of the
    // item's sizes.
    const bool added = line[Line::AddFitToID] != 0;
    const bool misfits = !added && line.db.Groups().IsThreadedOrGrooved(line[Line::Abbr], line[Line::EndOp].left(1)) &&
                         PipeSizeNotInItem(line[Line::SizeP], line.row);
    line.rollUp.abbr |= line.Flag(Line::OtherBadSize1, misfits, line.rollUp.other);
    // On an added line the fitting in question is the line itself, otherwise it is the one added
    // from it. An ID of 0 means there is no combination, and nothing is queued.
    if (const int fittingId = line[added ? Line::ID : Line::AddFitFromID]; fittingId != 0)
        line.Later(CheckMadeOnSize, fittingId);
}

// The order of these tests matters. Ends without a length are bad even when there is no pipe size,
// so that test stands before the one that lets an empty line pass.
bool IsLengthOutOfRange(const CheckedLine& line, float length) {
    if (!line.Blank(Line::EndOp) && length < 0.1)
        return true;
    if (length == 0 && line.Blank(Line::SizeP))
        return false;
    // The first line of a combination must have a length, since the fitting added from it sits on
    // its pipe.
    if (line[Line::Inches] == 0 && line[Line::AddFitFromID] > 0 && line[Line::AddFitToID] == 0)
        return true;
    if (line.SizeIsLength())
        return false;
    // The limit is kept in feet and gets a hundredth of an inch for rounding. With a limit of 21
    // feet, 252 inches pass and 252.25 do not.
    return length > line.db.Pipes().GetPipeMaxLenOrDefault(line[Line::PipeCode]) * 12 + 0.01 ||
           (length == 0 && line[Line::IsOrderByFoot]);
}

// The nipple is looked up with the inches text as its second size. It must have a list number and
// also be available at the branch.
bool BranchStocksGroovedNipple(const CheckedLine& line) {
    if (!line.db.BranchFlags().BranchUseNIPG(line.job.header[JobHeader::Warehouse]))
        return false;
    const QString listNo = line.db.ListNos().GetItemListNo({.abbr = line.material.nippleAbbrGrvAssigned,
                                                            .size1 = line[Line::SizeP],
                                                            .size2 = line[Line::sInch],
                                                            .finish = line[Line::PipeFinish]});
    return !listNo.isEmpty() && line.db.Available().ListNoAvailableAtBranch(listNo, line.marks.branchIndex);
}

void CheckLength(CheckedLine& line) {
    using enum LineColumn;
    if (!line.Touched({Abbr, SizeP, Size2, Length, Inch, EndOp}))
        return;
    // The old verdict is the starting point. When neither the item, the ends, the pipe size nor
    // the length changed, it is carried over, and the full-length test below is the one part done
    // afresh.
    bool bad = line[Line::BadLength];
    if (line.Touched({Abbr, EndOp, SizeP}) || line.LengthChanged()) {
        const float length = line.Length();
        const QString endOp = line[Line::EndOp];
        const bool hasPipe = !line.Blank(Line::SizeP);
        // The groover cannot hold so short a piece, nor the threader such a one of stainless.
        const bool shortGrooved =
            hasPipe && length > 0.01 && length < 7.98 && Contains("GG|XX", endOp) && !BranchStocksGroovedNipple(line);
        // By these limits 6 inches gives no warning, while 6.25 and 12 do.
        const bool shortStainless = hasPipe && length > 6.05 && length < 12.01 && Contains("TT", endOp) &&
                                    line[Line::PipeFinish] == u"Stainless";
        // A warning need not make the length bad. A GG piece of 5 inches with no stocked nipple
        // just warns, and one of 2 inches warns and is bad too.
        line.Set(Line::BadLengthWarning, shortGrooved || shortStainless);
        bad = IsLengthOutOfRange(line, length) || (shortGrooved && length < 2.99);
    }
    // Despite its name the lookup gives a number of feet, and 0 sets no limit. A result of 10
    // makes 121 inches bad.
    const float fullFeet = line.db.Assemblies().IsFullLength(line[Line::Abbr]);
    line.Flag(Line::BadLength, bad || (fullFeet > 0 && line[Line::Inches] > fullFeet * 12), line.rollUp.length);
}

// Here the flag is stored without touching a roll-up. It is true for ends GT or TG with a length
// above 0 and under 3 inches, and false again once either no longer holds.
void SetShortLength(CheckedLine& line) {
    if (!line.Touched({LineColumn::EndOp}) && !line.LengthChanged())
        return;
    const QString endOp = line[Line::EndOp];
    line.Set(Line::ShortLength, (endOp == u"GT" || endOp == u"TG") && line.Length() > 0 && line.Length() < 3);
}

// A line in a combination is not judged by its own quantity. If the user edits it, a check of the
// linked quantities is queued, but not during a batch update.
void CheckQuantity(CheckedLine& line) {
    if (line[Line::AddFitFromID] <= 0 && line[Line::AddFitToID] <= 0)
        line.Flag(Line::BadQty, line[Line::Qty] < 1, line.rollUp.qty);
    else if (!line.marks.batchUpdate && line.Edited(LineColumn::Qty))
        line.Later(CkAddFitQty, line[Line::ID]);
}

}  // namespace

// It takes a plain row and the normalised abbreviation, not a CheckedLine, and it changes nothing.
// The first rule broken settles the answer.
bool HasBadEndOp(const JobSession& job, const Row& line, const QString& normAbbr) {
    const QString endOp = line.Trimmed(Line::EndOp);
    const ItemGroups groups = job.db.Groups();
    if (!job.db.Pipes().PipeAcceptsEndOp(line.Trimmed(Line::PipeCode), endOp, false))
        return true;
    // A slip-on flange on a piece with length needs a first end that starts with P.
    // MakeFlangeEndPlain puts the plain end there while the line is being completed.
    if (!endOp.startsWith(u'P') && line[Line::Inches] > 0.01 && groups.IsSlipOnFlangeAbbr(normAbbr))
        return true;
    // Ends need pipe to be cut on, so ends on a length that reads below a tenth of an inch are
    // bad.
    if (!endOp.isEmpty() && CloseNippleLength(line[Line::Feet], line[Line::sInch], job.context.fractionMode) < 0.1)
        return true;
    // Items of this group need a first end of T wherever there is a pipe size. Blank ends do not
    // start with T, so they fail as well.
    return !endOp.startsWith(u'T') && !line.Trimmed(Line::SizeP).isEmpty() && groups.GetAbbrPNGroup(normAbbr);
}

void CheckPipePiece(CheckedLine& line) {
    using enum LineColumn;
    CheckEnds(line);
    CheckPipeAtBranch(line);
    if (line.Touched({SizeP, EndOp, Abbr}) || line.LengthChanged())
        line.Flag(Line::BadNippleLength, HasBadNippleLength(line), line.rollUp.length);
    CheckFarEndOfChain(line);
    CheckPipeSize(line);
    CheckLength(line);
    SetShortLength(line);
    if (line.Touched({Label}))
        line.Set(Line::SortedLabel, LabelSortKey(line[Line::Label], line.job.context.report.sortAlphaFirst));
    CheckQuantity(line);
    // The bin is found by ListNo, which CheckMaterial sets, so a number chosen after this point
    // would leave the bin of the old one.
    line.Set(Line::BinLoc, line.db.ListNos().GetBinLoc(line[Line::ListNo], line.marks.branchIndex));
}

/// Anything at all may be listed there, as long as it is no piece of pipe.
void CheckExtraItem(CheckedLine& line) {
    // These flags are set directly and leave the roll-ups alone. The faults a piece of pipe would
    // cause are judged one by one below.
    line.SetAll({Line::BadQty,
                 Line::BadOutlets,
                 Line::BadNCOutlets,
                 Line::BadAbbr,
                 Line::BadSize1,
                 Line::BadSize2,
                 Line::BadSize3,
                 Line::BadSize4,
                 Line::BadSize3Branch,
                 Line::BadFinish,
                 Line::BadAbbrSizeCombo,
                 Line::BadBranch,
                 Line::BadBranchPipeSize,
                 Line::BadNippleLength,
                 Line::BadTakeoutSize,
                 Line::FtInchEqualSize1,
                 Line::FtInchEqualSize2,
                 Line::UseSize3AsSize1,
                 Line::UseSize3AsSize2,
                 Line::IsOrderByFoot},
                false);
    RollUp& rollUp = line.rollUp;
    line.Flag(Line::BadEndOp, !line.Blank(Line::EndOp), rollUp.abbr);
    line.Flag(Line::BadAbbrEndOp, !line.Blank(Line::EndOp), rollUp.other);
    line.Flag(Line::BadSizeP, !line.Blank(Line::SizeP), rollUp.abbr);
    // Text in the inches column counts as a length even if it reads zero.
    const bool hasLength = line[Line::Feet] > 0 || !line.Blank(Line::sInch);
    line.Flag(Line::BadLength, hasLength, rollUp.length);
    rollUp.abbr |= rollUp.length;
    // This comes after the line above, so that a mere difference from the group does not spill
    // into the abbreviation roll-up. If the group is still marked bad and this line has just lost
    // its length, the two differ and the roll-up is set.
    rollUp.length |= line.group && (*line.group)[PipeGroup::BadLength] != hasLength;
}

}  // namespace korvel
