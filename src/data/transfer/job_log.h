// RezUre, the job log: the shop's record of listing work, which gives every job its number.
#pragma once

#include "data/transfer/peers.h"

namespace korvel {

/// Takes the log's data back into a job that was posted to it. `other` is posted, `header` is left in edit.
/// False only when the user declines the log's header data.
bool ImportFromRezUre(const Context& context, DataSet& header, DataSet& other, const QString& fileName);

struct JobLogPosting {
    QString newFileName;  ///< The caller renames the job's file to it.
    QString jobId;        ///< A new one when the file was a copy of another job's.
};
/// Nothing when the job was not posted. `context.job.nationalQuoteFlag` says that the job number is the user's own.
std::optional<JobLogPosting> TransferToRezUre(const TModDB& db, const JobToSend& job);

/// Also true when the log cannot be reached.
bool RezUreNumberExists(const TModDB& db, const QString& warehouse, int number);
/// Entries are only ever removed in the job log itself, so a posted job keeps its warehouse.
inline bool RemoveFromRezUre(const JobToSend&) {
    return false;
}

}  // namespace korvel
