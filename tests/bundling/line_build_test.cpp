/*
 * Checks the round trip of bundle tags between the job's lines and its pieces. Each Line keeps a
 * tag list in BundlingInfo; a build deals that list out to one BundlingLine row per piece, and
 * SaveTagsToLines gathers the pieces' tags back into lists. Tests that need a second build first
 * set System.CkBundling, which marks the rows as out of date. Other tests break a write, drop a
 * column or kill the process midway, and expect the tags already saved to survive.
 */
#include "bundling/line_build.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "bundling/bundling_job.h"
#include "bundling/tag_lists.h"
#include "core/report_options.h"
#include "core/site_settings.h"
#include "data/cutting/report_data.h"
#include "kit/failing_writes.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class LineBuildTest : public BundlingJobTest {};

TEST_F(LineBuildTest, EachPieceTakesTheNextTagOfItsLinesList) {
    // An entry reads count:tag`initials and ends with a bar, so this list means two untagged
    // pieces and then one in BDL3, together the quantity of 3.
    const int line = AddLine(SecType::LinePipe, "1", 3, "2:`|1:BDL3`JS|");
    AddLine(SecType::LinePipe, "2", 2, "1:BDL1`AB|");
    // A quantity of 0 gives no piece, so its entry goes to nobody.
    AddLine(SecType::LinePipe, "3", 0, "1:BDL1`AB|");
    // A line added to another through AddFitToID gives no piece of its own, which leaves 3 + 2 =
    // 5.
    AddLine(SecType::LinePipe, "4", 1, {}, {{"AddFitToID", line}});
    const BuildResult result = Build();
    ASSERT_TRUE(result.built);
    EXPECT_THAT(Tags(), ElementsAre("1::", "1::", "1:BDL3:JS", "2:BDL1:AB", "2::"));
    EXPECT_EQ(result.lastTag, "BDL1");
    EXPECT_FALSE(BundlingLinesStale(job));

    // The first piece goes into BDL1; the list keeps its pieces in tag order, untagged first.
    const std::vector<int> view = Everything();
    pieces.SetTag(view[0], "BDL1", "AB");
    pieces.Write(job);
    SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::All, {}), progress);
    // One of the two untagged pieces moved, so the entry of 2 splits into two entries of 1 and the
    // counts still add up to 3.
    EXPECT_EQ(ListOf(line), "1:`|1:BDL1`AB|1:BDL3`JS|");
    // Both the build and the save tell the notice how far they are.
    EXPECT_THAT(progress.captions, ElementsAre("Gathering Bundling", "Saving Bundling"));
    EXPECT_THAT(progress.statuses, testing::IsSupersetOf({" of 5 records.", "Saving Tag: BDL3", "5 of 5"}));

    // A rebuild gives the line's pieces their tags back in that order.
    job.Execute("UPDATE System SET CkBundling=True");
    Build();
    // The tag was set on the first piece but comes back on the second: the list holds counts per
    // tag, not which piece had which.
    EXPECT_THAT(Tags().mid(0, 3), ElementsAre("1::", "1:BDL1:AB", "1:BDL3:JS"));
}

TEST_F(LineBuildTest, GroupsComeInTheirOrderAndOnlyTaggedPiecesCountAsSent) {
    AddLine(SecType::Assembly, "A", 1, "1:BOX1`|", {{"Assembly", true}, {"SizeP", ""}, {"Abbr", "HA"}});
    AddLine(SecType::Hanger, "H", 1, "1:BAG1`|", {{"Hanger", true}, {"Abbr", "RH"}});
    AddLine(SecType::Nipple, "N", 1, {}, {{"Inches", 3}});
    AddLine(SecType::LinePipe, "L", 1, "1:BDL1`|");
    Build();
    QStringList groups;
    for (const Row& row : pieces.All())
        groups << row.Trimmed(BundlingLine::BundlingInfo) + '=' + row.Trimmed(BundlingLine::Label) +
                      (row[BundlingLine::SentToZazAdizi] ? "+" : "");
    // In BundlingLine the BundlingInfo column holds the group, not a tag list. The lines were
    // added in the reverse order, so the sorting is the build's own work. The assembly has a tag
    // and still does not count as sent.
    EXPECT_THAT(groups, ElementsAre("1=L+", "2=N", "7=H+", "99=A"));
    // Hangers and assemblies show their item in place of the pipe.
    EXPECT_EQ(pieces.All()[2].Trimmed(BundlingLine::PipeCode), "RH");
    EXPECT_EQ(pieces.All()[2].Trimmed(BundlingLine::PipeCode_Cust), "PD4021");
}

