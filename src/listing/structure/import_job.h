// Appending all the rows of other jobs to the open one.
#pragma once

#include <QStringList>

namespace korvel {

class JobSession;

struct ImportedJob {
    int firstPipeId = 0;  ///< These two are of the last file that brought any.
    int firstLineId = 0;
};

/// Each file comes in whole or not at all; the user is told of one that does not, and the rest still follow.
/// The rows are not checked: the job should be resynchronised afterwards.
ImportedJob ImportJobs(JobSession& job, const QString& folder, const QStringList& fileNames);

}  // namespace korvel
