/*
 * Completes the fitting that sits on a weld outlet: its sizes in both units, finish, description,
 * numbers and Bad flags. CompleteOutletItem first settles which item is meant, by abbreviation,
 * part name or list number, and then either checks it or clears its columns. The check builds one
 * key from the outlet and uses it both to set the flags and to find the numbers, in that order.
 * SyncOutletSize only looks at the editor's unit flags, while CompleteOutletItem uses them up, so
 * it has to be called first.
 */
#include "listing/checks/outlet_item.h"

#include <array>

#include "core/context.h"
#include "core/one_shot_flags.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/part_names.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/step_log.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

// The names serve for catalogue rows as well as outlets, which lets sizes be copied from one to
// the other in a loop.
struct SizeColumns {
    ColumnName inch;
    ColumnName metric;
};
constexpr SizeColumns kOutletSize{Outlets::Size, Outlets::MetSize};
constexpr std::array<SizeColumns, 4> kItemSizes{{{Outlets::Size1, Outlets::MetSize1},
                                                 {Outlets::Size2, Outlets::MetSize2},
                                                 {Outlets::Size3, Outlets::MetSize3},
                                                 {Outlets::Size4, Outlets::MetSize4}}};

// With Unchanged, SyncSize leaves both columns alone.
enum class SizeUnit { Unchanged, Imperial, Metric };

/// The unit that the sizes were last entered in.
SizeUnit EnteredUnit(const JobSession& job) {
    // Inches are asked about first, so they win when both units are flagged.
    if (job.OneShots().sizePEdited || job.Marks().syncMetricSizes)
        return SizeUnit::Imperial;
    if (job.OneShots().metSizePEdited || job.Marks().syncImperialSizes)
        return SizeUnit::Metric;
    return SizeUnit::Unchanged;
}

/// The same; asking uses up the editor's flag.
SizeUnit TakeEnteredUnit(JobSession& job) {
    // Only the flag of the unit returned is cleared; the job's sync marks stay set.
    const SizeUnit entered = EnteredUnit(job);
    (entered == SizeUnit::Imperial ? job.OneShots().sizePEdited : job.OneShots().metSizePEdited) = false;
    return entered;
}

void SyncSize(Row& outlet, const SizeColumns& size, SizeUnit entered, FractionMode mode) {
    if (entered == SizeUnit::Imperial) {
        outlet.Set(size.metric, VarInchSizeToMetric(outlet.Get(size.inch), mode));
    } else if (entered == SizeUnit::Metric) {
        // The millimetres go to inches and back first, so that both columns end up with the same
        // standard size rather than what was typed.
        outlet.Set(size.metric, VarInchSizeToMetric(VarMetricSizeToInch(outlet.Get(size.metric), mode), mode));
        outlet.Set(size.inch, VarMetricSizeToInch(outlet.Get(size.metric), mode));
    }
}

void SyncAllSizes(Row& outlet, SizeUnit entered, FractionMode mode) {
    SyncSize(outlet, kOutletSize, entered, mode);
    for (const SizeColumns& size : kItemSizes)
        SyncSize(outlet, size, entered, mode);
}

// The abbreviation as the branch knows it, for lookups and comparisons; the outlet keeps its own.
QString BranchAbbr(const JobSession& job, const Row& outlet) {
    return job.db.Abbrs().NormalizeAbbr(outlet.Trimmed(Outlets::Abbr), job.Marks().branchIndex);
}

void TakeItemOfPartName(const JobSession& job, Row& outlet) {
    const QString name = outlet.Trimmed(Outlets::BrennicPartName);
    // The part number is taken even when no catalogue row turns up for the name below.
    if (const QString partNo = job.db.Parts().GetPartNoOfBrennicPart(name); !partNo.isEmpty())
        outlet.Set(Outlets::Merrow, partNo);
    const Row* item = name.isEmpty() ? nullptr : job.db.ListNos().LocateMatlBrennicPart(name);
    if (!item)
        return;
    outlet.Set(Outlets::Abbr, item->Get(Outlets::Abbr));
    outlet.Set(Outlets::Abbr0, item->Get(Outlets::Abbr));
    outlet.Set(Outlets::Finish, item->Get(Outlets::Finish));
    for (const SizeColumns& size : kItemSizes) {
        // Each size is overwritten, also by a blank one, so nothing is left of the previous item.
        outlet.Set(size.inch, item->Get(size.inch));
        SyncSize(outlet, size, SizeUnit::Imperial, job.context.fractionMode);
    }
}

