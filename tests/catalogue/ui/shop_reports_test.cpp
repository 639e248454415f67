#include "catalogue/ui/shop_reports.h"

#include "core/output_state.h"
#include "core/report_options.h"
#include "data/catalogue/catalogue.h"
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

TEST_F(ShopReportsTest, ALabourWorkbookThatCannotBeSavedIsToldAndCountsAsNotWritten) {
    const QString path = folder.Path("Labor.xls");
    prompts.Expect("Problem writing: " + path);
    {
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        EXPECT_FALSE(WriteLabourWorkbook(db, {.locations = {Location("2567")}, .file = path, .costsShown = true}));
    }
    prompts.Verify();
    EXPECT_EQ(prompts.shown.back().caption, "Can not create file");
    EXPECT_FALSE(FileExists(path));
    EXPECT_THAT(MainMessages(), IsEmpty());
}

}  // namespace
}  // namespace korvel
