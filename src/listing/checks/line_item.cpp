// The item on a line: its abbreviation, and what the catalogue says of its kind.
#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/checked_line.h"
#include "platform/system/sounds.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// The form depends on the branch, so the same typed abbreviation can give another normAbbr
// elsewhere. Code that changes Abbr has to renew normAbbr too, because the later rules read that.
QString BranchForm(const CheckedLine& line, const QString& abbr) {
    return line.db.Abbrs().NormalizeAbbr(abbr, line.marks.branchIndex);
}

/// A keypad code that found no item is left in the cell as a single character.
bool IsStrayKey(const QString& abbr) {
    return abbr.size() == 1 && (IsDigit(abbr[0]) || abbr[0] == u'|' || abbr[0] == u'.');
}

/// The company's alternate does not come in every size; then the other form of the family must do.
void FallBackFromAlternate(CheckedLine& line) {
    // The key is taken once. In each try the line's own sizes stay as they are and just the
    // abbreviation is swapped.
    const ItemKey item = ItemKey::Of(line.row);
    const auto exists = [&](const QString& abbr) {
        return line.db.Materials().FindMatlAbbrSize4(item.WithAbbr(abbr)).found;
    };
    if (exists(line.normAbbr))
        return;
    // The entered form is tried first. If it comes out the same as the one that has just failed,
    // the abbreviation for which the alternate stands is tried instead.
    QString other = BranchForm(line, line[Line::Abbr0]);
    if (other == line.normAbbr)
        other = BranchForm(line, line.db.Abbrs().AbbrOfAbbrAlt(line[Line::Abbr]));
    // When neither form exists the alternate stays on the line, and the same kind of lookup in
    // CheckSizes can then raise BadAbbrSizeCombo.
    if (exists(other)) {
        line.normAbbr = other;
        line.Set(Line::Abbr, other);
    }
}

// Abbr0 is overwritten as well. NormalizeLineAbbr looks alternates up from Abbr0, so a rejected
// abbreviation left there would come back on the next pass.
void SetNoFitting(CheckedLine& line) {
    line.normAbbr = line.material.noFittingAbbr;
    line.SetAll({Line::Abbr, Line::Abbr0}, line.normAbbr);
}

void MakeFullLengthPiece(CheckedLine& line) {
    const QString pipeCode = line.group ? (*line.group)[PipeGroup::PipeCode] : line[Line::PipeCode];
    // The pipe size has to be taken over before Size1 is emptied on the next line.
    line.Set(Line::SizeP, line[Line::Size1]);
    line.Empty({Line::Size1});
    // A part of a foot is dropped, so a longest length of 20.5 feet gives a piece of 20. What is
    // written here is a cut length, hence centreToCentre is turned off.
    line.Set(Line::Feet, TruncToInt(line.db.Pipes().GetPipeMaxLen(pipeCode)));
    line.centreToCentre = false;
    if (line.marks.metric) {
        line.Set(Line::MetSizeP, VarInchSizeToMetric(line[Line::SizeP], line.mode));
        line.SetMetricLength(kCutColumns);
    }
}

void TurnAwayRandomPipe(CheckedLine& line) {
    // Loose pipe codes may hold pipe as an item, so such lines pass untouched, as do items that
    // are no pipe.
    if (IsLoosePipeCode(line[Line::PipeCode]) || !line.db.Parts().IsPipeAbbr(line.normAbbr))
        return;
    // The message appears when the user has just typed the abbreviation. Otherwise the line is
    // changed without one.
    if (line.entry.abbrValidated)
        ShowInfo(line.job.context.prompts, "Random Pipe can only be in a Loose Pipe Group", "Invalid");
    // In a batch the pipe is not lost: its size and a full length move to the piece of pipe, and
    // after that the item becomes "no fitting".
    if (line.marks.batchUpdate)
        MakeFullLengthPiece(line);
    SetNoFitting(line);
}

void TakeItemOfPartName(CheckedLine& line) {
    const QString partName = line[Line::BrennicPartName];
    // The part number and the item are looked up separately, so a name may yield one without the
    // other. An unknown name leaves the line's old values standing.
    if (const QString partNo = line.db.Parts().GetPartNoOfBrennicPart(partName); !partNo.isEmpty())
        line.Set(Line::Merrow, partNo);
    const Row* item = line.db.ListNos().LocateMatlBrennicPart(partName);
    if (!item)
        return;
    for (const auto& column : {Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4, Line::Finish})
        line.Set(column, item->Trimmed(column));
    // Both follow the new abbreviation, or the rest of SetItemProperties would work on the item
    // that was there before.
    line.Set(Line::Abbr0, line[Line::Abbr]);
    line.normAbbr = BranchForm(line, line[Line::Abbr]);
}

