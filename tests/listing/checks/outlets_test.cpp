/*
 * Checks the outlets welded on a pipe: their running dimensions, the rest to the pipe's end and
 * the flags that pass from an outlet to its line and group. Weld and TypeOutlet enter outlets on
 * the current line, each with its distance from the outlet before. CalcOutletRun adds these up
 * along the pipe, and for an outlet ID of 0 it covers the whole line. Later tests follow runs that
 * wait until the line is free, runs that cannot be stored, and the steps written to the time log.
 */
#include <QRegularExpression>

#include "core/run_flags.h"
#include "core/time_logs.h"
#include "data/cutting/running_lengths.h"
#include "kit/welded_job.h"
#include "listing/checks/outlet_check.h"
#include "listing/checks/pending_runs.h"
#include "listing/job/job_view.h"
#include "listing/structure/deletes.h"
#include "platform/db/data_set.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using enum OutletColumn;
using OutletsTest = WeldedJobTest;

TEST_F(OutletsTest, ThreeOutletsGetRunningDimensionsAndADuplicateMarksOutletLineAndGroup) {
    const int main = AddPipe("4", "21-0");
    const int group = job.groups[PipeGroup::ID];
    Weld("2-6");
    const int second = Weld("8-0");
    Weld("4-3.5");
    // The distances add up to 30, 126 and 177.5 inches. The pipe is 252 long, so 74.5 is left, the
    // 6-2.5 shown on the last outlet.
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 2-6|10-6|14-9.5");
    EXPECT_EQ(OutletTexts(main, Outlets::Inch), "30|126|177.5");
    EXPECT_EQ(OutletTexts(main, Outlets::Comment), "||To end:  6-2.5");
    EXPECT_EQ(StoredOutlet(second)[Outlets::Desc], "Threaded Outlet");
    EXPECT_FALSE(StoredLine(main)[Line::BadOutlets] || StoredLine(main)[Line::BadNCOutlets]);
    EXPECT_FALSE(StoredGroup(group)[PipeGroup::BadOutlet]);

    // No distance puts it on the third outlet, with the same orientation. The message takes the
    // place of the rest to the end, which returns once the orientation differs.
    const int twin = Weld("0-0");
    EXPECT_EQ(Problems(StoredOutlet(twin)), QStringList{"DupOrien"});
    EXPECT_EQ(StoredOutlet(twin)[Outlets::MetCommentCC], "Duplicate Orien");
    EXPECT_TRUE(StoredLine(main)[Line::BadOutlets]);
    EXPECT_TRUE(StoredGroup(group)[PipeGroup::BadOutlet]);

    TypeOutlet({Orien}, {{Outlets::Orien, "3"}});
    EXPECT_EQ(OutletTexts(main, Outlets::Comment), "|||To end:  6-2.5");
    EXPECT_FALSE(StoredLine(main)[Line::BadOutlets]);
    EXPECT_FALSE(StoredGroup(group)[PipeGroup::BadOutlet]);
}

TEST_F(OutletsTest, EighthsAddUpExactlyOverALongRun) {
    context.fractionMode = FractionMode::Eighth;
    // Sixteen times 12.125 is 194 inches, or 16-2, and sixteen times 12.375 is 198, or 16-6. A sum
    // rounded at each outlet to less than an eighth would drift away from these.
    for (const auto& [distance, last] : {std::pair{"1-0.125", "16-2"}, {"1-0.375", "16-6"}}) {
        const int main = AddPipe("4", "21-0");
        int outlet = 0;
        for (int count = 0; count < 16; ++count)
            outlet = Weld(distance);
        EXPECT_EQ(StoredOutlet(outlet)[Outlets::Running], last);
        // Measuring the line again from its first outlet must give what adding them one by one
        // gave.
        CalcOutletRun(job, 0, main);
        EXPECT_EQ(StoredOutlet(outlet)[Outlets::Running], last);
    }
}

