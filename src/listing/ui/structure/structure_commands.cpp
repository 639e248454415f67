/*
 * Carries out the commands that restructure a job: importing other jobs, combining or breaking up
 * pipe groups, combining items and ordering lines. The two searches through the entire job come in
 * halves: the first asks and posts a message, the second does the work when that message is
 * handled. The halves meet only through the posted message, so a refusal leaves the job as it was.
 */
#include "listing/ui/structure/structure_commands.h"

#include "core/context.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/break_up_groups.h"
#include "listing/structure/combining.h"
#include "listing/structure/import_job.h"
#include "listing/structure/restructure.h"
#include "listing/ui/window/job_commands.h"
#include "platform/system/paths.h"
#include "platform/ui/application.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Only Yes counts as agreement; whatever else the box returns is a refusal.
bool Agrees(const Listing& listing, const QString& question, const QString& caption) {
    return MessageBoxTop(listing.context.prompts, question, caption, Buttons::YesNo, BoxIcon::Question) == Answer::Yes;
}

// `search` lands in the middle of a sentence, so it starts in lower case and brings its own full
// stop.
bool AgreesTo(const Listing& listing, const QString& search) {
    return Agrees(listing, "This will search the entire job for " + search + "\r\nIs this what you would like to do?",
                  "Confirmation");
}

}  // namespace

void ImportOtherJobs(Listing& listing) {
    const auto chosen = listing.context.windows.Open(SelectFile{.mode = ImportMode::JobImport,
                                                                .caption = "Import Job data",
                                                                .folder = ExtractPathPart(listing.opening.jobPath)});
    if (chosen.answer != Answer::Ok)
        return;
    const WaitCursor waiting;
    const ImportedJob imported = ImportJobs(listing.job, chosen.folder, chosen.fileNames);
    // A first pipe id of 0 ends the command here, with no resynch and no move to a line.
    if (imported.firstPipeId == 0)
        return;
    // The resynch is called directly, not posted, so it has returned before ShowLine goes to the
    // first imported line.
    if (MsgResynch(listing.job))
        ShowJobSettings(listing);
    ShowLine(listing.job, imported.firstPipeId, imported.firstLineId);
}

void AskToCombinePipeGroups(Listing& listing) {
    if (!AgreesTo(listing,
                  "similar pipe Groups (Finish, Pipe, EndOp, Color) and combine their items into just one Pipe Group "
                  "for each."))
        return;
    // A No here does not call the command off. It only posts false, which the handler's test for 1
    // turns into combining without the sort.
    const bool sortByLabel =
        Agrees(listing, "Do you want to sort by Label within the new combined Pipe Groups?", "Sorting Option");
    listing.messages.Post(ListingMessage::CombinePipeGroups, {sortByLabel});
}

void MsgCombinePipeGroups(Listing& listing, const MessageArgs& args) {
    const WaitCursor waiting;
    CombinePipeGroups(listing.job, args.first == 1);
    listing.messages.Post(ListingMessage::ReSynch);
}

void AskToBreakUpPipeGroups(Listing& listing) {
    if (AgreesTo(listing,
                 "pipe sizes in Pipe Groups that are unavailable and create a new Pipe Group if it is available in a "
                 "Secondary Pipe Code."))
        listing.messages.Post(ListingMessage::BreakUpPipeGroups);
}

void MsgBreakUpPipeGroups(Listing& listing) {
    const WaitCursor waiting;
    // The resynch depends on the result here, whereas combining pipe groups posts it every time.
    if (BreakUpPipeGroups(listing.job))
        listing.messages.Post(ListingMessage::ReSynch);
}

// Differs from CombineSameItems only in the flag passed to CombineLikeItems: true here, false
// there. Neither asks first nor posts a resynch.
void CombineAdjoiningItems(Listing& listing) {
    const WaitCursor waiting;
    CombineLikeItems(listing.job, true);
}

void CombineSameItems(Listing& listing) {
    const WaitCursor waiting;
    CombineLikeItems(listing.job, false);
}

void OrderLinesByLabel(Listing& listing) {
    const WaitCursor waiting;
    EntryOrderViaLabel(listing.job);
}

void MsgCombineImportedItems(Listing& listing) {
    const WaitCursor waiting;
    CombineImportedItems(listing.job);
    listing.messages.Post(ListingMessage::ReSynch, {2});
}

}  // namespace korvel
