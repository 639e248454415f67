/*
 * Checks how windows, dialogs, message boxes, menus and the progress notice behave on a live
 * desktop: who is active, who may close, what is remembered and when posted messages run. A modal
 * call blocks, so a test first sets up a `WhenModal` with the window's name and the work to do in
 * it, and then makes the call. `Listing` is the main window in most tests and writes down what
 * happens to it, so the order of events can be compared. Calls to `Settle` let the desktop catch
 * up before the state is read.
 */
#include <QDialog>
#include <QTest>

#include "kit/test_services.h"
#include "kit/ui/driver.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/caption_bar.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/placement.h"
#include "platform/ui/small_dialog.h"
#include "platform/ui/speaker.h"
#include "platform/ui/updating_notice.h"
#include "platform/ui/window_prompts.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Records its activations and its closing, and refuses to close while `mayClose` is false. The two
// edits are made by their member initialisers, which run before the constructor body lays them
// out.
class Listing : public ToolWindow {
public:
    Listing() : ToolWindow("frmListing", "Listing", WindowKind::Main) {
        SetBody(Fields({{"Qty", edtQty}, {"Label", edtLabel}}));
    }

    QLineEdit* edtQty = NewEdit("edtQty");
    QLineEdit* edtLabel = NewEdit("edtLabel");
    QStringList events;
    bool mayClose = true;

protected:
    void FormActivate() override { events << "activate"; }
    void FormDeactivate() override { events << "deactivate"; }
    bool CanClose() override { return mayClose; }
    // Recorded only for a close that goes through. A refused one ends at `CanClose`, so counting
    // "close" tells the two apart.
    void FormClose() override { events << "close"; }
    // Returning true keeps the plus from the focused edit, so "1+2" typed into it leaves "12".
    bool FormKeyDown(const QKeyEvent& key) override { return key.text() == "+"; }
};

class WindowsTest : public testing::Test, protected TestServices {
protected:
    // The window is up and active before a test begins, which is why the recorded events start
    // with "activate".
    WindowsTest() { ShowActive(listing); }

    // Looks the notice up by its object name among the top-level windows, and gives null while it
    // has not been made.
    static QWidget* Notice() {
        const auto windows = QApplication::topLevelWidgets();
        const auto found = std::ranges::find(windows, QString("frmUpdating"), &QObject::objectName);
        return found == windows.end() ? nullptr : *found;
    }

    Listing listing;
    WindowPrompts boxes;
};

TEST_F(WindowsTest, ADialogDeactivatesTheWindowBehindItButAMessageBoxDoesNot) {
    const auto captionIsGray = [](const QWidget& window) {
        // Gray is the caption's colour for an inactive window, so the colour shows which window
        // counts as active.
        return Find<CaptionBar>(window, "imgHeader").Color() == QColor(128, 124, 121);
    };
    const WhenModal box("frmMessage", [&](QWidget& shown) {
        EXPECT_FALSE(captionIsGray(listing));
        EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "it was asked to stay on top";
        Type("{Enter}");
    });
    boxes.Show({.text = "Branch Location incorrect", .caption = "INVALID LOCATION", .topMost = true});
    Settle();
    // The box was open and has been answered, yet the listing heard neither a deactivation nor a
    // second activation.
    EXPECT_THAT(listing.events, ElementsAre("activate"));

    SmallDialog dialog("frmQty", "Qty selection");
    QLineEdit* qty = NewEdit("edtQty");
    dialog.SetContent(Fields({{"Qty", qty}}));
    // Refuses an empty quantity, so the first Enter below leaves the dialog open, and the one
    // after "12" closes it.
    dialog.onAccept = [qty] { return !qty->text().isEmpty(); };
    const WhenModal typing("frmQty", [&](QWidget& shown) {
        EXPECT_TRUE(captionIsGray(listing));
        EXPECT_FALSE(captionIsGray(shown));
        Type("{Enter}12{Enter}");
    });
    EXPECT_EQ(dialog.ShowModal(), Answer::Ok);
    Settle();
    EXPECT_EQ(qty->text(), "12");
    EXPECT_THAT(listing.events, ElementsAre("activate", "deactivate", "activate"));
    EXPECT_FALSE(captionIsGray(listing));
}

