/*
 * Drives TfrmPipe through menus, clicks and typed keys, then checks the outcome mainly by SQL on
 * the catalogue file rather than by what the window shows. Pipe rows are prepared with direct
 * updates, either before the window opens or followed by Requery when it already has its rows.
 * Answers to questions are handed to prompts before the action that raises them. Two tests make
 * the writes of a command fail in turn and compare dumps of the file, and one calls
 * CarryCustomerDescriptions with no window at all.
 */
#include "catalogue/ui/pipe_window.h"

#include "catalogue/material/pipe_rules.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/roles.h"
#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class PipeWindowTest : public ShopTest {
protected:
    void SetUp() override { context.roles.adminMode = true; }

    // Writes each stored pipe as code, then + or - for DropDown, then a colon and its SortOrder,
    // joined by spaces. A pipe with code 0, DropDown set and SortOrder 1 reads "0+:1". It asks the
    // file, so an edit still pending in the grid doesn't show.
    QString Codes() {
        QStringList codes;
        for (const Row& row : file.Query("SELECT PipeCode, DropDown, SortOrder FROM Pipe ORDER BY SortOrder"))
            codes << row.Trimmed("PipeCode") + (row.Get("DropDown").ToBool() ? "+" : "-") + ":" +
                         QString::number(row.Get("SortOrder").ToInt());
        return codes.join(' ');
    }

    /// A family of the catalogue and one of its items' sizes.
    Row Family() { return file.Query("SELECT Abbr, [Desc] FROM Abbr WHERE LEN(Abbr) <= 8 ORDER BY Abbr").front(); }

    // The same connection serves to prepare rows and to check them, so the expectations are about
    // what was stored.
    Connection& file = *db.Files().matl;
};

TEST_F(PipeWindowTest, NewPipesGetTheNextCodeEvenOneAfterAnotherAndInsertAfterAsksForTheFamily) {
    // An empty table makes the codes predictable: the first pipe must get 0 and SortOrder 1, even
    // though there is no current row to insert after.
    file.Execute("DELETE FROM Pipe");
    EditCatalogue("");
    TfrmPipe window(db);
    ShowActive(window);
    const Row family = Family();
    prompts.ExpectInput("Abbr", family.Trimmed("Abbr"));
    Choose(window, "mnuInsertAfter");
    EXPECT_EQ(Codes(), "0+:1");
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Pipe").ToText().trimmed(), family.Trimmed("Desc"));
    // Only the end of the cell's name is compared, since what precedes the column belongs to the
    // new row and isn't known beforehand.
    EXPECT_TRUE(FocusedCell(window.TableGrid()).endsWith(" Desc")) << FocusedCell(window.TableGrid()).toStdString();
    Choose(window, "mnuAddToEnd");
    Choose(window, "mnuAddToEnd");
    EXPECT_EQ(Codes(), "0+:1 1+:2 2+:3") << "each from the stored table";

    // The code that follows is the next character, not the next number: after '9' comes ':', so
    // the fourth pipe reads ":+:4". The window isn't requeried after this update, so the new code
    // can only come out right if it is worked out from the file.
    file.Execute("UPDATE Pipe SET PipeCode = '9' WHERE SortOrder = 3");
    Choose(window, "mnuAddToEnd");
    EXPECT_EQ(Codes(), "0+:1 1+:2 9+:3 :+:4");
    // An empty answer still inserts a pipe, only without a family. It takes SortOrder 2, right
    // behind the located row.
    prompts.ExpectInput("Abbr", "");
    window.Rows().Locate("SortOrder", 1);
    Choose(window, "mnuInsertAfter");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Pipe WHERE SortOrder = 2 AND (Abbr IS NULL OR Abbr = '')").ToInt(), 1);
}

