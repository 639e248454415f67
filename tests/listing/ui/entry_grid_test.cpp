/*
 * Types keys, clicks and drags into the listing's entry grid and checks what it shows, what it
 * stores in the job file and which commands it asks for. One group of tests holds a bare grid over
 * a fresh job in a plain window, with callbacks that record commands, menus and drops; the other
 * drives the whole listing window, twice over where two users share a job. The tests share a key
 * script: quantity, label, size, feet, inches and fitting code, each closed with Enter. A step
 * starts from the cell and level where the one before left the focus, so the order of keys and
 * checks matters. Results are mostly read back by ID from storage, so a value that is merely
 * painted would not pass.
 */
#include "listing/ui/grid/entry_grid.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>

#include "core/colors.h"
#include "core/listing_options.h"
#include "core/requests/material_table.h"
#include "data/catalogue/takeouts.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "kit/job.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "listing/entry/entry_texts.h"
#include "listing/structure/restructure.h"
#include "listing/ui/grid/entry_colors.h"
#include "listing/ui/listing_test.h"
#include "platform/ui/layouts.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A new job, with the focus on its first line.
class EntryGridTest : public JobTest {
protected:
    // The group is appended together with its first line, made from the job's options, so that the
    // keys have a line to work on at once. The hints and the line info are laid out beside the
    // grid because tests look them up by name through the window. The window is shown active
    // before the grid takes the focus, since Qt gives keyboard focus to widgets of an active
    // window.
    EntryGridTest() {
        AddPipeGroup(job, Placement::Append, LineEntry::FromOptions(job));
        Fill(window, Stack({Grow(&grid), Across({Grow(&grid.KeypadHints()), &grid.LineInfo()})}));
        window.resize(1260, 560);
        ShowActive(window);
        grid.setFocus();
        grid.MoveToPipeGroupLines();
    }

    // Settles after typing, so that an expectation on the next line sees the finished state. Tests
    // that care about keys arriving without a pause must send their own events instead.
    static void Keys(const QString& keys) {
        korvel::Type(keys);
        korvel::Settle();
    }
    // Moves along the focused row only. The row and its level stay as the keys before left them,
    // so a test must already be on the right line, group or outlet.
    void In(const QString& column, const QString& keys) {
        grid.Focus().MoveToColumn(column);
        Keys(keys);
    }
    /// Three pieces of 2 inch pipe, 10-6 long, with an elbow.
    void EnterPipe() { Keys("3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}"); }
    // Follows the current record of job.lines: after a "+" it returns the new line, not the one
    // entered first. Take a copy of the row when a later step has to compare with it.
    Row Saved() { return StoredLine(job.lines[Line::ID]); }
    // Abbreviation and sizes with the gaps closed up: an elbow with one size reads "EC 2", a
    // reducing tee "TRD 2 2 1.5". An empty size leaves no trace, so a lone size reads alike
    // whichever of the four columns holds it.
    QString Item() { return Texts(Saved(), {Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4}); }
    QString Column() { return grid.Focus().Column()->name; }
    /// Typed and Enter: the refusal sounds, and the cell keeps the focus and the text.
    bool Refuses(const char* column, const QString& text) {
        // The sound list is emptied first, because exactly one sound has to belong to this entry.
        // Cancel closes a refused editor so that the next call starts from a closed cell. An entry
        // that is taken returns false and stays in the job, which some tests build on.
        sounds.played.clear();
        In(column, text + "{Enter}");
        const bool refused = sounds.played.size() == 1 && Column() == column && grid.Editor().IsOpen();
        grid.Editor().Cancel();
        return refused;
    }
    // One text for each row that the grid shows in this column, from top to bottom. Rows folded
    // away do not count, so an empty list can mean a closed level as well as no rows.
    QStringList Shown(const QString& column) {
        QStringList texts = ColumnTexts(grid, column);
        for (QString& text : texts)
            text = text.simplified();
        return texts;
    }
    // Judges the current record of the given set. Line::ID serves for groups and outlets too,
    // since all three tables name their key ID.
    bool Looks(const DataSet& rows, const QString& column, Look look) {
        return StyleOf(grid, rows[Line::ID], column) == StyleOfLook(look, context.colors.legend);
    }
    // Joins the trimmed fields with single spaces and drops the empty ones, so an expected ""
    // means that every named field is blank.
    static QString Texts(const Row& row, std::initializer_list<ColumnName> fields) {
        QStringList texts;
        for (const ColumnName& field : fields)
            texts << row.Trimmed(field);
        return texts.join(' ').simplified();
    }

    // The argument is reduced to its first part, which is all that the tests compare; for
    // FindNextProblem that is the kind of problem sought.
    std::vector<std::pair<ListingMessage, qint64>> commands;
    std::vector<std::optional<GridLevel>> menus;
    std::vector<DroppedRows> drops;
    // Read by the callback at the moment the grid asks, so a test may set it after the grid
    // exists.
    QString prefix;
    QWidget window;
    // Declared last, and so destroyed first: the callbacks refer to the members above, and the
    // window that became the grid's parent through the layout must outlive it, or it would delete
    // a member.
    EntryGrid grid{job,
                   {.labelPrefix = [this] { return prefix; },
                    .command = [this](auto message, const auto& args) { commands.emplace_back(message, args.first); },
                    .showMenu = [this](auto level, QPoint) { menus.push_back(level); },
                    .dropRows = [this](const DroppedRows& rows) { drops.push_back(rows); }}};
};

// The second line is typed straight after the first, without any saving step, and then read
// through another session on the same file.
TEST_F(EntryGridTest, TheKeypadEntersACompleteLineThatIsSavedAtOnce) {
    EnterPipe();
    EXPECT_EQ(Column(), "colLDesc");
    Keys("+2{Enter}a2{Enter}1.5{Enter}8{Enter}3.5{Enter}21{Enter}");

    // A session of its own reads the job from its path, so nothing held in memory by the first one
    // can satisfy the checks.
    JobSession reopened(db, jobPath);
    reopened.lines.Last();
    const Row& line = reopened.lines.Current();
    EXPECT_EQ(Texts(line, {Line::Qty, Line::Label, Line::SizeP, Line::Feet, Line::sInch}), "2 A2 1.5 8 3.5");
    // Code 21 brings a fitting with three sizes. The two run sizes come from the 1.5 inch pipe and
    // the third from the outlet size set on the group.
    EXPECT_EQ(Texts(line, {Line::Size1, Line::Size2, Line::Size3}), "1.5 1.5 " + job.groups[PipeGroup::TKoutlet]);
    EXPECT_THAT(Problems(line), IsEmpty());
    EXPECT_THAT(Problems(reopened.groups.Current()), IsEmpty());
    // The group keeps the first and last label of its lines, and the second line has to widen that
    // range.
    EXPECT_EQ(Texts(reopened.groups.Current(), {PipeGroup::LabelFirst, PipeGroup::LabelLast}), "A1 A2");
}

// Sends the key events back to back, with no settling in between, as a fast typist or a key buffer
// would.
TEST_F(EntryGridTest, KeysThatArriveAllAtOnceAreNeitherLostNorReordered) {
    // Read as three lines: 3, A1, size 2, 10-6, code 10; then 4, A2, size 1, 5 feet, inches left
    // empty, code 50; then 5 and A3 alone. The third line therefore has no feet.
    for (const QChar key : QString("3\ra1\r2\r10\r6\r10\r+4\ra2\r1\r5\r\r50\r+5\ra3\r")) {
        // For digits, signs and capital letters the Qt key code equals the Unicode value, hence
        // the upper case. Enter has a code of its own and is mapped by hand.
        QKeyEvent press(QEvent::KeyPress, key == u'\r' ? int(Qt::Key_Enter) : key.toUpper().unicode(), {}, key);
        // The receiver is asked for anew for each key, because an editor that opens or closes
        // halfway through takes the focus with it.
        QApplication::sendEvent(window.focusWidget(), &press);
    }
    EXPECT_THAT(Shown("colLQty"), ElementsAre("3", "4", "5"));
    EXPECT_THAT(Shown("colLLabel"), ElementsAre("A1", "A2", "A3"));
    EXPECT_THAT(Shown("colLFeet"), ElementsAre("10", "5", ""));
}

TEST_F(EntryGridTest, AnInsertedLineStandsRightAfterTheFocusedOne) {
    Keys("1+2+3{Up}{Up}+4+5{Down}{Down}6{Enter}");
    EXPECT_THAT(Shown("colLQty"), ElementsAre("1", "4", "5", "2", "6"));
}

