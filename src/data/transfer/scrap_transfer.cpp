/*
 * Replaces a job's scrap and labour rows in the scheduler by deleting what is stored under the
 * job's ID and inserting the job's present rows. Scrap is first merged in the job's own database
 * by CalcScrapPercents, so the scheduler gets one row for each pipe. Both transfers share
 * SendRows, which puts the ID under which the job is being sent on the copies.
 */
#include "data/transfer/scrap_transfer.h"

#include "core/context.h"
#include "core/report_options.h"
#include "data/catalogue/pipe_lookups.h"
#include "platform/db/peer_database.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

// Spaces around the finish, abbreviation or size do not make two pipes different.
bool IsSamePipe(const Row& a, const Row& b) {
    return std::ranges::all_of(std::array{Scrap::Finish, Scrap::Abbr, Scrap::SizeP},
                               [&](ColumnName column) { return a.Trimmed(column) == b.Trimmed(column); });
}

void MergeScrap(const TModDB& db, const Row& from, Row& into) {
    for (const auto& column : {Scrap::Pieces, Scrap::Lengths, Scrap::ScrapFt})
        into.Set(column, into[column] + from[column]);
    into.Set(Scrap::TotalPipeInches, into[Scrap::TotalPipeInches] + static_cast<float>(from[Scrap::TotalPipeInches]));
    // Uses the sums set above, so it must follow them. With pipe of 21 feet, 2 lengths and 5 feet
    // of scrap, 500 / 42 is 11.9, which is rounded up to 12 percent. With no length to divide by,
    // the percentage is 0.
    const float feet = db.Pipes().GetPipeMaxLenOrDefault(into.Trimmed(Scrap::Abbr)) * into[Scrap::Lengths];
    into.Set(Scrap::ScrapPercent, feet > 0 ? CeilToInt(into[Scrap::ScrapFt] * 100.0F / feet) : 0);
}

// The rows may still carry the ID of the job that this one was copied from.
void SendRows(const Context& context, const Rows& rows, PeerDatabase& scheduler, const QString& table,
              const QString& jobId, const QString& what) {
    context.progress.SetStatus(QString("Transfer %1 records of %2 to ZazAdizi").arg(rows.size()).arg(what), 3);
    const Row blank = scheduler.NewRow(table);
    for (const Row& row : rows) {
        Row copy = blank;
        // ID numbers the row within the job's database and is not carried into the scheduler's
        // table.
        copy.CopyFrom(row, {"ID"});
        // Must follow CopyFrom, which would otherwise put the row's own JobID back.
        copy.Set("JobID", jobId);
        scheduler.Insert(table, copy);
    }
    context.progress.SetStatus({}, 3);
}

}  // namespace

// Works on neighbouring rows, so the sort order has to match the columns that IsSamePipe compares.
// The merging is one transaction, since a half-done merge would count scrap twice. Returns 0 when
// there are no rows.
int CalcScrapPercents(const TModDB& db, Connection& job) {
    Transaction transaction(job);
    Rows rows = job.Query("SELECT * FROM Scrap ORDER BY Finish, Abbr, SizeP");
    int worst = 0;
    const Row* previous = nullptr;
    for (Row& row : rows) {
        if (previous && IsSamePipe(*previous, row)) {
            // The later row takes in the earlier one, which is then deleted. Of three rows of one
            // pipe, the second absorbs the first and the third absorbs that sum, leaving a single
            // row.
            MergeScrap(db, *previous, row);
            job.Update("Scrap", row);
            job.Execute("DELETE FROM Scrap WHERE ID=?", {(*previous)[Scrap::ID]});
        }
        worst = previous ? std::max(worst, row[Scrap::ScrapPercent]) : row[Scrap::ScrapPercent];
        // Points into rows, which must therefore not grow or shrink during the loop.
        previous = &row;
    }
    transaction.Commit();
    return worst;
}

std::optional<int> TransferScrap(const TModDB& db, Connection& job, PeerDatabase& scheduler, const QString& jobId) {
    const Context& context = db.context;
    const ReportOptions& options = context.report;
    context.progress.SetStatus("Adding Scrap", 2);
    context.progress.SetStatus("Gathering scrap", 3);

    context.progress.SetStatus("Removing Existing job scrap", 3);
    // Comes before the options are tested, so that earlier scrap goes even when none is sent now.
    scheduler.Execute("DELETE FROM Scrap WHERE JobID=?", {jobId});
    std::optional<int> worst;
    // The tallies that left the scrap optimised it by the labels' own choices, or wholly where the shop forces it.
    if (options.optimizeOverride ||
        (options.includeOptimizedScrap && (options.labelOptimize || options.fabOptimizeWelds))) {
        context.progress.SetStatus("Optimizing Scrap data", 3);
        // Has to run before the table is read below, or the unmerged rows would be sent.
        worst = CalcScrapPercents(db, job);
        context.progress.SetStatus("Including Scrap data", 1);
        SendRows(context, job.ReadTable("Scrap"), scheduler, "Scrap", jobId, "scrap");
    }
    context.progress.SetStatus("Completed adding Scrap", 2);
    return worst;
}

void TransferLaborTally(const Context& context, Connection& job, PeerDatabase& scheduler, const QString& jobId) {
    context.progress.SetStatus("Including Labor Tally data", 2);
    context.progress.SetStatus("Gathering Labor Tally", 3);
    context.progress.SetStatus("Removing Existing Labor Tally", 3);
    scheduler.Execute("DELETE FROM LaborTally WHERE JobID=?", {jobId});
    SendRows(context, job.ReadTable("LaborTally"), scheduler, "LaborTally", jobId, "Labor Tally");
    context.progress.SetStatus("Completed adding Labor Tally", 2);
}

}  // namespace korvel
