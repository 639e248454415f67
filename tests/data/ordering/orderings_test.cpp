/*
 * Checks the ORDER BY clauses built from the checked rows of the Ordering table, together with
 * role, report and output flags. The fixture unchecks every row, and Choose then checks the ones a
 * test wants. `order` is made once per test before any choice, yet later choices and flags show in
 * its next answer.
 */
#include "data/ordering/orderings.h"

#include "core/output_state.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "kit/shop.h"

namespace korvel {
namespace {

using enum OrderingType;

class OrderingTest : public ShopTest {
protected:
    OrderingTest() {
        context.roles.branchUserMode = true;
        db.Files().sorting->Execute("UPDATE Ordering SET Checked = False");
    }

    // Top holds the place times 16, so place 3 is stored as 48 and OrderingTop answers 3 again.
    // The rows belong to LabelLine, which is why the ReportLine clause stays at its default.
    void Choose(const QString& entry, int place, const QString& key, bool whenOptimized = true) {
        db.Files().sorting->Execute(
            "UPDATE Ordering SET Checked = True, [Top] = ?, SQLfield = ?, OptimizeInclude = ? WHERE RegistryName = ?",
            {place * 16, key, whenOptimized, "LabelLineOrder" + entry});
    }

    const Orderings order = db.Ordering();
};

TEST_F(OrderingTest, WithNothingChosenPiecesComeAsEnteredOrByFinishAndSize) {
    EXPECT_EQ(order.OrderByClause(LabelLine, false), "PipeSortOrder, SortOrder");
    EXPECT_EQ(order.OrderByClause(LabelLine, true), "PipeFinish, VAL(SizePInternal)");
    context.report.label4omit = true;
    EXPECT_EQ(order.OrderByClause(LabelLine, false), "(Inches>36.0), PipeSortOrder, SortOrder");
    EXPECT_EQ(order.OrderByClause(LabelLine, true), "(Inches>36.0), VAL(SizePInternal)");
    EXPECT_EQ(order.OrderByClause(LabelWeld, false), "PipeSortOrder, SortOrder");
}

TEST_F(OrderingTest, ChosenKeysComeInListOrder) {
    Choose("Label", 3, "Listno", false);
    Choose("Color", 2, "ColorCode");
    // Place 2 comes before place 3. Listno was chosen with whenOptimized false, so the optimized
    // clause below leaves it out.
    EXPECT_EQ(order.OrderByClause(LabelLine, false), "ColorCode, Listno, PipeSortOrder, SortOrder");
    EXPECT_EQ(order.OrderByClause(LabelLine, true), "ColorCode, VAL(SizePInternal)");
    EXPECT_EQ(order.OrderByClause(ReportLine, false), "PipeSortOrder, SortOrder");

    context.output.tallyPrinting = context.output.tallyIgnoreColor = true;
    EXPECT_EQ(order.OrderByClause(LabelLine, false), "Listno, PipeSortOrder, SortOrder");
    // A chosen SortOrder takes the place of the default ending "PipeSortOrder, SortOrder".
    Choose("SortOrder", 1, "SortOrder");
    EXPECT_EQ(order.OrderByClause(LabelLine, false), "SortOrder, Listno");
    // Without the role the choices no longer count, even though their rows are still checked.
    context.roles = {};
    EXPECT_EQ(order.OrderByClause(LabelLine, true), "PipeSortOrder, SortOrder");
}

TEST_F(OrderingTest, SingleEntriesCountOnlyWhileSwitchedOn) {
    // 999 marks an entry that is not checked.
    EXPECT_EQ(order.OrderingTop("LabelLineOrderPipeSizeLarge"), 999);
    EXPECT_EQ(order.OrderSizeClause(LabelLine), "SizePInternal, ");
    EXPECT_EQ(order.PipeSizeSortClause(LabelLine), "");
    EXPECT_TRUE(order.PipeSizeOrderSmallLarge(LabelLine));

    Choose("PipeSizeLarge", 3, "SizeP DESC");
    EXPECT_EQ(order.OrderingTop("labellineorderpipesizelarge"), 3);
    EXPECT_EQ(order.OrderSizeClause(LabelLine), "SizeP DESC, ");
    EXPECT_FALSE(order.PipeSizeOrderSmallLarge(LabelLine));
    // Small at place 4 wins over Large at place 3, so the answer does not follow from the lower
    // place.
    Choose("PipeSizeSmall", 4, "SizeP");
    EXPECT_TRUE(order.PipeSizeOrderSmallLarge(LabelLine));
}

}  // namespace
}  // namespace korvel
