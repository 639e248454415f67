/*
 * Exercises the labour cost window: entering and copying prices, the table checks, imports, the
 * review workbook, reports, saved settings and what a plain user may see. The window is modal, so
 * a test hands its steps to InWindow, and the lines after that call see what the closed window
 * left in tables, settings and files. In LaborCost the BaseN fields hold the cost and the CostN
 * fields the sell price, and a BranchColumn's partner is the cost. The fixture's single row has 5
 * and 7 for the first branch and 1 and 2 for the second, so a mix-up of kind or branch shows in
 * the numbers.
 */
#include "catalogue/ui/shop_grid_labour.h"

#include <QScrollBar>

#include "core/folders.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "core/xls_mod.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/rates.h"
#include "kit/failing_writes.h"
#include "kit/location_picks.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

class LabourGridTest : public ShopTest {
protected:
    // Administrator mode makes the cost columns and the editing commands available; tests of the
    // plain user switch it off again before opening the window.
    void SetUp() override {
        context.roles.adminMode = true;
        context.flags.developerShowMode = true;
        labour = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
        file.Execute("DELETE FROM LaborCost");
        file.Execute("INSERT INTO LaborCost (ListNo, Base1, Cost1, Base2, Cost2) VALUES (?, 5, 7, 1, 2)", {labour});
    }

    /// The window is modal: `work` runs while it is open, and it is closed afterwards.
    void InWindow(const std::function<void(LabourGridEditor&)>& work) {
        ProvideShopTables(db);
        // Registered before Open, because the steps have to run while the window is open. An
        // ASSERT that fails inside `work` leaves only that function, so the window is still
        // closed, and the test then goes on after InWindow.
        const WhenModal window("frmLaborCosts", [&](QWidget& shown) {
            Settle();
            work(dynamic_cast<LabourGridEditor&>(shown));
            shown.close();
        });
        context.windows.Open(EditShopTable{ShopTable::LabourCosts});
    }

    // The argument is a field of the table, such as Base1 or a BranchColumn's `partnerField`, not
    // the name of a grid column.
    double Stored(const QString& column) {
        return file.Scalar("SELECT " + column + " FROM LaborCost WHERE ListNo = ?", {labour}).ToDouble();
    }
    // The ID by which ClickCell finds the row. Inside the fixture this name hides the type of the
    // same name, so tests have to write korvel::Row for the type.
    int Row() { return file.Scalar("SELECT ID FROM LaborCost WHERE ListNo = ?", {labour}).ToInt(); }

    Connection& file = *db.Files().matl;
    LocationPicks picks{context.windows};
    QString labour;
};

TEST_F(LabourGridTest, PricesAreEnteredToTheCentAndAnyTextWithoutANumberIsRefused) {
    InWindow([&](LabourGridEditor& editor) {
        EXPECT_TRUE(IsWholeAndReadable(editor));
        EXPECT_TRUE(CanSee(editor, "imgMinimize"));
        EXPECT_EQ(editor.findChild<QWidget*>("imgMaximize"), nullptr) << "it can be put aside, not maximised";
        Screenshot(editor, "frmLaborCosts");
        const BranchColumn first = editor.Columns().Branches().at(0);
        EXPECT_EQ(editor.TableGrid().Level().Column(first.partnerColumn).caption, "Cost " + first.warehouse);
        // The focused cell decides what is written: a cost cell leads to the cost field, and the
        // prompt says "Branch Cost" to match.
        ClickCell(editor.TableGrid(), Row(), first.partnerColumn);
        prompts.ExpectInput("1 selected rows for Branch Cost " + first.warehouse, "12.75");
        Choose(editor, "mnuEnterValueSelected");
        EXPECT_DOUBLE_EQ(Stored(first.partnerField), 12.75) << "the cost cell: its own column";

        // Text that is no number is refused with a message, unlike an empty answer further down,
        // which counts as 0.
        prompts.ExpectInput("selected rows for Branch", "twelve").Expect("is not a number");
        Choose(editor, "mnuEnterValueSelected");
        EXPECT_DOUBLE_EQ(Stored(first.partnerField), 12.75) << "nothing is written";

        // With a location chosen, the sell price is the target even from a cost cell.
        editor.Columns().ShowLocation(first.warehouse);
        ClickCell(editor.TableGrid(), Row(), first.partnerColumn);
        prompts.ExpectInput("1 selected rows for Branch " + first.warehouse, "");
        Choose(editor, "mnuEnterValueSelected");
        EXPECT_DOUBLE_EQ(Stored(first.field), 0) << "an empty answer is 0";
        EXPECT_DOUBLE_EQ(Stored(first.partnerField), 12.75);
        editor.Columns().ShowLocation("All");

        // The first question decides the kind. Answering No to the sell values makes the costs the
        // target, so 3.5 goes into the partner field of each branch and the first sell price stays
        // at the 0 entered above.
        prompts.Expect("Change all Sell values", Answer::No).ExpectInput("ALL Branches", "3.5");
        Choose(editor, "mnuEnterValueAll");
        for (const BranchColumn& branch : editor.Columns().Branches())
            EXPECT_DOUBLE_EQ(Stored(branch.partnerField), 3.5);
        EXPECT_DOUBLE_EQ(Stored(first.field), 0) << "the sell prices stay";
    });
}

