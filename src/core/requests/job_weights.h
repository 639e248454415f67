// Asks the tallies to weigh a job's lines without their window: each line as one piece, as bundling needs.
#pragma once

#include <QString>

namespace korvel {

class Connection;

/// Fills Line.Weight of every line in one transaction. False, with the user told, when the job could not be weighed;
/// the stored weights are then as they were.
struct AddJobWeights {
    using Result = bool;

    Connection& job;
};

}  // namespace korvel