TEST_F(OutletsTest, TheLabelsAndTheFabricationReportFindTheOutletsWhereTheListingPutThem) {
    // Both measure a piece's outlets again before they print it; what they find goes back into the job.
    for (const auto& [mode, distance] : {std::pair{FractionMode::Eighth, "1-0.125"},
                                         {FractionMode::Sixteenth, "1-0.1875"},
                                         {FractionMode::Half, "2-3.5"}}) {
        SCOPED_TRACE(distance);
        context.fractionMode = mode;
        // The longest run is 16 times 2-3.5, or 36-8, so a pipe of 40 feet holds it.
        const int main = AddPipe("4", "40-0");
        for (int count = 0; count < 16; ++count)
            Weld(distance);
        const auto positions = [&] {
            return QStringList{OutletTexts(main, Outlets::Running), OutletTexts(main, Outlets::Comment),
                               OutletTexts(main, Outlets::MetRunning), OutletTexts(main, Outlets::MetComment)};
        };
        const QStringList listed = positions();
        // Cleared first, so that the flag tells whether this one calculation changed anything.
        context.flags.reportDataChanged = false;
        // Each running dimension builds on the one before, so the rows have to come in their order
        // along the pipe.
        DataSet outlets(job.file, "SELECT * FROM Outlets WHERE LineID = ? ORDER BY SortOrder, ID", {main});
        CalcRunningLengths(context, *job.FindLine(main), outlets);
        EXPECT_EQ(positions(), listed);
        EXPECT_FALSE(context.flags.reportDataChanged);
    }
}

TEST_F(OutletsTest, TheLabelsKeepTheMillimetresOfAMetricPipeCentreToCentre) {
    context.fractionMode = FractionMode::Half;
    job.header.Edit();
    job.header.Set(JobHeader::Metric, true);
    job.header.Post();
    const int main = AddPipe("4", "21-0");
    job.Marks().metric = job.Marks().lengthsCC = true;
    // With a takeout of 1.5 the centre and cut dimensions differ, so a mix-up of the two would
    // show.
    job.lines.Update(job.lines.CurrentId(), [](Row& line) { line.Set(Line::AbbrTakeoutLength, 1.5); });
    for (int count = 0; count < 3; ++count) {
        AddOutlet(job, Placement::Append);
        TypeOutlet({Length, Orien, Outlet, Size},
                   {{Outlets::MetLenCC, "1000"}, {Outlets::Orien, "1"}, {Outlets::Outlet, "P"}, {Outlets::Size, "1"}});
    }
    // 1000 mm is 39.37 inches, or 39.5 to the nearest half, which is 1003 mm. Millimetres worked
    // out again from the inches would no longer end in 3000.
    EXPECT_EQ(OutletTexts(main, Outlets::MetRunningCC), "1000|2000|3000");
    DataSet outlets(job.file, "SELECT * FROM Outlets WHERE LineID = ? ORDER BY SortOrder, ID", {main});
    CalcRunningLengths(context, *job.FindLine(main), outlets);
    EXPECT_EQ(OutletTexts(main, Outlets::MetRunningCC), "1000|2000|3000");
}

TEST_F(OutletsTest, TheOutletThatBecomesTheFirstAllowsForTheTakeout) {
    job.Marks().lengthsCC = true;
    const int main = AddPipe("2", "10-0", "EC 2");
    const int first = Weld("2-0");
    const int second = Weld("3-0");
    GoToId(job.outlets, first);
    prompts.Expect("Delete Outlet", Answer::Yes);
    DelOutlet(job);
    // The second outlet was 3-0 from the first and had no takeout in it. Now it is measured from
    // the elbow, so its centre distance gains 1.5 while the cut distance stays 3-0.
    EXPECT_EQ(CentreLength(StoredOutlet(second)), "3-1.5");
    job.Command([&] { CheckLineInternals(job, main); });
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 3-0");
}

TEST_F(OutletsTest, ARunFromTheMiddleSeesTheEarlierOutlets) {
    const int main = AddPipe("4", "21-0");
    Weld("2-0", "1");
    Weld("0-0", "2");
    // All three outlets are at 2-0, with orientations 1, 2 and 2. A run that begins at the third
    // has to know the orientations of every outlet at that place, not just of the first.
    const int third = Weld("0-0", "2");
    EXPECT_TRUE(StoredOutlet(third)[Outlets::DupOrien]) << "it clashes with the second, not the first";
    // These two are in order themselves. Their runs begin behind the clash but still have to count
    // it for the flag on the line.
    Weld("3-0");
    Weld("3-0");
    EXPECT_TRUE(StoredLine(main)[Line::BadOutlets]) << "a later outlet does not clear it";
}

