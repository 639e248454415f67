/*
 * Works the burden rates window as a user would and checks the result in the branches table, the
 * messages sent to the main program, and the reports it writes. Tests open the window by a request
 * to the window directory, address grid rows by branch ID, and read stored rates back with SQL.
 * Report tests either compose the pages directly from the print query or go through the file panel
 * and read the finished file. Prompts are queued before the click that raises them. Many steps
 * call Settle first, so that pending events have run before anything is checked.
 */
#include "catalogue/ui/burden_window.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>

#include "catalogue/shop/burden_rates.h"
#include "catalogue/ui/burden_report.h"
#include "catalogue/ui/editor_frame.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/requests/shop_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/open/material_file.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "kit/ui/printed.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "platform/system/write_faults.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class BurdenWindowTest : public ShopTest {
protected:
    // The window must be registered with the directory before a request to open it can be
    // answered.
    BurdenWindowTest() {
        context.roles.adminMode = true;
        ProvideBurdenWindow(db);
    }

    // Finds the window by object name among the visible top level windows and activates it. It
    // throws when none is found, so callers can use the reference without a check. The window may
    // be one kept from an earlier opening.
    ToolWindow& Open() {
        context.windows.Open(EditBurdenRates{});
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmBurden" && window->isVisible()) {
                ShowActive(*window);
                return dynamic_cast<ToolWindow&>(*window);
            }
        throw std::runtime_error("Burden did not open");
    }
    Grid& GridOf(ToolWindow& window) { return Find<Grid>(window, "grdBranches"); }
    /// Opens the choice of categories, clicks each of `boxes` and sets the choice.
    static void ChooseCategories(ToolWindow& window, std::initializer_list<const char*> boxes) {
        // A click flips a box, so the result depends on the choice before it. With all chosen at
        // first, clicking chkGroup1 and chkGroup2 turns those off and leaves chkGroup0.
        Click(window, "lblGroups");
        for (const char* box : boxes)
            Click(window, box);
        Click(window, "btnGroupSet");
    }
    int IdOf(const QString& warehouse) {
        return file.Scalar("SELECT ID FROM Branches WHERE Warehouse = ?", {warehouse}).ToInt();
    }
    // Gives the fabrication rate, weld rate and multiplier as one text, such as 62/78/1.5, so one
    // comparison also shows that the other two did not move. The branch must exist, as the row is
    // taken without a check.
    QString Rates(const QString& warehouse) {
        const Row row = *file.QueryFirst("SELECT * FROM Branches WHERE Warehouse = ?", {warehouse});
        return row.Get("FabAbsorption").ToText() + "/" + row.Get("WeldAbsorption").ToText() + "/" +
               row.Get("LaborMarkup").ToText();
    }
    int Version() { return file.Scalar("SELECT AdminVersion FROM System").ToInt(); }

    Connection& file = *db.Files().matl;
};