void ClearItemKind(CheckedLine& line) {
    line.SetAll({Line::IsAbbrLabor, Line::Assembly, Line::Hanger, Line::FtInchEqualSize1, Line::FtInchEqualSize2,
                 Line::UseSize3AsSize1, Line::UseSize3AsSize2, Line::IsOrderByFoot},
                false);
    line.Empty({Line::AbbrTakeoutType});
    line.Set(Line::AbbrTakeoutLength, 0);
}

void SetNoItem(CheckedLine& line) {
    // This is asked before the sizes are emptied. A line that had none is not marked as changed as
    // a whole, which spares it needless rules.
    if (!line.Blank(Line::Size1) || !line.Blank(Line::Size2) || !line.Blank(Line::Size3) || !line.Blank(Line::Size4))
        line.job.lineChanges.Add(LineColumn::Whole);
    line.Empty({Line::Size1, Line::Size2, Line::Size3, Line::Size4, Line::MetSize1, Line::MetSize2, Line::MetSize3,
                Line::MetSize4});
    line.Set(Line::NoSizes, 0);
    ClearItemKind(line);
}

/// Random lengths of pipe, and labour, stand on no piece of pipe.
void SetItemWithoutPipe(CheckedLine& line, int noSizes) {
    // Likewise asked first, since the columns it looks at are cleared straight after.
    if (!line.Blank(Line::EndOp) || !line.Blank(Line::SizeP) || line[Line::Inches] > 0)
        line.job.lineChanges.Add(LineColumn::Whole);
    line.ClearLengthColumns();
    line.Empty({Line::EndOp, Line::SizeP, Line::TakeoutType, Line::TakeoutSize, Line::MetTakeoutSize});
    line.Set(Line::Inches, 0);
    line.Set(Line::BadTakeoutSize, false);
    line.Set(Line::NoSizes, noSizes);
    ClearItemKind(line);
    // FollowPipeGroup may fill a default pipe size later in the same pass. This mark lets
    // CompletePipePiece empty it again.
    line.pipeFieldsCleared = true;
}

void WarnOfCombinedHanger(CheckedLine& line) {
    // The count goes up in batch updates alone, as the test before it stops the increment. The
    // first hanger of a batch finds 0 and warns, the next finds 1 and stays quiet.
    const bool warnedBefore = line.marks.batchUpdate && line.marks.hangerCombineWarnCount++ > 0;
    if (warnedBefore)
        return;
    // The message waits until the queued work runs. The lambda holds the prompts by reference, so
    // the job's context must outlive the queue.
    line.job.Later([&prompts = line.job.context.prompts] {
        ShowInfo(prompts, "Hanger Abbreviations can not have a combined item attached to them", "ERROR IN INPUT");
    });
}

}  // namespace

void SetCatalogueItem(CheckedLine& line) {
    const QString& abbr = line.normAbbr;
    const AssemblyLookups families = line.db.Assemblies();
    line.Set(Line::NoSizes, line.db.Abbrs().GetAbbrNoSizes(abbr));
    line.Set(Line::IsAbbrLabor, false);
    line.Set(Line::Assembly, families.IsAssemblyAbbr(abbr));
    line.Set(Line::Hanger, families.IsHangerAbbr(abbr));
    line.Set(Line::FtInchEqualSize1, families.IsFtInchEqualSize1(abbr));
    line.Set(Line::FtInchEqualSize2, families.IsFtInchEqualSize2(abbr));
    line.Set(Line::UseSize3AsSize1, families.AssemblyUsesSize3AsSize1(abbr));
    line.Set(Line::UseSize3AsSize2, families.AssemblyUsesSize3AsSize2(abbr));
    line.Set(Line::IsOrderByFoot, families.IsOrderByFoot(abbr));
    // An item with one size takes the size of its pipe when none was given: SizeP 2 gives Size1 2.
    // A metric size already present is kept.
    if (line[Line::NoSizes] == 1 && !line.Blank(Line::SizeP) && line.Blank(Line::Size1)) {
        line.Set(Line::Size1, line[Line::SizeP]);
        if (line.Blank(Line::MetSize1))
            line.Set(Line::MetSize1, line[Line::MetSizeP]);
    }
    // Assembly was set a few lines above, from the new abbreviation, so the third size is adjusted
    // for the item now on the line.
    if (line[Line::Assembly])
        line.Set(Line::Size3, families.AssemblySize3(line[Line::Abbr], line[Line::Size3]));
}

