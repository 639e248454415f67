/*
 * Drives the main window as a user and as other windows would: by keys, clicks and menu choices,
 * and by messages posted to its queue. The fixture fills a database with two customers and three
 * real job files, and registers handlers for the windows that the main window asks for, so that a
 * request is recorded instead of opening the real thing. A test sets settings, flags or further
 * handlers, calls Start, acts, and then compares the recorded openings, messages and boxes with
 * what the database, the settings and the scratch folder hold. Expected boxes are announced
 * through prompts before the action that raises them. The context is shared between test and
 * window, so a role or folder set there is seen by the window, though its menus follow only after
 * ApplyRoleVisibility.
 */
#include "mainwindow/ui/main/main_window.h"

#include <gmock/gmock.h>

#include <QTest>

#include "core/current_customer.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/requests/branch_windows.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/choose_folder.h"
#include "core/requests/choose_job_customer.h"
#include "core/requests/convert_cad_file.h"
#include "core/requests/cover_sheets.h"
#include "core/requests/entry_aids.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/requests/hanger_printout.h"
#include "core/requests/label_defaults.h"
#include "core/requests/open_bundling.h"
#include "core/requests/shop_windows.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/printers.h"
#include "kit/scratch_folder.h"
#include "kit/secure_server.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "mainwindow/startup/startup_steps.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Takes the place of a listing for the main window. It has a real mailbox on the shared queue, so
// messages reach it by the same way as a listing's, but what arrives goes to the callbacks of the
// test. It reports its job as unchanged, so closing it has nothing to save.
class ListeningListing : public ListingWindow {
public:
    // The counter is taken by reference and must outlive the listing; the callbacks are moved in
    // and belong to it.
    ListeningListing(MessageQueue& queue, std::function<void(ListingMessage, const MessageArgs&)> hear,
                     std::function<void()> front, int& materialMarks)
        : mailbox_(queue, std::move(hear)), front_(std::move(front)), materialMarks_(materialMarks) {}
    // The main window posts to this address; a message is heard only when the queue is drained,
    // not at the time of posting.
    Address<ListingMessage> Messages() const override { return mailbox_; }
    void BringToFront() override { front_(); }
    void Close() override {}
    bool JobChanged() const override { return false; }
    // Called directly and not through the mailbox, so the count rises without a line in the
    // fixture's heard list.
    void SetMaterialChanged() override { ++materialMarks_; }

private:
    Mailbox<ListingMessage> mailbox_;
    std::function<void()> front_;
    // One counter serves all listings of a test: two open listings told once each make 2.
    int& materialMarks_;
};

// Keeps what the handlers record and owns the window under test. Tests depend on the fixed
// numbering of the rows made in the constructor: customer 1 is Acme Fire with jobs 1 (Mill) and 2
// (Café Ünter), customer 2 is InBox with job 3 (Depot).
class MainWindowTest : public ShopTest {
protected:
    // Only prepares the data and the handlers; the window is made by Start, so a test can still
    // change the database, the settings or a handler before the window reads them.
    MainWindowTest() {
        // Answers each request to open a job with a ListeningListing, and notes the job's name and
        // the index under which the main window keeps the listing.
        context.windows.Provide<OpenListing>([this](const OpenListing& request) {
            opened << ExtractNamePart(request.jobPath);
            lastIndex = request.index;
            // A window opened from a listing beside the first one gets " (2)" after its name, so
            // that two windows on the same job can be told apart in heard and fronts.
            const QString name = opened.last() + (request.marks.fromListing ? " (2)" : "");
            // The name is captured by value, because opened goes on growing while the listing
            // lives.
            return std::make_unique<ListeningListing>(
                messages,
                [this, name](ListingMessage message, const MessageArgs& args) {
                    // Writes the message number in hexadecimal without a prefix, then the first
                    // argument: message 0x48c with first argument 1 sent to Depot.job gives
                    // "Depot.job 48c 1".
                    heard << QString("%1 %2 %3").arg(name).arg(static_cast<int>(message), 0, 16).arg(args.first);
                },
                [this, name] { fronts << name; }, materialMarks);
        });
        // The choice is handed back through the shared context and not as a return value, so the
        // handler sets the current customer itself, as a user's pick would.
        context.windows.Provide<ChooseCustomer>([this](const ChooseCustomer& request) {
            customerAsks.push_back(request.nameFirstCustomer);
            context.customer.currentCustID = customerToChoose;
        });
        // The order of the two inserts gives Acme Fire the ID 1 and InBox the ID 2, which the
        // AddJob calls below and customerToChoose count on.
        Files().ExecuteScript("INSERT INTO Cust (Name) VALUES ('Acme Fire'); INSERT INTO Cust (Name) VALUES ('InBox')");
        AddJob("Mill.job", 1);
        AddJob("Café Ünter.job", 1);
        AddJob("Depot.job", 2);
        // Makes Acme Fire the customer with which the window starts, unless a job named on the
        // command line belongs to another.
        settings.WriteInteger("Settings", "CustID", 1);
    }

    Connection& Files() { return *db.Files().files; }

    // Makes both halves of a job: the file on disk, from the template, and its row in the list.
    // The folder is stored in the row in the form of folder.Path, and the job ID is "ID-" and the
    // file name. A failed ASSERT leaves only this function, so the row is then missing but the
    // test goes on.
    void AddJob(const QString& name, int custID) {
        ASSERT_TRUE(CreateNewJob(db, folder.Path(name)));
        Files().Execute(
            "INSERT INTO File (CustID, Name, Location, JobID, Modified) VALUES (?, ?, ?, ?, #1/2/2026 3:04:05 PM#)",
            {custID, name, folder.Path(), "ID-" + name});
    }

    // Starts the program's main window as a fresh run would, and returns once it is active and its
    // queue is empty. It may be called again in the same test; references to the earlier window
    // must not be used after that, as it is destroyed here.
    TfrmMain& Start(const QStringList& arguments = {}) {
        // The old window goes before the preparation of the new one, so the two are never alive
        // together on the same context.
        window.reset();
        // Flags belong to one run of the program, so a second start must not inherit them from the
        // first.
        context.flags = {};
        // value() throws when the preparation yields nothing, so a start that was refused ends the
        // test here and does not go on without a window.
        window.emplace(db, PrepareMainWindow(context, arguments).value()).Start();
        ShowActive(*window);
        Drain();
        Settle();
        return *window;
    }

    // Sends a message as another window would and drains the queue, so its effects can be checked
    // as soon as this returns.
    void Post(MainMessage message, const MessageArgs& args = {}) {
        context.mainWindow.Post(message, args);
        Drain();
    }

    Grid& Jobs() { return Find<Grid>(*window, "grdFiles"); }
    // The names as shown from top to bottom, so comparing them checks the sort order as well as
    // the contents.
    QStringList Listed() { return ColumnTexts(Jobs(), "colFileFileName"); }
    // Reads the ID from the database and not from the grid, to see what was really stored.
    QString JobIDOf(const QString& name) {
        return Files().Scalar("SELECT JobID FROM File WHERE Name = ?", {name}).ToText();
    }

    // File names without folder in the order of opening; a job that is only brought to the front
    // adds nothing here.
    QStringList opened;
    // Messages in the order of their arrival, in the form written by the OpenListing handler.
    QStringList heard;
    QStringList fronts;
    // Index of the listing opened last, which tests send back as the first argument of messages
    // that concern that listing; -1 until one opens.
    int lastIndex = -1;
    int materialMarks = 0;  ///< Of all the listings together.
    // 2 is InBox, so a test that just clicks the customer button changes to it.
    int customerToChoose = 2;
    std::vector<bool> customerAsks;  ///< Whether each showing of the customers was to name the first one.
    // Declared last and so destroyed first: the handlers that the window can still call while
    // closing write to the members above.
    std::optional<TfrmMain> window;
};

TEST_F(MainWindowTest, ListsTheCustomersJobsAndOpensOneFromTheKeyboard) {
    // Only Mill.job, row 1, is marked as transferred, so the label that names the receiver must
    // come and go with the selected row.
    Files().Execute(
        "UPDATE File SET Transferred = True, TransferDate = #1/3/2026#, TransferredTo = 'Pat' WHERE FileID = 1");
    TfrmMain& main = Start();
    EXPECT_EQ(TextOf(main, "lblCustomer"), "Files logged for Customer: Acme Fire");
    EXPECT_THAT(Listed(), ElementsAre("Café Ünter.job", "Mill.job"));
    // The stored value has a time of day as well, 1/2/2026 3:04:05 PM; two slashes and no colon
    // show that the column gives the date alone.
    EXPECT_THAT(ColumnTexts(Jobs(), "colFileModified"),
                testing::Each(testing::ResultOf(
                    [](const QString& text) { return text.count('/') == 2 && !text.contains(':'); }, true)));
    EXPECT_EQ(TextOf(main, "lblTransferredTo"), "TO: Pat");
    EXPECT_TRUE(IsWholeAndReadable(main));
    Screenshot(main, "main_window");

    // Typing searches the list by name and moves to Café Ünter.job, which was not transferred, so
    // the label disappears.
    Type("ca");
    EXPECT_FALSE(CanSee(main, "lblTransferredTo"));
    prompts.ExpectInput("Description for file Café", "Kitchen");
    Choose(main, "PopUpFilesEditDescription");
    // A release of Return without its press reaches the list when the key was pressed in a box
    // that has just closed. It must not open the job, or accepting the description with Enter
    // would open it too.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, {});
    QCoreApplication::sendEvent(&Jobs(), &release);
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_THAT(ColumnTexts(Jobs(), "colFileDesc"), ElementsAre("Kitchen", ""));

    Type("{Enter}");
    EXPECT_THAT(opened, ElementsAre("Café Ünter.job"));

    // Ctrl adds Mill.job to the highlighted Café Ünter.job. Renaming needs a single job, while
    // deleting can take several.
    ClickCell(Jobs(), 1, "colFileDesc", Qt::ControlModifier);
    EXPECT_FALSE(CanUse(main, "PopUpFilesRename"));
    EXPECT_TRUE(CanUse(main, "PopUpFilesDelete"));
}

