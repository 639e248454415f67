/*
 * Exercises the bulk editing commands against a small job that each test builds from pipes, loose
 * items and welded outlets. A command gets the job and usually a scope, and the test then checks
 * its message or count, the cursors on the job, or column values read back from the file. Marks
 * set on the job switch the input mode between steps, so the order of statements within a test
 * matters. The two long tests near the end make writes fail one by one and check that a command
 * does not leave a job half changed.
 */
#include "kit/failing_writes.h"
#include "kit/welded_job.h"
#include "listing/aids/line_notes.h"
#include "listing/bulk/cad_adjustments.h"
#include "listing/bulk/clean_up.h"
#include "listing/bulk/find_problem.h"
#include "listing/bulk/kind_changes.h"
#include "listing/bulk/line_changes.h"
#include "listing/bulk/line_marks.h"
#include "listing/bulk/outlet_changes.h"
#include "listing/structure/combined_fittings.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

class BulkTest : public WeldedJobTest {
protected:
    // Queries the file instead of reading job.lines, so the text shows what was stored. Values
    // come in ID order, not display order, and an empty value still leaves its separator: two
    // lines with only the second filled read "|1".
    QString Lines(const QString& column) {
        QStringList texts;
        for (const Row& line : job.file.Query("SELECT * FROM Line ORDER BY ID"))
            texts << line.Trimmed(column);
        return texts.join('|');
    }
    // The first argument of Weld is the distance from the previous outlet, so the outlets sit at
    // 3-0 and 10-0 along the 20-0 main. The reversal tests depend on these numbers.
    int AddWeldedMain(const QString& item = {}) {
        AddGroup("PD1021", "GG");
        const int main = AddPipe("4", "20-0", item);
        Weld("3-0", "2");
        Weld("7-0", "1.5");
        return main;
    }
    // Puts one good fitting ahead of the unknown ones, so in a fresh job the good item has ID 1
    // and the red ones start at ID 2.
    void AddRedItems(int count) {
        AddGroup("LOOSE ONLY", "");
        AddItem("EC 2");
        while (count-- > 0)
            AddItem("NOSUCH 2");
    }
    static KindChange Kinds(int from, int to, bool includeLoose = true, bool force = false) {
        return {FittingKinds()[from], FittingKinds()[to], includeLoose, force};
    }
    // These are positions in FittingKinds(), so they must follow any change in the order of that
    // list.
    enum { kCast, kDuctile, kStainless = 7 };
};

TEST_F(BulkTest, ChangesKindsAndCountsThoseItCannot) {
    AddPipe("2", "10-0", "EC 2");
    AddItem("TC 2 2 2");
    AddItem("EC 77");
    EXPECT_EQ(ChangeKindByCatalogue(job, Scope::All(), Kinds(kCast, kDuctile, false)).Text(), "Changed 1 items.");
    // The fitting on the pipe is already ED and is not counted again. Of the loose items, TC
    // becomes TD and EC 77 is the one skipped.
    EXPECT_EQ(ChangeKindByCatalogue(job, Scope::All(), Kinds(kCast, kDuctile)).Text(),
              "Changed 1 items, Skipped 1 items.");
    EXPECT_EQ(Lines("Abbr"), "ED|TD|EC");

    job.Marks().branchUnmapped = true;
    ChangeKindBySuffix(job, Scope::All(), Kinds(kDuctile, kCast));
    EXPECT_EQ(Lines("Abbr"), "ED|TD|EC");
    job.Marks().branchUnmapped = false;
    ChangeKindBySuffix(job, Scope::All(), Kinds(kDuctile, kCast));
    EXPECT_EQ(Lines("Abbr0").section('|', 0, 1), "EC|TC");
    // Forcing also takes EC 77, which the unforced call skipped, hence three changes.
    EXPECT_EQ(ChangeKindByCatalogue(job, Scope::All(), Kinds(kCast, kDuctile, true, true)).changed, 3);
}

