/*
 * Drives the combining of fitting lines with the line they are added to, and their separation
 * again, through a job stored in a file. A chain is held in two columns, AddFitToID and
 * AddFitFromID, so the tests read both ends back from the stored lines. SetCombined takes no line
 * ID and works on the current line, which is why tests call GoToLine or add the line just before.
 * The last tests cover line edits whose posting waits, fails or is repeated for a range of lines.
 */
#include "listing/checks/combine.h"

#include "kit/failing_writes.h"
#include "kit/job.h"
#include "listing/checks/combined_checks.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Links gives the to-link first and the from-link second, with 0 for no link. In the chain pipe,
// elbow, plug the elbow therefore reads {pipe, plug}.
struct CombineTest : JobTest {
    int AddOn(const QString& item) {
        const int id = AddItem(item);
        EXPECT_TRUE(SetCombined(job, true));
        return id;
    }
    std::pair<int, int> Links(int id) {
        const Row line = StoredLine(id);
        return {line[Line::AddFitToID], line[Line::AddFitFromID]};
    }
};

TEST_F(CombineTest, LinksBothSidesAndDetachesTheRestOfTheChain) {
    const int group = AddGroup();
    const int pipe = AddPipe("2", "5", "EC 2");
    const int elbow = AddOn("EC 2");
    const int plug = AddOn("PLUGC 2");
    EXPECT_EQ(Links(elbow), std::pair(pipe, plug));
    // Two of the three lines in the chain were added on, so the group holds 2; separating the
    // chain must bring this back to 0.
    EXPECT_EQ(StoredGroup(group)[PipeGroup::LineCombined], 2);
    EXPECT_THAT(Problems(StoredGroup(group)), IsEmpty());

    // The elbow is the middle of the chain. Separating it clears the plug behind it and the pipe
    // before it as well, since a plug linked to a detached elbow would be half a chain.
    GoToLine(elbow);
    EXPECT_FALSE(SetCombined(job, false));
    EXPECT_EQ(job.lines[Line::ID], elbow);
    for (const int id : {pipe, elbow, plug})
        EXPECT_EQ(Links(id), std::pair(0, 0));
    EXPECT_EQ(StoredGroup(group)[PipeGroup::LineCombined], 0);
    EXPECT_THAT(Problems(StoredGroup(group)), IsEmpty());
}

TEST_F(CombineTest, AnAddedFittingCarriesNoPieceOfItsOwn) {
    AddPipe("2", "5", "EC 2");
    const int elbow = AddOn("EC 2");
    Type(Line::SizeP, "2");
    Type(Line::Feet, 3);
    Type(Line::EndOp, "TT");
    const Row line = StoredLine(elbow);
    // Joining the three texts checks them together: when each is empty, just the two separators
    // are left.
    EXPECT_EQ(line[Line::SizeP] + "|" + line[Line::EndOp] + "|" + line[Line::sInch], "||");
    EXPECT_TRUE(line.IsNull(Line::Feet));
    EXPECT_EQ(line[Line::Inches], 0);
}

TEST_F(CombineTest, ARefusalChangesNothing) {
    const auto expectRefusal = [&](const QString& words) {
        AddItem("EC 2");
        // The count is taken after AddItem has stored its own line, so that a difference can come
        // only from SetCombined.
        const auto changes = job.file.ChangeCount();
        prompts.Expect(words);
        EXPECT_FALSE(SetCombined(job, true));
        EXPECT_EQ(job.file.ChangeCount(), changes);
    };
    // This pipe lies in the group before, so it is no prior item for the first line of the new
    // group.
    AddPipe("2", "5");
    AddGroup();
    expectRefusal("No prior item to add to");
    // The fitting left by the first refusal is now the prior item. It has no length, hence the
    // other message.
    expectRefusal("Can't add a fitting when no length exists");
    AddItem("HRR 2 12");
    expectRefusal("Can't add a fitting to a Hanger");
}

TEST_F(CombineTest, ASlipOnFlangeMakesTheFarEndPlain) {
    AddGroup("PD4021", "GG");
    const int pipe = AddPipe("4", "5");
    AddOn("SOF 4");
    EXPECT_EQ(StoredLine(pipe)[Line::EndOp], "GP");
    EXPECT_THAT(sounds.played, ElementsAre("Alert.wav"));

    // The flange is welded on: a far end typed again is made plain again.
    GoToLine(pipe);
    Type(Line::EndOp, "GG");
    EXPECT_EQ(StoredLine(pipe)[Line::EndOp], "GP");
    EXPECT_THAT(sounds.played, ElementsAre("Alert.wav", "Alert.wav"));
    EXPECT_FALSE(StoredLine(pipe)[Line::BadEndOp]);
}

TEST_F(CombineTest, APlugFitsTheOpeningThatItsOrientationNames) {
    AddGroup();
    AddPipe("2", "5");
    AddOn("TC 2 2 1");
    const int plug = AddOn("PLUGC 1");
    // The tee's openings are 2, 2 and 1; without an orientation the plug may go into either side opening.
    const std::pair<const char*, bool> cases[] = {{"", false}, {"1", true}, {"2", true}, {"3", false}, {"4", true}};
    // The same plug is typed over for each case, so a misfit flagged for orientation 2 has to be
    // cleared again for 3.
    for (const auto& [orientation, misfits] : cases) {
        GoToLine(plug);
        Type(Line::Orien, orientation);
        EXPECT_EQ(StoredLine(plug)[Line::OtherBadSize1], misfits) << orientation;
    }
}

