#include "reports/hub/item_stages.h"

#include "core/current_job.h"
#include "core/report_options.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/work_table.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

class ItemStagesTest : public ShopTest {
protected:
    /// A loose line of 30 inches of rod ordered by the foot, four times.
    Row RodByTheFoot() {
        Row line = job.Query("SELECT * FROM Line WHERE ID=38").front();
        line.Set(Line::Abbr, "ATRF");
        line.Set(Line::ListNo, "14-004-1-02-1-02X0");
        line.Set(Line::Size1, ".2");
        line.Set(Line::Size2, "30");
        line.Set(Line::Qty, 4);
        line.Set(Line::Inches, 30);
        line.Set(Line::IsOrderByFoot, true);
        line.Set(Line::Rod, true);
        return line;
    }

    Connection job{CopySampleJob(folder)};
};

TEST_F(ItemStagesTest, LooseRodCountedInFeetIsNotCountedInFeetAgain) {
    for (const bool rodIsHanger : {false, true}) {
        context.report.rodAbbrIsHanger = rodIsHanger;
        WorkTable table(db, job);
        AddLooseMaterial(table, {RodByTheFoot()}, {});
        ASSERT_EQ(table.items.size(), 1u);
        // 4 pieces of 30 inches are 10 feet, however the option counts them.
        EXPECT_EQ(QtyInWholeFeet(db, table.items.front()), 10) << rodIsHanger;
        ConsolidateITF(db, table.items, {});
        EXPECT_EQ(QtyInWholeFeet(db, table.items.front()), 10) << rodIsHanger;
    }
}

// Rod entered by the foot under a job that takes it from stocked rod is listed as the stocked rod, by the list number
// that the shop maps it to; rod that the catalogue does not stock keeps the line's own number.
TEST_F(ItemStagesTest, RodTakenFromStockIsListedAsTheStockedRodOfTheShop) {
    EditCatalogue("INSERT INTO MappedListno (ListNo, ListNo1) VALUES ('14-004-1-01-1-04Z0', '14-004-1-01-1-04ZQ')");
    context.job.currentBranchIndex = 1;
    Row line = RodByTheFoot();
    line.Set(Line::Size1, ".38");
    line.Set(Line::Size2, "120");
    line.Set(Line::Finish, "Black");
    line.Set(Line::ListNo, "14-004-1-02-1-04Z0");
    line.Set(Line::ATRFtoATR, true);
    Row unstocked = line;
    unstocked.Set(Line::Finish, "Purple");
    WorkTable table(db, job);
    AddLooseMaterial(table, {line, unstocked}, {});
    ASSERT_EQ(table.items.size(), 2u);
    const Row& stocked = table.items[0];
    EXPECT_EQ(stocked.Trimmed(Line::Abbr), "ATR");
    EXPECT_EQ(stocked.Trimmed(Line::ListNo), "14-004-1-01-1-04ZQ");
    EXPECT_EQ(stocked.Trimmed(Line::BrennicPartName), "ATR-04Z0B");
    EXPECT_TRUE(stocked.Trimmed(Line::Desc).endsWith("120\" All Thread Rod"))
        << stocked.Trimmed(Line::Desc).toStdString();
    EXPECT_EQ(table.items[1].Trimmed(Line::Abbr), "ATR");
    EXPECT_EQ(table.items[1].Trimmed(Line::ListNo), "14-004-1-02-1-04Z0");
}

}  // namespace
}  // namespace korvel