TEST_F(BulkTest, AWarehouseWithoutItsOwnColumnTakesNoOtherKindEvenWhenForced) {
    AddPipe("2", "10-0", "EC 2");
    AddItem("TC 2 2 2");
    AddItem("GE 2");
    job.Marks().branchUnmapped = true;
    // Both rounds must give the same text, since forcing makes no difference here. GE is in
    // neither count: only EC and TC are reported as skipped.
    for (const bool force : {false, true})
        EXPECT_EQ(ChangeKindByCatalogue(job, Scope::All(), Kinds(kCast, kDuctile, true, force)).Text(),
                  "Changed 0 items, Skipped 2 items.");
    EXPECT_EQ(Lines("Abbr"), "EC|TC|GE");
}

TEST_F(BulkTest, SetsAFieldInTheCurrentGroupOnly) {
    AddPipe("2", "10-0", "EC 2");
    AddGroup();
    const int pipe = AddPipe("2", "10-0", "TC 2 2 2");
    ChangeField(job, Scope::CurrentGroup(), {Line::Qty, LineColumn::Qty, "7.9"});
    ChangeField(job, Scope::CurrentGroup(), {Line::Abbr, LineColumn::Abbr, "ERC", {{"", "1", "", ""}}});
    ChangeField(job, Scope::All(), {Line::Label, LineColumn::Label, "A 1 B"});
    ShortenLabels(job, Scope::CurrentGroup(), true);
    // Four columns run together: Qty "1|7", with 7.9 cut to 7, Abbr "EC|ERC", Size2 "|1" and Size3
    // "|". The new abbreviation brings its own sizes, so the old 2 2 of the tee is gone.
    EXPECT_EQ(Lines("Qty") + Lines("Abbr") + Lines("Size2") + Lines("Size3"), "1|7EC|ERC|1|");
    EXPECT_EQ(Lines("Label"), "A 1 B|A 1");
    // The group keeps a copy of its first label, which has to follow the shortened one.
    EXPECT_EQ(job.groups[PipeGroup::LabelFirst], "A 1");

    // With centre to centre lengths on, the same Feet change has to land in FeetCC.
    job.Marks().lengthsCC = true;
    ChangeField(job, Scope::CurrentGroup(), {Line::Feet, LineColumn::Length, "8"});
    EXPECT_EQ(StoredLine(pipe)[Line::FeetCC], 8);
}

TEST_F(BulkTest, AFittingThatBecomesStainlessTakesThatFinishAndLosesItAgain) {
    AddItem("EC 2");
    ChangeKindByCatalogue(job, Scope::All(), Kinds(kCast, kStainless, true, true));
    EXPECT_EQ(Lines("Abbr") + Lines("Finish"), "ESStainless");
    ChangeKindByCatalogue(job, Scope::All(), Kinds(kStainless, kDuctile, true, true));
    EXPECT_EQ(Lines("Abbr") + Lines("Finish"), "EDBlack");
}

TEST_F(BulkTest, ANewLengthOrSizeHoldsInEveryKindOfInput) {
    for (const bool metric : {false, true}) {
        for (const bool centres : {false, true}) {
            SCOPED_TRACE(testing::Message() << "metric " << metric << ", centre to centre " << centres);
            // Both marks are cleared so that the pipe is entered the same way in each round; the
            // mode under test is switched on only afterwards. The new group keeps the changes off
            // pipes from earlier rounds.
            job.Marks().metric = job.Marks().lengthsCC = false;
            AddGroup();
            const int pipe = AddPipe("2", "10-6", "EC 2");
            job.Marks().metric = metric;
            job.Marks().lengthsCC = centres;
            ChangeField(job, Scope::CurrentGroup(), {Line::Feet, LineColumn::Length, "8"});
            ChangeField(job, Scope::CurrentGroup(), {Line::sInch, LineColumn::Inch, "3"});
            ChangeField(job, Scope::CurrentGroup(), {Line::SizeP, LineColumn::SizeP, "1.5"});
            const Row line = StoredLine(pipe);
            EXPECT_EQ(centres ? CentreLength(line) : CutLength(line), "8-3");
            // 8-3 is 99 inches. That is the cut length only when cut lengths are typed; typed
            // centre to centre, the cut length must come out different.
            EXPECT_EQ(line[Line::Inches] == 99, !centres);
            EXPECT_EQ(line[Line::SizeP], "1.5");
        }
    }
}

