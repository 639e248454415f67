// BundlingLine, one row for each piece of the job in label output order, and the tag lists that outlast it.
// A build gathers the pieces in memory, group by group, and replaces the table in one transaction, so a
// failure or a killed process leaves the table and every tag as they were.
#pragma once

#include <QStringList>

#include "bundling/pieces.h"
#include "bundling/sections.h"
#include "platform/db/row.h"

namespace korvel {

class Connection;
class Progress;
class TModDB;

/// The group texts of BundlingInfo, which sort in this order.
inline constexpr char kGroupLines[] = "1";
inline constexpr char kGroupNipples[] = "2";
inline constexpr char kGroupHangers[] = "7";
inline constexpr char kGroupAssemblies[] = "99";

struct BuildRequest {
    bool useOptimize = true;
    /// In bundling mode, unless only making the PDF: warn when the job's piece counts differ from those the scheduler
    /// was sent.
    bool comparePieceCounts = false;
    QString jobName;  ///< The job as the user knows it, for the messages.
};

struct BuildResult {
    bool built = false;       ///< False when the table was kept or could not be written; the user has been told.
    QString lastTag;          ///< The last tag given in the job's entry order, for the Bundle box.
    bool unreadable = false;  ///< The job's lines could not be read; the user has been told, and bundling ends.
};

/// BundlingLine must be built: it is empty, or the job's lines changed since.
bool BundlingLinesStale(Connection& job);

/// Builds BundlingLine anew from the job's lines and their tag lists, and clears CkBundling with it.
BuildResult BuildBundlingLines(const TModDB& db, Connection& job, const BuildRequest& request);

/// Registers this window's user ("jsmith on SHOP2") in BundlingUsers, in the row that user had or a new one, and
/// returns the row's ID. Throws `Error` with "Korvel version needs to be updated" when the job has no such table.
int RegisterBundlingUser(Connection& job, const QString& user);
/// The number of users registered.
int BundlingUserCount(Connection& job);

/// Copies each line's weight into its pieces, in one transaction, when no piece has one yet or when `force`d,
/// counting the pieces on the "Adding weights" notice. Returns whether the pieces now carry weights worth printing.
bool CopyWeightsToBundling(Connection& job, BundlingPieces& pieces, bool force, Progress& progress);

/// Line.PipeSortOrder from the pipe groups' order.
void RenumberPipeSortOrder(Connection& job);

/// Writes the tags of these pieces (BundlingLine rows) that `section` takes back into the tag lists of their lines,
/// in one transaction; only the lines whose list changed are written. A line without pieces that `section` takes
/// gets an empty list. The "Saving Bundling" notice names each tag as it is saved.
void SaveTagsToLines(Connection& job, const Rows& pieces, const RowFilter& section, Progress& progress);

}  // namespace korvel