TEST_F(BurdenWindowTest, ARateTypedIsPublishedOnClosingWhileCopiesAndCategoriesAreNot) {
    // Sets up the empty cell checked below and the 0 that shows later whether a copy reached this
    // branch.
    file.Execute("UPDATE Branches SET WeldAbsorption = 0 WHERE Warehouse = '2588'");
    const int before = Version();
    ToolWindow& window = Open();
    Grid& grid = GridOf(window);
    EXPECT_TRUE(IsWholeAndReadable(window));
    EXPECT_TRUE(CanSee(window, "imgMinimize"));
    EXPECT_EQ(window.findChild<QWidget*>("imgMaximize"), nullptr) << "it can be put aside, not maximised";
    Screenshot(window, "frmBurden");
    EXPECT_EQ(ColumnTexts(grid, "colBranchesWarehouse"), (QStringList{"2567", "2610", "2588"})) << "no satellites";
    EXPECT_EQ(ColumnTexts(grid, "colBranchesWeldAbsorption").last(), "") << "a rate of 0 shows empty";

    // Only category A is listed, and the copy reaches only its branches.
    Click(window, "lblGroups");
    Click(window, "chkGroup1");
    Click(window, "chkGroup2");
    EXPECT_FALSE(Find<QCheckBox>(window, "chkGroupAll").isChecked());
    Click(window, "btnGroupSet");
    EXPECT_EQ(TextOf(window, "lblGroups"), "A");
    EXPECT_EQ(ColumnTexts(grid, "colBranchesWarehouse"), (QStringList{"2567", "2610"}));
    // The row clicked is the source of the copy. 2610 takes the 62 and 78 of 2567, while 2588
    // keeps 54 and 0 because its category is not listed.
    ClickCell(grid, IdOf("2567"), "colBranchesName");
    Choose(window, "mnuPopupSetToCurrent");
    EXPECT_EQ(Rates("2610"), "62/78/1.5") << "the multiplier stays";
    EXPECT_EQ(Rates("2588"), "54/0/1.5");
    window.close();
    Settle();
    // Exactly one message is allowed here. The copied rates are already in the file, but neither a
    // change nor a new version is announced for them.
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::WindowClosing));
    EXPECT_EQ(Version(), before);

    ToolWindow& again = Open();
    ClickCell(GridOf(again), IdOf("2610"), "colBranchesFabAbsorption");
    Type("48.5{Enter}");
    again.close();
    Settle();
    // The 78 is left from the copy made in the first opening; only the fabrication rate was typed.
    EXPECT_EQ(Rates("2610"), "48.5/78/1.5");
    EXPECT_THAT(MainMessages(), Contains(MainMessage::MaterialChanged));
    EXPECT_EQ(Version(), before + 1);
}

TEST_F(BurdenWindowTest, ABranchMovedOutOfTheChosenCategoryLeavesTheListForItsNeighbour) {
    ToolWindow& window = Open();
    Grid& grid = GridOf(window);
    ChooseCategories(window, {"chkGroup1", "chkGroup2"});
    ClickCell(grid, IdOf("2610"), "colBranchesGroup");
    // Typed in lower case and stored as B. Only A is listed, so the row must leave the grid as
    // soon as it is stored.
    Type("b{Enter}");
    Settle();
    EXPECT_EQ(ColumnTexts(grid, "colBranchesWarehouse"), (QStringList{"2567"}));
    EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0).toInt(), IdOf("2567")) << "its previous row, as it was the last";
    EXPECT_EQ(file.Scalar("SELECT [Group] FROM Branches WHERE Warehouse = '2610'").ToText(), "B");

    // A choice from which every box was cleared leaves the list as it was.
    ChooseCategories(window, {"chkGroup0"});
    // The label shows the empty choice although the list still keeps the rows of the last real
    // one.
    EXPECT_EQ(TextOf(window, "lblGroups"), "");
    EXPECT_EQ(ColumnTexts(grid, "colBranchesWarehouse"), (QStringList{"2567"}));
}

TEST_F(BurdenWindowTest, AChoiceOfNoCategoryKeepsTheListAndTheReportPrintsIt) {
    ToolWindow& window = Open();
    Grid& grid = GridOf(window);
    // The first call leaves only category A, and the second turns that off too, so no category is
    // chosen when the report is made.
    ChooseCategories(window, {"chkGroup1", "chkGroup2"});
    ChooseCategories(window, {"chkGroup0"});
    const QStringList listed = ColumnTexts(grid, "colBranchesWarehouse");
    ASSERT_EQ(listed, (QStringList{"2567", "2610"}));

    Click(window, "btnXLS");
    TypeInto(window, "edtPDFfile", folder.Path("Burden.XLS"));
    prompts.Expect("File created: ");
    Click(window, "btnProceed");
    const QJsonObject book = ReadOutside(folder.Local("Burden.XLS"));
    QStringList printed;
    // The headings end at row 4, so branches are read from row 5 down to the first empty cell in
    // the warehouse column.
    for (int row = 5; !OutsideCell(book, 0, row, 0)["value"].toString().isEmpty(); ++row)
        printed << OutsideCell(book, 0, row, 0)["value"].toString();
    EXPECT_EQ(printed, listed) << "the branches that the list shows";
}

