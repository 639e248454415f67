/*
 * Checks what a line holds once it has been edited and posted: columns completed from the group
 * and the catalogue, lengths in feet and inches and in millimetres, and the flags for what does
 * not fit. AddGroup, AddPipe and AddItem build the job, Type edits the current line, and
 * StoredLine and StoredGroup read the result back. The marks metric and lengthsCC tell which
 * length columns are the input, so they are set before the typing. Flags on lines also show on
 * their group.
 */
#include "core/report_options.h"
#include "kit/job.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using LineCheckTest = JobTest;

TEST_F(LineCheckTest, CompletesAPieceFromItsGroupAndTheCatalogue) {
    const int group = AddGroup("PD4021", "TT", {{PipeGroup::Color, " red"}});
    const Row line = StoredLine(AddPipe("2", "10-6.5", "EC"));

    EXPECT_THAT(Problems(line), IsEmpty());
    EXPECT_THAT(Problems(StoredGroup(group)), IsEmpty());
    EXPECT_EQ(line[Line::Qty], 1);
    EXPECT_EQ(line[Line::Size1], "2");
    EXPECT_EQ(line[Line::EndOp], "TT");
    EXPECT_EQ(line[Line::Finish], "Black");
    EXPECT_EQ(line[Line::ColorCode], "RED");
    // 10-6.5 is 126.5 inches, or 3213.1 mm, which the line stores as 3215, to the nearest 5 mm.
    EXPECT_NEAR(line[Line::Inches], 126.5, 0.001);
    EXPECT_EQ(line[Line::MetLen], "3215");
    EXPECT_EQ(line[Line::LineID].size(), 36);
    EXPECT_NE(line[Line::ListNo], "");
    EXPECT_TRUE(job.Marks().internalSetNeeded);
}

// A 2" elbow takes out 1.5", and the 2 x 1 tee at the far end 1".
TEST_F(LineCheckTest, CutsLessBothTakeoutsWhateverElseIsEdited) {
    job.Marks().lengthsCC = true;
    AddGroup("PD4021", "TT", {{PipeGroup::TKoutlet, "1"}});
    const int id = AddPipe("2", "0", "EC 2");
    Type(Line::FeetCC, 10);
    EXPECT_EQ(CutLength(StoredLine(id)), "9-9.5");

    // Neither quantity nor label touches the length, yet each edit checks the line again, once
    // with the centre length as the input and once with the cut length. Taking the 2.5 inches off
    // a second time would leave 9-7.
    for (const bool centres : {true, false}) {
        job.Marks().lengthsCC = centres;
        Type(Line::Qty, 3);
        Type(Line::Label, "12A");
        job.Command([&] { PostWholeLine(job); });
        const Row line = StoredLine(id);
        EXPECT_EQ(CutLength(line), "9-9.5");
        EXPECT_EQ(CentreLength(line), "10-0");
        EXPECT_NEAR(line[Line::Inches], 117.5, 0.001);
        EXPECT_EQ(line[Line::MetLen], "2985");
        EXPECT_EQ(line[Line::MetLenCC], "3050");
    }
    // The cut length is the input by now, and its 9.5 inches stay: 4-9.5 with the 2.5 inches of
    // takeout gives 5-0.
    Type(Line::Feet, 4);
    EXPECT_EQ(CentreLength(StoredLine(id)), "5-0");
}

TEST_F(LineCheckTest, MetricInputGivesTheSamePiece) {
    job.Marks().lengthsCC = job.Marks().metric = true;
    AddGroup("PD4021", "TT", {{PipeGroup::TKoutlet, "1"}, {PipeGroup::MetTKoutlet, "25"}});
    const int id = AddLineWith({{Line::MetSizeP, "50"}, {Line::Abbr, "EC"}, {Line::MetSize1, "50"}});
    // Less 40 mm for the elbow and 25 mm for the tee, 3050 leaves 2985 mm. That is 117.52 inches,
    // stored as 9-9.5 like the piece entered in feet and inches.
    Type(Line::MetLenCC, "3050");

    const Row line = StoredLine(id);
    EXPECT_EQ(line[Line::SizeP], "2");
    EXPECT_EQ(CutLength(line), "9-9.5");
    EXPECT_EQ(line[Line::MetLen], "2985");
    EXPECT_THAT(Problems(line), IsEmpty());
}

