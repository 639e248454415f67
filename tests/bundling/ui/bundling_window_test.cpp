#include "bundling/ui/bundling_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>

#include "bundling/bundling_job.h"
#include "bundling/stand_in_scheduler.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/requests/open_bundling.h"
#include "core/window_directory.h"
#include "kit/failing_writes.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/files.h"
#include "platform/system/scoped.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class BundlingWindowTest : public BundlingWindowJobTest {
protected:
    static Grid& GridOf(QWidget& window) { return Find<Grid>(window, "grdLineLabel"); }
    static QStringList Summary(QWidget& window) {
        QStringList captions;
        for (const QPushButton* button : Find<QWidget>(window, "ScrollBoxSummary").findChildren<QPushButton*>())
            captions << button->text();
        return captions;
    }
    void Exit(QWidget& window) {
        Click(window, "btnExit");
        Settle();
    }
    // Opens the window as the scheduler's Bundling start does, with `work` done in it before it is left; ID sheets
    // that come first are left unprinted.
    void BundleForScheduler(const OpenBundling& request, const std::function<void(QWidget&)>& work) {
        prompts.Allow("Check that you have at least one printer installed");
        const WhenModal idSheets("frmBundlingIDPrint", [](QWidget& window) { Click(window, "btnExit"); });
        const WhenModal bundling("frmBundling", [&](QWidget& window) {
            Settle();
            work(window);
        });
        context.windows.Open(request);
    }
    // Assigns the typed tag and leaves with the tags unsent, as the user agrees to.
    void AssignAndLeaveUnsent(QWidget& window) {
        Click(window, "btnAssign");
        Settle();
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::Yes);
        Click(window, "btnExit");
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

TEST_F(BundlingWindowTest, ClosingWithUnsentTagsAsksAndTheSchedulerHearsOfACloseBeforeTheJobOpened) {
    AddLine(SecType::LinePipe, "1", 1);
    Build();
    StandInScheduler scheduler(folder);
    OpenBundling request = ForScheduler(scheduler.Socket(), "LINES", 4);
    {
        const WhenModal bundling("frmBundling", [&](QWidget& window) {
            Settle();
            TypeInto(window, "edtTag", "BDL1");
            Click(window, "btnAssign");
            Settle();
            // Cancel goes on bundling; No drops the unsent tags.
            prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::Cancel);
            Click(window, "btnExit");
            Settle();
            EXPECT_TRUE(window.isVisible());
            prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::No);
            Click(window, "btnExit");
        });
        context.windows.Open(request);
    }
    EXPECT_TRUE(scheduler.WaitForEnd());
    EXPECT_EQ(scheduler.ReceivedBesideChecks().value(1), "0x721 4 0");
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE LEN(BundlingTag)>0").ToInt(), 0);

    // A job that cannot be opened still ends the section for the scheduler.
    StandInScheduler again(folder);
    request.schedulerPeer = again.Socket();
    request.jobFileName = "Gone.job";
    prompts.Expect("There was a problem trying to open the job file");
    context.windows.Open(request);
    EXPECT_TRUE(again.WaitForEnd());
    EXPECT_EQ(again.Received().value(1), "0x721 4 0");
}

TEST_F(BundlingWindowTest, ASchedulerThatClosesIsSentTheUnsentTagsBeforeTheWindowGoes) {
    const int line = AddLine(SecType::LinePipe, "1", 1);
    Build();
    job.Execute("UPDATE BundlingLine SET BundlingTag='BDL1', SentToZazAdizi=False");
    StandInScheduler scheduler(folder, "close");
    // The bundle has no ID sheet yet: the sheets come first.
    prompts.Allow("Check that you have at least one printer installed");
    const WhenModal idSheets("frmBundlingIDPrint", [](QWidget& window) { Click(window, "btnExit"); });
    context.windows.Open(ForScheduler(scheduler.Socket(), "LINES", 3, 5));
    EXPECT_TRUE(scheduler.WaitForEnd());
    EXPECT_THAT(scheduler.Received().mid(1), ElementsAre("0x720 215 1", "0x721 3 0"));
    EXPECT_EQ(ListOf(line), "1:BDL1`|");
}