TEST_F(MainWindowTest, AConvertedJobOpensAsANewJobThatWasImported) {
    // The conversion makes its job from the template, as a new job is made.
    context.windows.Provide<ConvertCadFile>([this](const ConvertCadFile&) {
        const QString path = folder.Path("Converted.job");
        // An empty path tells the main window that no job was made.
        return CreateNewJob(db, path) ? path : QString();
    });
    std::vector<ListingMarks> marks;
    // Provided again before Start so that this handler, which also keeps the marks, answers in
    // place of the fixture's.
    context.windows.Provide<OpenListing>([&](const OpenListing& request) {
        opened << ExtractNamePart(request.jobPath);
        marks.push_back(request.marks);
        return std::make_unique<ListeningListing>(
            messages, [](ListingMessage, const MessageArgs&) {}, [] {}, materialMarks);
    });
    TfrmMain& main = Start();
    Click(main, "btnImport");
    EXPECT_THAT(opened, ElementsAre("Converted.job"));
    ASSERT_EQ(marks.size(), 1U);
    // New: the listing shows the customer's instructions with its first header.
    EXPECT_TRUE(marks[0].newJob);
    EXPECT_TRUE(marks[0].imported);
    // The converted job has no row of its own from the test; the main window must have added it
    // under the current customer.
    EXPECT_THAT(Listed(), testing::Contains("Converted.job"));
}

// Jobs travel between installations with their folders in stored form; the list shows them as the desktop does.
TEST_F(MainWindowTest, TheJobListShowsEachFolderAsTheDesktopKnowsIt) {
    Start();
    // The row keeps the stored form of the path, and only the column shows the local form; writing
    // the local form back would make the row useless elsewhere.
    EXPECT_EQ(Files().Scalar("SELECT Location FROM File WHERE Name = 'Mill.job'").ToText(), folder.Path());
    EXPECT_THAT(ColumnTexts(Jobs(), "colFileLocation"), testing::Each(folder.Local()));
}

TEST_F(MainWindowTest, TypingInTheListAfterAListingWasOpenStartsANewSearch) {
    TfrmMain& main = Start();
    Type("ca{Enter}");
    EXPECT_THAT(opened, ElementsAre("Café Ünter.job"));
    // A window that takes the activation away and gives it back, as an open listing does. Without
    // a new search the next letter would be added to the old ones, giving "cam", which fits none
    // of the jobs.
    ToolWindow listing("frmListing", "Listing", WindowKind::Main);
    ShowActive(listing);
    listing.hide();
    ShowActive(main);

    Type("m{Enter}");
    EXPECT_THAT(opened, ElementsAre("Café Ünter.job", "Mill.job"));
}

TEST_F(MainWindowTest, EnterOnAJobThatIsNotThereAnswersNoToMakingOrForgettingIt) {
    Start();
    // The row stays while its file is gone, so Enter finds a listed job that it cannot open.
    ASSERT_TRUE(DeleteFile(folder.Path("Mill.job")));
    // The second question follows only because the first is answered No: the program first offers
    // to make the job, then to drop it from the list.
    prompts.Expect("as NEW?", Answer::No).Expect("DELETE?", Answer::No);
    Type("m{Enter}");
    ASSERT_EQ(prompts.shown.size(), 2u);
    for (const MessageBox& box : prompts.shown) {
        EXPECT_EQ(box.buttons, Buttons::YesNo);
        // Buttons count from 0, so 1 is No; Enter pressed once too often then neither makes a job
        // nor removes one.
        EXPECT_EQ(box.defaultButton, 1) << box.caption.toStdString();
    }
    EXPECT_FALSE(FileExists(folder.Path("Mill.job")));
    EXPECT_THAT(Listed(), ElementsAre("Café Ünter.job", "Mill.job"));
    EXPECT_THAT(opened, IsEmpty());
}

TEST_F(MainWindowTest, ShowsALongCustomerNameWhole) {
    // The name is 22 characters with its space, eleven times over and trimmed: 241 characters, too
    // long for a single line of the label.
    const QString name = QString("Sprinkler Fabrication ").repeated(11).trimmed();
    Files().Execute("UPDATE Cust SET Name = ? WHERE CustID = 1", {name});
    TfrmMain& main = Start();
    const auto& label = Find<QLabel>(main, "lblCustomer");
    EXPECT_EQ(label.text(), "Files logged for Customer: " + name);
    // More than two lines high means that the label wrapped and grew, and did not cut the name
    // off.
    EXPECT_GT(label.height(), 2 * label.fontMetrics().height());
    EXPECT_TRUE(IsWholeAndReadable(main));
}

TEST_F(MainWindowTest, NoJobIsAddedToTheInboxAndAnEmptyListOffersNothingToSelect) {
    // Takes Depot.job out of InBox, which is the customer that the fixture's handler chooses on
    // the click below, so the list becomes empty.
    Files().Execute("DELETE FROM File WHERE CustID = 2");
    TfrmMain& main = Start();
    Click(main, "btnCustomer");
    EXPECT_THAT(Listed(), IsEmpty());
    for (const char* name : {"btnAdd", "btnSelect", "btnDelete", "mnuFileRename"})
        EXPECT_FALSE(CanUse(main, name)) << name;
    // The keys reach the grid by another way than the disabled buttons, so they have to cope with
    // the missing row themselves. No box is expected.
    Type("+{Enter}{Del}");
    Drain();
}

// A row whose highlight was taken off with Ctrl is still the one the Delete key is aimed at.
TEST_F(MainWindowTest, DeleteRemovesTheFocusedJobWhenNoRowIsHighlighted) {
    Start();
    ClickCell(Jobs(), 1, "colFileDesc");
    // The second click, with Ctrl, takes off the highlight that the first one set; the focus stays
    // on Mill.job.
    ClickCell(Jobs(), 1, "colFileDesc", Qt::ControlModifier);
    // Makes sure the test is about the focused row; with a row still highlighted it would prove
    // nothing.
    ASSERT_EQ(Jobs().Selection().Count(), 0);
    // Removing the row and destroying the file are separate questions, so Yes and then No must
    // leave the file on disk.
    prompts.Expect("remove Mill.job from the list?", Answer::Yes).Expect("Destroy the actual Mill.job", Answer::No);
    Type("{Del}");
    Drain();
    EXPECT_THAT(Listed(), ElementsAre("Café Ünter.job"));
    EXPECT_TRUE(FileExists(folder.Path("Mill.job")));
    // A key pressed too soon answers No to either question.
    ASSERT_EQ(prompts.shown.size(), 2U);
    for (const MessageBox& box : prompts.shown)
        EXPECT_EQ(box.defaultButton, 1) << box.text.toStdString();
}

TEST_F(MainWindowTest, ComesBackAsItWasLeft) {
    TfrmMain& main = Start();
    main.resize(760, 420);
    // The list starts sorted upwards by name, so one click on that header turns the order round:
    // Mill.job before Café Ünter.job.
    ClickHeader(Jobs(), "colFileFileName");
    ClickCell(Jobs(), 2, "colFileDesc");
    Choose(main, "mnuFileShowBackupdata");
    // Leaving by the menu is what stores the size, the order, the current row and the columns for
    // the next start.
    Choose(main, "mnuFileExit");
    EXPECT_FALSE(main.isVisible());

    // Empties what the context still holds in memory, so whatever comes back below must have been
    // read from storage.
    context.preferences = {};
    context.customer = {};
    EXPECT_EQ(Start().size(), QSize(760, 420));
    EXPECT_THAT(Listed(), ElementsAre("Mill.job", "Café Ünter.job"));
    EXPECT_EQ(window->Desk().list.Current().fileID, 2);
    EXPECT_TRUE(Jobs().Level().FindColumn("colBackupDate")->visible);
}

// The focus stays at the place of the row that went, so the user goes on with the job that took it.
TEST_F(MainWindowTest, AJobMovedToAnotherCustomerLeavesTheFocusWhereItWas) {
    // Four jobs are needed so that the moved one has neighbours on both sides. Sorted by name they
    // are Café Ünter, Dock, Mill and Yard; Dock goes, and the focus is then on Mill.
    AddJob("Dock.job", 1);
    AddJob("Yard.job", 1);
    context.windows.Provide<ChooseJobCustomer>([](const ChooseJobCustomer&) { return std::optional(2); });
    TfrmMain& main = Start();
    const QStringList before = Listed();
    ASSERT_EQ(before.size(), 4);
    // The row is looked up by its name because the grid is clicked by FileID, which does not
    // follow the sort order.
    ClickCell(Jobs(), Files().Scalar("SELECT FileID FROM File WHERE Name = ?", {before[1]}).ToInt(), "colFileDesc");
    Choose(main, "mnuFileMoveToCustomer");
    // The order of the remaining jobs must stay the same, or checking the row after the moved one
    // would mean nothing.
    EXPECT_EQ(Listed(), QStringList({before[0], before[2], before[3]}));
    EXPECT_EQ(window->Desk().list.Current().name, before[2]);
}