void NormalizeLineAbbr(CheckedLine& line) {
    const bool typed = line.entry.abbrValidated;
    // This runs before Abbr0 is stored, so that the stray character is not kept as the entered
    // abbreviation.
    if (typed && IsStrayKey(line[Line::Abbr])) {
        line.Set(Line::Abbr, line.material.noFittingAbbr);
        line.job.context.sounds.Play("InValid.wav");
    }
    // Abbr0 keeps what was entered. The alternate is looked up from it and not from Abbr, which
    // may already hold an alternate from an earlier pass.
    if (typed || line.marks.captureEnteredValues || line.Blank(Line::Abbr0))
        line.Set(Line::Abbr0, line[Line::Abbr]);

    const bool alternates = line.db.Abbrs().AlternatesInUse();
    if (alternates)
        line.Set(Line::Abbr, line.db.Abbrs().AbbrAltOfAbbr(line[Line::Abbr0]));
    line.normAbbr = BranchForm(line, line[Line::Abbr]);
    if (alternates)
        FallBackFromAlternate(line);
    if (line.normAbbr.isEmpty())
        SetNoFitting(line);
    TurnAwayRandomPipe(line);
    // The mark is dropped last, because TurnAwayRandomPipe still needs it to decide on its
    // message.
    line.entry.abbrValidated = false;
}

void SetItemProperties(CheckedLine& line) {
    using enum LineColumn;
    if (!line.Touched({Abbr, Merrow, BrennicPartName}))
        return;
    // A part name typed by the user replaces the abbreviation, so it goes first. The reference to
    // normAbbr below then sees the new item.
    if (line.Edited(BrennicPartName))
        TakeItemOfPartName(line);

    const TModDB& db = line.db;
    const QString& abbr = line.normAbbr;
    // An abbreviation that starts with ? is the user's own item. It keeps a typed description and
    // takes no properties from the catalogue.
    const bool usersOwn = abbr.startsWith(u'?');
    if (!usersOwn || line.Blank(Line::Desc))
        line.Set(Line::Desc, db.Abbrs().GetAbbrDescSuffix(abbr, line.marks.branchIndex));

    // The order decides the kind: no item, then pipe, then labour, and last a catalogue item. The
    // first two tests keep blank items and pipe out of the labour branch.
    if (!line.HasItem()) {
        SetNoItem(line);
    } else if (db.Parts().IsPipeAbbr(abbr)) {
        SetItemWithoutPipe(line, 1);
    } else if (db.Groups().IsPNGroupA(abbr) || db.Parts().IsExportAsLabor(abbr)) {
        SetItemWithoutPipe(line, db.Abbrs().GetAbbrNoSizes(abbr));
        // SetItemWithoutPipe has just cleared this flag through ClearItemKind, so it can be set
        // only afterwards.
        line.Set(Line::IsAbbrLabor, true);
    } else if (!usersOwn) {
        SetCatalogueItem(line);
    }
    line.Set(Line::BullAvail, db.Abbrs().IsBullAvail(abbr));
}

void CheckAbbr(CheckedLine& line) {
    if (!line.ItemOrSizesTouched() && !line.LengthChanged())
        return;
    // Read before Flag writes the new verdict, because the group test below needs the old one.
    const bool wasBad = line[Line::BadAbbr];
    // A hanger is bad as soon as another fitting is added from it, even when the catalogue knows
    // its abbreviation.
    const bool combinedHanger = line[Line::Hanger] && line[Line::AddFitFromID] > 0;
    if (combinedHanger)
        WarnOfCombinedHanger(line);
    line.Flag(Line::BadAbbr, combinedHanger || !line.db.Abbrs().LocateAbbr(line.normAbbr), line.rollUp.abbr);

    const bool heedsGroup = line.group && !line.marks.suspendOutletChecks && !line.marks.batchRepost;
    // The group is marked bad though this line was not, so the roll-up is set whatever the new
    // verdict. While outlet checks are suspended or a batch is reposted, the group is ignored.
    if (heedsGroup && !wasBad && (*line.group)[PipeGroup::BadAbbr])
        line.rollUp.abbr = true;
}

// Without a pipe size, or with an item of other than two sizes, Rod keeps its former value.
// FollowPipeGroup reads it to tell a rod's length from a piece of pipe.
void SetRod(CheckedLine& line) {
    if (line.ItemOrSizesTouched() && !line.Blank(Line::SizeP) && line[Line::NoSizes] == 2)
        line.Set(Line::Rod, line.db.Groups().IsRodAbbr(line[Line::Abbr]));
}

}  // namespace korvel
