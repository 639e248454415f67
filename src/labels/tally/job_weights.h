// What a job weighs: each line's weight into the job, and the whole job's from its material list.
// Bundling weighs each piece once; the scheduler is sent the weight of the whole job.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class TModDB;

struct WeighingOptions {
    bool singlePieces = false;  ///< Each line as one piece, whatever its quantity.
    /// Items without a weight are listed in "MissingWeight.txt", for a transfer to the scheduler.
    bool listMissing = false;
    QString jobFileName = {};
};

struct JobWeights {
    double jobWeight = 0;  ///< In the catalogue's unit.
    int missingCount = 0;
    QString missingFile = {};  ///< Empty unless items were listed.
};

/// Rewrites Line.Weight in one transaction. Throws `Error` when the job's lines cannot be prepared, and then leaves
/// the stored weights as they were.
JobWeights ComputeJobWeights(const TModDB& db, Connection& job, const WeighingOptions& options);

/// The quantity of an item in the units that it is weighed by: whole feet of cut material, else pieces.
int WeighingQty(const TModDB& db, int qty, double inches, const QString& listNo);

}  // namespace korvel
