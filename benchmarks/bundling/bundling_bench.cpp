// Bundling on a very large job: the first opening, one Assign among many tags, and tagging every piece to the close.
#include "bundling/line_build.h"
#include "bundling/pieces.h"
#include "bundling/sections.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/error.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Times three stages of bundling work on a copy of the large job, each function handing its step
// to Trial::Measure and throwing afterwards if the outcome is implausible. The last two start from
// an OpenedJob, whose bundling table is built and whose pieces are loaded and selected in label
// order before timing begins. Tags are changed in BundlingPieces and reach the job file through
// Write. One unrestricted filter, built on first use, serves for selecting, counting and saving.
const RowFilter& Everything() {
    static const RowFilter all = SectionFilter(BundlingSection::All, {});
    return all;
}

struct OpenedJob {
    Shop shop;
    // Held by pointer because the copy is made in the constructor body, after ActAsBranchUser has
    // run. It is declared after shop, so it is destroyed first.
    std::unique_ptr<Connection> job;
    BundlingPieces pieces;
    std::vector<int> view;

    explicit OpenedJob(const Trial& trial) {
        ActAsBranchUser(shop);
        job = std::make_unique<Connection>(CopyLargeJob(shop, trial));
        PrepareForOutput(shop, *job);
        job->Execute("UPDATE Line SET OldID=ID");
        if (!BuildBundlingLines(shop.db, *job, {}).built)
            throw Error("Nothing was built.");
        pieces.Load(*job);
        view = pieces.Select(Everything(), false, GridOrder::Label);
    }
};

// As the window opens a job whose table must be built: its internal values, the build, and the grid's rows.
void OpenBundling(Trial& trial) {
    Shop shop;
    ActAsBranchUser(shop);
    Connection job(CopyLargeJob(shop, trial));
    int shown = 0;
    trial.Measure(
        [&] {
            // A stale table is built only if the internal values were completed; a table that is
            // up to date skips both steps. The second lambda empties BundlingLine so that there is
            // something to build.
            if (BundlingLinesStale(job) && SetInternalValues(shop.db, job).completed)
                BuildBundlingLines(shop.db, job, {});
            BundlingPieces pieces;
            pieces.Load(job);
            pieces.Select(Everything(), true, GridOrder::Label);
            const DataSet grid(job,
                               "SELECT * FROM BundlingLine WHERE AddFitToID=0 AND (LEN(TRIM(BundlingTag))=0 OR "
                               "ISNULL(BundlingTag))" +
                                   GridOrderBy(GridOrder::Label));
            shown = grid.RecordCount();
        },
        [&] { job.Execute("DELETE FROM BundlingLine"); });
    if (shown < trial.Size(10000))
        throw Error(QString("Only %1 pieces.").arg(shown));
}

void AssignAmongManyTags(Trial& trial) {
    OpenedJob opened(trial);
    const int tagged = trial.Size(5000);
    opened.pieces.TrackCounts(Everything());
    AutoAssign(opened.pieces, {opened.view.begin(), opened.view.begin() + tagged}, 0, {"1", "JS", "3"});
    opened.pieces.Write(*opened.job);
    // With 5,000 rows tagged, the first measured Assign takes view position 5000 and the next
    // 5001, so each run starts at a row that AutoAssign was not given.
    int position = tagged;
    std::size_t bundles = 0;
    trial.Measure([&] {
        Assign(opened.pieces, opened.view, position++, {}, {"BDL1", "JS", "1"});
        opened.pieces.Write(*opened.job);
        bundles = opened.pieces.TrackedCounts().size();
    });
    if (bundles < 2)
        throw Error("No summary.");
}

void TagEveryPieceAndClose(Trial& trial) {
    OpenedJob opened(trial);
    trial.Measure(
        [&] {
            AutoAssign(opened.pieces, opened.view, 0, {"1", "JS", "3"});
            opened.pieces.Write(*opened.job);
            SaveTagsToLines(*opened.job, opened.pieces.All(), Everything(), opened.shop.db.context.progress);
        },
        [&] {
            // Clears the tags in memory and, through Write, in the table, so that AutoAssign
            // starts from untagged pieces. The count after the runs would find any blank left over
            // from here.
            for (const int index : opened.view)
                opened.pieces.SetTag(index, {}, {});
            opened.pieces.Write(*opened.job);
        });
    if (opened.job->Scalar("SELECT COUNT(*) FROM BundlingLine WHERE LEN(BundlingTag)=0").ToInt() != 0)
        throw Error("Some pieces have no tag.");
}

const Benchmark kOpen{"bundling-open", {.ratio = 15, .growth = 12, .peakMb = 500}, OpenBundling, LargeJobFloor};
const Benchmark kAssign{"bundling-assign", {.ratio = 0.5, .growth = 3}, AssignAmongManyTags, LargeJobFloor};
const Benchmark kClose{"bundling-close", {.ratio = 8, .growth = 12}, TagEveryPieceAndClose, LargeJobFloor};

}  // namespace
}  // namespace korvel
