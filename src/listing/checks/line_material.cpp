// Looking a line's item up in the catalogue: which of its sizes are wrong, or else its numbers at the branch.
#include "core/context.h"
#include "core/current_job.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/tech_specs.h"
#include "listing/checks/checked_line.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// It is matched as text, so the leading zero counts.
constexpr char16_t kWeldItemListPrefix[] = u"08";

/// "No M" is what a size without a metric form reads as.
void DropNoMetric(CheckedLine& line, const Column<QString>& column, QString& size) {
    // The key and the column are cleared together. Otherwise the lookups would search without the
    // size while the line still showed the words.
    if (size != u"No M")
        return;
    size.clear();
    line.Empty({column});
}

// It writes to the line as well as returning the number. Both ListNo and Desc are replaced, so a
// later call overrides an earlier one.
QString SetListNo(CheckedLine& line, const ItemKey& item, RodCutSettings settings) {
    const ListNumbers numbers = line.db.ListNos();
    QString listNo = numbers.MappedListNo(numbers.GetItemListNoForBranch(item, line.branch, settings), line.branch);
    line.Set(Line::ListNo, listNo);
    line.Set(Line::Desc, numbers.GetListNoAbbrDesc(listNo, line.branch));
    return listNo;
}

void CheckSize1(CheckedLine& line, const ItemKey& item) {
    // An item without sizes may leave this blank, but the catalogue still has to know it.
    const bool missing = line[Line::NoSizes] >= 1 && item.size1.isEmpty();
    line.Flag(Line::BadSize1, missing || !line.db.Materials().FindMatlAbbrSize1(item), line.rollUp.abbr);
}

void CheckSize2(CheckedLine& line, const ItemKey& item) {
    const bool byTheFoot = line[Line::IsOrderByFoot];
    // A second size that is really a length can take many values, so it need only be filled in.
    // Others must be in the catalogue.
    bool bad =
        item.ftInchEqualSize2 ? item.size2.isEmpty() : !line.db.Materials().FindMatlAbbrSize2(item, line[Line::Hanger]);
    bad |= byTheFoot && item.size2 == u"0";
    // The flag is only raised here, not lowered, so the verdict of CheckSize1 just before is kept.
    if (item.ftInchEqualSize1 && item.size1.isEmpty())
        line.Flag(Line::BadSize1, true, line.rollUp.abbr);
    if ((item.ftInchEqualSize2 || byTheFoot) && line.db.Groups().IsRodAbbr(item.abbr)) {
        // Nobody can cut a rod from a shorter one.
        const int stockFeet = line.db.ListNos().GetMatlSize2Int(SetListNo(line, item, RodCutSettings::Ignore));
        // A stock rod of 10 feet allows 120 inches, and a size of 126 is bad. The list number
        // stored by this lookup is provisional: SetItemNumbers replaces or empties it.
        bad |= stockFeet * 12.0 < TextToFloatParsed(item.size2) - 0.1;
    }
    line.Flag(Line::BadSize2, bad, line.rollUp.abbr);
}

void CheckSize3(CheckedLine& line, const ItemKey& item) {
    const bool missing = (line[Line::UseSize3AsSize1] || line[Line::UseSize3AsSize2]) && item.size3.isEmpty();
    line.Flag(Line::BadSize3, missing || !line.db.Materials().FindMatlAbbrSize3(item), line.rollUp.abbr);
}

// The key is passed by reference because DropNoMetric cleans it, and the later lookups need the
// cleaned sizes.
void CheckSizes(CheckedLine& line, ItemKey& item) {
    using enum LineColumn;
    if (line.Touched({Abbr, Finish, Size1})) {
        DropNoMetric(line, Line::Size1, item.size1);
        CheckSize1(line, item);
    }
    // A change in an earlier size reopens the later ones, since they are looked up together with
    // it.
    if (line.Touched({Abbr, Finish, Size1, Size2})) {
        DropNoMetric(line, Line::Size2, item.size2);
        CheckSize2(line, item);
    }
    if (line.Touched({Abbr, Finish, Size1, Size2, Size3})) {
        DropNoMetric(line, Line::Size3, item.size3);
        CheckSize3(line, item);
    }
    // From here on the tests run in each call, whichever column was touched.
    const MaterialMatch catalogue = line.db.Materials();
    line.Flag(Line::BadSize3Branch, line[Line::UseSize3AsSize2] && !catalogue.FindMatlAssembly(item, line.branch),
              line.rollUp.branch);
    line.Flag(Line::BadSize4, !catalogue.FindMatlItem(item), line.rollUp.abbr);
    line.Flag(Line::BadFinish, !catalogue.FinishesInMatl(item), line.rollUp.abbr);
    line.Flag(Line::BadAbbrSizeCombo, !catalogue.FindMatlAbbrSize4(item), line.rollUp.abbr);
}

