// Giving a copy of a job an identity of its own, so that the shop's other programs take it for a new job.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class Prompts;

/// Clears the job's numbers, its quote and job-log history, its bundling and its scrap. Returns the new JobID.
/// It happens whole or not at all; what an older job lacks is passed over.
QString ClearCopiedJobData(Connection& job);
QString ClearCopiedJobData(Prompts& prompts, const QString& path);

}  // namespace korvel
