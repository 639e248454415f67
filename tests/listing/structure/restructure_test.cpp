// Cutting, moving, copying, combining and importing.
#include "listing/structure/restructure.h"

#include <random>

#include "data/catalogue/branches.h"
#include "kit/failing_writes.h"
#include "kit/welded_job.h"
#include "listing/aids/line_notes.h"
#include "listing/job/place.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/break_up_groups.h"
#include "listing/structure/combined_fittings.h"
#include "listing/structure/combining.h"
#include "listing/structure/cut_pipe.h"
#include "listing/structure/import_job.h"
#include "listing/structure/move_copy.h"

namespace korvel {
namespace {

// Each test builds a small job through the entry helpers, runs a restructuring command, and
// compares the stored tables as flat text. Two measures are kept apart: what a command should
// change is spelled out in the test, while ExpectSound recounts what must hold after it, such as
// group counters and paired links. WeldPlaces and Total catch pipe or outlets that get lost on the
// way.
class RestructureTest : public WeldedJobTest {
protected:
    // Typing the label relies on the new line still being the current one, so nothing may move the
    // cursor between the two calls.
    int Pipe(const QString& label, const QString& length, const QString& size = "2") {
        const int id = AddPipe(size, length);
        Type(Line::Label, label);
        return id;
    }
    // The command returns no id here, so the plug is found by rereading the pipe's own link from
    // the file. The pipe holds AddFitFromID and the plug answers with AddFitToID.
    int AddPlugTo(int lineId) {
        AddCombinedFittings(job, Scope::Selected({lineId}), {.abbr = "PLG", .size1 = "1"});
        return StoredLine(lineId)[Line::AddFitFromID];
    }
    /// "a,b|c,d"
    QString Texts(const QString& sql, const Params& params = {}) {
        // Rows are joined by a bar and columns by a comma, so two outlets read "1,0-2|2,0-6". A
        // query without rows gives an empty string, which tests use to say that nothing matched.
        QStringList rows;
        for (const Row& row : job.file.Query(sql, params)) {
            QStringList values;
            for (int column = 0; column < row.Columns()->Count(); ++column)
                values << row.At(column).ToText().trimmed();
            rows << values.join(',');
        }
        return rows.join('|');
    }
    QString InOrder(const QString& columns) { return Texts("SELECT " + columns + " FROM Line ORDER BY SortOrder"); }
    double Total(const QString& what) { return job.file.Scalar("SELECT SUM(" + what + ") FROM Line").ToDouble(); }
    // Leaves 4 inch PD4021 out of stock at the job's branch and names PD1021 as its secondary.
    // Both columns carry the branch in their name, so the job's own branch index must pick them.
    void StockFourInchOnlyAsThinWall() {
        const QString branch = db.Branches().BranchColumnOf(job.Marks().branchIndex);
        EditCatalogue("UPDATE Pipe SET Secondary" + branch + " = 'PD1021' WHERE Abbr = 'PD4021'");
        EditCatalogue("UPDATE Matl SET Branch" + branch + " = False WHERE Abbr = 'PD4021' AND Size1 = '4'");
    }
    void SaveCopy() { CopyDatabase(job.file, folder.Path("Other.job")); }
    // "Other.job" has nine characters, so chopping nine leaves the folder part of the path, and
    // the names are then looked up there. SaveCopy must have run first if "Other.job" is among
    // them.
    void Import(const QStringList& names) { ImportJobs(job, folder.Path("Other.job").chopped(9), names); }

    /// Where the shop will weld, in sixteenths along all the job's pipe laid end to end; last, that pipe's length.
    std::vector<int> WeldPlaces() {
        const auto sixteenths = [](double inches) { return qRound(inches * 16); };
        std::vector<int> places;
        int start = 0;
        for (const Row& line : job.file.Query("SELECT * FROM Line ORDER BY PipeID, SortOrder")) {
            for (const QString& running : OutletTexts(line[Line::ID], Outlets::Running).split('|', Qt::SkipEmptyParts))
                places.push_back(start + sixteenths(FeetInchesTextToInches(running.trimmed())));
            start += sixteenths(FeetInchesTextToInches(CutLength(line)));
        }
        // The closing total makes a changed overall length show even where no outlet has moved.
        places.push_back(start);
        return places;
    }

