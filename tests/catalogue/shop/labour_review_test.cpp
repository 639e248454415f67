/*
 * Builds a workbook that sets stored labour prices beside prices worked out from the times in a
 * source sheet, and checks its cells and the problem report. Source writes the input into the
 * test's folder, BuildMcodCompare reads it and saves a _COMPARE.XLS beside it, and ReadOutside
 * reads that back as JSON. The prompts are registered before the build, since they come up while
 * it runs. Sheets that can't be used and a result that can't be saved make the build return false.
 */
#include "catalogue/shop/labour_review.h"

#include "core/xls_mod.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/paths.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

class LabourReviewTest : public ShopTest {
protected:
    /// A sheet of texts, as the ordering system writes it; the data rows of `numbers` hold number cells.
    QString Source(const std::vector<QStringList>& rows, int numbers = -1) {
        // The fixed name decides the compare's name, Times_COMPARE.XLS.
        const QString path = folder.Path("Times.xls");
        TXLSmod& xls = context.xls;
        xls.NewWorkbook(path);
        // Row 0 is the header and stays text even in the numbers column; the default of -1 matches
        // no column, so then the sheet holds texts alone.
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                xls.SetCellValue(static_cast<int>(row), column, row > 0 && column == numbers ? kXLSNumber : kXLSText,
                                 rows[row][column]);
        xls.SaveWorkbook();
        xls.CloseWorkbooks();
        return path;
    }

    Connection& file = *db.Files().matl;
};

