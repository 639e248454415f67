/*
 * Imports labour prices from workbooks into LaborCost and checks what is written, cleared or left
 * alone. Typically a test builds a sheet as CSV, has LibreOffice turn it into a workbook,
 * registers the prompts it expects and runs ImportLabourCosts. Prices then reads the result back
 * per item and branch. SetUp gives the rows of group 20 the price 9 throughout, so a 9 afterwards
 * means untouched, a dash means cleared and another number came from the sheet. The last tests
 * cover the parsing of a key and the copying of weld prep prices between branches.
 */
#include "catalogue/shop/labour_import.h"

#include "core/roles.h"
#include "core/xls_mod.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"

namespace korvel {
namespace {

class LabourImportTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        const Rows items = file.Query(
            "SELECT ListNo, BrennicPartName FROM Matl WHERE PNGroupName = '20' AND "
            "BrennicPartName LIKE 'M=%' ORDER BY ListNo LIMIT 3");
        for (const korvel::Row& item : items) {
            listNos << item.Trimmed("ListNo");
            // A stored part name starts with M=, which a sheet's key lacks: M=ABC becomes ABC
            // here, and ReadLabourKey puts the prefix back.
            names << item.Trimmed("BrennicPartName").mid(2);
        }
        file.Execute("DELETE FROM LaborCost");
        file.Execute(
            "INSERT INTO LaborCost (ListNo, Base1, Cost1, Base2, Cost2, Base3, Cost3) SELECT ListNo, 9, 9, 9, "
            "9, 9, 9 FROM Matl WHERE PNGroupName = '20'");
    }

    /// Cost and sell of an item at the branch of that `FabID`, "cost/sell", an empty price as "-".
    QString Prices(int item, int fabId) {
        // The branch number is part of the column name and can't be a bound parameter. The Base
        // column holds the cost and the Cost column the sell price.
        const QString f = QString::number(fabId);
        const auto row = file.QueryFirst(
            "SELECT Base" + f + " AS B, Cost" + f + " AS C FROM LaborCost WHERE ListNo = ?", {listNos[item]});
        const auto text = [](const Value& value) { return value.IsNull() ? QString("-") : value.ToText(); };
        return text(row->Get("B")) + "/" + text(row->Get("C"));
    }
    QString MadeSheet(const QString& csv, const char* format = "xls") {
        return ConvertWithLibreOffice(folder.Write("Office\\Labor.csv", csv.toUtf8()), format, folder.Local());
    }
    QString Line(const QString& warehouse, int item, const QString& cost, const QString& sell) {
        return "XX" + warehouse + names[item] + ",x," + cost + "," + sell + "\n";
    }

    Connection& file = *db.Files().matl;
    QStringList listNos;
    QStringList names;
};

TEST_F(LabourImportTest, TwoWarehousesAreFilledAndASecondBlockAddsToTheFirst) {
    ASSERT_EQ(names.size(), 3);
    // The second pass starts from the prices the first one left, and must end with the same ones.
    for (const char* format : {"xls", "xlsx"}) {
        const QString path =
            MadeSheet("Key,Desc,Cost,Sell\n" + Line("2567", 0, "5", "7.5") + Line("9999", 0, "1", "1") +
                          Line("2610", 1, "3", "4") + Line("2567", 1, "6", "8") + "\n" + Line("2588", 0, "1", "1"),
                      format);
        prompts.Expect("Unable to comprehend Warehouse: 9999 on line 3", Answer::Ok);
        const LabourImport done = ImportLabourCosts(db, {.workbook = path});
        EXPECT_FALSE(done.failed);
        EXPECT_EQ(Prices(0, 1), "5/7.5");
        EXPECT_EQ(Prices(1, 1), "6/8") << "the second block of 2567 keeps the first";
        EXPECT_EQ(Prices(2, 1), "-/-") << "an item missing from the sheet is cleared";
        EXPECT_EQ(Prices(1, 3), "3/4");
        EXPECT_EQ(Prices(0, 2), "9/9") << "2588 is below the empty key";
    }
}