// The fault has to climb from the line to its group's description, and the correction has to clear
// both.
TEST_F(EntryGridTest, AnUnknownAbbreviationTurnsCellAndGroupRedUntilItIsCorrected) {
    EnterPipe();
    In("colLAbbr", "zq9{Enter}");
    EXPECT_TRUE(Looks(job.lines, "colLAbbr", Look::BadCell));
    EXPECT_TRUE(Looks(job.groups, "colPPipeDesc", Look::BadCell));
    // The same cell is entered again first, since Enter had moved the focus on. The four F3
    // variants ask for four different kinds of problem, in the order checked below.
    In("colLAbbr", "{F3}{Shift+F3}{Ctrl+F3}{Ctrl+Shift+F3}");
    EXPECT_TRUE(Looks(job.lines, "colLAbbr", Look::SelectedBad));
    const auto find = [](int kind) { return testing::Pair(ListingMessage::FindNextProblem, kind); };
    EXPECT_THAT(commands, ElementsAre(find(3), find(1), find(2), find(0)));

    Keys("ec{Enter}");
    // Only the abbreviation is typed; the 2 comes from the pipe size.
    EXPECT_EQ(Item(), "EC 2");
    EXPECT_TRUE(Looks(job.groups, "colPPipeDesc", Look::PipeGroup));
    EXPECT_THAT(Problems(Saved()), IsEmpty());
}

TEST_F(EntryGridTest, TheFunctionKeysAndCtrlLettersOfALineAskForTheirCommands) {
    EnterPipe();
    using enum ListingMessage;
    // Clears what earlier keys asked for, types, and returns the messages without their arguments,
    // so a list shows both which commands were asked for and in which order.
    const auto asked = [&](const QString& keys) {
        commands.clear();
        Keys(keys);
        std::vector<ListingMessage> messages;
        for (const auto& [message, argument] : commands)
            messages.push_back(message);
        return messages;
    };
    EXPECT_THAT(asked("{F5}{F6}{Ctrl+M}{Ctrl+P}{Ctrl+N}"),
                ElementsAre(ShowMaterialTable, ShowPriceBookTable, MarkItem, AbbrAsPhantom, EditNote));
    // Loose material is nothing but its item, and so has no phantom to become; one that is, may stop being one.
    job.groups.Set(PipeGroup::PipeCode, "LOOSE ONLY");
    // Group and line are set past the grid and posted one after the other, so both agree on the
    // loose pipe code before the key is tried.
    job.groups.Post();
    job.lines.Set(Line::PipeCode, "LOOSE ONLY");
    job.lines.Post();
    // Stops the test here if the code did not reach storage; otherwise an ignored Ctrl+P would
    // prove nothing.
    ASSERT_EQ(Saved()[Line::PipeCode], "LOOSE ONLY");
    EXPECT_THAT(asked("{Ctrl+P}"), IsEmpty());
    job.lines.Set(Line::PhantomAbbr, true);
    job.lines.Post();
    EXPECT_THAT(asked("{Ctrl+P}"), ElementsAre(AbbrAsPhantom));

    // F1 tells of the level the keys work on.
    Keys("{F1}");
    EXPECT_TRUE(TextOf(window, "helpText").startsWith("Lines")) << TextOf(window, "helpText").left(40).toStdString();
}

// Works on a pipe of 10-6, or 126 inches, measured between centres. The elbow's take-out and then
// an additional one are subtracted from it, and later edits must neither lose them nor subtract
// them twice.
TEST_F(EntryGridTest, ACentreToCentreLengthLosesBothTakeoutsWhateverIsEditedLater) {
    job.Marks().lengthsCC = true;
    grid.ApplyOptions();
    EnterPipe();
    // The cut length with the elbow's take-out alone, kept to show that the second take-out
    // shortens the pipe further.
    const float lessOne = Saved()[Line::Inches];
    // Insert opens the list of types, two steps down choose an entry, and the 2 lands in the size
    // cell that follows.
    In("colLTakeoutType", "{Ins}{Down}{Down}{Enter}2{Enter}");
    const Row cut = Saved();
    EXPECT_LT(lessOne, 126);
    EXPECT_LT(cut[Line::Inches], lessOne);
    // The stored cut may differ from the exact difference by up to 0.26 inch, so do not tighten
    // this to equality.
    EXPECT_NEAR(cut[Line::Inches], 126 - cut[Line::AbbrTakeoutLength] - cut[Line::AddnlTakoutLength], 0.26);
    EXPECT_EQ(TextOf(window, "lblCutLength"), "Cut: " + CutLength(cut));
    Screenshot(window, "entry_centre");

    // Quantity and label have nothing to do with length. Storing them must leave the cut as it was
    // and the length between centres at 10-6.
    In("colLQty", "7{Enter}b7{Enter}");
    EXPECT_EQ(CutLength(Saved()), CutLength(cut));
    EXPECT_EQ(CentreLength(Saved()), "10-6");

    job.Marks().metric = true;
    grid.ApplyOptions();
    EXPECT_THAT(Shown("colLMetSizeP"), ElementsAre("50"));
    // 126 inches are 3200.4 mm, shown as 3200.
    EXPECT_THAT(Shown("colLMetLen"), ElementsAre("3200"));
    // 3050 mm are just over 120 inches, hence 10 feet between centres. The cut is less than 120
    // because both take-outs still come off.
    In("colLMetLen", "3050{Enter}");
    EXPECT_EQ(Saved()[Line::FeetCC], 10);
    EXPECT_LT(Saved()[Line::Inches], 120);

    // Opening the list and leaving it with Esc gives up the earlier choice: the type ends as None,
    // not as the one picked above.
    In("colLTakeoutType", "{Ins}{Esc}");
    EXPECT_EQ(Saved()[Line::TakeoutType], "None");
}

TEST_F(EntryGridTest, OutletsGetRunningDimensionsAndADuplicateOrientationMarksAllThreeLevels) {
    EnterPipe();
    // Distances are typed from the outlet before: 2-0, then 3-6 makes 5-6, then 1-0 makes 6-6.
    // What is left of the 10-6 pipe is 4-0, and it stands beside the last outlet only.
    Keys("*2{Enter}0{Enter}1{Enter}+3{Enter}6{Enter}+1{Enter}0{Enter}");
    EXPECT_THAT(Shown("colORunning"), ElementsAre("2-0", "5-6", "6-6"));
    EXPECT_THAT(Shown("colOComment"), ElementsAre("", "", "To end: 4-0"));
    EXPECT_THAT(Problems(Saved()), IsEmpty());
    Screenshot(window, "entry_outlets");

    // 0-0 from the one before puts two outlets at 6-6, where they may not share an orientation.
    // The outlet, its line and its group are all marked, and turning the new one to 3 clears all
    // three.
    Keys("+0{Enter}0{Enter}1{Enter}");
    EXPECT_TRUE(Looks(job.outlets, "colOOrien", Look::BadCell));
    EXPECT_TRUE(Looks(job.lines, "colLDesc", Look::BadOutlets));
    EXPECT_TRUE(Looks(job.groups, "colPPipeDesc", Look::BadOutlets));
    In("colOOrien", "3{Enter}");
    EXPECT_THAT(Problems(Saved()), IsEmpty());
    EXPECT_TRUE(Looks(job.groups, "colPPipeDesc", Look::PipeGroup));

    // A running dimension is turned back into the distance from the outlet before: 8-1.5 less 6-6
    // is 1-7.5.
    In("colORunning", "8-1 1/2{Enter}");
    EXPECT_EQ(CutLength(job.outlets.Current()), "1-7.5");
    In("colOOutlet", "g{Enter}");
    EXPECT_EQ(Texts(job.outlets.Current(), {Outlets::Outlet, Outlets::Outlet0}), "G G");
    // Esc goes up to the line and folds its outlets away, so the column shows no rows. The slash
    // opens them again.
    Keys("{Esc}");
    EXPECT_THAT(Shown("colORunning"), IsEmpty());
    Keys("/");
    EXPECT_EQ(grid.FocusedLevel(), GridLevel::Outlets);
}

