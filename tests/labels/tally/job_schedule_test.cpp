/*
 * Tests how a job's labour is counted for the shop's schedule and how the result is sent to the
 * scheduling database. Each test works on its own copy of the sample job. CountJobSchedule fills
 * LaborTally in the job and returns the figures that TransferJobSchedule then sends, so counting
 * comes first. The expected numbers come from queries on the job itself or are worked out by hand
 * from rows that the test writes.
 */
#include "labels/tally/job_schedule.h"

#include "core/current_job.h"
#include "core/outside_databases.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/open/databases.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "data/worktable/internal_values.h"
#include "kit/printers.h"
#include "kit/shop.h"
#include "labels/outlet_counts.h"
#include "platform/db/database_file.h"
#include "platform/db/peer_database.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"
#include "schema/job.h"

namespace korvel {
namespace {

class JobScheduleTest : public ShopTest {
protected:
    // `job` and `branch` have initializers and are ready before this body runs, so it can prepare
    // the copied file at once.
    JobScheduleTest() {
        context.roles.branchUserMode = true;
        ReadHeaderFlags(context, job, true);
        EXPECT_TRUE(SetInternalValues(db, job).completed);
        job.Execute("UPDATE Line SET OldID=ID");
    }

    // `scheduler` is null until this has run, so a test must call it before Sent.
    void UseScheduler() {
        CopyDatabase(ShippedFolder() + "starters\\" + kScheduler.fileName, peers.Path(kScheduler.fileName));
        // Without a WHERE every branch points to the scratch folder, whichever one is asked for.
        db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {peers.Path()});
        CheckJobSchFile(db, "2567", false);
        scheduler = ConnectPeer(context, kScheduler);
    }
    // Sent reads the scheduling database and Stored the job, so a test can set the two side by
    // side.
    QString Sent(const QString& sql) { return scheduler->Query(sql).at(0).At(0).ToText(); }
    double Stored(const QString& sql) { return job.Scalar(sql).ToDouble(); }

