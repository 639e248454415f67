/*
 * Tests how pipe groups and their lines are added, copied, inserted, deleted and changed in bulk.
 * Each test builds a small job through the fixture, runs one structural command and compares the
 * stored tables, read back as plain text, with what is expected. Since the job holds its rows in
 * datasets as well as in the file, several tests also check that the two agree. The tests with
 * failing writes need the file, the datasets and the marks of the job to come back as they were.
 */
#include "kit/failing_writes.h"
#include "kit/welded_job.h"
#include "listing/checks/combine.h"
#include "listing/structure/add_line.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/deletes.h"
#include "listing/structure/group_fields.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

constexpr Placement kInsert = Placement::InsertAfter;

class StructureTest : public WeldedJobTest {
protected:
    // The label goes in last, with setFirstLast on and the quantity already typed, so that the
    // group's first and last labels can follow it. The returned ID is that of the new pipe.
    int AddLabelled(const QString& label) {
        const int id = AddPipe("2", "10-0", "EC 2");
        Type(Line::Qty, 1);
        job.Entry().setFirstLast = true;
        Type(Line::Label, label);
        return id;
    }

    /// "1,A|2,B"
    QString Select(const QString& sql) {
        // Columns are joined with commas and rows with bars, so no rows give an empty string, and
        // a last column without a value leaves a trailing comma, as in "3,PD4021,".
        QStringList rows;
        for (const Row& row : job.file.Query(sql)) {
            QStringList values;
            for (int column = 0; column < row.Columns()->Count(); ++column)
                values << row.At(column).ToText();
            rows << values.join(',');
        }
        return rows.join('|');
    }

    // The three tables follow each other without a separator, so the text is only good for
    // comparing one snapshot with another.
    QString WholeFile() {
        return Select("SELECT * FROM PipeGroup") + Select("SELECT * FROM Line") + Select("SELECT * FROM Outlets");
    }

    // Equal counts, with each stored row also found in its dataset, rule out both missing and
    // surplus rows. Only ID and SortOrder are compared, so a difference in another column passes.
    // The ASSERT leaves just this helper, not the calling test.
    void ExpectDatasetsMatchFile() {
        for (const auto& [rows, table] :
             {std::pair{&job.groups, "PipeGroup"}, {&job.lines, "Line"}, {&job.outlets, "Outlets"}}) {
            const Rows stored = job.file.ReadTable(table);
            ASSERT_EQ(rows->RecordCount(), std::ssize(stored)) << table;
            for (const Row& row : stored)
                EXPECT_TRUE(rows->Find({Line::ID, Line::SortOrder}, {row[Line::ID], row[Line::SortOrder]})) << table;
        }
    }
};

TEST_F(StructureTest, TheFirstGroupTakesTheDefaultsAndAnEmptyOneIsReused) {
    const int group = AddPipeGroup(job, Placement::Append);
    // The group still has only its untouched first line, so a second request returns the same ID
    // and puts the new quantity of 3 on that line.
    EXPECT_EQ(AddPipeGroup(job, kInsert, LineEntry{.defaultQty = 3}), group);
    EXPECT_EQ(Select("SELECT SortOrder, Color, ChildCount FROM PipeGroup"), "1,NONE,1");
    EXPECT_EQ(Problems(StoredGroup(group)), QStringList{});
    EXPECT_EQ(Select("SELECT SortOrder, Qty, Abbr, Finish FROM Line"), "1,3,NF,Black");
}

TEST_F(StructureTest, InsertingMovesTheLinesOfEveryGroup) {
    const int first = AddLabelled("A1");
    AddLabelled("A5");
    AddGroup();
    AddLabelled("B1");
    GoToLine(first);
    // Goes in after A1 at 2, which moves A5 to 3 and B1, in the other group, to 4.
    const int added = AddLine(
        job,
        {.placement = kInsert, .qty = 2, .nextLabel = true, .pickedItem = "TC   : Tee", .pickedSizes = "2 x 2 x 1"});
    EXPECT_EQ(job.lines[Line::ID], added);
    // Without a placement the line gets the last number, 5, yet stays in the first group, and its
    // label A3 follows A2, the line that was current.
    AddLine(job, {.nextLabel = true});
    EXPECT_EQ(Select("SELECT SortOrder, Label FROM Line ORDER BY PipeID, SortOrder"), "1,A1|2,A2|3,A5|5,A3|4,B1");
    EXPECT_EQ(Select("SELECT Qty, Abbr, Size1, Size2, Size3 FROM Line WHERE Label = 'A2'"), "2,TC,2,2,1");
    ExpectDatasetsMatchFile();
}

