#include "catalogue/ui/shop_reports.h"

#include "core/output_state.h"
#include "core/report_options.h"
#include "data/catalogue/catalogue.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/files.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using testing::IsEmpty;

class ShopReportsTest : public ShopTest {
protected:
    void SetUp() override {
        labour = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
        EditCatalogue(
            "DELETE FROM PPH; DELETE FROM LaborCost; INSERT INTO PPH (ListNo, PiecePerHour1, PiecePerHour3) "
            "VALUES ('" +
            labour + "', 12, 12); INSERT INTO LaborCost (ListNo, Base1, Cost1) VALUES ('" + labour + "', 5, 7)");
    }

    Row Location(const QString& warehouse) { return *db.Tables().Find("Branches", "Warehouse", warehouse); }

    Connection& file = *db.Files().matl;
    QString labour;
};

TEST_F(ShopReportsTest, EachReportWarnsOnceOfTheCellsThatItCuts) {
    const QString unbroken(300, 'X');
    const QString other = file.Scalar("SELECT MAX(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
    EditCatalogue("UPDATE Abbr SET [Desc] = '" + unbroken + "' WHERE PNGroupName = '20'; INSERT INTO PPH (ListNo, " +
                  "PiecePerHour1) VALUES ('" + other + "', 4); INSERT INTO LaborCost (ListNo, Cost1) VALUES ('" +
                  other + "', 3)");
    context.output.truncationWarned = true;  // by a report before
    const ShopExport choice{.locations = {Location("2567")}, .costsShown = true};
    for (const auto report : {PiecesPerHourReport, LabourReport}) {
        for (int run = 1; run <= 2; ++run) {
            prompts.Expect("Discontinue future warnings permanently?", Answer::No)
                .Expect("(e.g. XXXX")
                .Expect("You will need to restart");
            ComposeReport(report(db, choice));
            prompts.Verify();
        }
    }
}

TEST_F(ShopReportsTest, AWorkbookThatCannotBeSavedIsToldAndNothingIsOpened) {
    const QString path = folder.Path("Rates.xls");
    const ShopExport choice{.locations = {Location("2567")}, .file = path, .labourCost = true, .costsShown = true};
    for (const auto write : {WritePiecesPerHourWorkbook, WriteLabourWorkbook}) {
        prompts.Expect("Problem writing: " + path);
        {
            const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
            EXPECT_FALSE(write(db, choice));
        }
        prompts.Verify();
        EXPECT_EQ(prompts.shown.back().caption, "Can not create file");
        EXPECT_FALSE(FileExists(path));
        EXPECT_THAT(MainMessages(), IsEmpty());
    }
}

TEST_F(ShopReportsTest, SeveralLocationsCostAPieceEachWithItsOwnLabourFactor) {
    EditCatalogue(
        "UPDATE Branches SET FabAbsorption = 60, WeldAbsorption = 60, LaborMarkup = 2 WHERE Warehouse = "
        "'2567'; UPDATE Branches SET FabAbsorption = 60, WeldAbsorption = 60, LaborMarkup = 0 WHERE "
        "Warehouse = '2610'");
    const QString path = folder.Path("Several.xls");
    const ShopExport choice{
        .locations = {Location("2567"), Location("2610")}, .oneLocation = false, .file = path, .labourCost = true};
    prompts.Expect("Several.xls has been saved.");
    ASSERT_TRUE(WritePiecesPerHourWorkbook(db, choice));
    const QJsonObject book = ReadOutside(folder.Local("Several.xls"));
    EXPECT_EQ(OutsideCell(book, 0, 2, 6)["value"].toString(), "2567");
    EXPECT_EQ(OutsideCell(book, 0, 2, 8)["value"].toString(), "2610");
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 3, 7)["value"].toDouble(), 10) << "60 / 12 x 2";
    EXPECT_DOUBLE_EQ(OutsideCell(book, 0, 3, 9)["value"].toDouble(), 5) << "a factor of 0 counts as 1";
}

}  // namespace
}  // namespace korvel