TEST_F(LabourGridTest, TheColumnsFillTheWidthAndTheGridScrollsRatherThanCutAHeading) {
    InWindow([&](LabourGridEditor& editor) {
        Grid& grid = editor.TableGrid();
        // Lays the grid out afresh before measuring, since the font changes between the two calls.
        // Each column must be as wide as its own minimum and as its heading with padding on both
        // sides, or the heading would be cut.
        const auto spans = [&] {
            grid.Refresh();
            Settle();
            const std::vector<ColumnSpan> shown = grid.Layout().Spans(0);
            for (const ColumnSpan& span : shown) {
                const QString caption = span.column->Caption();
                EXPECT_GE(span.width, span.column->minWidth) << qPrintable(caption);
                EXPECT_GE(span.width, grid.fontMetrics().horizontalAdvance(caption) + 2 * GridLayout::kPadding)
                    << qPrintable(caption);
            }
            return shown;
        };
        // The right edge of the last column meets the edge of the view exactly, so there is
        // neither a gap nor anything to scroll.
        EXPECT_EQ(spans().back().Right(), grid.viewport()->width()) << "the columns fill the view";
        EXPECT_GE(grid.Level().Column("Finish").minWidth,
                  grid.fontMetrics().horizontalAdvance("Galvanized") + 2 * GridLayout::kPadding)
            << "the longest finish stays whole however many branches there are";
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);

        // A font set in pixels reports a point size of -1, so the unit in use has to be the one
        // enlarged. Three times the size makes the headings need more room than the view has.
        QFont large = grid.font();
        if (large.pointSizeF() > 0)
            large.setPointSizeF(large.pointSizeF() * 3);
        else
            large.setPixelSize(large.pixelSize() * 3);
        grid.setFont(large);
        EXPECT_GT(spans().back().Right(), grid.viewport()->width());
        EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0) << "what does not fit is scrolled to";
    });
}

TEST_F(LabourGridTest, ACopyTakesTheSameKindAndTheChecksKeepTheLookupsWorking) {
    file.Execute("INSERT INTO LaborCost (ListNo, Cost1) VALUES ('NO-SUCH-ITEM', 4)");
    InWindow([&](LabourGridEditor& editor) {
        const BranchColumn first = editor.Columns().Branches().at(0);
        const BranchColumn second = editor.Columns().Branches().at(1);
        // A known sell price of 2 beside the cost that is to be overwritten. A copy of the wrong
        // kind would bring in 7 from the first branch instead of leaving it.
        file.Execute("UPDATE LaborCost SET " + second.field + " = 2");
        // The focused cost cell sets both the target branch and the kind. The first branch's cost
        // of 5 therefore replaces the second's 1.
        ClickCell(editor.TableGrid(), Row(), second.partnerColumn);
        picks.pick = "9999";
        prompts.Expect("Branch 9999 not found in tables.");
        Choose(editor, "mnuCopyBranch");
        picks.pick = first.warehouse;
        Choose(editor, "mnuCopyBranch");
        EXPECT_THAT(picks.asked, testing::Each("Populate Warehouse Cost " + second.warehouse +
                                               "|Enter the Warehouse you wish to copy from:|" + second.warehouse));
        EXPECT_DOUBLE_EQ(Stored(second.partnerField), 5) << "cost into cost";
        EXPECT_DOUBLE_EQ(Stored(second.field), 2) << "the sell price stays";

        // The count is 1 because of the NO-SUCH-ITEM row inserted before the window opened.
        prompts.Expect("There were 1 items that were in the Labor Cost table and not in the Material table.");
        Choose(editor, "mnuFindOrphans");
        EXPECT_TRUE(editor.DataChanged());
        // Reads the cost through the lookup used outside this window. Base1 was not touched by the
        // copy, so 5 must still come back after the check has changed the table.
        EXPECT_NEAR(db.Labor().GetLaborBase(labour, 1), 5, 0.001) << "the lookups still read the table";

        prompts.ExpectInput("SEARCH", "nothing-like-it").Expect("AbbreBrenniciation M=NOTHING-LIKE-IT could not");
        Choose(editor, "mnuSearchBrennic");
    });
}

