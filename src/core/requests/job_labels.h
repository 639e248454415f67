// Asks for the window from which a job's labels are made.
#pragma once

#include <QString>

namespace korvel {

class Connection;

/// Modal. The job's internal values must be up to date. Throws when the job cannot be read.
struct OpenJobLabels {
    using Result = void;

    Connection& job;
    int branchIndex = 0;
    QString workFolder;  ///< Where the job is open.
    QString jobFolder;   ///< Its home, where the files end up.
    QString jobFileName;
};

}  // namespace korvel