TEST_F(OutletsTest, OutletsNearOrBeyondAnEndAreFlagged) {
    // The pipe is 5-0 long. In the second case 1-0 and 3-11 end one inch short of it, which is too
    // close but still measurable; in the third, 1-0 and 4-0 reach the end, so the rest is unknown
    // and the outlets are bad.
    const struct {
        QString first, second, comments;
        bool bad, tooClose;
    } cases[] = {
        {"0-1", "2-0", "Too Close|To end:  2-11", false, true},
        {"1-0", "3-11", "|To end:  0-1", false, true},
        {"1-0", "4-0", "|To end: Unknown", true, true},
        {"5-0", "1-0", "At End of Pipe|To end: Unknown", true, true},
    };
    for (const auto& each : cases) {
        const int pipe = AddPipe("4", "5-0");
        Weld(each.first);
        Weld(each.second);
        // The flags are read after a run over the whole line, so they do not depend on what the
        // single adds left behind.
        CalcOutletRun(job, 0, pipe);
        EXPECT_EQ(OutletTexts(pipe, Outlets::Comment), each.comments);
        EXPECT_EQ(StoredLine(pipe)[Line::BadOutlets], each.bad) << each.comments;
        EXPECT_EQ(StoredLine(pipe)[Line::BadNCOutlets], each.tooClose) << each.comments;
    }
}

TEST_F(OutletsTest, AnOutletExactlyAtTheBranchsMinimumFromAnEndPasses) {
    context.job.minWeld6 = true;
    const int pipe = AddPipe("4", "3-0");
    // The distances add up to 30 of the 36 inches, which leaves exactly 6 at the far end as at the
    // near one. Rounded up to half inches they would make 30.5, and the last outlet would fail.
    for (const char* distance : {"0-6", "0-7.25", "0-8.25", "0-8.5"})
        Weld(distance);
    EXPECT_FALSE(StoredLine(pipe)[Line::BadNCOutlets]);
}

TEST_F(OutletsTest, MillimetresAddUpAndALongRestKeepsItsDigits) {
    const int main = AddPipe("4", "40-0");
    Weld("0-10");
    Weld("1-0");
    CalcOutletRun(job, 0, main);
    // 10 inches is 254 mm and 22 inches is 558.8, shown as 559: running dimensions are not held to
    // steps of 5.
    EXPECT_EQ(OutletTexts(main, Outlets::MetRunning), "254|559");
    // The pipe's 12192 mm count as 12190, to the nearest 5, and less 559 they leave 11631.
    EXPECT_EQ(OutletTexts(main, Outlets::MetComment), "|To end: 11631");
}

TEST_F(OutletsTest, OnlyTheFirstDistanceAllowsForTheFittingsTakeout) {
    const int main = AddPipe("4", "21-0");
    const int first = Weld("2-14");
    // Fourteen inches are more than a foot, so 2-14 is stored as 3-2.
    EXPECT_EQ(CutLength(StoredOutlet(first)), "3-2");
    job.lines.Update(job.lines.CurrentId(), [](Row& line) { line.Set(Line::AbbrTakeoutLength, 1.5); });
    job.Marks().lengthsCC = true;

    TypeOutlet({Inch}, {{Outlets::FeetCC, 2}, {Outlets::sInchCC, "1"}});
    // From the centre 2-1 is 25 inches; less the takeout of 1.5 it is 23.5, or 1-11.5. That is
    // 596.9 mm, stored as 595.
    EXPECT_EQ(CutLength(StoredOutlet(first)), "1-11.5");
    EXPECT_EQ(OutletTexts(main, Outlets::MetLen), "595");

    job.Marks().metric = true;
    TypeOutlet({Length}, {{Outlets::MetLenCC, "255"}});
    // The takeout of 1.5 inches counts as 40 mm here: 255 less 40 is 215, which is 8.46 inches and
    // stored as 8.5.
    EXPECT_EQ(StoredOutlet(first)[Outlets::MetLen], "215");
    EXPECT_EQ(CutLength(StoredOutlet(first)), "0-8.5");

    job.Marks().metric = false;
    // Measured from outlet to outlet, the second distance has no takeout in it, although centre
    // lengths are still on. The running centre dimensions are 8.5 + 1.5 = 10 inches and then 3-0
    // more.
    EXPECT_EQ(CutLength(StoredOutlet(Weld("3-0"))), "3-0");
    EXPECT_EQ(OutletTexts(main, Outlets::RunningCC), "0-10|3-10");
}

