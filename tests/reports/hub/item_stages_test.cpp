#include "reports/hub/item_stages.h"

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

}  // namespace
}  // namespace korvel