// Labour costs are kept for the end operations only: a family exported as labour keeps pieces per hour, not costs.
TEST_F(LabourGridTest, TheMissingCheckAddsARowForEachEndOperationWithoutOne) {
    // The fixture gives a row to one end operation only, so the check must report one less than
    // this count. More than one is needed, or nothing would be missing.
    const int endOps = file.Scalar("SELECT COUNT(*) FROM Matl WHERE PNGroupName = '20'").ToInt();
    // An item that must not receive a row. It has to exist, or the count of 0 at the end would
    // prove nothing.
    const QString coated = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE Abbr = 'COAT'").ToText();
    ASSERT_GT(endOps, 1);
    ASSERT_FALSE(coated.isEmpty());
    InWindow([&](LabourGridEditor& editor) {
        prompts.Expect("There were " + QString::number(endOps - 1) +
                       " items that were not in the Labor Cost table and in the Material table.");
        Choose(editor, "mnuFindMissing");
        EXPECT_TRUE(editor.DataChanged());
        // Asking again at once shows that the first run added what it reported.
        prompts.Expect("There were no Missing items in the Labor Cost table.");
        Choose(editor, "mnuFindMissing");
    });
    // Equal to the number of end operations: the existing row was not doubled and nothing else was
    // added.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM LaborCost").ToInt(), endOps);
    EXPECT_DOUBLE_EQ(Stored("Cost1"), 7) << "the row it had is kept as it was";
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM LaborCost WHERE ListNo = ?", {coated}).ToInt(), 0);
}

TEST_F(LabourGridTest, AWorkbookIsChosenAndImportedFromThePanel) {
    // The first two characters of the part name are dropped, because the workbook's key has two
    // other characters and the branch code in their place. A part M=ABC is thus listed as
    // XX2567ABC.
    const QString name = file.Scalar("SELECT BrennicPartName FROM Matl WHERE ListNo = ?", {labour}).ToText().mid(2);
    // A row below the first, where the user stands while importing.
    file.Execute("INSERT INTO LaborCost (ListNo) SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20' AND ListNo <> ?",
                 {labour});
    // Read after the insert, so the highest ID is that of the new row.
    const int below = file.Scalar("SELECT MAX(ID) FROM LaborCost").ToInt();
    const QString path = ConvertWithLibreOffice(
        folder.Write("Office\\Labor.csv", ("Key,Desc,Cost,Sell\nXX2567" + name + ",x,5.5,12.75\n").toUtf8()), "xls",
        folder.Local());
    InWindow([&](LabourGridEditor& editor) {
        prompts.ExpectFile("Labor Cost import", path);
        Click(editor, "btnImport");
        EXPECT_TRUE(CanSee(editor, "grbImport"));
        Click(editor, "btnExportPrint");
        EXPECT_FALSE(CanSee(editor, "grbImport")) << "one panel at a time";
        // This test never creates Other.xls. Choosing a name only opens the panel, and the
        // workbook is not read before btnImportXLS is clicked.
        prompts.ExpectFile("Labor Cost import", folder.Local() + "Other.xls");
        Click(editor, "btnImport");
        EXPECT_FALSE(CanSee(editor, "grbExportPrint"));
        EXPECT_TRUE(CanSee(editor, "grbImport"));
        ClickCell(editor.TableGrid(), Row(), "Desc");
        EXPECT_FALSE(CanSee(editor, "grbImport")) << "going into the grid closes it";
        prompts.ExpectFile("Labor Cost import", folder.Local() + "Other.xls");
        Click(editor, "btnImport");
        Click(editor, "btnAbortImport");
        EXPECT_FALSE(CanSee(editor, "grbImport"));
        prompts.ExpectFile("Labor Cost import", folder.Local() + "Other.xls");
        Click(editor, "btnImport");
        // The file's name is a link to choose another.
        prompts.ExpectFile("Labor Cost", path);
        Click(editor, "lblXLS");
        EXPECT_EQ(TextOf(editor, "lblXLS"), "Labor.xls");
        // Stepping into the grid closes the panel, so the import has to be started again with the
        // same file.
        ClickCell(editor.TableGrid(), below, "Desc");
        prompts.ExpectFile("Labor Cost import", path);
        Click(editor, "btnImport");
        Click(editor, "btnImportXLS");
        EXPECT_EQ(editor.Rows().Get("ID").ToInt(), below) << "the user stays on his row";
        EXPECT_FALSE(CanSee(editor, "grbImport"));
        // The column headed Cost goes into Base1 and the one headed Sell into Cost1, as the key
        // names branch 2567.
        EXPECT_DOUBLE_EQ(Stored("Base1"), 5.5);
        EXPECT_DOUBLE_EQ(Stored("Cost1"), 12.75);
        EXPECT_FALSE(editor.DataChanged()) << "the import raises no data version";
    });
    // Checked after the window has closed. The folder of the imported file is kept, not the file
    // name.
    EXPECT_EQ(context.settings.ReadString("LaborCostReport", "DataLoc"), ExtractPathPart(path))
        << "the next import starts in its folder";
}

