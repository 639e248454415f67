/*
 * Writes the two labor workbooks for branch 2567 and compares their cells with the catalogue's own
 * lookups. The fixture first edits the catalogue so that there is one item to find, one that must
 * be left out and one with a name of its own at the warehouse. Tests then locate an item's row by
 * its name or code and check the cells beside it. The sheets have a title in row 0, headings in
 * row 2 and items from row 3 on, counted from 0, and the row arithmetic relies on that.
 */
#include "spreadsheets/labor_sheets.h"

#include <QJsonArray>

#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/rates.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

// Rounds to two decimals as the sheets do, so that 7.128 is compared as 7.13. Without it the exact
// comparisons with looked-up amounts would fail on further decimals.
double Cents(double amount) {
    return std::round(amount * 100) / 100;
}

class LaborSheetsTest : public ShopTest {
protected:
    LaborSheetsTest() {
        // The members below are already set when this body runs, so their list numbers can go into
        // the SQL. Selected takes the result of the comparison, which ticks CUT and TBE and
        // unticks the others. Branch1 = 0 takes one item out of stock at 2567, and the AltBrennic
        // row gives the bevel item a name of that warehouse's own.
        EditCatalogue(
            "UPDATE Abbr SET Selected = (Abbr IN ('CUT', 'TBE'));"
            "UPDATE Matl SET Branch1 = 0 WHERE ListNo = '" +
            unstocked +
            "';"
            "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic) VALUES ('" +
            bevel + "', '2567', 'ALT-BEVEL')");
    }

    // skip passes over that many list numbers of the abbreviation: 0 gives the lowest, 1 the one
    // after it.
    QString FirstListNo(const QString& abbr, int skip = 0) {
        return db.Files()
            .matl->Scalar("SELECT ListNo FROM Matl WHERE Abbr = ? ORDER BY ListNo LIMIT 1 OFFSET ?", {abbr, skip})
            .ToText();
    }

    /// Column A of each item row, and the row of a list number's item; -1 when it is not there.
    static QStringList ItemColumn(const QJsonObject& book, int column) {
        QStringList texts;
        // Goes down from row 3 until column A is empty, so entry i of the result belongs to row 3
        // + i. The tests turn an index back into a row that way.
        for (int row = 3; !OutsideCell(book, 0, row, 0).isEmpty(); ++row)
            texts << OutsideCell(book, 0, row, column)["value"].toString();
        return texts;
    }

    const int branch = db.Branches().BranchSortOrder("2567");
    QString cut = FirstListNo("CUT");
    // The second CUT item, so that taking it out of stock does not touch cut.
    QString unstocked = FirstListNo("CUT", 1);
    QString bevel = FirstListNo("TBE");
    QString workbook = folder.Path("Labor.XLS");
};

TEST_F(LaborSheetsTest, ListsTheTickedLaborItemsOfTheBranchWithTheirBrennicCodesAndTimes) {
    prompts.Expect("Labor.XLS saved!");
    ASSERT_TRUE(WriteBrennicLaborSheet(db, {workbook, "2567"}));
    const QJsonObject book = ReadOutside(workbook);
    const QJsonObject sheet = book["sheets"][0].toObject();
    EXPECT_EQ(sheet["name"], "Brennic Labor");
    EXPECT_EQ(OutsideCell(book, 0, 0, 0)["value"], "Brennic Labor codes and Labor Times for Branch 2567:Main Shop");
    QStringList headings;
    for (int column = 0; column < 9; ++column) {
        headings << OutsideCell(book, 0, 2, column)["value"].toString();
        EXPECT_EQ(OutsideCell(book, 0, 2, column)["bold"], true);
    }
    EXPECT_EQ(headings.join("|"), "Abbr|Description|Size 1|Size 2|Finish|Merrow|Brennic|Pieces per Hour|Labor Time");
    // The first 3 rows, title to headings, stay in view when scrolling.
    EXPECT_EQ(sheet["frozen"].toArray().first().toInt(), 3);
    EXPECT_EQ(sheet["widths"]["1"].toDouble(), 42);

    const QStringList abbrs = ItemColumn(book, 0);
    EXPECT_TRUE(abbrs.contains("CUT") && abbrs.contains("TBE"));
    EXPECT_FALSE(abbrs.contains("CTM")) << "an abbreviation that is not ticked";
    const QStringList brennic = ItemColumn(book, 6);
    EXPECT_FALSE(brennic.contains(db.Parts().GetListNoBrennicPartName(unstocked))) << "not stocked at 2567";
    EXPECT_TRUE(brennic.contains("ALT-BEVEL")) << "the warehouse's own part name";

    // indexOf gives -1 for a missing name, which makes row 2; the assertion below then stops the
    // test before the headings are read as an item.
    const int row = 3 + static_cast<int>(brennic.indexOf(db.Parts().GetBrennicPartName(cut, branch)));
    ASSERT_GE(row, 3);
    const double perHour = db.Labor().GetPiecePerHour(cut, branch);
    // The labor time divides by this figure, so it has to be above zero.
    ASSERT_GT(perHour, 0);
    EXPECT_EQ(OutsideCell(book, 0, row, 5)["value"], db.Parts().GetListNoPartNo(cut));
    EXPECT_EQ(OutsideCell(book, 0, row, 7)["value"].toDouble(), Cents(perHour));
    EXPECT_EQ(OutsideCell(book, 0, row, 7)["format"], "#,##0.00");
    // The time for one piece in hours: at 7.5 pieces per hour it is 1 / 7.5, written as 00:08:00.
    EXPECT_EQ(OutsideCell(book, 0, row, 8)["value"], LaborTimeText(1 / perHour));
}

