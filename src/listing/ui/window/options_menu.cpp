#include "core/context.h"
#include "core/current_customer.h"
#include "core/listing_options.h"
#include "core/requests/entry_aids.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "listing/job/job_marks.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_branch.h"
#include "listing/ui/aids/aid_commands.h"
#include "listing/ui/bulk/bulk_commands.h"
#include "listing/ui/structure/structure_commands.h"
#include "listing/ui/window/job_commands.h"
#include "listing/ui/window/listing_menus.h"
#include "listing/ui/window/material_table_commands.h"
#include "listing/ui/window/option_commands.h"
#include "listing/ui/window/spreadsheet_commands.h"
#include "schema/job.h"

namespace korvel {
namespace {

void SortColumnsNormally(Listing& listing) {
    SaveViewState(listing.job, "mnuOptionsSortColumnsNormallyClick");
    listing.grid.SortNormally();
    listing.state.sortedNormally = true;
}

void ToggleSimplifiedPipeSelections(Listing& listing) {
    listing.state.simplifiedPipeSelections = !listing.state.simplifiedPipeSelections;
    listing.context.customer.custSimplePipeMode = false;
    listing.context.mainWindow.Post(MainMessage::SimplePipeModeChanged);
}

void ToggleInternalPipeCodes(Listing& listing) {
    bool& shown = listing.job.Marks().showInternalPipeCodes;
    shown = !shown;
    listing.grid.ApplyOptions();
}

void AdjustTenKeyCodes(Listing& listing) {
    listing.context.windows.Open(EditTenKeyCodes{});
    listing.context.mainWindow.Post(MainMessage::TenKeyChanged);
}

void OpenJobInAnotherWindow(Listing& listing) {
    listing.context.mainWindow.Post(MainMessage::OpenSelectedJob, {listing.opening.index});
}

/// An option that all listings share, and that needs nothing but to be stored and shown.
MenuItem Option(Listing& listing, const char* name, const QString& caption, bool& option) {
    return Switch(listing, name, caption, option, [&option](Listing& changed) {
        option = !option;
        ShareListingOptions(changed);
    });
}

MenuItems Rearrangements(Listing& listing) {
    return {
        {"mnuOptionsCombinePipeGroups", "Combine all similar Pipe Groups into one of each",
         Runs(listing, AskToCombinePipeGroups)},
        {"mnuOptionsCombineDuplicateAdjoiningitems", "Combine duplicate, adjoining items, increasing Qty",
         Runs(listing, CombineAdjoiningItems)},
        {"mnuOptionsCombinesameItemsWithinaPipeGroupIncreasingQty",
         "Combine same items within a PipeGroup, increasing Qty", Runs(listing, CombineSameItems)},
        {"mnuOptionsBreakupPipeGroup", "Break up items within a PipeGroup for unavailable sizes of Pipe Code",
         Runs(listing, AskToBreakUpPipeGroups)},
        {"mnuOptionsEntryOrderviaLabel", "Change \"Entry Order\" according to Label value",
         Runs(listing, OrderLinesByLabel)},
    };
}

MenuItems OnOffOptions(Listing& listing) {
    ListingOptions& options = listing.context.listing;
    return {
        Option(listing, "mnuOptionsSizeDrop", "Auto Drop down sizes on key stroke", options.optionsSizeDrop),
        Option(listing, "mnuOptionsJumptoDescription", "Jump to Description Column if Sizes are valid",
               options.optionsJumptoDescription),
        Option(listing, "mnuOptionsJumptoLabel", "Jump to Label after Qty change", options.optionsJumptoLabel),
        Option(listing, "mnuOptionsStandardizedHotkeys",
               "Standardized hot keys: - Add PipeGroup, + Add Matl, * Add Outlet", options.optionsStandardizedHotkeys),
        Option(listing, "mnuOptionsShowsizesfor10key", "Show sizes for 10 key abbreviation entries",
               options.showsizesfor10key),
        {},
        {.name = "mnuOptionsLimitmaterial",
         .run = Runs(listing, ToggleLimitMaterial),
         .enabled = [&listing] { return LimitMaterialEnabled(listing.job); },
         .checked = [&listing] { return listing.job.Marks().limitMaterial; },
         .captionNow = [&listing] { return LimitMaterialCaption(listing.job); }},
        {.name = "mnuOptionsCreatenewPipeGroup",
         .run = Runs(listing, ToggleCreatePipeGroup),
         .checked = [&options] { return options.optionsCreatePipeGroup; },
         .captionNow =
             [&options] {
                 return QString("Create new Pipe Group after %1 material lines").arg(options.maxLinesInPipeGroup);
             }},
        Option(listing, "mnuOptionsSetfittingFinishtoPipeFinish", "Set fitting Finish to Pipe Finish",
               options.optionsFittingFinishtoPipeFinish),
        Option(listing, "mnuOptionsCarryPhantomAbbr", "Carry Phantom Abbr to New item", options.carryPhantomAbbr),
        {},
        Option(listing, "mnuOptionsCopyIncludesWeldOutletsOnPipe",
               "Copy feature for Pipe includes Weld Outlets on pipe", options.copyIncludesWeldOutletsOnPipe),
        Option(listing, "mnuOptionsUseCurrentOutlet", "Use current Outlet Size and Type when adding weld outlets",
               options.useCurrentOutlet),
        Option(listing, "mnuOptionsWarnTToutlets", "Warn when adding first outlet to a TT pipe",
               options.optionsWarnTToutlets),
        Switch(listing, "mnuOptionsAllowOutletsZeroLength", "Allow adding Outlets with a zero pipe length",
               options.allowOutletsZeroLength, ToggleZeroLengthOutlets),
        Switch(listing, "mnuOptionsDelayweldchecks", "Fast Weld Entry", options.fastWeldEntryChkd, ToggleFastWeldEntry),
        {},
        Option(listing, "mnuOptionsShowOrienColumn", "Show Orien column for pipe lines/mains",
               options.optionsShowOrienColumn),
        Option(listing, "mnuOptionsShowMerrowNumbercolumn", "Show Merrow Number column",
               options.optionsShowMerrowNumberColumn),
        Option(listing, "mnuOptionsShowBrennicNumber", "Show Brennic Number column",
               options.optionsShowBrennicNumberColumn),
        Option(listing, "mnuOptionsShowTechSpecLinkColor",
               "Show a light blue background on Abbr when a Technical Specification link exists",
               options.showTechSpecLinkColor),
        {.name = "mnuOptionsShowInternalPipeCodes",
         .caption = "Show Internal Pipe Codes",
         .run = Runs(listing, ToggleInternalPipeCodes),
         .visible = [&listing] { return listing.context.roles.HasRole(); },
         .checked = [&listing] { return listing.job.Marks().showInternalPipeCodes; }},
        {.name = "mnuOptionsShowSimplifiedPipeselectionsinPipeGroup",
         .caption = "Show simplified Pipe selections in Pipe Group",
         .run = Runs(listing, ToggleSimplifiedPipeSelections),
         .visible = [&listing] { return !listing.context.roles.HasRole(); },
         .checked = [&listing] { return listing.state.simplifiedPipeSelections; }},
    };
}

}  // namespace

MenuItems OptionsMenu(Listing& listing) {
    const JobMarks& marks = listing.job.Marks();
    const auto onLine = [&listing] { return listing.grid.FocusedLevel() == GridLevel::Line; };
    const auto onOnePipe = [&listing, onLine] {
        return onLine() && listing.grid.SelectedLineIds().size() <= 1 && listing.job.lines[Line::Inches] > 0;
    };
    return {
        {.name = "mnuOptionsOnOff",
         .caption = "On/Off Options",
         .items = Followed(OnOffOptions(listing), AidSwitches(listing))},
        Switch(listing, "mnuOptionsLengthCC", "Lengths are Center to Center", marks.lengthsCC, ToggleLengthCC),
        Switch(listing, "mnuOptionsMetric", "Metric Unit Input", marks.metric, ToggleMetric),
        Switch(listing, "mnuOptionsSortColumnsNormally", "Sort Columns Normally", listing.state.sortedNormally,
               SortColumnsNormally),
        {"mnuOptionsRetreive", "Retrieve Listing options when this job was last closed",
         Runs(listing, RetrieveJobOptions)},
        {"mnuOptionsTenKeycodes", "Adjust Ten Key codes", Runs(listing, AdjustTenKeyCodes),
         [&listing] { return listing.context.windows.Offers<EditTenKeyCodes>(); }},
        {},
        {"mnuOptionsBranchAvailabilitytable", "Material table", Runs(listing, ShowMaterialTable),
         [&listing] { return OffersMaterialTable(listing); }},
        {"mnuOptionsTransferToSpreadsheet", "Transfer To Spreadsheet", Runs(listing, TransferJobToSpreadsheet),
         [&listing] { return OffersSpreadsheetTransfer(listing); }},
        {"mnuOptionsSpreadsheetviewofInputdata", "Spreadsheet view of Input data",
         Runs(listing, ViewInputSpreadsheetOfJob), [&listing] { return OffersInputSpreadsheet(listing); }},
        {},
        {"mnuOptionsPGMove", "Move/Copy to a different Pipe Group", Runs(listing, MoveToPipeGroup), onLine},
        {"mnuOptionsCutPipe", "Cut Pipe", Runs(listing, CutSelectedPipe), onOnePipe},
        {"mnuOptionsImportJob", "Import all data from another job", Runs(listing, ImportOtherJobs)},
        {.name = "mnuOptionsRearrange", .caption = "Combine, break up and re-order", .items = Rearrangements(listing)},
        {.name = "mnuOptionsChanges", .caption = "Changes to many items", .items = BulkOptionItems(listing)},
        {},
        {"mnuOptionsSynchData", "Synchronize Data", Runs(listing, SynchronizeData)},
        {"mnuOptionsReCalculateOutletRunningLengths", "Re-Calculate Outlet Running Lengths",
         Runs(listing, RecalculateOutletRunningLengths)},
        {"mnuOptionsRequerydata", "Requery data", Runs(listing, RequeryListing)},
        {"mnuOptionsOpenjob", "Open job in another window", Runs(listing, OpenJobInAnotherWindow)},
    };
}

}  // namespace korvel
