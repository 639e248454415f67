#include "bundling/ui/bundling_window.h"

#include <QApplication>
#include <QListWidget>

#include "bundling/bundling_job.h"
#include "core/requests/open_bundling.h"
#include "core/window_directory.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class BundlingWindowTest : public BundlingJobTest {
protected:
    BundlingWindowTest() { ProvideBundling(db); }
    ~BundlingWindowTest() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmBundling" && widget->isVisible())
                widget->close();
        Settle();
    }

    QWidget& Open() {
        EXPECT_TRUE(context.windows.Open(OpenBundling{.jobFolder = folder.Path(), .jobFileName = "Mill.job"}));
        Settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmBundling" && widget->isVisible())
                return *widget;
        throw std::runtime_error("No bundling window");
    }
    static Grid& GridOf(QWidget& window) { return Find<Grid>(window, "grdLineLabel"); }
    static QStringList Summary(QWidget& window) { return ItemsOf(window, "lbxSummary"); }
    void Exit(QWidget& window) {
        Click(window, "btnExit");
        Settle();
    }
};

TEST_F(BundlingWindowTest, AutoAssignTagsEveryPieceAndTheTagsOutlastARebuild) {
    const int line = AddLine(SecType::LinePipe, "1", 3);
    AddLine(SecType::LinePipe, "2", 2);
    AddLine(SecType::Nipple, "3", 1, {}, {{"Inches", 3}});
    QWidget& window = Open();
    EXPECT_THAT(ColumnTexts(GridOf(window), "colLabel"), ElementsAre("1", "1", "1", "2", "2", "3"));
    Click(window, "chkUnTagged");
    TypeInto(window, "edtInit", "js");
    TypeInto(window, "edtTag", "BDL1");
    TypeInto(window, "edtAssignQty", "3");
    Click(window, "lblAutoAssign");
    Settle();
    EXPECT_THAT(Summary(window), ElementsAre("BDL1 = 3", "BDL2 = 3"));
    EXPECT_EQ(TextOf(window, "edtTag"), "BDL3");
    EXPECT_THAT(ColumnTexts(GridOf(window), "colBinLoc"), ElementsAre("JS", "JS", "JS", "JS", "JS", "JS"));
    Screenshot(window, "bundling");
    Exit(window);
    EXPECT_EQ(ListOf(line), "3:BDL1`JS|");
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingUsers").ToInt(), 0);

    // The listing changes a line: the table is built again and every line keeps its tags.
    job.Execute("UPDATE Line SET Label='1A', SortedLabel='1A' WHERE ID=?", {line});
    job.Execute("UPDATE System SET CkBundling=True");
    QWidget& again = Open();
    EXPECT_THAT(ColumnTexts(GridOf(again), "colLabel"), ElementsAre()) << "only untagged pieces are shown";
    Click(again, "chkUnTagged");
    EXPECT_THAT(ColumnTexts(GridOf(again), "colLabel"), ElementsAre("1A", "1A", "1A", "2", "2", "3"));
    EXPECT_THAT(ColumnTexts(GridOf(again), "colBundlingTag"),
                ElementsAre("BDL1", "BDL1", "BDL1", "BDL2", "BDL2", "BDL2"));
    Exit(again);
}

TEST_F(BundlingWindowTest, AssignTagsThePiecesAndMovesOnAndASecondOpeningClosesTheFirstProperly) {
    for (const char* label : {"1", "2", "3", "4"})
        AddLine(SecType::LinePipe, label, 1);
    QWidget& window = Open();
    TypeInto(window, "edtTag", "bdl4");
    TypeInto(window, "edtAssignQty", "2");
    Click(window, "btnAssign");
    Settle();
    // The tagged pieces stay shown until the grid is read again, and the focus moves past them.
    EXPECT_THAT(ColumnTexts(GridOf(window), "colBundlingTag"), ElementsAre("BDL4", "BDL4", "", ""));
    EXPECT_EQ(FocusedCell(GridOf(window)), "3 colBundlingTag");
    Click(window, "btnBAG");
    EXPECT_EQ(TextOf(window, "edtTag"), "BAG1");

    // A second opening runs the first window's close: its tags reach the lists and its user leaves.
    QWidget& second = Open();
    EXPECT_NE(&second, &window);
    EXPECT_EQ(ListOf(1), "1:BDL4`|");
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingUsers").ToInt(), 1);
    Exit(second);
}

TEST_F(BundlingWindowTest, PiecesAreColouredByTheirKind) {
    AddLine(SecType::LinePipe, "1", 2);
    Build();
    job.Execute("UPDATE BundlingLine SET SecType=6 WHERE ID=1");
    QWidget& window = Open();
    Grid& grid = GridOf(window);
    EXPECT_EQ(StyleOf(grid, 2, "colSizeP").background, QColor(Qt::white));
    EXPECT_EQ(StyleOf(grid, 1, "colSizeP").background, QColor(0xEE, 0x86, 0x77));
    Exit(window);
}

TEST_F(BundlingWindowTest, AFileThatIsNoJobIsRefused) {
    folder.Write("Other.job", "not a database");
    prompts.Expect("not a Korvel job");
    EXPECT_TRUE(context.windows.Open(OpenBundling{.jobFolder = folder.Path(), .jobFileName = "Other.job"}));
    Settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == "frmBundling" && widget->isVisible());
}

}  // namespace
}  // namespace korvel