TEST_F(BulkTest, TurnsAMetricPipeRound) {
    const int main = AddWeldedMain();
    job.Marks().metric = true;
    // From the old start the pieces are 915, 2135 and a remainder of 3045, so from the other end
    // the first two are 3045 and 2135.
    ReverseJobOutlets(job, false);
    EXPECT_EQ(OutletTexts(main, Outlets::Running), "10-0|17-0");
    // By the pipe's own millimetres: 6095 less 915 and 2135.
    EXPECT_EQ(OutletTexts(main, Outlets::MetLen), "3045|2135");
}

TEST_F(BulkTest, ShortensRodsButNeverToNothing) {
    AddItem("HRR 2 24");
    AddItem("HRR 2 5");
    AddItem("HRR 4 24");
    // 24 less 6 gives 18. The 5 inch rod would drop to -1 and is left alone, and the size 4 rod
    // does not match the requested size.
    ChangeHangerRodLength(job, Scope::All(), {"HRR", "2", -6});
    EXPECT_EQ(Lines("Size2"), "18|5|24");
    EXPECT_EQ(CutLength(job.lines.RowAt(0)), "1-6");
}

TEST_F(BulkTest, ALineKeepsThePipeCodeItIsGiven) {
    AddPipe("2", "10-0");
    AddPipe("1", "10-0");
    // This statement goes straight to the file, so job.lines is requeried before the command runs.
    job.file.Execute("UPDATE Line SET PipeCode_Cust = 'NOSUCH'");
    job.lines.Requery();
    SetItemizedPipeCodes(job, Scope::Selected({1, 2}), "2");
    EXPECT_EQ(Lines("PipeCode"), "|PD4021");
}

TEST_F(BulkTest, ChangesOutletsOfTheChosenSizes) {
    const int main = AddWeldedMain();
    TypeOutlet({OutletColumn::Size}, {{Outlets::Size, "2"}});
    EXPECT_EQ(ChangeOutlets(job, Scope::All(), {"P", "G", OutletSizeFilters()[6], true}), 1);
    // One P outlet remains, so the 0 does not come from having run out of them.
    EXPECT_EQ(ChangeOutlets(job, Scope::All(), {"P", "G", OutletSizeFilters()[10]}), 0);
    EXPECT_EQ(OutletTexts(main, Outlets::Outlet), "P|G");
    // The main is size 4, so asking for 6 matches nothing, even with all outlet types allowed. The
    // group is checked here to prove that the bad mark below comes from the next call.
    EXPECT_EQ(ChangeOutletSizes(job, Scope::All(), {"1", "8", "All", "6"}), 0);
    EXPECT_FALSE(job.groups[PipeGroup::BadOutlet]);
    EXPECT_EQ(ChangeOutletSizes(job, Scope::All(), {"1", "8", "P", "4"}), 1);
    EXPECT_TRUE(StoredLine(main)[Line::BadOutlets]);
    EXPECT_TRUE(job.groups[PipeGroup::BadOutlet]);
}

TEST_F(BulkTest, TurnsAPipeRoundWithItsCentreDistances) {
    const int main = AddWeldedMain();
    Type(Line::EndOp, "GP");
    job.lines.Update(job.lines.CurrentId(), [](Row& line) { line.Set(Line::AbbrTakeoutLength, 2); });
    job.Marks().lengthsCC = true;
    ReverseJobOutlets(job, true);
    EXPECT_EQ(Lines("EndOp"), "PG");
    // The outlets were 3-0 and 10-0 from the start; 20-0 less each, in the new order, gives 10-0
    // and 17-0. That leaves 3-0 after the last outlet, the figure in its comment.
    EXPECT_EQ(OutletTexts(main, Outlets::Running), "10-0|17-0");
    EXPECT_EQ(OutletTexts(main, Outlets::Orien), "4.5|4");
    EXPECT_EQ(OutletTexts(main, Outlets::Comment).simplified(), "|To end: 3-0");
    // The second distance is measured from the first outlet, 17 less 10. The first also takes in
    // the takeout of 2 set above, which shows up as its inches.
    EXPECT_EQ(OutletTexts(main, Outlets::FeetCC), "10|7");
    EXPECT_EQ(job.outlets.RowAt(0).Get(Outlets::sInchCC).ToDouble(), job.lines[Line::AbbrTakeoutLength]);
    ReverseJobOutlets(job, false);
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 3-0|10-0");
}