TEST_F(StructureTest, CopyRepeatsThePieceWithItsOutletsInEveryWayOfEnteringLengths) {
    const int main = AddPipe("4", "10-6.5", "GE 4");
    Type(Line::Qty, 3);
    Weld("2-0");
    Weld("3-0");
    // A copy must not depend on how lengths are being entered, so all four pairs of the two marks
    // are run against the same main pipe.
    for (const auto& [centres, metric] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        job.Marks().lengthsCC = centres;
        job.Marks().metric = metric;
        GoToLine(main);
        // The quantity of 9 gives way to the copied piece's own 3.
        const int copy = AddLine(job, {.qty = 9, .copy = true});
        Settle();
        EXPECT_EQ(CutLength(StoredLine(copy)), "10-6.5") << centres << metric;
        EXPECT_EQ(StoredLine(copy)[Line::Qty], 3);
        EXPECT_EQ(StoredLine(copy)[Line::ListNo], StoredLine(main)[Line::ListNo]);
        // The welds were entered as 2-0 and 3-0, and the second counts from the first: 2-0 + 3-0 =
        // 5-0 along the pipe.
        EXPECT_EQ(OutletTexts(copy, Outlets::Running), " 2-0| 5-0") << centres << metric;
    }
    // An item from the branch table wins over the copy: its quantity of 7 and its size are used,
    // and neither pipe size nor outlets come along.
    const int loose = AddLine(
        job,
        {.copy = true, .fromBranchTable = BranchTableItem{{.abbr = "EC", .size1 = "1", .finish = "Black"}, 7, true}});
    EXPECT_EQ(Select(QString("SELECT Qty, Abbr, Size1, SizeP FROM Line WHERE ID = %1").arg(loose)), "7,EC,1,");
    EXPECT_EQ(OutletTexts(loose, Outlets::ID), "");
}

TEST_F(StructureTest, AFullGroupIsFollowedByANewOneUnlessTheLineGoesInItsMiddle) {
    context.listing.maxLinesInPipeGroup = 2;
    AddGroup("PD1021", "GG");
    const int first = AddLabelled("1");
    const int last = AddLabelled("2");
    AddGroup();
    GoToLine(first);
    // The group already holds its limit of two lines, but the new one belongs between them, so it
    // goes in as a third and no group is added.
    AddLine(job, {.placement = kInsert});
    EXPECT_EQ(job.groups.RecordCount(), 2);

    GoToLine(last);
    // After the last line there is nothing to split, so a new group with the same pipe code is put
    // between the two, and the old second group moves to 3.
    const int added = AddLine(job, {.placement = kInsert, .nextLabel = true});
    EXPECT_EQ(sounds.played, QStringList{"NewPipeGroup.wav"});
    EXPECT_EQ(Select("SELECT SortOrder, PipeCode, LabelLast FROM PipeGroup ORDER BY SortOrder"),
              "1,PD1021,2|2,PD1021,3|3,PD4021,");
    EXPECT_EQ(StoredLine(added)[Line::SortOrder], 1);
}

TEST_F(StructureTest, ANewLineGoesAfterTheCombinedFittingsEvenWhenTheirLinksGoRound) {
    const int pipe = AddLabelled("1");
    const int fitting = AddItem("PLUGC 2");
    // Links the fitting to itself, so a search that follows links until one is empty would not
    // end. The pipe at 1 and the fitting at 2 put the new line at 3.
    job.lines.Update(job.lines.CurrentId(), [&](Row& line) { line.Set(Line::AddFitFromID, fitting); });
    GoToLine(pipe);
    job.lines.Update(job.lines.CurrentId(), [&](Row& line) { line.Set(Line::AddFitFromID, fitting); });
    EXPECT_EQ(StoredLine(AddLine(job, {.placement = kInsert}))[Line::SortOrder], 3);
}

TEST_F(StructureTest, DeletingLinesTakesTheirOutletsAndMendsLinksLabelsAndCounts) {
    const int first = AddLabelled("1");
    Weld("2-0");
    const int fitting = AddItem("PLUGC 2");
    ASSERT_TRUE(SetCombined(job, true));
    const int middle = AddLabelled("2");
    const int last = AddLabelled("3");

    GoToLine(middle);
    prompts.Expect("Delete line 2, EC: 2", Answer::No);
    // With a single ID passed, the question names the current line, 2, and not the line passed.
    // Answering No must delete nothing.
    EXPECT_FALSE(DelLine(job, {last}));
    prompts.Expect("Delete 2 items", Answer::Yes);
    EXPECT_TRUE(DelLine(job, {first, last}));
    EXPECT_EQ(job.lines[Line::ID], middle);
    // The fitting and the middle line keep their numbers 2 and 3, so the gap at 1 is not closed,
    // and the fitting's link to the deleted pipe is cleared.
    EXPECT_EQ(Select("SELECT SortOrder, AddFitFromID, AddFitToID FROM Line"), "2,0,0|3,0,0");
    EXPECT_EQ(Select("SELECT LabelLast, LineCombined, ChildCount FROM PipeGroup"), "2,0,2");
    EXPECT_EQ(Select("SELECT ID FROM Outlets"), "");

    // The unknown ID 999 is passed over. No line is left, so the group's first label must become
    // null.
    DeleteLines(job, {fitting, middle, 999});
    EXPECT_TRUE(job.groups.Current().IsNull(PipeGroup::LabelFirst));
    ExpectDatasetsMatchFile();
}