TEST_F(PipeWindowTest, AnEditedDescriptionReachesTheFamily) {
    TfrmPipe window(db);
    ShowActive(window);
    const Row family = Family();
    const int pipe = file.Scalar("SELECT MIN(ID) FROM Pipe").ToInt();
    // The pipe is tied to a family that surely exists. The window was already open, so it needs
    // the Requery below to learn of it.
    file.Execute("UPDATE Pipe SET Abbr = ? WHERE ID = ?", {family.Get("Abbr"), pipe});
    window.Rows().Requery();
    ClickCell(window.TableGrid(), pipe, "Desc");
    prompts.Expect("Abbr table description for " + family.Trimmed("Abbr") + " has been updated to match");
    // The blanks around the words are deliberate: both tables must end up with "New Words",
    // trimmed.
    Type("{F2}{Ctrl+A}  New Words  {Enter}");
    Settle();
    window.TableGrid().Post();
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Abbr WHERE Abbr = ?", {family.Get("Abbr")}).ToText(), "New Words");
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Pipe WHERE ID = ?", {pipe}).ToText(), "New Words");
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::DescriptionChanged));

    // With no such entry in Abbr there is nothing to carry the description to. The cell turns red
    // and the user is told, yet the pipe still keeps its own new description.
    file.Execute("UPDATE Pipe SET Abbr = 'NOFAMILY' WHERE ID = ?", {pipe});
    window.Rows().Requery();
    EXPECT_EQ(StyleOf(window.TableGrid(), pipe, "Abbr").background, QColor(255, 0, 0));
    ClickCell(window.TableGrid(), pipe, "Desc");
    prompts.Expect("Abbr table does not have an entry of: NOFAMILY");
    Type("{F2}{Ctrl+A}Other{Enter}");
    Settle();
    window.TableGrid().Post();
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Pipe WHERE ID = ?", {pipe}).ToText(), "Other");
}

// A pipe's description or schedule 80 box is stored with its family's copy of it, or not at all.
TEST_F(PipeWindowTest, ADescriptionOrBoxThatFailsAtAnyWriteLeavesThePipeAndItsFamilyAsTheyWere) {
    // Both the family and the pipe start with Sch80 off, so ticking the box has to change both
    // rows.
    const Row family = file.Query("SELECT Abbr FROM Abbr WHERE GroupName = 'Pipe' AND NOT Sch80 ORDER BY ID").front();
    const int pipe = file.Scalar("SELECT MIN(ID) FROM Pipe").ToInt();
    file.Execute("UPDATE Pipe SET Abbr = ?, Sch80 = False WHERE ID = ?", {family.Get("Abbr"), pipe});
    EditCatalogue("");
    // The column name serves twice, as the grid cell to click and as the field put into the
    // closing query by arg, because a field name can't be a bound parameter.
    const struct {
        const char* column;
        QString typed;  ///< None: the cell is a box, ticked by the click.
    } cells[] = {{"Desc", "{F2}{Ctrl+A}New Words{Enter}"}, {"Sch80", ""}};
    TfrmPipe window(db);
    ShowActive(window);
    int errors = 0;
    // Counts the exceptions that reach the application's handler. The count starts again for each
    // cell so that it can be compared with that cell's writes alone.
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    prompts.Allow("has been updated to match");
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.column);
        errors = 0;
        // Taken anew for each cell, because the pass before has left its change stored.
        const QStringList before = DumpOf(file.Path());
        // Prepare puts the focus on another cell, so that the click in run enters the tested cell
        // afresh.
        const int writes = FailEachWrite({.prepare = [&] { ClickCell(window.TableGrid(), pipe, "Abbr"); },
                                          .run =
                                              [&] {
                                                  ClickCell(window.TableGrid(), pipe, cell.column);
                                                  if (!cell.typed.isEmpty())
                                                      Type(cell.typed);
                                                  Settle();
                                              },
                                          .check =
                                              [&] {
                                                  // Nor does a later store take what failed.
                                                  window.TableGrid().Post();
                                                  // Whole dumps are compared, so a half-done change in
                                                  // either table shows up, as does a refused value
                                                  // that the Post above would still have written.
                                                  EXPECT_TRUE(DumpOf(file.Path()) == before);
                                              }});
        // One write for the pipe and one for its family is the least there can be; a single write
        // would mean the copy was never put to the test.
        EXPECT_GT(writes, 1);
        EXPECT_EQ(errors, writes) << "each failure is told";
        window.TableGrid().Post();
        EXPECT_EQ(file.Scalar(QString("SELECT COUNT(*) FROM Pipe INNER JOIN Abbr ON Pipe.Abbr = Abbr.Abbr WHERE "
                                      "Pipe.ID = ? AND Pipe.[%1] = Abbr.[%1]")
                                  .arg(cell.column),
                              {pipe})
                      .ToInt(),
                  1)
            << "the family has the pipe's";
    }
    // Ticking the box in the second pass must not have disturbed the description stored in the
    // first.
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Abbr WHERE Abbr = ?", {family.Get("Abbr")}).ToText(), "New Words");
}