/// Other programs may name the item by its list number alone.
void TakeItemOfListNo(const JobSession& job, Row& outlet) {
    const QString listNo = outlet.Trimmed(Outlets::ListNo);
    const Row* item = listNo.isEmpty() ? nullptr : job.db.ListNos().ItemRow(listNo);
    if (!item)
        return;
    outlet.Set(Outlets::Abbr, job.db.Parts().GetListNoAbbr(listNo));
    for (const SizeColumns& size : kItemSizes) {
        // A size that the outlet already has is kept; the catalogue fills only the blanks.
        if (outlet.Trimmed(size.inch).isEmpty())
            outlet.Set(size.inch, item->Trimmed(size.inch));
    }
    outlet.Set(Outlets::Finish, job.db.Parts().GetListNoFinish(listNo, outlet.Trimmed(Outlets::Finish)));
    // Inches lead here, so the metric twin of the outlet's own size is rewritten along with the
    // item's.
    SyncAllSizes(outlet, SizeUnit::Imperial, job.context.fractionMode);
}

void FlagItem(const TModDB& db, Row& outlet, const ItemKey& item) {
    const MaterialMatch match = db.Materials();
    // Unknown abbreviations are flagged, and so are pipe and anything ordered by the foot, which
    // cannot be a fitting on an outlet.
    outlet.Set(Outlets::BadAbbr, !db.Abbrs().LocateAbbr(item.abbr) || db.Parts().IsPipeAbbr(item.abbr) ||
                                     db.Assemblies().IsOrderByFoot(item.abbr));
    // A blank size 1 is wrong only for an item that has sizes, so NoSizes must be up to date
    // before this runs.
    outlet.Set(Outlets::BadSize1,
               !match.FindMatlAbbrSize1(item) || (outlet[Outlets::NoSizes] >= 1 && item.size1.isEmpty()));
    outlet.Set(Outlets::BadSize2, !match.FindMatlAbbrSize2(item, false));
    outlet.Set(Outlets::BadSize3, !match.FindMatlAbbrSize3(item));
    outlet.Set(Outlets::BadSize4, !match.FindMatlItem(item));
    outlet.Set(Outlets::BadFinish, !match.FinishesInMatl(item));
    outlet.Set(Outlets::BadAbbrSizeCombo, !match.FindMatlAbbrSize4(item));
}

void NumberItem(const TModDB& db, Row& outlet, const ItemKey& item, int branch) {
    // A "?" marks an imported item that nobody has identified: its part name is the only clue.
    const bool keepPartName = outlet.Trimmed(Outlets::Abbr).startsWith('?');
    // Relies on FlagItem having just set this flag. An item that is not in the catalogue must not
    // keep the numbers of the one before it.
    if (outlet[Outlets::BadAbbrSizeCombo]) {
        outlet.SetNull(Outlets::ListNo);
        outlet.SetNull(Outlets::Merrow);
        if (!keepPartName)
            outlet.SetNull(Outlets::BrennicPartName);
    } else {
        const ListNumbers numbers = db.ListNos();
        // The number is looked up for the branch and then mapped, so the description and part
        // numbers below belong to the mapped item.
        const QString listNo = numbers.MappedListNo(numbers.GetItemListNoForBranch(item, branch), branch);
        outlet.Set(Outlets::ListNo, listNo);
        outlet.Set(Outlets::AbbrDesc, numbers.GetListNoAbbrDesc(listNo, branch));
        outlet.Set(Outlets::Merrow, db.Parts().GetListNoPartNo(listNo));
        if (!keepPartName)
            outlet.Set(Outlets::BrennicPartName, db.Parts().GetBrennicPartName(listNo, branch));
    }
    // Follows Merrow in both cases, so it is emptied along with it.
    outlet.Set(Outlets::AccuTermNo, outlet.Get(Outlets::Merrow));
    outlet.Set(Outlets::BadBranch, !db.Available().ListNoAvailableAtBranch(outlet.Trimmed(Outlets::ListNo), branch));
}