    // CopySample needs the scratch folder, which the base class has built by the time this member
    // is initialized.
    Connection job{CopySample()};
    const int branch = db.Branches().BranchSortOrder("2567");
    ScratchFolder peers;
    std::unique_ptr<PeerDatabase> scheduler;

private:
    // The sample is opened read-only and copied, since the tests delete lines and outlets.
    QString CopySample() {
        Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(sample, folder.Path("Mill.job"));
        return folder.Path("Mill.job");
    }
};

TEST_F(JobScheduleTest, EachGroupIsALaborTallyRowAndTheSectionsAddUpToTheJob) {
    const ScheduleResult first = CountJobSchedule(db, job, branch, {});
    const ScheduleFigures& f = first.figures;
    ASSERT_FALSE(first.groups.empty());
    EXPECT_TRUE(first.hasWeldRows);
    EXPECT_GT(f.cntLine, 0);
    // Welding the outlets is the labour of the branch that schedules, whatever job the program has open.
    EXPECT_EQ(f.cntOutlets, 21);
    EXPECT_GT(f.fabOutlets, 0);
    EXPECT_GT(f.jobHours, 0);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM LaborTally").ToInt(), static_cast<int>(first.groups.size()));
    EXPECT_EQ(job.Scalar("SELECT SUM(Qty) FROM LaborTally WHERE SectionID=1").ToInt(), f.cntLine);
    // Counting also clears the mark that says a count is due.
    EXPECT_FALSE(job.Scalar("SELECT LaborTallyNeeded FROM System").ToBool());
    // Hours are pieces over pieces per hour; a part that the shop has no rate for takes none.
    for (const Row& row : job.Query("SELECT * FROM LaborTally")) {
        const double rate = row[LaborTally::PiecePerHour];
        // 12 pieces at 4 an hour are 3 hours. The test on the rate also keeps a rate of 0 from
        // dividing.
        EXPECT_DOUBLE_EQ(row[LaborTally::Hrs], rate > 0 ? row[LaborTally::Qty] / rate : 0);
    }

    // A second pass replaces the rows, and comes to the same figures.
    const ScheduleResult second = CountJobSchedule(db, job, branch, {});
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM LaborTally").ToInt(), static_cast<int>(second.groups.size()));
    EXPECT_DOUBLE_EQ(second.figures.fabCost, f.fabCost);
    EXPECT_DOUBLE_EQ(second.figures.jobHours, f.jobHours);
}

// A part without a rate takes no hours; a negative rate takes hours off the section, though its labour row keeps none.
// Both are still charged their labour.
TEST_F(JobScheduleTest, APartWithoutARateTakesNoHoursAndANegativeRateTakesHoursOffTheSection) {
    const ScheduleFigures before = CountJobSchedule(db, job, branch, {}).figures;
    QStringList none, negative;
    // All eight rate columns are changed, so the outcome does not hang on which of them the branch
    // uses.
    for (int column = 1; column <= 8; ++column) {
        none << QString("PiecePerHour%1=0").arg(column);
        negative << QString("PiecePerHour%1=-4").arg(column);
    }
    EditCatalogue("UPDATE PPH SET " + none.join(", ") + " WHERE ListNo='20-001-1-01-1-0010'; UPDATE PPH SET " +
                  negative.join(", ") + " WHERE ListNo='20-001-1-01-1-0012'");
    // The catalogue is edited between the two counts, so whatever differs comes from the two
    // changed rates.
    const ScheduleFigures after = CountJobSchedule(db, job, branch, {}).figures;

    const auto labour = [&](const char* listNo) {
        // Takes for granted that the part has a row in section 1, as the result is used without
        // asking whether one was found.
        return *job.QueryFirst("SELECT * FROM LaborTally WHERE SectionID=1 AND Listno=?", {QString(listNo)});
    };
    const Row unrated = labour("20-001-1-01-1-0010");
    const Row negativeRate = labour("20-001-1-01-1-0012");
    EXPECT_EQ(unrated[LaborTally::PiecePerHour], 0);
    EXPECT_EQ(unrated[LaborTally::Hrs], 0);
    EXPECT_EQ(negativeRate[LaborTally::PiecePerHour], -4);
    EXPECT_EQ(negativeRate[LaborTally::Hrs], 0);
    const int pieces = negativeRate[LaborTally::Qty];
    // With no pieces the sums below would agree without proving anything.
    ASSERT_GT(pieces, 0);
    const double rowHours = job.Scalar("SELECT SUM(Hrs) FROM LaborTally WHERE SectionID=1").ToDouble();
    // At a rate of -4, 12 pieces would take 3 hours off the section. Their own row shows 0, so the
    // section comes to less than the sum of its rows.
    EXPECT_NEAR(after.fabLine, rowHours - pieces / 4.0, 1e-9);
    // The job loses exactly the hours that the section lost, and no other section moves.
    EXPECT_NEAR(after.jobHours, before.jobHours - (before.fabLine - after.fabLine), 1e-9);
    EXPECT_DOUBLE_EQ(after.fabCost, before.fabCost);
}

TEST_F(JobScheduleTest, TheSchedulerHoldsWhatTheJobHoldsAndASecondSendReplacesIt) {
    UseScheduler();
    job.Execute("UPDATE Line SET ListNo='NO WEIGHT' WHERE ID=(SELECT MIN(ID) FROM Line WHERE SecType=6)");
    const ScheduleResult pass = CountJobSchedule(db, job, branch, {});
    // Prompts are announced before the call that raises them, because they are answered while it
    // runs.
    prompts.Expect("Job Scheduling database successfully updated");
    const ScheduleSent sent = TransferJobSchedule(
        db, job, pass.figures, {.folder = "\\\\server\\jobs", .fileName = "Mill.job", .branch = branch});
    ASSERT_TRUE(sent.sent);
    // The header holds the weight rounded up, while the result of the sending still has the exact
    // figure. The scheduler must get the rounded one.
    EXPECT_EQ(Stored("SELECT Weight FROM JobHeader"), std::ceil(sent.jobWeight));
    EXPECT_EQ(Sent("SELECT Weight FROM JobHeader").toDouble(), Stored("SELECT Weight FROM JobHeader"));
    EXPECT_NEAR(Sent("SELECT FabLine FROM JobHeader").toDouble(), pass.figures.fabLine, 1e-6);
    EXPECT_EQ(Sent("SELECT FabCntLine FROM JobHeader").toInt(), pass.figures.cntLine);
    EXPECT_EQ(Sent("SELECT LinePieces FROM JobHeader").toInt(), Stored("SELECT LinePieces FROM JobHeader"));
    const QString rows = Sent("SELECT COUNT(*) FROM LaborTally");
    EXPECT_EQ(rows.toInt(), static_cast<int>(pass.groups.size()));

    // The second sending finds the job already there and asks first; Yes lets it go on to the
    // usual message.
    prompts.Expect("already matches", Answer::Yes).Expect("Job Scheduling database successfully updated");
    ASSERT_TRUE(TransferJobSchedule(db, job, pass.figures,
                                    {.folder = "\\\\server\\jobs", .fileName = "Mill.job", .branch = branch})
                    .sent);
    // One header and the same number of labour rows show that the first sending was replaced and
    // not added to.
    EXPECT_EQ(Sent("SELECT COUNT(*) FROM JobHeader"), "1");
    EXPECT_EQ(Sent("SELECT COUNT(*) FROM LaborTally"), rows);
}

TEST_F(JobScheduleTest, AFailedSendSaysTheDatabaseIsMissingOnlyWhenItIs) {
    const ScheduleResult pass = CountJobSchedule(db, job, branch, {});
    // UseScheduler is not called here, so both the location and the database are reported as not
    // found.
    prompts.Expect("location not found").Expect("Database not found");
    EXPECT_FALSE(TransferJobSchedule(db, job, pass.figures,
                                     {.folder = "\\\\server\\jobs", .fileName = "Mill.job", .branch = branch})
                     .sent);
}

// The welding lines are planned by the size of the pipe that carries the outlets: up to 2 1/2, up to 4, above.
// A slip-on flange is welded on as an outlet is.
TEST_F(JobScheduleTest, OutletsCountByTheSizeOfTheirPipeWithTheBordersInTheMiddleClass) {
    const Rows welds = job.Query("SELECT ID FROM Line WHERE SecType=3 ORDER BY ID");
    ASSERT_GE(welds.size(), 6u);
    // Every welding line is set to no pieces and all outlets go, so only the six lines set up
    // below can count.
    job.Execute("UPDATE Line SET Qty=0, Abbr='PIPE' WHERE SecType=3");
    job.Execute("DELETE FROM Outlets");
    const struct {
        const char* size;
        // A Value and not an int, so that one pipe can have no quantity at all.
        Value qty;
        int outlets;
        const char* abbr = "PIPE";
    } pipes[] = {{"2", 1, 1}, {"2 1/2", 2, 2}, {"4", 3, 1}, {"5", 1, 2}, {"6", Value(), 3}, {"3", 2, 1, "SOF"}};
    for (std::size_t i = 0; i < std::size(pipes); ++i) {
        // Each case takes over an existing line; the check on the number of lines above keeps this
        // index in range.
        const Value id = welds[i].At(0);
        job.Execute("UPDATE Line SET SizeP=?, Qty=?, Abbr=? WHERE ID=?",
                    {QString(pipes[i].size), pipes[i].qty, QString(pipes[i].abbr), id});
        for (int o = 0; o < pipes[i].outlets; ++o)
            job.Execute("INSERT INTO Outlets (LineID, Outlet, SortOrder) VALUES (?, 'T', ?)", {id, o});
    }
    const OutletCounts counts = CountOutletPieces(db, job);
    // The small class has the one outlet of size 2. The middle has 2 * 2 from size 2 1/2, 3 * 1
    // from size 4, and 2 * (1 + 1) from the flange, whose own weld counts beside its outlet: 11 in
    // all. The large class has 1 * 2 from size 5, while the three outlets of size 6 add nothing
    // because its quantity is null.
    EXPECT_EQ(counts, (OutletCounts{1, 2 * 2 + 3 * 1 + 2 * (1 + 1), 1 * 2}));
}

// The shop's counts by hand: threaded or not, welded or not, small or main pipe, on a job whose mains start at 3.
TEST_F(JobScheduleTest, PiecesCountByEndsWeldsAndTheJobsWeldSize) {
    // Sizes from 3 up are mains in this test, so 2.5 still counts as small pipe.
    context.job.jobWeldSize = "3";
    job.Execute("DELETE FROM Outlets");
    job.Execute("DELETE FROM Line");
    const struct {
        const char* sizeP;
        const char* ends;  // EndOp, its first and its second end
        double inches;
        int qty;
        bool welds, fitWelded;
        int outlets;
    } lines[] = {
        {"2.5", "TT", 60, 4, false, false, 0},     // threaded small pipe
        {"3", "TT", 100, 2, false, false, 0},      // threaded main
        {"2", "GG", 21 * 12, 3, false, false, 0},  // a whole length of pre-grooved pipe: no grooving
        {"2", "GG", 100, 5, false, false, 0},      // cut pre-grooved pipe is grooved again
        {"2", "PP", 90, 2, true, true, 3},         // welded small pipe: three outlets and a welded fitting
        {"4", "PP", 90, 1, true, false, 1},        // welded main
        {"2", "PP", 0.05, 7, true, true, 2},       // too short to be a piece, welded or not
    };
    for (const auto& line : lines) {
        const QString ends(line.ends);
        job.Execute(
            "INSERT INTO Line (Abbr, PipeCode, SizeP, EndOp, EndOp1, EndOp2, Inches, Qty, Welds, FitWelded) "
            "VALUES ('PG1021', 'PG1021', ?, ?, ?, ?, ?, ?, ?, ?)",
            {QString(line.sizeP), ends, ends.left(1), ends.mid(1), line.inches, line.qty, line.welds, line.fitWelded});
        // The line just inserted has the highest ID, and its outlets must point to it.
        const Value id = job.Scalar("SELECT MAX(ID) FROM Line");
        for (int o = 0; o < line.outlets; ++o)
            job.Execute("INSERT INTO Outlets (LineID, Outlet, SortOrder) VALUES (?, 'T', ?)", {id, o});
    }
    const PieceCounts counts = CountPipePieces(db, job, branch);
    // The four pieces of size 2.5; the threaded pieces of size 3 are counted apart, in `mThrd`.
    EXPECT_EQ(counts.thrd, 4);
    EXPECT_EQ(counts.mThrd, 2);
    // The quantities of the three size 2 lines that are long enough. The seven pieces of 0.05
    // inches are left out here and in the welds.
    EXPECT_EQ(counts.mainLines, 3 + 5 + 2);
    EXPECT_EQ(counts.mains, 2);
    // Two pieces with three outlets each, and one welded fitting on each piece: 8.
    EXPECT_EQ(counts.lineWeld, 2 * 3 + 2);
    EXPECT_EQ(counts.mWeld, 1);
    // Only the five cut pieces; the three whole lengths of 252 inches keep the grooves they came
    // with.
    EXPECT_EQ(counts.grv, 5);
    EXPECT_EQ(counts.looseYN, "N");
}

TEST_F(JobScheduleTest, TheJobsWeightIsStoredRoundedUp) {
    // 10.3 tells rounding up from rounding to the nearest, which would give 10. A whole 10.0 must
    // stay 10, and 0.2 must not vanish to 0.
    for (const auto& [weight, stored] : {std::pair{10.0, 10}, {10.3, 11}, {10.7, 11}, {0.2, 1}}) {
        StoreScheduleFigures(db, job, {}, {}, weight);
        EXPECT_EQ(job.Scalar("SELECT Weight FROM JobHeader").ToInt(), stored) << weight;
    }
}

}  // namespace
}  // namespace korvel