TEST_F(OutletsTest, ATypedRunningDimensionBecomesADistance) {
    const int main = AddPipe("4", "21-0");
    Weld("5-6");
    const int second = Weld("1-0");
    // The first outlet is at 5-6, so 12-3 leaves 6-9, and a bare 9 is read as feet and leaves 3-6.
    // A dimension before the first outlet would need a negative distance; it becomes 0-0 with a
    // sound.
    for (const auto& [typed, distance] :
         {std::pair{"12-3", "6-9"}, {"7 - 7 1/2", "2-1.5"}, {"9", "3-6"}, {"3-0", "0-0"}}) {
        job.outlets.Set(Outlets::Running, typed);
        OutletDimensions(job, main, second, RunningUnit::Imperial);
        EXPECT_EQ(CutLength(StoredOutlet(second)), distance);
    }
    EXPECT_EQ(sounds.played, QStringList{"InValid.wav"}) << "the last lies before the first outlet";
}

TEST_F(OutletsTest, TheTypeAndSizeAreCheckedAtTheBranch) {
    AddPipe("4", "21-0");
    const int id = Weld("2-0");
    TypeOutlet({Size, Orien}, {{Outlets::Size, ""}, {Outlets::Orien, "9"}});
    EXPECT_EQ(Problems(StoredOutlet(id)), (QStringList{"BadOrien", "BadSize"}));
    TypeOutlet({Outlet, Orien}, {{Outlets::Outlet, ""}, {Outlets::Orien, "1"}});
    EXPECT_EQ(Problems(StoredOutlet(id)), QStringList{"BadBranchOutlet"});

    SetWarehouse("2588");
    job.Marks().batchUpdate = true;
    TypeOutlet({Outlet, Size}, {{Outlets::Outlet, "G40"}, {Outlets::Size, "2"}});
    EXPECT_EQ(StoredOutlet(id)[Outlets::Outlet], "G");
    // At this warehouse the typed G40 is exchanged for G, and Outlet0 keeps what was typed.
    EXPECT_EQ(StoredOutlet(id)[Outlets::Outlet0], "G40");
}

TEST_F(OutletsTest, ItsItemIsCompletedFlaggedAndRemoved) {
    const int main = AddPipe("4", "21-0");
    const int id = Weld("2-0");
    // Both ways of saying that there is no item have to empty the abbreviation and the list number
    // to null. The loop puts the plug back first, so the second way has something to remove.
    for (const QString none : {"", "NF"}) {
        TypeOutlet({Abbr, Size1}, {{Outlets::Abbr, "PLUGC"}, {Outlets::Size1, "1"}});
        EXPECT_EQ(Problems(StoredOutlet(id)), QStringList{});
        EXPECT_NE(StoredOutlet(id)[Outlets::ListNo], "");
        TypeOutlet({Abbr}, {{Outlets::Abbr, none}});
        EXPECT_TRUE(StoredOutlet(id).IsNull(Outlets::Abbr) && StoredOutlet(id).IsNull(Outlets::ListNo)) << none;
    }

    TypeOutlet({Abbr, Size1}, {{Outlets::Abbr, "PLUGC"}, {Outlets::Size1, "1"}});
    // Set directly, the empty abbreviation does not count as typed away, and the list number is
    // still there. Posting the whole outlet finds the item again from that number.
    job.outlets.Set(Outlets::Abbr, "");
    PostWholeOutlet(job);
    EXPECT_EQ(StoredOutlet(id)[Outlets::Abbr], "PLUGC") << "an import may give the list number alone";

    TypeOutlet({Abbr}, {{Outlets::Abbr, "PD4021"}});
    EXPECT_TRUE(StoredOutlet(id)[Outlets::BadAbbr]);
    EXPECT_TRUE(StoredLine(main)[Line::BadOutlets]);
}

TEST_F(OutletsTest, ASlipOnFlangeGetsTheOutletThatItNeeds) {
    AddPipe("6", "21-0");
    const int id = Weld("2-0");
    TypeOutlet({Abbr, Size, Size1}, {{Outlets::Size, "4"}, {Outlets::Abbr, "SOF"}, {Outlets::Size1, "4"}});
    EXPECT_EQ(StoredOutlet(id)[Outlets::Outlet], "B");
    EXPECT_EQ(sounds.played, QStringList{"InValid.wav"});
    EXPECT_EQ(Problems(StoredOutlet(id)), QStringList{});
    // The outlet stays as the flange made it, and an outlet of that type without its item is
    // flagged.
    TypeOutlet({Abbr}, {{Outlets::Abbr, ""}});
    EXPECT_EQ(Problems(StoredOutlet(id)), QStringList{"BadAbbr"});
}