TEST_F(EntryGridTest, ImpossibleEntriesAreRefusedAndKeepTheCell) {
    // With this off, Refuses can compare what the plain editor does with the typed text.
    context.listing.optionsSizeDrop = false;
    EnterPipe();
    // 11.95 is below 12 inches and is refused all the same, while a point with nothing after it is
    // taken in a length. In a size, "2." is refused.
    EXPECT_TRUE(Refuses("colLsInch", "11.95"));
    EXPECT_FALSE(Refuses("colLsInch", "6."));
    EXPECT_TRUE(Refuses("colLSize1", "2."));
    Keys("*");
    // On a pipe of 10-6 the 11 feet go past the end; "12." and the 13 in "4-13" are not inches
    // within a foot.
    for (const auto& [column, text] : {std::pair{"colOFeet", "11"}, {"colOsInch", "12."}, {"colORunning", "4-13"}})
        EXPECT_TRUE(Refuses(column, text)) << column;
    // This entry is taken and stays, so the inches below are judged together with 10 feet: 7 would
    // make 10-7, past the end at 10-6, while 2 makes 10-2.
    EXPECT_FALSE(Refuses("colOFeet", "10"));
    EXPECT_TRUE(Refuses("colOsInch", "7"));
    EXPECT_FALSE(Refuses("colOsInch", "2."));
    EXPECT_THAT(Shown("colORunning"), ElementsAre("10-2"));
}

// The limit for a running dimension has to be measured the same way as the dimension itself.
TEST_F(EntryGridTest, ARunningDimensionBetweenCentresIsTriedAgainstTheLengthBetweenCentres) {
    job.Marks().lengthsCC = true;
    grid.ApplyOptions();
    // 11-1 between the elbow's centres is less than 11 feet of cut pipe.
    Keys("3{Enter}a1{Enter}2{Enter}11{Enter}1{Enter}10{Enter}*");
    // Makes sure the case is the intended one: the cut has to be under 11 feet, or 11-0 would pass
    // against either length.
    ASSERT_EQ(Saved()[Line::Feet], 10);
    // 11-0 is beyond the cut pipe but within the 11-1 between centres, so it is taken; 12-0 is
    // beyond both.
    EXPECT_FALSE(Refuses("colORunning", "11-0"));
    EXPECT_EQ(job.outlets.Current().Trimmed(Outlets::RunningCC), "11-0");
    EXPECT_TRUE(Refuses("colORunning", "12-0"));
}

TEST_F(EntryGridTest, MillimetresBeyondThePipeAreRefusedEvenWhereFeetWouldBeTaken) {
    // Lets a pipe without a length have outlets, which the second half of the test needs.
    context.listing.allowOutletsZeroLength = true;
    job.Marks().metric = true;
    grid.ApplyOptions();
    Keys("1{Enter}a1{Enter}50{Enter}3000{Enter}ec{Enter}*");
    // The pipe is 3000 mm long. An outlet exactly at its end is taken, one at 3100 is not, and the
    // refused 11000 has to leave the stored running dimension at 3000.
    EXPECT_TRUE(Refuses("colOMetLen", "3100"));
    EXPECT_FALSE(Refuses("colOMetLen", "3000"));
    EXPECT_TRUE(Refuses("colOMetRunning", "11000"));
    EXPECT_EQ(job.outlets[Outlets::MetRunning], "3000");

    // A pipe without a length yet may have its outlets placed in feet, and is then measured to the last one.
    Keys("{Esc}+1{Enter}a2{Enter}50{Enter}{Enter}*");
    // The same empty pipe refuses 500 mm and yet takes 11 feet once the job is back in feet, so
    // the two units follow different rules here.
    EXPECT_TRUE(Refuses("colOMetLen", "500"));
    job.Marks().metric = false;
    grid.ApplyOptions();
    EXPECT_FALSE(Refuses("colOFeet", "11"));
}

// The keypad's point sits beside its nought: a dropped point would make 1.5 feet into 15, and 12.5 mm a 5 inch size.
TEST_F(EntryGridTest, APointInAWholeNumberIsRefusedAndNotDroppedFromIt) {
    context.listing.optionsSizeDrop = false;
    EnterPipe();
    Keys("*2{Enter}");
    // The three IDs are kept because the checks below jump between levels and have to come back to
    // the very same rows.
    const int group = job.groups[PipeGroup::ID];
    const int line = job.lines[Line::ID];
    const int outlet = job.outlets[Outlets::ID];
    // Opens a connection for each reading, so the answer comes from the file. Table and column are
    // pasted into the query and must be fixed names; the ID is bound.
    const auto stored = [&](const char* table, int id, const char* column) {
        return Connection(jobPath).Scalar(QString("SELECT %1 FROM %2 WHERE ID = ?").arg(column, table), {id}).ToText();
    };
    // Unlike the fixture's Refuses, it first goes to a given row at a given level, from group to
    // line to outlet, and also demands that the editor still holds the text as typed: "1.5" must
    // not have become "15". It accepts more than one sound.
    const auto refuses = [&](GridLevel level, const char* column, const QString& typed) {
        GoToId(job.groups, group);
        GoToId(job.lines, line);
        GoToId(job.outlets, outlet);
        grid.FocusCurrent(level);
        sounds.played.clear();
        In(column, typed + "{Enter}");
        const bool refused = !sounds.played.empty() && Column() == column && grid.Editor().IsOpen() &&
                             grid.Editor().Widget()->text() == typed;
        grid.Editor().Cancel();
        return refused;
    };
    // Pairs a grid column with the table, field and row that store it, so the file can be compared
    // before and after the refused entry.
    const struct {
        GridLevel level;
        const char* column;
        const char* table;
        const char* field;
        int id;
    } cells[] = {{GridLevel::Line, "colLQty", "Line", "Qty", line},
                 {GridLevel::Line, "colLFeet", "Line", "Feet", line},
                 {GridLevel::Outlets, "colOFeet", "Outlets", "Feet", outlet},
                 {GridLevel::Line, "colLMetLen", "Line", "MetLen", line},
                 {GridLevel::Outlets, "colOMetLen", "Outlets", "MetLen", outlet},
                 {GridLevel::Outlets, "colOMetRunning", "Outlets", "MetRunning", outlet},
                 {GridLevel::PipeGroup, "colPMetOutletSize", "PipeGroup", "MetOutletSize", group},
                 {GridLevel::Line, "colLMetSize1", "Line", "MetSize1", line},
                 {GridLevel::Outlets, "colOMetSize1", "Outlets", "MetSize1", outlet}};
    for (const auto& cell : cells) {
        // Columns with "Met" in their name belong to the metric layout, the others to feet and
        // inches. The job is switched when the next cell needs the other layout; the table lists
        // the three plain columns first, so one switch is enough.
        if (QString(cell.column).contains("Met") != job.Marks().metric) {
            job.Marks().metric = !job.Marks().metric;
            grid.ApplyOptions();
        }
        const QString before = stored(cell.table, cell.id, cell.field);
        // Both the point and the comma are tried as decimal signs.
        for (const QString typed : {"1.5", "1,5"})
            EXPECT_TRUE(refuses(cell.level, cell.column, typed)) << cell.column << " " << typed;
        EXPECT_EQ(stored(cell.table, cell.id, cell.field), before) << cell.column;
    }
    // A point with nothing after it says nothing.
    EXPECT_FALSE(refuses(GridLevel::Outlets, "colOMetLen", "400."));
    EXPECT_EQ(stored("Outlets", outlet, "MetLen"), "400");
    // Nor does a point alone clear the number that stands.
    job.Marks().metric = false;
    grid.ApplyOptions();
    for (const auto& [level, column] : {std::pair{GridLevel::Line, "colLFeet"}, {GridLevel::Outlets, "colOFeet"}})
        EXPECT_TRUE(refuses(level, column, ".")) << column;
    EXPECT_EQ(stored("Line", line, "Feet"), "10");
    // The outlet was entered at 2 feet, but the 400 mm typed above are 15.75 inches, so its feet
    // have been 1 since then. The lone point left that as it was.
    EXPECT_EQ(stored("Outlets", outlet, "Feet"), "1");
}

