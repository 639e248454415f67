/*
 * Maps the messages that a listing with an open job can receive to the functions that answer them.
 * TfrmListing::Receive looks a message up with HandlerOf and runs the handler with the grid's edit
 * already settled, so handlers need not deal with a half-typed cell. Some act at once, while
 * others only set marks on the job that a later activation, report or close picks up. Handlers are
 * plain function pointers without state, and whatever they need comes from the Listing and the
 * message's arguments.
 */
#include "listing/ui/window/listing_messages.h"

#include "data/customer_defaults.h"
#include "listing/checks/deferred_work.h"
#include "listing/job/job_marks.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/ui/aids/aid_commands.h"
#include "listing/ui/aids/note_windows.h"
#include "listing/ui/bulk/bulk_commands.h"
#include "listing/ui/structure/structure_commands.h"
#include "listing/ui/window/job_commands.h"
#include "listing/ui/window/material_table_commands.h"
#include "listing/ui/window/option_commands.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using Args = const MessageArgs&;

// Turns a command that takes no arguments into a handler. The command is a template parameter and
// not a captured value, so each instance is an ordinary function that fits the table.
template <void (*command)(Listing&)>
void Plain(Listing& listing, Args) {
    command(listing);
}

int First(Args args) {
    return static_cast<int>(args.first);
}

int Second(Args args) {
    return static_cast<int>(args.second);
}

void OnCheckBranchMaterial(Listing& listing, Args args) {
    const WaitCursor waiting;
    // The material is checked first, since the controls and columns are then set from the job's
    // new state.
    CheckBranchMaterial(listing.job, First(args), Second(args));
    ShowJobSettings(listing);
}

/// (1, 0, "") when the header gave the job another name; (0, 0, name and id) from a window of the reports, so that
/// the listing closes, and the file is renamed, once the reports are done.
void OnRenamePending(Listing& listing, Args args) {
    // Raised for both senders: HeaderClosed and ShowReports look at it to choose between closing
    // and carrying on.
    listing.state.closeAfterHeader = true;
    if (!args.text.isEmpty()) {
        // Kept until FormClose passes it on to the main window, which happens only with
        // jobNameChanged set.
        listing.state.rezUreRename = args.text;
        listing.job.Marks().jobNameChanged = true;
    }
    // With (0, 0, "B" and an id) the work ends here, and ShowReports posts the Close once its
    // window has returned. With (1, 0, "") the text that ShowHeader stored earlier stays, and the
    // listing is told to close now.
    if (args.first != 1)
        return;
    listing.job.Marks().jobNameChanged = true;
    listing.messages.Post(ListingMessage::Close);
}

void OnJobDataChanged(Listing& listing, Args args) {
    // Any number but 1 changes nothing, so this message can raise the marks but never lower them.
    // FormClose later copies jobEdited.
    if (args.first == 1)
        listing.job.Marks().jobEdited = listing.job.Marks().checkTracking = true;
}

/// The customer window changed whether the job's customer has alternate part numbers of its own (1 when it has).
void OnCustomerAlternatesChanged(Listing& listing, Args args) {
    listing.job.Marks().specialAlternates = args.first == 1;
    // Both answers call for a resynchronisation, not just a 1. It waits for the next activation,
    // where CatchUpWithChanges uses the mark up and posts ReSynch.
    listing.job.Marks().resynchOnActivation = true;
}

void OnOmitNippleMakeOn(Listing& listing, Args args) {
    LabelCompanyOption(listing.job.other, listing.job.Marks().jobUpdateVersion, args.first == 1);
}

/// The listing that is being typed in must not wait for its next activation to follow a new catalogue.
void LoadLookupTables(Listing& listing) {
    ShowJobSettings(listing);
    // A listing in the background does the rest when the user returns to it, because FormActivate
    // runs then anyway. The active one would otherwise see no activation until it had been left.
    if (listing.window.IsActive())
        listing.messages.Post(ListingMessage::Activate);
}