// The headers clicked set the order the workbook lists the branches in; a second click on one forgets the order.
TEST_F(BurdenWindowTest, TheHeadersClickedOrderTheWorkbookUntilOneIsClickedAgain) {
    // Puts 2567 last by name while it stays first in the usual order, so the two orders cannot be
    // confused.
    file.Execute("UPDATE Branches SET Name = 'Zed' WHERE Warehouse = '2567'");
    ToolWindow& window = Open();
    Grid& grid = GridOf(window);
    // Makes the workbook through the panel and reads it back. Verifying the prompt inside proves
    // that a new file was written on this call, since every call uses the same path and an old
    // file would read just as well.
    const auto printed = [&] {
        Click(window, "btnXLS");
        TypeInto(window, "edtPDFfile", folder.Path("Burden.XLS"));
        prompts.Expect("File created: ");
        Click(window, "btnProceed");
        prompts.Verify();
        const QJsonObject book = ReadOutside(folder.Local("Burden.XLS"));
        QStringList warehouses;
        for (int row = 5; !OutsideCell(book, 0, row, 0)["value"].toString().isEmpty(); ++row)
            warehouses << OutsideCell(book, 0, row, 0)["value"].toString();
        return warehouses;
    };
    ASSERT_EQ(printed(), (QStringList{"2567", "2610", "2588"}));
    ClickHeader(grid, "colBranchesName");
    Settle();
    EXPECT_EQ(printed().first(), "2610") << "by name, Zed last";
    EXPECT_EQ(printed().last(), "2567");
    ClickHeader(grid, "colBranchesName");
    Settle();
    EXPECT_EQ(printed(), (QStringList{"2567", "2610", "2588"}));
    EXPECT_EQ(ColumnTexts(grid, "colBranchesWarehouse"), (QStringList{"2567", "2610", "2588"})) << "the grid unsorted";
}

// The prices of labour read the rates of the program's own copy of the branches: leaving the window for another
// stores a rate still being typed and brings that copy up to date.
TEST_F(BurdenWindowTest, LeavingTheWindowStoresARateBeingTypedAndRefreshesTheBranchesTheProgramReads) {
    ToolWindow& window = Open();
    ClickCell(GridOf(window), IdOf("2610"), "colBranchesWeldAbsorption");
    // No Enter follows, so the rate is still in the cell's editor when the other window takes the
    // activation.
    Type("{F2}{Ctrl+A}81.25");
    ToolWindow elsewhere{"frmElsewhere", "Elsewhere"};
    elsewhere.resize(200, 100);
    ShowActive(elsewhere);
    Settle();
    EXPECT_DOUBLE_EQ(file.Scalar("SELECT WeldAbsorption FROM Branches WHERE Warehouse = '2610'").ToDouble(), 81.25);
    // Reads the branches held in memory by the program, not the file. The check above covers the
    // file; this one fails if the rate is stored without refreshing that copy.
    const Row* branch = db.Branches().LocateBranchIndex(db.Branches().BranchSortOrder("2610"));
    ASSERT_NE(branch, nullptr);
    EXPECT_DOUBLE_EQ(branch->Get("WeldAbsorption").ToDouble(), 81.25);
    elsewhere.close();
    ShowActive(window);
    window.close();
    Settle();
}

TEST_F(BurdenWindowTest, ABranchWithoutACategoryIsNotShownAsChosen) {
    file.Execute(
        "INSERT INTO Branches (Warehouse, Name, [Group], FabID, SortOrder, Satellite) "
        "VALUES ('2704', 'No Category', NULL, 9, 9, False)");
    ToolWindow& window = Open();
    Click(window, "lblGroups");
    // The branch without a category adds a box with an empty text in front. This moves the others
    // along by one: A is now chkGroup1 and B is chkGroup2.
    ASSERT_EQ(Find<QCheckBox>(window, "chkGroup0").text(), "");
    EXPECT_TRUE(Find<QCheckBox>(window, "chkGroup0").isChecked()) << "all are chosen at first";
    // The three clicks that follow must each turn a box off for B alone to remain, so clicking
    // this box has to leave the single ones ticked.
    Click(window, "chkGroupAll");
    for (const char* box : {"chkGroup0", "chkGroup1", "chkGroup3"})
        Click(window, box);
    Click(window, "btnGroupSet");
    EXPECT_EQ(TextOf(window, "lblGroups"), "B");

    // Opening the choice again sets the boxes from the categories in force. An empty category must
    // not count as chosen just because its text is empty.
    Click(window, "lblGroups");
    EXPECT_FALSE(Find<QCheckBox>(window, "chkGroup0").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(window, "chkGroup2").isChecked());
    Click(window, "btnGroupSet");
    EXPECT_EQ(TextOf(window, "lblGroups"), "B") << "setting the same choice again keeps it";
}