TEST_F(EntryGridTest, EachLevelsHotKeysAddWhatTheirSettingSays) {
    EnterPipe();
    Keys("*2{Enter}");
    const int group = job.groups[PipeGroup::ID];
    const int line = job.lines[Line::ID];
    const int outlet = job.outlets[Outlets::ID];
    // Returns how many groups, lines and outlets the keys added. Each case returns to the same
    // three rows first, and differences are compared instead of totals, because rows added by
    // earlier cases stay in the job.
    const auto added = [&](bool standardized, GridLevel level, const QString& keys) {
        context.listing.optionsStandardizedHotkeys = standardized;
        GoToId(job.groups, group);
        GoToId(job.lines, line);
        GoToId(job.outlets, outlet);
        grid.FocusCurrent(level);
        // Lets the move settle before counting, so the numbers reflect the keys alone.
        korvel::Settle();
        const auto counts = [&] {
            return std::array{job.groups.RecordCount(), job.lines.RecordCount(), job.outlets.RecordCount()};
        };
        const auto before = counts();
        Keys(keys);
        const auto after = counts();
        return std::array{after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    };
    // A new pipe group comes with its first line.
    using Added = std::array<int, 3>;
    // The setting swaps meanings: "+" on a group adds a group by default but a line with the
    // standard keys, where "-" adds the group. On an outlet "+" changes from outlet to line, and
    // "-" from line to group.
    const struct {
        bool standardized;
        GridLevel level;
        const char* keys;
        Added added;
    } cases[] = {
        {false, GridLevel::PipeGroup, "+", {1, 1, 0}}, {true, GridLevel::PipeGroup, "+", {0, 1, 0}},
        {true, GridLevel::PipeGroup, "-", {1, 1, 0}},  {false, GridLevel::Line, "+", {0, 1, 0}},
        {true, GridLevel::Line, "+", {0, 1, 0}},       {true, GridLevel::Line, "-", {1, 1, 0}},
        {true, GridLevel::Line, "*", {0, 0, 1}},       {false, GridLevel::Outlets, "+", {0, 0, 1}},
        {false, GridLevel::Outlets, "-", {0, 1, 0}},   {true, GridLevel::Outlets, "*", {0, 0, 1}},
        {true, GridLevel::Outlets, "+", {0, 1, 0}},    {true, GridLevel::Outlets, "-", {1, 1, 0}},
    };
    for (const auto& [standardized, level, keys, expected] : cases)
        EXPECT_EQ(added(standardized, level, keys), expected) << standardized << " " << int(level) << " " << keys;

    // Without the standard keys a dash in an abbreviation asks for a grooved code.
    EXPECT_EQ(added(false, GridLevel::Line, ""), (Added{0, 0, 0}));
    In("colLAbbr", "-");
    EXPECT_TRUE(grid.viewport()->findChild<QWidget*>("cboTKabbr"));
    Keys("{Esc}");
}

// "+ / Esc *": what the four keypad hints beside the grid read, "-" for one not shown.
TEST_F(EntryGridTest, TheKeypadHintsSayWhatEachKeyAddsWhereTheFocusIs) {
    // As the options menu shows a change of its options.
    const auto hints = [&](GridLevel level) {
        grid.FocusCurrent(level);
        grid.ApplyOptions();
        korvel::Settle();
        QStringList texts;
        for (const char* name : {"lblPlus", "lblSlash", "lblEsc", "lblAsterisk"})
            texts << (CanSee(window, name) ? TextOf(window, name) : "-");
        return texts.join(" | ");
    };
    using enum GridLevel;
    // A line without length takes no outlet, unless the option allows it.
    EXPECT_EQ(hints(Line), "+ : Add Matl Line | - | Esc : Pipe | -");
    context.listing.allowOutletsZeroLength = true;
    EXPECT_EQ(hints(Line), "+ : Add Matl Line | - | Esc : Pipe | * : Add Outlet");
    context.listing.allowOutletsZeroLength = false;
    EnterPipe();
    EXPECT_EQ(hints(Line), "+ : Add Matl Line | - | Esc : Pipe | * : Add Outlet");
    Keys("*2{Enter}");
    // The slash hint appears once the line has an outlet to go down to.
    EXPECT_EQ(hints(Line), "+ : Add Matl Line | / : Outlets | Esc : Pipe | * : Add Outlet");
    EXPECT_EQ(hints(Outlets), "+ : Add Outlet | - | Esc : Matl | - : Add Matl");
    EXPECT_EQ(hints(PipeGroup), "+ : Add Pipe Group | / : Matl | - | -");
    context.listing.optionsStandardizedHotkeys = true;
    // The labels keep their places but not their keys: with the standard keys lblPlus reads "* :
    // Add Outlet" and lblAsterisk reads "+ : Add Matl". Do not take the key from the label's name.
    EXPECT_EQ(hints(Outlets), "* : Add Outlet | - : Add PG | Esc : Matl | + : Add Matl");
    EXPECT_EQ(hints(PipeGroup), "- : Add Pipe Group | / : Matl | - | + : Add Matl Line");
    // A group without lines is filled before another is added.
    AddPipeGroup(job, Placement::Append);
    EXPECT_EQ(hints(PipeGroup), "+ : Add Matl Line | - | - | -");
}

// A lister at the keypad clicks the hints instead of pressing their keys.
TEST_F(EntryGridTest, AClickOnAKeypadHintDoesWhatItsKeyDoes) {
    EnterPipe();
    using enum GridLevel;
    // One continuous walk: each click starts from the level and the rows that the click before
    // left, so entries cannot be reordered or removed singly. The last one adds a group together
    // with its first line, which takes the lines from 2 to 3.
    const struct {
        const char* hint;
        const char* text;
        std::array<int, 3> rows;  ///< Groups, lines and outlets after the click.
        GridLevel level;
    } clicks[] = {
        {"lblAsterisk", "* : Add Outlet", {1, 1, 1}, Outlets},
        {"lblPlus", "+ : Add Outlet", {1, 1, 2}, Outlets},
        {"lblEsc", "Esc : Matl", {1, 1, 2}, Line},
        {"lblEsc", "Esc : Pipe", {1, 1, 2}, PipeGroup},
        {"lblSlash", "/ : Matl", {1, 1, 2}, Line},
        {"lblPlus", "+ : Add Matl Line", {1, 2, 2}, Line},
        {"lblEsc", "Esc : Pipe", {1, 2, 2}, PipeGroup},
        {"lblPlus", "+ : Add Pipe Group", {2, 3, 2}, PipeGroup},
    };
    for (const auto& [hint, text, rows, level] : clicks) {
        // Checks the text before the click and stops on a mismatch, since every later step would
        // start from the wrong level.
        ASSERT_EQ(TextOf(window, hint), text);
        Click(window, hint);
        korvel::Settle();
        EXPECT_EQ((std::array{job.groups.RecordCount(), job.lines.RecordCount(), job.outlets.RecordCount()}), rows)
            << text;
        EXPECT_EQ(grid.FocusedLevel(), level) << text;
        // The keys go on to the grid.
        EXPECT_TRUE(grid.HoldsFocus()) << text;
    }
}

TEST_F(EntryGridTest, ASpaceClearsTheCellAndMovesOn) {
    job.Marks().lengthsCC = true;
    grid.ApplyOptions();
    EnterPipe();
    In("colLTakeoutType", "{Ins}{Down}{Down}{Enter}2{Enter}");
    // Confirms that there is a take-out size to clear; on an empty cell the check below would pass
    // for nothing.
    ASSERT_NE(Saved()[Line::TakeoutSize], "");
    // What counts as clear depends on the column: an empty text for label and take-out size, the
    // catalogue's own abbreviation for no fitting, and "None" for the take-out type. From the
    // take-out size the focus does not move on.
    const struct {
        const char* column;
        korvel::Column<QString> field;
        QString stored;
        const char* next;
    } cells[] = {
        {"colLLabel", Line::Label, "", "colLSizeP"},
        {"colLAbbr", Line::Abbr, db.Material().noFittingAbbr, "colLSize1"},
        {"colLTakeoutSize", Line::TakeoutSize, "", "colLTakeoutSize"},
        {"colLTakeoutType", Line::TakeoutType, "None", "colLTakeoutSize"},
    };
    for (const auto& [column, field, stored, next] : cells) {
        In(column, " ");
        EXPECT_EQ(Saved().Trimmed(field), stored) << column;
        EXPECT_EQ(Column(), next) << column;
    }
    In("colLsInch", " ");
    // Without inches the pipe is 10 feet. Fitting and take-out type were cleared before, so
    // nothing comes off and the cut is the full 120.
    EXPECT_EQ(Saved()[Line::Inches], 120);
    EXPECT_EQ(Column(), "colLAbbr");
}

TEST_F(EntryGridTest, ATakeoutSizeThatTheListLacksIsKeptAsTypedAndJudgedByTheCheck) {
    job.Marks().lengthsCC = true;
    grid.ApplyOptions();
    EnterPipe();
    In("colLTakeoutType", "{Ins}{Down}{Down}{Enter}");
    // A beginning that the list can complete is completed: "1." becomes the listed 1.2 and is not
    // marked.
    In("colLTakeoutSize", "1.{Enter}");
    EXPECT_EQ(Saved()[Line::TakeoutSize], "1.2");
    EXPECT_FALSE(Saved()[Line::BadTakeoutSize]);
    // 12 is a take-out size that the list does not offer; it is not to become 1.
    In("colLTakeoutSize", "12{Enter}");
    const Row line = Saved();
    EXPECT_EQ(Texts(line, {Line::TakeoutSize, Line::MetTakeoutSize}), "12 300");
    // The mark is compared with the catalogue's own answer, so the test holds whether or not the
    // catalogue has that take-out.
    EXPECT_EQ(line[Line::BadTakeoutSize], !db.Takeouts().TakeoutExists(line[Line::TakeoutType], "2", "12"));
}

TEST_F(EntryGridTest, TenKeyCodesFollowTheKindTheEndsAndTheTableShown) {
    EnterPipe();
    // Esc goes up to the group, where the kind is chosen, and the slash returns to the lines; the
    // codes tried below depend on that kind.
    In("colPTKkind", "{Esc}duc{Enter}/");
    // Each expected item is also the starting point of the next pick. An unknown code, 99 or -99,
    // and a code left with Esc keep the item already there.
    const std::pair<const char*, const char*> picks[] = {{"25{Enter}", "TRD 2 2 1.5"},
                                                         {"99{Enter}", "TRD 2 2 1.5"},
                                                         {"10{Esc}", "TRD 2 2 1.5"},
                                                         {"-50{Enter}", "GCAP 2"},
                                                         {"-99{Enter}", "GCAP 2"}};
    for (const auto& [keys, item] : picks) {
        In("colLAbbr", keys);
        EXPECT_EQ(Item(), item) << keys;
    }
    // Counts over all the picks: a single refusal has sounded, although two of the codes were
    // unknown.
    EXPECT_THAT(sounds.played, ElementsAre("InValid.wav"));
    // With these ends, code 10 brings GE, where the other tests get EC from it.
    In("colLEndOp", "gg{Enter}");
    In("colLAbbr", "10{Enter}");
    EXPECT_EQ(Item(), "GE 2");
}

TEST_F(EntryGridTest, SizesArePickedClearedAndBulledFromTheKeys) {
    EnterPipe();
    // The fitting is picked by code first, because the sizes that follow belong to it.
    In("colLAbbr", "23{Enter}");
    In("colLSize3", "1.2{Enter}");
    EXPECT_THAT(Item().toStdString(), testing::EndsWith(" 2 2 1.2"));
    In("colLAbbr", "20{Enter}");
    // No Enter follows: "b" alone turns the fitting into a bull tee, noted in the fourth size, and
    // "r" takes that back.
    In("colLSize1", "b");
    EXPECT_EQ(Saved()[Line::Size4], "BULL");
    Keys("r");
    EXPECT_EQ(Saved()[Line::Size4], "");
    In("colLSize3", " ");
    // Clearing a size that the fitting needs is allowed, but the line is marked for it.
    EXPECT_TRUE(Saved()[Line::BadSize3]);
    In("colLAbbr", " ");
    EXPECT_EQ(Saved()[Line::Abbr], "NF");

    // Loose material has no pipe size, so Enter skips the length.
    Keys("+5{Enter}{Enter}{Enter}");
    // The three Enters close the quantity, the empty label and the empty size; feet and inches are
    // passed over.
    EXPECT_EQ(Column(), "colLAbbr");
    Keys("ec{Enter}1.5{Enter}");
    EXPECT_EQ(Item(), "EC 1.5");
}

TEST_F(EntryGridTest, AGroupsFinishAndPipeGoDownToItsLines) {
    EnterPipe();
    // Esc first leaves the line for its group. The finish typed there has to reach the line, which
    // is where it is read.
    In("colPFinish", "{Esc}g{Enter}");
    EXPECT_EQ(Saved()[Line::PipeFinish], "Galvanized");
    // Enter on the finish moves to the pipe code, so both are typed in one go.
    In("colPFinish", "b{Enter}pd1021{Enter}");
    EXPECT_EQ(Saved()[Line::PipeCode], "PD1021");
    EXPECT_NE(StoredGroup(job.groups[PipeGroup::ID])[PipeGroup::EndOp], "TT");
    EXPECT_EQ(TextOf(window, "lblSlash"), "/ : Matl");
    Keys("+");
    // On a group the plus adds a group, and the focus waits at the new one's pipe code.
    EXPECT_EQ(job.groups.RecordCount(), 2);
    EXPECT_EQ(Column(), "colPPipeCode");
}

TEST_F(EntryGridTest, ASizeThatTheCatalogueLacksIsKeptAsTypedAndShownRed) {
    // The catalogue has the tee in 2 x 2 x 2 only.
    Keys("3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}tc{Enter}2{Enter}2{Enter}1{Enter}");
    EXPECT_EQ(Item(), "TC 2 2 1");
    // The mark is on the combination: 1 is a size in its own right, but not beside 2 and 2 in this
    // tee.
    EXPECT_THAT(Problems(Saved()), testing::Contains("BadAbbrSizeCombo"));
    EXPECT_TRUE(Looks(job.lines, "colLDesc", Look::BadCell));
}

TEST_F(EntryGridTest, ASizeThatLeavesThePickListOnALaterKeyIsStoredAsTyped) {
    // The elbow comes in .5, .7, 1, 1.2, 1.5 and so on: each of these starts as a listed size.
    for (const char* size : {"1.7", ".75", "1.25"}) {
        Keys("+5{Enter}{Enter}{Enter}ec{Enter}" + QString(size) + "{Enter}");
        const Row line = Saved();
        EXPECT_EQ(Texts(line, {Line::Abbr, Line::Size1}), "EC " + QString(size));
        EXPECT_TRUE(line[Line::BadSize1]) << size;
    }
    // The counterpart: a size that is in the list is stored in the same way and names the same
    // item.
    Keys("+5{Enter}{Enter}{Enter}ec{Enter}1.2{Enter}");
    EXPECT_EQ(Item(), "EC 1.2");

    // In millimetres the list starts at 12 and 20.
    job.Marks().metric = true;
    grid.ApplyOptions();
    Keys("+5{Enter}{Enter}{Enter}ec{Enter}15{Enter}");
    EXPECT_EQ(Saved().Trimmed(Line::MetSize1), "15");
    EXPECT_TRUE(Saved()[Line::BadSize1]);
}

TEST_F(EntryGridTest, ASizeTypedFirstInAnyColumnOfAFreshTeeFindsTheTeeOfThatSize) {
    // Loose material: the tee has no pipe size to start from. The catalogue has 1 x 1 x 1, 1.2 x 1.2 x 1.2 and so on.
    const struct {
        // Keys typed from the tee's first size on. Enter moves one size to the right, so after an
        // entry in the second size two steps left lead back to the first.
        const char* keys;
        const char* sizes;
    } typings[] = {{"1{Enter}", "1 1 1"},
                   {"{Right}1{Enter}", "1 1 1"},
                   {"{Right}{Right}1{Enter}", "1 1 1"},
                   {"{Right}1{Enter}{Left}{Left}1{Enter}", "1 1 1"},
                   // A later size that the catalogue lacks beside the others is kept as typed.
                   {"1{Enter}1.2{Enter}", "1 1.2 1"},
                   {"{Right}1.5{Enter}", "1.5 1.5 1.5"},
                   // The first size picks the whole fitting anew.
                   {"{Right}1.5{Enter}{Left}{Left}1{Enter}", "1 1 1"}};
    for (const auto& [keys, sizes] : typings) {
        // Adds a new loose line for each case, so that no size of an earlier tee is left to start
        // from.
        Keys("+1{Enter}a1{Enter}{Enter}tc{Enter}");
        Keys(keys);
        EXPECT_EQ(Texts(Saved(), {Line::Size1, Line::Size2, Line::Size3}), sizes) << keys;
    }

    job.Marks().metric = true;
    grid.ApplyOptions();
    for (const char* keys : {"{Right}25{Enter}", "{Right}{Right}25{Enter}"}) {
        Keys("+1{Enter}a1{Enter}{Enter}tc{Enter}");
        Keys(keys);
        const Row line = Saved();
        // 25 mm stands for the 1 inch tee. Both sets of sizes have to be filled, for all three
        // openings, although one value was typed.
        EXPECT_EQ(Texts(line, {Line::MetSize1, Line::MetSize2, Line::MetSize3}), "25 25 25") << keys;
        EXPECT_EQ(Texts(line, {Line::Size1, Line::Size2, Line::Size3}), "1 1 1") << keys;
    }
}

TEST_F(EntryGridTest, AGroupWhosePipeIsChangedTakesThatPipesCustomerCode) {
    EnterPipe();
    Keys("{Esc}");
    // Two pipes in turn, so that the second has to replace the customer code brought by the first
    // and not merely fill an empty field.
    for (const auto& [pipe, code] : {std::pair{"pd1021", "10 Schedule 10"}, {"pd4021", "40 Schedule 40"}}) {
        In("colPPipeCode", QString(pipe) + "{Enter}");
        const Row group = StoredGroup(job.groups[PipeGroup::ID]);
        EXPECT_EQ(Texts(group, {PipeGroup::PipeCode_Cust, PipeGroup::Desc_Cust}), code) << pipe;
        // The line has to carry the same code as its group.
        EXPECT_EQ(Saved()[Line::PipeCode_Cust], group[PipeGroup::PipeCode_Cust]) << pipe;
    }
}

TEST_F(EntryGridTest, AnOutletsCodeIsPickedByItsKeyOrItsLetters) {
    EnterPipe();
    Keys("*2{Enter}0{Enter}1{Enter}");
    // A digit opens the ten-key codes, a letter the codes themselves; a key that no code has keeps the last one.
    const std::pair<const char*, const char*> kPicks[] = {
        {"3{Enter}", "G40"}, {"mt{Enter}", "MT"}, {"5{Down}{Enter}", "M"}, {"9{Enter}", "M"}, {"h{Enter}", "H"}};
    for (const auto& [keys, code] : kPicks) {
        sounds.played.clear();
        In("colOOutlet", keys);
        // The query names no outlet because the job has just one.
        const Row stored = Connection(jobPath).QueryFirst("SELECT * FROM Outlets").value();
        EXPECT_EQ(Texts(stored, {Outlets::Outlet, Outlets::Outlet0}), code + QString(" ") + code) << keys;
        const bool refused = QString(keys) == "9{Enter}";
        EXPECT_EQ(sounds.played.size(), refused ? 1U : 0U) << keys;
        // An accepted code moves on to the size, while a refused one holds the focus in the cell.
        EXPECT_EQ(Column(), refused ? "colOOutlet" : "colOSize") << keys;
    }
    // Insert opens the codes at the outlet's own letter.
    In("colOOutlet", "{Ins}");
    const auto* codes = grid.viewport()->findChild<QLineEdit*>("cboOutletAbbr");
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->text().left(1), "H");
    Keys("{Esc}");
}