void SetItemNumbers(CheckedLine& line, const ItemKey& item) {
    const bool keepsTypedNumbers = line[Line::Abbr].startsWith(u'?');
    // This relies on the flag that CheckSizes set just before. Without a match old numbers must
    // not linger, though the user's own items, marked ?, keep the part number and name typed for
    // them.
    if (line[Line::BadAbbrSizeCombo] || !line.HasItem()) {
        line.Empty({Line::ListNo});
        if (!keepsTypedNumbers)
            line.Empty({Line::Merrow, Line::BrennicPartName});
        // A blank item has no numbers either, but that is no fault, so it does not set the
        // roll-up.
        line.rollUp.abbr |= line.HasItem();
        return;
    }
    const QString listNo = SetListNo(line, item, RodCutSettings::Apply);
    if (keepsTypedNumbers)
        return;
    line.Set(Line::BrennicPartName, line.db.Parts().GetBrennicPartName(listNo, line.branch));
    line.Set(Line::Merrow, line.db.Parts().GetListNoPartNo(listNo));
}

void SetDefaultOrientation(CheckedLine& line) {
    // The list number must be the new one, so this follows SetItemNumbers.
    const bool weldFitting = line[Line::ListNo].startsWith(QStringView(kWeldItemListPrefix)) &&
                             !line.db.Abbrs().GetAbbrWeldPic(line.normAbbr).isEmpty();
    // A blank orientation on a weld fitting becomes 1. When the item is no longer one, that 1 is
    // taken back, unless the line is added to another. Other values stay.
    if (weldFitting && line.Blank(Line::Orien))
        line.Set(Line::Orien, "1");
    else if (!weldFitting && line[Line::Orien] == u"1" && line[Line::AddFitToID] == 0)
        line.Empty({Line::Orien});
}

// On an item 2 x 1 x 3, pipe of size 3 makes it a bull. With pipe of size 2 a bull in the key is
// removed. Items without a third size are left as SetBullOfTwoSizes set them.
void SetBullOfThreeSizes(CheckedLine& line, const ItemKey& item) {
    const QString pipeSize = line[Line::SizeP];
    if (!line[Line::BullAvail] || item.size3.isEmpty() || pipeSize.isEmpty())
        return;
    if (pipeSize == item.size3 && pipeSize != item.size1 && pipeSize != item.size2)
        line.SetAll({Line::Size4, Line::MetSize4}, kBull);
    else if (item.size4 == kBull && pipeSize != item.size3)
        line.Empty({Line::Size4, Line::MetSize4});
}

void SetTechSpecLink(CheckedLine& line) {
    // The link goes by the job's current branch, not by line.branch, which may be the loose
    // warehouse.
    const int branch = line.job.context.job.currentBranchIndex;
    const QString listNo = line[Line::ListNo];
    const QString shipped = line.db.ListNos().GetMappedListNo(listNo, branch);
    // If the branch maps the number to another, the link is for that item's abbreviation and not
    // for the one on the line.
    const QString abbr = shipped != listNo ? line.db.Parts().GetListNoAbbr(shipped)
                                           : line.db.Abbrs().NormalizeAbbr(line[Line::Abbr], branch);
    line.Set(Line::TechSpecURLavail, GetTechSpecURL(line.db, abbr));
}

}  // namespace

void CheckMaterial(CheckedLine& line) {
    if (!line.ItemOrSizesTouched() && !line.Edited(LineColumn::Finish))
        return;
    // The key carries the normalised abbreviation in place of the one in the Abbr column.
    ItemKey item = ItemKey::Of(line.row).WithAbbr(line.normAbbr).Trimmed();
    CheckSizes(line, item);
    SetItemNumbers(line, item);
    // The availability test needs the list number that SetItemNumbers has just stored.
    line.Flag(Line::BadBranch, !line.db.Available().ListNoAvailableAtBranch(line[Line::ListNo], line.branch),
              line.rollUp.branch);
    SetDefaultOrientation(line);
    SetBullOfThreeSizes(line, item);
    SetTechSpecLink(line);
}

}  // namespace korvel