TEST_F(BurdenWindowTest, AnExcludeMarkDeclinedGoesBack) {
    ToolWindow& window = Open();
    Grid& grid = GridOf(window);
    // Each answer is queued before its click. The first mark is declined and must go back to
    // False, and the second is accepted and must be stored, so both ways are read from the file
    // after closing.
    prompts.Expect(
        "Are you sure you want to turn ON the \"Exclude Burden rates from the Pricing Program\" for "
        "Location 2567",
        Answer::No);
    ClickCell(grid, IdOf("2567"), "colBranchesExcludeBurdenPricingPrg");
    Settle();
    prompts.Expect("turn ON", Answer::Yes);
    ClickCell(grid, IdOf("2610"), "colBranchesExcludeBurdenPricingPrg");
    Settle();
    window.close();
    Settle();
    EXPECT_FALSE(file.Scalar("SELECT ExcludeBurdenPricingPrg FROM Branches WHERE Warehouse = '2567'").ToBool());
    EXPECT_TRUE(file.Scalar("SELECT ExcludeBurdenPricingPrg FROM Branches WHERE Warehouse = '2610'").ToBool());
}

TEST_F(BurdenWindowTest, AfterTheCatalogueIsOpenedAnewTheWindowStoresWhatWasTypedAndWorksOnTheNewFile) {
    ProvideCatalogueEditors(db);
    ToolWindow& window = Open();
    Grid& grid = GridOf(window);
    // Looked up before the file is opened anew, because IdOf reads through the fixture's
    // connection, which was bound to the file opened first.
    const int branch = IdOf("2610");
    ClickCell(grid, branch, "colBranchesFabAbsorption");
    // Left without Enter, so the value reaches the file only if opening the catalogue anew makes
    // the window store it first.
    Type("48.5");
    ASSERT_TRUE(OpenMaterialDatabase(db));
    // From here on the test reads and writes through the new connection and no longer through the
    // fixture's file member.
    Connection& reopened = *db.Files().matl;
    EXPECT_EQ(reopened.Scalar("SELECT FabAbsorption FROM Branches WHERE ID = ?", {branch}).ToDouble(), 48.5)
        << "what was typed is stored before the file closes";
    reopened.Execute("UPDATE Branches SET Name = 'Moved Shop' WHERE ID = ?", {branch});

    ToolWindow& again = Open();
    EXPECT_EQ(&again, &window) << "the same window, kept for the run";
    // Setting the choice of categories makes the list read its rows again, which brings in the
    // name changed behind the window.
    Click(again, "lblGroups");
    Click(again, "btnGroupSet");
    EXPECT_THAT(ColumnTexts(grid, "colBranchesName"), Contains("Moved Shop")) << "the rows come from the new file";
    ClickCell(grid, branch, "colBranchesWeldAbsorption");
    Type("{Ctrl+A}70{Enter}");
    again.close();
    Settle();
    EXPECT_EQ(reopened.Scalar("SELECT WeldAbsorption FROM Branches WHERE ID = ?", {branch}).ToDouble(), 70);
}