TEST_F(EntryGridTest, APipeWithoutLengthTakesItFromTheLastOutletsDistanceToTheEnd) {
    context.listing.allowOutletsZeroLength = true;
    Keys("1{Enter}a1{Enter}2{Enter}*10{Enter}");
    // The distance to the end is typed where the comment stands. The outlet at 10-0 plus 2-1.5
    // gives the pipe its length of 12-1.5.
    In("colOComment", "2-1 1/2{Enter}");
    EXPECT_EQ(CutLength(Saved()), "12-1.5");
    EXPECT_THAT(Shown("colOComment"), ElementsAre("To end: 2-1.5"));
}

TEST_F(EntryGridTest, AnOutletIsColouredByTheLengthOfItsOwnPipe) {
    context.listing.allowOutletsZeroLength = true;
    EnterPipe();
    // 10-5 on a pipe of 10-6 leaves one inch to the end, which is too close.
    Keys("*10{Enter}5{Enter}");
    const int outlet = job.outlets[Outlets::ID];
    const int longPipe = job.lines[Line::ID];
    // Looks up the outlet by its kept ID, because it is no longer the current record once the
    // focus is on the other pipe.
    const auto tooClose = [&] {
        return StyleOf(grid, outlet, "colOComment") == StyleOfLook(Look::BadOutletsClose, context.colors.legend);
    };
    EXPECT_TRUE(tooClose());

    // A pipe without a length, whose outlets are not judged, takes the focus; the long pipe's outlets stay in view.
    Keys("-1{Enter}a2{Enter}2{Enter}");
    ASSERT_EQ(job.lines[Line::Inches], 0);
    // Opens the long pipe's row again, since a cell has to be in view for its style to be
    // compared.
    grid.Tree().SetExpanded({1, longPipe}, true);
    EXPECT_TRUE(tooClose());
}

