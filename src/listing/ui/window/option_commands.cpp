#include "listing/ui/window/option_commands.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/listing_options.h"
#include "core/options/listing_settings.h"
#include "data/options/job_options.h"
#include "listing/checks/line_check.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/ui/window/entry_controls.h"
#include "platform/system/settings.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

void ShowOptions(Listing& listing) {
    listing.controls.ShowOptions();
    listing.grid.ApplyOptions();
}

/// Every group is opened, so that the user sees what the other kind of length does to the job.
void ShowOtherLengths(Listing& listing) {
    listing.grid.ApplyOptions();
    listing.grid.ExpandAllGroups();
    listing.grid.Focus().MoveToFirstColumn();
}

}  // namespace

void LoadListingOptions(Listing& listing, OptionReload which) {
    ListingOptions& options = listing.context.listing;
    options = ReadListingOptions(listing.context, listing.context.settings);
    listing.job.Entry().weldChecksDelayed = options.fastWeldEntryChkd;
    if (which == OptionReload::All) {
        listing.job.Marks().lengthsCC = options.optionsLengthCC;
        SetLimitMaterial(listing.job, options.limitmaterial);
        listing.controls.SetQtyDefault(options.qtyDefault);
        listing.controls.ShowItems();
    }
    ShowOptions(listing);
}

void SaveListingOptions(Listing& listing) {
    const Context& context = listing.context;
    ListingOptions& options = context.listing;
    options.optionsLengthCC = listing.job.Marks().lengthsCC;
    options.limitmaterial = listing.job.Marks().limitMaterial;
    options.qtyDefault = listing.controls.QtyDefault();
    // A second window is only as high as its job needs.
    if (!listing.opening.marks.fromListing && !listing.window.isMaximized())
        options.listingHeight = listing.window.height();

    WriteListingOptions(context, options, context.settings);
    if (!context.settings.Flush() && HasFlagFile(context.folders, FlagFile::Warn))
        context.prompts.Tell("Saving the Listing options to the Registry failed.", "Warning");
}

void ShareListingOptions(Listing& listing) {
    SaveListingOptions(listing);
    ShowOptions(listing);
    listing.context.mainWindow.Post(MainMessage::ListingOptionsChanged);
}

void RetrieveJobOptions(Listing& listing) {
    LoadListingOptions(listing.context, listing.job.file);
    LoadListingOptions(listing, OptionReload::All);
    ShowOtherLengths(listing);
}

void WriteWeldEntrySettings(const Context& context) {
    for (const char* name : {"WeldLeftRight", "LooseEntryOrder"})
        context.settings.WriteBool("Settings", name, true);
}

void ToggleMetric(Listing& listing) {
    JobSession& job = listing.job;
    SaveViewState(job, "SetColumnVisibility");
    // Stored at once, because reading the job again takes the unit from its header.
    job.Command([&] {
        job.header.Set(JobHeader::Metric, !job.Marks().metric);
        job.header.Post();
    });
    job.Marks().metric = job.header[JobHeader::Metric];
    listing.controls.ShowItems();
    ShowOtherLengths(listing);
}

void ToggleLengthCC(Listing& listing) {
    bool& lengthsCC = listing.job.Marks().lengthsCC;
    SaveViewState(listing.job, "MsgCombineHangerWarn");
    lengthsCC = !lengthsCC;
    SaveListingOptions(listing);
    ShowOtherLengths(listing);
}

void ToggleLimitMaterial(Listing& listing) {
    SetLimitMaterial(listing.job, !listing.job.Marks().limitMaterial);
    SaveListingOptions(listing);
    listing.controls.ShowItems();
    listing.grid.setFocus();
}

void ToggleFastWeldEntry(Listing& listing) {
    bool& fast = listing.context.listing.fastWeldEntryChkd;
    fast = !fast;
    listing.job.Entry().weldChecksDelayed = fast;
    ShareListingOptions(listing);
}

void ToggleZeroLengthOutlets(Listing& listing) {
    JobSession& job = listing.job;
    bool& allowed = listing.context.listing.allowOutletsZeroLength;
    allowed = !allowed;
    SetZeroLenOK(job);
    ShareListingOptions(listing);
    if (!job.lines.IsEmpty())
        SynchSome(job, job.lines[Line::ID], 1);
}

void ToggleCreatePipeGroup(Listing& listing) {
    ListingOptions& options = listing.context.listing;
    const bool create = !options.optionsCreatePipeGroup;
    if (create) {
        const QString before = QString::number(options.maxLinesInPipeGroup);
        const auto answer = listing.context.prompts.Input(
            {"Max Material lines per Pipe Group",
             "Enter the maximum number of lines per Pipe group before a new Pipe Group is created automatically with "
             "the Plus key",
             before});
        const int lines = TextToIntParsed(answer.value_or(before));
        options.maxLinesInPipeGroup = lines > 0 ? lines : kLinesWhenUnset;
    }
    options.optionsCreatePipeGroup = create;
    ShareListingOptions(listing);
}

}  // namespace korvel
