#include "catalogue/ui/shop_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>

#include "catalogue/ui/shop_reports.h"
#include "core/folders.h"
#include "core/requests/branch_choices.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/rates.h"
#include "kit/failing_writes.h"
#include "kit/location_picks.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "kit/ui/printed.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

// Looks the editor up among the visible top-level windows, so one that has been closed but not yet
// destroyed is passed over. Gives null when no such window is showing, which the virtual session
// test relies on.
ShopGridEditor* OpenWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmOperPPH" && window->isVisible())
            return dynamic_cast<ShopGridEditor*>(window);
    return nullptr;
}

// The tests share one connection to the file that holds PPH, Matl and the like. Reading through it
// shows what was really stored, independently of the editor's own rows.
class ShopGridTest : public ShopTest {
protected:
    void SetUp() override {
        // Both are set before any window opens. The editor has its editing commands only for an
        // administrator, so a test that wants it read-only turns adminMode off again before
        // calling Open.
        context.roles.adminMode = true;
        context.flags.developerShowMode = true;
        // Group 20 holds the items that get rates. The smallest ListNo is taken here, and tests
        // that need a second labour item take the largest, so the two differ as long as the group
        // has more than one item.
        labour = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
        stock = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE PNGroupName <> '20'").ToText();
        // Every test starts without rates, so row counts and "the only row" checks depend solely
        // on what the test inserts.
        file.Execute("DELETE FROM PPH");
    }

    /// The editor of the pieces per hour, as the menu opens it.
    ShopGridEditor& Open() {
        // The provider is set up before the request is sent, since the request is what opens the
        // editor. Settle then lets pending events run, so the grid is ready for clicks when the
        // reference is handed out.
        ProvideShopTables(db);
        context.windows.Open(EditShopTable{ShopTable::PiecesPerHour});
        ShopGridEditor* editor = OpenWindow();
        Settle();
        return *editor;
    }

    /// Prints the rates to Rates.pdf through the export panel, of the editor's location or of several, and gives the
    /// PDF's text.
    QString PrintRates(ShopGridEditor& editor, bool severalLocations) {
        // Opens the panel itself, so it has to be closed when this is called. The file box is
        // filled after the format is chosen, and the export runs within the click on Proceed, so
        // the PDF can be read straight afterwards.
        Click(editor, "btnExportPrint");
        Click(editor, "rdoPDF");
        if (severalLocations)
            Click(editor, "rdoMultLoc");
        // Path gives the name as it is typed into the program, Local the name under which the test
        // and outside tools find the same file.
        Find<QLineEdit>(editor, "edtPDFfile").setText(folder.Path("Rates.pdf"));
        Click(editor, "btnProceed");
        // The layout option keeps columns side by side as on the page, and the dash sends the text
        // to standard output, which is what gets returned.
        return RunProcess({"pdftotext", {"-layout", folder.Local("Rates.pdf"), "-"}}).output;
    }

    // The column name is joined into the statement because a bound parameter cannot stand for an
    // identifier; the item number is bound. A column that was never filled reads as 0, so this
    // cannot tell an empty rate from a zero one.
    double Stored(const QString& column, const QString& listNo) {
        return file.Scalar("SELECT " + column + " FROM PPH WHERE ListNo = ?", {listNo}).ToDouble();
    }
    // Gives 0 when the item has no row, which is how tests check that an item was not added.
    int RowOf(const QString& listNo) { return file.Scalar("SELECT ID FROM PPH WHERE ListNo = ?", {listNo}).ToInt(); }

    Connection& file = *db.Files().matl;
    // Answers the requests to pick a location: pick is the warehouse given back, and asked
    // collects the wording of each request.
    LocationPicks picks{context.windows};
    QString labour;
    QString stock;
};

TEST_F(ShopGridTest, MissingLabourRowsAreAddedValuesEnteredAndABranchCopiedFromAnother) {
    ShopGridEditor& editor = Open();
    EXPECT_TRUE(IsWholeAndReadable(editor));
    EXPECT_TRUE(CanSee(editor, "imgMinimize"));
    EXPECT_EQ(editor.findChild<QWidget*>("imgMaximize"), nullptr) << "it can be put aside, not maximised";
    // The answer is primed before the command, because the message comes up while the command is
    // still running.
    prompts.Expect("items that were not in the Fab Operations per Hour table and in the Material table", Answer::Ok);
    Choose(editor, "mnuFindMissing");
    EXPECT_GT(RowOf(labour), 0);
    EXPECT_EQ(RowOf(stock), 0) << "stock items keep no pieces per hour";
    Screenshot(editor, "frmOperPPH");

    // A command for one branch needs a branch cell, or a chosen location.
    ClickCell(editor.TableGrid(), RowOf(labour), "Export");
    prompts.Expect("Be sure to right click on a cell for the location you wish to set.");
    Choose(editor, "mnuEnterValueSelected");
    editor.Columns().ShowLocation(editor.Columns().Branches().at(0).warehouse);
    prompts.ExpectInput("1 selected rows for Branch Main Shop", "2");
    Choose(editor, "mnuEnterValueSelected");
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), 2);
    // Back to all locations, so that from here on the clicked cell decides the branch.
    editor.Columns().ShowLocation("All");

    ClickCell(editor.TableGrid(), RowOf(labour), "colPPHBranch1");
    // A mixed number is accepted as an entry: 1 1/2 is stored as 1.5. It also replaces the 2
    // entered before, so a command that did nothing would be noticed.
    prompts.ExpectInput("1 selected rows for Branch Main Shop", "1 1/2");
    Choose(editor, "mnuEnterValueSelected");
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), 1.5);
    ASSERT_NE(db.Tables().Find("PPH", "ListNo", labour), nullptr) << "the lookups read the new row";
    EXPECT_DOUBLE_EQ(db.Tables().Find("PPH", "ListNo", labour)->Get("PiecePerHour1").ToDouble(), 1.5);

    // The source is picked among the other fabrication branches; a code the branches do not know is refused.
    ClickCell(editor.TableGrid(), RowOf(labour), "colPPHBranch2");
    // The first run has no pick set and stands for a user who cancels. The second gives an unknown
    // code, the third the real source, whose 1.5 must arrive in the target.
    Choose(editor, "mnuCopyBranch");
    picks.pick = "9999";
    prompts.Expect("Warehouse 9999 not found in tables.");
    Choose(editor, "mnuCopyBranch");
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour3", labour), 0) << "nothing picked, nothing copied";
    picks.pick = "2567";
    Choose(editor, "mnuCopyBranch");
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour3", labour), 1.5) << "2610 keeps FabID 3";
    // Each entry is the title, the question and the warehouse that is left out, joined by bars.
    // The target 2610 is left out because copying a branch onto itself makes no sense as a choice.
    EXPECT_THAT(picks.asked,
                testing::Each("Populate Warehouse North Shop|Enter the Warehouse you wish to copy from:|2610"));
    // Needed beside the check above, since Each also holds for an empty list.
    EXPECT_EQ(picks.asked.size(), 3);
    EXPECT_FALSE(editor.DataChanged()) << "bulk commands raise no data version";

    Find<QLineEdit>(editor, "edtLocate").setText("cut");
    Click(editor, "btnGo");
    EXPECT_GT(editor.Rows().RecordCount(), 0);
    EXPECT_EQ(editor.Rows().Find({"MatlAbbr"}, {"COAT"}), nullptr) << "only what the words find";

    // The search for "cut" still narrows the grid here, but the count runs over the whole table,
    // so the command has to reach rows that are not shown.
    Choose(editor, "mnuExportAll");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM PPH WHERE NOT Export").ToInt(), 0);
}