TEST_F(LineCheckTest, ThreadingTheFarEndTakesItsFittingOutAtOnce) {
    job.Marks().lengthsCC = true;
    AddGroup("PD4021", "TG", {{PipeGroup::TKoutlet, "1"}});
    const int id = AddPipe("2", "0", "EC 2");
    Type(Line::FeetCC, 10);
    // The second letter of the end type is the far end. Grooved, it takes nothing out, so just the
    // elbow's 1.5 comes off 10-0; threaded, the tee takes another inch.
    EXPECT_EQ(CutLength(StoredLine(id)), "9-10.5");
    Type(Line::EndOp, "TT");
    EXPECT_EQ(CutLength(StoredLine(id)), "9-9.5");
}

TEST_F(LineCheckTest, FeetTakenAwayDoNotComeBackFromTheCutLength) {
    job.Marks().lengthsCC = true;
    AddGroup("PD4021", "TT", {{PipeGroup::TKoutlet, "1"}});
    const int id = AddPipe("2", "0", "EC 2");
    Type(Line::FeetCC, 10);
    Type(Line::FeetCC, 0);
    Type(Line::sInchCC, "9");
    // The typed 9 less 2.5 of takeout leaves 6.5. If the 10 feet came back, the piece would be
    // 126.5 inches.
    EXPECT_NEAR(StoredLine(id)[Line::Inches], 6.5, 0.001);
}

TEST_F(LineCheckTest, APartNameBringsItsItem) {
    const Row elbow = StoredLine(AddItem("ERC 2 1"));
    // The part name is taken from a line completed by the catalogue. An empty one would bring no
    // item, and the comparisons below would say nothing about the lookup.
    ASSERT_NE(elbow[Line::BrennicPartName], "");
    const int id = AddItem("");
    Type(Line::BrennicPartName, elbow[Line::BrennicPartName]);
    for (const auto& column : {Line::Abbr, Line::Size1, Line::Size2, Line::ListNo, Line::Merrow})
        EXPECT_EQ(StoredLine(id)[column], elbow[column]);
}

TEST_F(LineCheckTest, LooseMaterialIsLookedForAtTheLooseWarehouse) {
    job.Marks().useLooseWarehouse = true;
    job.Marks().looseBranchIndex = db.Branches().BranchSortOrder("2588");
    // The same fitting is flagged as loose material and passes on a piece of pipe, so the loose
    // warehouse counts for the first alone.
    EXPECT_THAT(Problems(StoredLine(AddItem("EIC 1"))), ElementsAre("BadBranch"));
    EXPECT_THAT(Problems(StoredLine(AddPipe("1", "5", "EIC 1"))), IsEmpty());
}

TEST_F(LineCheckTest, OutletsFollowWhenTheFittingBeforeThemChanges) {
    const int id = AddPipe("2", "10");
    job.Command([&] {
        job.lines.Set(Line::Welds, true);
        job.lines.Post();
        Row& outlet = job.outlets.Append();
        outlet.Set(Outlets::LineID, id);
        outlet.Set(Outlets::SortOrder, 1);
        outlet.Set(Outlets::Feet, 2);
        // The columns are set directly and not typed, so the outlet is marked as changed as a
        // whole before it is posted.
        job.outletChanges.SetOnly(OutletColumn::Whole);
        job.outlets.Post();
    });
    Type(Line::Abbr, "EC");
    EXPECT_EQ(job.outlets.Current().Trimmed(Outlets::Running), "2-0");
    // The new elbow moves only the centre dimension, by its 1.5 takeout; the outlet stays 2-0 from
    // the cut end.
    EXPECT_EQ(job.outlets.Current().Trimmed(Outlets::RunningCC), "2-1.5");
}

TEST_F(LineCheckTest, ABatchWarnsOnceOfHangersThatCarryAFitting) {
    job.Marks().batchUpdate = true;
    // One prompt is expected for two hangers: the second gets its flag without another message.
    prompts.Expect("Hanger Abbreviations can not have a combined item");
    for (int hanger = 0; hanger < 2; ++hanger)
        EXPECT_TRUE(StoredLine(AddLineWith({{Line::Abbr, "HRR"}, {Line::AddFitFromID, 99}}))[Line::BadAbbr]);
}