// Here two names that differ only in their letters' case are two files, and so two jobs.
TEST_F(MainWindowTest, AJobBesideANamesakeInOtherCapitalsOpensAWindowOfItsOwn) {
    // Needs a file system that keeps names apart by case. On one that does not, the copy fails,
    // since QFile::copy does not overwrite, and the test stops here.
    ASSERT_TRUE(QFile::copy(folder.Local("Mill.job"), QDir(folder.Local()).filePath("MILL.job")));
    Files().Execute("INSERT INTO File (CustID, Name, Location, JobID) VALUES (1, 'MILL.job', ?, 'ID-MILL')",
                    {folder.Path()});
    Start();
    const int other = Files().Scalar("SELECT MAX(FileID) FROM File").ToInt();
    // The first job is visited twice. Its second visit must find the window already open: two
    // openings in all, but three times to the front.
    for (const int fileID : {1, other, 1}) {
        ClickCell(Jobs(), fileID, "colFileDesc");
        Type("{Enter}");
        Drain();
    }
    EXPECT_THAT(opened, ElementsAre("Mill.job", "MILL.job"));
    EXPECT_THAT(fronts, ElementsAre("Mill.job", "MILL.job", "Mill.job"));
}

TEST_F(MainWindowTest, OpensANamedJobOnceUnderWhicheverCustomerHasIt) {
    // A job named on the command line decides the customer: Depot.job belongs to InBox, so that
    // one is shown although the settings name Acme Fire.
    TfrmMain& main = Start({folder.Path("Depot.job")});
    EXPECT_EQ(TextOf(main, "lblCustomer"), "Files logged for Customer: InBox");
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Café Ünter.job")});
    EXPECT_THAT(opened, ElementsAre("Depot.job", "Café Ünter.job"));

    // The first argument is the customer and the second the value. Customer 2 has only Depot.job
    // open, which hears 1 as its first argument; Café Ünter.job belongs to customer 1 and hears
    // nothing.
    Post(MainMessage::CustomerNippleMakeOnChanged, {2, 1});
    // This one concerns every job, so both listings hear it, in the order of their opening.
    Post(MainMessage::TenKeyChanged);
    EXPECT_THAT(heard, ElementsAre("Depot.job 48c 1", "Depot.job 449 0", "Café Ünter.job 449 0"));
}

// The customer's own folder for new jobs holds only while it is the current customer.
TEST_F(MainWindowTest, ANamedJobOfAnotherCustomerTakesNoFolderFromTheOneBefore) {
    // The folder is stored without a backslash at its end and comes back with one; paths are built
    // by adding a name to it.
    Files().Execute("UPDATE Cust SET SetAddFolder = True, AddFolder = ? WHERE CustID = 1", {folder.Path("Acme")});
    Files().Execute("INSERT INTO Cust (Name) VALUES ('Brook')");
    // Brook is the third customer inserted and so has the ID 3.
    AddJob("Brook.job", 3);
    TfrmMain& main = Start();
    EXPECT_EQ(context.folders.jobsFolder, folder.Path("Acme\\"));

    // Opening the job changes the customer as a side effect. The folder has to be worked out again
    // on this way too, not only when the user picks a customer.
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Brook.job")});
    EXPECT_EQ(TextOf(main, "lblCustomer"), "Files logged for Customer: Brook");
    EXPECT_EQ(context.folders.jobsFolder, folder.Path("Jobs Folder\\"));
}

TEST_F(MainWindowTest, OnlyTheFirstStartAsksForTheFirstCustomersName) {
    Files().ExecuteScript("DELETE FROM File; DELETE FROM Cust");
    // 0 names no customer, so the user leaves the choice without one; the program then has to show
    // a customer that it made itself.
    customerToChoose = 0;
    Start();
    EXPECT_THAT(customerAsks, ElementsAre(true));
    EXPECT_EQ(TextOf(*window, "lblCustomer"), "Files logged for Customer: Your Company Name");

    // A job named at a later start is registered under a customer that the user picks, not names.
    window.reset();
    ASSERT_TRUE(CreateNewJob(db, folder.Path("Annex.job")));
    // The ID is looked up and not assumed, since earlier customers were deleted and the new one
    // need not be number 1.
    customerToChoose = Files().Scalar("SELECT MIN(CustID) FROM Cust").ToInt();
    Start({folder.Path("Annex.job")});
    // The later start asks again, as Annex.job has no row and so no customer, but without the
    // request to name the first one.
    EXPECT_THAT(customerAsks, ElementsAre(true, false));
    EXPECT_THAT(opened, ElementsAre("Annex.job"));
}

TEST_F(MainWindowTest, ASecondStartBringsBackTheWindowWithTheDialogThatWaitsForAnAnswer) {
    Start();
    ToolWindow question("frmQuestion", "Customers");
    // Must be set up before ShowModal, which does not return until the dialog is finished; the
    // body runs from within the dialog's own event loop.
    const WhenModal waiting("frmQuestion", [&](QWidget& dialog) {
        // Both windows are minimised, as the user may leave them. Bringing back the main window
        // alone would leave it blocked by a dialog that nobody sees.
        window->showMinimized();
        dialog.showMinimized();
        Settle();
        Post(MainMessage::ComeToFront);
        Settle();
        EXPECT_FALSE(window->isMinimized());
        EXPECT_FALSE(dialog.isMinimized());
        EXPECT_TRUE(dialog.isVisible());
        // The dialog has to end up in front, since the main window takes no input while the dialog
        // is modal.
        EXPECT_EQ(FrontWindow(), &dialog);
        // Ends the dialog and so lets ShowModal return; without it the test would hang.
        question.Finish(Answer::Cancel);
    });
    question.ShowModal();
}

TEST_F(MainWindowTest, AReportThatNoProgramOnTheDesktopCanShowIsNamed) {
    Start();
    // The report must exist as a file, and its path goes through the shared context because the
    // message carries none.
    context.output.reportPdfFile = folder.Write("Mill_Tally.pdf", "%PDF-1.4");
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("FILE CREATED");
    Post(MainMessage::OpenReportPdf);
    EXPECT_EQ(launcher.opened, QStringList{context.output.reportPdfFile});
    ASSERT_FALSE(prompts.shown.empty());
    // The path in the box is in local form, the one under which the user can find the file.
    EXPECT_EQ(prompts.shown.back().text,
              "File: \r\n" + LocalPath(context.output.reportPdfFile) + "\r\nhas been created");

    // With a program to show it the report opens without a word: the launcher is asked a second
    // time, and no second box is expected.
    launcher.status = LaunchStatus::Started;
    Post(MainMessage::OpenReportPdf);
    EXPECT_EQ(launcher.opened.size(), 2);
}

TEST_F(MainWindowTest, ALogThatNoProgramOnTheDesktopCanShowIsNamed) {
    context.roles.adminMode = true;
    settings.WriteString("Settings", "UserName", "Pat");
    TfrmMain& main = Start();
    prompts.Expect("Logging in progress");
    // The same menu item starts the log and, chosen again, ends it and offers to show it.
    Choose(main, "mnuAdminStartlogging");
    // Set between the two choices, so that it is the showing of the finished log that fails.
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("Do you wish to view the new log file?", Answer::Yes).Expect("FILE CREATED");
    Choose(main, "mnuAdminStartlogging");
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text,
              "File: \r\n" + LocalPath(context.timeLogs.userTimeLogPath) + "\r\nhas been created");
}

TEST_F(MainWindowTest, AJobOpenedAgainComesToTheFrontAndItsSecondWindowHearsWhatTheFirstWrites) {
    Start();
    Type("mi{Enter}");
    // The same row again, and then the same job by its path: either way the open window comes
    // forward, and a second one must not appear.
    Type("{Enter}");
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Mill.job")});
    EXPECT_THAT(opened, ElementsAre("Mill.job"));
    EXPECT_THAT(fronts, ElementsAre("Mill.job", "Mill.job", "Mill.job"));

    // The listing's own "Open job in another window".
    Post(MainMessage::OpenSelectedJob, {0});
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Café Ünter.job")});
    EXPECT_THAT(opened, ElementsAre("Mill.job", "Mill.job", "Café Ünter.job"));
    // Drops whatever the openings caused, so only the news of writing is compared.
    heard.clear();
    // The argument is the listing that wrote. Writer 1 is heard by 0 and writer 0 by 1, so neither
    // hears itself, and writer 2 has no other window on its job and is heard by none.
    for (const int writer : {1, 0, 2})
        Post(MainMessage::JobWritten, {writer});
    EXPECT_THAT(heard, ElementsAre("Mill.job 4ca 0", "Mill.job (2) 4ca 0"));
}

TEST_F(MainWindowTest, AskedToBringAJobWindowForwardItBringsThatOneOrTheLastOpenedAndNothingWhenNoneIsOpen) {
    Start();
    // -1 asks for the job opened last; with no job open there is nothing to bring forward and
    // nothing may happen.
    Post(MainMessage::BringJobWindowToFront, {-1});
    EXPECT_THAT(fronts, IsEmpty());
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Mill.job")});
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Café Ünter.job")});
    // Each opening also brings its window to the front, so those entries are removed before the
    // requests are tested.
    fronts.clear();
    Post(MainMessage::BringJobWindowToFront, {-1});
    Post(MainMessage::BringJobWindowToFront, {0});
    // No listing has the index 7; the request is passed over and does not fall back to the last
    // one.
    Post(MainMessage::BringJobWindowToFront, {7});
    EXPECT_THAT(fronts, ElementsAre("Café Ünter.job", "Mill.job"));
}