TEST_F(OutletsTest, InsertingAndDeletingKeepTheOrderAndTheDimensions) {
    const int main = AddPipe("4", "21-0");
    const int first = Weld("2-0");
    Weld("3-0");
    GoToId(job.outlets, first);
    AddOutlet(job, Placement::InsertAfter);
    TypeOutlet({Length}, {{Outlets::Feet, 1}});
    // The new outlet is 1-0 behind the first. The last keeps its own distance of 3-0, now from the
    // new one, and so moves from 5-0 to 6-0.
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 2-0| 3-0| 6-0");

    prompts.Allow("Delete Outlet", Answer::Yes);
    GoToId(job.outlets, first);
    DelOutlet(job);
    EXPECT_EQ(OutletTexts(main, Outlets::SortOrder), "1|2");
    // With the first gone, the distances 1-0 and 3-0 count from the end of the pipe, and the sort
    // order closes up to 1 and 2.
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 1-0| 4-0");
    DelOutlet(job);
    DelOutlet(job);
    // Deleting the last outlet also takes the weld mark off the line; the next add sets it again.
    EXPECT_FALSE(StoredLine(main)[Line::Welds]);

    AddOutlet(job, Placement::Append);
    EXPECT_EQ(OutletTexts(main, Outlets::Comment), "To end: 21-0");
    EXPECT_TRUE(StoredLine(main)[Line::Welds] && StoredLine(main)[Line::BadOutlets]);

    AddItem("EC 2");
    prompts.Expect("ZERO LENGTH");
    // A line without length has no place for an outlet: the add is refused and gives 0 instead of
    // an ID.
    EXPECT_EQ(AddOutlet(job, Placement::Append), 0);
}

TEST_F(OutletsTest, ANewOutletIsOfTheGroupsKindOrOfTheOneItFollowsAsTheOptionSays) {
    AddGroup("PD4021", "TT", {{PipeGroup::OutletType, "G"}, {PipeGroup::OutletSize, "2"}});
    context.listing.optionsWarnTToutlets = true;
    const auto kind = [&](int id) {
        const Row outlet = StoredOutlet(id);
        return QStringList{outlet[Outlets::Outlet], outlet[Outlets::Size], outlet[Outlets::Orien]}.join(' ');
    };
    for (const bool takeFollowed : {true, false}) {
        context.listing.useCurrentOutlet = takeFollowed;
        AddPipe("4", "21-0");
        // Only the first outlet of a pipe with threaded ends is worth a warning.
        prompts.Expect("Warning: The pipe has an Endop value of TT.");
        const int first = AddOutlet(job, Placement::Append);
        EXPECT_EQ(sounds.played.back(), "Alert.wav");
        // There is no outlet to follow yet, so the first is of the group's kind under either
        // option, with orientation 1.
        EXPECT_EQ(kind(first), "G 2 1");
        // This makes the current outlet differ from the group's G 2 in each column compared, so
        // the next add shows which of the two it copied.
        TypeOutlet({OutletColumn::Orien, Outlet, Size},
                   {{Outlets::Orien, "3"}, {Outlets::Outlet, "P"}, {Outlets::Size, "1"}});
        EXPECT_EQ(kind(AddOutlet(job, Placement::Append)), takeFollowed ? "P 1 3" : "G 2 1") << takeFollowed;
    }
}

TEST_F(OutletsTest, RunsWaitWhileTheLineIsTypedAndAreThenMadeOnce) {
    struct : JobView {
        void RequestSketchRefresh() override { ++runs; }
        int runs = 0;
    } view;
    const int main = AddPipe("4", "21-0");
    const int outlet = Weld("2-0");
    // Changes the stored distance without starting a run, so the running dimension stays 2-0 until
    // one is made.
    job.outlets.Update(job.outlets.CurrentId(), [](Row& row) { row.Set(Outlets::Feet, 4); });
    job.lines.Edit();
    for (const auto& [outletId, lineId] : {std::pair{0, main}, {outlet, main}, {0, main}, {22, 99}, {22, 99}})
        CalcOutletRun(job, outletId, lineId);
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 2-0");

    job.lines.Cancel();
    job.AttachView(&view);
    job.Command([&] { ProcessPendingIds(job); });
    // The view is a local object, so it is detached before it goes out of scope.
    job.AttachView(nullptr);
    EXPECT_EQ(view.runs, 2);
    EXPECT_EQ(OutletTexts(main, Outlets::Running), " 4-0");
}

