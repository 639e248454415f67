/*
 * Applies the rules for a weld outlet that is about to be stored, choosing them by the columns
 * named in the job's change set. CheckOutlet finds the outlet's line and gives both to an
 * OutletCheck, whose Run settles lengths, type, size and fitting in that order, since later steps
 * read what earlier ones wrote. Flags that differ from the stored row are gathered in the entry's
 * roll-up, together with the pipe they belong to. The change set must stay filled until Run is
 * done, and is emptied afterwards.
 */
#include "listing/checks/outlet_check.h"

#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_description.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/texts.h"
#include "data/open/material_settings.h"
#include "listing/checks/group_check.h"
#include "listing/checks/outlet_item.h"
#include "listing/checks/outlet_lengths.h"
#include "listing/checks/outlet_run.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/job/step_log.h"
#include "platform/system/sounds.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Lives for one check and keeps references to the job, the outlet and its line, so these must
// outlast it.
class OutletCheck {
public:
    OutletCheck(JobSession& job, Row& outlet, const Row& line)
        : job_(job),
          db_(job.db),
          outlet_(outlet),
          line_(line),
          changes_(job.outletChanges),
          branch_(job.Marks().branchIndex) {}

    void Run(const StepLog& log) {
        using enum OutletColumn;
        if (changes_.HasAny({Whole, Length, Inch, Finish}))
            SyncOutletLengths(job_, outlet_, line_[Line::AbbrTakeoutLength]);
        log.Step("  adsOutletsBeforePost: After set of defaults");

        // Must come before CheckType, which may start from Outlet0 and replaces the type.
        RememberEnteredType();
        if (changes_.HasAny({Whole, Orien}))
            outlet_.Set(Outlets::BadOrien, !db_.Words().OrientationExists(outlet_.Trimmed(Outlets::Orien)));
        if (changes_.HasAny({Whole, Outlet, Size})) {
            // CheckType looks the outlet up by its inch size, so a size entered in millimetres has
            // to be converted first.
            SyncOutletSize(job_, outlet_);
            CheckType();
        }
        log.Step("  adsOutletsBeforePost: After set of Bad fields");

        // Whole is left out on purpose of this test: a whole check completes the item below, but
        // does not by itself ask for the outlet's run to be recalculated.
        const bool itemEdited =
            changes_.HasAny({Abbr, Size, Size1, Size2, Size3, Size4, Finish, Merrow, BrennicPartName});
        if (itemEdited || changes_.HasAny({Whole, Outlet})) {
            // The pairing must follow, because completing the item writes BadAbbr and would wipe
            // out what the pairing found.
            CompleteOutletItem(job_, outlet_, log);
            PairFlangeAndOutlet();
        }
        if (itemEdited)
            CalcOutletRunLater(job_, outlet_[Outlets::ID], outlet_[Outlets::LineID]);
        // Comes last, when the flags have their final values to compare with the stored ones.
        AskForRollUp();
    }

private:
    QString Type() const { return outlet_.Trimmed(Outlets::Outlet); }

    // Pipe size and finish come from the line, type and size from the outlet. The key is built
    // anew at each call, so it must be asked for again once the type has changed.
    OutletKey Key() const {
        return {Type(), line_.Trimmed(Line::SizeP), outlet_.Trimmed(Outlets::Size), line_.Trimmed(Line::PipeFinish)};
    }

    bool Changed(std::initializer_list<ColumnName> columns) const {
        const Row& stored = job_.outlets.Stored();
        return std::ranges::any_of(
            columns, [&](ColumnName flag) { return outlet_.Get(flag).ToBool() != stored.Get(flag).ToBool(); });
    }

    /// A branch may put another type in its place, and the next branch starts again from what was entered.
    void RememberEnteredType() {
        const JobMarks& marks = job_.Marks();
        const bool isNewType = Type() != job_.outlets.Stored().Trimmed(Outlets::Outlet);
        // During a batch update a type equal to the stored one is not taken as newly entered, so
        // Outlet0 keeps its value.
        if (changes_.Has(OutletColumn::Outlet) && (isNewType || !marks.batchUpdate))
            outlet_.Set(Outlets::Outlet0, Type());
        if (marks.batchUpdate)
            outlet_.Set(Outlets::Outlet, db_.OutletNames().GetMappedWeldOutlet(Type()));
        // Runs after the mapping, so an outlet without an Outlet0 gets the type as it stands now.
        if (marks.captureEnteredValues || (!Type().isEmpty() && outlet_.Trimmed(Outlets::Outlet0).isEmpty()))
            outlet_.Set(Outlets::Outlet0, Type());
    }

    void CheckType() {
        const OutletLookups types = db_.WeldOutlets();
        // With alternates in use the lookup starts from the entered type, so that one branch's
        // substitute does not decide the next one's.
        const QString wanted = db_.Abbrs().AlternatesInUse() ? outlet_.Trimmed(Outlets::Outlet0) : Type();
        outlet_.Set(Outlets::Outlet, types.WeldOutletGroupList(wanted, branch_));

        const OutletKey key = Key();
        const bool hasType = !key.outlet.isEmpty();
        const bool usable = hasType && types.OutletUsableAtBranch(key, branch_);
        if (hasType)
            outlet_.Set(Outlets::Desc, Description(key));
        // An outlet without a type gets BadBranchOutlet alone; the two size flags below need a
        // type to judge.
        outlet_.Set(Outlets::BadBranchOutlet, !usable);
        outlet_.Set(Outlets::BadBranchOutletSize, hasType && !usable);
        outlet_.Set(Outlets::BadSize, hasType && (key.size.isEmpty() || !types.OutletItemExists(key)));
    }