// A catalogue window that changed nothing only has the listings look again; one that did has the catalogue read anew.
TEST_F(MainWindowTest, MaterialNewsReachesEveryListingAndRereadsTheCatalogueOnlyWhenItChanged) {
    Start();
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Mill.job")});
    Post(MainMessage::OpenJobPath, {.text = folder.Path("Café Ünter.job")});
    const int version = context.program.matlAdminVersion;
    // Changes the stored version over a second connection, behind the back of the program. From
    // now on the version in the context shows whether the catalogue was read again.
    Connection(db.Files().matl->Path()).Execute("UPDATE System SET AdminVersion = ?", {version + 1});

    // 0 means that nothing was changed: both listings are marked, making 2, but the version in
    // memory stays the old one.
    Post(MainMessage::MaterialChanged, {0});
    EXPECT_EQ(materialMarks, 2);
    EXPECT_EQ(context.program.matlAdminVersion, version);
    // 1 means a change: both are marked again, making 4, and the new version is read.
    Post(MainMessage::MaterialChanged, {1});
    EXPECT_EQ(materialMarks, 4);
    EXPECT_EQ(context.program.matlAdminVersion, version + 1);
}

TEST_F(MainWindowTest, ACopyOfTheTranslationFileMadeInItsChoiceOpensInTheEditor) {
    // Here the real import window answers the request, because the copy is made inside it. cref
    // keeps it on the fixture's context; bind_front alone would copy its argument.
    context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
    QStringList edited;
    context.windows.Provide<EditHtjFile>([&](auto) { edited << context.folders.htjFileName; });
    folder.Write("Korvel.htj", "table");
    context.folders.htjFolder = folder.Path();
    context.folders.htjFileName = "Korvel.htj";
    TfrmMain& main = Start();
    // The name is typed without an extension; the file made from it and the stored setting both
    // end in .htj.
    prompts.ExpectInput("New File Name", "Shop2");
    // Waits for the import window to become modal and presses its button from inside; it must
    // exist before Choose, which blocks until that window closes.
    const WhenModal choice("frmImport", [](QWidget& dialog) { Click(dialog, "btnCopy"); });
    Choose(main, "mnuOptionsHTJSelectHTJfile");
    Drain();
    EXPECT_EQ(folder.Read("Shop2.htj"), "table");
    EXPECT_THAT(edited, ElementsAre("Shop2.htj"));
    EXPECT_EQ(settings.ReadString("HTJSettings", "HTJFile"), "Shop2.htj");
}

TEST_F(MainWindowTest, ChecksOneUnlistedJobForTheJobLogAndEnds) {
    ASSERT_TRUE(CreateNewJob(db, folder.Path("Unlisted.job")));
    // The words before the path make this a run for a single job: it is opened although the list
    // has no row for it, and the program ends when that job is released.
    TfrmMain& main = Start({"REZURECK", "7", "ID-X", "ParamBeforeJob", folder.Path("Unlisted.job")});
    EXPECT_THAT(opened, ElementsAre("Unlisted.job"));
    Post(MainMessage::SaveNewJobId, {lastIndex, 0, "NEW"});
    // An ID sent for a job without a row must not create one; nothing with that ID may be in the
    // table.
    EXPECT_FALSE(Files().QueryFirst("SELECT * FROM File WHERE JobID = 'NEW'"));
    // Comes last, since releasing the only listing of such a run closes the main window.
    Post(MainMessage::ListingReleased, {lastIndex});
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWindowTest, TheJobLogsNameNeverCostsAJob) {
    Start();
    const auto rename = [&](const QString& name) {
        // The text of the message holds two parts divided by a line break: the new file name, then
        // the ID that the log gives to the job.
        Post(MainMessage::ApplyRezUreRename, {lastIndex, 0, name + "\nLOG-1"});
    };
    // A file with this ending shows that another user has the job of that name, so the name is
    // taken even though Away.job itself is not in the folder.
    folder.Write("Away.job.CheckedOut", "Another user's job");
    // In turn: the name of an existing job, of one checked out, a name that leads out of the
    // folder, and no name at all. Each must leave Mill.job where it is.
    for (const char* refused : {"Depot.job", "Away.job", "..\\Out.job", ""}) {
        // Opens the current job, Mill.job, afresh before each attempt, so that lastIndex points to
        // its listing.
        Click(*window, "btnSelect");
        prompts.Expect("Manual change required");
        rename(refused);
        EXPECT_TRUE(folder.Has("Mill.job"));
    }
    Click(*window, "btnSelect");
    Post(MainMessage::SaveNewJobId, {lastIndex, 0, "NEW"});
    EXPECT_EQ(JobIDOf("Mill.job"), "NEW");
    // The name it already has is no clash with itself: no box is expected, and the file must
    // survive a rename onto itself.
    rename("Mill.job");
    EXPECT_TRUE(folder.Has("Mill.job"));

    // A free name goes through: the file and the row change together, the ID becomes the part
    // after the line break, and the job opens again under its new name.
    rename("Mill 2.job");
    EXPECT_FALSE(folder.Has("Mill.job"));
    EXPECT_THAT(Listed(), ElementsAre("Café Ünter.job", "Mill 2.job"));
    EXPECT_EQ(JobIDOf("Mill 2.job"), "LOG-1");
    EXPECT_EQ(opened.last(), "Mill 2.job");
}

TEST_F(MainWindowTest, ShowsEachRoleItsOwnCommands) {
    context.windows.Provide<EditBranches>([](auto) {});
    context.windows.Provide<EditLocations>([](auto) {});
    TfrmMain& main = Start();
    // Gives those of the four commands that can be seen, in the order of the array, so one
    // comparison checks both what is shown and what is hidden.
    const auto seen = [&] {
        QStringList names;
        for (const char* name :
             {"lblAdmin", "mnuAdminBranches", "mnuOptionsZazAdiziFolderdefault", "mnuOptionsVirtualized"}) {
            if (CanSee(main, name))
                names << name;
        }
        return names;
    };
    EXPECT_THAT(seen(), IsEmpty());

    prompts.ExpectInput("Enter Code:", "2501userok").Expect("Code accepted.");
    Choose(main, "mnuHelpCode");
    EXPECT_EQ(TextOf(main, "lblAdmin"), "2501");
    // The code opens the menu of the location, not the rights of a manager, so this command stays
    // hidden.
    EXPECT_FALSE(CanSee(main, "mnuAdminBranches"));

    // Changing the context does not touch the menus by itself; that is why ApplyRoleVisibility
    // follows.
    context.roles.managerMode = context.folders.sharedExe = true;
    main.ApplyRoleVisibility();
    EXPECT_THAT(seen(), ElementsAre("lblAdmin", "mnuAdminBranches", "mnuOptionsZazAdiziFolderdefault"));
    EXPECT_EQ(TextOf(main, "lblVersion"), "Version: 1.0.0  (Manager user)  Shared EXE");
    prompts.Expect("TEMPORARY CHANGE");
    Choose(main, "mnuAdminBranches");
    Choose(main, "mnuLocationsZazAdizi");
    // This choice hides the folder command at once, without a call of ApplyRoleVisibility from
    // here.
    EXPECT_FALSE(CanSee(main, "mnuOptionsZazAdiziFolderdefault"));
}

// The role is kept in the user's own settings, so it lasts for that user until the item is unticked.
TEST_F(MainWindowTest, AnAdministratorStaysOneForTheNextStartUntilTheItemIsUnticked) {
    // Goes through window each time, because Start destroys the old window and builds another. The
    // roles are cleared in between, so only the settings can bring the role back.
    const auto restart = [this] {
        Choose(*window, "mnuFileExit");
        context.roles = {};
        return TextOf(Start(), "lblVersion");
    };
    // The shipped settings file is copied to the test's folder and then loaded, so that the
    // context holds the site's own values before the window starts.
    folder.Write("Korvel.ini", ReadFileBytes(ShippedFolder() + "Korvel.ini"));
    LoadSiteSettings(context);
    settings.WriteString("Settings", "UserName", "Pat");
    TfrmMain& main = Start();
    prompts.ExpectInput("Administrators Password", "plimb7");
    Choose(main, "mnuOptionsAdmin");
    EXPECT_THAT(TextOf(main, "lblVersion"), HasText("(Admin user)"));
    EXPECT_THAT(restart(), HasText("(Admin user)"));
    // The item must also show its tick again, since choosing it toggles the role: the next choice
    // is then the one that gives it up.
    EXPECT_TRUE(window->findChild<QAction*>("mnuOptionsAdmin")->isChecked());

    Choose(*window, "mnuOptionsAdmin");
    EXPECT_THAT(restart(), testing::Not(HasText("Admin")));
    EXPECT_FALSE(context.roles.HasRole());
}

