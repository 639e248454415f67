#include "listing/ui/bulk/bulk_commands.h"

#include "core/context.h"
#include "core/roles.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/bulk/cad_adjustments.h"
#include "listing/bulk/clean_up.h"
#include "listing/bulk/find_problem.h"
#include "listing/bulk/line_marks.h"
#include "listing/bulk/outlet_changes.h"
#include "listing/ui/bulk/change_dialogs.h"
#include "listing/ui/bulk/field_change_window.h"
#include "listing/ui/window/job_commands.h"
#include "listing/ui/window/listing_menus.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_focus.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

bool HasRedLooseItems(const Row& group) {
    using namespace PipeGroup;
    return IsLoosePipeCode(group.Trimmed(PipeCode)) &&
           (group[BadAbbr] || group[BadLength] || group[BadQty] || group[BadPipeCode]);
}

void ShowNextProblem(Listing& listing, ProblemKind kind, bool fromTop) {
    EntryGrid& grid = listing.grid;
    if (!FindNextProblem(listing.job, kind, fromTop))
        return;
    const RowId found = listing.job.lines.CurrentId();
    grid.CollapseAll();
    listing.job.lines.GoTo(found);
    grid.FocusCurrent(GridLevel::Line);
    if (listing.job.lines[Line::BadOutlets])
        grid.SetExpanded(grid.Focus().CurrentRow(), true);
}

MenuItem Finds(Listing& listing, const char* name, const QString& caption, ProblemKind kind) {
    return {name, caption, Runs(listing, [kind](Listing& own) { ShowNextProblem(own, kind, false); })};
}

MenuItem Marks(Listing& listing, const char* name, const QString& caption, FittingMark mark, const QString& shortcut) {
    const auto marked = [&listing, mark] { return HasMark(listing.job.lines.Current(), mark); };
    return {
        .name = name,
        .run = Runs(listing, [mark](Listing& own) { ToggleFittingMark(own.job, mark, own.grid.SelectedLineIds()); }),
        .visible =
            [&listing, marked] {
                return listing.grid.FocusedLevel() == GridLevel::Line &&
                       (marked() || !IsLoosePipeCode(listing.job.lines[Line::PipeCode]));
            },
        .checked = marked,
        .captionNow =
            [&listing, caption] {
                const std::size_t count = listing.grid.SelectedLineIds().size();
                return count > 1 ? caption + QString(" on %1 Items").arg(count) : caption;
            },
        .shortcut = shortcut};
}

ListingCommand Reverses(bool turnOrientation, const QString& explanation) {
    return [=](Listing& listing) {
        if (MessageBoxTop(listing.context.prompts, explanation + "\r\n\r\nContinue?", "CONFIRMATION", Buttons::YesNo,
                          BoxIcon::Question) == Answer::Yes)
            ReverseJobOutlets(listing.job, turnOrientation);
    };
}

void AskDeleteShortNipples(Listing& listing) {
    const QString question =
        "This will physically remove all entries for pipe 6\" or less\r\nand NIPS 6\" or less.\r\n\r\n"
        "Is this what you would like to do?";
    if (listing.context.prompts.Confirm(question, "Confirmation") && DeleteShortNipples(listing.job))
        listing.messages.Post(ListingMessage::ReSynch, {0, 1});
}

}  // namespace

MenuItems BulkGridItems(Listing& listing) {
    using enum ProblemKind;
    return {
        {"mnuPopUpLineDeleteRed", "Delete some Bad (Red) Loose items", Runs(listing, AskDeleteRed),
         [&listing] { return HasRedLooseItems(listing.job.groups.Current()); }},
        {},
        {"mnuPopupChangefittingkind", "Change Fitting Kind", Runs(listing, AskKindChange)},
        {"mnuPopupChangefinish", "Change Finish", Runs(listing, AskFinishChange)},
        {"mnuPopupChangeOutlet", "Change Outlet", Runs(listing, AskOutletChange)},
        {"mnuPopupChangeOutletSize", "Change Outlet Size", Runs(listing, AskOutletSizeChange)},
        {"mnuPopupChangeField", "Global Field Changes", Runs(listing, ShowFieldChange)},
        Finds(listing, "mnuPopUpFindnNextAnyProblem", "Find next problem Item of any kind\tF3", Any),
        Finds(listing, "mnuPopUpFindnNextBranchProblem", "Find next Branch problem Item\tShift+F3", Branch),
        Finds(listing, "mnuPopUpFindnNextWeldProblem", "Find next Weld problem Item\tCtrl+F3", Weld),
        Finds(listing, "mnuPopUpFindnNextCriticalProblem", "Find next Critical problem Item\tShift+Ctrl+F3", Critical),
        {},
        {"mnuPopupSetItemizedPipeCodes", "Set itemized Pipe Codes from Simplified PipeGroup code",
         Runs(listing, AskPipeCodeSet), [&listing] { return listing.context.roles.HasRole(); }},
        Marks(listing, "mnuPopupAbbrAsPhantom", "Abbr as Phantom", FittingMark::PhantomAbbr, "Ctrl+P"),
        Marks(listing, "mnuPopUpHandTight", "Hand Tight Fitting", FittingMark::HandTight, "Ctrl+H"),
    };
}

MenuItems BulkOptionItems(Listing& listing) {
    return {
        {"mnuOptionsChangeField", "Change Field", Runs(listing, ShowFieldChange)},
        {"mnuOptionsChangefittingkind", "Change fitting kind", Runs(listing, AskKindChange)},
        {"mnuOptionsChangeFinish", "Change Finish", Runs(listing, AskFinishChange)},
        {"mnuOptionsChangeLabel", "Change Label", Runs(listing, AskLabelChange)},
        {},
        {"mnuOptionsReverseOutletRunningDimensions", "Reverse outlet running dimensions",
         Runs(listing, Reverses(false,
                                "This will reverse the lengths on the Outlets for the entire job.\r\n"
                                "This is useful if you accidentally entered the data in reverse.\r\n"
                                "The orientations will not be changed."))},
        {"mnuOptionsReverseOutletRunningDimensionsAndOrien", "Reverse outlet running dimensions and outlet orientation",
         Runs(listing, Reverses(true,
                                "This will reverse the lengths on the Outlets and Orientation for the entire job.\r\n"
                                "This is useful to turn the pipe around.\r\n"
                                "The orientations will be changed between toward and away."))},
        {},
        {"mnuOptionsDelete6Nipples", "Delete all Nipples (and made on fittings) 6\" and under",
         Runs(listing, AskDeleteShortNipples)},
        {"mnuOptionsRepairSorting", "Repair Sorting within PipeGroups",
         Runs(listing, [](Listing& own) { RepairSorting(own.job); })},
    };
}

void AdjustCadJob(Listing& listing) {
    const WaitCursor waiting;
    ApplyCADAdjustments(listing.job);
    ShowJobSettings(listing);
    OpenLastPipeGroup(listing);
    listing.grid.ExpandAllGroups();
}

void ToggleAbbrAsPhantom(Listing& listing) {
    ToggleFittingMark(listing.job, FittingMark::PhantomAbbr, listing.grid.SelectedLineIds());
}

void OnFindNextProblem(Listing& listing, const MessageArgs& args) {
    ShowNextProblem(listing, static_cast<ProblemKind>(args.first), args.second == 1);
}

}  // namespace korvel