TEST_F(ShopGridTest, AValueTypedIsInTheTableHoweverTheWindowIsClosedAndOneTurnedDownKeepsItOpen) {
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES (?, 100)", {labour});
    ProvideShopTables(db);
    // Sends the same request as the menu. With an editor already open this closes the old one
    // first, which is the second way of closing tested here.
    const auto openAgain = [this] { context.windows.Open(EditShopTable{ShopTable::PiecesPerHour}); };
    const std::pair<const char*, std::function<void(ShopGridEditor&)>> closings[] = {
        {"its close button", [](ShopGridEditor& editor) { Click(editor, "imgClose"); }},
        {"the menu used again", [&](ShopGridEditor&) { openAgain(); }},
    };
    // Raised before each use, so the rounds type 51 and 52. With a different number in each, the
    // value saved by the first round cannot make the second pass.
    int typed = 50;
    for (const auto& [way, close] : closings) {
        openAgain();
        Settle();
        ShopGridEditor& editor = *OpenWindow();
        ClickCell(editor.TableGrid(), RowOf(labour), "colPPHBranch1");
        Type(QString::number(++typed) + "{Enter}");
        close(editor);
        Settle();
        EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), typed) << way;
        EXPECT_DOUBLE_EQ(db.Labor().GetPiecePerHour(labour, 1), typed) << way << ": what the job schedule reads";
    }

    // The last round closed by using the menu again, so a fresh editor is open at this point.
    ShopGridEditor& editor = *OpenWindow();
    ClickCell(editor.TableGrid(), RowOf(labour), "colPPHBranch1");
    // No Enter follows, so the bad text is still in the cell when the window is asked to close,
    // and closing is what has to deal with it.
    Type("5x");
    std::vector<std::string> told;
    // The handler is swapped so that the two failures are collected instead of ending the test run
    // or showing a message. The old one is kept for putting back.
    const auto reportFailure = std::exchange(Application::Instance().onException,
                                             [&](const std::exception& error) { told.push_back(error.what()); });
    Click(editor, "imgClose");
    EXPECT_TRUE(editor.isVisible()) << "the typed text is still there to be put right";
    // The menu may destroy the window. A QPointer turns null in that case, whereas the plain
    // reference could not be tested.
    const QPointer<ShopGridEditor> kept = &editor;
    openAgain();
    Settle();
    // Put back before the assertions, because a failing ASSERT leaves the function at once and the
    // replaced handler refers to the local list.
    Application::Instance().onException = reportFailure;
    // One message for each attempt to leave: the close button, then the menu.
    EXPECT_THAT(
        told, testing::ElementsAre(testing::HasSubstr("not a valid number"), testing::HasSubstr("not a valid number")));
    ASSERT_TRUE(kept) << "the menu used again keeps the window that holds the text";
    EXPECT_EQ(OpenWindow(), &editor);
    // Escape drops the text, after which closing succeeds and the 52 from the last round is still
    // stored.
    Type("{Escape}");
    Click(editor, "imgClose");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), typed);
}

TEST_F(ShopGridTest, TheDisplayedBranchesAreCopiedFromAPickedOneThatMayBeAmongThem) {
    // Three different values make it visible which branch was the source: 2567, 2588 and 2610 keep
    // their rates in fields 1, 2 and 3.
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1, PiecePerHour2, PiecePerHour3) VALUES (?, 6, 7, 8)", {labour});
    // The Selected marks of the branches decide which ones the multiple-location view displays, so
    // they are set before the box is ticked.
    EditCatalogue("UPDATE Branches SET Selected = Warehouse IN ('2588', '2610')");
    ShopGridEditor& editor = Open();
    Find<QCheckBox>(editor, "chkMultLoc").click();
    Settle();
    picks.pick = "2610";
    Choose(editor, "mnuCopyDisplayed");
    // The third part is empty here, unlike in the copy to a single branch: with several targets
    // the source may be one of them, and it simply keeps its 8.
    EXPECT_THAT(picks.asked,
                testing::ElementsAre("Populate Displayed Locations|Enter the Warehouse you wish to copy from:|"))
        << "no branch is left out";
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour2", labour), 8) << "2588 takes 2610's";
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour3", labour), 8);
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), 6) << "2567 is not displayed";
}