TEST_F(LabourGridTest, AnImportThatIsNoWorkbookOrFailsChangesNoPriceAndSaysWhy) {
    const QString name = file.Scalar("SELECT BrennicPartName FROM Matl WHERE ListNo = ?", {labour}).ToText().mid(2);
    const QString csv =
        folder.Write("Office\\Labor.csv", ("Key,Desc,Cost,Sell\nXX2567" + name + ",x,5.5,12.75\n").toUtf8());
    const QString xlsx = ConvertWithLibreOffice(csv, "xlsx", folder.Local());
    InWindow([&](LabourGridEditor& editor) {
        // The CSV itself is offered here, so the content has the right columns but the format is
        // not a workbook. The panel stays open after the refusal.
        prompts.ExpectFile("Labor Cost import", csv);
        Click(editor, "btnImport");
        prompts.Expect("This file appears to NOT be a Labor file\r\nProcesss will be aborted");
        Click(editor, "btnImportXLS");
        EXPECT_EQ(prompts.shown.back().caption, "Unknown File Format");
        EXPECT_TRUE(CanSee(editor, "grbImport")) << "the user may choose another file";
        EXPECT_DOUBLE_EQ(Stored("Base1"), 5);

        prompts.Allow("IMPORT INCOMPLETE");
        // `prepare` is needed because a failed import closes the panel, so the file has to be
        // chosen again before another attempt. The xlsx holds the same two prices as the CSV.
        const int writes =
            FailEachWrite({.prepare =
                               [&] {
                                   prompts.ExpectFile("Labor Cost import", xlsx);
                                   Click(editor, "btnImport");
                               },
                           .run = [&] { Click(editor, "btnImportXLS"); },
                           .check =
                               [&] {
                                   EXPECT_EQ(prompts.shown.back().text,
                                             "There was a problem gathering data from the spreadsheet.\r\nYou may want "
                                             "to convert to a XLS file and try again.");
                                   EXPECT_DOUBLE_EQ(Stored("Base1"), 5);
                                   EXPECT_DOUBLE_EQ(Stored("Cost1"), 7);
                                   EXPECT_DOUBLE_EQ(Stored("Cost2"), 2) << "another branch keeps its price too";
                                   EXPECT_FALSE(CanSee(editor, "grbImport"));
                                   // The button must be usable after a failure, or the user could
                                   // not try again without reopening the window.
                                   EXPECT_TRUE(CanUse(editor, "btnImport"));
                               }});
        // With no write to fail, the checks above would never have run.
        EXPECT_GT(writes, 0);
        EXPECT_DOUBLE_EQ(Stored("Base1"), 5.5);
        EXPECT_DOUBLE_EQ(Stored("Cost1"), 12.75);
    });
}