TEST_F(LabourReviewTest, StoredAndComputedPricesStandBesideEachOtherAndEveryFindingIsOffered) {
    // The sheet may leave out a warehouse's leading zero.
    EditCatalogue(
        "UPDATE Branches SET FabAbsorption = 40, Warehouse = '0567' WHERE Warehouse = '2567';"
        "UPDATE Branches SET FabAbsorption = 40, FabID = 0 WHERE Warehouse = '2588'");
    const QString listNo = file.Scalar(
                                   "SELECT MIN(ListNo) FROM Matl WHERE PNGroupName = '20' AND BrennicPartName "
                                   "LIKE 'M=%'")
                               .ToText();
    const QString name = file.Scalar("SELECT BrennicPartName FROM Matl WHERE ListNo = ?", {listNo}).ToText().mid(2);
    file.Execute("UPDATE LaborCost SET Base1 = 12.346, Cost1 = 20 WHERE ListNo = ?", {listNo});
    // Each location has two time columns here and gets four in the compare: stored cost and sell,
    // then both worked out. 567 in D and E thus fills columns 3 to 6, 2588 fills 7 to 10, and the
    // comment column lands at 11.
    const QString source = Source({{"Key", "Desc", "Cost", "567", "Mins", "2588", "Mins", "Comm.Y/N?", "Ignored"},
                                   {name, "x", "1", "1:30", "0:45", "1:00", "1:00", "y", "z"},
                                   {"NOPE", "y", "2", "90", "1:00", "1:00", "1:00", "", ""}});
    // Nothing on this desktop shows a text file: the report's name is told instead.
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("Problems existed in the source file.", Answer::Yes)
        .Expect("File: \r\n" + LocalPath(McodProblemReport(db)) + "\r\nhas been created")
        .Expect("Times_COMPARE.XLS saved!");
    EXPECT_TRUE(BuildMcodCompare(db, source));
    const QJsonObject book = ReadOutside(folder.Local("Times_COMPARE.XLS"));
    // Rows and columns count from 0, as in the sheet written by Source.
    const auto cell = [&](int row, int column) { return OutsideCell(book, 0, row, column)["value"].toVariant(); };
    EXPECT_EQ(cell(0, 3).toString(), "567 Cost");
    EXPECT_EQ(cell(0, 4).toString(), "567 Sell");
    EXPECT_EQ(cell(1, 0).toString(), "M=" + name);
    EXPECT_EQ(cell(0, 11).toString(), "Comm.Y/N?");
    EXPECT_TRUE(OutsideCell(book, 0, 0, 12).isEmpty()) << "nothing after the comment column";
    // A location without price columns of its own has nothing to compare: no price, stored or worked out.
    EXPECT_EQ(cell(0, 7).toString(), "2588 Cost");
    for (int row = 1; row <= 2; ++row)
        for (int column = 7; column <= 10; ++column)
            EXPECT_EQ(cell(row, column).toString(), "") << row << ", " << column;
    // The stored 12.346 is rounded to two decimals.
    EXPECT_DOUBLE_EQ(cell(1, 3).toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(cell(1, 4).toDouble(), 20);
    EXPECT_DOUBLE_EQ(cell(1, 5).toDouble(), 60) << "1:30 at 40 an hour";
    // 0:45 is three quarters of an hour, which at 40 an hour makes 30.
    EXPECT_DOUBLE_EQ(cell(1, 6).toDouble(), 30);
    EXPECT_DOUBLE_EQ(cell(2, 5).toDouble(), 3600) << "90 hours, though not written as a time";
    const QStringList report = ReadLines(McodProblemReport(db));
    EXPECT_THAT(report, testing::Contains("Brennic Value not in Korvel: M=NOPE"));
    EXPECT_THAT(report, testing::Contains("Time value not of expected format: Cell D3 Location: 567 Value found: 90"));
}

TEST_F(LabourReviewTest, ACopiedNumberStaysANumberAndACopiedTextStaysAText) {
    // Column C is written as a number cell and column D as text, both left of the first warehouse,
    // where columns are copied over.
    const QString source = Source(
        {{"Key", "Desc", "Cost", "Code", "2567", "Mins", "Comm.Y/N?"}, {"A", "x", "12.5", "0042", "1:00", "1:00", "y"}},
        2);
    prompts.Allow("Problems existed in the source file.", Answer::No).Expect("Times_COMPARE.XLS saved!");
    EXPECT_TRUE(BuildMcodCompare(db, source));
    const QJsonObject book = ReadOutside(folder.Local("Times_COMPARE.XLS"));
    const QJsonObject cost = OutsideCell(book, 0, 1, 2);
    EXPECT_EQ(cost["type"], "number");
    EXPECT_DOUBLE_EQ(cost["value"].toDouble(), 12.5);
    EXPECT_EQ(cost["align"], "right");
    EXPECT_EQ(OutsideCell(book, 0, 1, 3)["value"], "0042") << "a code keeps its leading zeros";
}

TEST_F(LabourReviewTest, ASheetWithoutAWarehouseOrThatCannotBeOpenedDoesNothing) {
    // 2567 is a warehouse, but column A is the key column, so no location is found.
    const QString source = Source({{"2567", "Desc", "Cost"}, {"A", "b", "c"}});
    prompts.Expect("The spreadsheet does not appear to be compatible for this operation.");
    EXPECT_FALSE(BuildMcodCompare(db, source)) << "a warehouse in column A is not one";
    prompts.Expect("Could not open XLS file.\r\nThe file is not a workbook.");
    // Plain comma-separated text under an xls name can't be opened as a workbook.
    EXPECT_FALSE(BuildMcodCompare(db, folder.Write("Times.xls", "Desc,Cost\r\nTee,4\r\n")));
}

TEST_F(LabourReviewTest, ACompareThatCannotBeWrittenIsToldByThePathTheUserKnows) {
    const QString source =
        Source({{"Key", "Desc", "Cost", "2567", "Mins", "Comm.Y/N?"}, {"A", "x", "1", "1:00", "1:00", "y"}});
    // A folder of the compare's name, with a file in it, is neither removed nor replaced.
    folder.Write("Times_COMPARE.XLS\\Kept.txt", "kept");
    const QString shown = folder.Local("Times_COMPARE.XLS");
    prompts.Allow("Problems existed in the source file.", Answer::No)
        .Expect(shown + " saving failed!")
        .Expect("There was a problem saving: " + shown);
    EXPECT_FALSE(BuildMcodCompare(db, source));
}

TEST(McodCompareNameTest, TheSourceLosesItsWholeExtension) {
    EXPECT_EQ(McodCompareName("C:\\Shop\\Times.xls"), "C:\\Shop\\Times_COMPARE.XLS");
    EXPECT_EQ(McodCompareName("C:\\Shop\\Times.xlsx"), "C:\\Shop\\Times_COMPARE.XLS");
    // The dot here belongs to the folder; cutting at the last dot of the whole path would give
    // C:\Shop_COMPARE.XLS.
    EXPECT_EQ(McodCompareName("C:\\Shop.2026\\Times"), "C:\\Shop.2026\\Times_COMPARE.XLS");
}

}  // namespace
}  // namespace korvel