TEST_F(ShopGridTest, RowsPickedWithCtrlAndShiftAllTakeTheEnteredValue) {
    file.Execute("INSERT INTO PPH (ListNo) SELECT ListNo FROM Matl WHERE PNGroupName = '20'");
    std::vector<Value> rows;
    // Ids are taken in ListNo order, and the test counts on the grid listing them alike. The Shift
    // range below would otherwise take in more rows than the two meant.
    for (int i = 0; i < 4; ++i)
        rows.push_back(file.Scalar("SELECT ID FROM PPH ORDER BY ListNo LIMIT 1 OFFSET ?", {i}));
    ShopGridEditor& editor = Open();
    // The plain click starts the selection, Shift extends it to the second row and Ctrl adds the
    // fourth, leaving the third out: three rows in all.
    ClickCell(editor.TableGrid(), rows[0], "colPPHBranch2");
    ClickCell(editor.TableGrid(), rows[1], "colPPHBranch2", Qt::ShiftModifier);
    ClickCell(editor.TableGrid(), rows[3], "colPPHBranch2", Qt::ControlModifier);
    // A right click on a row that is already picked must keep the whole selection, as this is how
    // a user reaches the menu.
    ClickCell(editor.TableGrid(), rows[3], "colPPHBranch2", {}, Qt::RightButton);
    prompts.ExpectInput("3 selected rows for Branch North Shop", "12");
    Choose(editor, "mnuEnterValueSelected");
    const auto stored = [&](const Value& id) {
        return file.Scalar("SELECT PiecePerHour3 FROM PPH WHERE ID = ?", {id}).ToDouble();
    };
    EXPECT_DOUBLE_EQ(stored(rows[0]), 12);
    EXPECT_DOUBLE_EQ(stored(rows[1]), 12);
    EXPECT_DOUBLE_EQ(stored(rows[2]), 0) << "not picked";
    EXPECT_DOUBLE_EQ(stored(rows[3]), 12);
}

TEST_F(ShopGridTest, AFailingStatementIsToldAndOrphansAndRepeatsGoAllOrNothing) {
    // The same item twice with different rates, so the one that is kept can be told: 4 came first,
    // 5 must go.
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES (?, 4)", {labour});
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES (?, 5)", {labour});
    file.Execute("INSERT INTO PPH (ListNo) VALUES ('NO-SUCH-ITEM')");
    ShopGridEditor& editor = Open();
    // The 2 counts rows to be removed: one unknown item and one repeat of a known one.
    prompts.Expect("There were 2 items that were in the Fab Operations per Hour table and not in the Material table.");
    Choose(editor, "mnuFindOrphans");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM PPH").ToInt(), 1);
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), 4) << "the first of a repeated item stays";

    // The field name is built from the FabID, so 12 leads the command to PiecePerHour12, and the
    // statement fails on it. The message must name that field.
    EditCatalogue("UPDATE Branches SET FabID = 12 WHERE Warehouse = '2588'");
    // Opened anew so that the columns are built from the changed branch; the third one is that of
    // 2588.
    ShopGridEditor& again = Open();
    ClickCell(again.TableGrid(), RowOf(labour), "colPPHBranch3");
    prompts.Expect("PiecePerHour12", Answer::Ok);
    Choose(again, "mnuClearBranch");
    EXPECT_DOUBLE_EQ(Stored("PiecePerHour1", labour), 4);
}

TEST_F(ShopGridTest, AnOrphanCheckThatCannotWriteMarksAndDeletesNothing) {
    // The marks start out the wrong way round: the valid item is marked and the orphan is not. A
    // check that stops halfway through its writes would therefore change one of the two.
    file.Execute("INSERT INTO PPH (ListNo, Selected) VALUES (?, True)", {labour});
    file.Execute("INSERT INTO PPH (ListNo, Selected) VALUES ('NO-SUCH-ITEM', False)");
    const auto marks = [&] {
        // Gives the number of rows and the number of marked rows in one text, so "2/1" means that
        // nothing was deleted and no mark was touched.
        return file.Scalar("SELECT COUNT(*) & '/' & SUM(IIF(Selected, 1, 0)) FROM PPH").ToText();
    };
    ShopGridEditor& editor = Open();
    prompts.Allow("Problem").Allow("Completed");
    // The check runs on the state a failed write leaves behind, which has to equal the starting
    // state. That holds only if marking and deleting stand or fall together.
    FailEachWrite({.run = [&] { editor.FindOrphans(); }, .check = [&] { EXPECT_EQ(marks(), "2/1"); }});
    EXPECT_EQ(marks(), "1/0") << "the orphan is gone, the stale mark cleared";
}

