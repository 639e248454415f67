// A job's entry in the job log: finding it, and the columns that pass both ways.
#pragma once

#include "data/transfer/peers.h"

namespace korvel {

inline constexpr char kJobLogTable[] = "Jobs";
inline constexpr char kJobLogProblem[] = "RezUre Database problem";

/// Null when it cannot be opened; the user has then been shown the error.
std::unique_ptr<PeerDatabase> ConnectJobLog(const Context& context, OpenMode mode);
void ShowException(const Context& context, const std::exception& error);

/// By the job's number, else by its ID; for a job that has a number, lastly the log's first entry by its file name.
std::optional<Row> FindJobLogEntry(const Context& context, PeerDatabase& log, int number, const QString& jobId,
                                   const QString& fileName);

void CopyJobToLog(const Row& header, const Row& other, Row& entry);
void CopyLogToJob(const Row& entry, Row& header, Row& other);
/// What taking the entry over would change in the header, for the user; empty when they agree.
QString HeaderDifferences(const Row& header, const Row& entry);

}  // namespace korvel