    /// The millimetres of every line, which lead in a metric job: its inches are only read from them.
    int JobMm() {
        int total = 0;
        // Quantities are not multiplied in, and a blank millimetre field counts as 0.
        for (const Row& line : job.file.Query("SELECT * FROM Line"))
            total += line.Trimmed(Line::MetLen).toInt();
        return total;
    }

    // Recounts from the lines what the groups store about them, so a command that moves or removes
    // lines without updating the counters fails here. A group without lines gets zeros from the
    // maps and must store zeros too.
    void ExpectSound() {
        std::map<int, int> counts, fittings, notes, marks;
        for (const Row& line : job.file.ReadTable("Line")) {
            ++counts[line[Line::PipeID]];
            fittings[line[Line::PipeID]] += line[Line::AddFitToID] > 0;
            notes[line[Line::PipeID]] += !line.Trimmed(Line::Note).isEmpty();
            marks[line[Line::PipeID]] += line[Line::Marked];
            // ASSERT leaves this function at the first line whose group is missing, but the
            // calling test goes on.
            ASSERT_TRUE(job.FindGroup(line[Line::PipeID]));
            EXPECT_EQ(line[Line::Welds], !job.OutletsOf(line[Line::ID]).empty());
            // A link must be answered from the other end: if a pipe names a plug in AddFitFromID,
            // that plug must name the pipe in AddFitToID. Zero means no link.
            for (const auto& [link, answer] :
                 {std::pair(Line::AddFitFromID, Line::AddFitToID), std::pair(Line::AddFitToID, Line::AddFitFromID)})
                EXPECT_TRUE(line[link] == 0 || StoredLine(line[link])[answer] == line[Line::ID]);
        }
        for (const Row& group : job.file.ReadTable("PipeGroup")) {
            EXPECT_EQ(group[PipeGroup::ChildCount], counts[group[PipeGroup::ID]]);
            EXPECT_EQ(group[PipeGroup::LineCombined], fittings[group[PipeGroup::ID]]);
            EXPECT_EQ(group[PipeGroup::LineNotes], notes[group[PipeGroup::ID]]);
            EXPECT_EQ(group[PipeGroup::LineMarked], marks[group[PipeGroup::ID]]);
        }
        // An outlet must belong to an existing line, which catches outlets left behind when their
        // line is removed.
        for (const Row& outlet : job.file.ReadTable("Outlets"))
            EXPECT_TRUE(job.FindLine(outlet[Outlets::LineID]) && !outlet[Outlets::BadTotLength]);
    }
};

TEST(CutPlan, CutsClearOfOutletsAndLabelsThePieces) {
    // Each case gives outlets as position and clearance, then the expected cuts in 600 inches with
    // pieces of at most 240. A cut at 240 is too near an outlet at 243, so it moves back to 243 -
    // 6 = 237. The next is counted from there, 237 + 240 = 477, not from the original plan.
    const std::pair<std::vector<OutletPlace>, std::vector<double>> cases[] = {
        {{}, {240, 480}},         {{{250, 6}}, {240, 480}},           {{{243, 6}}, {237, 477}},
        {{{478, 6}}, {240, 472}}, {{{233, 6}, {237, 6}}, {231, 471}}, {{{231, 6}, {237, 6}}, {225, 465}}};
    for (const auto& [outlets, cuts] : cases)
        EXPECT_EQ(PlanCuts(600, 240, outlets), cuts);

    using enum CutLabels;
    // DotNumbers goes on from a number already there, so "A12.3" is followed by "A12.4", while
    // DotNumbersAlways adds a new level and turns "7.3" into "7.3.1".
    const std::tuple<QString, CutLabels, std::vector<QString>> labels[] = {
        {"A12", DotNumbers, {"A12.1", "A12.2"}},
        {"A12.3", DotNumbers, {"A12.3", "A12.4"}},
        {"A12", LettersFromSecond, {"A12", "A12A"}},
        {"A12", DotLetters, {"A12.A", "A12.B"}},
        {"A12", Next, {"A12", "A13"}},
        {"7.3", DotNumbersAlways, {"7.3.1", "7.3.2"}}};
    for (const auto& [label, style, expected] : labels)
        EXPECT_EQ(LabelsOfPieces(label, 2, style), expected);
}

TEST_F(RestructureTest, CutsAWeldedMainAndEveryOutletKeepsItsPlace) {
    AddGroup("PD4021", "GT");
    const int main = Pipe("A1", "50-0", "4");
    // Distances are taken from the previous outlet, so these welds lie at 245, 249 and 540.5
    // inches along the main.
    for (const char* distance : {"20-5", "0-4", "24-3.5"})
        Weld(distance);
    Pipe("B", "5-0");
    job.Marks().lengthsCC = true;
    const QString coupling = CutFittingChoices(job, "GT").filter("Coupling").at(0).section(':', 0, 0).trimmed();
    CutPipe(job, Scope::Selected({main}), {.longest = 252, .fitting = coupling, .labels = CutLabels::DotNumbers});
    // A cut at 252 would be 3 inches from the outlet at 249, so it falls back to 243. The next is
    // at 495, leaving 105. Cut ends become G, and just the last piece keeps the T of the original
    // end.
    EXPECT_EQ(InOrder("Label, Inches, EndOp"), "A1.1,243,GG|A1.2,252,GG|A1.3,105,GT|B,60,GT");
    // Two cuts need two couplings, and they are carried by the pieces after the cuts, not by
    // separate lines.
    EXPECT_EQ(Texts("SELECT Label, Size1 FROM Line WHERE Abbr = ?", {coupling}), "A1.2,4|A1.3,4");
    // The first piece has no outlets left. The others restart their distances and order: 245 - 243
    // = 2 inches, 249 - 243 = 6, and 540.5 - 495 = 45.5, written 3-9.5.
    EXPECT_EQ(Texts("SELECT SortOrder, Running FROM Outlets"), "1,0-2|2,0-6|1,3-9.5");
    // The notice tells each piece as it is made, and the whole line once it is cut.
    for (const char* status : {"Pipe: 1", "Cut Pipe: 3", "Cut Pipe completed", "Collecting new data . ."})
        EXPECT_TRUE(progress.statuses.contains(status)) << status;
    ExpectSound();

    prompts.Expect("22 is longer than allowed for PD4021").Expect("0 is not usable");
    EXPECT_FALSE(AcceptCutLength(job, "22") || AcceptCutLength(job, "0"));
    // A plain number is read as feet, so "10.5" and "10-6" both give 126 inches.
    EXPECT_EQ(AcceptCutLength(job, "10-6"), 126);
    EXPECT_EQ(AcceptCutLength(job, "10.5"), 126);
}

TEST_F(RestructureTest, CutLengthsHoldInEveryUnitAndThroughAResynchronisation) {
    using enum FractionMode;
    std::mt19937 random(11);
    for (const FractionMode mode : {Half, Quarter, Eighth, Sixteenth}) {
        for (const QString entry : {"cut", "centres", "metric"}) {
            if (entry == "metric" && mode > Quarter)
                continue;  // Millimetres are stored too coarsely to bring an eighth back.
            SCOPED_TRACE(testing::Message() << int(mode) << " " << qPrintable(entry));
            const auto length = [&](int feet) {
                // The inches stay below 11. Four welds at up to 9 feet and 10 15/16 inches each
                // add up to less than 40 feet, so they fit on a pipe of at least 45.
                return QString("%1-%2").arg(feet).arg(InchesToText(static_cast<float>(random() % 176) / 16, mode));
            };
            const auto setMetric = [&](bool metric) {
                // The header in the file and the marks in memory must change together, and the
                // tests call ReSynch afterwards to bring the lines in step.
                job.header.Set(JobHeader::Metric, job.Marks().metric = metric);
                job.header.Post();
            };
            job.file.Execute("DELETE FROM PipeGroup");
            setMetric(false);
            ReSynch(job);
            context.fractionMode = mode;
            job.Marks().lengthsCC = entry == "centres";
            AddGroup();
            for (int count = 0; count < 3; ++count) {
                AddPipe("2", length(45), "EC 2");
                for (int welds = 0; welds < 4; ++welds)
                    Weld(length(1 + static_cast<int>(random() % 9)));
            }
            // Lengths are entered in feet and inches, so metric is switched on after entry. The
            // reference values are taken after the resynchronisation, so they already include what
            // the conversion does to them.
            setMetric(entry == "metric");
            ReSynch(job);
            const std::vector<int> places = WeldPlaces();
            const int millimetres = JobMm();
            CutPipe(job, Scope::All(), {.longest = 126, .fitting = "CC", .minDistFixed = random() % 2 == 0});
            EXPECT_EQ(WeldPlaces(), places);
            if (entry == "metric") {
                EXPECT_EQ(JobMm(), millimetres);
            }
            EXPECT_EQ(Texts("SELECT ID FROM Line WHERE Inches > 126 OR BadOutlets"), "");
            const QString onEachPiece = Texts("SELECT Running FROM Outlets ORDER BY LineID, SortOrder");
            ReSynch(job);
            // A metric pipe's pieces add up to its millimetres. Where those cannot also give back the inches of
            // every piece, the last piece's inches, read from its millimetres, may differ by a step.
            if (entry == "metric") {
                EXPECT_EQ(JobMm(), millimetres);
                EXPECT_EQ(Texts("SELECT Running FROM Outlets ORDER BY LineID, SortOrder"), onEachPiece);
            } else {
                EXPECT_EQ(WeldPlaces(), places);
            }
            ExpectSound();
        }
    }
}

TEST_F(RestructureTest, TheFirstPieceIsNotBlamedForTheOutletsOfTheOthers) {
    const int main = Pipe("A", "50-0", "4");
    for (const char* distance : {"1-6", "19-9", "24-0"})
        Weld(distance);
    CutPipe(job, Scope::All(), {.longest = 252});
    // The outlets lie at 18, 255 and 543 inches. The cut at 252 moves back to 249 to clear the
    // second, and 249 + 252 = 501 needs no move.
    EXPECT_EQ(InOrder("Inches"), "249|252|99");
    // The main's id stays with the first piece, whose one outlet is at 18 inches: 249 - 18 = 231,
    // or 19-3. Distances to the end must follow the new length.
    EXPECT_EQ(OutletTexts(main, Outlets::Comment), "To end: 19-3");
    EXPECT_EQ(Problems(StoredLine(main)) + Problems(job.groups.Current()), QStringList());
}

TEST_F(RestructureTest, AnOutletThatACutLeavesNearAnEndIsFlagged) {
    const int main = Pipe("A", "30-0", "4");
    Weld("19-5");
    Weld("0-4", "3");
    CutPipe(job, Scope::All(), {.longest = 240});
    // The outlets are at 233 and 237. Clearing the second puts the cut at 231, which leaves the
    // first 2 inches from the start of the next piece. The flag belongs on that piece, as the
    // first one has no outlets.
    EXPECT_EQ(InOrder("Inches"), "231|129");
    EXPECT_FALSE(StoredLine(main)[Line::Welds] || StoredLine(main)[Line::BadNCOutlets]);
    EXPECT_TRUE(StoredLine(LineIdsInScope(job, Scope::All()).back())[Line::BadNCOutlets]);
}

TEST_F(RestructureTest, MovesKeepTheOtherLinesInOrderAndCopiesLinkOnlyToCopies) {
    const int group = AddGroup();
    std::vector<int> ids;
    for (const char* label : {"A", "B", "C", "D", "E", "F"})
        ids.push_back(Pipe(label, "5-0"));
    // Dragging down onto E puts the three lines after it, in their own order.
    MoveLines(job, {ids[0], ids[1], ids[2]}, {group, ids[4]}, MovedBy::Drag);
    EXPECT_EQ(InOrder("SortOrder, Label"), "1,D|2,E|3,A|4,B|5,C|6,F");

    const int plug = AddPlugTo(ids[0]);
    UpdateRow(job.lines, ids[0], [](Row& line) { line.Set(Line::Price, 9); });
    CopyLines(job, ClipLines(job, {ids[0]}), {group}, MovedBy::Menu);
    // The plug was not on the clipboard, so the copy must not point to the original's plug. The
    // price is not carried over either.
    EXPECT_EQ(job.lines[Line::AddFitFromID], 0);
    EXPECT_EQ(job.lines[Line::Price], 0);
    CopyLines(job, ClipLines(job, {ids[0], plug}), {.newGroup = {{"Galvanized", "PD4021", "RED"}}}, MovedBy::Drag);
    // With pipe and plug copied together, the link leads to the new plug, whose id is higher than
    // the old one's.
    EXPECT_GT(job.lines[Line::AddFitFromID], plug);
    EXPECT_EQ(job.lines[Line::PipeFinish], "Galvanized");
    // The first group holds six pipes, the plug and the unlinked copy, which makes eight.
    EXPECT_EQ(Texts("SELECT SortOrder, ChildCount, LineCombined FROM PipeGroup"), "1,8,1|2,2,1");
    ExpectSound();
}

// Lines of one job are numbered through all its groups, and the groups' lines may lie in turns.
TEST_F(RestructureTest, AGroupCopiedOntoAnEmptyOneComesAfterTheLastLineOfTheJob) {
    AddGroup();
    Pipe("A1", "5-0");
    const int third = Pipe("A3", "5-0");
    const int copied = AddGroup();
    const int second = Pipe("B2", "5-0");
    // Interleaves the groups, so that the job's last line, number 3, is not in the group added
    // last. The copy must therefore get 4.
    UpdateRow(job.lines, third, [](Row& line) { line.Set(Line::SortOrder, 3); });
    UpdateRow(job.lines, second, [](Row& line) { line.Set(Line::SortOrder, 2); });
    const int empty = AddGroup();
    CopyPipeGroup(job, ClipPipeGroup(job, copied), empty);
    EXPECT_EQ(InOrder("Label, SortOrder"), "A1,1|B2,2|A3,3|B2,4");
    ExpectSound();
}

TEST_F(RestructureTest, CombinesOnlyLinesThatAreAlikeDownToTheirOutlets) {
    for (const auto& [label, orien] : {std::pair("A", "1"), {"A", "1"}, {"B", "1"}, {"A", "1"}, {"B", "3"}}) {
        Pipe(label, "10-0");
        Weld("2-0", orien);
    }
    CombineLikeItems(job, true);
    // With true, just neighbouring lines are merged, so the third A stays behind the B. With false
    // below, all three A lines meet, while the B lines stay apart because their outlets differ in
    // orientation.
    EXPECT_EQ(InOrder("Label, Qty"), "A,2|B,1|A,1|B,1");
    CombineLikeItems(job, false);
    Pipe("DR2", "3-0");
    EntryOrderViaLabel(job);
    EXPECT_EQ(InOrder("Label, Qty"), "A,3|DR2,1|B,1|B,1");  // A lone "A" counts as "AO".
    ExpectSound();
}

TEST_F(RestructureTest, FittingsWithoutAListNumberCombineOnlyWithTheSameItem) {
    for (const char* item : {"TC 2 2 1", "TC 2 2 1", "TC 2 2 2", "TRC 2 2 1", "TC 2 2 1"})
        AddItem(item);
    job.file.Execute("UPDATE Line SET ListNo = '', Label = 'X', [Desc] = 'Tee'");
    // The statement above went straight to the file, so the open lines must be read again before
    // the command works on them.
    job.lines.Requery();
    CombineLikeItems(job, true);
    EXPECT_EQ(InOrder("Abbr, Size3, Qty"), "TC,1,2|TC,2,1|TRC,1,1|TC,1,1");
    ExpectSound();
}

TEST_F(RestructureTest, AnImportedLinkWithoutItsPartnerIsCleared) {
    AddGroup();
    const int pipe = Pipe("A", "10-0");
    const int plug = AddPlugTo(pipe);
    const int alone = Pipe("B", "10-0");
    SaveCopy();
    // Breaks the link in the saved copy, not in the job. No line there has the id 9999.
    Connection(folder.Path("Other.job")).Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {9999, alone});
    Import({"Other.job"});
    // The database shows true as -1. B had the highest id before the import, so the higher ids are
    // the imported lines.
    EXPECT_EQ(Texts("SELECT Label, AddFitFromID > 0, AddFitToID > 0 FROM Line WHERE ID > ? ORDER BY ID", {alone}),
              "A,-1,0|A,0,-1|B,0,0");
    const int copy = job.file.Scalar("SELECT MIN(ID) FROM Line WHERE ID > ?", {alone}).ToInt();
    EXPECT_GT(StoredLine(copy)[Line::AddFitFromID], plug);
    ExpectSound();
}

TEST_F(RestructureTest, BreaksUpAGroupForASizeThatOnlyTheSecondaryPipeHas) {
    StockFourInchOnlyAsThinWall();
    AddGroup("PD4021", "GG", {{PipeGroup::Finish, "Black"}});
    Pipe("A", "5-0");
    AddPlugTo(Pipe("B", "5-0", "4"));
    AddGroup("PD4021", "GG", {{PipeGroup::Finish, "Black"}});
    Pipe("C", "5-0", "4");
    EXPECT_TRUE(BreakUpPipeGroups(job));
    // A keeps the old pipe code, while B moves to a group of its own and takes its plug along,
    // hence a count of 2. C's group ends up under the secondary code.
    EXPECT_EQ(Texts("SELECT SortOrder, PipeCode, Finish, ChildCount FROM PipeGroup ORDER BY SortOrder"),
              "1,PD4021,Black,1|2,PD1021,Black,2|3,PD1021,Black,1");
    EXPECT_FALSE(BreakUpPipeGroups(job));
}

TEST_F(RestructureTest, RandomJobsKeepTheirPipeThroughEveryCommand) {
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        const int group = AddGroup();
        std::vector<int> ids;
        for (int count = 0; count < 5; ++count) {
            // Pipes are at least 30 feet long and carry at most three welds of up to 8-11 each, so
            // the outlets fit. Three possible labels make it likely that some lines can be
            // combined.
            ids.push_back(Pipe(QString::number(random() % 3), QString::number(30 + random() % 30) + "-3.25"));
            for (auto welds = random() % 4; welds > 0; --welds)
                Weld(QString("%1-%2").arg(1 + random() % 8).arg(random() % 12));
        }
        AddPlugTo(ids[random() % 5]);
        // Both picks may be the same line, which toggles its mark off again. ExpectSound counts
        // what is stored, so either outcome is fine.
        for (const int id : {ids[random() % 5], ids[random() % 5]}) {
            GoToId(job.lines, id);
            SetLineNote(job, "Paint red");
            ToggleLineMark(job);
        }
        const double length = Total("Inches * Qty");
        CutPipe(job, Scope::All(), {.longest = 120.5 - round * 20, .minDistFixed = round == 1});
        // Taken after the cut, because cutting adds pieces while the length must stay the same.
        // Importing the saved copy then doubles both totals.
        const double quantity = Total("Qty");
        MoveLines(job, {ids[3], ids[1]}, {group, ids[random() % 5]}, MovedBy::Drag);
        SaveCopy();
        prompts.Expect("Unable to add file:");
        // The missing file comes first, to show that the one after it is still imported.
        Import({"Gone.job", "Other.job"});
        ExpectSound();
        CombinePipeGroups(job, round == 1);
        CombineLikeItems(job, false);
        EXPECT_EQ(job.groups.RecordCount(), 1);
        EXPECT_EQ(Total("Inches * Qty"), 2 * length);
        EXPECT_EQ(Total("Qty"), 2 * quantity);
        ExpectSound();
    }
}