TEST_F(CombineTest, AnAddedFittingMustFitWhatCarriesIt) {
    const int group = AddGroup();
    AddPipe("2", "5");
    const int elbow = AddOn("EC 1");
    EXPECT_TRUE(StoredLine(elbow)[Line::OtherBadSize1]);
    EXPECT_TRUE(StoredGroup(group)[PipeGroup::BadOther]);
    Type(Line::Size1, "2");
    EXPECT_FALSE(StoredGroup(group)[PipeGroup::BadOther]);
    EXPECT_TRUE(StoredLine(AddOn("PLUGC 1"))[Line::OtherBadSize1]);
}

TEST_F(CombineTest, EachPieceGetsAWholeNumberOfFittings) {
    const int group = AddGroup();
    AddPipe("2", "5");
    Type(Line::Qty, 2);
    const int elbow = AddOn("EC 2");
    EXPECT_TRUE(StoredLine(elbow)[Line::BadQty]);
    EXPECT_TRUE(StoredGroup(group)[PipeGroup::BadQty]);
    // With 2 pieces of pipe, 4 elbows make 2 for each piece; the 3 typed below make one and a half
    // and are flagged.
    Type(Line::Qty, 4);
    EXPECT_THAT(Problems(StoredGroup(group)), IsEmpty());

    job.Marks().batchUpdate = true;
    Type(Line::Qty, 3);
    EXPECT_FALSE(StoredLine(elbow)[Line::BadQty]) << "a bulk command does not compare them line by line";
    job.Marks().batchUpdate = false;
    // The value is 3 already. Typing it again shows that the check runs on the edit once the bulk
    // mark is off, even if the number stays the same.
    Type(Line::Qty, 3);
    EXPECT_TRUE(StoredLine(elbow)[Line::BadQty]);
}

TEST_F(CombineTest, LinksInACircleEndTheWalks) {
    // The first line has to name the second before that exists, so the test counts on the second
    // getting ID 2. Each then links to the other both ways, and a walk that stops only at a 0
    // would never end.
    const int a = AddLineWith({{Line::Qty, 2}, {Line::AddFitToID, 2}, {Line::AddFitFromID, 2}});
    AddLineWith({{Line::Qty, 3}, {Line::AddFitToID, a}, {Line::AddFitFromID, a}});
    job.Command([&] {
        CkAddFitQty(job, a);
        CkAddFitQty(job, a);
        FixCombinedToIDs(job, a);
    });
    EXPECT_EQ(Links(a), std::pair(0, 0));
}

TEST_F(CombineTest, HappensWholeOrNotAtAll) {
    const int pipe = AddPipe("2", "5");
    const int elbow = AddItem("EC 2");
    const int rounds =
        FailEachWrite({.prepare = [&] { GoToLine(elbow); },
                       .run = [&] { SetCombined(job, true); },
                       .check = [&] { EXPECT_EQ(Links(pipe).second == elbow, Links(elbow).first == pipe); }});
    EXPECT_GT(rounds, 0);
    EXPECT_EQ(Links(elbow).first, pipe);
}

using DeferredWorkTest = JobTest;

TEST_F(DeferredWorkTest, PostsNothingUnderTheUsersFingers) {
    const int id = AddPipe("2", "5");
    job.lines.Set(Line::Label, "7");
    Settle();
    // The edit is noted while the editor is open, so this Settle must leave it unposted but not
    // drop it: the one after the editor closes still has to store the 7.
    job.Entry().editorOpen = true;
    MarkLineChanged(job, LineColumn::Label);
    Settle();
    EXPECT_EQ(StoredLine(id)[Line::Label], "");
    job.Entry().editorOpen = false;
    Settle();
    EXPECT_EQ(StoredLine(id)[Line::Label], "7");
}

TEST_F(DeferredWorkTest, SaysWhenALineCouldNotBeSaved) {
    AddPipe("2", "4");
    const int id = AddPipe("2", "5");
    // The other connection holds its transaction open during the edit, so the save meets a locked
    // file. The low timeout keeps the test from waiting for it.
    job.file.SetBusyTimeout(1);
    Connection otherUser(jobPath);
    Transaction lock(otherUser);
    otherUser.Execute("UPDATE Line SET Marked = True");

    prompts.Expect("The line was not saved");
    Type(Line::Feet, 9);
    EXPECT_EQ(job.lines[Line::ID], id);
    // After the failed save the line shows the stored 5 again, not the 9 that was typed.
    EXPECT_EQ(job.lines[Line::Feet], 5);
}

TEST_F(DeferredWorkTest, RePostsOnlyTheLinesAskedFor) {
    const int first = AddPipe("2", "5");
    const int second = AddPipe("2", "5");
    const int third = AddPipe("2", "5");
    // The statement changes the table behind the checks, so the flags stay as they were until a
    // line is posted again. The count of 2 covers the first and second lines, and the third keeps
    // its old flag at 30 feet.
    job.file.Execute("UPDATE Line SET Feet = 30");
    job.lines.Requery();
    RePostLines(job, first, 2);
    EXPECT_TRUE(StoredLine(second)[Line::BadLength]);
    EXPECT_FALSE(StoredLine(third)[Line::BadLength]);
    EXPECT_EQ(job.lines[Line::ID], first);
}

}  // namespace
}  // namespace korvel