TEST_F(WindowsTest, AWindowThatAModalOneOpenedIsInFrontOfIt) {
    // Boxes and dialogs opened from a viewer over the import dialog must come back to the viewer, even when the viewer
    // asks before the desktop has given it the keyboard.
    ToolWindow dialog("frmImport", "Import");
    const WhenModal opened("frmImport", [&](QWidget&) {
        EXPECT_EQ(FrontWindow(), &dialog);
        // The dialog is passed as the owner. That is what lets this window come in front of a
        // modal one; `stranger` below has no owner and stays shut out.
        ToolWindow viewer("frmViewer", "Viewer", WindowKind::Resizable, &dialog);
        viewer.Present();
        EXPECT_EQ(FrontWindow(), &viewer);
        {
            const WhenModal box("frmMessage", [](QWidget&) { Type("{Enter}"); });
            boxes.Show({.text = "Not a valid HLF file", .caption = "Viewer"});
        }
        EXPECT_EQ(&WindowInFront(), &viewer) << "the box came back to the viewer";
        viewer.Finish(Answer::Cancel);
        Settle();
        EXPECT_EQ(FrontWindow(), &dialog);
        // The dialog shuts out a window that it did not open, though the program asked for that window to come up.
        ToolWindow stranger("frmOther", "Other");
        stranger.Present();
        Settle();
        EXPECT_EQ(FrontWindow(), &dialog);
        stranger.Finish(Answer::Cancel);
        // Ends the blocking `ShowModal` below; without it the test would not go on.
        dialog.Finish(Answer::Ok);
    });
    EXPECT_EQ(dialog.ShowModal(), Answer::Ok);
}

TEST_F(WindowsTest, MayRefuseToCloseAndComesBackWhereItWas) {
    // The placement has to be tied to the settings before the window closes, because a second
    // listing of the same name reads it back further down.
    listing.RememberPlacement(settings);
    listing.setGeometry(40, 50, 420, 260);
    listing.mayClose = false;
    Click(listing, "imgClose");
    EXPECT_FALSE(listing.close());
    listing.mayClose = true;
    // The plus is swallowed by the form, and Escape does not close a main window even though it
    // may close now.
    Type("1+2{Esc}");
    EXPECT_EQ(listing.edtQty->text(), "12");
    EXPECT_TRUE(listing.isVisible());
    Click(listing, "imgClose");
    // Two closes were refused and one went through, so "close" is there once.
    EXPECT_THAT(listing.events, ElementsAre("activate", "close"));

    Listing next;
    next.RememberPlacement(settings);
    ShowActive(next);
    EXPECT_EQ(next.geometry(), QRect(40, 50, 420, 260));
}