// A tag taken off a piece the scheduler counts is asked about at the close: Cancel goes on bundling, Yes tells the
// scheduler the piece is out of its bundle.
TEST_F(BundlingWindowTest, ATagTakenOffIsAskedAboutAtTheCloseAndSentAsOneOut) {
    const int line = AddLine(SecType::LinePipe, "1", 1, "1:BDL1`JS|");
    Build();
    StandInScheduler scheduler(folder);
    const WhenModal bundling("frmBundling", [&](QWidget& window) {
        Settle();
        Click(window, "chkUnTagged");
        EXPECT_THAT(ColumnTexts(GridOf(window), "colBundlingTag"), ElementsAre("BDL1"));
        TypeInto(window, "edtTag", "");
        Click(window, "btnAssign");
        Settle();
        const char* question = "Some tagged items have been cleared and not updated in ZazAdizi";
        prompts.Expect(question, Answer::Cancel);
        Click(window, "btnExit");
        Settle();
        EXPECT_TRUE(window.isVisible());
        prompts.Expect(question, Answer::Yes);
        Click(window, "btnExit");
    });
    context.windows.Open(ForScheduler(scheduler.Socket(), "LINES", 3, 5));
    EXPECT_TRUE(scheduler.WaitForEnd());
    EXPECT_THAT(scheduler.ReceivedBesideChecks().mid(1), ElementsAre("0x720 215 -1", "0x721 3 0"));
    EXPECT_EQ(ListOf(line), "1:`|");
}

// Another user drops a tag while this window is open and leaves before the change was announced: what this
// window sends and writes back is what the job holds, not what it read at its opening.
TEST_F(BundlingWindowTest, ATagThatAnotherUserDroppedIsNeitherSentNorWrittenBack) {
    const int dropped = AddLine(SecType::LinePipe, "1", 1);
    const int mine = AddLine(SecType::LinePipe, "2", 1);
    Build();
    job.Execute("UPDATE BundlingLine SET BundlingTag='BDL1', SentToZazAdizi=False WHERE Label='1'");
    StandInScheduler scheduler(folder);
    BundleForScheduler(ForScheduler(scheduler.Socket(), "LINES", 3, 5), [&](QWidget& window) {
        Connection other(folder.Local("Mill.job"));
        other.Execute("UPDATE BundlingLine SET BundlingTag='', BinLoc='' WHERE Label='1'");
        TypeInto(window, "edtTag", "BDL2");
        AssignAndLeaveUnsent(window);
    });
    EXPECT_TRUE(scheduler.WaitForEnd());
    EXPECT_THAT(scheduler.ReceivedBesideChecks().mid(1), ElementsAre("0x720 215 1", "0x721 3 0"));
    EXPECT_EQ(ListOf(dropped), "1:`|");
    EXPECT_EQ(ListOf(mine), "1:BDL2`|");
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE SentToZazAdizi AND LEN(BundlingTag)=0").ToInt(), 0);
}

// A pipe entered by its abbreviation has no size of its own, only its pieces have one: the section of lines and
// nipples shows them, and a tag given there outlasts the next build.
TEST_F(BundlingWindowTest, ATagOfAPipeEnteredByItsAbbreviationOutlastsARebuild) {
    const int byAbbr =
        AddLine(SecType::LinePipe, "1", 1, {}, {{"IsAbbrPipe", true}, {"SizeP", ""}, {"Abbr", "PD4021"}});
    const int cut = AddLine(SecType::LinePipe, "2", 1);
    StandInScheduler scheduler(folder);
    BundleForScheduler(ForScheduler(scheduler.Socket(), "LINEANDNIPPLE", 2), [&](QWidget& window) {
        EXPECT_THAT(ColumnTexts(GridOf(window), "colLabel"), ElementsAre("1", "2"));
        EXPECT_THAT(ColumnTexts(GridOf(window), "colSizeP"), ElementsAre("1.2", "1.2"));
        TypeInto(window, "edtTag", "BDL1");
        TypeInto(window, "edtAssignQty", "2");
        AssignAndLeaveUnsent(window);
    });
    EXPECT_EQ(ListOf(byAbbr), "1:BDL1`|");
    EXPECT_EQ(ListOf(cut), "1:BDL1`|");
    job.Execute("UPDATE System SET CkBundling=True");
    Build();
    EXPECT_THAT(Tags(), ElementsAre("1:BDL1:", "2:BDL1:"));
}

// A job last saved by the faulty build of version 2 has its pieces gathered afresh on opening, though nothing else
// asks for it, and is then known as saved by this version.
TEST_F(BundlingWindowTest, AJobOfTheFaultyBuildIsGatheredAfreshOnOpening) {
    const int line = AddLine(SecType::LinePipe, "1", 1);
    Build();
    job.Execute("UPDATE Line SET Label='1A', SortedLabel='1A' WHERE ID=?", {line});
    job.Execute("UPDATE System SET Version=20000, FullVersionName='2.0.0_03', CkBundling=False");
    QWidget& window = Open();
    EXPECT_THAT(ColumnTexts(GridOf(window), "colLabel"), ElementsAre("1A"));
    Exit(window);
    EXPECT_NE(job.Scalar("SELECT FullVersionName FROM System").ToText(), "2.0.0_03");
}