TEST_F(EntryGridTest, AFittingThatTakesThePipesSizeHasItInMillimetresToo) {
    Keys("1{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}ec{Enter}");
    // The size comes from the pipe, not from typing, so its metric twin has to be filled along
    // with it.
    EXPECT_EQ(Texts(Saved(), {Line::Abbr, Line::Size1, Line::MetSize1}), "EC 2 50");
}

TEST_F(EntryGridTest, FastWeldEntryEndsWithTheSameRunningDimensions) {
    context.listing.fastWeldEntryChkd = job.Entry().weldChecksDelayed = true;
    EnterPipe();
    // Two steps up lead from the third outlet back to the first, which is then shortened while the
    // checks are still delayed.
    Keys("*2{Enter}0{Enter}1{Enter}+3{Enter}6{Enter}+1{Enter}0{Enter}{Up}{Up}");
    // F12 ends the fast entry. With the first outlet at 1-0 instead of 2-0 the others move along
    // to 4-6 and 5-6, and 5-0 is left of the 10-6.
    In("colOFeet", "1{Enter}{F12}");
    EXPECT_THAT(Shown("colORunning"), ElementsAre("1-0", "4-6", "5-6"));
    EXPECT_THAT(Shown("colOComment"), ElementsAre("", "", "To end: 5-0"));
}

TEST_F(EntryGridTest, AnOutletTakesTheItemOfAKnownPartNumberOnly) {
    context.listing.optionsShowBrennicNumberColumn = true;
    grid.ApplyOptions();
    EnterPipe();
    // The number is taken from the elbow just entered, so the test depends on no particular
    // catalogue number.
    const QString elbow = Saved()[Line::BrennicPartName];
    Keys("*2{Enter}0{Enter}");
    In("colOBrennicPartName", "nothing{Enter}");
    // An unknown number leaves the outlet without an item; the known one brings abbreviation and
    // size.
    EXPECT_EQ(Texts(job.outlets.Current(), {Outlets::Abbr, Outlets::Size1}), "");
    In("colOBrennicPartName", elbow + "{Enter}");
    EXPECT_EQ(Texts(job.outlets.Current(), {Outlets::Abbr, Outlets::Size1}), "EC 2");
}

TEST_F(EntryGridTest, AHangersRodIsTypedAsALengthAndItsOtherSizesArePicked) {
    In("colLAbbr", "hrr{Enter}2{Enter}");
    // The rod's second size is a length, so any measure can be typed. Changing to the other hanger
    // below keeps both the 2 and the 14.5.
    In("colLSize2", "14.5{Enter}");
    EXPECT_EQ(Texts(Saved(), {Line::Abbr, Line::Size1, Line::Size2}), "HRR 2 14.5");
    // Insert opens the length to be typed over, where another size would offer its list.
    In("colLSize2", "{Ins}{Ctrl+A}16{Enter}");
    EXPECT_EQ(Texts(Saved(), {Line::Abbr, Line::Size1, Line::Size2}), "HRR 2 16");
    In("colLSize2", "14.5{Enter}");
    EXPECT_THAT(Problems(Saved()), IsEmpty());

    // The third size is the length of the coach screw that suits the rod.
    In("colLAbbr", "hcr{Enter}");
    In("colLSize3", "6{Enter}");
    EXPECT_EQ(Item(), "HCR 2 14.5 6");
    EXPECT_THAT(Problems(Saved()), IsEmpty());
}

TEST_F(EntryGridTest, ALabelKeepsItsPrefix) {
    prefix = "BL";
    // Opens the label already holding the prefix, so the 12 is added to it. The second time the
    // label is typed over from the cell, and the prefix comes from the callback.
    grid.EditLabelFrom(prefix);
    Keys("12{Enter}");
    EXPECT_EQ(Saved()[Line::Label], "BL12");
    In("colLLabel", "34{Enter}");
    EXPECT_EQ(Saved()[Line::Label], "BL34");
}

