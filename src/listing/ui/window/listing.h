// A job that is open in a listing window, as the window's commands see it.
#pragma once

#include "core/requests/open_listing.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_grid.h"

namespace korvel {

class EntryControls;
class ToolWindow;

struct ListingState {
    bool newJob = false;         ///< The customer's instructions have not been shown yet.
    bool headerPending = false;  ///< After the header the user is taken to the first problem.
    bool closeAfterHeader = false;
    bool rezUreNQ = false;
    QString rezUreRename;  ///< The text of `MainMessage::ApplyRezUreRename`.
    bool sortedNormally = true;
    bool simplifiedPipeSelections = false;
    /// While a command runs, messages wait for its end. One whose dialog talks back to the listing lowers this.
    bool messagesWait = false;
};

/// A command is a function of this. Menus, buttons and messages start it with what was typed already saved, and
/// give the keyboard back to the grid afterwards. The job outlives the command, whatever happens to the window.
struct Listing {
    Context& context;
    const OpenListing& opening;  ///< The job's paths, its customer and the window's index.
    JobSession& job;
    EntryGrid& grid;
    ToolWindow& window;
    EntryControls& controls;
    Address<ListingMessage> messages;
    /// Runs a command in that way, for a handler that is not in one of the tables.
    std::function<void(const std::function<void()>&)> run;
    ListingState state = {};
};

using ListingCommand = std::function<void(Listing&)>;

}  // namespace korvel
