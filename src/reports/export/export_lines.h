// The job's material and labour for the quote, gathered half by half into the work table: the fabricated half by
// the labour pipeline, the loose half line by line from the job's loose lines.
#pragma once

#include <QString>
#include <functional>

#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;
class WorkTable;

/// The job's lines of each half, as the export window's include boxes ask for them.
QString FabLineSQL(const TModDB& db);
QString LooseLineSQL(const TModDB& db);

/// How pipe scrap is added, for branchlines and for mains: a percentage, actual scrap, or optimised scrap.
enum class ScrapMode { Factored = 1, Actual = 2, Optimized = 3 };

struct ScrapModes {
    ScrapMode lines = ScrapMode::Factored;
    ScrapMode welds = ScrapMode::Factored;
};
/// By the report options that the export window shows.
ScrapModes ExportScrapModes(const TModDB& db);

struct FabHalfOptions {
    QString warehouse;
    QString customerId;
    bool usePlasTac = false;
    bool useTypicalLabor = false;
    ScrapModes scrap;
    float scrapFactor = 1;
    std::function<void(WorkTable&)> adjustLabor = {};  ///< The labour view, when the user asked for it.
};

/// False when the labour pipeline was stopped, so that the half is incomplete. Throws `Error` when the job's
/// lines cannot be marked.
bool GatherFabHalf(WorkTable& table, Connection& job, const FabHalfOptions& options);

struct LooseHalfOptions {
    FabHalfOptions labor;  ///< For the labour pipeline, when welded and threaded fittings ship loose.
    float scrapFactor = 0;
    bool entryOrder = false;
    bool fabIncluded = false;  ///< The fabricated half of the same quote, which orders the stocked grooved nipples.
};

/// Empties the table first. False as for the fabricated half.
bool GatherLooseHalf(WorkTable& table, Connection& job, const LooseHalfOptions& options);

/// 1 + the percentage less a hair; 0 when no fabricated half is exported, and 1 for no percentage.
float ExportScrapFactor(const QString& scrapText, bool fabIncluded);

}  // namespace korvel