TEST_F(LineBuildTest, PieceCountsThatDifferFromThoseSentAreToldKindByKind) {
    AddLine(SecType::LinePipe, "L", 2);
    AddLine(SecType::Nipple, "N", 3, {}, {{"Inches", 3}});
    AddLine(SecType::Hanger, "H", 1, {}, {{"Hanger", true}, {"Abbr", "RH"}});
    // The table is up to date after the first call, so each call asks for a rebuild. Verify
    // settles the prompts of one call before the next sets its own.
    const auto build = [&] {
        job.Execute("UPDATE System SET CkBundling=True");
        BuildBundlingLines(db, job, {.comparePieceCounts = true});
        prompts.Verify();
    };
    job.Execute("UPDATE JobHeader SET LinePieces=5, NipplePieces=9, HangerPieces=7");
    prompts.Expect("Line Pieces in job of 2\r\nDo not match pieces sent to ZazAdizi of 5")
        .Expect("Nipple Pieces in job of 3\r\nDo not match pieces sent to ZazAdizi of 9")
        .Expect("Hanger Pieces in job of 1\r\nDo not match pieces sent to ZazAdizi of 7");
    build();
    // Counts that match, or that were never sent, are not told.
    job.Execute("UPDATE JobHeader SET LinePieces=2, NipplePieces=3, HangerPieces=0");
    build();
}

TEST_F(LineBuildTest, AFailedBuildLeavesTheTableAndItsTags) {
    AddLine(SecType::LinePipe, "1", 2, "1:BDL1`|");
    Build();
    job.Execute("UPDATE System SET CkBundling=True");
    // Added after the first build, so a finished rebuild has a third row and can be told from the
    // old table.
    AddLine(SecType::LinePipe, "2", 1);
    const auto table = [&] {
        QStringList rows;
        for (const Row& row : job.Query("SELECT Label, BundlingTag FROM BundlingLine ORDER BY ID"))
            rows << row.Trimmed(BundlingLine::Label) + row.Trimmed(BundlingLine::BundlingTag);
        return rows.join(',');
    };
    const QString before = table();
    prompts.Allow("Orphans");
    // Whichever write fails, the old rows must still be there in full: clearing the table and
    // filling it again have to succeed or fail together.
    const int writes = FailEachWrite({.run = [&] { BuildBundlingLines(db, job, {}); },
                                      .check =
                                          [&] {
                                              EXPECT_EQ(table(), before);
                                              EXPECT_TRUE(BundlingLinesStale(job));
                                          }});
    EXPECT_GT(writes, 1);
    EXPECT_EQ(table(), "1BDL1,1,2");
}

TEST_F(LineBuildTest, LinesThatCannotBeReadAreToldAndLeaveTheTable) {
    AddLine(SecType::LinePipe, "1", 2, "1:BDL1`|");
    Build();
    job.Execute("UPDATE System SET CkBundling=True");
    // The build reads this column, so the lines can no longer be loaded.
    job.Execute("ALTER TABLE Line DROP COLUMN SortedLabel");
    context.site.supportEmail = "help@example.com";
    prompts.Expect(
        "There was a problem loading data from the job:\r\nJ:\\Mill.job\r\n\r\n"
        "Please send it for review to:\r\nhelp@example.com");
    // The message names the job by the jobName given here, not by the path of the open file.
    const BuildResult result = BuildBundlingLines(db, job, {.jobName = "J:\\Mill.job"});
    EXPECT_TRUE(result.unreadable);
    EXPECT_FALSE(result.built);
    // The line has two pieces but only the first was tagged, so one row is the whole of what was
    // there.
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE BundlingTag='BDL1'").ToInt(), 1);
}