TEST_F(BurdenWindowTest, TheReportLeavesALineBetweenCategoriesOrAfterFiveRowsAndNoRateUpToACent) {
    // The two rates lie on either side of the limit. 0.011 is above a cent and prints as 0.01,
    // while 0.01 itself is left out, so the expected line holds a single rate before the
    // multiplier.
    file.Execute("UPDATE Branches SET FabAbsorption = 0.011, WeldAbsorption = 0.01 WHERE Warehouse = '2588'");
    const Rows byCategory = file.Query(BurdenPrintQuery("All", "Group"));
    const ReportDocument document = ComposeReport(BurdenReport(context, byCategory, "Group"));
    const QStringList lines = LinesOf(document.pages.at(0));
    // Gives the index of the first line with this start, or the number of lines when there is
    // none. QStringList::value then returns an empty text, so a missing line fails the comparison
    // instead of reading out of range.
    const auto at = [&](const QString& start) {
        return std::distance(lines.begin(),
                             std::ranges::find_if(lines, [&](const QString& line) { return line.startsWith(start); }));
    };
    EXPECT_EQ(lines.value(at("A|2610") + 1), "B|2588|South Shop|South|0.01|1.50") << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Category|Warehouse|Name|Region|Burden|Burden|Multiplier"))
        << lines.join('\n').toStdString();
    // A line is 11/72 high, about 0.153. 2610 ends category A and 2588 begins B, so the distance
    // is two lines, about 0.306.
    const double gap = Printed(document.pages[0], "2588").y - Printed(document.pages[0], "2610").y;
    EXPECT_NEAR(gap, 2 * 11.0 / 72, 0.001) << "one empty line between categories, a line as high as its font";

    const Rows byName = file.Query(BurdenPrintQuery("All", "Warehouse, Name"));
    EXPECT_EQ(byName.front().Trimmed("Warehouse"), "2567");

    // In any other order, a line is left after every five rows, whatever their categories.
    for (const char* warehouse : {"3001", "3002", "3003"})
        file.Execute(
            "INSERT INTO Branches (Warehouse, Name, [Group], FabID, SortOrder, Satellite) "
            "VALUES (?, 'Shop', 'B', 9, 9, False)",
            {QString(warehouse)});
    const Rows byWarehouse = file.Query(BurdenPrintQuery("All", "Warehouse"));
    // The check after the fifth row reads index 5, so at least six rows are needed: the three
    // shops and the three just added.
    ASSERT_GE(byWarehouse.size(), 6u);
    const ReportDocument fives = ComposeReport(BurdenReport(context, byWarehouse, "Warehouse"));
    const auto yOf = [&](std::size_t row) {
        return Printed(fives.pages.at(0), byWarehouse[row].Trimmed("Warehouse")).y;
    };
    // By warehouse 2588 follows 2567, so the category changes from A to B between these two rows,
    // and still no line is left.
    EXPECT_NEAR(yOf(1) - yOf(0), 11.0 / 72, 0.001) << "no gap between categories";
    EXPECT_NEAR(yOf(5) - yOf(4), 2 * 11.0 / 72, 0.001) << "a gap after the fifth row";
}

TEST_F(BurdenWindowTest, ANewPageStartsItsOwnCategoryAndItsOwnFiveRows) {
    // Ninety branches of one category make the report run over to a second page. Their numbers all
    // have three digits, so order by text and order by number agree.
    for (int number = 101; number <= 190; ++number)
        file.Execute(
            "INSERT INTO Branches (Warehouse, Name, [Group], FabID, SortOrder, Satellite) "
            "VALUES (?, 'Shop', 'C', 9, ?, False)",
            {"W" + QString::number(number), number});
    // The rows of one page from the top, with the lines between each and the next.
    const auto rowsOn = [](const ReportPage& page) {
        // The prefix W1 fits the added warehouses W101 to W190 but not the heading Warehouse, so
        // only branch rows are measured.
        std::vector<TextMark> rows;
        for (const TextMark& mark : page.Texts())
            if (mark.text.trimmed().startsWith("W1"))
                rows.push_back(mark);
        std::ranges::sort(rows, {}, &TextMark::y);
        return rows;
    };
    const double line = 11.0 / 72;

    const ReportDocument fives =
        ComposeReport(BurdenReport(context, file.Query(BurdenPrintQuery("All", "Warehouse")), "Warehouse"));
    ASSERT_GE(fives.pages.size(), 2u);
    // The rows are counted from the top of this page: the first five stand one line apart and the
    // gap comes after them, however many rows the first page ended with.
    const std::vector<TextMark> second = rowsOn(fives.pages[1]);
    ASSERT_GE(second.size(), 7u);
    for (std::size_t row = 1; row < 5; ++row)
        EXPECT_NEAR(second[row].y - second[row - 1].y, line, 0.001) << second[row].text.toStdString();
    EXPECT_NEAR(second[5].y - second[4].y, 2 * line, 0.001) << "the gap after the fifth row of the page";

    // A category that begins a page begins it on its first line, as on the first page.
    const ReportDocument one =
        ComposeReport(BurdenReport(context, file.Query(BurdenPrintQuery("All", "Group")), "Group"));
    ASSERT_GE(one.pages.size(), 2u);
    // The first row of the second page, at a place where category C simply runs on. Its height is
    // the measure for the next report.
    const TextMark top = rowsOn(one.pages[1]).front();
    // Moves this row and all later ones to D, so the change of category falls exactly on the page
    // break. The numeric warehouses sort before W and keep their categories.
    file.Execute("UPDATE Branches SET [Group] = 'D' WHERE Warehouse >= ?", {top.text.trimmed()});
    const ReportDocument two =
        ComposeReport(BurdenReport(context, file.Query(BurdenPrintQuery("All", "Group")), "Group"));
    ASSERT_GE(two.pages.size(), 2u);
    EXPECT_EQ(rowsOn(two.pages[1]).front().text, top.text);
    EXPECT_NEAR(rowsOn(two.pages[1]).front().y, top.y, 0.001) << "no empty line above the new category";
}

