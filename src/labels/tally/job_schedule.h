// The hours that a job's fabrication takes, by the shop's six sections, for the job scheduler: the labour of each
// section's pieces, grouped by list number, over the pieces that the shop makes in an hour and the men of its area.
#pragma once

#include <QString>
#include <functional>

#include "labels/tally/tally_data.h"
#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;

enum class ScheduleSection { Line = 1, Nipples, Weld, Main, Outlets, Holes, Hanger };

/// What the job's header carries to the scheduler.
struct ScheduleFigures {
    double fabLine = 0, fabNipple = 0, fabWelded = 0, fabNonWelded = 0, fabOutlets = 0, fabHanger = 0;
    int cntLine = 0, cntNipple = 0, cntWelded = 0, cntNonWelded = 0, cntOutlets = 0, cntHanger = 0;
    double fabCost = 0, weldCost = 0, hgrCost = 0;
    double jobHours = 0;  ///< Each section's hours over its own men.
};

/// One group of the schedule: a LaborTally row of the job.
struct ScheduleGroup {
    int sectionId = 0;
    QString listNo, partName, abbr, pipeCode, sizeText, description;
    int pieces = 0;
    double piecesPerHour = 0;
};

/// What the printed schedule is told as the pass goes; the silent pass tells nobody.
struct ScheduleListener {
    std::function<void(ScheduleSection)> sectionStarts = {};
    std::function<void(const ScheduleGroup&)> group = {};
    /// After the last group of a section that had rows.
    std::function<void(ScheduleSection)> sectionEnds = {};
    /// The men and hours of a section that is not carried into the next.
    std::function<void(const QString& area, int men, double hours)> sectionTotal = {};
};

struct ScheduleResult {
    ScheduleFigures figures;
    std::vector<ScheduleGroup> groups;
    bool hasWeldRows = false;
};

/// The pass over all sections. Replaces the job's LaborTally rows, in one transaction.
ScheduleResult CountJobSchedule(const TModDB& db, Connection& job, int branch, const ScheduleCombining& combining,
                                const ScheduleListener& listen = {});

/// The job's pieces by the scheduler's classes, as JobHeader and JobOther carry them.
struct PieceCounts {
    int linePieces = 0, nipplePieces = 0, weldedPieces = 0, nonWeldedPieces = 0, hangerPieces = 0;
    int outletsPieces = 0, outletsPiecesS = 0, outletsPiecesM = 0, outletsPiecesL = 0;
    int nip = 0, drops = 0, mThrd = 0, thrd = 0, mainLines = 0, mains = 0, lineWeld = 0, mWeld = 0, grv = 0;
    QString looseYN;
};
PieceCounts CountPipePieces(const TModDB& db, Connection& job, int branch);

/// Writes the figures, the counts and the weight rounded up into the job's JobHeader and JobOther, in one
/// transaction.
void StoreScheduleFigures(const TModDB& db, Connection& job, const ScheduleFigures& figures, const PieceCounts& counts,
                          double jobWeight);

struct ScheduleSend {
    QString folder;  ///< The job's own, where the scheduler finds it.
    QString fileName;
    int branch = 0;
    bool listMissingWeights = true;
    bool post = true;  ///< False stores the figures in the job only.
};

struct ScheduleSent {
    bool sent = false;
    double jobWeight = 0;
    QString missingWeightFile;  ///< Empty unless items without a weight were listed.
};

/// Counts the pieces, weighs the job, stores all of it in the job, and posts the job to the scheduler of its
/// branch. The user is told how the posting went.
ScheduleSent TransferJobSchedule(const TModDB& db, Connection& job, const ScheduleFigures& figures,
                                 const ScheduleSend& send);

}  // namespace korvel