TEST_F(ShopGridTest, TheOneLocationWorkbookHasRateAndCostOfAvailableItemsAndThePdfItsTwoHalves) {
    EditCatalogue("UPDATE Branches SET FabAbsorption = 48.5, LaborMarkup = 2 WHERE Warehouse = '2567'");
    // Every labour item gets a rate, including the one made unavailable below, so its absence from
    // the workbook can only come from the availability mark.
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) SELECT ListNo, 12 FROM Matl WHERE PNGroupName = '20'");
    const QString missing = file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
    // Branch1 is the availability in warehouse 2567, the location exported here.
    EditCatalogue("UPDATE Matl SET Branch1 = False WHERE ListNo = '" + missing + "'");
    ShopGridEditor& editor = Open();
    Click(editor, "btnExportPrint");
    EXPECT_TRUE(CanSee(editor, "grbExportPrint"));
    EXPECT_EQ(TextOf(editor, "edtLaborMarkup"), "2") << "the branch's mark-up";
    Click(editor, "rdoXLS");
    Find<QCheckBox>(editor, "chkLaborBurden").setChecked(true);
    Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("Rates.xls"));
    prompts.Expect("Rates.xls has been saved.");
    Click(editor, "btnProceed");
    EXPECT_FALSE(CanSee(editor, "grbExportPrint"));
    const QJsonObject book = ReadOutside(folder.Local("Rates.xls"));
    // The numbers are sheet, row and column, all from zero: row 0 holds the title, row 2 the
    // headings and row 3 the first item, with the rate in column 6.
    EXPECT_EQ(OutsideCell(book, 0, 0, 0)["value"].toString(), "Operations Per Hour for Branch 2567:Main Shop");
    EXPECT_EQ(OutsideCell(book, 0, 2, 6)["value"].toString(), "Oper/Hr");
    EXPECT_EQ(OutsideCell(book, 0, 2, 7)["value"].toString(), "Cost");
    EXPECT_EQ(OutsideCell(book, 0, 3, 6)["type"].toString(), "number");
    EXPECT_EQ(OutsideCell(book, 0, 3, 6)["value"].toDouble(), 12);
    const double cost = OutsideCell(book, 0, 3, 7)["value"].toDouble();
    // 48.5 / 12 is 4.04, and the mark-up of 2 makes it 8.08. The check takes either amount, within
    // a cent.
    EXPECT_TRUE(std::abs(cost - 8.08) < 0.01 || std::abs(cost - 4.04) < 0.01) << cost << ": 48.5 / 12 x 2, or welds";
    int rows = 0;
    // The list ends at the first row without a cell in the second column.
    for (int row = 3; !OutsideCell(book, 0, row, 1).isEmpty(); ++row)
        ++rows;
    EXPECT_EQ(rows, file.Scalar("SELECT COUNT(*) FROM PPH").ToInt() - 1) << "the unavailable item is left out";

    const QString text = PrintRates(editor, false);
    EXPECT_TRUE(text.contains("Operations Per Hour for Location 2567:Main Shop")) << text;
    // The page titles give the number of pages, so the check holds however many pages the items
    // fill.
    EXPECT_EQ(text.count("Oper/Hr"), 2 * text.count("Operations Per Hour for Location")) << "two halves on every page";
}

TEST_F(ShopGridTest, ALabourCostOnTheHalfCentGoesUpAsTheRateByHandDoes) {
    // 62 / 20 x 1.45 = 4.495 and 62 / 24.8 x 1.45 = 3.625: one cent lower when the sum is done in single
    // precision.
    EditCatalogue("UPDATE Branches SET FabAbsorption = 62 WHERE Warehouse = '2567'");
    const QStringList items = {labour, file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText()};
    EditCatalogue("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES ('" + items[0] + "', 20), ('" + items[1] +
                  "', 24.8)");
    const Row location = *db.Tables().Find("Branches", "Warehouse", "2567");
    prompts.Expect("Rates.xls has been saved.");
    // Calls the writer directly, because this way the factor of 1.45 is handed over as it is,
    // without going through the panel's mark-up box.
    ASSERT_TRUE(WritePiecesPerHourWorkbook(
        db, {.locations = {location}, .file = folder.Path("Rates.xls"), .labourCost = true, .factor = 1.45}));
    const QJsonObject book = ReadOutside(folder.Local("Rates.xls"));
    // Costs are looked up by their rate, so the order of the items in the workbook does not
    // matter. A rate that is not found gives 0 and fails the check.
    std::map<double, double> costOf;
    for (int row = 3; !OutsideCell(book, 0, row, 1).isEmpty(); ++row)
        costOf[OutsideCell(book, 0, row, 6)["value"].toDouble()] = OutsideCell(book, 0, row, 7)["value"].toDouble();
    EXPECT_DOUBLE_EQ(costOf[20], 4.50);
    EXPECT_DOUBLE_EQ(costOf[24.8], 3.63);
}

TEST_F(ShopGridTest, ThePanelOpenedOnPdfMakesRoomForTheCostBoxesOfXls) {
    EditCatalogue("UPDATE Branches SET FabAbsorption = 48.5 WHERE Warehouse = '2567'");
    ShopGridEditor& editor = Open();
    ShowActive(editor);
    Click(editor, "btnExportPrint");
    // The order matters: the panel is put away while PDF is chosen and opened again in that state,
    // so it is laid out without the cost boxes. Choosing XLS must then enlarge it.
    Click(editor, "rdoPDF");
    Click(editor, "btnAbort");
    Click(editor, "btnExportPrint");
    Click(editor, "rdoXLS");
    EXPECT_TRUE(CanSee(editor, "chkLaborBurden"));
    EXPECT_TRUE(IsWholeAndReadable(editor));
    for (const char* name : {"rdoListNo", "rdoAbbr", "rdoDesc"}) {
        const QWidget& choice = Find<QWidget>(editor, name);
        // A panel that did not grow would squeeze its other rows, which shows as a height below
        // what the control asks for.
        EXPECT_GE(choice.height(), choice.sizeHint().height()) << name << ": the sort choices keep their room";
    }
}