void CheckItem(JobSession& job, Row& outlet, const StepLog& log) {
    const int branch = job.Marks().branchIndex;
    // Sizes have to agree before the key is built from them, or the lookups would use the inches
    // from before a metric entry.
    SyncAllSizes(outlet, TakeEnteredUnit(job), job.context.fractionMode);
    // A blank finish takes the listing's default before the key is made, so that the lookups
    // include it.
    if (outlet.Trimmed(Outlets::Finish).isEmpty())
        outlet.Set(Outlets::Finish, job.db.Defaults().listDefFinish);
    const ItemKey item = ItemKey::Of(outlet).WithoutLengths().WithAbbr(BranchAbbr(job, outlet)).Trimmed();
    outlet.Set(Outlets::NoSizes, job.db.Abbrs().GetAbbrNoSizes(item.abbr));
    // This text stands only if no catalogue item is found; otherwise NumberItem replaces it with
    // that of the list number.
    outlet.Set(Outlets::AbbrDesc, job.db.Abbrs().GetAbbrDescSuffix(item.abbr, branch));
    log.Step("  adsOutletsBeforePost: start of Bad checks w/Abbr");
    FlagItem(job.db, outlet, item);
    NumberItem(job.db, outlet, item, branch);
}

void ClearItem(JobSession& job, Row& outlet, const StepLog& log) {
    using namespace Outlets;
    for (const SizeColumns& size : kItemSizes) {
        outlet.SetNull(size.inch);
        outlet.SetNull(size.metric);
    }
    for (const auto& text : {AbbrDesc, Finish, ListNo, Merrow, BrennicPartName})
        outlet.SetNull(text);
    outlet.Set(NoSizes, 0);
    // The outlet keeps its own size without a fitting, so that one is still converted, and the
    // editor's flag is used up as in CheckItem.
    SyncSize(outlet, kOutletSize, TakeEnteredUnit(job), job.context.fractionMode);
    log.Step("  adsOutletsBeforePost: start of Bad checks");
    // Without an item there is nothing to flag. The outlet check may still set BadAbbr afterwards,
    // when the outlet type calls for a flange.
    for (const auto& flag : {BadAbbr, BadSize1, BadSize2, BadSize3, BadSize4, BadFinish, BadAbbrSizeCombo, BadBranch})
        outlet.Set(flag, false);
}

}  // namespace

void SyncOutletSize(const JobSession& job, Row& outlet) {
    // The flag is left set, because CompleteOutletItem still needs it for the item's sizes.
    SyncSize(outlet, kOutletSize, EnteredUnit(job), job.context.fractionMode);
}

void CompleteOutletItem(JobSession& job, Row& outlet, const StepLog& log) {
    // Asked anew each time, since the steps below fill in or remove the abbreviation.
    const auto hasItem = [&] { return !outlet.Trimmed(Outlets::Abbr).isEmpty(); };
    if (job.outletChanges.Has(OutletColumn::BrennicPartName))
        TakeItemOfPartName(job, outlet);
    const bool clearedByUser = job.outletChanges.Has(OutletColumn::Abbr);
    // The abbreviation that stands for no fitting is treated as a blank one. If it is blank
    // already, Abbr0 is emptied only when the user did the clearing.
    if (hasItem() ? BranchAbbr(job, outlet) == job.db.Material().noFittingAbbr : clearedByUser) {
        outlet.SetNull(Outlets::Abbr);
        outlet.SetNull(Outlets::Abbr0);
    }
    // A fitting that the user has just removed must not come back through the list number still on
    // the outlet.
    if (!hasItem() && !clearedByUser)
        TakeItemOfListNo(job, outlet);

    if (hasItem())
        CheckItem(job, outlet, log);
    else
        ClearItem(job, outlet, log);
}

}  // namespace korvel