TEST_F(LaborSheetsTest, GivesEachLaborUnitItsCodeAndPricesAndThePlantCostOnlyWhenAsked) {
    // One prompt for each of the two sheets written below.
    prompts.Expect("saved!").Expect("saved!");
    ASSERT_TRUE(WriteLaborUnitSheet(db, {workbook, "2567", true}));
    QJsonObject book = ReadOutside(workbook);
    EXPECT_EQ(OutsideCell(book, 0, 0, 0)["value"], "Labor Unit Costs for Branch 2567:Main Shop");
    EXPECT_EQ(OutsideCell(book, 0, 2, 8)["value"], "Cost");
    EXPECT_EQ(OutsideCell(book, 0, 2, 9)["value"], "Price");
    const QStringList codes = ItemColumn(book, 0);
    const int row = 3 + static_cast<int>(codes.indexOf(db.ListNos().GetListNoSizes(cut)));
    ASSERT_GE(row, 3);
    EXPECT_FALSE(codes.contains(db.ListNos().GetListNoSizes(unstocked)));
    EXPECT_EQ(OutsideCell(book, 0, row, 7)["value"], db.Parts().GetBrennicPartName(cut, branch));
    // The Cost column holds GetLaborBase, while GetLaborCost supplies the Price column.
    EXPECT_EQ(OutsideCell(book, 0, row, 8)["value"].toDouble(), Cents(db.Labor().GetLaborBase(cut, branch)));
    EXPECT_FALSE(OutsideCell(book, 0, row, 8)["fill"].isNull());
    EXPECT_EQ(OutsideCell(book, 0, row, 9)["value"].toDouble(), Cents(db.Labor().GetLaborCost(cut, branch)));
    EXPECT_EQ(OutsideCell(book, 0, row, 9)["format"], "#,##0.00");

    // Writes over the same workbook. Without the plant cost, Price moves from column 9 to column
    // 8.
    ASSERT_TRUE(WriteLaborUnitSheet(db, {workbook, "2567", false}));
    book = ReadOutside(workbook);
    EXPECT_EQ(OutsideCell(book, 0, 2, 8)["value"], "Price");
    // row is still the one found in the first sheet, so both sheets have to list the same items in
    // the same order.
    EXPECT_EQ(OutsideCell(book, 0, row, 8)["value"].toDouble(), Cents(db.Labor().GetLaborCost(cut, branch)));
}

TEST_F(LaborSheetsTest, WritesNothingWithoutATickedLaborItem) {
    // Undoes the ticks the fixture has set.
    EditCatalogue("UPDATE Abbr SET Selected = False");
    prompts.Expect("NOTHING DONE");
    EXPECT_FALSE(WriteBrennicLaborSheet(db, {workbook, "2567"}));
    EXPECT_FALSE(FileExists(workbook));
}

TEST(LaborTimeText, WritesHoursMinutesAndSeconds) {
    EXPECT_EQ(LaborTimeText(1.0 / 60), "00:01:00");
    EXPECT_EQ(LaborTimeText(1.5), "01:30:00");
    EXPECT_EQ(LaborTimeText(1 / 7.5), "00:08:00");
    // 0.0004 hours are 1.44 seconds, shown as whole seconds.
    EXPECT_EQ(LaborTimeText(0.0004), "00:00:01");
}

}  // namespace
}  // namespace korvel