// A shop that marks its by-the-foot rod as hanger material counts typed rod as a hanger only while its option says
// so; a hanger assembly is one either way.
TEST_F(LineCheckTest, ARodMarkedAsHangerIsAHangerOnlyWhileTheOptionSaysSo) {
    EditCatalogue("UPDATE Abbr SET Hanger = True WHERE Abbr = 'ATRF'");
    for (const bool rodIsHanger : {false, true}) {
        context.report.rodAbbrIsHanger = rodIsHanger;
        EXPECT_EQ(StoredLine(AddItem("ATRF .38 120"))[Line::Hanger], rodIsHanger) << rodIsHanger;
        EXPECT_TRUE(StoredLine(AddItem("HRR 1 12"))[Line::Hanger]) << rodIsHanger;
    }
}

TEST_F(LineCheckTest, CarriesInchesAndKnowsACloseNipple) {
    const int id = AddPipe("1", "3-11.5");
    EXPECT_EQ(CutLength(StoredLine(id)), "3-11.5");
    // The 3 feet stay, so the piece is 36 + 12.5 = 48.5 inches, and the twelve inches are carried
    // into the feet.
    Type(Line::sInch, "12.5");
    EXPECT_EQ(CutLength(StoredLine(id)), "4-0.5");
    // CLO in place of the inches stands for a close nipple, whose length comes from the pipe size:
    // 2 inches for size 1.
    EXPECT_NEAR(StoredLine(AddPipe("1", "0-CLO"))[Line::Inches], 2, 0.001);
}

TEST_F(LineCheckTest, ARodsSizeAndLengthFollowEachOtherInEveryEntryMode) {
    for (const bool metric : {false, true}) {
        for (const bool centres : {false, true}) {
            SCOPED_TRACE(testing::Message() << "metric " << metric << ", centres " << centres);
            // The item text gives the rod in inches, so it is added before millimetres are
            // switched on.
            job.Marks().metric = false;
            job.Marks().lengthsCC = centres;
            const int id = AddItem("ATRF .38 12");
            job.Marks().metric = metric;

            // The second size of a rod is its length: 30 inches is 2-6. In the other direction 760
            // mm is 29.92 inches and has to come out as 30.
            metric ? Type(Line::MetSize2, "760") : Type(Line::Size2, "30");
            // An edit that has nothing to do with the length checks the line once more, when size
            // and length must still agree.
            Type(Line::Qty, 2);
            Row rod = StoredLine(id);
            EXPECT_EQ(rod[Line::Size2], "30");
            EXPECT_EQ(CutLength(rod), "2-6");
            EXPECT_EQ(CentreLength(rod), "2-6");
            EXPECT_EQ(rod[Line::MetLen], "760");

            if (metric)
                Type(centres ? Line::MetLenCC : Line::MetLen, "1065");
            else
                Type(centres ? Line::FeetCC : Line::Feet, 3);
            Type(Line::Qty, 3);
            rod = StoredLine(id);
            EXPECT_EQ(rod[Line::Size2], "42");
            EXPECT_NEAR(rod[Line::Inches], 42, 0.001);
        }
    }
}

TEST_F(LineCheckTest, NoRodOrPieceChangesItsLengthWhenCheckedInMillimetres) {
    job.Command([&] {
        // Counting in half inches covers lengths from 2 to 60 inches. For 51 halves the pipe text
        // is 51 / 24 = 2 feet and 3 / 2 = 1.5 inches, so 2-1.5; the empty item stands for that
        // pipe.
        for (int halves = 4; halves <= 120; ++halves) {
            const QString inches = QString::number(halves / 2.0);
            for (const QString& item : QStringList{"ATRF .38 " + inches, "HBR 2 " + inches, ""}) {
                job.Marks().metric = false;
                item.isEmpty() ? AddPipe("2", QString("%1-%2").arg(halves / 24).arg(halves % 24 / 2.0), "EC 2")
                               : AddItem(item);
                job.Marks().metric = true;
                // Posted twice, because a length rounded to millimetres by the first check could
                // be read back as the input of the second.
                PostWholeLine(job);
                PostWholeLine(job);
                ASSERT_NEAR(job.lines[Line::Inches], halves / 2.0, 0.001) << item.toStdString();
            }
        }
    });
}