TEST_F(ShopGridTest, TheOneLocationPdfFillsItsRightHalfBeforeTheNextPage) {
    // At ten lines to the inch, 160 rows need 16 inches, more than one half of a page can hold, so
    // the right half has to be used.
    for (int row = 0; row < 160; ++row)
        file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES (?, 3)", {labour});
    const Row location = *db.Tables().Find("Branches", "Warehouse", "2567");
    const ReportDocument document = ComposeReport(PiecesPerHourReport(db, {.locations = {location}}));
    // Counts rates right of the middle of the page, with x in inches. The text must be exactly
    // "3", so dates and headings that contain the digit do not count.
    const auto onRight = [](const ReportPage& page) {
        return std::ranges::count_if(page.Texts(),
                                     [](const TextMark& mark) { return mark.x > 4.3 && mark.text == "3"; });
    };
    ASSERT_GE(document.pages.size(), 1u);
    EXPECT_GT(onRight(document.pages[0]), 0) << document.pages.size() << " pages";
    const auto& texts = document.pages[0].Texts();
    // The rate itself, not the date above it, which holds a 3 as well.
    const auto first = std::ranges::find_if(texts, [](const TextMark& mark) { return mark.text == "3"; });
    ASSERT_NE(first, texts.end());
    const auto next =
        std::ranges::find_if(texts, [&](const TextMark& mark) { return mark.text == "3" && mark.y > first->y + 0.01; });
    ASSERT_NE(next, texts.end());
    EXPECT_NEAR(next->y - first->y, 0.1, 0.001) << "ten lines to the inch";
}

TEST_F(ShopGridTest, EachLocationOfTheWorkbookCostsAtItsOwnMarkUpAndAnUnwritableFileIsTold) {
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1, PiecePerHour3) VALUES (?, 12, 12)", {labour});
    // Fab and weld absorption are set alike, so the expected cost is the same whichever of the two
    // applies to the item.
    EditCatalogue(
        "UPDATE Branches SET FabAbsorption = 48, WeldAbsorption = 48, LaborMarkup = 2 WHERE Warehouse = '2567';"
        "UPDATE Branches SET FabAbsorption = 60, WeldAbsorption = 60, LaborMarkup = 0 WHERE Warehouse = '2610';"
        "UPDATE Branches SET Selected = Warehouse IN ('2567', '2610')");
    ShopGridEditor& editor = Open();
    Click(editor, "btnExportPrint");
    Click(editor, "rdoXLS");
    Find<QCheckBox>(editor, "chkLaborBurden").setChecked(true);
    Click(editor, "rdoMultLoc");
    EXPECT_EQ(TextOf(editor, "lblBranches"), "2567, 2610");
    // The folder does not exist, so the file cannot be created and the writer has to report it.
    Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("No Such Folder\\Rates.xls"));
    prompts.Expect("Problem writing: " + folder.Local("No Such Folder\\Rates.xls"));
    Click(editor, "btnProceed");
    EXPECT_THAT(MainMessages(), testing::Not(testing::Contains(MainMessage::OpenReportPdf)));

    // The panel has to be opened again, as it closes after a failed write too. Format, cost box
    // and several locations are still set from before, so only the file name changes.
    Click(editor, "btnExportPrint");
    Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("Rates.xls"));
    prompts.Expect("Rates.xls has been saved.");
    Click(editor, "btnProceed");
    const QJsonObject book = ReadOutside(folder.Local("Rates.xls"));
    EXPECT_EQ(OutsideCell(book, 0, 1, 7)["value"].toString(), "RED indicates flagged as not available");
    const QStringList headings{
        OutsideCell(book, 0, 2, 6)["value"].toString(), OutsideCell(book, 0, 2, 7)["value"].toString(),
        OutsideCell(book, 0, 2, 8)["value"].toString(), OutsideCell(book, 0, 2, 9)["value"].toString()};
    EXPECT_EQ(headings, (QStringList{"2567", "Cost", "2610", "Cost"}));
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 3, 7)["value"].toDouble(), 8) << "48 / 12 x 2";
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 3, 9)["value"].toDouble(), 5) << "60 / 12 x 1: a mark-up of 0 counts as 1";

    // The rates are numbers, whichever kind of workbook holds them.
    Click(editor, "btnExportPrint");
    Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("Rates.xlsx"));
    prompts.Expect("Rates.xlsx has been saved.");
    Click(editor, "btnProceed");
    for (const char* name : {"Rates.xls", "Rates.xlsx"}) {
        const QJsonObject written = ReadOutside(folder.Local(name));
        // With costs included, rates and costs alternate from column 6 on, so 6 and 8 are the two
        // rates.
        for (const int column : {6, 8}) {
            EXPECT_EQ(OutsideCell(written, 0, 3, column)["type"].toString(), "number") << name << " " << column;
            EXPECT_EQ(OutsideCell(written, 0, 3, column)["value"].toDouble(), 12) << name << " " << column;
        }
    }
}

