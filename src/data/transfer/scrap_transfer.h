// Replacing a job's pipe scrap and labour tally in the scheduler.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class Connection;
class PeerDatabase;
class TModDB;
struct Context;

/// Merges the job's own scrap rows of each pipe, and returns the worst percentage.
int CalcScrapPercents(const TModDB& db, Connection& job);

/// Returns the worst percentage; nothing when the options only have the earlier rows removed.
std::optional<int> TransferScrap(const TModDB& db, Connection& job, PeerDatabase& scheduler, const QString& jobId);
void TransferLaborTally(const Context& context, Connection& job, PeerDatabase& scheduler, const QString& jobId);

}  // namespace korvel