TEST_F(LineCheckTest, ALengthTypedOnAPipeDoesNotWipeTheNextRod) {
    AddPipe("1", "3");
    // This notes Feet as a changed column. If that still held for the next line, the rod's empty
    // feet could count as typed and override the 30 inches of its size.
    Type(Line::Feet, 4);
    const Row rod = StoredLine(AddItem("ATRF .38 30"));
    EXPECT_EQ(CutLength(rod), "2-6");
    EXPECT_EQ(rod[Line::EndOp], "");
    EXPECT_EQ(rod[Line::SizeP], "");
}

TEST_F(LineCheckTest, AReducingFittingIsBulledOnlyOnItsSmallerEnd) {
    // The pipe is size 1, so it goes into the smaller end of the 2 x 1 elbow. On a pipe of size 2
    // even a typed BULL is taken out again.
    EXPECT_EQ(StoredLine(AddPipe("1", "5", "ERC 2 1"))[Line::Size4], "BULL");
    EXPECT_EQ(StoredLine(AddPipe("2", "5", "ERC 2 1 .5 BULL"))[Line::Size4], "");
}

TEST_F(LineCheckTest, AThreadedFarEndGetsTheUsualTakeoutUntilTheFittingsChange) {
    AddGroup("PD4021", "TT");
    // The second, equal piece shows that the default does not depend on the line before being
    // different.
    for (int piece = 0; piece < 2; ++piece)
        EXPECT_EQ(StoredLine(AddPipe("2", "5", "CAPC 2"))[Line::TakeoutType], "90/Tee") << piece;
    const Row zero = StoredLine(AddLineWith({{Line::SizeP, "2"}, {Line::Abbr, "EC"}, {Line::TakeoutType, "90/Tee"}}));
    EXPECT_EQ(zero[Line::TakeoutType], "") << "a piece without length has no far end";
}

TEST_F(LineCheckTest, APieceWithoutLengthKeepsItsLengthColumnsOnlyUnderALabel) {
    const Fields none = {{Line::SizeP, "2"}, {Line::Feet, 0}, {Line::sInch, "0"}};
    const Row bare = StoredLine(AddLineWith(none));
    EXPECT_TRUE(bare.IsNull(Line::Feet));
    EXPECT_EQ(bare[Line::sInch], "");

    Fields labelled = none;
    labelled.emplace_back(Line::Label, "7");
    const Row kept = StoredLine(AddLineWith(labelled));
    EXPECT_EQ(kept[Line::Feet], 0);
    EXPECT_EQ(kept[Line::sInch], "0");

    // Index 1 is the Feet entry of the list above, so the order of its entries matters here.
    labelled[1].second = -1;
    EXPECT_TRUE(StoredLine(AddLineWith(labelled)).IsNull(Line::Feet)) << "a negative length is never kept";
}

TEST_F(LineCheckTest, ItemsAreTheCataloguesOrFlagged) {
    const auto typeDescription = [&](const QString& text) {
        Type(Line::Desc, text);
        // Posting the whole line makes the typed text go through a check of every column, not just
        // of its own.
        job.Command([&] { PostWholeLine(job); });
    };
    const int id = AddPipe("2", "5", "EC 2");
    typeDescription("my elbow");
    EXPECT_NE(StoredLine(id)[Line::Desc], "my elbow") << "a catalogue item has the catalogue's description";
    Type(Line::Abbr, "A");
    EXPECT_EQ(StoredLine(id)[Line::Abbr], "A");
    EXPECT_TRUE(StoredLine(id)[Line::BadAbbr]);
    // An emptied abbreviation is stored as NF, in Abbr0 too, and the size of the old fitting goes
    // with it. An unknown one such as A is kept and flagged.
    Type(Line::Abbr, "");
    const Row none = StoredLine(id);
    EXPECT_EQ(none[Line::Abbr] + "|" + none[Line::Abbr0] + "|" + none[Line::Size1], "NF|NF|");

    const int odd = AddItem("?77 2");
    typeDescription("Odd tee");
    EXPECT_EQ(StoredLine(odd)[Line::Desc], "Odd tee");

    EXPECT_EQ(StoredLine(AddPipe("2", "5", "ERC 2 7"))[Line::ListNo], "") << "no such size";
    AddGroup("LOOSE PICKS");
    EXPECT_EQ(StoredLine(AddPipe("2", "5", "PD4021 2"))[Line::NoSizes], 1);
}

