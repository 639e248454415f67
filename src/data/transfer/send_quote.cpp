/*
 * Sends a job to quote tracking and confirms it with a timed notice; if a name is too long, the
 * transfer is not tried, and if the transfer fails, no notice appears.
 */
#include "data/transfer/send_quote.h"

#include "core/context.h"
#include "data/mod_db.h"
#include "data/transfer/quote_transfer.h"
#include "data/transfer/transfer_lengths.h"
#include "platform/db/data_set.h"
#include "tessellib/message_boxes.h"

namespace korvel {

void SendQuote(const TModDB& db, const JobToSend& job) {
    Prompts& prompts = db.context.prompts;
    if (CheckTransferLengths(prompts, job.header.Current()) && TransferToQuoteTracking(db, job))
        TimedInfo(prompts, "The Quote Tracking System program has received this information.", "Data Sent");
}

}  // namespace korvel
