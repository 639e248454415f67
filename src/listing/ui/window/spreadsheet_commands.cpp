/*
 * Offers and starts the two spreadsheet windows for an open job. Both go through the window
 * directory: an `Offers` function asks whether the request can be served, and the command opens it
 * with the job's data filled in. The commands themselves do not ask first; TransferOnClosing does.
 */
#include "listing/ui/window/spreadsheet_commands.h"

#include "core/context.h"
#include "core/preferences.h"
#include "core/requests/input_spreadsheet.h"
#include "core/requests/spreadsheet_transfer.h"
#include "core/window_directory.h"
#include "listing/job/place.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "schema/job.h"

namespace korvel {

bool OffersSpreadsheetTransfer(const Listing& listing) {
    return listing.context.windows.Offers<TransferToSpreadsheet>();
}

void TransferJobToSpreadsheet(Listing& listing) {
    JobSession& job = listing.job;
    if (job.header.Current().Trimmed(JobHeader::JobNumber).isEmpty()) {
        listing.context.prompts.Tell("The \"Job Number must be specified in the Header first.", "MISSING JOB NUMBER");
        return;
    }
    // Set only after the check, so the message above appears with the ordinary cursor.
    const WaitCursor hourglass;
    listing.context.windows.Open(TransferToSpreadsheet{
        .header = &job.header, .other = &job.other, .warehouse = job.header.Current().Trimmed(JobHeader::Warehouse)});
}

bool OffersInputSpreadsheet(const Listing& listing) {
    return listing.context.windows.Offers<ViewInputSpreadsheet>();
}

void ViewInputSpreadsheetOfJob(Listing& listing) {
    const WaitCursor hourglass;
    JobSession& job = listing.job;
    // Paired with RestoreViewState below: the view is saved before the window opens and put back
    // once Open returns.
    SaveViewState(job, "mnuOptionsSpreadsheetviewofInputdataClick");
    listing.context.windows.Open(ViewInputSpreadsheet{.header = job.header,
                                                      .other = job.other,
                                                      .job = job.file,
                                                      .outlets = job.outlets,
                                                      .jobPath = listing.opening.jobPath});
    RestoreViewState(job);
}

void TransferOnClosing(Listing& listing) {
    // The job number is tested here as well, so that a job without one closes silently instead of
    // raising the message in TransferJobToSpreadsheet.
    if (listing.context.preferences.showXlsOnJobClose && OffersSpreadsheetTransfer(listing) &&
        !listing.job.header.Current().Trimmed(JobHeader::JobNumber).isEmpty())
        TransferJobToSpreadsheet(listing);
}

}  // namespace korvel
