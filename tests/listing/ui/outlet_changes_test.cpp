// Weld outlets changed, resized and turned round from the listing's menus.
#include <gmock/gmock.h>

#include <QAction>

#include "kit/ui/driver.h"
#include "listing/ui/listing_test.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Types a metric pipe with three weld outlets into the listing, turns it round twice through the
// menu and compares the rows stored each time. The helpers open the job file over connections of
// their own, so they read what the listing has saved.
class OutletChangesTest : public ListingTest {
protected:
    void Change(const QString& sql) const { Connection(jobPath).ExecuteScript(sql); }
    QStringList Outlets(const QString& columns) const {
        QStringList rows;
        for (const Row& row :
             Connection(jobPath).Query("SELECT " + columns + " FROM Outlets ORDER BY LineID, SortOrder")) {
            QStringList values;
            for (int column = 0; column < row.Columns()->Count(); ++column)
                values << row.At(column).ToText().trimmed();
            rows << values.join(' ');
        }
        return rows;
    }
    /// The Options menu's command that turns the orientations round too.
    void TurnRound() {
        // The answer has to be in place before the command runs and asks its question.
        prompts.Expect("This will reverse the lengths on the Outlets and Orientation", Answer::Yes);
        Find<QAction>(*window, "mnuOptionsReverseOutletRunningDimensionsAndOrien").trigger();
        Rest();
    }
};

TEST_F(OutletChangesTest, AMetricPipeTurnedRoundKeepsTheMillimetresTypedAndTurnsBackAsItWas) {
    Change("INSERT INTO JobHeader (CompanyName, Warehouse, Metric, ReverseWelds) VALUES ('Acme Fire', '2567', -1, -1)");
    Open();
    // A 3000 mm pipe with outlets 1000, 915 and 333 mm apart: 752 mm are left to its end.
    Type(
        "+1{Enter}a1{Enter}50{Enter}3000{Enter}10{Enter}*1000{Enter}1{Enter}+915{Enter}2{Enter}+333{Enter}2.5{Enter}"
        "{Esc}");
    Rest();
    const QString columns = "MetLen, MetRunning, MetComment, Orien";
    const QStringList typed = Outlets(columns);
    ASSERT_THAT(typed, ElementsAre("1000 1000  1", "915 1915  2", "333 2248 To end:  752 2.5"));
    TurnRound();
    // The 752 mm left over now comes first, then 333 and 915, so the running lengths are 752, 1085
    // and 2000, with 1000 to the end. An orientation x becomes 6 - x, so 2.5 gives 3.5 and 2 gives
    // 4, while 1 stays 1.
    EXPECT_THAT(Outlets(columns), ElementsAre("752 752  3.5", "333 1085  4", "915 2000 To end: 1000 1"));
    EXPECT_FALSE(Connection(jobPath).Scalar("SELECT ReverseWelds FROM JobHeader").ToBool());
    TurnRound();
    EXPECT_EQ(Outlets(columns), typed);
}

}  // namespace
}  // namespace korvel