TEST_F(PipeWindowTest, MaxSizesAreTheLargestOfTheFamilysItemsAndSpanishMakesRoom) {
    // A size above 1 makes sure there is a real maximum to find, and only items with a ListNo
    // count towards it.
    const Row item =
        file.Query("SELECT Abbr FROM Matl WHERE LEN(TRIM(ListNo)) > 0 AND LEN(Abbr) <= 8 AND VAL(Size1) > 1").front();
    const int pipe = file.Scalar("SELECT MIN(ID) FROM Pipe").ToInt();
    file.Execute("UPDATE Pipe SET Abbr = ? WHERE ID = ?", {item.Get("Abbr"), pipe});
    // The other pipes get a size but no family, so the command has to clear the 4. Had they begun
    // empty, the count below would pass even if they were never touched.
    file.Execute("UPDATE Pipe SET Abbr = 'NOFAMILY', MaxSize = '4' WHERE ID <> ?", {pipe});
    EditCatalogue("");
    double largest = 0;
    // Sizes are held as text and must be compared as numbers: as text "6" would come after "12",
    // while here 12 wins.
    for (const Row& row :
         file.Query("SELECT Size1 FROM Matl WHERE Abbr = ? AND LEN(TRIM(ListNo)) > 0", {item.Get("Abbr")}))
        largest = std::max(largest, StrToFloatLoose(row.Trimmed("Size1")));
    TfrmPipe window(db);
    ShowActive(window);
    Choose(window, "mnuPopUpPipeSetMaxSize");
    EXPECT_DOUBLE_EQ(StrToFloatLoose(file.Scalar("SELECT MaxSize FROM Pipe WHERE ID = ?", {pipe}).ToText()), largest);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Pipe WHERE MaxSize <> ''").ToInt(), 1) << "no items: empty";

    // The Spanish and the customer descriptions take turns: ticking the box shows one and hides
    // the other, and the second click swaps them back.
    Click(window, "chkShowSpanish");
    EXPECT_TRUE(window.View().Column("Desc_Spanish").visible);
    EXPECT_FALSE(window.View().Column("Desc_Cust").visible);
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmPipeSpanish");
    Click(window, "chkShowSpanish");
    EXPECT_TRUE(window.View().Column("Desc_Cust").visible) << "the customer columns come into view";
    EXPECT_FALSE(window.View().Column("Desc_Spanish").visible);
}

TEST_F(PipeWindowTest, ACustomerDescriptionReachesEveryPipeOfItsCode) {
    // All pipes share one customer code and start with both descriptions empty, so a filled
    // Desc_CustShow can only come from the single pipe given a Desc_Cust below.
    file.Execute("UPDATE Pipe SET PipeCode_Cust = 'CX', Desc_Cust = NULL, Desc_CustShow = NULL");
    const int pipe = file.Scalar("SELECT MIN(ID) FROM Pipe").ToInt();
    file.Execute("UPDATE Pipe SET Desc_Cust = 'Customer pipe' WHERE ID = ?", {pipe});
    CarryCustomerDescriptions(db);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Pipe WHERE Desc_CustShow = 'Customer pipe'").ToInt(),
              file.Scalar("SELECT COUNT(*) FROM Pipe").ToInt());
}

TEST_F(PipeWindowTest, ACustomerDescriptionTypedReachesEveryPipeOfItsCodeHoweverTheWindowIsLeft) {
    file.Execute("UPDATE Pipe SET PipeCode_Cust = 'CX', Desc_Cust = NULL, Desc_CustShow = NULL");
    const int pipe = file.Scalar("SELECT MIN(ID) FROM Pipe").ToInt();
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    // Each way of leaving gets a window of its own, and none of them presses Enter first, so the
    // typed text is still in the cell when the window is left.
    const std::pair<const char*, std::function<void(TfrmPipe&)>> leavings[] = {
        {"another window", [&](TfrmPipe&) { ShowActive(elsewhere); }},
        {"its close button", [](TfrmPipe& window) { Click(window, "imgClose"); }},
        {"the window closed", [](TfrmPipe& window) { window.close(); }},
    };
    for (const auto& [way, leave] : leavings) {
        TfrmPipe window(db);
        window.Present();
        ShowActive(window);
        // The customer columns are in view only while Spanish is off, and the cell has to be
        // visible to be clicked.
        window.ShowSpanish(false);
        ClickCell(window.TableGrid(), pipe, "Desc_Cust");
        // The words differ for each way, so what an earlier pass stored can't satisfy a later one.
        const QString words = QString("Customer pipe by ") + way;
        Type(words);
        leave(window);
        Settle();
        EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Pipe WHERE Desc_CustShow = ?", {words}).ToInt(),
                  file.Scalar("SELECT COUNT(*) FROM Pipe").ToInt())
            << way;
    }
}