TEST_F(BurdenWindowTest, EachOpeningOfTheFilePanelWarnsAgainOfACutName) {
    // A name of 120 letters is longer than the report can print, and the prompt expected below
    // quotes its beginning.
    file.Execute("UPDATE Branches SET Name = '" + QString(120, 'N') + "' WHERE Warehouse = '2588'");
    context.output.truncationWarned = true;  // by a report before
    ToolWindow& window = Open();
    // The flag set above stands for a warning already given. The first round shows that opening
    // the panel clears it, and the second that the panel's own warning does not silence the next
    // one.
    for (int run = 1; run <= 2; ++run) {
        Click(window, "btnPDF");
        TypeInto(window, "edtPDFfile", folder.Path("Burden.PDF"));
        prompts.Expect("Discontinue future warnings permanently?", Answer::No)
            .Expect("(e.g. NNNN")
            .Expect("You will need to restart");
        Click(window, "btnProceed");
        prompts.Verify();
    }
}

TEST_F(BurdenWindowTest, ADoubleClickOnTheFileChoosesItsFolderAndNamesTheReportOfTheKindChosen) {
    std::vector<QString> offered;
    // Held by reference in the handler below, so the test can change the reply later. An empty
    // value stands for a choice that was called off.
    std::optional<QString> answer = QString("C:\\Reports");
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder& request) {
        offered.push_back(request.folder);
        return answer;
    });
    ToolWindow& window = Open();
    // One text ends in a file name and the other is a bare folder. C:\Old\Burden.pdf must offer
    // its folder without the name, while C:\Old is offered whole. Both then end in C:\Reports with
    // the report name that goes with the button clicked.
    const struct {
        const char* button;
        QString typed;
        bool named;
        const char* name;
    } cases[] = {{"btnPDF", "C:\\Old\\Burden.pdf", true, "BurdenReport.pdf"},
                 {"btnXLS", "C:\\Old", false, "BurdenReport.xls"}};
    for (const auto& [button, typed, named, name] : cases) {
        SCOPED_TRACE(button);
        Click(window, button);
        TypeInto(window, "edtPDFfile", "{Ctrl+A}" + typed);
        auto& box = Find<QLineEdit>(window, "edtPDFfile");
        DoubleClickAt(box, box.rect().center());
        Settle();
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(offered.back(), named ? ExtractPathPart(TypedPath(typed)) : TypedPath(typed))
            << "a name is left out of the folder offered";
        EXPECT_EQ(box.text(), ShownPath(TypedPath("C:\\Reports\\" + QString(name))));
        EXPECT_TRUE(box.hasFocus());
    }
    // With no folder chosen, the text in the box must stay as it was.
    answer.reset();
    const QString before = TextOf(window, "edtPDFfile");
    auto& box = Find<QLineEdit>(window, "edtPDFfile");
    DoubleClickAt(box, box.rect().center());
    Settle();
    EXPECT_EQ(TextOf(window, "edtPDFfile"), before) << "called off";
}