TEST_F(LabourGridTest, EveryUsersSettingsAreSavedAsTheWindowIsLeftAndAsItCloses) {
    Settings& settings = context.settings;
    const auto stored = [&](const char* name) { return settings.ReadString("LaborCostReport", name); };
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "administrator" : "plain user");
        context.roles.adminMode = admin;
        // Emptied for each kind of user, so that values saved in the administrator's round cannot
        // pass for those of the plain user.
        settings.EraseSection("LaborCostReport");
        settings.WriteInteger("LaborCostReport", "Left", 3);
        int width = 0;
        InWindow([&](LabourGridEditor& editor) {
            EXPECT_NE(editor.x(), 3) << "the place is written, never read back";
            width = editor.width();
            Find<QLineEdit>(editor, "edtBrenCol").setText("B");
            Find<QLineEdit>(editor, "edtStartRow").setText("5");
            Click(editor, "btnExportPrint");
            Click(editor, "rdoAbbr");
            Click(editor, "rdoPDF");
            // Activating another window is enough to save here, unlike in the bin grid, which
            // waits until it closes.
            ToolWindow other("frmOther", "Other", WindowKind::Resizable, &editor);
            ShowActive(other);
            EXPECT_EQ(stored("BrenCol"), "B");
            EXPECT_EQ(stored("StartRow"), "5");
            // The cost and price columns were not touched, so C and D are the window's own
            // starting values and are saved along with the typed ones.
            EXPECT_EQ(stored("CostCol"), "C");
            EXPECT_EQ(stored("PriceCol"), "D");
            EXPECT_EQ(stored("DataLoc"), context.folders.userDataFolder);
            EXPECT_EQ(stored("Sort"), "1");
            // Read with true as the fallback, so a value that was never saved fails the check. PDF
            // was chosen, so false must be stored.
            EXPECT_FALSE(settings.ReadBool("LaborCostReport", "XLS", true));
            EXPECT_EQ(stored("Branch"), "All");
            EXPECT_EQ(settings.ReadInteger("LaborCostReport", "Width"), width);
            other.close();
            ShowActive(editor);
            // Typed after the save above has taken place, so F can reach the settings only through
            // a later one, when the window closes.
            Find<QLineEdit>(editor, "edtPriceCol").setText("F");
        });
        EXPECT_EQ(stored("PriceCol"), "F") << "and as it closes";
    }
}

TEST_F(LabourGridTest, ReportsHeadSellPricesSoAndFitFiveLocationsBesideTheCosts) {
    QStringList rows;
    // Adds the branches 305, 306 and 307. Together with the others that are no satellites, they
    // bring the marked locations above the five a report can hold.
    for (int number = 5; number <= 7; ++number)
        rows << "INSERT INTO Branches (Warehouse, Name, FabID, SortOrder, Satellite) VALUES ('30" +
                    QString::number(number) + "', 'Shop', " + QString::number(number) + ", " + QString::number(number) +
                    ", False)";
    EditCatalogue(rows.join(";") + ";UPDATE Branches SET Selected = NOT Satellite");
    InWindow([&](LabourGridEditor& editor) {
        Click(editor, "btnExportPrint");
        Click(editor, "rdoPDF");
        Click(editor, "rdoMultLoc");
        prompts.Expect("Only Five locations can fit on a report at a time.");
        Click(editor, "btnProceed");
        // The refusal keeps the panel open, so the choice can be changed without starting again.
        EXPECT_TRUE(CanSee(editor, "grbExportPrint"));

        Click(editor, "rdoXLS");
        Click(editor, "rdoOneLoc");
        // The folder Nowhere is not created, so the workbook cannot be written. The panel then has
        // to be opened again for the next try. folder.Path gives the name as typed into the
        // window, and folder.Local the same file for checks made outside it.
        Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("Nowhere\\Labor.xls"));
        prompts.Expect("Problem writing: " + folder.Local("Nowhere\\Labor.xls"));
        Click(editor, "btnProceed");
        Click(editor, "btnExportPrint");
        Find<QLineEdit>(editor, "edtXLSfile").setText(folder.Path("Labor.xls"));
        prompts.Expect("Labor.xls saved!");
        Click(editor, "btnProceed");
        const QJsonObject book = ReadOutside(folder.Local("Labor.xls"));
        // Row 2 of the report holds the headings and row 3 the item. Its price is 7, the stored
        // Cost1, under a heading of Price although the field is named for cost.
        EXPECT_EQ(OutsideCell(book, 0, 2, 6)["value"].toString(), "Cost");
        EXPECT_EQ(OutsideCell(book, 0, 2, 7)["value"].toString(), "Price");
        EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 3, 7)["value"].toDouble(), 7);
    });
    // The same report for a plain user, who must not learn the costs.
    context.roles.adminMode = false;
    InWindow([&](LabourGridEditor& editor) {
        Click(editor, "btnExportPrint");
        Click(editor, "rdoPDF");
        Find<QLineEdit>(editor, "edtPDFfile").setText(folder.Path("Labor.pdf"));
        prompts.Expect("Labor.pdf saved!");
        Click(editor, "btnProceed");
        // The dash makes pdftotext write to its output instead of a file, and -layout keeps the
        // columns in place.
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Labor.pdf"), "-"}}).output;
        EXPECT_TRUE(text.contains("Labor Costs for Location 2567:Main Shop")) << text;
        EXPECT_EQ(text.count("Sell"), 2) << text;
        // The space after the word matters: the title contains "Costs", which must not count as a
        // cost column.
        EXPECT_FALSE(text.contains("Cost ")) << text;
    });
}