TEST_F(WindowsTest, TheDesktopClosesAWindowAsItsCloseButtonDoesEvenWhenItDestroysIt) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "only a screen destroys windows";
    ToolWindow dialog("frmReport", "Fab Reports for:  Mill.job");
    const WhenModal hub("frmReport", [&](QWidget& shown) { EXPECT_TRUE(DestroyOnDesktop(shown)); });
    // A window destroyed from outside has to end its modal loop and answer as its close button
    // would, with Cancel.
    EXPECT_EQ(dialog.ShowModal(), Answer::Cancel);
    EXPECT_FALSE(dialog.isVisible());

    // One that will not close comes back on the screen, and can be typed into and closed again.
    listing.mayClose = false;
    DestroyOnDesktop(listing);
    EXPECT_TRUE(listing.isVisible());
    EXPECT_TRUE(IsWholeAndReadable(listing));
    ShowActive(listing);
    TypeInto(listing, "edtQty", "7");
    EXPECT_EQ(listing.edtQty->text(), "7");
    listing.mayClose = true;
    bool closed = false;
    listing.onClosed = [&closed] { closed = true; };
    DestroyOnDesktop(listing);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(listing.isVisible());
    // The first destruction was refused and the window came back, so only the second counts.
    EXPECT_EQ(listing.events.count("close"), 1);

    // And it opens again as a window of its own.
    ShowActive(listing);
    EXPECT_TRUE(listing.isVisible());

    // Closed by the desktop, as by its Alt+F4, a window may refuse too, and a modal one gives the others back.
    listing.mayClose = false;
    CloseOnDesktop(listing);
    EXPECT_TRUE(listing.isVisible());
    listing.mayClose = true;
    CloseOnDesktop(listing);
    EXPECT_FALSE(listing.isVisible());
    EXPECT_EQ(listing.events.count("close"), 2);
    const WhenModal closedHub("frmReport", [](QWidget& shown) { CloseOnDesktop(shown); });
    EXPECT_EQ(dialog.ShowModal(), Answer::Cancel);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A modal one that will not close comes back modal.
    Listing busyHub;
    // The class names itself frmListing, so it gets another name here for `WhenModal` to tell it
    // from the listing.
    busyHub.setObjectName("frmBusyHub");
    busyHub.mayClose = false;
    const WhenModal refusing("frmBusyHub", [&](QWidget& shown) {
        DestroyOnDesktop(shown);
        EXPECT_TRUE(shown.isVisible());
        // Visible alone is not enough: a window that came back without being modal would let the
        // user into those behind it.
        EXPECT_EQ(QApplication::activeModalWidget(), &shown);
        busyHub.mayClose = true;
        busyHub.Finish(Answer::Ok);
    });
    EXPECT_EQ(busyHub.ShowModal(), Answer::Ok);

    // So does a dialog of the toolkit's, as the printer dialog is.
    QDialog printer;
    printer.setObjectName("printer");
    QTimer::singleShot(200, &printer, [&printer] {
        DestroyOnDesktop(printer);
        // Only a dialog that outlived its destruction is ended with 2. The expected `Rejected`
        // therefore shows that the destruction itself ended it.
        if (printer.isVisible())
            printer.done(2);
    });
    EXPECT_EQ(printer.exec(), QDialog::Rejected);
    EXPECT_FALSE(printer.isVisible());
}

TEST_F(WindowsTest, AWindowKeptOffTheScreenOrLargerThanItComesBackWhole) {
    const QRect screen = listing.screen()->availableGeometry();
    // Pairs of stored and expected places. A window past the lower right is pulled back until its
    // far edges meet the screen's: on a screen 1920 wide, `right()` is 1919, so a width of 420
    // starts at 1500. One past the upper left goes to the corner, and one that is too large gets
    // the size of the free area.
    const struct {
        QRect kept;
        QRect shown;
    } cases[] = {{{screen.right() + 500, screen.bottom() + 300, 420, 260},
                  {screen.right() + 1 - 420, screen.bottom() + 1 - 260, 420, 260}},
                 {{-900, -700, 420, 260}, {screen.left(), screen.top(), 420, 260}},
                 {{200, 100, screen.width() + 600, screen.height() + 400}, screen}};
    for (const auto& [kept, shown] : cases) {
        for (const auto& [name, value] : {std::pair("Left", kept.x()), std::pair("Top", kept.y()),
                                          std::pair("Width", kept.width()), std::pair("Height", kept.height())})
            settings.WriteInteger("frmListingSettings", name, value);
        Listing again;
        again.RememberPlacement(settings);
        ShowActive(again);
        // Compares the frame and not the inner area, since the title and borders have to be on the
        // screen too.
        EXPECT_EQ(again.frameGeometry(), shown) << kept.x() << "," << kept.y();
        again.showMaximized();
        Settle();
        again.close();
        // Closing while maximised must leave the stored width as it was, even where the window had
        // to be shown smaller.
        EXPECT_EQ(settings.ReadInteger("frmListingSettings", "Width"), kept.width()) << "not kept when maximised";
    }
}

TEST(PlacementTest, KeepsAWindowAboveTheTaskBarWithItsCaptionInView) {
    const QRect workArea(0, 0, 1920, 1040);
    // 1300 + 800 is 180 past 1920, so x becomes 1120; 750 + 600 is 310 past 1040, so y becomes
    // 440. Pulling the larger window back the same way would give -80 and -60 and hide its
    // caption, so it stops at 0, 0.
    EXPECT_EQ(KeptInside({1300, 750, 800, 600}, workArea).topLeft(), QPoint(1120, 440));
    EXPECT_EQ(KeptInside({30, 30, 2000, 1100}, workArea).topLeft(), QPoint(0, 0));
}

