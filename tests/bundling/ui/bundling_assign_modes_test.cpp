/*
 * Drives the bundling window's ways of tagging grid rows: by clicking them, by selecting or
 * dragging over several, and by automatic numbering, and checks that all of this is locked while
 * the PDF group is open. The fixture builds a job of five one-piece lines, so a row's key equals
 * its label. The tagging tests act through simulated mouse and keyboard input and compare the
 * whole tag column, so a tag on a wrong row shows as well as a missing one. Which mode is on is
 * read from the colour of its button.
 */
#include <QLineEdit>
#include <QPushButton>

#include "bundling/ui/bundling_window_job.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_selection.h"

namespace korvel {
namespace {

using testing::ElementsAre;

const QColor kOn(255, 0, 0);

class BundlingAssignModesTest : public BundlingWindowJobTest {
protected:
    BundlingAssignModesTest() {
        for (const char* label : {"1", "2", "3", "4", "5"})
            AddLine(SecType::LinePipe, label, 1);
        Build();
    }
    // At opening, rows that carry a tag are not in the grid. This click shows them too, which the
    // tests need because they expect five entries in a column before and after tagging.
    QWidget& OpenShowingAll() {
        QWidget& window = Open();
        Click(window, "chkUnTagged");
        return window;
    }
    static Grid& GridOf(QWidget& window) { return Find<Grid>(window, "grdLineLabel"); }
    static QStringList TagsOf(QWidget& window) { return ColumnTexts(GridOf(window), "colBundlingTag"); }
    // QColor::name gives "#ff0000" in lower case and contains() heeds case, so the button's style
    // sheet must spell the colour that way to count as on.
    static bool IsOn(QWidget& window, const QString& button) {
        return Find<QPushButton>(window, button).styleSheet().contains(kOn.name());
    }
    static void RightClick(QWidget& control) {
        ClickAt(control, control.rect().center(), {}, Qt::RightButton);
        Settle();
    }
};

TEST_F(BundlingAssignModesTest, ClickAssignTagsTheClickedRowAndTheRightButtonTakesTheTagAway) {
    QWidget& window = OpenShowingAll();
    Grid& grid = GridOf(window);
    // What would break the job's tag lists cannot be typed.
    TypeInto(window, "edtInit", "a`b|");
    // A stored list reads like "2:BDL1`JS|", with count, tag and initials, so these signs are its
    // separators. "a`b|" is kept as "AB" in the same way, which the colBinLoc column shows below.
    TypeInto(window, "edtTag", "BO|X:2");
    ASSERT_EQ(Find<QLineEdit>(window, "edtTag").text(), "BOX2");
    // Range goes on first, so that the check below sees Click Assign switch it off.
    Click(window, "btnRange");
    Click(window, "btnClickAssign");
    EXPECT_TRUE(IsOn(window, "btnClickAssign"));
    EXPECT_FALSE(IsOn(window, "btnRange")) << "Click Assign puts Range off";
    EXPECT_EQ(grid.Selection().heldModifiers, Qt::NoModifier) << "no Shift stays held";

    // Rows 2 and 4 are not neighbours: with Shift still held from Range, row 3 would be tagged
    // with them.
    ClickCell(grid, 2, "colLabel");
    ClickCell(grid, 4, "colLabel");
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("", "BOX2", "", "BOX2", ""));
    EXPECT_THAT(ColumnTexts(grid, "colBinLoc"), ElementsAre("", "AB", "", "AB", ""));
    ClickCell(grid, 4, "colLabel", {}, Qt::RightButton);
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("", "BOX2", "", "", ""));
    EXPECT_THAT(ColumnTexts(grid, "colBinLoc"), ElementsAre("", "AB", "", "", ""));
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE BundlingTag='BOX2'").ToInt(), 1);

    Click(window, "btnClickAssign");
    EXPECT_FALSE(IsOn(window, "btnClickAssign"));
    ClickCell(grid, 3, "colLabel");
    EXPECT_THAT(TagsOf(window), ElementsAre("", "BOX2", "", "", "")) << "a click alone tags nothing";
}

TEST_F(BundlingAssignModesTest, SelectedRowsAreTaggedWhateverPiecesSaysAndTheInitialsClickStampsThem) {
    QWidget& window = OpenShowingAll();
    Grid& grid = GridOf(window);
    Click(window, "btnSelect");
    EXPECT_TRUE(IsOn(window, "btnSelect"));
    // The focused first row is selected already.
    ClickCell(grid, 3, "colLabel");
    ClickCell(grid, 5, "colLabel");
    Settle();
    EXPECT_FALSE(Find<QLineEdit>(window, "edtAssignQty").isEnabled()) << "Pieces counts for one row only";
    TypeInto(window, "edtTag", "BAG1");
    Click(window, "btnAssign");
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("BAG1", "", "BAG1", "", "BAG1"));

    // A right click on the Initials turns their click on: the selected rows take them, an untagged row none.
    Click(window, "btnSelect");
    // With Select off, a plain click makes row 2 the whole selection. Once Select is on again,
    // rows 3 and 4 join it. Of these only row 3 has a tag, so it alone takes the initials; rows 1
    // and 5 have tags but are not selected.
    ClickCell(grid, 2, "colLabel");
    auto& initials = Find<QLineEdit>(window, "edtInit");
    TypeInto(window, "edtInit", "cd");
    RightClick(initials);
    EXPECT_TRUE(initials.styleSheet().contains(kOn.name()));
    Click(window, "btnSelect");
    ClickCell(grid, 3, "colLabel");
    ClickCell(grid, 4, "colLabel");
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("BAG1", "", "BAG1", "", "BAG1")) << "tags are not touched";
    EXPECT_THAT(ColumnTexts(grid, "colBinLoc"), ElementsAre("", "", "CD", "", ""));
    RightClick(initials);
    EXPECT_FALSE(initials.styleSheet().contains(kOn.name()));
}