TEST_F(OutletsTest, ARunThatCannotBeStoredIsReportedOnce) {
    const int main = AddPipe("4", "21-0");
    Weld("2-0");
    job.outlets.Update(job.outlets.CurrentId(), [](Row& row) { row.Set(Outlets::Feet, 4); });
    job.Command([&] {
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        CalcOutletRun(job, 0, main);
        // The second run fails like the first, but the one prompt expected below has to do for
        // both. It comes with Settle, after the command is over.
        CalcOutletRun(job, 0, main);
    });
    prompts.Expect("running dimensions");
    Settle();
}

TEST_F(OutletsTest, AddingAnOutletLogsEachOfItsSteps) {
    const int main = AddPipe("4", "21-0");
    context.timeLogs.jobTimeLogOn = true;
    context.timeLogs.jobTimeLogPath = folder.Path("Mill.log");
    const int first = AddOutlet(job, Placement::Append);
    AddOutlet(job, Placement::Append);
    GoToId(job.outlets, first);
    AddOutlet(job, Placement::InsertAfter);

    // The steps of the adds, without the time of day and the checks' own lines.
    static const QRegularExpression kStep(
        R"(^\d+:\d\d:\d\d [AP]M(  Add new outlet.*|    addOutlet.*|    after.*|)"
        R"(    before.*|    up to.*|    change Line.*|    Set Welds.*|  Outlet added))");
    QStringList steps;
    for (const QString& line : QString::fromLatin1(folder.Read("Mill.log")).split("\r\n")) {
        // Taking the first group drops the time of day, and the cut at PGID drops the rest of that
        // text, so the steps can be compared as exact strings, leading spaces included.
        if (const auto match = kStep.match(line); match.hasMatch())
            steps << match.captured(1).section("   PGID", 0, 0);
    }
    const QString added = "  Add new outlet:    LineID: " + QString::number(main);
    const QStringList posted = {"    before SelectCurrent", "    up to Append", "    before post", "    after post"};
    const QStringList shown = {"    after requery", "    after Locates", "    after EnableControls", "  Outlet added"};
    const QString saved = "    addOutlet, SaveViewState:";
    // The three adds take different paths: the first finds a pipe without outlets and sets its
    // weld mark, the second goes behind an existing outlet, and the third makes room in between.
    // The later two have no distance and clash with an outlet already there, so they change
    // BadOutlets on the line instead.
    const QStringList expected = QStringList{added, saved} + posted + QStringList{"    Set Welds=True"} + shown +
                                 QStringList{added, saved, "    after Outlets.Prior (last else)"} + posted +
                                 QStringList{"    change Line BadOutlets"} + shown +
                                 QStringList{added, saved, "    after Execute(sSQL)"} + posted +
                                 QStringList{"    change Line BadOutlets"} + shown;
    EXPECT_EQ(steps, expected);
}

TEST_F(OutletsTest, TheTimeLogShowsWhereAnOutletsSaveAndItsRunSpentTheirTime) {
    const int main = AddPipe("4", "21-0");
    Weld("2-0");
    // Switched on after the first outlet, so that the log starts with the second.
    context.timeLogs.jobTimeLogOn = true;
    context.timeLogs.jobTimeLogPath = folder.Path("Mill.log");
    const int second = Weld("3-0");
    TypeOutlet({Abbr, Size1}, {{Outlets::Abbr, "PLUGC"}, {Outlets::Size1, "1"}});

    const QStringList lines = QString::fromLatin1(folder.Read("Mill.log")).split("\r\n");
    const auto at = [&](const QString& step) {
        // Gives the place of the first line that contains the text, or lines.size() when none
        // does; a result below lines.size() therefore means that the step was logged.
        return std::ranges::find_if(lines, [&](const QString& line) { return line.contains(step); }) - lines.begin();
    };
    EXPECT_LT(at("adsOutletsBeforePost, Begin"), at("adsOutletsBeforePost: After set of Bad fields"));
    EXPECT_LT(at("adsOutletsBeforePost: start of Bad checks"), at("adsOutletsBeforePost, Complete"));
    EXPECT_LT(at("Calculating outlets: DelayWeldChecks OFF; LastOriens in CalcOutletRun"), lines.size());
    EXPECT_LT(at("Calculating outlets: Check of adsOutlets.post"), at("Calculating outlets: Try statement"));
    EXPECT_LT(at("adsOutletsBeforePost: start of Bad checks w/Abbr"), lines.size());
    // %1 stands in the text twice, and the first arg puts the outlet's ID in both places.
    EXPECT_LT(at(QString("DelayWeldChecks OFF; Calc start with %1:   OutletID: %1 LineID: %2").arg(second).arg(main)),
              lines.size());
}

}  // namespace
}  // namespace korvel