// Bin locations are the shop's own, and NAP labels an administrator's: the outputs follow the role of the moment.
TEST_F(MainWindowTest, ReportOptionsThatNeedARoleFollowItWhenItIsTakenOrGivenUp) {
    folder.Write("Korvel.ini", ReadFileBytes(ShippedFolder() + "Korvel.ini"));
    LoadSiteSettings(context);
    // The options are wanted by the settings from the start, so what the test sees change is the
    // role alone.
    for (const char* name : {"IncludeBinLocations", "BinAltShow", "LabelLBLNap", "NapWeldFab"})
        settings.WriteBool("Settings", name, true);
    TfrmMain& main = Start();
    // A reference, so that rights reads the options as they are at each call and not as they were
    // after the start.
    const ReportOptions& inForce = context.report;
    const auto rights = [&] {
        // napCutList has no setting written above and yet follows the role like the others.
        return std::vector{inForce.includeBinLocations, inForce.binAltShow, inForce.labelLBLNap, inForce.napCutList,
                           inForce.napWeldFab};
    };
    EXPECT_THAT(rights(), testing::Each(false));

    prompts.ExpectInput("Administrators Password", "plimb7");
    Choose(main, "mnuOptionsAdmin");
    EXPECT_THAT(rights(), testing::Each(true));
    // The same item chosen again gives the role up, without a password, and the options go with it
    // at once.
    Choose(main, "mnuOptionsAdmin");
    EXPECT_THAT(rights(), testing::Each(false));

    prompts.ExpectInput("Managers Password", "tovrelk4");
    Choose(main, "mnuOptionsManager");
    // A manager gets the first two, the bin locations, while the three that concern NAP stay off.
    EXPECT_THAT(rights(), ElementsAre(true, true, false, false, false));
}

TEST_F(MainWindowTest, OffersTheSpreadsheetCommandsToThoseInChargeAndTheAlternatePartNumbersTo2501) {
    QStringList asked;
    context.windows.Provide<ImportErpWorkbook>([&](const ImportErpWorkbook& request) {
        asked << request.mode;
        return ImportErpWorkbook::Counts{};
    });
    context.windows.Provide<ExportBrennicLabor>([&](auto) { asked << "labor"; });
    context.windows.Provide<ExportLaborUnits>([&](auto) { asked << "units"; });
    context.windows.Provide<EditAlternateBrennic>([&](auto) { asked << "alternates"; });
    TfrmMain& main = Start();
    const char* const populate[] = {"mnuAdminPopulateXLSwithBrennicSelect", "mnuAdminPopulateXLSwithLaborBrennicvalues",
                                    "mnuAdminPopulateXLSwithLaborUnits"};
    EXPECT_FALSE(CanSee(main, "mnuAdminAlternativeBrennicPartNumbers"));

    // The flag file stands for the location. It brings the alternate part numbers, with a warning,
    // but none of the three spreadsheet commands.
    CreateFlagFile(FlagFile::Location2501);
    main.ApplyRoleVisibility();
    for (const char* name : populate)
        EXPECT_FALSE(CanSee(main, name)) << name;
    prompts.Expect("TEMPORARY CHANGE");
    Choose(main, "mnuAdminAlternativeBrennicPartNumbers");

    // An administrator gets all four commands and no warning: no further box is expected below.
    context.roles.adminMode = true;
    main.ApplyRoleVisibility();
    for (const char* name : populate)
        Choose(main, name);
    Choose(main, "mnuAdminAlternativeBrennicPartNumbers");
    // The first entry dates from before the role, the rest follow the order of the choices.
    // "Populate" is the mode that the main window put into the request.
    EXPECT_THAT(asked, ElementsAre("alternates", "Populate", "labor", "units", "alternates"));
}

// A folder for new jobs that has gone is put right at once, and kept even when the user then leaves the choice.
TEST_F(MainWindowTest, ANewJobsFolderThatHasGoneFallsBackToTheUsersFolderWhichIsKeptWhenTheChoiceIsLeft) {
    std::vector<ChooseFolder> asked;
    // Empty as long as the user is to leave the choice without picking a folder; the handler hands
    // back its value of the moment.
    std::optional<QString> answer;
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder& request) {
        asked.push_back(request);
        return answer;
    });
    TfrmMain& main = Start();
    // Set after the start, so that it is the menu command that finds the folder missing.
    context.folders.jobsFolder = IncludeTrailingBackslash(folder.Path("Gone"));
    prompts.Expect("could not be found.\r\nPlease re-assign.");
    Choose(main, "mnuOptionsJobFolderdefault");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, context.folders.userDataFolder);
    EXPECT_EQ(asked[0].jobLabel, "Default location for new jobs");
    // The fallback is stored although the handler returned no folder: it is written before the
    // choice is shown.
    EXPECT_EQ(settings.ReadString("Settings", "JobsFolderPath", ""), context.folders.userDataFolder);

    MakeFolder(folder.Path("Jobs"));
    answer = folder.Path("Jobs");
    Choose(main, "mnuOptionsJobFolderdefault");
    // The folder was chosen without a backslash at its end and is stored with one.
    EXPECT_EQ(settings.ReadString("Settings", "JobsFolderPath", ""), IncludeTrailingBackslash(folder.Path("Jobs")));
}

// A customer's own folder stands in for the user's while that customer is current; leaving the choice keeps the
// user's own default, and a folder chosen is the user's new default.
TEST_F(MainWindowTest, LeavingTheNewJobsFolderChoiceUnderACustomerWithItsOwnFolderKeepsTheUsersDefault) {
    std::optional<QString> answer;
    QStringList shown;
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder& request) {
        shown << request.folder;
        return answer;
    });
    // The folders have to exist, since one that is missing would be replaced by the fallback
    // before the choice is shown.
    for (const char* name : {"Acme", "Own", "Chosen"})
        MakeFolder(folder.Path(name));
    const QString own = IncludeTrailingBackslash(folder.Path("Own"));
    settings.WriteString("Settings", "JobsFolderPath", own);
    Files().Execute("UPDATE Cust SET SetAddFolder = True, AddFolder = ? WHERE CustID = 1", {folder.Path("Acme")});
    TfrmMain& main = Start();
    Choose(main, "mnuOptionsJobFolderdefault");
    // The choice opens at the customer's folder, as that is the one in force; it must not be
    // written over the user's own when the choice is left.
    EXPECT_THAT(shown, ElementsAre(IncludeTrailingBackslash(folder.Path("Acme"))));
    EXPECT_EQ(settings.ReadString("Settings", "JobsFolderPath", ""), own);

    answer = folder.Path("Chosen");
    Choose(main, "mnuOptionsJobFolderdefault");
    EXPECT_EQ(settings.ReadString("Settings", "JobsFolderPath", ""), IncludeTrailingBackslash(folder.Path("Chosen")));
}

// The burden flag lets a manager adjust the rates; Location 2501 gives its users the menu, but not the rates.
TEST_F(MainWindowTest, TheBurdenRatesAreForAnAdministratorOrWithTheirFlagForAnyoneButA2501UserWithoutARole) {
    context.windows.Provide<EditBurdenRates>([](auto) {});
    TfrmMain& main = Start();
    // Made before all the cases, so they apply to Location 2501 throughout.
    CreateFlagFile(FlagFile::Location2501);
    // Sets the role and the flag for one case and tells whether the menu offers the rates. A flag
    // file once made stays, so the cases without it have to come first.
    const auto offered = [&](Roles roles, bool burdenFlag) {
        context.roles = roles;
        if (burdenFlag)
            CreateFlagFile(FlagFile::BurdenAdj);
        main.ApplyRoleVisibility();
        return CanSee(main, "mnuAdminBurden");
    };
    EXPECT_FALSE(offered({}, false));
    EXPECT_FALSE(offered({.managerMode = true}, false));
    EXPECT_TRUE(offered({.adminMode = true}, false));
    // The flag alone is not enough here, nor is it for a branch user; with the same flag a manager
    // gets the rates.
    EXPECT_FALSE(offered({}, true));
    EXPECT_FALSE(offered({.branchUserMode = true}, true));
    EXPECT_TRUE(offered({.managerMode = true}, true));
}

TEST_F(MainWindowTest, TheMaterialCatalogueIsForThoseInChargeAndWarnsAManager) {
    int opened = 0;
    context.windows.Provide<EditMaterialCatalogue>([&](auto) { ++opened; });
    TfrmMain& main = Start();
    EXPECT_FALSE(CanSee(main, "mnuAdminMaterialAssignment"));
    context.roles.managerMode = true;
    main.ApplyRoleVisibility();
    prompts.Expect("Editing made to this data will be lost upon the next update from the server");
    Choose(main, "mnuAdminMaterialAssignment");
    // The manager's role is still set, but the administrator's prevails: the one expected warning
    // is already used up and no second may come.
    context.roles.adminMode = true;
    Choose(main, "mnuAdminMaterialAssignment");
    EXPECT_EQ(opened, 2);
}

// The flag lets a branch user edit the catalogue, and gives nobody else anything.
TEST_F(MainWindowTest, TheMaterialFlagTakesABranchUserStraightToTheCatalogue) {
    int opened = 0;
    context.windows.Provide<EditMaterialCatalogue>([&](auto) { ++opened; });
    TfrmMain& main = Start();
    prompts.ExpectInput("Enter Code:", "matledit").Expect("Code accepted.");
    Choose(main, "mnuHelpCode");
    // Without the branch user's role the accepted code shows nothing, neither the single command
    // nor the menu.
    EXPECT_FALSE(CanSee(main, "lblEditMatl") || CanSee(main, "lblAdmin"));

    context.roles.branchUserMode = true;
    main.ApplyRoleVisibility();
    EXPECT_FALSE(CanSee(main, "lblAdmin"));
    EXPECT_EQ(TextOf(main, "lblEditMatl"), "Edit Matl");
    prompts.Expect("Editing made to this data will be lost upon the next update from the server");
    // This entry stands in the menu bar itself and opens the catalogue directly, as the user has
    // no menu to find it in.
    Choose(main, "lblEditMatl");
    EXPECT_EQ(opened, 1);

    // Location 2501 has a menu of its own, which then offers the catalogue too.
    folder.Write("Location2501.xxx");
    // The flag file is noticed when the visibility is worked out again. The single entry then
    // goes, because the menu now has the same command.
    main.ApplyRoleVisibility();
    EXPECT_FALSE(CanSee(main, "lblEditMatl"));
    EXPECT_EQ(TextOf(main, "lblAdmin"), "2501");
    prompts.Expect("Editing made to this data will be lost");
    Choose(main, "mnuAdminMaterialAssignment");
    EXPECT_FALSE(CanSee(main, "mnuAdminPipeSelection"));
    EXPECT_EQ(opened, 2);
}