TEST_F(BulkTest, DeletesAsManyRedItemsAsAsked) {
    AddRedItems(4);
    EXPECT_EQ(DeleteRedLines(job, Scope::CurrentGroup(), {.most = 0}), 0);
    // The red items are 2 to 5. Starting at 3 with a limit of two removes 3 and 4, and the cursor
    // ends on 5. A limit of 0 deletes nothing, while leaving the limit out, as below, deletes all
    // that remain.
    EXPECT_EQ(DeleteRedLines(job, Scope::CurrentGroup(), {.most = 2, .startLineId = 3}), 2);
    EXPECT_EQ(Lines("ID"), "1|2|5");
    EXPECT_EQ(job.lines[Line::ID], 5);
    EXPECT_EQ(DeleteRedLines(job, Scope::All(), {}), 2);
    EXPECT_EQ(job.groups[PipeGroup::ChildCount], 1);
    EXPECT_FALSE(job.groups[PipeGroup::BadAbbr]);
}

TEST_F(BulkTest, DeletesShortNipplesWhateverTheirLengthReadsLike) {
    // The first prompt belongs to the call on the empty job. In the second, the two nipples are
    // CLO and 4 1/2, and the third item is the fitting linked to the latter.
    prompts.Expect("NOTHING DONE").Expect("3 Items for a total of 2 Nipples");
    EXPECT_FALSE(DeleteShortNipples(job));
    for (const char* item : {"NIP 1 CLO", "NIP 1 ODD", "NIP 1 8", "NIP 1 4", "EC 1"})
        AddItem(item);
    // Links nipple 4 and fitting 5 in both directions and gives the nipple a mixed fraction for
    // its length. The fitting must go with its nipple, while the unreadable ODD and the 8 inch one
    // stay.
    job.file.ExecuteScript(
        "UPDATE Line SET SecType = 2; UPDATE Line SET AddFitFromID = 5, Size2 = '4 1/2' WHERE ID = 4;"
        "UPDATE Line SET AddFitToID = 4 WHERE ID = 5");
    job.lines.Requery();
    EXPECT_TRUE(DeleteShortNipples(job));
    EXPECT_EQ(Lines("ID"), "2|3");
}

TEST_F(BulkTest, OnlyAScrewedOnFittingCanBeHandTight) {
    const std::vector ids{AddPipe("2", "4-0", "EC 2"), AddItem("EC 2")};
    // The prompt counts both chosen items, although only the fitting on the pipe ends up with the
    // mark.
    prompts.Expect("Set as Hand Tight Abbr on 2 items", Answer::Yes);
    ToggleFittingMark(job, FittingMark::HandTight, ids);
    EXPECT_TRUE(StoredLine(ids[0])[Line::HandTight]);
    EXPECT_FALSE(StoredLine(ids[1])[Line::HandTight]);
    // An empty list of IDs still reaches the item added last.
    ToggleFittingMark(job, FittingMark::PhantomAbbr, {});
    EXPECT_TRUE(StoredLine(ids[1])[Line::PhantomAbbr]);
}

TEST_F(BulkTest, FindsAProblemAndOffersToStartAgain) {
    AddRedItems(2);
    prompts.Expect("Search from the top?", Answer::Yes)
        .Expect("Search from the top?", Answer::Yes)
        .Expect("No problems");
    EXPECT_TRUE(FindNextProblem(job, ProblemKind::Any));
    EXPECT_EQ(job.lines[Line::ID], 2);
    EXPECT_FALSE(FindNextProblem(job, ProblemKind::Weld));
    EXPECT_EQ(job.lines[Line::ID], 2);
}

