// Opening a job: upgrading its file if need be, completing its header, and deciding what work it is owed.
#pragma once

#include <QString>
#include <memory>

#include "listing/job/job_session.h"

namespace korvel {

struct JobToOpen {
    QString path;
    int custID = -1;
    int index = 0;             ///< Names the listing in messages to the main window.
    QString listedJobID = {};  ///< What the file list holds; the main window is told of another.
    bool timeLog = false;      ///< Only the first listing keeps one.
};

struct OpenedJob {
    /// Null when the job did not open; the user has then been told why.
    std::unique_ptr<JobSession> job;
    /// Fresh from the CAD import: it is owed the CAD adjustments, which end with a resynchronisation.
    bool newCadJob = false;

    explicit operator bool() const { return job != nullptr; }
};

/// Leaves the last pipe group current; an empty job is given its first group and line.
/// The caller goes on by `Marks().syncPending` (`ReSynch`) and `Marks().openHeader`.
OpenedJob DefineJob(TModDB& db, const JobToOpen& request);

}  // namespace korvel
