/*
 * Offers the catalogue sizes that fit the current line or outlet, finds the one to highlight, and
 * writes the chosen one back. OfferSizes builds a SizePick, StartSizePick ranks its entries
 * against the row and the typed text, and ApplyPickedSizes stores an entry; the same pick has to
 * go through all three, as it carries the level and whether only the third size is meant.
 * TakeListNo skips the list and copies a whole catalogue item. Both ways of storing end by marking
 * the row changed, which the later checks go by.
 */
#include "listing/entry/item_picks.h"

#include <algorithm>

#include "core/one_shot_flags.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

const Row& SizedRow(const JobSession& job, GridLevel level) {
    return (level == GridLevel::Line ? job.lines : job.outlets).Current();
}

// "2 x 1.2" gives "2" and "1.2". An empty text gives one empty size, so the result has a first
// element in any case.
QStringList SizesIn(const QString& entry) {
    QStringList sizes = entry.split('x');
    for (QString& size : sizes)
        size = size.trimmed();
    return sizes;
}

QStringList PresentSizes(const JobSession& job, GridLevel level) {
    const bool metric = job.Marks().metric;
    const Row& row = SizedRow(job, level);
    QStringList sizes;
    // Blank sizes are kept, so the list has four elements and size `number` is at `number - 1`.
    for (int number = 1; number <= 4; ++number)
        sizes << row.Trimmed(SizeField(number, metric));
    // A line with no first size yet is matched by the size of its pipe.
    if (level == GridLevel::Line && sizes.front().isEmpty())
        sizes.front() = row.Trimmed(metric ? Line::MetSizeP : Line::SizeP);
    return sizes;
}

/// How many sizes agree from the first on. The one being typed need only begin so, but counts less then; a size not
/// entered yet agrees with any, so that a size typed first in a later column finds its fitting.
int Likeness(const QStringList& entry, const QStringList& wanted, int typedIndex) {
    // With "2" and a typed "1" wanted, "2 x 1" scores 2 + 2 = 4 and "2 x 1.2" scores 2 + 1 = 3.
    // The first size that differs ends the count, so agreement further on cannot make up for it.
    int likeness = 0;
    for (int index = 0; index < wanted.size() && index < entry.size(); ++index) {
        if (entry[index] == wanted[index])
            likeness += 2;
        else if (wanted[index].isEmpty())
            continue;
        else
            return likeness + (index == typedIndex && entry[index].startsWith(wanted[index]));
    }
    return likeness;
}

void MarkSizesPicked(JobSession& job, GridLevel level) {
    NoteSizeEntered(job);
    // Adding to Size1 needs Size1 to Size4 to stay consecutive in both enums.
    for (int size = 0; size < 4; ++size) {
        if (level == GridLevel::Line)
            MarkLineChanged(job, LineColumn(int(LineColumn::Size1) + size));
        else
            MarkOutletChanged(job, OutletColumn(int(OutletColumn::Size1) + size));
    }
    // With |= a pick on a line leaves a flag raised earlier as it was.
    job.Entry().setOutletFields |= level == GridLevel::Outlets;
}

}  // namespace

bool ThirdSizeIsOfAPart(const Row& line) {
    return line[Line::UseSize3AsSize1] || line[Line::UseSize3AsSize2];
}

SizePick OfferSizes(const JobSession& job, GridLevel level, int number) {
    const Row& row = SizedRow(job, level);
    const AbbrLookups abbrs = job.db.Abbrs();
    const int branch = job.Marks().branchIndex;
    const QString abbr = row.Trimmed(Line::Abbr);
    SizePick pick{.level = level};
    // The abbreviation is normalized for the job's branch, while stock is limited by
    // limitBranchIndex, which is a separate mark.
    SizeListFilter filter{.abbr = abbrs.NormalizeAbbr(abbr, branch),
                          .abbrAlt = row.Trimmed(Line::Abbr0),
                          .branch = job.Marks().limitBranchIndex,
                          .metric = job.Marks().metric};
    if (level == GridLevel::Line && number == 3 && ThirdSizeIsOfAPart(row)) {
        const AssemblyLookups assemblies = job.db.Assemblies();
        // If both flags are set, size 3 counts as the part's size 1.
        const bool byRod = !row[Line::UseSize3AsSize1];
        pick.thirdSizeOnly = true;
        pick.partAbbr =
            byRod ? assemblies.AssemblySize3AsSize2Abbr(filter.abbr) : assemblies.AssemblySize3AsSize1Abbr(filter.abbr);
        // The part takes the assembly's place in both names, or the assembly's own sizes would be
        // offered.
        filter.abbr = filter.abbrAlt = abbrs.NormalizeAbbr(pick.partAbbr, branch);
        if (byRod)
            filter.size1 = HangerRodSizeForPipe(row.Get(Line::Size1));
    } else if (abbrs.AlternatesInUse() && filter.abbrAlt == abbr) {
        // The row's second abbreviation says nothing new when it equals the first, so the other
        // name is looked up from it.
        filter.abbrAlt = abbrs.NormalizeAbbr(abbrs.AbbrOfAbbrAlt(abbr), branch);
    }
    // A blank finish leaves the filter at its default instead of asking for items with a blank
    // finish.
    if (const QString finish = row.Trimmed(Line::Finish); !finish.isEmpty())
        filter.finish = finish;
    pick.entries = job.db.Materials().FillMatlSizes(filter);
    // A remark in place of sizes is all that is left of a family that does not exist.
    if (pick.entries.size() == 1 && StartsWithLetter(pick.entries.front()))
        pick.entries.clear();
    return pick;
}