TEST_F(RestructureTest, AFailedWriteLeavesTheJobAsItWas) {
    StockFourInchOnlyAsThinWall();
    const int group = AddGroup();
    const int pipe = Pipe("A", "15-0", "4");
    Weld("12-0");
    SaveCopy();
    prompts.Allow("Unable to add file:");
    // The commands run in this order on one job, and each must still find something to change. The
    // import, for example, supplies the second group and the duplicate pipe that the next two
    // combine, so reordering or inserting commands can leave a later one idle.
    const std::function<void()> commands[] = {
        [&] { Import({"Other.job"}); },
        [&] { CombinePipeGroups(job, true); },
        [&] { CombineLikeItems(job, true); },
        [&] { CutPipe(job, Scope::All(), {.longest = 120}); },
        [&] { AddPlugTo(pipe); },
        [&] {
            MoveLines(job, {pipe}, {.newGroup = {{"Black", "PD4021", "RED"}}}, MovedBy::Menu);
        },
        [&] { CopyPipeGroup(job, ClipPipeGroup(job, group), group); },
        [&] { MovePipeGroup(job, group, StoredLine(pipe)[Line::PipeID]); },
        [&] { BreakUpPipeGroups(job); },
        [&] {
            CopyLines(job, ClipLines(job, LineIdsInScope(job, Scope::All())),
                      {.newGroup = {{"Black", "PD1021", "RED"}}}, MovedBy::Menu);
        },
        [&] { EntryOrderViaLabel(job); },
        [&] { CombineImportedItems(job); }};
    // The reference is needed for the trace, which tells the command's index by subtracting
    // addresses within the array.
    for (const auto& command : commands) {
        SCOPED_TRACE(&command - commands);
        const QString before = JobContents();
        // A count of zero would mean that no write was ever made to fail, and the test would prove
        // nothing. The comparison after it confirms that the command has taken effect in the end.
        EXPECT_GT(FailEachWriteOf(command), 0);
        EXPECT_NE(JobContents(), before);
        ExpectSound();
    }
}

}  // namespace
}  // namespace korvel
