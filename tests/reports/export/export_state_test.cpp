#include "reports/export/export_state.h"

#include "data/catalogue/branches.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

class ExportStateTest : public ShopTest {
protected:
    JobBadFlags Checked(bool fab, bool loose) {
        JobBadFlags flags;
        CheckBranchAvailability(db, job, "2567", fab, loose, flags);
        return flags;
    }

    Connection job{CopySampleJob(folder)};
};

TEST_F(ExportStateTest, AnOutletWhoseFittingTheLocationDoesNotStockHoldsTheExportBack) {
    ASSERT_FALSE(Checked(true, false).badBranchOutletsFound);

    // The shop still welds the outlet, but no longer stocks the fitting of the 4 x 2 outlets on the mains.
    const Row outlet = job.QueryFirst(
                              "SELECT Line.SizeP, Outlets.Size FROM Outlets INNER JOIN Line ON "
                              "Line.ID = Outlets.LineID WHERE Line.SizeP='4' AND Outlets.Size='2'")
                           .value();
    const QString stock =
        "Branch" + QString::number(db.Branches().BranchColumnOfIndex(db.Branches().BranchSortOrder("2567")));
    EditCatalogue("UPDATE Matl SET " + stock + "=0 WHERE Size1='" + outlet.Trimmed("SizeP") + "' AND Size2='" +
                  outlet.Trimmed("Size") + "'");
    EXPECT_TRUE(Checked(true, false).badBranchOutletsFound);
    EXPECT_FALSE(Checked(false, true).badBranchOutletsFound) << "the outlets go with the fab half";
}

}  // namespace
}  // namespace korvel