TEST_F(LabourGridTest, TheReviewWritesTheCompareWorkbookFromThePanel) {
    // NOPE matches no item, and a:b and c:d are no times, so the review has problems to report
    // before it saves the comparison.
    const QString path = ConvertWithLibreOffice(
        folder.Write("Office\\Times.csv", QString("Key,Desc,Cost,2567,Mins,Comm.Y/N?\nNOPE,x,1,a:b,c:d,\n").toUtf8()),
        "xls", folder.Local());
    InWindow([&](LabourGridEditor& editor) {
        prompts.ExpectFile("Labor Cost MCOD Review", path);
        Click(editor, "btnMCOD");
        // Aborting only closes the panel. The file has to be chosen again, and the review must
        // then work as if nothing had happened.
        Click(editor, "btnAbortMCOD");
        EXPECT_FALSE(CanSee(editor, "grbMCOD"));
        prompts.ExpectFile("Labor Cost MCOD Review", path);
        Click(editor, "btnMCOD");
        EXPECT_TRUE(CanSee(editor, "grbMCOD"));
        // The output is named after the source: Times.xls gives Times_COMPARE.XLS.
        EXPECT_EQ(TextOf(editor, "lblOutputFileName"), "Times_COMPARE.XLS");
        prompts.Expect("Problems existed in the source file.", Answer::No).Expect("_COMPARE.XLS saved!");
        Click(editor, "btnProceedMCOD");
        EXPECT_FALSE(CanSee(editor, "grbMCOD"));
        EXPECT_TRUE(CanUse(editor, "btnMCOD"));
    });
}

TEST_F(LabourGridTest, TheReviewFindsEveryLabourItemWhateverTheSearchShows) {
    // The workbook lists the item as REVIEWED, the part name without its leading M=, so the name
    // is set to a known value first.
    EditCatalogue("UPDATE Matl SET BrennicPartName = 'M=REVIEWED' WHERE ListNo = '" + labour + "'");
    const QString path = folder.Path("Times.xls");
    // This workbook is written by the program's own writer with text cells, so 1:00 and 0:30 stay
    // as typed. It is saved and closed before the window opens it.
    TXLSmod& xls = context.xls;
    xls.NewWorkbook(path);
    const QStringList rows[] = {{"Key", "Desc", "Cost", "2567", "Mins", "Comm.Y/N?"},
                                {"REVIEWED", "x", "1", "1:00", "0:30", ""}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            xls.SetCellValue(row, column, kXLSText, rows[row][column]);
    ASSERT_TRUE(xls.SaveWorkbook());
    xls.CloseWorkbooks();
    InWindow([&](LabourGridEditor& editor) {
        // The search matches nothing and leaves the grid empty. A review that looked among the
        // displayed rows would therefore not find the item.
        Find<QLineEdit>(editor, "edtLocate").setText("nothing-like-it");
        Click(editor, "btnGo");
        ASSERT_EQ(editor.Rows().RecordCount(), 0);
        prompts.ExpectFile("Labor Cost MCOD Review", path);
        Click(editor, "btnMCOD");
        prompts.Expect("Times_COMPARE.XLS saved!");
        Click(editor, "btnProceedMCOD");
        EXPECT_EQ(editor.Rows().RecordCount(), 0) << "the grid keeps its search";
    });
    const QJsonObject book = ReadOutside(folder.Local("Times_COMPARE.XLS"));
    // The item's row in the comparison shows 5 and 7, the fixture's Base1 and Cost1, so the prices
    // came from the table.
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 1, 3)["value"].toDouble(), 5) << "the stored cost";
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 1, 4)["value"].toDouble(), 7) << "the stored sell price";
}

