/*
 * Pins down the pixel arithmetic of the material window's panels and the dragging of a single
 * panel. The first three tests feed sizes and wished splitter positions to the placement function
 * and compare the rectangles it returns, without creating a window. The last one builds a small
 * board of real widgets and sends mouse events to a heading and a resize handle. Its steps build
 * on each other, as each drag starts from the position or size the one before left.
 */
#include "catalogue/ui/material_layout.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <tuple>

#include "kit/ui/driver.h"

namespace korvel {
namespace {

// The client area starts at (4, 64). At a height of 752 it is 684 high, so its last row is 64 +
// 684 - 1 = 747 and the first row below it is 748, the value passed to ShownSideTops.
MaterialPanels Place(QSize window, int splitTop, std::array<int, kSideSplits> sideTops) {
    return PlaceMaterialPanels({window, QRect(4, 64, window.width() - 8, window.height() - 68), splitTop, sideTops});
}

TEST(MaterialLayout, TheSidePanelsShareOneWidthByTheWindowsWidth) {
    // The values straddle both limits. Between them the side is the window width less 829: 1015
    // gives 186 and 1100 gives 271. At 1014 it stays at 185, and 1200 would give 371 but is held
    // at 300.
    const std::pair<int, int> cases[] = {{900, 185}, {1014, 185}, {1015, 186}, {1100, 271}, {1200, 300}};
    for (const auto& [window, side] : cases) {
        EXPECT_EQ(SideWidth(window), side) << window;
        const MaterialPanels places = Place({window, 752}, 416, ShownSideTops(748));
        EXPECT_EQ(places.sides[0].width(), side);
        EXPECT_EQ(places.sides[0].left(), window - side - 15);
        EXPECT_EQ(places.items.width(), window - side - 25) << "items, families and their splitter alike";
        EXPECT_EQ(places.abbrs.width(), places.split.width());
    }
}

TEST(MaterialLayout, TheSplitterKeepsRoomForBothPanelsAndTheSideSplittersKeepSeventyPixels) {
    // Too high, too low for the client area, and too low for the window: the last limit wins.
    const std::pair<int, int> tops[] = {{20, 150}, {416, 416}, {700, 552}};
    // Asked for 700 in a window 752 high, the splitter ends at 552, which is 200 above the
    // window's bottom.
    for (const auto& [asked, kept] : tops) {
        const MaterialPanels places = Place({1000, 752}, asked, ShownSideTops(748));
        EXPECT_EQ(places.splitTop, kept) << asked;
        // QRect::bottom() is the last row inside the rectangle, so + 1 gives the edge below it.
        // The gap from kept - 4 to kept + 5 leaves nine rows for the splitter.
        EXPECT_EQ(places.items.bottom() + 1, kept - 4);
        EXPECT_EQ(places.abbrs.top(), kept + 5);
        EXPECT_EQ(places.abbrs.bottom(), 747) << "to the client bottom";
    }

    // Each limit builds on the panel above as already corrected. The first split moves from 100 to
    // 64 + 70 = 134, so the groups start at 138 and the second moves from 150 to 208. The last is
    // held at 748 - 70 = 678.
    const MaterialPanels places = Place({1000, 752}, 416, {100, 150, 500, 720});
    EXPECT_EQ(places.sideTops[0], 134) << "70 below the categories' top";
    EXPECT_EQ(places.sideTops[1], 208) << "70 below the groups' top";
    EXPECT_EQ(places.sideTops[2], 500);
    EXPECT_EQ(places.sideTops[3], 678) << "70 above the bottom";
    for (int index = 0; index < kSideSplits; ++index) {
        EXPECT_EQ(places.sides[index].bottom() + 1, places.sideTops[index]);
        EXPECT_EQ(places.sides[index + 1].top(), places.sideTops[index] + 4);
    }
    EXPECT_EQ(places.sides[4].bottom(), 747) << "the finishes reach the bottom";
}

TEST(MaterialLayout, TheSidePanelsWidenToWhatTheirNamesNeedAndKeepRoomForTheirRowsAsFarAsTheyFit) {
    // Width of the window, what the names need: the side is as wide as they need, at most two fifths.
    const std::tuple<int, int, int> widths[] = {{1014, 330, 330}, {1014, 120, 185}, {1200, 250, 300}, {900, 500, 360}};
    // The need counts when it exceeds the width the window gives anyway: 330 beats 185, while 250
    // loses to 300. For 900 pixels the cap is 360, so a need of 500 is cut.
    for (const auto& [window, need, side] : widths) {
        EXPECT_EQ(SideWidth(window, need), side) << window << " " << need;
        const MaterialPanels places =
            PlaceMaterialPanels({{window, 720}, QRect(4, 64, window - 8, 652), 416, ShownSideTops(716), need, 0});
        EXPECT_EQ(places.sides[0].width(), side);
        EXPECT_EQ(places.items.width(), window - side - 25);
    }

    // On a board of 652 pixels each of the five keeps 120, as asked; asking 140 of each, they share the height.
    for (const int asked : {120, 140}) {
        const MaterialPanels places =
            PlaceMaterialPanels({{1014, 720}, QRect(4, 64, 1006, 652), 416, ShownSideTops(716), 0, asked});
        // Four gaps of 4 pixels leave 636 for five panels, or 127 each after integer division.
        // Asking 120 therefore keeps 120, and asking 140 keeps 127.
        const int kept = std::min(asked, (652 - 4 * 4) / 5);
        for (const QRect& panel : places.sides)
            EXPECT_GE(panel.height(), kept) << asked;
        EXPECT_EQ(places.sides[4].bottom(), 715) << "the finishes reach the bottom";
    }
}

TEST(MaterialLayout, APanelFollowsItsHeadingAndItsHandleSizesIt) {
    QWidget board;
    board.resize(600, 400);
    auto* panel = new QWidget(&board);
    auto* heading = new QLabel("Kinds", panel);
    (new QVBoxLayout(panel))->addWidget(heading);
    panel->setGeometry(10, 10, 200, 150);
    MakeMovable(panel, heading, "shpKindResize");
    ShowActive(board);

    // Mouse positions are relative to the heading. Moving from (5, 5) to (45, 25) shifts the panel
    // by (40, 20), from (10, 10) to (50, 30). The release must not shift it again, although the
    // heading has moved under the pointer.
    QTest::mousePress(heading, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(heading, {45, 25});
    QTest::mouseRelease(heading, Qt::LeftButton, {}, {45, 25});
    EXPECT_EQ(panel->pos(), QPoint(50, 30));

    QWidget& grip = Find<QWidget>(board, "shpKindResize");
    EXPECT_EQ(grip.pos(), QPoint(192, 142)) << "8 in from the right and bottom";
    QTest::mousePress(&grip, Qt::LeftButton, {}, {1, 1});
    // The handle sits at (192, 142), so the pointer is at (243, 173) within the panel. Adding 9
    // gives 252 by 182, and the handle follows to 8 short of each.
    QTest::mouseMove(&grip, {51, 31});
    QTest::mouseRelease(&grip, Qt::LeftButton, {}, {51, 31});
    EXPECT_EQ(panel->size(), QSize(252, 182)) << "the pointer within the panel plus 9";
    EXPECT_EQ(grip.pos(), QPoint(244, 174));

    // The panel now stands at (50, 30) on a board of 600 by 400, which leaves 550 by 370.
    QTest::mousePress(&grip, Qt::LeftButton, {}, {1, 1});
    QTest::mouseMove(&grip, {801, 601});
    QTest::mouseRelease(&grip, Qt::LeftButton, {}, {801, 601});
    EXPECT_EQ(panel->size(), QSize(550, 370)) << "no larger than the room left in the board";
    // Made smaller again so that there is room to drag. The furthest left edge is then 600 - 200 =
    // 400, and the upward pull stops at 0.
    panel->resize(200, 150);
    QTest::mousePress(heading, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(heading, {900, -300});
    QTest::mouseRelease(heading, Qt::LeftButton, {}, {900, -300});
    EXPECT_EQ(panel->pos(), QPoint(400, 0)) << "a panel is not dragged out of sight";
}

}  // namespace
}  // namespace korvel