TEST_F(LineCheckTest, FlagsWhatIsWrongWithAPiece) {
    // Rows that end in false show the near side of a limit: a 2 inch piece is short at 0-2 but not
    // at 0-3. For size 4 with grooved ends, 0-5 earns the warning alone, while 0-2.5 is a bad
    // length. The reducing elbow 2 x 1.5 has no end for a pipe of size 1; the 2 x 1 has.
    const struct {
        const char *pipe, *endOp, *size, *length, *item, *flag;
        bool set = true;
    } cases[] = {
        {"PD4021", "TT", "2", "22", "", "BadLength"},
        {"PD4021", "TT", "1", "5", "ERC 2 1.5", "BadSizeP"},
        {"PD4021", "TT", "2", "5", "ERC 2 7", "BadAbbrSizeCombo"},
        {"PD4021", "GG", "2", "5", "EC 2", "BadEndOp"},
        {"PD1021", "TT", "2", "5", "", "BadEndOp"},
        {"PD4021", "TT", "1", "5", "ERC 2 1", "BadSizeP", false},
        {"PD4021", "GG", "4", "0-7", "", "BadLengthWarning"},
        {"PD4021", "GG", "4", "0-5", "", "BadLengthWarning"},
        {"PD4021", "GG", "4", "0-5", "", "BadLength", false},
        {"PD4021", "GG", "4", "0-2.5", "", "BadLength"},
        {"PD4021", "GT", "2", "0-2", "", "ShortLength"},
        {"PD4021", "GT", "2", "0-3", "", "ShortLength", false},
        {"PD4021", "TT", "", "5", "", "BadSizeP"},
    };
    for (const auto& piece : cases) {
        // Each case gets a group of its own, since the pipe and the end type come from the group.
        AddGroup(piece.pipe, piece.endOp);
        EXPECT_EQ(StoredLine(AddPipe(piece.size, piece.length, piece.item)).Get(piece.flag).ToBool(), piece.set)
            << piece.flag << " of " << piece.length << " " << piece.item;
    }
    AddGroup();
    // The longest piece that passes here is 21 feet; the first case above is flagged at 22.
    EXPECT_THAT(Problems(StoredLine(AddPipe("2", "21"))), IsEmpty());
}

TEST_F(LineCheckTest, WarnsOfShortStainlessAndRefusesARodLongerThanStock) {
    for (const auto& [finish, warned] : {std::pair{"Stainless", true}, {"Black", false}}) {
        AddGroup("PD4021", "TT", {{PipeGroup::Finish, finish}});
        // The same 8 inches pass in black pipe, so the finish decides.
        EXPECT_EQ(StoredLine(AddPipe("2", "0-8"))[Line::BadLengthWarning], warned) << finish;
    }
    EXPECT_FALSE(StoredLine(AddItem("ATRF .38 120"))[Line::BadSize2]);
    EXPECT_TRUE(StoredLine(AddItem("ATRF .38 150"))[Line::BadSize2]) << "nobody cuts it from a shorter rod";
}

TEST_F(LineCheckTest, AnUnknownItemMarksItsGroupUntilTheLastOneIsCorrected) {
    const int group = AddGroup();
    const int first = AddPipe("2", "5", "ZZZ 2");
    const int second = AddPipe("2", "5", "ZZZ 2");
    EXPECT_THAT(Problems(StoredLine(first)), Contains("BadAbbr"));

    Type(Line::Abbr, "EC");
    Type(Line::EndOp, "TG");
    EXPECT_THAT(Problems(StoredLine(second)), IsEmpty());
    // The first line still has its unknown item. A group flag may go only when no other line needs
    // it, so correcting one line has to look at the rest.
    EXPECT_TRUE(StoredGroup(group)[PipeGroup::BadAbbr]);

    GoToLine(first);
    // The end type is changed while the item is unknown and again once it is known, so the flags
    // have to follow both columns in either order.
    Type(Line::EndOp, "GG");
    Type(Line::Abbr, "EC");
    Type(Line::EndOp, "GP");
    EXPECT_TRUE(StoredLine(first)[Line::BadEndOp]) << "a screwed elbow on a groove";
    Type(Line::EndOp, "TT");
    EXPECT_THAT(Problems(StoredGroup(group)), IsEmpty());
}