TEST_F(WindowsTest, MenusAskTheirConditionsEachTimeAndShortcutsObeyThem) {
    bool admin = false;
    bool metric = false;
    int resyncs = 0;
    // The conditions are functions over the local flags. The menu bar is built once, and a later
    // change of `admin` has to count without building it again.
    const MenuItem resync{.name = "mnuResync",
                          .caption = "Resynchronize",
                          .run = [&] { ++resyncs; },
                          .visible = [&] { return admin; },
                          .shortcut = "Ctrl+R"};
    listing.SetMenuBar(
        NewMenuBar(&listing, {{.caption = "Options", .items = {ToggleItem("mnuMetric", "Metric", metric)}},
                              {.name = "mnuAdmin", .caption = "Admin", .items = {resync}}}));
    // The Admin menu goes from sight because its only item is hidden, and the shortcut of that
    // item must do nothing either.
    EXPECT_FALSE(CanSee(listing, "mnuAdmin"));
    Type("{Ctrl+R}");
    admin = true;
    Type("{Ctrl+R}");
    Choose(listing, "mnuResync");
    Choose(listing, "mnuMetric");
    // The first Ctrl+R came while the item was hidden, so only the second one and the menu choice
    // are counted.
    EXPECT_EQ(resyncs, 2);
    EXPECT_TRUE(metric);
}

TEST_F(WindowsTest, AnExceptionInAHandlerIsReportedAndTheProgramCarriesOn) {
    QStringList reported;
    const Scoped handler(Application::Instance().onException,
                         [&](const std::exception& error) { reported << MessageOf(error); });
    listing.AddToCaptionBar(NewButton("btnSave", "Save", [] { throw Error("Disk full"); }));
    Click(listing, "btnSave");
    // This one is thrown from the event loop and not from a click. It fires while the next line is
    // typing, and the typing must still succeed.
    QTimer::singleShot(0, [] { throw Error("Locked"); });
    TypeInto(listing, "edtQty", "7");
    EXPECT_THAT(reported, ElementsAre("Disk full", "Locked"));
    EXPECT_EQ(listing.edtQty->text(), "7");
}

TEST_F(WindowsTest, BoxesAnswerByKeyAndByThemselves) {
    const WhenModal question("frmMessage", [](QWidget& box) {
        Type("{Esc}");
        EXPECT_TRUE(box.isVisible()) << "a question without Cancel has to be answered";
        Screenshot(box, "question");
        Type("{Enter}");
    });
    // The last argument makes the second button the default, so Enter answers No.
    EXPECT_EQ(boxes.Show({"City, State, Zip does not seem to match.\r\nDo you want to continue with this combination?",
                          "INVALID ZIP", Buttons::YesNo, BoxIcon::Question, 1}),
              Answer::No);
    // Nobody answers this box. It closes by itself and says so, so the caller can tell that from a
    // real answer.
    EXPECT_EQ(boxes.Show({.text = "Saved", .closeAfterMs = 5}), Answer::TimedOut);

    const WhenModal byLetter("frmMessage", [](QWidget&) { Type("n"); });
    EXPECT_EQ(
        boxes.Show({"Missing Job Number.  Is this OK?", "Often a Required entry", Buttons::YesNo, BoxIcon::Question}),
        Answer::No);

    const WhenModal input("frmInput", [](QWidget& box) {
        Screenshot(box, "input");
        Type("Mill{Enter}");
    });
    // The typed name is the whole answer, with nothing of "Custom" left in it.
    EXPECT_EQ(boxes.Input({"New File Name", "Enter name of new file to be created", "Custom"}), "Mill");

    const WhenModal problems("frmMessage", [](QWidget& box) {
        EXPECT_TRUE(IsWholeAndReadable(box));
        Click(box, "btnOK");
    });
    // Three hundred lines are more than a screen holds, yet the box has to stay whole with its
    // button in reach.
    boxes.Tell(QString("Line without a length\r\n").repeated(300), "PROBLEM");
}