TEST_F(LabourGridTest, MultipleLocationsShowTheMarkedBranchesWhoseCodeIsANumber) {
    // Two branches are marked, but TST is not a number.
    EditCatalogue(
        "INSERT INTO Branches (Warehouse, Name, FabID, SortOrder, Satellite) VALUES ('TST', 'Test', 8, 8, False);"
        "UPDATE Branches SET Selected = Warehouse IN ('TST', '2610')");
    InWindow([&](LabourGridEditor& editor) {
        std::map<QString, BranchColumn> branches;
        for (const BranchColumn& branch : editor.Columns().Branches())
            branches[branch.warehouse] = branch;
        ASSERT_TRUE(branches.contains("TST"));
        Find<QCheckBox>(editor, "chkMultLoc").click();
        Settle();
        GridView& view = editor.TableGrid().Level();
        EXPECT_FALSE(view.Column(branches["TST"].column).visible);
        EXPECT_FALSE(view.Column(branches["TST"].partnerColumn).visible);
        EXPECT_TRUE(view.Column(branches["2610"].column).visible);
        EXPECT_TRUE(view.Column(branches["2610"].partnerColumn).visible);
        EXPECT_FALSE(view.Column(branches["2567"].column).visible);
        // TST is marked yet stays hidden, so 2610 is the single location left. It counts as
        // current although two of its columns, sell and cost, are visible; in the bin grid two
        // columns of one branch leave none current.
        EXPECT_EQ(editor.Columns().CurrentBranch(), "2610") << "one location shows";
    });
}