// Several locations print a column each under its warehouse: nothing below a hundredth, red where the item is not
// stocked.
TEST_F(ShopGridTest, TheSeveralLocationsPdfPrintsEachRateUnderItsWarehouseAndRedWhereNotStocked) {
    const QString other = file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
    ASSERT_NE(other, labour);
    // 0.005 lies below the hundredth that is still printed. The other rates all differ, so each
    // can be found on the page by its text alone.
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1, PiecePerHour3) VALUES (?, 12, 0.005), (?, 3.25, 7.5)",
                 {labour, other});
    EditCatalogue(
        "UPDATE Branches SET Selected = Warehouse IN ('2567', '2610');"
        "UPDATE Matl SET Branch1 = False WHERE ListNo = '" +
        other + "'");
    ShopGridEditor& editor = Open();
    const QString text = PrintRates(editor, true);
    EXPECT_TRUE(text.contains("Operations Per Hour for Multiple Locations")) << text;
    EXPECT_FALSE(text.contains("0.005")) << text;

    const std::vector<Row> locations = {*db.Tables().Find("Branches", "Warehouse", "2567"),
                                        *db.Tables().Find("Branches", "Warehouse", "2610")};
    // Composed a second time without the window, because the text taken from the PDF shows neither
    // the colour nor the exact place of a mark.
    const ReportDocument document =
        ComposeReport(PiecesPerHourReport(db, {.locations = locations, .oneLocation = false}));
    ASSERT_FALSE(document.pages.empty());
    const auto& texts = document.pages[0].Texts();
    // Text is compared without its padding. A missing text gives an empty mark, which makes the
    // checks below fail instead of reading past the end.
    const auto mark = [&](const QString& wanted) {
        const auto found = std::ranges::find_if(texts, [&](const TextMark& m) { return m.text.trimmed() == wanted; });
        return found == texts.end() ? TextMark{} : *found;
    };
    const TextMark first = mark("2567"), second = mark("2610");
    // Besides the order, this catches headings that are missing: two empty marks would have the
    // same x.
    ASSERT_LT(first.x, second.x);
    struct {
        const char* rate;
        const TextMark& under;
        QColor color;
    } const kRates[] = {{"12", first, Qt::black}, {"3.25", first, Qt::red}, {"7.5", second, Qt::black}};
    for (const auto& rate : kRates) {
        SCOPED_TRACE(rate.rate);
        const TextMark printed = mark(rate.rate);
        EXPECT_NEAR(printed.x, rate.under.x, 0.3);
        EXPECT_EQ(printed.font.color, rate.color);
    }
}

TEST_F(ShopGridTest, TheExportStartsAtTheShownLocationAndRefusesAMissingOrUnmarkedOne) {
    EditCatalogue("UPDATE Branches SET Selected = False");
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES (?, 12)", {labour});
    std::vector<bool> fabricationOnly;
    QString marked;
    // Takes the place of the window for choosing locations. It notes what was asked and marks the
    // warehouse held in marked at that moment, which is none at first.
    context.windows.Provide<SelectLocations>([&](const SelectLocations& request) {
        fabricationOnly.push_back(request.fabricationOnly);
        EditCatalogue("UPDATE Branches SET Selected = Warehouse IN ('" + marked + "')");
    });
    ShopGridEditor& editor = Open();
    auto& display = Find<QComboBox>(editor, "cboBranchDisplay");
    const int shown = display.findText("2610", Qt::MatchStartsWith);
    // Index 0 is not the entry wanted, and a failed search gives -1, so both are ruled out.
    ASSERT_GT(shown, 0);
    display.setCurrentIndex(shown);
    // Setting the index in code does not emit activated, which Qt sends only for a user's choice,
    // so the test sends it itself.
    display.activated(shown);
    Click(editor, "btnExportPrint");
    EXPECT_TRUE(Find<QComboBox>(editor, "cboBranches").currentText().startsWith("2610"));
    EXPECT_EQ(TextOf(editor, "lblBranch"), db.Tables().Find("Branches", "Warehouse", "2610")->Trimmed("Name"));

    Click(editor, "rdoPDF");
    Find<QLineEdit>(editor, "edtPDFfile").setText(folder.Path("Rates.pdf"));
    Click(editor, "rdoMultLoc");
    // Comparing the whole list also shows that the window was asked for exactly once.
    EXPECT_EQ(fabricationOnly, std::vector<bool>{true});
    EXPECT_EQ(TextOf(editor, "lblBranches"), "None");
    prompts.Expect("You must select at least one location.");
    Click(editor, "btnProceed");
    EXPECT_TRUE(CanSee(editor, "grbExportPrint")) << "the panel stays open";

    // The marks listed may be taken away before the user proceeds.
    marked = "2567";
    // Leaving several locations and choosing it again asks for the locations once more, this time
    // with 2567 marked.
    Click(editor, "rdoOneLoc");
    Click(editor, "rdoMultLoc");
    EXPECT_EQ(TextOf(editor, "lblBranches"), "2567");
    // Changes the marks behind the open panel, while its label still shows 2567. Proceed has to
    // read them anew rather than trust the label.
    EditCatalogue("UPDATE Branches SET Selected = False");
    prompts.Expect("You must select at least one location.");
    Click(editor, "btnProceed");
    EXPECT_TRUE(CanSee(editor, "grbExportPrint"));

    // So may the branch chosen for one location.
    EditCatalogue("DELETE FROM Branches WHERE Warehouse = '2610'");
    Click(editor, "rdoOneLoc");
    EXPECT_EQ(TextOf(editor, "lblBranch"), "Invalid location");
    prompts.Expect("The requested Branch Location 2610 could not be found in the table.");
    Click(editor, "btnProceed");
    EXPECT_FALSE(CanSee(editor, "grbExportPrint"));
    // None of the three refused attempts may have left a file.
    EXPECT_FALSE(QFileInfo::exists(folder.Local("Rates.pdf")));
}

