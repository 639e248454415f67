// Asks the tallies for the job schedule of one job, without their window: its scrap, the schedule tally report or
// a quiet count of the same figures, and the counts that go into the job and to the job scheduler.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class Connection;

/// The job's internal values must be up to date. The user is told of every failure.
struct RunJobSchedule {
    struct Result {
        bool opened = false;  ///< False when the job could not be read, and nothing was done; `failure` says why.
        QString failure = {};
        bool completed = false;  ///< The report came out, or was not wanted, and the counts are in the job.
    };

    Connection& job;
    int branchIndex = 0;
    QString workFolder;  ///< Where the job is open.
    QString jobFolder;   ///< Its home, where the PDF goes.
    QString jobFileName;

    bool tallyReport = true;  ///< Print the schedule; otherwise its figures are counted quietly.
    bool toPdf = true;        ///< Or to the printer.
    bool send = true;         ///< Post the figures to the job scheduler.
    bool singleRecordFile = false;
    bool spreadsheet = false;  ///< The order-list row follows, and needs the counts.
    bool scrapPass = false;    ///< Count the optimised pipe's scrap first; otherwise the job's Scrap is emptied.
    std::function<void(const QString&)> showProgress = {};
};

}  // namespace korvel
