/*
 * Exercises what surrounds the bundling grid: the code and group filters, the summary and legend
 * buttons, paging, type and row size, the PDF group and the review of a tracked project. The
 * window builds its panels from the job's tables, so lines, groups and labels are written before
 * Open. Results are read from captions, the label column and the focused cell. Choices reach the
 * settings when the window is left, which some tests check by opening it again. Review tests talk
 * to a local HTTPS server whose answers are files named after method and path, as
 * GET_v1_projects_p1.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>

#include "bundling/bundling_job.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/requests/review_tracking.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "kit/secure_server.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "mainwindow/ui/bitrip/projects_window.h"
#include "platform/db/data_set.h"
#include "platform/system/settings.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_layout.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class BundlingPanelsTest : public BundlingWindowJobTest {
protected:
    static Grid& GridOf(QWidget& window) { return Find<Grid>(window, "grdLineLabel"); }
    // findChildren follows the panel's child list, as a rule the order in which the buttons were
    // made, so the expected lists check order as well as text.
    static QStringList Captions(QWidget& window, const QString& panel) {
        QStringList captions;
        for (const QPushButton* button : Find<QWidget>(window, panel).findChildren<QPushButton*>())
            captions << button->text();
        return captions;
    }
    static bool Greyed(QWidget& window, const QString& button) {
        return Find<QPushButton>(window, button).styleSheet().contains("color: #ffffff");
    }
    static QStringList Labels(QWidget& window) { return ColumnTexts(GridOf(window), "colLabel"); }
};

TEST_F(BundlingPanelsTest, ThePanelsNarrowTheGridToACodeOrAGroupAndGreyWhatDoesNotGoTogether) {
    Insert("PipeGroup", {{"PipeCode", "PD1021"}, {"SortOrder", 5}});
    Insert("PipeGroup", {{"PipeCode", "PD4021"}, {"SortOrder", 7}});
    AddLine(SecType::LinePipe, "1", 1);
    // PipeID ties a piece to a group: the job comes with group 1, and the two inserted above take
    // IDs 2 and 3. Piece 1 belongs to group 1.
    AddLine(SecType::LinePipe, "2", 1, {}, {{"PipeID", 2}, {"PipeCode", "PD1021"}});
    AddLine(SecType::LinePipe, "3", 1, {}, {{"PipeID", 3}});
    QWidget& window = Open();
    EXPECT_TRUE(IsWholeAndReadable(window));
    EXPECT_THAT(Captions(window, "pnlPipeCodes"), ElementsAre("All Pipe", "PD1021", "PD4021"));
    // The captions keep the numbers as they stood at opening, 1, 5 and 7, while the table is
    // renumbered. So the button captioned 7 belongs to the group with ID 3, whose SortOrder is now
    // 3.
    EXPECT_THAT(Captions(window, "pnlPipeGroups"), ElementsAre("All Groups", "1:PD4021", "5:PD1021", "7:PD4021"));
    EXPECT_EQ(job.Scalar("SELECT SortOrder FROM PipeGroup WHERE ID=3").ToInt(), 3) << "the groups are renumbered";

    // Button 0 is All Pipe, so 1 is PD1021, the code of piece 2 alone. Group 1 holds PD4021 and
    // greys; group 2 holds PD1021 and does not.
    Click(window, "btnPipeCode_1");
    EXPECT_THAT(Labels(window), ElementsAre("2"));
    EXPECT_TRUE(Greyed(window, "btnPipeGroup_1"));
    EXPECT_FALSE(Greyed(window, "btnPipeGroup_2"));

    // The group is found by its ID, whatever number it had when the table was built.
    Click(window, "btnPipeGroup_3");
    Settle();
    // Group 3 has only PD4021. PD1021 was the chosen code; left in force beside this group it
    // would empty the grid, so the choice falls back to All Pipe.
    EXPECT_FALSE(Find<QPushButton>(window, "btnPipeCode_1").isEnabled());
    EXPECT_TRUE(Find<QPushButton>(window, "btnPipeCode_2").isEnabled());
    EXPECT_THAT(Labels(window), ElementsAre("3")) << "the code that the group lacks gave way to All Pipe";

    Click(window, "btnPipeGroup_0");
    EXPECT_TRUE(Find<QPushButton>(window, "btnPipeCode_1").isEnabled());
    EXPECT_THAT(Labels(window), ElementsAre("1", "2", "3"));

    Click(window, "chkShowPipeGroups");
    EXPECT_FALSE(Find<QWidget>(window, "pnlPipeGroups").isVisible());
    Click(window, "btnExit");
    Settle();
    // The default passed is true, so false can only come from a value that was written.
    EXPECT_EQ(settings.ReadBool("Bundling", "ShowPipeGroups", true), false);
}

// The buttons keep their size; a long caption is told in a smaller type.
TEST_F(BundlingPanelsTest, ALongGroupCaptionShowsWholeOnItsButton) {
    Insert("PipeGroup", {{"PipeCode", "LOOSE PICKS"}, {"SortOrder", 5}});
    AddLine(SecType::LinePipe, "1", 1);
    AddLine(SecType::LinePipe, "2", 1, {}, {{"PipeID", 2}, {"PipeCode", "LOOSE PICKS"}});
    QWidget& window = Open();
    Screenshot(window, "bundling_loose_picks");
    EXPECT_THAT(Captions(window, "pnlPipeGroups"), ElementsAre("All Groups", "1:PD4021", "5:LOOSE PICKS"));
    for (const char* panel : {"pnlPipeCodes", "pnlPipeGroups"}) {
        for (const QPushButton* button : Find<QWidget>(window, panel).findChildren<QPushButton*>()) {
            EXPECT_EQ(button->size(), QSize(96, 36)) << button->text().toStdString();
            // The size hint is the width that the caption needs in the button's own type, so a
            // hint within the fixed 96 pixels means nothing is cut.
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString() << " is cut off";
        }
    }
}

TEST_F(BundlingPanelsTest, ASectionWithoutPiecesSwitchesThePanelsOffAndHasNoSummary) {
    // The group is there, so it is the missing pieces and not an empty group table that turn the
    // panels off.
    Insert("PipeGroup", {{"PipeCode", "PD1021"}, {"SortOrder", 1}});
    QWidget& window = Open();
    for (const char* box : {"chkShowPipeCodes", "chkShowPipeGroups"})
        EXPECT_FALSE(Find<QCheckBox>(window, box).isChecked()) << box;
    EXPECT_FALSE(Find<QWidget>(window, "pnlPipeCodes").isVisible());
    EXPECT_FALSE(Find<QWidget>(window, "pnlPipeGroups").isVisible());
    EXPECT_TRUE(Captions(window, "ScrollBoxSummary").isEmpty());
    Click(window, "btnExit");
    Settle();
    // The boxes are unticked, yet nothing may be stored: a stored value would count as the user's
    // choice and keep the panels off for a section that has pieces.
    EXPECT_FALSE(settings.Find("Bundling", "ShowPipeCodes").has_value()) << "switched off, not chosen";
}

TEST_F(BundlingPanelsTest, TheSummaryHasAButtonPerTagInBundleOrderThatFindsItsFirstPiece) {
    AddLine(SecType::LinePipe, "1", 1, "1:A10`|");
    AddLine(SecType::LinePipe, "2", 1, "1:A2`|");
    AddLine(SecType::LinePipe, "3", 2, "2:A1`|");
    AddLine(SecType::LinePipe, "4", 1);
    AddLine(SecType::LinePipe, "5", 253);
    QWidget& window = Open();
    // Tags sort by the value of their number, A2 before A10. The untagged pieces come first: 1 of
    // label 4 and 253 of label 5 make 254.
    EXPECT_THAT(Captions(window, "ScrollBoxSummary"), ElementsAre("<Blank> = 254", "A1 = 2", "A2 = 1", "A10 = 1"));
    const QPushButton& blank = Find<QPushButton>(window, "btnTag_0");
    EXPECT_GE(blank.width(), blank.sizeHint().width()) << "the caption has room";
    EXPECT_EQ(Find<QPushButton>(window, "btnTag_1").width(), 77);
    // right() is the last pixel inside the button, so + 6 asks for at least five clear pixels
    // between the two.
    EXPECT_GE(Find<QPushButton>(window, "btnTag_1").x(), blank.geometry().right() + 6) << "buttons do not overlap";
    EXPECT_EQ(Find<QGroupBox>(window, "grpBundlingSummary").title(), "Bundling Summary");
    Click(window, "chkUnTagged");
    // Button 0 is the blank one and the tags follow as listed, so button 2 is A2, first carried by
    // the piece with key 2.
    Click(window, "btnTag_2");
    EXPECT_EQ(TextOf(window, "edtTag"), "A2");
    EXPECT_EQ(FocusedCell(GridOf(window)).section(' ', 0, 0), "2");
    // A tag that the grid does not show leaves the row where it is, and still becomes the Bundle value.
    Click(window, "chkUnTagged");
    const QString focused = FocusedCell(GridOf(window));
    Click(window, "btnTag_3");
    EXPECT_EQ(TextOf(window, "edtTag"), "A10");
    EXPECT_EQ(FocusedCell(GridOf(window)), focused);
}

TEST_F(BundlingPanelsTest, AGridSortedByAHeadingIsWalkedAndSearchedInTheOrderItShows) {
    AddLine(SecType::LinePipe, "1", 1, "1:A`|");
    AddLine(SecType::LinePipe, "2", 1, "1:A`|");
    AddLine(SecType::LinePipe, "3", 1);
    QWidget& window = Open();
    Click(window, "chkUnTagged");
    ClickHeader(GridOf(window), "colLabel");
    ClickHeader(GridOf(window), "colLabel");
    Settle();
    ASSERT_THAT(Labels(window), ElementsAre("3", "2", "1"));
    // With the rows shown as 3, 2, 1, the first record is 3 and the last is 1. Tag A is on pieces
    // 1 and 2, and the first of them from the top is 2; in key order it would be 1.
    const std::pair<const char*, const char*> cases[] = {
        {"imgFirstRecord", "3"}, {"imgLastRecord", "1"}, {"btnTag_1", "2"}, {"btnLegendLine", "3"}};
    for (const auto& [button, label] : cases) {
        Click(window, button);
        EXPECT_EQ(FocusedCell(GridOf(window)).section(' ', 0, 0), label) << button;
    }
    Click(window, "btnExit");
    Settle();
}

TEST_F(BundlingPanelsTest, TheLegendFindsTheFirstPieceOfAKindAndTheImagesMoveAndResizeTheGrid) {
    settings.WriteInteger("Bundling", "FontSize", 7);
    AddLine(SecType::LinePipe, "1", 2);
    AddLine(SecType::LinePipe, "N1", 1);
    Build();
    // Label 1 has two pieces, keys 1 and 2, so key 3 is N1. Its kind is set to 2 in the built
    // table, which gives the nipple legend something to find.
    job.Execute("UPDATE BundlingLine SET SecType=2 WHERE ID=3");
    QWidget& window = Open(false);
    // Looked at before and after Settle, so a button that only flashes up while the job loads is
    // caught as well.
    EXPECT_FALSE(CanSee(window, "btnLegendAssembly")) << "not even before the job is presented";
    Settle();
    EXPECT_FALSE(CanSee(window, "btnLegendAssembly")) << "the job has no assemblies";
    Click(window, "btnLegendNipple");
    EXPECT_THAT(Labels(window), ElementsAre("1", "1", "N1"));
    EXPECT_EQ(FocusedCell(GridOf(window)).section(' ', 0, 0), "3");
    Click(window, "imgFirstRecord");
    EXPECT_EQ(FocusedCell(GridOf(window)).section(' ', 0, 0), "1");
    Click(window, "imgLastRecord");
    EXPECT_EQ(FocusedCell(GridOf(window)).section(' ', 0, 0), "3");
    // From 7, one step of 2 gives 5; the second would give 3, but the type stops at 5.
    Click(window, "imgFontSizeDn");
    Click(window, "imgFontSizeDn");
    EXPECT_EQ(GridOf(window).font().pointSize(), 5);
}

// The program's own type is set in pixels: the steps start from the size that the grid shows.
TEST_F(BundlingPanelsTest, TheGridsTypeAndRowsGrowFromWhatTheyShowAndComeBackAtTheNextOpening) {
    AddLine(SecType::LinePipe, "1", 2);
    QWidget& window = Open();
    Grid& grid = GridOf(window);
    // fontInfo() tells the points in use; font().pointSize() is -1 for a type set in pixels.
    const int points = grid.fontInfo().pointSize();
    const int height = grid.Layout().LineHeight();
    ASSERT_GT(points, 6);
    Click(window, "imgFontSizeUp");
    EXPECT_EQ(grid.fontInfo().pointSize(), points + 2);
    Click(window, "imgFontSizeDn");
    EXPECT_EQ(grid.fontInfo().pointSize(), points);
    // A larger row takes the type with it: 8 pixels more height and 2 points more type. Both are
    // stored at exit and hold at the next opening.
    Click(window, "imgRowHeightLarger");
    EXPECT_EQ(grid.Layout().LineHeight(), height + 8);
    EXPECT_EQ(grid.fontInfo().pointSize(), points + 2);
    Click(window, "btnExit");
    Settle();
    EXPECT_EQ(settings.ReadInteger("Bundling", "RowHeight", 0), height + 8);
    EXPECT_EQ(settings.ReadInteger("Bundling", "FontSize", 0), points + 2);
    QWidget& again = Open();
    EXPECT_EQ(GridOf(again).Layout().LineHeight(), height + 8);
    EXPECT_EQ(GridOf(again).fontInfo().pointSize(), points + 2);
}

// The columns keep their room for the tags as the type grows, by the buttons or from the stored size.
TEST_F(BundlingPanelsTest, TagsShowWholeInTheLargestGridType) {
    AddLine(SecType::LinePipe, "1", 1, "1:BDL10`|");
    const auto tagIsWhole = [](Grid& grid) {
        Settle();
        const GridColumn& column = *grid.Level().FindColumn("colBundlingTag");
        const QRect cell = grid.Layout().CellRect(RowOf(grid, 0, 1), column);
        QFont font = grid.font();
        // Bold letters are wider, so the text is measured as the cell's style draws it, against
        // the cell less its padding on both sides.
        font.setBold(StyleOf(grid, 1, "colBundlingTag").bold);
        return QFontMetrics(font).horizontalAdvance("BDL10") <= cell.width() - 2 * GridLayout::kPadding;
    };
    QWidget& window = Open();
    Click(window, "chkUnTagged");
    Grid& grid = GridOf(window);
    ASSERT_EQ(ColumnTexts(grid, "colBundlingTag"), QStringList({"BDL10"}));
    // Steps are 2 points, so from a smaller type the loop stops at 14 or 15. It needs the button
    // to reach 14, or it would not end.
    while (grid.fontInfo().pointSize() < 14)
        Click(window, "imgFontSizeUp");
    EXPECT_TRUE(tagIsWhole(grid)) << grid.fontInfo().pointSize() << " pt";
    Click(window, "btnExit");
    Settle();
    QWidget& again = Open();
    Click(again, "chkUnTagged");
    ASSERT_GE(GridOf(again).fontInfo().pointSize(), 14);
    EXPECT_TRUE(tagIsWhole(GridOf(again))) << "at the next opening";
}

// A page moves the focus by as many rows as the grid shows, and the row it lands on is the one selected.
TEST_F(BundlingPanelsTest, APageDownSelectsTheRowItLandsOnAndAPageUpComesBack) {
    // Two digits with a leading zero, P01 to P80, let the labels sort as text in the order of
    // their numbers.
    for (int piece = 1; piece <= 80; ++piece)
        AddLine(SecType::LinePipe, QString("P%1").arg(piece, 2, 10, QChar('0')), 1);
    QWidget& window = Open();
    Grid& grid = GridOf(window);
    const int shown = grid.Layout().PageLines();
    // With more than 1 and fewer than 80 rows on a page, a page down moves the focus and does not
    // run past the last row. With 20 shown, it goes from row 1 to 21.
    ASSERT_GT(shown, 1);
    ASSERT_LT(shown, 80);
    Click(window, "imgPgDn");
    const QString landed = FocusedCell(grid).section(' ', 0, 0);
    EXPECT_EQ(landed, QString::number(shown + 1));
    EXPECT_THAT(grid.Selection().Keys(), ElementsAre(landed.toInt()));
    Click(window, "imgPgUp");
    EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0), "1");
    EXPECT_THAT(grid.Selection().Keys(), ElementsAre(1));
}

TEST_F(BundlingPanelsTest, APageInAGridSortedByAHeadingMovesThroughTheRowsAsShown) {
    for (int piece = 1; piece <= 80; ++piece)
        AddLine(SecType::LinePipe, QString("P%1").arg(piece, 2, 10, QChar('0')), 1);
    QWidget& window = Open();
    Grid& grid = GridOf(window);
    ClickHeader(grid, "colLabel");
    ClickHeader(grid, "colLabel");
    Settle();
    ASSERT_EQ(Labels(window).first(), "P80");
    const int shown = grid.Layout().PageLines();
    ASSERT_GT(shown, 1);
    Click(window, "imgFirstRecord");
    Click(window, "imgPgDn");
    // In falling order the top row has key 80, so a page down subtracts: with 20 rows shown it
    // lands on 60.
    EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0), QString::number(80 - shown));
    Click(window, "imgPgUp");
    EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0), "80");
}

TEST_F(BundlingPanelsTest, WhileThePdfGroupIsOpenTheTagsCannotBeChanged) {
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|");
    QWidget& window = Open();
    const int height = window.minimumSizeHint().height();
    Click(window, "btnPDF");
    const QWidget& group = Find<QWidget>(window, "grpPrint");
    EXPECT_EQ(window.minimumSizeHint().height(), height) << "the group stands over the window, which keeps its size";
    EXPECT_NEAR(group.geometry().center().x(), window.rect().center().x(), 1);
    EXPECT_TRUE(IsWholeAndReadable(window));
    for (const char* control : {"btnAssign", "edtTag", "btnBDL", "btnRefresh", "btnSummary", "btnIDPage", "btnExit"})
        EXPECT_FALSE(CanUse(window, control)) << control;
    Click(window, "btnAbort");
    EXPECT_TRUE(CanUse(window, "btnAssign"));
    EXPECT_FALSE(CanSee(window, "grpPrint"));
}

TEST_F(BundlingPanelsTest, AJobWhoseBundlesNameAProjectOffersItsReviewAlsoToOthersThanDevelopers) {
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|");
    QWidget& plain = Open();
    EXPECT_FALSE(CanSee(plain, "btnBitRipReview"));
    Click(plain, "btnExit");
    Settle();
    // The tag now has a label that names a project, p1. The flag for developers is not set here,
    // so the label alone must bring the button.
    Insert("BundlingLabel", {{"pid", "p1"}, {"BundlingTag", "BDL1"}});
    QWidget& window = Open();
    EXPECT_TRUE(CanSee(window, "btnBitRipReview"));
    Click(window, "btnExit");
    Settle();
}

TEST_F(BundlingPanelsTest, BitRipReviewShowsTheJobsProjectWithItsLabelsAsTheJobNamesIt) {
    SecureServer server{SecureServer::Kind::Https};
    context.site.trackingHost = server.Address();
    server.BeTrustedBy(settings);
    settings.WriteString("Settings", "TrackingKey", "key-17");
    // The service's name for the project differs from the job's: the review has to show "Mill",
    // with the company and warehouse set in JobHeader below.
    server.folder.Write("GET_v1_projects_p1", R"({"id":"p1","name":"Service name","Created":"1700000000"})");
    server.folder.Write("GET_v1_projects_p1_bits", R"([{"id":"a"}])");
    server.folder.Write("GET_v1_bits_a", R"({"name":"BDL1"})");
    job.Execute("UPDATE JobHeader SET CompanyName='Acme', Warehouse='2567'");
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|");
    Insert("BundlingLabel", {{"pid", "p1"}, {"BundlingTag", "BDL1"}, {"lid", "a"}});
    context.flags.developerMode = true;
    QStringList shown;
    context.windows.Provide<ReviewBitRipProject>([&shown](const ReviewBitRipProject& tables) {
        const Row& project = tables.projects.Current();
        shown << project.Trimmed("Project Name") << project.Trimmed("CompanyName") << project.Trimmed("Warehouse")
              << project.Get("InZazAdizi").ToText() << QString::number(tables.labels.RecordCount());
    });
    bool reviewClosed = false;
    context.windows.Provide<CloseBitRipProjectReview>([&](const CloseBitRipProjectReview&) { reviewClosed = true; });
    QWidget& window = Open();
    Click(window, "btnBitRipReview");
    EXPECT_THAT(shown, ElementsAre("Mill", "Acme", "2567", "True", "1"));
    Click(window, "btnExit");
    Settle();
    EXPECT_TRUE(reviewClosed) << "the review's tables go with the window, and so does the window that shows them";
}

TEST_F(BundlingPanelsTest, AProjectThatTheServiceRefusesToRemoveStaysAndTheNextReviewReusesItsWindow) {
    SecureServer server{SecureServer::Kind::Https};
    context.site.trackingHost = server.Address();
    server.BeTrustedBy(settings);
    server.folder.Write("GET_v1_projects_p1", R"({"id":"p1","name":"Service name"})");
    server.folder.Write("GET_v1_projects_p1_bits", R"([{"id":"a"},{"id":"b"}])");
    server.folder.Write("GET_v1_bits_a", R"({"name":"BDL1"})");
    // Label a can be removed. There is no answer for b, neither its name nor its removal, so that
    // step fails and b is listed without a name.
    server.folder.Write("DELETE_v1_bits_a", "");
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|");
    Insert("BundlingLabel", {{"pid", "p1"}, {"BundlingTag", "BDL1"}, {"lid", "a"}});
    ProvideProjectsWindow(context);
    QWidget& window = Open();
    Click(window, "btnBitRipReview");
    QWidget& review = WindowInFront();
    Grid& grid = Find<Grid>(review, "grdProjects");
    ClickCell(grid, "p1", "Project Name");
    prompts.Expect("Are you sure you want to remove this project", Answer::Yes);
    prompts.Expect("Unable to remove project");
    Choose(review, "mnuRemoveProject");
    EXPECT_THAT(ColumnTexts(grid, "Name"), ElementsAre("BDL1", ""));
    // Labels go first and the project last, so a refused label must keep the project's own DELETE
    // from being sent.
    EXPECT_THAT(server.folder.Read("requests").toStdString(), testing::Not(testing::HasSubstr("DELETE /v1/projects")))
        << "the second label was refused";

    review.close();
    Settle();
    server.folder.Write("GET_v1_projects_p1_bits", R"([{"id":"a"}])");
    Click(window, "btnBitRipReview");
    // The same address shows that closing only hid the review window. One row instead of two shows
    // that its grid reads the newly fetched tables.
    EXPECT_EQ(&WindowInFront(), &review);
    EXPECT_THAT(ColumnTexts(grid, "Name"), ElementsAre("BDL1")) << "bound to the new tables";
}

TEST_F(BundlingPanelsTest, AProjectThatTheServiceNoLongerHasIsToldAndNotReviewed) {
    SecureServer server{SecureServer::Kind::Https};
    context.site.trackingHost = server.Address();
    server.BeTrustedBy(settings);
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|");
    Insert("BundlingLabel", {{"pid", "p1"}, {"BundlingTag", "BDL1"}, {"lid", "a"}});
    bool reviewed = false;
    context.windows.Provide<ReviewBitRipProject>([&](const ReviewBitRipProject&) { reviewed = true; });
    QWidget& window = Open();
    // No answer for p1 has been written, so the request for it fails. The prompt comes up during
    // the click and therefore has to be expected before it.
    prompts.Expect("The BitRip server did not send the project p1");
    Click(window, "btnBitRipReview");
    EXPECT_FALSE(reviewed);
}

}  // namespace
}  // namespace korvel