// Several locations in the workbook: nothing below a hundredth, no cost without a rate, and red where not stocked.
TEST_F(ShopGridTest, TheSeveralLocationsWorkbookLeavesSmallRatesOutAndMarksWhatIsNotStocked) {
    const QString other = file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
    ASSERT_NE(other, labour);
    // Each item covers one case of an empty cell in 2610: a rate that is too small to show and a
    // rate of zero.
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1, PiecePerHour3) VALUES (?, 12, 0.005), (?, 3.2, 0)",
                 {labour, other});
    EditCatalogue(
        "UPDATE Branches SET FabAbsorption = 48, WeldAbsorption = 48, LaborMarkup = 1 WHERE Warehouse IN ('2567', "
        "'2610');"
        "UPDATE Branches SET Selected = Warehouse IN ('2567', '2610');"
        "UPDATE Matl SET Branch1 = False WHERE ListNo = '" +
        other + "'");
    ShopGridEditor& editor = Open();
    Click(editor, "btnExportPrint");
    Click(editor, "rdoXLS");
    Find<QCheckBox>(editor, "chkLaborBurden").setChecked(true);
    Click(editor, "rdoMultLoc");
    Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("Rates.xls"));
    prompts.Expect("Rates.xls has been saved.");
    Click(editor, "btnProceed");
    const QJsonObject book = ReadOutside(folder.Local("Rates.xls"));
    // Columns G to J: 2567, its cost, 2610, its cost.
    const auto rowWithRate = [&](double rate) {
        for (int row = 3; row < 40; ++row)
            if (OutsideCell(book, 0, row, 6)["value"].toDouble() == rate)
                return row;
        return -1;
    };
    const int stocked = rowWithRate(12);
    const int notStocked = rowWithRate(3.2);
    ASSERT_GT(stocked, 0);
    ASSERT_GT(notStocked, 0);
    EXPECT_EQ(OutsideCell(book, 0, stocked, 8)["value"].toString(), "") << "below a hundredth";
    EXPECT_NE(OutsideCell(book, 0, stocked, 6)["font"].toString(), "FF0000");
    // With a mark-up of 1 the cost is the plain quotient, 48 / 3.2 = 15. The item is out of stock
    // in 2567 but is still costed; only the colour tells.
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, notStocked, 7)["value"].toDouble(), 15) << "48 / 3.2";
    for (const int column : {6, 7})
        EXPECT_EQ(OutsideCell(book, 0, notStocked, column)["font"].toString(), "FF0000") << column;
    EXPECT_EQ(OutsideCell(book, 0, notStocked, 8)["value"].toString(), "");
    EXPECT_EQ(OutsideCell(book, 0, notStocked, 9)["value"].toString(), "") << "no cost without a rate";
}

TEST_F(ShopGridTest, TheAbbrSearchFindsTheFirstBeginningInAnyCaseAndANewShopGetsAColumnOnReturning) {
    file.Execute("INSERT INTO PPH (ListNo) SELECT ListNo FROM Matl WHERE PNGroupName = '20'");
    ShopGridEditor& editor = Open();
    const QString abbr = file.Scalar("SELECT Abbr FROM Matl WHERE ListNo = ?", {labour}).ToText().trimmed();
    ASSERT_GE(abbr.size(), 2);
    // Starts at the last row, so the search has to look from the top and cannot pass just by going
    // forward.
    editor.Rows().Last();
    // Two letters in lower case test both the match on a beginning and the disregard of case.
    prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", abbr.left(2).toLower());
    Choose(editor, "mnuSearchAbbr");
    EXPECT_TRUE(editor.Rows().Current().Trimmed("MatlAbbr").startsWith(abbr.left(2), Qt::CaseInsensitive));
    const int found = editor.Rows().Get("ID").ToInt();
    prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", "QQQ");
    prompts.Expect("Abbreviation QQQ could not be located.");
    Choose(editor, "mnuSearchAbbr");
    EXPECT_EQ(editor.Rows().Get("ID").ToInt(), found) << "the row stays";

    const std::size_t shops = editor.Columns().Branches().size();
    // A branch that is no satellite counts as a shop, so this adds one while the editor is open
    // with its old columns.
    EditCatalogue("UPDATE Branches SET Satellite = False WHERE Warehouse = '2640'");
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    // Another window is made active and then the editor again, since coming back to it is what
    // makes it read the branches anew.
    ShowActive(elsewhere);
    ShowActive(editor);
    EXPECT_EQ(editor.Columns().Branches().size(), shops + 1);
    EXPECT_GT(editor.Rows().RecordCount(), 0);
}

TEST_F(ShopGridTest, NineLocationsAreRefusedForThePdf) {
    QStringList rows;
    // Adds six shops, with FabID 5 to 10. Together with the three that are there already, marking
    // every non-satellite gives nine locations, one more than the report holds.
    for (int number = 5; number <= 10; ++number)
        rows << "INSERT INTO Branches (Warehouse, Name, FabID, SortOrder, Satellite) VALUES ('30" +
                    QString::number(number) + "', 'Shop', " + QString::number(number) + ", " + QString::number(number) +
                    ", False)";
    EditCatalogue(rows.join(";") + ";UPDATE Branches SET Selected = NOT Satellite");
    file.Execute("INSERT INTO PPH (ListNo) SELECT ListNo FROM Matl WHERE PNGroupName = '20'");
    ShopGridEditor& editor = Open();
    // Kept as the measure for the search below, which must show fewer rows than this.
    const int all = editor.Rows().RecordCount();
    Click(editor, "btnExportPrint");
    Click(editor, "rdoPDF");
    Click(editor, "rdoMultLoc");
    prompts.Expect("Only Eight locations can fit on a report at a time.");
    Click(editor, "btnProceed");
    EXPECT_TRUE(CanSee(editor, "grbExportPrint")) << "the panel stays open";
    ClickCell(editor.TableGrid(), RowOf(labour), "colPPHBranch1");
    EXPECT_FALSE(CanSee(editor, "grbExportPrint")) << "going back to the grid puts it away";

    // Enter in a file name box searches, as Enter in the search box does.
    Find<QLineEdit>(editor, "edtLocate").setText("cut");
    Click(editor, "btnExportPrint");
    // The focus is in the PDF name box, not in the search box that holds the words, so Enter has
    // to start the search from there.
    Find<QLineEdit>(editor, "edtPDFfile").setFocus();
    Type("{Enter}");
    EXPECT_FALSE(CanSee(editor, "grbExportPrint"));
    EXPECT_GT(editor.Rows().RecordCount(), 0);
    EXPECT_LT(editor.Rows().RecordCount(), all) << "only what the words find";
}