TEST_F(EntryGridTest, TheRightButtonPicksASizeOrAsksForTheMenuAndLinesCanBeDragged) {
    EnterPipe();
    const int line = job.lines[Line::ID];
    // The elbow has one size. A right click there opens the picker at the size it has, while a
    // click on its unused second size asks for the menu; the single entry in menus shows that the
    // first click did not.
    ClickCell(grid, line, "colLSize1", {}, Qt::RightButton);
    EXPECT_EQ(TextOf(window, "cboPickSizes").trimmed(), "2");
    Keys("{Esc}");
    ClickCell(grid, line, "colLSize2", {}, Qt::RightButton);
    EXPECT_THAT(menus, ElementsAre(GridLevel::Line));

    // The line is dropped on a cell of its own group, so the target's ID is that of the group.
    DragBetween(grid, PointOfCell(grid, line, "colLLabel"), grid,
                PointOfCell(grid, job.groups[PipeGroup::ID], "colPColor"));
    ASSERT_EQ(drops.size(), 1U);
    EXPECT_THAT(drops[0].ids, ElementsAre(line));
    EXPECT_EQ(drops[0].targetPipeId, job.groups[PipeGroup::ID]);
}

TEST_F(EntryGridTest, AShortGroovedPieceAnUnknownOrientationAndOutletsStayWhereTheyAre) {
    context.listing.optionsShowOrienColumn = true;
    grid.ApplyOptions();
    EnterPipe();
    const int group = job.groups[PipeGroup::ID];
    // The second piece is 5 inches long, which becomes too short once its ends are grooved.
    Keys("+2{Enter}a2{Enter}2{Enter}0{Enter}5{Enter}ec{Enter}");
    In("colLEndOp", "gg{Enter}");
    EXPECT_EQ(TextOf(window, "lblInfo"), "GG short");

    In("colLOrien", "zz{Enter}");
    // An orientation that is not known is stored as a question mark. Insert then clears it for a
    // new choice.
    ASSERT_EQ(Saved()[Line::Orien], "?");
    In("colLOrien", "{Ins}");
    EXPECT_EQ(job.lines[Line::Orien], "");
    Keys("{Esc}");
    grid.FocusCurrent(GridLevel::Line);

    // Two lines selected: the right button asks for the menu, not for a size.
    In("colLSize1", "{Shift+Up}");
    ClickCell(grid, job.lines[Line::ID], "colLSize1", {}, Qt::RightButton);
    // The one entry comes from this click; with a single line selected the same cell would open
    // the size picker.
    EXPECT_THAT(menus, ElementsAre(GridLevel::Line));
    EXPECT_FALSE(grid.viewport()->findChild<QWidget*>("cboPickSizes"));

    // Down returns to a single line, which gets an outlet. Dragging that outlet to a group must
    // not report a drop.
    Keys("{Down}*2{Enter}");
    DragBetween(grid, PointOfCell(grid, job.outlets[Outlets::ID], "colOOrien"), grid,
                PointOfCell(grid, group, "colPColor"));
    EXPECT_THAT(drops, IsEmpty());
}

TEST_F(EntryGridTest, AnItemDraggedFromTheMaterialTableReplacesTheLinesOwn) {
    EnterPipe();
    // Declared before the table that is bound to it, so that it is destroyed after the table.
    DataSet items(*db.Files().matl, "SELECT * FROM Matl WHERE Abbr = 'CAPC' AND Size1 = '2' AND Finish = 'Black'");
    Grid table("grdBranchAssign");
    // The level bears the name of the material table's view and may be dragged from, so that this
    // bare grid can stand in as the source of the drag.
    table.AddLevel({.name = kMaterialTableView, .columns = {{.field = "ListNo"}}, .options = {.draggable = true}})
        .Bind(&items);
    // Puts both grids into one window, which the drag needs. The table is a local and goes before
    // the window does, so the window does not delete it.
    window.layout()->addWidget(&table);
    korvel::Settle();
    DragBetween(table, PointOfCell(table, items.Get("ID"), "ListNo"), grid,
                PointOfCell(grid, job.lines[Line::ID], "colLLabel"));
    EXPECT_EQ(Item(), "CAPC 2");
    EXPECT_THAT(Problems(Saved()), IsEmpty());
}

TEST_F(EntryGridTest, CombineAndDeleteWorkOnTheFocusedAndTheSelectedLines) {
    EnterPipe();
    Keys("+3{Enter}{Enter}{Enter}plugc{Enter}2{Enter}");
    // "c" in the size combines the plug with another line, whose ID is then kept in AddFitToID;
    // the check box undoes this by setting it to 0.
    In("colLSize1", "c");
    EXPECT_GT(Saved()[Line::AddFitToID], 0);
    Click(window, "chkCombine");
    EXPECT_EQ(Saved()[Line::AddFitToID], 0);

    // The answer has to be ready before the keys, because the question comes up while they are
    // being typed.
    prompts.Expect("", Answer::Yes);
    // The new line and the plug above it are selected together and deleted with one question,
    // which leaves the pipe alone.
    Keys("+9{Shift+Up}{Del}");
    EXPECT_THAT(Shown("colLLabel"), ElementsAre("A1"));
}

TEST_F(EntryGridTest, AnEnterPressedTooSoonAfterDeleteKeepsTheGroupAndTheLine) {
    EnterPipe();
    AddPipeGroup(job, Placement::Append, LineEntry::FromOptions(job));
    grid.MoveToPipeGroupLines(job.groups[PipeGroup::ID]);
    korvel::Settle();
    for (const auto& [level, question] :
         {std::pair{GridLevel::Line, "Delete line"}, std::pair{GridLevel::PipeGroup, "all of it's items"}}) {
        // Climbs until the wanted level has the focus: nothing to do for the line, then up to its
        // group. The loop ends only because Up leads from the first line to the group.
        while (grid.FocusedLevel() != level)
            Keys("{Up}");
        prompts.Expect(question, Answer::No);
        Keys("{Del}");
        ASSERT_FALSE(prompts.shown.empty());
        EXPECT_EQ(prompts.shown.back().buttons, Buttons::YesNo) << question;
        // Button 1 is the second of Yes and No, so an Enter that comes too early answers No.
        EXPECT_EQ(prompts.shown.back().defaultButton, 1) << question;
    }
    EXPECT_EQ(job.groups.RecordCount(), 2);
    EXPECT_THAT(Shown("colLLabel"), testing::Contains("A1"));
}

TEST(EntryTextsTest, TakeoutsShowFourDecimalsAtMost) {
    // Neither rounding nor cutting at four places explains all of these: rounding would turn
    // 1.23456 into 1.2346, and cutting would leave 1.2499 and 0.9999. Values a hair below a round
    // number are lifted to it, the rest is cut, and zero shows as nothing.
    for (const auto& [stored, shown] :
         {std::pair{"1.2499999", "1.25"}, {"1.23456", "1.2345"}, {"0.99999", "1"}, {"0", ""}})
        EXPECT_EQ(TakeoutLengthText(stored), shown);
}

using EntryInTheListingTest = ListingTest;

TEST_F(EntryInTheListingTest, ALineEnteredInANewJobIsThereAfterReopening) {
    Open();
    Type("+3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}");
    Screenshot(*window, "entry_listing");
    Open();
    // The new job already had an empty first line, so the one added with "+" is the last.
    Job().lines.Last();
    EXPECT_EQ(Job().lines[Line::Label] + " " + Job().lines[Line::Abbr], "A1 EC");
    EXPECT_EQ(ShopWithJob::CutLength(Job().lines.Current()), "10-6");
    EXPECT_THAT(ShopWithJob::Problems(Job().lines.Current()), IsEmpty());
}