TEST_F(BulkTest, AFailedWriteLeavesTheJobAsItWas) {
    AddPipe("2", "10-0", "EC 2");
    AddItem("HRR 2 24");
    AddRedItems(1);
    AddWeldedMain();
    AddItem("NIP 1 4");
    // Gives the nipple and note commands something to write.
    job.file.ExecuteScript("UPDATE Line SET SecType = 2 WHERE Abbr = 'NIP'; UPDATE Line SET Note = 'Tag it'");
    job.lines.Requery();
    prompts.Allow("Set as", Answer::Yes).Allow("Nipples were deleted").Allow("Delete Note", Answer::Yes);
    const Scope all = Scope::All();
    // Order matters: the commands share one job, and some work on what earlier ones left, such as
    // the finish changed to Galvanized and back, or cast changed to ductile and back.
    const std::function<void()> commands[] = {
        [&] {
            ChangeFinish(job, all, {"Black", "Galvanized"});
        },
        [&] {
            ChangeFinish(job, all, {"Galvanized", "Black"});
        },
        [&] { ChangeKindByCatalogue(job, all, Kinds(kCast, kDuctile)); },
        [&] {
            ChangeField(job, all, {Line::Label, LineColumn::Label, "A 1"});
        },
        [&] { ShortenLabels(job, all, true); },
        [&] {
            ChangeOutletSizes(job, all, {"1", "2"});
        },
        [&] {
            ChangeOutlets(job, all, {"P", "G"});
        },
        [&] { ReverseJobOutlets(job, true); },
        [&] { DeleteRedLines(job, all, {}); },
        [&] { RepairSorting(job); },
        [&] { ChangeKindBySuffix(job, all, Kinds(kDuctile, kCast)); },
        [&] {
            ChangeHangerRodLength(job, all, {"HRR", "2", 3});
        },
        [&] { SetItemizedPipeCodes(job, all, "All"); },
        [&] { SetFittingMark(job, FittingMark::HandTight, true, LineIdsInScope(job, all)); },
        [&] { ToggleFittingMark(job, FittingMark::PhantomAbbr, {}); },
        [&] { DeleteShortNipples(job); },
        [&] { AddCombinedFittings(job, all, {.abbr = "PLUGC", .size1 = "1"}); },
        [&] { SetExcludeCharges(job, true); },
        [&] { RemoveAllNotes(job); },
    };
    for (const auto& command : commands) {
        // The index of the command in the array. This works only because the loop variable is a
        // reference; a copy would have an unrelated address.
        SCOPED_TRACE(&command - commands);
        // A count of zero would mean that the command wrote nothing and the test proved nothing.
        EXPECT_GT(FailEachWriteOf(command), 0);
    }
}

TEST_F(BulkTest, AdjustsADesignProgramsJobWholeOrNotAtAll) {
    if (job.other.IsEmpty())
        job.file.Execute("INSERT INTO JobOther (ID) VALUES (1)");
    QString before;
    bool done = false;
    const auto importAfresh = [&] {
        job.file.ExecuteScript(
            "DELETE FROM Line; DELETE FROM PipeGroup;"
            "INSERT INTO Line (ID, Qty, Label, PipeCode, SizeP, Inches) VALUES (1, 1, 'B', 'PD4021', '2', 126),"
            "(2, 1, 'M', 'PD1021', '4', 240), (3, 1, 'A', 'PD4021', '2', 60), (4, 1, 'B', 'PD4021', '2', 126)");
        job.groups.Requery();
        job.lines.Requery();
        before = JobContents();
        done = false;
    };
    // Some stages recover from a failure, and the job must then be complete.
    FailEachWrite({.prepare = importAfresh,
                   .run =
                       [&] {
                           ApplyCADAdjustments(job);
                           // Reached only if the call above returns without throwing. The check
                           // then expects the finished result, and otherwise contents equal to the
                           // snapshot.
                           done = true;
                       },
                   .check = [&] { EXPECT_TRUE(done ? Lines("Qty") == "2|1|1" : JobContents() == before); }});
    // One group for each of the two pipe codes.
    EXPECT_EQ(job.groups.RecordCount(), 2);
    EXPECT_EQ(Lines("Label") + Lines("Qty"), "B|M|A2|1|1");
    // job.lines has A first although its ID is the highest left, so the display order is not the
    // ID order that Lines() uses.
    EXPECT_EQ(job.lines.RowAt(0)[Line::Label], "A");
    EXPECT_EQ(job.other[JobOther::RezUre_Format], "VAD-Cad");
}

}  // namespace

}  // namespace korvel