TEST_F(LineBuildTest, SavingTheTagsWritesOnlyTheLinesOfTheSectionThatChanged) {
    const int pipe = AddLine(SecType::LinePipe, "1", 1);
    const int nipple = AddLine(SecType::Nipple, "2", 1, "1:OLD`|", {{"Inches", 3}});
    Build();
    pieces.SetTag(Everything()[0], "BDL2", "JS");
    // The nipple's tag is changed too, so its untouched list below is due to the section and not
    // to a lack of changes.
    pieces.SetTag(Everything()[1], "BDL9", "JS");
    pieces.Write(job);
    const std::int64_t before = job.ChangeCount();
    SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::Lines, {}), progress);
    // One changed row: the pipe's line is written, and the nipple's is not even rewritten with its
    // old value.
    EXPECT_EQ(job.ChangeCount() - before, 1);
    EXPECT_EQ(ListOf(pipe), "1:BDL2`JS|");
    EXPECT_EQ(ListOf(nipple), "1:OLD`|");

    // Saving every section changes two lines. When the second write fails the first must be
    // undone, so both lists read OLD after each failure; prepare puts them back before each run.
    const int writes = FailEachWrite(
        {.prepare = [&] { job.Execute("UPDATE Line SET BundlingInfo='1:OLD`|'"); },
         .run = [&] { SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::All, {}), progress); },
         .check = [&] { EXPECT_EQ(ListOf(pipe) + ListOf(nipple), "1:OLD`|1:OLD`|"); }});
    EXPECT_GE(writes, 2);
}

TEST_F(LineBuildTest, ALineWithoutPiecesLosesItsListOnlyWhenTheSectionTakesIt) {
    const int tagged = AddLine(SecType::LinePipe, "1", 1);
    Build();
    // This line and the next come after the build, so they have lists but no pieces.
    const int pipe = AddLine(SecType::LinePipe, "2", 1, "1:OLD`|");
    const int nipple = AddLine(SecType::Nipple, "3", 1, "1:OLD`|", {{"Inches", 3}});
    pieces.SetTag(Everything()[0], "BDL2", "JS");
    // The save takes the rows it is handed, which is why the new tag arrives without pieces.Write.
    // It also visits lines that have no piece: the pipe's list is emptied, while the nipple lies
    // outside the section.
    SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::Lines, {}), progress);
    EXPECT_EQ(ListOf(tagged), "1:BDL2`JS|");
    EXPECT_EQ(ListOf(pipe), "");
    EXPECT_EQ(ListOf(nipple), "1:OLD`|");
}