TEST_F(LabourImportTest, AZeroFormulaOrACancelledWarehouseKeepsWhatShouldStay) {
    // The cost =1-1 is a formula that yields zero. It comes after a good row of 2567, so the
    // unchanged 9/9 of that row shows the undoing.
    const QString formula =
        MadeSheet("Key,Desc,Cost,Sell\n" + Line("2567", 0, "5", "7") + Line("2610", 1, "=1-1", "4"));
    prompts.Expect("Cost values are Formulas (must be direct number)");
    ImportLabourCosts(db, {.workbook = formula});
    EXPECT_EQ(Prices(0, 1), "9/9") << "the whole import is undone";
    EXPECT_EQ(Prices(1, 3), "9/9");

    const QString unknown = MadeSheet("Key,Desc,Cost,Sell\n" + Line("2567", 0, "5", "7") + Line("9999", 1, "1", "1") +
                                      Line("2610", 1, "3", "4"));
    // Cancel stops at the unknown warehouse: 2567 above it is kept, 2610 below it isn't reached.
    prompts.Expect("Unable to comprehend Warehouse: 9999", Answer::Cancel);
    ImportLabourCosts(db, {.workbook = unknown});
    EXPECT_EQ(Prices(0, 1), "5/7") << "the warehouses done are kept";
    EXPECT_EQ(Prices(1, 3), "9/9");

    prompts.Expect("Could not open XLS file.\r\nThe file could not be found.");
    ImportLabourCosts(db, {.workbook = folder.Local() + "Missing.xls"});
}

TEST_F(LabourImportTest, ASatelliteIsUnknownAndACodeWithoutItsLeadingZeroNamesItsBranch) {
    EditCatalogue("UPDATE Branches SET Warehouse = '0610' WHERE Warehouse = '2610'");
    // 610 stands for the warehouse stored as 0610. The first character of the part name is then
    // the sixth of the key and mustn't be a digit, or four characters would be taken as the
    // warehouse.
    const QString path = MadeSheet("Key,Desc,Cost,Sell\n" + Line("2640", 0, "1", "1") + Line("610", 1, "3", "4"));
    prompts.Expect("Unable to comprehend Warehouse: 2640 on line 2", Answer::Ok);
    EXPECT_FALSE(ImportLabourCosts(db, {.workbook = path}).failed);
    EXPECT_EQ(Prices(0, 1), "9/9");
    EXPECT_EQ(Prices(1, 3), "3/4");
    EXPECT_EQ(Prices(0, 3), "-/-");
}

TEST_F(LabourImportTest, WithoutASellColumnOnlyAnAdministratorsCostsChange) {
    const QString path = MadeSheet("Key,Desc,Cost\n" + Line("2567", 0, "5", ""));
    // An empty sell column leaves sell prices alone, but costs are still cleared, so the item
    // absent from the sheet ends at -/9.
    ImportLabourCosts(db, {.workbook = path, .sellColumn = ""});
    EXPECT_EQ(Prices(0, 1), "5/9");
    EXPECT_EQ(Prices(1, 1), "-/9");

    context.roles.adminMode = false;
    file.Execute("UPDATE LaborCost SET Base1 = 9");
    ImportLabourCosts(db, {.workbook = path, .sellColumn = "A"});
    EXPECT_EQ(Prices(0, 1), "9/9") << "nothing is cleared or written";
}

TEST_F(LabourImportTest, OthersSetOnlySellPricesOfEveryRowAndAnImportAgainPutsThemBack) {
    file.Execute("INSERT INTO LaborCost (ListNo, Base1, Cost1) VALUES ('No such item', 9, 9)");
    const auto orphan = [&] {
        // The & operator joins a null as empty text, so a cleared price shows as nothing after the
        // slash: 9/.
        return file.Scalar("SELECT Base1 & '/' & Cost1 FROM LaborCost WHERE ListNo = 'No such item'").ToText();
    };
    context.roles.adminMode = false;
    const QString path = MadeSheet("Key,Desc,Cost,Sell\n" + Line("2567", 0, "5", "7"));
    ImportLabourCosts(db, {.workbook = path});
    EXPECT_EQ(Prices(0, 1), "9/7");
    EXPECT_EQ(Prices(1, 1), "9/-");
    EXPECT_EQ(orphan(), "9/") << "a row of no labour item is cleared too";

    file.Execute("UPDATE LaborCost SET Cost1 = 1");
    ImportLabourCosts(db, {.workbook = path});
    EXPECT_EQ(Prices(0, 1), "9/7");
    EXPECT_EQ(Prices(1, 1), "9/-");
    EXPECT_EQ(orphan(), "9/");
}

