// The first pass of a work table: the pipe, fittings and outlets that the shop handles, and the labour that it charges.
#pragma once

#include <functional>

#include "platform/db/row.h"

namespace korvel {

class Connection;
class WorkTable;

struct LaborOptions {
    /// With the job's own members filled in.
    static LaborOptions Of(Connection& job);

    bool withMaterial = true;        ///< False leaves out the pipe, nipples, fittings and outlets themselves.
    bool byOldID = false;            ///< The lines are copies, whose `OldID` is their ID in the job.
    bool allFittings = true;         ///< False lists only the fittings that are made on.
    bool plasticsOnly = false;       ///< Only the end protectors and the additional items.
    bool expandOneCopyOnly = false;  ///< A row is not repeated for each piece.
    bool usePlasTac = false;
    bool useTypicalLabor = false;

    // The job's own.
    QString warehouse = {};
    QString customerId = {};
    bool plasticForShipping = false;
    bool plasticForCoating = false;
    bool omitNippleMakeOn = false;

    /// Rows that the caller would discard without reading, and that no later pass of the table reads either: they
    /// are dropped before each row is repeated for its pieces, so that their copies are never made.
    std::function<bool(const Row&)> leaveOut = {};
};

/// Empties the table and gives it one row for each piece. The job's internal values must be up to date.
/// False when the program was asked to end meanwhile, so that the table is incomplete.
bool PopulateLaborITF(WorkTable& table, Connection& job, const LaborOptions& options);
/// The same for lines that the caller chose, in their order. `outletFile` holds their outlets.
bool PopulateLaborITF(WorkTable& table, const Rows& lines, Connection& outletFile, const LaborOptions& options);

}  // namespace korvel