SizePickStart StartSizePick(const JobSession& job, const SizePick& pick, int number, const QString& typed) {
    QStringList wanted = PresentSizes(job, pick.level);
    // Entries for a part hold the part's own sizes, so the row's third size is compared with the
    // first size of each entry. The typed index below becomes 0 for the same reason.
    if (pick.thirdSizeOnly)
        wanted = {wanted[2]};
    const int typedIndex = typed.isEmpty() ? -1 : pick.thirdSizeOnly ? 0 : number - 1;
    if (typedIndex >= 0)
        wanted[typedIndex] = typed;
    // Among equally near entries the first in the list wins.
    const auto nearest = std::ranges::max_element(
        pick.entries, {}, [&](const QString& entry) { return Likeness(SizesIn(entry), wanted, typedIndex); });

    SizePickStart start{.entry = static_cast<int>(nearest - pick.entries.begin())};
    if (typedIndex < 0)
        return start;
    // An entry with fewer sizes yields an empty text here, which does not begin with what was
    // typed.
    start.typedListed = SizesIn(*nearest).value(typedIndex).startsWith(typed);
    if (start.typedListed) {
        // The search starts after the earlier sizes, as the same digits may occur there. For "2 x
        // 1.2" with "1" typed as size 2, `before` is 2, the match is at 4, and the typed length is
        // 5: "2 x 1" stands.
        const qsizetype before = typedIndex == 0 ? 0 : nearest->section('x', 0, typedIndex - 1).size();
        start.typedLength = static_cast<int>(nearest->indexOf(typed, before) + typed.size());
    }
    return start;
}

void ApplyPickedSizes(JobSession& job, const SizePick& pick, const QString& entry) {
    // "None at this Warehouse"
    if (entry.startsWith("None")) {
        Refuse(job);
        return;
    }
    const bool metric = job.Marks().metric;
    const bool onLine = pick.level == GridLevel::Line;
    DataSet& rows = onLine ? job.lines : job.outlets;
    const QStringList sizes = SizesIn(entry);
    // For a part, the first size of the entry goes into the row's third size.
    rows.Set(SizeField(pick.thirdSizeOnly ? 3 : 1, metric), sizes.front());
    // An assembly's other sizes are the lister's own: its rod length, and the size of a part.
    const bool keepsOthers = pick.thirdSizeOnly || (onLine && rows[Line::Assembly] &&
                                                    (metric || rows.Current().Trimmed(Line::SizeP).isEmpty()));
    for (int number = 2; number <= 4 && !keepsOthers; ++number) {
        const QString field = SizeField(number, metric);
        // Sizes the entry lacks are blanked, so none of the old item's remain, but a field that
        // holds kBull is left alone.
        if (const QString size = sizes.value(number - 1); !size.isEmpty() || rows.Current().Trimmed(field) != kBull)
            rows.Set(field, size);
    }
    MarkSizesPicked(job, pick.level);
}

void SetItem(Row& row, const Row& item) {
    for (const ColumnName field : {Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4, Line::Finish})
        row.Set(field, item.Trimmed(field));
    // Both abbreviation columns end up equal, so no alternate of the previous item stays behind.
    row.Set(Line::Abbr0, row[Line::Abbr]);
}

void TakeListNo(JobSession& job, GridLevel level, const QString& listNo) {
    const Row* item = job.db.ListNos().ItemRow(listNo);
    // Leaves before any flag or mark is set.
    if (!item)
        return;
    job.OneShots().sizePEdited = true;
    if (level == GridLevel::Line) {
        SetItem(job.lines.Edit(), *item);
        MarkLineChanged(job, LineColumn::Whole);
        job.Entry().jumpToDesc = true;
    } else {
        SetItem(job.outlets.Edit(), *item);
        MarkOutletChanged(job, OutletColumn::Whole);
        job.Entry().setOutletFields = true;
    }
}

}  // namespace korvel
