/*
 * Connects the listing's menus and messages to the operations that change many lines of a job at
 * once. The changes to the job's data are made by functions called from here, while this code asks
 * for confirmation beforehand and brings the grid or window into line afterwards. Menu entries
 * wrap a command together with its listing, and a search request arrives as a message whose
 * numbers are unpacked before the shared search runs.
 */
#include "listing/ui/bulk/bulk_commands.h"

#include "core/context.h"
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

// Builds a command for later use, so the flag and the explanation are captured by value: both
// parameters are gone by the time the menu item runs. Any answer but Yes leaves the job as it is.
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
    // The deletion runs only after a confirmation, and the message is posted only if it returns
    // true.
    if (listing.context.prompts.Confirm(question, "Confirmation") && DeleteShortNipples(listing.job))
        listing.messages.Post(ListingMessage::ReSynch, {0, 1});
}

}  // namespace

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

// The job is adjusted first, and the settings and grid are shown only once that has succeeded.
void AdjustCadJob(Listing& listing) {
    const WaitCursor waiting;
    try {
        ApplyCADAdjustments(listing.job);
    } catch (...) {
        // Lines that were never grouped or checked must not be worked on. The next opening tries again.
        listing.messages.Post(ListingMessage::Close);
        // Passes the error on to the caller after the close has been posted, and skips the display
        // steps below.
        throw;
    }
    ShowJobSettings(listing);
    OpenLastPipeGroup(listing);
    listing.grid.ExpandAllGroups();
}

// Works on all selected lines, not just the focused one.
void ToggleAbbrAsPhantom(Listing& listing) {
    ToggleFittingMark(listing.job, FittingMark::PhantomAbbr, listing.grid.SelectedLineIds());
}

// A successful search leaves the job on the line it found, and the grid is then moved to match.
// When nothing is found the grid keeps its focus and its expanded rows.
void ShowNextProblem(Listing& listing, ProblemKind kind, bool fromTop) {
    EntryGrid& grid = listing.grid;
    if (!FindNextProblem(listing.job, kind, fromTop))
        return;
    // Remembered before collapsing, which may move the current line; GoTo then restores it so that
    // the focus lands on the line found.
    const RowId found = listing.job.lines.CurrentId();
    grid.CollapseAll();
    listing.job.lines.GoTo(found);
    grid.FocusCurrent(GridLevel::Line);
    // The trouble lies in the outlets below the line, so the row is opened to show them.
    if (listing.job.lines[Line::BadOutlets])
        grid.SetExpanded(grid.Focus().CurrentRow(), true);
}

void OnFindNextProblem(Listing& listing, const MessageArgs& args) {
    // The sender must put the enumerator's own number in first, as the cast does no mapping. Any
    // second value other than 1 means not from the top.
    ShowNextProblem(listing, static_cast<ProblemKind>(args.first), args.second == 1);
}

}  // namespace korvel