TEST_F(BundlingWindowTest, AnotherUsersTagsAppearWithinTheNextPollWhereTheUserWasLooking) {
    for (int label = 1; label <= 60; ++label)
        AddLine(SecType::LinePipe, QString::number(label), 1);
    Build();
    QWidget& window = Open();
    Click(window, "chkUnTagged");
    QScrollBar& scroll = *GridOf(window).verticalScrollBar();
    scroll.setValue(20);
    Settle();
    // Another user, on another computer, tags a piece.
    Connection other(folder.Local("Mill.job"));
    const int user = RegisterBundlingUser(other, "b on TWO");
    other.Execute("UPDATE BundlingLine SET BundlingTag='BAG1' WHERE ID=30");
    other.Execute("UPDATE BundlingUsers SET Changed=? WHERE ID=?", {DateTime{46000.2}, user});
    QElapsedTimer waited;
    waited.start();
    while (!ColumnTexts(GridOf(window), "colBundlingTag").contains("BAG1") && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(ColumnTexts(GridOf(window), "colBundlingTag").count("BAG1"), 1);
    EXPECT_EQ(scroll.value(), 20);
    EXPECT_THAT(Summary(window), ElementsAre("<Blank> = 59", "BAG1 = 1"));

    // A change that comes while a Bundle cell is being typed into is shown once the typing has ended.
    ClickCell(GridOf(window), 40, "colBundlingTag");
    Type("b");
    other.Execute("UPDATE BundlingLine SET BundlingTag='BAG2' WHERE ID=31");
    other.Execute("UPDATE BundlingUsers SET Changed=? WHERE ID=?", {DateTime{46000.3}, user});
    const auto shownWithin = [&](int milliseconds) {
        waited.restart();
        while (!ColumnTexts(GridOf(window), "colBundlingTag").contains("BAG2") && waited.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        return ColumnTexts(GridOf(window), "colBundlingTag").contains("BAG2");
    };
    EXPECT_FALSE(shownWithin(11000));
    Type("{Esc}");
    EXPECT_TRUE(shownWithin(11000));
    Exit(window);
}

TEST_F(BundlingWindowTest, ARebuildByRefreshKeepsTheTagsJustGiven) {
    const int line = AddLine(SecType::LinePipe, "1", 2);
    Build();
    QWidget& window = Open();
    Click(window, "chkUnTagged");
    TypeInto(window, "edtTag", "BDL7");
    Click(window, "btnAssign");
    Settle();
    job.Execute("UPDATE Line SET Label='1B', SortedLabel='1B' WHERE ID=?", {line});
    auto& refresh = Find<QPushButton>(window, "btnRefresh");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, refresh.rect().center(),
                                 refresh.mapToGlobal(refresh.rect().center()));
    QCoreApplication::sendEvent(&refresh, &rightClick);
    Settle();
    EXPECT_THAT(ColumnTexts(GridOf(window), "colLabel"), ElementsAre("1B", "1B"));
    EXPECT_THAT(ColumnTexts(GridOf(window), "colBundlingTag"), ElementsAre("", "BDL7"));
    Exit(window);
}

// A rebuild offers the tag of the last tagged piece in the order of entry as the next Bundle, as the first build does.
TEST_F(BundlingWindowTest, ARebuildByRefreshOffersTheLastTagGivenInEntryOrder) {
    AddLine(SecType::LinePipe, "2", 1, "1:BDL4`|");
    AddLine(SecType::LinePipe, "1", 2, "1:BAG2`|1:`|");
    Build();
    QWidget& window = Open();
    TypeInto(window, "edtTag", "X9");
    auto& refresh = Find<QPushButton>(window, "btnRefresh");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, refresh.rect().center(),
                                 refresh.mapToGlobal(refresh.rect().center()));
    QCoreApplication::sendEvent(&refresh, &rightClick);
    Settle();
    EXPECT_EQ(Find<QLineEdit>(window, "edtTag").text(), "BAG2");
    Exit(window);
}

// Another user's tags reach the job at once, and this window hears of them only at its next poll: a rebuild that
// comes first writes them back to the lines all the same, as the sort order's rebuild does.
TEST_F(BundlingWindowTest, ARebuildByRefreshKeepsTheTagsThatAnotherUserJustGave) {
    const int line = AddLine(SecType::LinePipe, "1", 2);
    Build();
    QWidget& window = Open();
    Connection other(folder.Local("Mill.job"));
    other.Execute(
        "UPDATE BundlingLine SET BundlingTag='BAG3', BinLoc='KL' WHERE ID=(SELECT MAX(ID) FROM BundlingLine)");
    auto& refresh = Find<QPushButton>(window, "btnRefresh");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, refresh.rect().center(),
                                 refresh.mapToGlobal(refresh.rect().center()));
    QCoreApplication::sendEvent(&refresh, &rightClick);
    Settle();
    EXPECT_EQ(ListOf(line), "1:`|1:BAG3`KL|");
    EXPECT_THAT(ColumnTexts(GridOf(window), "colBundlingTag"), ElementsAre(""));
    Exit(window);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE BundlingTag='BAG3' AND BinLoc='KL'").ToInt(), 1);
}