TEST_F(PipeWindowTest, APipeWithoutItsFamilyIsMarkedUnlessItIsSpecial) {
    struct Case {
        const char* abbr;
        bool special;
        bool marked;
    };
    // Case doesn't matter, but the whole abbreviation has to match: a leading "?" or a trailing
    // "XYZ" makes it unknown. An empty one is marked too. Special lifts the mark, as the two
    // NOSUCH rows show.
    const Case cases[] = {{"pd4021", false, false},  {"PD4021", false, false}, {"?PD4021", false, true},
                          {"", false, true},         {"NOSUCH", false, true},  {"NOSUCH", true, false},
                          {"PD4021XYZ", false, true}};
    std::vector<int> ids;
    for (const Row& row : file.Query("SELECT ID FROM Pipe ORDER BY SortOrder"))
        ids.push_back(row.Get("ID").ToInt());
    // Each case takes a pipe of its own, so with fewer pipes than cases ids[i] would run past the
    // end.
    ASSERT_GE(ids.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        file.Execute("UPDATE Pipe SET Abbr = ?, Special = ? WHERE ID = ?", {cases[i].abbr, cases[i].special, ids[i]});
    EditCatalogue("");
    TfrmPipe window(db);
    ShowActive(window);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StyleOf(window.TableGrid(), ids[i], "Abbr").background == QColor(255, 0, 0), cases[i].marked)
            << cases[i].abbr << (cases[i].special ? " special" : "");
}

TEST_F(PipeWindowTest, ADeletedPipeLeavesTheUserOnTheOneThatFollowedOrOnTheNewLast) {
    TfrmPipe window(db);
    ShowActive(window);
    // Looks up by position, so the same number gives another pipe once a deletion has moved the
    // rows up. That is why the names needed later are read before anything is deleted.
    const auto abbrAt = [&](int sortOrder) {
        return file.Scalar("SELECT Abbr FROM Pipe WHERE SortOrder = ?", {sortOrder}).ToText().trimmed();
    };
    // Counts on SortOrder running from 1 without gaps, and on at least four pipes. With ten,
    // beforeLast stands at 9, moves to 8 after the first deletion, and is the new last once the
    // second is done, so the highest SortOrder is 8, or count - 2.
    const int count = file.Scalar("SELECT COUNT(*) FROM Pipe").ToInt();
    const QString second = abbrAt(2), third = abbrAt(3), beforeLast = abbrAt(count - 1);
    window.Rows().Locate("SortOrder", 2);
    prompts.Expect("Are you sure you want to remove Abbr: \"" + second + "\" from the table?", Answer::Yes);
    Choose(window, "mnuDelete");
    EXPECT_EQ(window.Rows().Current().Trimmed("Abbr"), third);
    EXPECT_EQ(abbrAt(2), third);
    window.Rows().Last();
    prompts.Expect("Are you sure you want to remove Abbr:", Answer::Yes);
    Choose(window, "mnuDelete");
    EXPECT_EQ(window.Rows().Current().Trimmed("Abbr"), beforeLast);
    EXPECT_EQ(file.Scalar("SELECT MAX(SortOrder) FROM Pipe").ToInt(), count - 2);
}

TEST_F(PipeWindowTest, ARowCommandThatFailsAtAnyWriteLeavesThePipesAsTheyWere) {
    TfrmPipe window(db);
    ShowActive(window);
    int errors = 0;
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    // Each command is paired with what it needs beforehand. Only the deletion asks a question, and
    // its answer is allowed again in each prepare.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"mnuDelete", [&] { prompts.Allow("Are you sure you want to remove Abbr:", Answer::Yes); }},
        {"mnuAddToEnd", [] {}},
        {"mnuPopUpPipeSetMaxSize", [] {}},
    };
    for (const auto& [menu, prepare] : commands) {
        SCOPED_TRACE(menu);
        errors = 0;
        // Each command is measured against the file as the previous one left it.
        const QStringList before = DumpOf(file.Path());
        const int writes = FailEachWrite({.prepare =
                                              [&] {
                                                  window.Rows().Locate("SortOrder", 2);
                                                  prepare();
                                              },
                                          .run = [&] { Choose(window, menu); },
                                          .check =
                                              [&] {
                                                  window.TableGrid().Post();
                                                  EXPECT_TRUE(DumpOf(file.Path()) == before);
                                                  // The window must agree with the file too: a row
                                                  // added to or dropped from the grid alone would
                                                  // leave the dump unchanged but not this count.
                                                  EXPECT_EQ(window.Rows().RecordCount(),
                                                            file.Scalar("SELECT COUNT(*) FROM Pipe").ToInt());
                                              }});
        EXPECT_GT(writes, 0);
        EXPECT_EQ(errors, writes) << "each failure is told";
    }
}

}  // namespace
}  // namespace korvel