    /// Of the item that the branch really ships, when that is another one.
    QString Description(const OutletKey& key) const {
        // The outlet is looked up like an item, with the pipe size as size 1 and its own size as
        // size 2. If the branch maps that list number to another, the text describes the other
        // item.
        const QString listNo = db_.ListNos().GetItemListNo({.abbr = db_.WeldOutlets().GetOutletReportAbbr(key),
                                                            .size1 = key.sizeP,
                                                            .size2 = key.size,
                                                            .finish = key.finish,
                                                            .ftInchEqualSize1 = line_[Line::FtInchEqualSize1],
                                                            .ftInchEqualSize2 = line_[Line::FtInchEqualSize2]});
        const QString shipped = db_.ListNos().GetMappedListNo(listNo, branch_);
        if (shipped != listNo)
            return db_.Abbrs().GetAbbrDescTrimmed(db_.Parts().GetListNoAbbr(shipped));
        return GetWeldOutletDesc(db_, key);
    }

    /// A slip-on flange needs an outlet that it can be welded to, and that outlet is of no use without one.
    void PairFlangeAndOutlet() {
        // An empty setting switches the whole rule off.
        const QString& flangeOutlet = db_.Material().slipOnFlngOutlet;
        if (flangeOutlet.isEmpty())
            return;
        const QString abbr = outlet_.Trimmed(Outlets::Abbr);
        if (!abbr.isEmpty() && db_.Groups().IsSlipOnFlangeAbbr(db_.Abbrs().NormalizeAbbr(abbr, branch_)))
            FitTypeToFlange(flangeOutlet);
        // The type is read again, since fitting it to the flange may just have changed it. Some
        // warehouses are exempt from the flag.
        if (Type() == flangeOutlet && !db_.Groups().IsSlipOnFlangeAbbr(abbr) &&
            !db_.BranchFlags().BranchIgnoreSOFonBevolet(job_.header.Current().Trimmed(JobHeader::Warehouse)))
            outlet_.Set(Outlets::BadAbbr, true);
    }

    void FitTypeToFlange(const QString& flangeOutlet) {
        const OutletLookups types = db_.WeldOutlets();
        if (Type() != flangeOutlet && !types.WeldOutletSOFallowed(Type(), branch_)) {
            job_.context.sounds.Play("InValid.wav");
            outlet_.Set(Outlets::Outlet, flangeOutlet);
            // Outlet0 is replaced too; otherwise a later lookup from the entered type would bring
            // the unsuitable one back.
            outlet_.Set(Outlets::Outlet0, flangeOutlet);
        }
        // The group list may give another type or none. With none, the description and the branch
        // flag keep what they had.
        outlet_.Set(Outlets::Outlet, types.WeldOutletGroupList(Type(), branch_));
        if (Type().isEmpty())
            return;
        outlet_.Set(Outlets::Desc, GetWeldOutletDesc(db_, Key()));
        outlet_.Set(Outlets::BadBranchOutlet, !types.OutletUsableAtBranch(Key(), branch_));
    }

    void AskForRollUp() {
        using namespace Outlets;
        RollUp& rollUp = job_.Entry().rollUp;
        // A flag that went out counts as much as one that came on, as the roll-up must also learn
        // that a problem is gone. Requests add up, so an earlier one is never cancelled here.
        rollUp.outlets |= Changed({BadBranchOutlet, BadBranchOutletSize, BadSize});
        rollUp.branch |= Changed({BadBranchOutlet, BadBranch});
        // A bad combination asks for the roll-up even if it was already stored as bad.
        rollUp.abbr |= outlet_[BadAbbrSizeCombo] ||
                       Changed({BadAbbr, BadSize1, BadSize2, BadSize3, BadSize4, BadFinish, BadAbbrSizeCombo});
        if (rollUp.Any())
            job_.Entry().problemPipeIds.insert(line_[Line::PipeID]);
    }

    JobSession& job_;
    const TModDB& db_;
    Row& outlet_;
    const Row& line_;
    // A copy, so the choice of rules stays the same even if a step alters the job's own set.
    const ChangeSet<OutletColumn> changes_;
    const int branch_;
};

/// So that the roll-up of the group can bring the user back here.
void KeepPlaceOfProblem(JobSession& job) {
    const RollUp& rollUp = job.Entry().rollUp;
    if ((rollUp.outlets || rollUp.abbr) && !job.Marks().skipSaveViewState)
        SaveViewState(job, "adsOutletsBeforePost");
}

}  // namespace

void CheckOutlet(JobSession& job, Row& outlet) {
    // The set is emptied here as well, or the skipped changes would be checked at the next post.
    if (job.Marks().suspendOutletChecks || job.outletChanges.Has(OutletColumn::SkipChecks))
        return job.outletChanges.Clear();

    const StepLog log(job);
    LogPlace(job, "  adsOutletsBeforePost, Begin: ");
    MarkJobEdited(job);
    // An outlet whose line is not found is left as it is, but its changes are still dropped below.
    const Row* line = job.FindLine(outlet[Outlets::LineID]);
    if (line && !job.outletChanges.IsEmpty()) {
        if (!job.Marks().batchUpdate)
            job.View().ShowSaving(GridLevel::Outlets, true);
        OutletCheck(job, outlet, *line).Run(log);
    }
    // Only now, because CompleteOutletItem reads the job's set itself.
    job.outletChanges.Clear();
    KeepPlaceOfProblem(job);
    LogPlace(job, "  adsOutletsBeforePost, Complete: ", log.Start());
}

void PostWholeOutlet(JobSession& job) {
    job.outlets.Edit();
    // Replaces the pending changes and has to precede Post, as the check goes by this set.
    job.outletChanges.SetOnly(OutletColumn::Whole);
    job.outlets.Post();
}

}  // namespace korvel