TEST_F(BundlingWindowTest, TheBundleStepsPastFiveCharactersWholeThoughTypingStopsThere) {
    for (const char* label : {"1", "2"})
        AddLine(SecType::LinePipe, label, 1);
    Build();
    QWidget& window = Open();
    TypeInto(window, "edtTag", "bdl99x");
    EXPECT_EQ(TextOf(window, "edtTag"), "BDL99");
    Click(window, "btnTagUp");
    EXPECT_EQ(TextOf(window, "edtTag"), "BDL100") << "not cut back to BDL10, a bundle of its own";
    Click(window, "btnAssign");
    Settle();
    EXPECT_EQ(job.Scalar("SELECT BundlingTag FROM BundlingLine WHERE ID=1").ToText(), "BDL100");
    Exit(window);
}

// Pieces that count none, or no whole number, become one as the box is left; Assign then tags one piece.
TEST_F(BundlingWindowTest, PiecesWithoutAPositiveCountBecomeOne) {
    for (const char* label : {"1", "2"})
        AddLine(SecType::LinePipe, label, 1);
    Build();
    QWidget& window = Open();
    for (const char* typed : {"0", "-2", "x", "3x"}) {
        TypeInto(window, "edtAssignQty", QString(typed) + "{Tab}");
        EXPECT_EQ(TextOf(window, "edtAssignQty"), QString(typed) == "3x" ? "3X" : "1") << typed;
    }
    TypeInto(window, "edtAssignQty", "0{Tab}");
    TypeInto(window, "edtTag", "BDL1");
    Click(window, "btnAssign");
    Settle();
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE BundlingTag='BDL1'").ToInt(), 1);
    Exit(window);
}

TEST_F(BundlingWindowTest, PiecesWrittenBehindTheGridStayOutOfItWhenItsQueryLeavesThemOut) {
    for (const char* label : {"1", "2", "3"})
        AddLine(SecType::LinePipe, label, 1);
    Build();
    QWidget& window = Open();
    TypeInto(window, "edtTag", "BDL1");
    Click(window, "btnAssign");
    Settle();
    // The ID sheets read the table again, which now leaves the tagged piece out, and then give it its bundle key.
    prompts.Allow("Check that you have at least one printer installed");
    {
        const WhenModal sheets("frmBundlingIDPrint", [](QWidget& dialog) { Click(dialog, "btnExit"); });
        Click(window, "btnIDPage");
        Settle();
    }
    EXPECT_THAT(ColumnTexts(GridOf(window), "colLabel"), ElementsAre("2", "3")) << "only untagged pieces are shown";
    EXPECT_EQ(job.Scalar("SELECT BundleSortedLabel FROM BundlingLine WHERE BundlingTag='BDL1'").ToText().isEmpty(),
              false);
    Exit(window);
}

// Whatever write of the opening fails, the window that stays can be left by Exit, and the lines keep their tags.
TEST_F(BundlingWindowTest, AWindowThatCouldNotWriteItsJobWhileOpeningCanBeLeftByExit) {
    const int line = AddLine(SecType::LinePipe, "1", 2, "1:BDL1`AB|1:BDL2`|");
    AddLine(SecType::LinePipe, "2", 1);
    prompts.Allow("");
    const Scoped told(Application::Instance().onException, [](const std::exception&) {});
    QPointer<QWidget> window;
    FailEachWrite({.prepare =
                       [&] {
                           CloseBundlingWindows();
                           job.Execute("UPDATE System SET CkBundling=True");
                       },
                   .run =
                       [&] {
                           context.windows.Open(OpenBundling{.jobFolder = folder.Path(), .jobFileName = "Mill.job"});
                           Settle();
                           window = nullptr;
                           for (QWidget* widget : QApplication::topLevelWidgets())
                               if (widget->objectName() == "frmBundling" && widget->isVisible())
                                   window = widget;
                       },
                   .check =
                       [&] {
                           if (window) {
                               Click(*window, "btnExit");
                               Settle();
                               EXPECT_FALSE(window->isVisible());
                           }
                           EXPECT_EQ(ListOf(line), "1:BDL1`AB|1:BDL2`|");
                       }});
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

    job.Execute("DROP TABLE BundlingUsers");
    prompts.Expect("Korvel version needs to be updated");
    EXPECT_TRUE(context.windows.Open(OpenBundling{.jobFolder = folder.Path(), .jobFileName = "Mill.job"}));
    Settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == "frmBundling" && widget->isVisible());
}

}  // namespace
}  // namespace korvel