TEST_F(MainWindowTest, PassesDescriptionsAndTakeoutTypesOnToTheCatalogueWindowsThatShowThem) {
    QStringList told;
    context.windows.Provide<TellMaterialWindow>(
        [&](const TellMaterialWindow& tell) { told << "material " + QString::number(static_cast<int>(tell.news)); });
    context.windows.Provide<TellPipeSelection>(
        [&](const TellPipeSelection& tell) { told << "pipes " + QString::number(static_cast<int>(tell.news)); });
    Start();
    // Forgets what the start itself may have told these windows.
    told.clear();
    // Four messages lead to only three entries, so one of them concerns neither window and must
    // not be passed on.
    Post(MainMessage::DescriptionChanged, {1});
    Post(MainMessage::DescriptionChanged, {2});
    Post(MainMessage::DescriptionChanged, {3});
    Post(MainMessage::TakeoutsClosed);
    const auto number = [](CatalogueNews news) { return QString::number(static_cast<int>(news)); };
    EXPECT_THAT(told, ElementsAre("pipes " + number(CatalogueNews::PipesChanged),
                                  "material " + number(CatalogueNews::FamiliesChanged),
                                  "material " + number(CatalogueNews::TakeoutTypesChanged)));
}

TEST_F(MainWindowTest, TheLinkFileOfTheCadPartsCatalogueIsEditedByThoseInCharge) {
    int opened = 0;
    context.windows.Provide<EditKvdbTable>([&](auto) { ++opened; });
    TfrmMain& main = Start();
    EXPECT_FALSE(CanSee(main, "mnuAdminEditKVDB"));
    context.roles.adminMode = true;
    main.ApplyRoleVisibility();
    EXPECT_EQ(TextOf(main, "mnuAdminEditKVDB"), "Edit KVDB conversion table (RirEdi)");
    Choose(main, "mnuAdminEditKVDB");
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowTest, TheLanguageFilesAreOfferedWithTheirFlagFileAndTheDictionaryToThoseInCharge) {
    int exchanged = 0, dictionary = 0;
    context.windows.Provide<ExchangeLanguageFiles>([&](auto) { ++exchanged; });
    context.windows.Provide<EditLanguageDictionary>([&](auto) { ++dictionary; });
    TfrmMain& main = Start();
    EXPECT_FALSE(CanSee(main, "mnuOptionsLanguageImportExport"));
    CreateFlagFile(FlagFile::LangDict);
    main.ApplyRoleVisibility();
    Choose(main, "mnuOptionsLanguageImportExport");
    // The flag file opens the exchange of files only; the dictionary still waits for a role.
    EXPECT_FALSE(CanSee(main, "mnuAdminLanguageDictionary"));
    context.roles.adminMode = true;
    main.ApplyRoleVisibility();
    Choose(main, "mnuAdminLanguageDictionary");
    EXPECT_EQ(exchanged, 1);
    EXPECT_EQ(dictionary, 1);
}

TEST_F(MainWindowTest, TheReferenceTablesWarnAManagerButForTheEndOperationsAndOperations) {
    std::vector<ReferenceTable> tables;
    std::vector<BranchTable> branchTables;
    int pipes = 0, tenKeys = 0;
    context.windows.Provide<EditReferenceTable>(
        [&](const EditReferenceTable& request) { tables.push_back(request.table); });
    context.windows.Provide<EditBranchTable>(
        [&](const EditBranchTable& request) { branchTables.push_back(request.table); });
    context.windows.Provide<EditPipeSelection>([&](auto) { ++pipes; });
    context.windows.Provide<EditTenKeyCodes>([&](auto) { ++tenKeys; });
    TfrmMain& main = Start();
    EXPECT_FALSE(CanSee(main, "mnuAdminColorSelection"));
    context.roles.managerMode = true;
    main.ApplyRoleVisibility();
    // These two come before any expected box, so a warning on either of them would be one too
    // many.
    Choose(main, "mnuAdminEndOp");
    Choose(main, "mnuAdminOperations");
    // The warnings differ in their wording, Update here and Setup for the orientation, so each is
    // expected just before its own command.
    prompts.Expect("Any changes to this table will be undone upon your next application Update.");
    Choose(main, "mnuAdminMechTHoleSizes");
    prompts.Expect("undone upon your next application Setup.");
    Choose(main, "mnuAdminOrientation");
    Choose(main, "mnuAdminPipeSelection");
    Choose(main, "mnuAdminSecondaryPipeCode");
    prompts.Expect("TEMPORARY CHANGE");
    Choose(main, "mnuAdminTenKeyKind");
    Choose(main, "mnuOptionsTenKey");
    EXPECT_THAT(tables, ElementsAre(ReferenceTable::EndOps, ReferenceTable::Operations, ReferenceTable::MechTHoles,
                                    ReferenceTable::Orientation));
    // The commands after the reference tables go to different windows: two to a branch table, one
    // to the pipe selection and one to the ten-key codes.
    EXPECT_THAT(branchTables, ElementsAre(BranchTable::PipeSecondary, BranchTable::TenKeyKinds));
    EXPECT_EQ(pipes, 1);
    EXPECT_EQ(tenKeys, 1);
}

// Here the program folder is the user's own, where a manager keeps his orientation data.
TEST_F(MainWindowTest, AManagersOwnOrientationFileOutlivesTheStartAndIsPointedOut) {
    context.windows.Provide<EditReferenceTable>([](auto) {});
    // Written before the start, which may put shipped files in place; the text must come through
    // unchanged.
    folder.Write("Orientation.mdb", "the manager's own");
    TfrmMain& main = Start();
    EXPECT_EQ(folder.Read("Orientation.mdb"), "the manager's own");
    context.roles.managerMode = true;
    main.ApplyRoleVisibility();
    prompts.Expect("Be aware that Managers adjust their own Orientation data.");
    Choose(main, "mnuAdminOrientation");
}

TEST_F(MainWindowTest, TheBranchMappingsOpenFromTheAdminMenuAndWarnAManager) {
    std::vector<MappingTable> mappings;
    int mappedItems = 0, techSpecs = 0;
    context.windows.Provide<EditMappingTable>(
        [&](const EditMappingTable& request) { mappings.push_back(request.table); });
    context.windows.Provide<EditMappedItems>([&](auto) { ++mappedItems; });
    context.windows.Provide<EditTechSpecLinks>([&](auto) { ++techSpecs; });
    TfrmMain& main = Start();
    context.roles.adminMode = true;
    main.ApplyRoleVisibility();
    Choose(main, "mnuAdminMappedItems");
    Choose(main, "mnuAdminAbbrAlt");
    Choose(main, "mnuAdminMappedWeldOutlet");
    Choose(main, "mnuAdminPartnoAlt");
    Choose(main, "mnuAdminTechSpecURLAssignment");
    // The roles are changed over, not added: with the administrator's still set the warning would
    // not appear.
    context.roles.adminMode = false;
    context.roles.managerMode = true;
    main.ApplyRoleVisibility();
    prompts.Expect("TEMPORARY CHANGE");
    Choose(main, "mnuAdminMappedItems");
    // Once as administrator and once as manager; the other entries were chosen by the
    // administrator alone.
    EXPECT_EQ(mappedItems, 2);
    EXPECT_EQ(techSpecs, 1);
    EXPECT_THAT(mappings, ElementsAre(MappingTable::AbbrAlt, MappingTable::MappedWeldOutlets, MappingTable::PartnoAlt));
}

// A window that prints and never comes up is put down to the default printer: once, however often it was asked for.
TEST_F(MainWindowTest, ABundlingWindowThatNeverComesUpGetsOnePrinterHintAndOneThatDoesGetsNone) {
    bool comesUp = false;
    int asked = 0;
    context.windows.Provide<OpenBundling>([&](const OpenBundling&) {
        ++asked;
        if (comesUp)
            context.flags.printerCheckPending = false;  // as the window does first thing
        return comesUp;
    });
    CreateFlagFile(FlagFile::Bundling);
    TfrmMain& main = Start();
    // The role and the flag file made above are both set before the bundling button is used.
    context.roles.branchUserMode = true;
    main.ApplyRoleVisibility();
    const auto hints = [&] {
        // Counts the hints by their caption, among all the boxes shown so far.
        return std::ranges::count(prompts.shown, "Requested operation could not proceed", &MessageBox::caption);
    };
    prompts.Expect(
        "There may be a problem with your Windows Default Printer setting.\r\nOpen Windows, Settings, "
        "Devices, Printers:\r\nSet \"Let Windows manage my default printer\" to NOT checked.");
    Click(main, "btnBundling");
    Click(main, "btnBundling");
    // The hint comes from a delayed check, so the test waits up to 15 seconds for it. Two clicks
    // armed the check and still one hint is allowed.
    QTRY_COMPARE_WITH_TIMEOUT(hints(), 1, 15000);

    comesUp = true;
    Click(main, "btnBundling");
    // That a hint stays away can only be seen by waiting; the window took the flag down, so the
    // count must still be 1 after five seconds.
    QTest::qWait(5000);
    EXPECT_EQ(hints(), 1);
    EXPECT_EQ(asked, 3);
}