TEST_F(LineCheckTest, RandomPipeBelongsInALooseGroup) {
    const int typed = AddPipe("2", "5");
    prompts.Expect("Random Pipe can only be in a Loose Pipe Group");
    Type(Line::Abbr, "PD4021");
    EXPECT_EQ(StoredLine(typed)[Line::Abbr], "NF");

    // In a batch the pipe code is not refused but turned into a piece of pipe: the item's size
    // becomes the pipe size, the length is 21-0 and the item itself becomes NF.
    job.Marks().batchUpdate = true;
    const Row converted = StoredLine(AddItem("PD4021 2"));
    EXPECT_EQ(converted[Line::SizeP], "2");
    EXPECT_EQ(CutLength(converted), "21-0");
    EXPECT_EQ(converted[Line::Abbr0], "NF");

    AddGroup("LOOSE PICKS");
    const Row loose = StoredLine(AddPipe("2", "5", "PD4021 2"));
    EXPECT_EQ(loose[Line::Abbr], "PD4021");
    // In a loose group the pipe is the item, so the 5 feet typed with it are dropped.
    EXPECT_TRUE(loose.IsNull(Line::Feet));
}

TEST_F(LineCheckTest, AStrayDigitIsNoItem) {
    const int id = AddPipe("2", "5", "EC 2");
    Type(Line::Abbr, "5");
    EXPECT_EQ(StoredLine(id)[Line::Abbr], "NF");
    // The size belonged to the elbow that the digit replaced, so it goes too.
    EXPECT_EQ(StoredLine(id)[Line::Size1], "");
    EXPECT_THAT(sounds.played, ElementsAre("InValid.wav"));
}

TEST_F(LineCheckTest, ExtraItemsMayBeAnythingButPipe) {
    const int group = AddGroup("EXTRA ITEMS");
    const int id = AddItem("WHATNOT 7");
    EXPECT_THAT(Problems(StoredLine(id)), IsEmpty());
    EXPECT_THAT(Problems(StoredLine(AddPipe("2", "0", "EC 2"))), ElementsAre("BadSizeP"));
    // The pipe is still the current line here. Its length has to keep the group flagged after a
    // further item that passes has been added.
    Type(Line::Feet, 2);
    AddItem("WIDGET");
    EXPECT_TRUE(StoredGroup(group)[PipeGroup::BadLength]);
}

TEST_F(LineCheckTest, SuspendedChecksStoreTheLineAsTyped) {
    const int id = AddPipe("2", "5");
    job.Marks().suspendRecordChecks = true;
    Type(Line::Abbr, "ZZZ");
    EXPECT_THAT(Problems(StoredLine(id)), Not(Contains("BadAbbr")));
    // The noted changes are used up although nothing was checked. Left over, they would count
    // against whichever line is posted next.
    EXPECT_TRUE(job.lineChanges.IsEmpty());
}

TEST_F(LineCheckTest, AGroupGetsItsDefaultsAndItsOwnFlags) {
    const Row plain = StoredGroup(AddGroup("", ""));
    EXPECT_EQ(plain[PipeGroup::Color], "NONE");
    for (const auto& column : {PipeGroup::PipeCode, PipeGroup::PipeDesc, PipeGroup::EndOp, PipeGroup::OutletType})
        EXPECT_NE(plain[column], "") << column.Name().toStdString();
    // The group has no lines: a pipe code and an end type that do not go together are flagged on
    // the group itself.
    EXPECT_THAT(Problems(StoredGroup(AddGroup("PD1021", "TT"))), ElementsAre("BadEndopPipeCode"));
    EXPECT_THAT(Problems(StoredGroup(AddGroup("NOSUCH"))), Contains("BadBranchPipeCode"));
}

}  // namespace
}  // namespace korvel