TEST_F(ShopGridTest, TheSizeDisplayAndReportChoicesAreSavedAsTheWindowIsLeft) {
    Settings& settings = context.settings;
    // A position saved earlier. If the window restored it, its x would be 3.
    settings.WriteInteger("PPHReport", "Left", 3);
    ShopGridEditor& editor = Open();
    EXPECT_NE(editor.x(), 3) << "the place is written, never read back";
    Click(editor, "btnExportPrint");
    Click(editor, "rdoDesc");
    Click(editor, "rdoPDF");
    ToolWindow other("frmOther", "Other", WindowKind::Resizable, &editor);
    // Activating another window takes the focus from the editor, and that alone must save the
    // choices; the editor stays open.
    ShowActive(other);
    EXPECT_EQ(settings.ReadInteger("PPHReport", "Sort"), 2);
    // The default asked for is true, so an entry that was not written would fail this check.
    EXPECT_FALSE(settings.ReadBool("PPHReport", "XLS", true));
    EXPECT_EQ(settings.ReadString("PPHReport", "Branch"), "All");
    EXPECT_EQ(settings.ReadInteger("PPHReport", "Width"), editor.width());
}

TEST_F(ShopGridTest, OnlyAnAdministratorEditsAndAVirtualSessionIsRefused) {
    // Set before opening, because the editor is built for the role: without it the menu entry does
    // not exist at all, rather than being hidden.
    context.roles.adminMode = false;
    file.Execute("INSERT INTO PPH (ListNo, PiecePerHour1) VALUES (?, 4)", {labour});
    ShopGridEditor& editor = Open();
    EXPECT_FALSE(editor.TableGrid().Level().options.editable);
    EXPECT_EQ(editor.findChild<QObject*>("mnuEnterValueSelected"), nullptr);
    // The first editor has to be gone, or the search for an open window at the end would find it
    // instead of showing that none was opened.
    editor.close();
    Settle();

    context.folders.virtualInstall = true;
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    ProvideShopTables(db);
    context.windows.Open(EditShopTable{ShopTable::PiecesPerHour});
    EXPECT_EQ(OpenWindow(), nullptr);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(ShopGridTest, TheDisplayedAndAllEntriesAndTheHighlightedMarksWriteOnlyTheirRowsAndBranches) {
    file.Execute(
        "INSERT INTO PPH (ListNo, Export) SELECT ListNo, False FROM Matl WHERE PNGroupName = '20' ORDER BY ListNo "
        "LIMIT 3");
    std::vector<Value> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(file.Scalar("SELECT ID FROM PPH ORDER BY ListNo LIMIT 1 OFFSET ?", {i}));
    // Puts three rates and the Export mark of a row in one text. A rate that was never filled
    // stays blank between the slashes, which sets it apart from 0; Export reads -1 when set and 0
    // when not.
    const auto stored = [&](const Value& id) {
        return file
            .Scalar(
                "SELECT PiecePerHour1 & '/' & PiecePerHour2 & '/' & PiecePerHour3 & '/' & Export FROM PPH WHERE ID = ?",
                {id})
            .ToText();
    };
    EditCatalogue("UPDATE Branches SET Selected = Warehouse IN ('2588', '2610')");
    ShopGridEditor& editor = Open();
    EXPECT_FALSE(CanSee(editor, "mnuEnterValueDisplayed")) << "only the multiple-location view offers it";
    Find<QCheckBox>(editor, "chkMultLoc").click();
    Settle();
    // A cell that belongs to no branch is enough here, since the displayed branches are the
    // target: 2588 and 2610 get 2.5, and field 1 stays blank.
    ClickCell(editor.TableGrid(), rows[0], "Desc");
    prompts.ExpectInput("1 selected rows for DISPLAYED Branches", "2.5");
    Choose(editor, "mnuEnterValueDisplayed");
    Find<QCheckBox>(editor, "chkMultLoc").click();
    Settle();
    EXPECT_FALSE(CanSee(editor, "mnuEnterValueDisplayed"));

    ClickCell(editor.TableGrid(), rows[1], "colPPHBranch1");
    prompts.ExpectInput("1 selected rows for ALL Branches", "1 1/2");
    Choose(editor, "mnuEnterValueAll");
    // A plain click starts the selection afresh and Ctrl adds the third row. The first row is not
    // highlighted, so its mark must stay 0.
    ClickCell(editor.TableGrid(), rows[1], "colPPHBranch1");
    ClickCell(editor.TableGrid(), rows[2], "colPPHBranch1", Qt::ControlModifier);
    Choose(editor, "mnuSetHighlightedExport");
    EXPECT_EQ(stored(rows[0]), "/2.5/2.5/0") << "2567 is not displayed";
    EXPECT_EQ(stored(rows[1]), "1.5/1.5/1.5/-1");
    EXPECT_EQ(stored(rows[2]), "///-1");

    ClickCell(editor.TableGrid(), rows[2], "colPPHBranch1");
    Choose(editor, "mnuClearHighlightedExport");
    EXPECT_EQ(stored(rows[1]), "1.5/1.5/1.5/-1");
    EXPECT_EQ(stored(rows[2]), "///0");
    // Only the third row is highlighted, yet the second loses its mark as well: this command
    // covers all rows, unlike the highlighted one before it.
    Choose(editor, "mnuClearExport");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM PPH WHERE Export").ToInt(), 0);
    EXPECT_FALSE(editor.DataChanged()) << "bulk commands raise no data version";
}

}  // namespace
}  // namespace korvel