TEST_F(LineBuildTest, AProcessKilledInABuildOrASaveLeavesEveryTagThatWasSaved) {
    const int line = AddLine(SecType::LinePipe, "1", 60);
    Build();
    const QString path = folder.Local("Mill.job");
    for (int round = 1; round <= 12; ++round) {
        // The worker sends the number of each saved tag through this pipe, which tells the parent
        // what must survive the kill.
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t worker = fork();
        // Only the child, where fork returned 0, enters this loop. Starting at round * 100 keeps
        // the rounds' tags apart: T100 onwards, then T200 onwards.
        for (int tag = round * 100; worker == 0; ++tag) {
            Connection own(path);
            own.Execute("UPDATE System SET CkBundling=True");
            BuildBundlingLines(db, own, {});
            BundlingPieces mine;
            mine.Load(own);
            const auto untagged = std::ranges::find_if(
                mine.All(), [](const Row& piece) { return piece.Trimmed(BundlingLine::BundlingTag).isEmpty(); });
            // _exit runs no destructors, so the child does not tear down the fixture it shares
            // with the parent.
            if (untagged == mine.All().end())
                _exit(0);
            mine.SetTag(static_cast<int>(untagged - mine.All().begin()), "T" + QString::number(tag), {});
            mine.Write(own);
            SaveTagsToLines(own, mine.All(), SectionFilter(BundlingSection::All, {}), progress);
            // Reported only after the save has returned, so a number that the parent reads stands
            // for a tag already stored.
            if (write(report[1], &tag, sizeof tag) < 0)
                _exit(1);
        }
        // The parent gives up its own writing end; otherwise the draining loop below would never
        // see the end of the pipe and would hang.
        close(report[1]);
        int saved = 0;
        // Waits for the first saved tag, so the kill always comes after at least one full pass.
        ASSERT_GT(read(report[0], &saved, sizeof saved), 0);
        // The wait grows from 3 ms to 36 ms over the rounds, so the kills land at different points
        // of a build or save.
        usleep(round * 3000);
        kill(worker, SIGKILL);
        waitpid(worker, nullptr, 0);
        // Reads what was still in the pipe; saved ends as the last tag reported, since the final
        // read of nothing leaves it alone.
        while (read(report[0], &saved, sizeof saved) > 0) {
        }
        close(report[0]);

        Connection after(path);
        const QString list = after.Scalar("SELECT BundlingInfo FROM Line WHERE ID=?", {line}).ToText();
        int pieces = 0;
        for (const QString& entry : list.split('|', Qt::SkipEmptyParts))
            pieces += entry.section(':', 0, 0).toInt();
        // The leading counts must still add up to the line's quantity, or the kill has lost or
        // doubled a piece.
        EXPECT_EQ(pieces, 60) << "round " << round << ": " << list.toStdString();
        // The backtick closes the tag, so T10 is not found inside T100. A later tag may be there
        // too, if the kill came between its save and its report.
        EXPECT_TRUE(list.contains(":T" + QString::number(saved) + "`")) << "round " << round;
        EXPECT_EQ(after.Scalar("SELECT COUNT(*) FROM BundlingLine").ToInt(), 60) << "round " << round;
    }
}

// Pipe typed in by its abbreviation is bundled in whole stock lengths, and a stock of 6 m is no whole number of
// inches: the bundle's piece reads as the tally and the cut lists give the length.
TEST_F(LineBuildTest, APipeTypedByItsAbbreviationIsBundledAtTheLengthThatTheTalliesGiveIt) {
    AddLine(SecType::LinePipe, "1", 1, {}, {{"IsAbbrPipe", true}, {"SizeP", ""}, {"Abbr", "PD4021"}});
    // Inches are what is left after whole feet: 19.685 * 12 = 236.22, less 19 * 12 = 228, gives
    // 8.22, and 20.99 * 12 = 251.88, less 240, gives 11.88.
    for (const auto& [stockFeet, feet, inches] :
         {std::tuple{21.0, "21", "0"}, {19.685, "19", "8.22"}, {20.99, "20", "11.88"}}) {
        EditCatalogue(QString("UPDATE Pipe SET MaxLen=%1 WHERE Abbr='PD4021'").arg(stockFeet));
        ASSERT_TRUE(Build().built);
        ASSERT_EQ(pieces.All().size(), 1);
        const Row& piece = pieces.All()[0];
        const Row tallied = PrepareTempStorage(db, job, {.tallying = true}).at(0);
        for (const Row* row : {&piece, &tallied}) {
            EXPECT_DOUBLE_EQ((*row)[Line::Inches], stockFeet * 12);
            EXPECT_EQ(row->Trimmed(Line::Feet), QString(feet));
            EXPECT_EQ(row->Get(Line::sInch).ToText(), QString(inches));
        }
        // Without this the next turn would find the table current and keep the piece at the
        // previous stock length.
        job.Execute("UPDATE System SET CkBundling=True");
    }
}