// Every command that opens a window that prints arms the check; one that prints nothing leaves it be.
TEST_F(MainWindowTest, TheCommandsOfWindowsThatPrintArmThePrinterCheck) {
    QStringList tables;
    context.windows.Provide<EditBurdenRates>([](auto) {});
    context.windows.Provide<EditShopTable>(
        [&](const EditShopTable& request) { tables << QString::number(static_cast<int>(request.table)); });
    context.windows.Provide<PrintHangers>([](auto) {});
    context.windows.Provide<OpenCoverSheet>([](auto) {});
    context.windows.Provide<EditLabelDefaults>([](auto) {});
    context.windows.Provide<EditAlternateBrennic>([](auto) {});
    TfrmMain& main = Start();
    context.roles.adminMode = true;
    main.ApplyRoleVisibility();
    // Takes the flag down, runs the command and tells whether it was set again, so each command is
    // judged apart from the one before.
    const auto arms = [&](const std::function<void()>& command) {
        context.flags.printerCheckPending = false;
        command();
        return context.flags.printerCheckPending;
    };
    for (const char* name : {"mnuAdminBurden", "mnuAdminFabPiecesperHourAssignment", "mnuAdminLaborCosts",
                             "mnuPrintmatlHangers", "mnuAdminAlternativeBrennicPartNumbers"})
        EXPECT_TRUE(arms([&] { Choose(main, name); })) << name;
    EXPECT_TRUE(arms([&] { Click(main, "btnCover"); }));
    // The bin locations use the same kind of window request as two of the commands above, but
    // nothing is printed there; the check goes by the command and not by the request.
    EXPECT_FALSE(arms([&] { Choose(main, "mnuAdminBinLoc"); }));
    EXPECT_EQ(tables.size(), 3);

    prompts.Expect("There may be a problem with your Windows Default Printer setting.");
    // These handlers never take the flag down as a real window would, so the check runs out and
    // gives its hint, once for all the commands chosen before.
    Choose(main, "mnuPrintmatlHangers");
    QTRY_VERIFY_WITH_TIMEOUT(!context.flags.printerCheckPending, 15000);
    EXPECT_EQ(std::ranges::count(prompts.shown, "Requested operation could not proceed", &MessageBox::caption), 1);
}

// The update check repeats while the user works, but never in the middle of a listing's reports, and a site that
// cannot be reached is not worth a word.
TEST_F(MainWindowTest, TheTimedUpdateCheckWaitsOutAListingsReportsAndAsksTheSiteQuietly) {
    SecureServer server{SecureServer::Kind::Https};
    server.BeTrustedBy(settings);
    server.folder.Write("GET_Versions.txt", "[ZipVersion]\r\nKorvel=50312\r\nKorvelData=0\r\n");
    context.program.programVersion = "5.3.12";
    context.site.updateHost = server.Address();
    TfrmMain& main = Start();
    context.preferences.autoVersioncheck = true;
    auto* timer = main.findChild<QTimer*>("TimerUpdateCk");
    ASSERT_TRUE(timer);
    // Counts the requests for the version file in the server's log; before the first request there
    // is no log, which counts as 0.
    const auto asked = [&] {
        return server.folder.Has("requests") ? server.folder.Read("requests").count("Versions") : 0;
    };
    // Makes the timer due at once, where the test would otherwise wait for its usual interval, and
    // gives the event loop 200 ms to act on it.
    const auto fire = [&] {
        timer->start(0);
        QTest::qWait(200);
    };
    // The start may have asked the site already, so the later numbers are measured from here.
    const int before = asked();

    context.flags.menuOrReportsOpen = true;
    fire();
    EXPECT_EQ(asked(), before);
    // The check is put off and not dropped: with the timer still running it asks by itself once
    // the reports are closed, without another call of fire.
    EXPECT_TRUE(timer->isActive());
    context.flags.menuOrReportsOpen = false;
    QTRY_COMPARE_WITH_TIMEOUT(asked(), before + 1, 10000);
    EXPECT_TRUE(timer->isActive());
    // After an answer the next check is ten minutes away, 600000 ms.
    EXPECT_EQ(timer->interval(), 10 * 60 * 1000);

    context.site.updateHost = "127.0.0.1:1";
    fire();
    // A site that cannot be reached is tried again only after two hours, 7200000 ms, and no box is
    // expected for it.
    QTRY_COMPARE_WITH_TIMEOUT(timer->interval(), 120 * 60 * 1000, 10000);
    EXPECT_TRUE(timer->isActive());

    context.site.updateHost = server.Address();
    // In bundling mode the check ends for good: nothing is asked and the timer stops.
    context.flags.bundlingMode = true;
    fire();
    EXPECT_EQ(asked(), before + 1);
    EXPECT_FALSE(timer->isActive());
}

// While the site could not be read the Options menu offers the new browser window, which asks the site again.
TEST_F(MainWindowTest, TheNewBrowserWindowItemIsOfferedWhileTheSiteWasNotReadAndAsksItAgain) {
    SecureServer server{SecureServer::Kind::Https};
    server.BeTrustedBy(settings);
    server.folder.Write("GET_Versions.txt", "[ZipVersion]\r\nKorvel=50312\r\nKorvelData=0\r\n");
    context.program.programVersion = "5.3.12";
    TfrmMain& main = Start();
    context.preferences.autoVersioncheck = true;
    // Stands for a site that was not read, on which the offer of the menu item depends.
    context.preferences.ftpUpdateck = false;
    EXPECT_TRUE(CanSee(main, "mnuOptionsUseNewIEWindow"));
    // Set only after the start, so the request in the server's log comes from the menu item.
    context.site.updateHost = server.Address();
    Choose(main, "mnuOptionsUseNewIEWindow");
    EXPECT_TRUE(server.folder.Read("requests").contains("Versions"));
    EXPECT_TRUE(context.preferences.ftpUpdateck);
    EXPECT_FALSE(CanSee(main, "mnuOptionsUseNewIEWindow"));
}

// The availability of every item takes a while to read, so the user is told what is coming.
TEST_F(MainWindowTest, TheBranchAvailabilityOpensBehindItsNoticeAndTellsAManagerThatHisChangesAreRecorded) {
    QStringList noticeAtOpening;
    context.windows.Provide<EditBranchAvailability>(
        [&](auto) { noticeAtOpening << (progress.IsShown() ? progress.captions.back() : "none"); });
    TfrmMain& main = Start();
    context.roles.managerMode = true;
    main.ApplyRoleVisibility();
    prompts.Expect(
        "Changes to these settings will be recorded.\r\nYou can submit these changes to the Administrator "
        "for permanent incorporation.\r\nAny changes to this table will be undone upon your next material "
        "Update.");
    Choose(main, "mnuAdminBranchAvailability");
    // Replaces all roles, so the manager's is gone as well. The same window opens for the
    // administrator behind the notice, but without the box.
    context.roles = {.adminMode = true};
    Choose(main, "mnuAdminBranchAvailability");
    EXPECT_THAT(noticeAtOpening, ElementsAre("Opening Availability", "Opening Availability"));
    // The notice is taken down once the window has been opened, or it would stay over the work.
    EXPECT_FALSE(progress.IsShown());
}