TEST_F(BundlingAssignModesTest, ADragDownTheGridSelectsTheRowsItPassesOverForAssign) {
    QWidget& window = OpenShowingAll();
    Grid& grid = GridOf(window);
    DragBetween(grid, PointOfCell(grid, 2, "colLabel"), grid, PointOfCell(grid, 4, "colLabel"));
    Settle();
    TypeInto(window, "edtTag", "BOX1");
    Click(window, "btnAssign");
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("", "BOX1", "BOX1", "BOX1", ""));
}

TEST_F(BundlingAssignModesTest, AutoAssignOnAGridSortedByAHeadingFollowsTheShownOrderAndEnds) {
    QWidget& window = OpenShowingAll();
    Grid& grid = GridOf(window);
    ClickHeader(grid, "colLabel");
    ClickHeader(grid, "colLabel");
    ASSERT_THAT(ColumnTexts(grid, "colLabel"), ElementsAre("5", "4", "3", "2", "1"));
    ClickCell(grid, 5, "colLabel");
    // Counting goes by rows as shown: from tag 1 with two pieces each, rows 5 and 4 get 1, rows 3
    // and 2 get 2, and row 1 gets 3, where it ends.
    TypeInto(window, "edtTag", "1");
    TypeInto(window, "edtAssignQty", "2");
    Click(window, "lblAutoAssign");
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("1", "1", "2", "2", "3"));

    // Assign goes on down the shown rows too.
    ClickCell(grid, 4, "colLabel");
    TypeInto(window, "edtTag", "BDL9");
    Click(window, "btnAssign");
    Settle();
    EXPECT_THAT(TagsOf(window), ElementsAre("1", "BDL9", "BDL9", "2", "3"));
    // The text begins with the key of the focused row. Assign has tagged rows 4 and 3, two pieces
    // as before, and moved on to the next shown row.
    EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0), "2");
}

TEST_F(BundlingAssignModesTest, WhileThePdfGroupIsOpenTheTaggingControlsAreDisabledAndTheModeButtonsLookIt) {
    QWidget& window = OpenShowingAll();
    // The colour a control is filled with, beside its text.
    const auto fill = [&window](const QString& name) {
        QWidget& control = Find<QWidget>(window, name);
        // Four pixels in lies inside the frame and left of the caption, so this is the fill and
        // not the ink.
        return control.grab().toImage().pixelColor(4, control.height() / 2);
    };
    Click(window, "btnClickAssign");
    ASSERT_EQ(fill("btnClickAssign"), kOn);
    Click(window, "btnPDF");
    Settle();
    for (const char* name :
         {"btnAssign",      "edtAssignQty",  "btnTagUp",     "edtTag",          "btnTagDn",         "lblAutoAssign",
          "btnBDL",         "btnBAG",        "btnBOX",       "chkUnTagged",     "chkShowPipeCodes", "chkShowPipeGroups",
          "chkShowAbbr",    "edtInit",       "btnSort",      "btnRefresh",      "btnSummary",       "chkOutputTagOrder",
          "chkCoverSheet",  "chkSortByType", "edtOutputTag", "btnPDF",          "btnPrint",         "btnIDPage",
          "btnClickAssign", "btnSelect",     "btnRange",     "btnZazAdiziSend", "btnExit"})
        EXPECT_FALSE(Find<QWidget>(window, name).isEnabled()) << name;
    Screenshot(window, "bundling-pdf-group");
    const QColor disabledButton = fill("btnAssign");
    // The darkest colour of a control, that of its text.
    const auto ink = [&window](const QString& name) {
        const QImage image = Find<QWidget>(window, name).grab().toImage();
        int darkest = 255;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        return darkest;
    };
    // Click Assign is still on here, so its red has to give way to the disabled look; it returns
    // after Abort because the mode itself was not left.
    for (const char* name : {"btnClickAssign", "btnRange", "btnSelect", "lblAutoAssign"}) {
        EXPECT_EQ(fill(name), disabledButton) << name;
        EXPECT_NEAR(ink(name), ink("btnAssign"), 8) << name;
    }
    EXPECT_EQ(fill("edtInit"), fill("edtTag"));

    Click(window, "btnAbort");
    Settle();
    EXPECT_EQ(fill("btnClickAssign"), kOn);
    EXPECT_EQ(fill("btnRange"), QColor(219, 166, 117));
    EXPECT_EQ(fill("edtInit"), QColor(232, 183, 13));
}

}  // namespace
}  // namespace korvel