// The optimiser orders only the cut pipe: with it or without it every line piece is bundled, a fabricated nipple
// and a pipe typed by its abbreviation too, each with its tag and at the same size and length.
TEST_F(LineBuildTest, OptimisedLabelsBundleTheSameLinePiecesAsTheLabelOrder) {
    AddLine(SecType::LinePipe, "1", 2, "1:BDL1`AB|");
    AddLine(SecType::Nipple, "2", 1, "1:BAG9`|", {{"IsFabbedNipple", true}, {"Inches", 3}});
    AddLine(SecType::LinePipe, "3", 1, "1:BOX1`|", {{"IsAbbrPipe", true}, {"SizeP", ""}, {"Abbr", "PD4021"}});
    AddLine(SecType::LinePipe, "4", 3, "1:`|2:BDL5`|", {{"Inches", 30}});
    // The texts are sorted because the two settings number the pieces differently; only the pieces
    // themselves have to agree.
    const auto pieceTexts = [&](bool optimize) {
        context.report.labelOptimize = optimize;
        job.Execute("UPDATE System SET CkBundling=True");
        EXPECT_TRUE(Build().built);
        QStringList texts;
        for (const Row& row : pieces.All())
            texts << QString("%1:%2 %3 %4")
                         .arg(row.Trimmed(BundlingLine::Label), row.Trimmed(BundlingLine::BundlingTag),
                              row.Trimmed(BundlingLine::SizeP), row.Get(BundlingLine::Inches).ToText());
        texts.sort();
        return texts;
    };
    const QStringList inLabelOrder = pieceTexts(false);
    EXPECT_THAT(inLabelOrder, ElementsAre("1: 1.2 120", "1:BDL1 1.2 120", "2:BAG9 1.2 3", "3:BOX1 1.2 252", "4: 1.2 30",
                                          "4:BDL5 1.2 30", "4:BDL5 1.2 30"));
    EXPECT_EQ(pieceTexts(true), inLabelOrder);
    // The optimised order still numbers the pieces one after another, the optimiser's first.
    QStringList order;
    for (const Row& row : pieces.All())
        order << row.Trimmed(BundlingLine::Label) + '#' + row.Get(BundlingLine::OptSortOrder).ToText();
    // The lines make 2 + 1 + 1 + 3 = 7 pieces, and the fabricated nipple, which the optimiser does
    // not order, takes the last number.
    EXPECT_EQ(order.last(), "2#7");
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Each line is numbered by its pipe group's place, as the listing numbers it, from the first group on: a job whose
// first groups were deleted keeps its numbers, and a stale number follows its group.
TEST_F(LineBuildTest, EveryLineTakesItsPipeGroupsPlace) {
    // The places start at 3, as if two groups before it were gone; numbering by position would
    // give 1 and 2 instead.
    job.Execute("UPDATE PipeGroup SET SortOrder=3");
    const int second = Insert("PipeGroup", {{"PipeCode", "PD1021"}, {"SortOrder", 4}});
    const int first = AddLine(SecType::LinePipe, "1", 1, {}, {{"PipeSortOrder", 3}});
    // The line points to the second group but still has the first one's place, so its 3 must
    // become 4.
    const int moved = AddLine(SecType::LinePipe, "2", 1, {}, {{"PipeID", second}, {"PipeSortOrder", 3}});
    RenumberPipeSortOrder(job);
    const auto place = [&](int line) {
        return job.Scalar("SELECT PipeSortOrder FROM Line WHERE ID=?", {line}).ToInt();
    };
    EXPECT_EQ(place(first), 3);
    EXPECT_EQ(place(moved), 4);
}

}  // namespace
}  // namespace korvel