TEST_F(WindowsTest, PostedMessagesRunBeforeTheNextKeyAndInsideModalWindows) {
    const MessagePump pump(messages);
    const auto alive = std::make_shared<int>();
    // The first key posts a command that moves the focus to the label. The keys after it come
    // without a pause, so "a" reaches the label only if the command runs before it.
    OnEdited(listing.edtQty, [&] { messages.Post(alive, [&] { listing.edtLabel->setFocus(); }); });
    for (const char key : {'4', 'a', 'b'}) {
        QKeyEvent press(QEvent::KeyPress, key, {}, QString(QChar(key)));
        QApplication::sendEvent(listing.windowHandle(), &press);
    }
    EXPECT_EQ(listing.edtQty->text() + "/" + listing.edtLabel->text(), "4/ab");

    SmallDialog dialog("frmHeader", "Header");
    std::optional<Answer> answer;
    // The first message does not return until the dialog is closed, and it is the second message
    // that closes it. This works only if the queue goes on being served inside the modal loop.
    messages.Post(alive, [&] { answer = dialog.ShowModal(); });
    messages.Post(alive, [&] { dialog.Finish(Answer::Yes); });
    EXPECT_TRUE(WaitUntil([&] { return answer == Answer::Yes; }));
}

TEST_F(WindowsTest, TheNoticeRunsNoMessagesAndLetsOnlyItsAbortButtonBePressed) {
    const MessagePump pump(messages);
    const auto alive = std::make_shared<int>();
    bool ran = false;
    messages.Post(alive, [&] { ran = true; });

    UpdatingNotice notice;
    // Without a shown notice, setting the status must not bring one up.
    notice.SetStatus("Too early");
    EXPECT_EQ(Notice(), nullptr);
    notice.Show("Synchronizing Data", true);
    notice.SetStatus("Updating material . .");
    notice.SetStatus("Line 120 of 2000", 2);
    notice.SetWarning("Do not switch off");
    notice.SetBar(40);
    // The event is posted and not sent, so it is waiting when the notice next handles events. The
    // queue owns it, hence the `new`.
    QApplication::postEvent(listing.windowHandle(), new QKeyEvent(QEvent::KeyPress, '9', {}, "9"));
    // Asking for the abort lets the notice handle its own input, but neither the posted message
    // nor the waiting 9 may get through.
    EXPECT_FALSE(notice.Aborted());
    EXPECT_FALSE(ran);
    EXPECT_EQ(listing.edtQty->text(), "");

    Screenshot(*Notice(), "updating");
    const QWidget& warning = *Notice()->findChild<QWidget*>("lblWarn");
    EXPECT_TRUE(warning.isVisible());
    notice.SetWarning({});
    EXPECT_FALSE(warning.isVisible());

    Click(*Notice(), "btnAbort");
    EXPECT_TRUE(notice.Aborted());
    const WhenModal question("frmMessage", [&](QWidget& box) {
        // The notice steps aside while a box has a question and comes back after the answer, with
        // no call from the program.
        EXPECT_FALSE(notice.IsShown());
        Click(box, "btnOK");
    });
    boxes.Tell("Could not backup file", "PROBLEM");
    EXPECT_TRUE(notice.IsShown());

    // An empty heading shows the notice as it was, while a new heading starts with the status
    // cleared.
    notice.Show("");
    EXPECT_EQ(TextOf(*Notice(), "lblStatus"), "Updating material . .");
    notice.Show("Sorting");
    EXPECT_EQ(TextOf(*Notice(), "lblStatus"), "");

    notice.Hide();
    // While this answers true, a request to show the notice has no effect.
    notice.suppressed = [] { return true; };
    notice.Show("Closing");
    EXPECT_FALSE(notice.IsShown());
}

TEST_F(WindowsTest, F1OpensHelpAndSoundsNeedNoSpeaker) {
    // No such page exists, so F1 falls back to the welcome page and does not fail.
    listing.SetHelpPage("No_Such_Page.htm");
    Type("{F1}");
    EXPECT_TRUE(TextOf(listing, "helpText").startsWith("Welcome to Korvel"));
    Screenshot(Find(listing, "frmHelp"), "help");

    EXPECT_TRUE(QFile::exists(":/sounds/invalid.wav"));
    // The name is written in other capitals than the resource above. The test only asks that
    // playing it raises no error, whether or not the machine can make a sound.
    Speaker().Play("InValid.wav");
}

}  // namespace
}  // namespace korvel