// The window that the manager asked for is the one left in front, not the main window behind the box.
TEST_F(MainWindowTest, AManagerIsWarnedBeforeABranchMappingOpens) {
    std::vector<std::size_t> boxesAtOpening;
    // Records how many boxes had been shown when a window opened. One generic handler serves the
    // three kinds of request.
    const auto opened = [&](auto) { boxesAtOpening.push_back(prompts.shown.size()); };
    context.windows.Provide<EditMappingTable>(opened);
    context.windows.Provide<EditMappedItems>(opened);
    context.windows.Provide<EditTechSpecLinks>(opened);
    TfrmMain& main = Start();
    context.roles.managerMode = true;
    main.ApplyRoleVisibility();
    const QStringList entries{"mnuAdminMappedItems", "mnuAdminAbbrAlt", "mnuAdminMappedWeldOutlet", "mnuAdminPartnoAlt",
                              "mnuAdminTechSpecURLAssignment"};
    for (const QString& entry : entries) {
        prompts.Expect("TEMPORARY CHANGE");
        Choose(main, entry);
    }
    // With one box for each command, the n-th window must find n boxes. Numbers one lower would
    // mean that the window opened before its warning.
    EXPECT_THAT(boxesAtOpening, ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(MainWindowTest, ToldToLeaveItLetsEvenAStubbornDialogsCommandEndBeforeItClosesTheJobs) {
    TfrmMain& main = Start();
    Click(main, "btnSelect");
    struct Stubborn : ToolWindow {
        using ToolWindow::ToolWindow;
        // Refuses to be closed, so the message has to end the dialog without its consent.
        bool CanClose() override { return false; }
    } dialog("frmLeftOpen", "Left open");
    // Runs as soon as the dialog's event loop does, and so posts Close while ShowModal is still
    // waiting.
    QTimer::singleShot(0, &dialog, [&] { Post(MainMessage::Close); });
    EXPECT_EQ(dialog.ShowModal(), Answer::Cancel);
    // The job is still open when ShowModal returns: the command that showed the dialog may still
    // be using it, so the closing waits until the control is back in the main event loop.
    EXPECT_EQ(main.Desk().jobs.OpenJobCount(), 1);
    // The next box belongs over the same window, although the desktop has not activated that yet.
    EXPECT_EQ(FrontWindow(), &main);

    // Only by running the event loop here does the put-off closing take place, jobs included.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); }));
    EXPECT_EQ(main.Desk().jobs.OpenJobCount(), 0);
}

TEST_F(MainWindowTest, ClosesWhenTheCatalogueCannotBeOpened) {
    // The connection is given up before its file is deleted, so that the start has to open the
    // catalogue anew and finds it missing.
    db.Files().matl.reset();
    ASSERT_TRUE(DeleteFile(folder.Path("Matl.mdb")));
    prompts.Allow("");
    EXPECT_FALSE(Start().isVisible());
    EXPECT_THAT(prompts.shown, testing::Not(IsEmpty()));
}

TEST_F(MainWindowTest, AStartWithoutItsSketchesOrSortOrdersSaysWhichFileAndCloses) {
    // Closes the sketches before the file is renamed; the start then has to open them by their
    // path.
    db.Files().sketches.reset();
    const QString sketches = folder.Local("AssSktch.mdb");
    ASSERT_TRUE(QFile::rename(sketches, sketches + ".away"));
    // Named as the desktop knows it, which is where the user goes to look for it.
    prompts.Expect("Could not open " + sketches + "\r\nPlease reinstall the application");
    EXPECT_FALSE(Start().isVisible());
    EXPECT_TRUE(window->StartFailed());
    // Put back so that the second start gets past the sketches and reaches the sort orders.
    ASSERT_TRUE(QFile::rename(sketches + ".away", sketches));
    db.Files().sorting->Execute("ALTER TABLE Ordering RENAME TO Gone");
    prompts.Expect("There was a problem using the Ordering table.\r\nPlease update");
    EXPECT_FALSE(Start().isVisible());
    // Both starts leave the window closed, but only the missing file counts as a failed start; the
    // unusable table does not.
    EXPECT_FALSE(window->StartFailed());
}

TEST_F(MainWindowTest, BacksUpTheHighlightedJobsIntoBothFoldersAndShowsWhereTheyWent) {
    const QString first = folder.Path("Copies one\\");
    const QString second = folder.Path("Copies two\\");
    settings.WriteString("Settings", "BackupFolderPath1", first);
    settings.WriteString("Settings", "BackupFolderPath2", second);
    TfrmMain& main = Start();
    Choose(main, "mnuFileShowBackupdata");
    ClickCell(Jobs(), 1, "colFileFileName");
    // Ctrl adds the second row to the highlight, and it becomes the current one, which the backup
    // must leave as it is.
    ClickCell(Jobs(), 2, "colFileFileName", Qt::ControlModifier);
    prompts.Expect("Backed up 2 jobs.");
    Choose(main, "mnuFileBackupJob");
    // The grid shows the folders in local form, while the check of the database below expects them
    // in stored form.
    EXPECT_THAT(ColumnTexts(Jobs(), "colBackupFolder2"), ElementsAre(LocalPath(second), LocalPath(second)));
    for (const QString& copies : {first, second})
        EXPECT_THAT(ListFiles(copies, "*.job"), testing::UnorderedElementsAre("Mill.job", "Café Ünter.job"));
    // Reads the file with the sqlite3 program, and so sees what is really stored and not what the
    // program's own connection would make of it. Each row is name|folder|1 when a backup date is
    // set; Depot.job was not backed up and has two empty fields.
    const QString recorded =
        QString::fromUtf8(RunProcess({"sqlite3",
                                      {LocalPath(Files().Path()),
                                       "SELECT Name, BackupFolder1, BackupDate > 0 FROM File ORDER BY FileID"}})
                              .output);
    EXPECT_EQ(recorded, "Mill.job|" + first + "|1\nCafé Ünter.job|" + first + "|1\nDepot.job||\n");
    EXPECT_EQ(window->Desk().list.Current().fileID, 2);

    context.preferences.backup.backupEnabled1 = false;
    context.preferences.backup.backupEnabled2 = false;
    // With both folders switched off there is nowhere to copy to, so the command is not offered.
    // The preferences are read when the menu is used.
    EXPECT_FALSE(CanUse(main, "mnuFileBackupJob"));
}

// A copy that fails says what failed: the job is not in use, and closing the program would not help.
TEST_F(MainWindowTest, ATransferThatCannotBeCopiedSaysWhatFailed) {
    const ScratchFolder other;
    // Gives the receiver an empty job list, so that the folder is that of another installation and
    // a row could be added to it.
    CopyDatabase(ShippedFolder() + "FilesInit.mdb", other.Path("Files.mdb"));
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(other.Path()); });
    TfrmMain& main = Start();
    ClickCell(Jobs(), 1, "colFileDesc");
    // The receiver has checked out a job of that name.
    other.Write("Jobs Folder\\Mill.job.CheckedOut", "");
    prompts.Expect("checked out");
    Choose(main, "mnuFileTransfer");
    QFile::remove(other.Local("Jobs Folder/Mill.job.CheckedOut"));
    // Its place leads to a folder that is gone.
    ASSERT_TRUE(QFile::link(other.Local("Gone/Mill.job"), other.Local("Jobs Folder/Mill.job")));
    prompts.Allow("Replace it?", Answer::Yes).Expect("Could not create destination file");
    Choose(main, "mnuFileTransfer");
    QFile::remove(other.Local("Jobs Folder/Mill.job"));
    // A folder of that name stands in its place: the job would land inside it, where nobody looks for it.
    ASSERT_TRUE(QDir().mkpath(other.Local("Jobs Folder/Mill.job")));
    prompts.Expect("could not be copied");
    Choose(main, "mnuFileTransfer");
    // The copy must not have slipped into the folder under the job's name.
    EXPECT_TRUE(ListFiles(other.Path("Jobs Folder\\Mill.job"), "*").isEmpty());
    for (const MessageBox& box : prompts.shown) {
        EXPECT_FALSE(box.text.contains("currently active")) << box.text.toStdString();
        EXPECT_NE(box.caption, "SUCCESS");
    }
    // Three failed attempts must leave no trace on either side: no row with the receiver, and the
    // own job not marked as transferred.
    EXPECT_EQ(Connection(other.Path("Files.mdb")).Scalar("SELECT COUNT(*) FROM File").ToInt(), 0);
    EXPECT_FALSE(Files().Scalar("SELECT Transferred FROM File WHERE Name = 'Mill.job'").ToBool());
}

// A folder that bears the job's name is no job: the copy fails and no row is made for it.
TEST_F(MainWindowTest, ACopyWhereAFolderBearsTheJobsNameIsRefused) {
    const ScratchFolder other;
    ASSERT_TRUE(QDir().mkpath(other.Local("Mill.job")));
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(other.Path()); });
    TfrmMain& main = Start();
    ClickCell(Jobs(), 1, "colFileDesc");
    // Counted before the attempts, so that a row added by any of them would show.
    const int rows = Files().Scalar("SELECT COUNT(*) FROM File").ToInt();
    prompts.Expect("could not be copied");
    Choose(main, "mnuFileCopyToAnotherFolder");
    EXPECT_TRUE(ListFiles(other.Path("Mill.job"), "*").isEmpty());
    EXPECT_EQ(Files().Scalar("SELECT COUNT(*) FROM File").ToInt(), rows);
    // The folder is remembered for the next copy only when a copy has succeeded.
    EXPECT_TRUE(context.preferences.copyToLoc.isEmpty());

    // Nor does a copy or a new name beside the job go into such a folder.
    ASSERT_TRUE(QDir().mkpath(folder.Local("Bolt.job")));
    // The name is typed without its extension and becomes Bolt.job, which the folder already
    // bears; copying and renaming must both see it as taken.
    prompts.ExpectInput("Enter file name of new job", "Bolt").Expect("already exists");
    Choose(main, "mnuFileCopy");
    prompts.ExpectInput("Enter new file name of job", "Bolt").Expect("already exists");
    Choose(main, "mnuFileRename");
    EXPECT_TRUE(ListFiles(folder.Path("Bolt.job"), "*").isEmpty());
    EXPECT_TRUE(FileExists(folder.Path("Mill.job")));
    EXPECT_EQ(Files().Scalar("SELECT COUNT(*) FROM File").ToInt(), rows);
}

// The listing lets go of its job first; the main window then sends the job of that window, not its current row.
TEST_F(MainWindowTest, AJobSentFromItsListingArrivesInTheOtherUsersInbox) {
    const ScratchFolder other;
    CopyDatabase(ShippedFolder() + "FilesInit.mdb", other.Path("Files.mdb"));
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(other.Path()); });
    TfrmMain& main = Start();
    Type("m{Enter}");
    ASSERT_THAT(opened, ElementsAre("Mill.job"));
    // Moves the current row to Café Ünter.job, so that a transfer going by the row would send the
    // wrong job.
    ClickCell(Jobs(), 2, "colFileDesc");
    prompts.Expect("SUCCESS");
    // Names the job by the index of its listing, the one opened for Mill.job above.
    Post(MainMessage::TransferOpenJob, {lastIndex});
    EXPECT_THAT(prompts.shown.back().text, HasText(other.Local("Jobs Folder/Mill.job")));
    EXPECT_EQ(Connection(other.Path("Files.mdb")).Scalar("SELECT Name FROM File").ToText(), "Mill.job");
    // The sender's row stays in the list and is marked, while the receiver has a row of its own
    // for the copy.
    EXPECT_TRUE(Files().Scalar("SELECT Transferred FROM File WHERE Name = 'Mill.job'").ToBool());
    EXPECT_TRUE(IsWholeAndReadable(main));
}

}  // namespace
}  // namespace korvel