TEST_F(LabourImportTest, AFailedWriteLeavesEveryPrice) {
    const QString path = MadeSheet("Key,Desc,Cost,Sell\n" + Line("2567", 0, "5", "7") + Line("2610", 1, "3", "4"));
    prompts.Allow("IMPORT INCOMPLETE");
    // FailEachWrite repeats the import with a different write failing and runs check after such a
    // run; a run without failure comes last, which the final check needs.
    FailEachWrite({.run = [&] { ImportLabourCosts(db, {.workbook = path}); },
                   .check =
                       [&] {
                           EXPECT_EQ(Prices(0, 1), "9/9");
                           EXPECT_EQ(Prices(1, 3), "9/9");
                       }});
    EXPECT_EQ(Prices(1, 3), "3/4");
}

TEST_F(LabourImportTest, ASheetFullToItsLastRowIsToldAndStoresNothing) {
    const QString path = folder.Path("Full.xls");
    TXLSmod& xls = context.xls;
    xls.NewWorkbook(path);
    xls.SetCellValue(0, 0, kXLSText, "Key");
    xls.SetCellValue(1, 0, kXLSText, "XX2567" + names[0]);
    xls.SetCellValue(1, 2, kXLSNumber, 5);
    // Rows 0 to 65535 are all the rows an xls sheet can hold, so no empty key is left to mark the
    // end.
    for (int row = 2; row < 65536; ++row)
        xls.SetCellValue(row, 0, kXLSText, "XX2567NO-SUCH-PART");
    ASSERT_TRUE(xls.SaveWorkbook());
    xls.CloseWorkbooks();
    prompts.Expect("There were 65536 records in this file.", Answer::Ok);
    EXPECT_TRUE(ImportLabourCosts(db, {.workbook = path}).failed);
    EXPECT_EQ(Prices(0, 1), "9/9");
    EXPECT_EQ(Prices(1, 1), "9/9") << "nothing is cleared";
}

TEST(LabourKey, HoldsAWarehouseOfFourCharactersWhenTheSixthIsADigit) {
    // In XX0719ABC-1 the sixth character is 9, a digit, so 0719 is the warehouse; in XX719ABC it
    // is A, so 719 is.
    EXPECT_EQ(ReadLabourKey("XX0719ABC-1").warehouse, "0719");
    EXPECT_EQ(ReadLabourKey("XX0719ABC-1").partName, "M=ABC-1");
    EXPECT_EQ(ReadLabourKey("XX719ABC").warehouse, "719");
    EXPECT_EQ(ReadLabourKey("XX719ABC").partName, "M=ABC");
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(LabourImportTest, WeldPrepRowsWithAMakeOnTwinTakeTheSourcePrices) {
    const Rows prep = file.Query("SELECT Matl.ListNo, Size1, Finish FROM Matl WHERE Abbr = 'FMOWP' ORDER BY ListNo");
    ASSERT_FALSE(prep.empty());
    // The first keeps its twin, the last loses it.
    file.Execute(
        "UPDATE LaborCost SET Base1 = 4, Cost1 = 6, Base3 = 0, Cost3 = 0 WHERE ListNo IN (SELECT ListNo "
        "FROM Matl WHERE Abbr = 'FMOWP')");
    const korvel::Row& lone = prep.back();
    file.Execute(
        "DELETE FROM LaborCost WHERE ListNo IN (SELECT ListNo FROM Matl WHERE Abbr = 'FMO' AND Size1 = ? "
        "AND Finish = ?)",
        {lone.Get("Size1"), lone.Get("Finish")});
    const int changed = CopyWeldPrepPrices(db, 1, 3);
    EXPECT_GT(changed, 0);
    const auto prices = [&](const korvel::Row& item) {
        return file.Scalar("SELECT Base3 & '/' & Cost3 FROM LaborCost WHERE ListNo = ?", {item.Get("ListNo")}).ToText();
    };
    // The make-on twins still hold 9 from SetUp, so 4/6 shows that the row's own prices of branch
    // 1 went to branch 3.
    EXPECT_EQ(prices(prep.front()), "4/6");
    if (prep.size() > 1) {
        EXPECT_EQ(prices(lone), "0/0") << "no make-on twin of that size and finish";
    }
}

}  // namespace
}  // namespace korvel