TEST_F(BurdenWindowTest, TheWorkbookKeepsARateAsMoneyAndLeavesNoneEmpty) {
    // A rate of 5 must arrive as a number with a money format, and a rate of 0 as an empty cell.
    file.Execute("UPDATE Branches SET FabAbsorption = 5, WeldAbsorption = 0 WHERE Warehouse = '2588'");
    ToolWindow& window = Open();
    Click(window, "btnXLS");
    const QString path = folder.Path("Reports\\Burden.XLS");
    TypeInto(window, "edtPDFfile", path);
    prompts.Expect("File created: ");
    Click(window, "btnProceed");
    const QJsonObject book = ReadOutside(folder.Local("Reports\\Burden.XLS"));
    EXPECT_EQ(OutsideCell(book, 0, 0, 0)["value"].toString(), "Burden Rates (Absorption)");
    EXPECT_EQ(OutsideCell(book, 0, 4, 9)["value"].toString(), "Multipler");
    // The place of the branch depends on the order of the list, so its row is searched for by
    // warehouse from the first data row on.
    int row = 5;
    while (OutsideCell(book, 0, row, 0)["value"].toString() != "2588")
        ++row;
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, row, 7)["value"].toDouble(), 5);
    EXPECT_EQ(OutsideCell(book, 0, row, 7)["format"].toString(), "#,##0.00");
    EXPECT_TRUE(OutsideCell(book, 0, row, 8).isEmpty() || OutsideCell(book, 0, row, 8)["value"].toString().isEmpty());
    EXPECT_EQ(OutsideCell(book, 0, row, 4)["value"].toString(), "False");
    EXPECT_THAT(MainMessages(), Contains(MainMessage::OpenReportPdf));

    // Changing the kind of report keeps the file name and replaces only its ending, so Burden.XLS
    // becomes Burden.PDF.
    Click(window, "btnPDF");
    EXPECT_TRUE(TextOf(window, "edtPDFfile").endsWith("Burden.PDF"));
    {
        // A viewer that holds the last one keeps it until the user closes it.
        const FileHold viewer(folder.Write("Reports\\Burden.PDF", "earlier"));
        prompts.Expect("Please close application using: " + folder.Local("Reports/Burden.PDF"));
        Click(window, "btnProceed");
        EXPECT_EQ(folder.Read("Reports\\Burden.PDF"), "earlier");
    }
    Click(window, "btnProceed");
    EXPECT_TRUE(folder.Read("Reports\\Burden.PDF").startsWith("%PDF"));
}

TEST_F(BurdenWindowTest, AWorkbookTheDiskTurnsDownIsToldAndNotOpened) {
    ToolWindow& window = Open();
    Click(window, "btnXLS");
    const QString path = folder.Path("Reports\\Burden.XLS");
    TypeInto(window, "edtPDFfile", path);
    prompts.Expect("Problem writing: " + LocalPath(path));
    {
        // Writing fails only while this block lasts, so the checks after it are made with the disk
        // working again.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        Click(window, "btnProceed");
    }
    prompts.Verify();
    // A failed write must leave no file behind, and the main program must not be asked to open
    // one.
    EXPECT_FALSE(FileExists(path));
    EXPECT_THAT(MainMessages(), testing::Not(Contains(MainMessage::OpenReportPdf)));
}

TEST_F(BurdenWindowTest, ARateTheCellTurnsDownKeepsTheWindowOpenUntilItIsPutRight) {
    ToolWindow& window = Open();
    ClickCell(GridOf(window), IdOf("2610"), "colBranchesFabAbsorption");
    // This is no number, so the cell cannot store it when the window tries to close.
    Type("{Ctrl+A}4,5x");
    std::vector<std::string> told;
    // Takes the place of the program's error handler for this test and collects the texts. It is
    // declared after the vector its lambda refers to, so it is destroyed first.
    const Scoped telling(Application::Instance().onException,
                         [&](const std::exception& error) { told.push_back(error.what()); });
    Click(window, "imgClose");
    Settle();
    EXPECT_TRUE(window.isVisible()) << "the typed text is still there to be put right";
    EXPECT_THAT(told, ElementsAre(testing::HasSubstr("not a valid number")));
    Type("{Ctrl+A}45{Enter}");
    window.close();
    Settle();
    EXPECT_FALSE(window.isVisible());
    // Only the corrected rate is stored: the weld rate of 74 and the multiplier are those the
    // branch had before.
    EXPECT_EQ(Rates("2610"), "45/74/1.5");
}

}  // namespace
}  // namespace korvel