TEST_F(StructureTest, AGroupGoesWithAllItsRowsOrNotAtAll) {
    const int kept = AddLabelled("A");
    prompts.Expect("at least ONE Pipe Group");
    EXPECT_FALSE(DelPipeGroup(job));
    AddGroup();
    const int doomed = AddLabelled("B");
    Weld("2-0");
    const int next = AddGroup();
    GoToLine(kept);
    prompts.Allow("remove the current Pipe Group", Answer::Yes);

    QString before;
    // Takes `before` by reference, so a new snapshot is enough to use the same check for the next
    // command.
    const auto untouched = [&] {
        EXPECT_EQ(WholeFile(), before);
        EXPECT_FALSE(job.Marks().structuralEdit || progress.IsShown());
        ExpectDatasetsMatchFile();
    };
    before = WholeFile();
    FailEachWrite(
        {.prepare = [&] { GoToLine(kept); }, .run = [&] { AddLine(job, {.placement = kInsert}); }, .check = untouched});
    // A new snapshot is needed because the added line is in the file by now: the labels at the end
    // read "A|A".
    before = WholeFile();
    FailEachWrite({.prepare = [&] { GoToLine(doomed); }, .run = [&] { DelPipeGroup(job); }, .check = untouched});
    EXPECT_EQ(job.groups[PipeGroup::ID], next);
    EXPECT_EQ(Select("SELECT SortOrder FROM PipeGroup"), "1|2");
    EXPECT_EQ(Select("SELECT Label FROM Line") + Select("SELECT ID FROM Outlets"), "A|A");
}

TEST_F(StructureTest, AGroupsPipeFinishAndColourReachItsOwnLines) {
    AddLabelled("A");
    const int group = AddGroup();
    AddLabelled("B");
    job.groups.Set(PipeGroup::Color, "RED");
    job.Entry().pickOpeningValue = "RED";
    ChgLineFields(job, GroupField::Color);
    // The colour equals the opening value of the pick, so the first call leaves the lines alone.
    // The second call, with the same colour, does write it.
    EXPECT_EQ(Select("SELECT ColorCode FROM Line WHERE ColorCode = 'RED'"), "") << "the pick changed nothing";
    ChgLineFields(job, GroupField::Color);
    job.groups.Set(PipeGroup::PipeCode, "PD1021");
    job.groups.Set(PipeGroup::PipeCode0, "PD1021");
    SetPipeGroupDropDowns(job, group);
    EXPECT_EQ(Select("SELECT Label, PipeCode FROM Line WHERE ColorCode = 'RED' OR PipeCode = 'PD4021'"),
              "A,PD4021|B,PD1021");
    EXPECT_TRUE(job.lines[Line::BadEndOp]) << "thin wall cannot be threaded";

    job.groups.Set(PipeGroup::Finish, "Galvanized");
    {
        // The faults end with this block, so the message is dealt with while writes work again.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        ChgLineFields(job, GroupField::Finish);
    }
    EXPECT_FALSE(job.Marks().batchUpdate || progress.IsShown());
    prompts.Expect("were not changed");
    Drain();
}

TEST_F(StructureTest, ABulkCommandTouchesOnlyItsScopeAndReturnsToTheUsersLine) {
    const int first = AddLabelled("A");
    const int second = AddLabelled("B");
    AddGroup();
    const int third = AddLabelled("C");
    const auto visited = [&](const Scope& scope) {
        QString labels;
        RunBulkCommand(job, "Changing", "test", [&] {
            ForEachLineInScope(job, scope, [&] {
                labels += job.lines[Line::Label];
                // Moves the current line on purpose: the walk must not take its next line from
                // where the callback left the dataset.
                job.lines.First();
            });
        });
        return labels;
    };
    GoToLine(second);
    EXPECT_EQ(visited(Scope::CurrentGroup()), "AB");
    EXPECT_EQ(visited(Scope::Named("Everything", {})), "ABC");
    // Selected lines are visited in the order given, C before A, and the unknown ID is skipped.
    EXPECT_EQ(visited(Scope::Selected({third, 999, first})), "CA");
    EXPECT_TRUE(progress.statuses.contains("Changing 3 of 3"));
    EXPECT_EQ(job.lines[Line::ID], second);
    AddGroup();
    // The new group has no lines yet, so the callback does not run.
    EXPECT_EQ(visited(Scope::CurrentGroup()), "");

    // A and B are already changed when the third line throws, so finding A|B|C afterwards shows
    // that the whole command was undone.
    const auto failing = [&] {
        ForEachLineInScope(job, Scope::All(), [&] {
            job.lines.Set(Line::Label, "X");
            if (job.lines[Line::ID] == third)
                throw Error("Disk full");
        });
    };
    EXPECT_THROW(RunBulkCommand(job, "Changing", "test", failing), Error);
    EXPECT_EQ(Select("SELECT Label FROM Line"), "A|B|C");
    EXPECT_FALSE(job.Marks().batchUpdate || job.Marks().batchRepost || progress.IsShown());
}

}  // namespace
}  // namespace korvel