TEST_F(LabourGridTest, TheWeldPrepCopyAndTheMissingCheckRunFromTheWindow) {
    context.flags.developerMode = true;
    // The new branch has FabID 5, which ties it to the fields Base5 and Cost5 filled below.
    EditCatalogue(
        "INSERT INTO Branches (Warehouse, Name, FabID, SortOrder, Satellite) VALUES ('0719', 'Weld', 5, 5, False);"
        // This weld prep loses its make-on twin.
        "UPDATE Matl SET Finish = 'Odd' WHERE ListNo = (SELECT MIN(ListNo) FROM Matl WHERE Abbr = 'FMO')");
    file.Execute("DELETE FROM LaborCost");
    // Each row starts with 9 and 9 for branch 2610 and with 11 and 22 for 0719, so a copied pair
    // is easy to tell from an untouched one. One item is left out so that the missing check has
    // exactly one row to add.
    file.Execute(
        "INSERT INTO LaborCost (ListNo, Base3, Cost3, Base5, Cost5) SELECT ListNo, 9, 9, 11, 22 FROM Matl "
        "WHERE PNGroupName = '20' AND ListNo <> ?",
        {labour});
    // Sums up an abbreviation's prices for 2610, for example "11/22 x4, 9/9 x1" for five items of
    // which four were changed. The pairs are sorted as text, so 11/22 comes before 9/9.
    const auto prices = [&](const QString& abbr) {
        QStringList found;
        for (const korvel::Row& row :
             file.Query("SELECT Base3 & '/' & Cost3 AS P, COUNT(*) AS N FROM LaborCost INNER JOIN Matl ON "
                        "Matl.ListNo = LaborCost.ListNo WHERE Matl.Abbr = ? GROUP BY Base3 & '/' & Cost3 ORDER BY 1",
                        {abbr}))
            found << row.Trimmed("P") + " x" + row.Trimmed("N");
        return found.join(", ");
    };
    const int fmowp = file.Scalar("SELECT COUNT(*) FROM Matl WHERE Abbr = 'FMOWP'").ToInt();
    InWindow([&](LabourGridEditor& editor) {
        const int weldPrep = file.Scalar(
                                     "SELECT MIN(LaborCost.ID) FROM LaborCost INNER JOIN Matl ON Matl.ListNo = "
                                     "LaborCost.ListNo WHERE Matl.Abbr = 'FMOWP'")
                                 .ToInt();
        // Desc belongs to no warehouse, so the button has no target and must say so.
        ClickCell(editor.TableGrid(), weldPrep, "Desc");
        prompts.Expect("No Warehouse column selected");
        Click(editor, "btn0719");
        ClickCell(editor.TableGrid(), weldPrep, "colBranch2");
        // Declining must leave the prices alone: the weld preps all still show 9/9.
        prompts.Expect("Set Labor for Warehouse: 2610", Answer::No);
        Click(editor, "btn0719");
        EXPECT_EQ(prices("FMOWP"), "9/9 x" + QString::number(fmowp));
        prompts.Expect("Set Labor for Warehouse: 2610", Answer::Yes);
        Click(editor, "btn0719");
        // The copy reaches each weld prep that has a make-on twin of the same finish. The one
        // whose twin was changed to Odd keeps 9/9, which gives one fewer changed item than there
        // are weld preps.
        EXPECT_EQ(prices("FMOWP"), "11/22 x" + QString::number(fmowp - 1) + ", 9/9 x1");
        EXPECT_EQ(prices("FMO"), "9/9 x" + QString::number(fmowp)) << "the make-on items keep theirs";
        // The copy does not set the flag, so when it is set further down, the missing check was
        // the cause.
        EXPECT_FALSE(editor.DataChanged());

        prompts.Expect("There were 1 items that were not in the Labor Cost table and in the Material table.");
        Choose(editor, "mnuFindMissing");
        EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM LaborCost WHERE ListNo = ?", {labour}).ToInt(), 1);
        EXPECT_NE(editor.Rows().Find({"ListNo"}, {labour}), nullptr) << "the grid shows the added row";
        EXPECT_TRUE(editor.DataChanged());
        prompts.Expect("There were no Missing items in the Labor Cost table.");
        Choose(editor, "mnuFindMissing");
    });
}

TEST_F(LabourGridTest, ANonAdministratorSeesOnlySellPricesAndCannotEdit) {
    context.roles.adminMode = false;
    // Fills in the other end operations, since the search by typing needs rows that begin with
    // different letters.
    file.Execute("INSERT INTO LaborCost (ListNo) SELECT ListNo FROM Matl WHERE PNGroupName = '20' AND ListNo <> ?",
                 {labour});
    InWindow([&](LabourGridEditor& editor) {
        const BranchColumn first = editor.Columns().Branches().at(0);
        // For a plain user the cost column is not merely hidden: it has no name at all, so code
        // must not look it up.
        EXPECT_TRUE(first.partnerColumn.isEmpty());
        EXPECT_EQ(editor.TableGrid().Level().Column(first.column).caption, "Sell " + first.warehouse);
        EXPECT_FALSE(editor.TableGrid().Level().options.editable);
        EXPECT_EQ(editor.findChild<QObject*>("mnuEnterValueSelected"), nullptr);
        EXPECT_FALSE(CanSee(editor, "chkShowCost"));

        // Typing finds the row that begins so.
        const QString top = editor.Rows().RowAt(0).Trimmed("MatlAbbr");
        // Looks for an abbreviation whose first letter differs from the top row's. Typing it must
        // then move the cursor, and a search that did nothing would be noticed.
        QString other;
        for (int row = 0; row < editor.Rows().RecordCount() && other.isEmpty(); ++row)
            if (const QString abbr = editor.Rows().RowAt(row).Trimmed("MatlAbbr"); abbr[0] != top[0])
                other = abbr;
        ASSERT_FALSE(other.isEmpty());
        ClickCell(editor.TableGrid(), editor.Rows().RowAt(0).Get("ID"), "MatlAbbr");
        Type(other);
        EXPECT_EQ(editor.Rows().Current().Trimmed("MatlAbbr"), other);
    });
}

}  // namespace
}  // namespace korvel