/// What another listing changed; this job keeps its own kind of length, branch limit and default quantity.
void ReloadSharedOptions(Listing& listing, Args) {
    LoadListingOptions(listing, OptionReload::Shared);
}

// Lambdas in this table must not capture anything, or they no longer convert to a function
// pointer. Both reload messages share a handler, because Receive rearranges the legend after each
// handled message. Loading, closing and activation are missing here since Receive answers them
// itself, before it asks for a handler.
const std::pair<ListingMessage, ListingHandler> kHandlers[] = {
    {ListingMessage::LoadLookupTables, Plain<LoadLookupTables>},
    {ListingMessage::ReapplyPipeCodes, Plain<ShowJobSettings>},
    {ListingMessage::ReloadOptions, ReloadSharedOptions},
    {ListingMessage::ReloadOptionsAndLegend, ReloadSharedOptions},

    {ListingMessage::ShowHeader, Plain<MsgShowHeader>},
    {ListingMessage::HeaderClosed, Plain<HeaderClosed>},
    {ListingMessage::CheckBranchMaterial, OnCheckBranchMaterial},
    {ListingMessage::RenamePending, OnRenamePending},
    {ListingMessage::JobDataChanged, OnJobDataChanged},
    {ListingMessage::OmitNippleMakeOn, OnOmitNippleMakeOn},
    {ListingMessage::TrackingStale, [](Listing& own, Args) { own.job.Marks().checkTracking = true; }},

    {ListingMessage::ApplyCadAdjustments, Plain<AdjustCadJob>},
    {ListingMessage::FindNextProblem, OnFindNextProblem},
    {ListingMessage::AbbrAsPhantom, Plain<ToggleAbbrAsPhantom>},

    {ListingMessage::ReSynch, Plain<ResynchAtRequest>},
    {ListingMessage::ReSynchOnActivation, OnCustomerAlternatesChanged},
    {ListingMessage::Requery, Plain<RequeryListing>},
    {ListingMessage::VerifyBranch, [](Listing& own, Args) { VerifyBranch(own.job); }},
    {ListingMessage::SynchSome, [](Listing& own, Args args) { SynchSome(own.job, First(args), Second(args)); }},
    {ListingMessage::RePostLines, [](Listing& own, Args args) { RePostLines(own.job, First(args), Second(args)); }},

    {ListingMessage::CombinePipeGroups, MsgCombinePipeGroups},
    {ListingMessage::BreakUpPipeGroups, Plain<MsgBreakUpPipeGroups>},
    {ListingMessage::CombineItems, Plain<CombineSameItems>},
    {ListingMessage::OrderByLabel, Plain<OrderLinesByLabel>},
    {ListingMessage::RecomputeAndCombineItems, Plain<MsgCombineImportedItems>},

    {ListingMessage::MarkItem, Plain<MarkItem>},
    {ListingMessage::EditNote, Plain<EditNote>},
    {ListingMessage::ShowPriceBookTable, Plain<ShowPriceBookTable>},
    {ListingMessage::PriceFromPriceBook, Plain<TakePriceBookQuantities>},
    {ListingMessage::ShowMaterialTable, Plain<ShowMaterialTable>},
    {ListingMessage::AddLineFromMaterialTable, AddLineFromMaterialTable},
    {ListingMessage::OpenLastPipeGroup, Plain<OpenLastPipeGroup>},
    {ListingMessage::MoveToPipeGroupLines, [](Listing& own, Args args) { own.grid.MoveToPipeGroupLines(First(args)); }},
};

}  // namespace

ListingHandler HandlerOf(ListingMessage message) {
    // The first match wins, so a second entry for the same message would never be reached.
    for (const auto& [known, handler] : kHandlers) {
        if (known == message)
            return handler;
    }
    // Receive takes null as a message to ignore.
    return nullptr;
}

}  // namespace korvel