// What the help for lines says: "+", then the quantity, label, size, feet, inches and the ten-key code, each with
// Enter.
TEST_F(EntryInTheListingTest, TheNumericKeypadAloneEntersALineAndTheStripSaysWhichLevelTheKeysWorkOn) {
    Open();
    // Builds the script from number pad keys alone. Read as a line: quantity 10, label 3, size 1,
    // 9 feet, 6 inches and code 10, which brings an elbow in the pipe's size 1.
    QString keys = "{Num++}";
    for (const char* typed : {"10", "3", "1", "9", "6", "10"}) {
        for (const QChar digit : QString(typed))
            keys += QString("{Num+%1}").arg(digit);
        keys += "{Num+Enter}";
    }
    Type(keys);
    Rest();
    const Row line = Connection(jobPath).QueryFirst("SELECT * FROM Line WHERE Qty = 10").value();
    EXPECT_EQ(QStringList({line.Trimmed(Line::Label), line.Trimmed(Line::SizeP), line.Get(Line::Feet).ToText(),
                           line.Trimmed(Line::sInch), line.Trimmed(Line::Abbr), line.Trimmed(Line::Size1)})
                  .join(' '),
              "3 1 9 6 EC 1");
    EXPECT_EQ(TextOf(*window, "lblLevel"), "Matl Lines");

    // Up to the pipe group, where the keys add groups, and back down.
    for (const auto& [key, level] : {std::pair{"{Esc}", "Pipe Defaults"},
                                     {"{Num+/}{Down}", "Matl Lines"},
                                     {"{Num+*}", "Outlets"},
                                     {"{Esc}", "Matl Lines"}}) {
        Type(key);
        Rest();
        EXPECT_EQ(TextOf(*window, "lblLevel"), level) << key;
    }
}

TEST_F(EntryInTheListingTest, AQuantityThatAnotherUserStoredMeanwhileIsToldAndNotTypedOver) {
    Open();
    Type("+3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}");
    const int piece = Job().lines[Line::ID];
    // Reads the file through a connection of its own, so that the value in the listing's memory
    // cannot be mistaken for the stored one.
    const auto stored = [&] { return Connection(jobPath).Scalar("SELECT Qty FROM Line WHERE ID = ?", {piece}); };
    // Another user, who read the job as it was, enters his quantity first.
    Connection(jobPath).Execute("UPDATE Line SET Qty = 77 WHERE ID = ?", {piece});
    JobGrid().Focus().MoveToColumn("colLQty");
    prompts.Expect("Line not saved");
    Type("5{Enter}");
    Rest();
    EXPECT_EQ(stored(), Value(77));
    EXPECT_THAT(prompts.shown.back().text, HasText("Qty now holds 77"));
    // After the refusal the listing shows the other user's 77 instead of the rejected 5. Since it
    // now knows the stored value, the same entry goes through the second time.
    EXPECT_EQ(Job().lines[Line::Qty], 77);

    // Seen, it may be changed.
    JobGrid().Focus().MoveToColumn("colLQty");
    Type("5{Enter}");
    Rest();
    EXPECT_EQ(stored(), Value(5));
}

// Two listers weld outlets onto one pipe at once, each in a listing that read the pipe bare.
TEST_F(EntryInTheListingTest, OutletsThatTwoUsersAddToOnePipeAtOnceFollowEachOther) {
    Open();
    Type("+3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}");
    const int pipe = Job().lines[Line::ID];
    // The handle is held for the rest of the test, beside the second listing that is picked up
    // from the front window.
    const auto secondHandle = Show(jobPath, 1);
    Listing& second = *dynamic_cast<TfrmListing&>(WindowInFront()).Opened();
    // Two listings over one shared job object would prove nothing about two users.
    ASSERT_NE(&second.job, &Job());

    // The second listing read the pipe before the first one added its outlet. Its 3-6 still has to
    // count from that outlet: second in order, with a running dimension of 2-0 plus 3-6, or 5-6.
    for (auto [listing, keys] : {std::pair{window->Opened(), "*2{Enter}0{Enter}"}, {&second, "*3{Enter}6{Enter}"}}) {
        // Window, line and cell are chosen in this order, so that the keys reach the right listing
        // and pipe.
        ShowActive(listing->window);
        ShowLine(listing->job, listing->job.lines[Line::PipeID], pipe);
        ClickCell(listing->grid, pipe, "colLLabel");
        Type(keys);
    }
    Rest();

    QStringList stored;
    for (const Row& outlet : Connection(jobPath).Query(
             "SELECT SortOrder, Feet, sInch, Running FROM Outlets WHERE LineID = ? ORDER BY ID", {pipe}))
        stored << QString("%1 %2-%3 %4")
                      .arg(outlet[Outlets::SortOrder])
                      .arg(outlet[Outlets::Feet])
                      .arg(outlet.Trimmed(Outlets::sInch), outlet.Trimmed(Outlets::Running));
    EXPECT_THAT(stored, ElementsAre("1 2-0 2-0", "2 3-6 5-6"));
}

// An outlet at the fitting's centre lies before the pipe's end: it is kept as measured, and the pipe is marked as
// having an outlet too close to its end.
TEST_F(EntryInTheListingTest, AFirstOutletAtTheFittingsCentreIsKeptAndMarkedTooClose) {
    Open();
    Choose(*window, "mnuOptionsLengthCC");
    Type("+3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}");
    const int pipe = Job().lines[Line::ID];
    Type("*0{Enter}0{Enter}1{Enter}");
    Rest();
    Connection file(jobPath);
    const Row outlet = file.QueryFirst("SELECT * FROM Outlets WHERE LineID = ?", {pipe}).value();
    EXPECT_EQ(file.Scalar("SELECT AbbrTakeoutLength FROM Line WHERE ID = ?", {pipe}).ToDouble(), 1.5);
    // Between centres the outlet lies at 0-0. The elbow takes 1.5 inches, so measured from the cut
    // end it lies at minus 1.5, written as -1 foot and 10.5 inches: -12 + 10.5 = -1.5.
    EXPECT_EQ(QString("%1-%2 %3-%4")
                  .arg(outlet[Outlets::FeetCC])
                  .arg(outlet.Trimmed(Outlets::sInchCC))
                  .arg(outlet[Outlets::Feet])
                  .arg(outlet.Trimmed(Outlets::sInch)),
              "0-0 -1-10.5");
    EXPECT_TRUE(outlet[Outlets::BadComment]);
    EXPECT_TRUE(file.Scalar("SELECT BadNCOutlets FROM Line WHERE ID = ?", {pipe}).ToBool());
}

TEST_F(EntryInTheListingTest, ACentreToCentrePieceAndItsOutletsReadAsTheDrawingDoes) {
    Open();
    Choose(*window, "mnuOptionsLengthCC");
    Type("+3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}");
    JobGrid().Focus().MoveToColumn("colLTakeoutType");
    Type("{Ins}{Down}{Down}{Enter}2{Enter}");
    JobGrid().Focus().MoveToColumn("colLQty");
    Type("7{Enter}b7{Enter}");
    // Reads the current row of the given set from the job's file. Line::ID works for the outlets
    // as well, because their key has the same name.
    const auto stored = [&](const QString& table, const DataSet& rows) {
        return Job().file.QueryFirst("SELECT * FROM " + table + " WHERE ID = ?", {rows[Line::ID]}).value();
    };
    const Row piece = stored("Line", Job().lines);
    const double takeouts = piece[Line::AbbrTakeoutLength] + piece[Line::AddnlTakoutLength];
    EXPECT_GT(piece[Line::AbbrTakeoutLength], 0);
    EXPECT_GT(piece[Line::AddnlTakoutLength], 0);
    // 10-6 is 126 inches, and both take-outs come off it, even though quantity and label were
    // typed again afterwards.
    EXPECT_NEAR(piece[Line::Inches], 126 - takeouts, 0.26);
    EXPECT_EQ(ShopWithJob::CentreLength(piece), "10-6");

    // Each distance is typed as measured between centres, and so are the dimensions shown.
    Type("*2{Enter}0{Enter}1{Enter}+3{Enter}6{Enter}+1{Enter}0{Enter}");
    const auto shown = [&](const char* column) {
        QStringList texts = ColumnTexts(JobGrid(), column);
        for (QString& text : texts)
            text = text.simplified();
        return texts;
    };
    EXPECT_THAT(shown("colORunning"), ElementsAre("2-0", "5-6", "6-6"));
    EXPECT_THAT(shown("colOComment"), ElementsAre("", "", "To end: 4-0"));
    // The screen shows 6-6 from the centre, while the file also holds the dimension from the cut
    // end, shorter by the elbow's 1.5 inches: 6-4.5.
    EXPECT_EQ(stored("Outlets", Job().outlets)[Outlets::Running].trimmed(), "6-4.5");

    Choose(*window, "mnuOptionsMetric");
    EXPECT_THAT(shown("colLMetLen"), ElementsAre("", "3200")) << "the new job's first line, and the piece";
    // 2-0, 5-6 and 6-6 are 609.6, 1676.4 and 1981.2 mm; the expected texts agree with the nearest
    // 5 mm.
    EXPECT_THAT(shown("colOMetRunning"), ElementsAre("610", "1675", "1980"));
}

}  // namespace
}  // namespace korvel
