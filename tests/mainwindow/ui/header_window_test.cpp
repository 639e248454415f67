/*
 * Works the job header window through simulated keys and clicks and checks what ends up in the job
 * database, the file list, the job log, the scheduler and the quote tracking database. Edit
 * registers the steps, opens the window and returns once it has closed, so the steps must end by
 * closing it, with F11, the exit button or a command that closes it. Expected message boxes are
 * queued before the click that raises them. Roles, flags and the windows offered by the context
 * are set before opening, since they decide which controls appear. Saved values are read back
 * through a connection of their own.
 */
#include "mainwindow/ui/header/header_window.h"

#include "core/current_customer.h"
#include "core/requests/branch_choices.h"
#include "core/requests/cover_sheets.h"
#include "core/requests/job_iso_sheet.h"
#include "core/requests/pipe_products_transfer.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/extra_lines.h"
#include "data/open/databases.h"
#include "data/open/job_template.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "mainwindow/errors/error_filter.h"
#include "platform/db/database_file.h"
#include "platform/db/peer_database.h"
#include "platform/report/outputs.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class HeaderWindowTest : public ShopTest {
protected:
    // Makes a job from the blank template with one row in each of its two tables. The entry in the
    // file list has the same JobID, J1, which is how the window finds it when it writes the
    // description there.
    HeaderWindowTest() {
        Install(JobTemplatePath(context), "Mill.job");
        Connection(path).ExecuteScript(
            "INSERT INTO JobHeader (JobID, Warehouse, CompanyName) VALUES ('J1', '2567', 'Acme Fire');"
            "INSERT INTO JobOther (Hybrid) VALUES (False)");
        db.Files().files->Execute("INSERT INTO File (JobID, Name) VALUES ('J1', 'Mill.job')");
    }

    void Install(const QString& source, const QString& name) {
        Connection blank(source, OpenMode::ReadOnly);
        CopyDatabase(blank, folder.Path(name));
    }

    // Gives the user the roles that show the job log and points the log's folder of each branch at
    // the test folder, where an empty log is installed. The network message is allowed, not
    // expected, so a case passes with or without it.
    void UseJobLog() {
        prompts.Allow("Network Destination not found", Answer::No);
        context.roles.branchUserMode = context.roles.rezUreAllowed = true;
        Install(ShippedFolder() + "starters\\RezUre.mdb", "RezUre.mdb");
        db.Files().locations->Execute("UPDATE Branches SET RezUreFolder = ?", {folder.Path()});
    }

    // The steps must be registered before the window opens, because ShowHeaderWindow does not
    // return until it has closed. Messages to the listing wait in a queue, and Drain delivers them
    // into notices before the case looks there.
    EditHeader::Result Edit(std::function<void(QWidget&)> work) {
        const WhenModal dialog("frmHeader", std::move(work));
        auto result = ShowHeaderWindow(db, {.jobPath = listedPath, .workingPath = path, .owner = listing});
        context.messages.Drain();
        return result;
    }

    // Opens the job file anew for each value, so it sees what was saved and not what merely stands
    // in an editor. Both tables hold a single row, so no condition is needed. The quoting is for
    // names with a blank, such as Project Name.
    QString Stored(const QString& column, const QString& table = "JobHeader") {
        return Connection(path).Scalar("SELECT " + QuoteName(column) + " FROM " + table).ToText();
    }

    QString path = folder.Path("Mill.job");
    // The name under which the job is listed, as opposed to the working file. When the window
    // reports a new file name, a case changes this path alone, and the working file stays
    // Mill.job.
    QString listedPath = path;
    std::vector<std::pair<ListingMessage, qint64>> notices;
    Mailbox<ListingMessage> listing{context.messages, [this](ListingMessage message, const MessageArgs& args) {
                                        notices.emplace_back(message, args.first);
                                    }};
};

// The window has always been resizable here, so nobody is told that it has become so.
TEST_F(HeaderWindowTest, ANewUsersFirstHeaderOpensWithoutANotice) {
    Edit([](QWidget& window) {
        Settle();
        // A notice would stand in front of the header, so finding the header itself in front shows
        // that there is none.
        EXPECT_EQ(FrontWindow(), &window);
        Type("{F11}");
    });
}

// Its callers have the main window watch for a window that a default printer holds back; once up, it calls that off.
TEST_F(HeaderWindowTest, CallsOffThePrinterCheckOnceUp) {
    context.flags.printerCheckPending = true;
    Edit([&](QWidget&) {
        EXPECT_FALSE(context.flags.printerCheckPending);
        Type("{F11}");
    });
}

TEST_F(HeaderWindowTest, SavesWhatIsTypedAndTheJobFollowsItsNewShop) {
    Edit([&](QWidget& window) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "header_plain");
        // The job has no project name yet, so the window proposes the file's name without its
        // extension. The focus starts in that field, which is why the next keys can be typed
        // without naming an editor: {End} and " Street" make it "Mill Street".
        EXPECT_EQ(TextOf(window, "edtProjectName"), "Mill");
        for (const char* forStaff : {"edtJobNumber", "chkUseLooseWarehouse", "btnRezUre", "btnLoadSheet"})
            EXPECT_FALSE(CanSee(window, forStaff)) << forStaff;
        EXPECT_TRUE(CanSee(window, "lblISOinclude"));
        // Without the role this label is not made at all, whereas the controls checked above may
        // exist and be hidden.
        EXPECT_FALSE(window.findChild<QWidget*>("lblReqd"));
        Type("{End} Street");
        Click(window, "rdoImportOK");
        Click(window, "chkUseSch80Nip");
        EXPECT_FALSE(CanUse(window, "chkImportNipples"));
        Click(window, "chkPlasticCoat");
        prompts.Expect("double plugs and caps");
        Click(window, "chkPlasticShip");
        TypeInto(window, "cboColorText", "Red{Tab}");
        // {Enter} takes the branch and F11 saves and closes. The new shop brings its own customer
        // ID and label company into the job, both checked below, and the listing is told last of
        // all to check the material of that branch.
        TypeInto(window, "cboBranches", "2610{Enter}{F11}");
    });
    EXPECT_EQ(Stored("Project Name"), "Mill Street");
    EXPECT_EQ(Stored("ImportOK"), "True");
    EXPECT_EQ(Stored("Extra1").toUpper(), "TAG COLOR: RED");
    EXPECT_EQ(Stored("BrennicCustomerID"), "100002");
    EXPECT_EQ(Stored("LabelCompany", "JobOther"), "NORTH SHOP");
    EXPECT_EQ(db.Files().files->Scalar("SELECT [Desc] FROM File").ToText(), "Mill Street");
    EXPECT_EQ(notices.front().first, ListingMessage::JobDataChanged);
    EXPECT_EQ(notices.back(), std::pair(ListingMessage::CheckBranchMaterial, qint64{2}));
}

// The ordering system's numbers can be longer than a whole number of the program: they are the customer's all the
// same, and only one that is missing takes the shop's.
TEST_F(HeaderWindowTest, OnlyAMissingCustomerIdTakesTheShopsOwn) {
    // 4294967296 is two to the power of 32, so a 32-bit number would make it 0 and take it for
    // missing. "0077" must keep its zeros, which it can do only as text. "C77" is no number, and
    // so it gives way to the shop's own.
    const std::pair<const char*, const char*> cases[] = {{"12345678901", "12345678901"},
                                                         {"4294967296", "4294967296"},
                                                         {"0077", "0077"},
                                                         {"", "100001"},
                                                         {"0", "100001"},
                                                         {"C77", "100001"}};
    for (const auto& [stored, kept] : cases) {
        SCOPED_TRACE(stored);
        Connection(path).Execute("UPDATE JobHeader SET BrennicCustomerID = ?", {QString(stored)});
        // Opening and closing is enough to replace the ID, without any typing.
        Edit([](QWidget&) { Type("{F11}"); });
        EXPECT_EQ(Stored("BrennicCustomerID"), QString(kept));
    }
}

TEST_F(HeaderWindowTest, StaysOpenOnEachFieldThatIsWrong) {
    context.roles.managerMode = true;
    Edit([&](QWidget& window) {
        // Tries to leave and expects to be refused: the box is answered with No, and the focus
        // must land in the editor at fault. The steps below rely on that when they type the
        // correction without naming a field.
        const auto refusedAt = [&](const char* words, const char* editor) {
            prompts.Expect(words, Answer::No);
            Click(window, "btnExit");
            EXPECT_EQ(window.focusWidget()->objectName(), editor);
        };
        EXPECT_TRUE(CanSee(window, "lblReqd"));
        EXPECT_FALSE(window.findChild<QWidget*>("lblISOinclude"));
        // Ticking this makes the loose location a required field too. The zip is entered now as
        // well, so the window has several wrong fields at once and must name them one at a time,
        // in a fixed order: project, branch, job number, loose location, zip.
        Click(window, "chkUseLooseWarehouse");
        TypeInto(window, "edtZip", "60431");
        // TypeInto starts with the old text selected, so {Delete} empties the field. Where the old
        // text is to stay, the keys begin with {End}.
        TypeInto(window, "cboBranches", "{Delete}{Tab}");
        TypeInto(window, "edtProjectName", "{Delete}");
        refusedAt("Please enter a Project Name", "edtProjectName");
        Type("Mill");
        refusedAt("Branch Location incorrect", "cboBranches");
        Type("2567{Tab}");
        refusedAt("Missing Job Number", "edtJobNumber");
        Type("4711");
        refusedAt("Loose Location incorrect", "cboLooseWarehouse");
        Type("2588{Tab}");
        refusedAt("INVALID ZIP", "edtZip");
        Click(window, "btnLoadSheet");
        TypeInto(window, "cboDeliveryTime", "7:30");
        Screenshot(window, "header_load_sheet");
        // The zip is a warning that the user may overrule: No kept the window open above, and Yes
        // lets it close and save.
        prompts.Expect("INVALID ZIP", Answer::Yes);
        Type("{F11}");
    });
    // A time was typed without a day, so just the time of day is compared.
    EXPECT_THAT(Stored("DeliveryTime", "JobOther").toStdString(), testing::HasSubstr("7:30:00 AM"));
}

// A day that the calendar lacks is the user's slip: it stays to be put right, and the date before it stays stored.
TEST_F(HeaderWindowTest, ADateThatDoesNotExistIsToldOnceAndHoldsTheWindowUntilItIsPutRight) {
    Connection(path).Execute("UPDATE JobHeader SET DateReqd = ?", {DateTimeOf(QDate(2027, 3, 5))});
    // Exceptions that reach the application's handler are sent through the real filter. The lambda
    // refers to the filter, which is therefore declared first and so destroyed last.
    TExcDialogFilter filter{context};
    const Scoped filtered(Application::Instance().onException,
                          [&filter](const std::exception& error) { filter.ShowError(error); });
    Edit([&](QWidget& window) {
        prompts.Expect("Please enter a Valid date or use the selection options on the Down arrow of the calendar");
        TypeInto(window, "cboDateReqd", "2/30/27{Tab}");
        // Leaving the field tells the user once. The text stays as typed and the focus returns to
        // it, so the mistake can be corrected on the spot.
        EXPECT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(TextOf(window, "cboDateReqd"), "2/30/27");
        EXPECT_EQ(window.focusWidget()->objectName(), "cboDateReqd");
        prompts.Expect("Not a valid date");
        // F11 must neither close the window nor drop the date. It brings one more box, after which
        // 2/28/27 is typed over the whole text and accepted.
        Type("{F11}");
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(prompts.shown.size(), 2);
        Type("{Ctrl+A}2/28/27{F11}");
    });
    using testing::Field;
    const auto told =
        AllOf(Field(&MessageBox::caption, "Not a valid date"), Field(&MessageBox::icon, BoxIcon::Information));
    EXPECT_THAT(prompts.shown, ElementsAre(told, told));
    EXPECT_EQ(DateOf(Connection(path).Scalar("SELECT DateReqd FROM JobHeader").ToDate()), QDate(2027, 2, 28));
}

// Job dates fall near today: a year typed short is the one of those digits within fifty years of now.
TEST_F(HeaderWindowTest, ATwoDigitYearIsTheNearestYearThatEndsSo) {
    // The years are counted from today, so the case stays true as time passes. Run in 2027, for
    // example, "67" must mean 2067, which is 40 years off, and not 1967, which is 60 off, while
    // "17" must mean 2017.
    const int year = QDate::currentDate().year();
    const struct {
        QString typed;
        QDate meant;
    } cases[] = {
        {"12/31/99", QDate(1999, 12, 31)},
        {"6/1/" + QString::number(year + 1).right(2), QDate(year + 1, 6, 1)},
        {"6/1/" + QString::number(year - 10).right(2), QDate(year - 10, 6, 1)},
        {"6/1/" + QString::number(year + 40).right(2), QDate(year + 40, 6, 1)},
    };
    for (const auto& [typed, meant] : cases) {
        Edit([&](QWidget& window) { TypeInto(window, "cboDateReqd", typed + "{F11}"); });
        EXPECT_EQ(DateOf(Connection(path).Scalar("SELECT DateReqd FROM JobHeader").ToDate()), meant) << typed;
    }
}

TEST_F(HeaderWindowTest, OpenedToSendTheJobToTheLogItShowsTheLogAtOnce) {
    UseJobLog();
    // Edit cannot be used here, as it has no way to pass showJobLog.
    const WhenModal dialog("frmHeader", [&](QWidget& window) {
        EXPECT_TRUE(CanSee(window, "btnSendRezUre"));
        Click(window, "btnExit");
    });
    ShowHeaderWindow(db, {.jobPath = listedPath, .workingPath = path, .showJobLog = true, .owner = listing});
    context.messages.Drain();
}

TEST_F(HeaderWindowTest, TheFirstSendToTheJobLogNumbersTheJobAndClosesForTheRename) {
    UseJobLog();
    const auto result = Edit([&](QWidget& window) {
        Click(window, "btnRezUre");
        // Opening the log's part of the window puts the focus into the start time, so this is
        // typed straight into it.
        Type("3/5/27 8:00{Tab}");
        prompts.Expect("End Time is before Start Time.");
        // One second before the start is already too early. With 1:30 PM instead, the time from
        // 8:00 comes to 5:30.
        TypeInto(window, "dbdtimeRezUre_EndTime", "3/5/27 7:59:59{Tab}");
        TypeInto(window, "dbdtimeRezUre_EndTime", "3/5/27 1:30 PM{Tab}");
        EXPECT_EQ(TextOf(window, "lblListingTime"), "Listing time: 5:30");
        // The same two editors now hold a second listing period. Its one hour, from 8 to 9 on the
        // next day, is added to the 5.5 hours of the first, which gives the 6.5 that the log must
        // store.
        Click(window, "chkListTime2");
        TypeInto(window, "dbdtimeRezUre_StartTime", "3/6/27 8a{Tab}");
        TypeInto(window, "dbdtimeRezUre_EndTime", "3/6/27 9a{Tab}");
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "header_job_log");

        // The log takes 30 characters of the project name. One more is refused before anything is
        // sent, so no job number has been used up and the button can simply be pressed again.
        TypeInto(window, "edtProjectName", QString(31, 'x'));
        prompts.Expect("Value(s) too long");
        Click(window, "btnSendRezUre");
        TypeInto(window, "edtProjectName", QString(30, 'x'));
        prompts.Expect("after assigning job number").Expect("New file name");
        Click(window, "btnSendRezUre");
    });
    // The send gave the job its number and closed the window without a click on exit. The caller
    // gets the new name, which is that number put before the old one, and does the renaming
    // itself.
    EXPECT_EQ(result.newFileName, Stored("JobNumber") + "-Mill.job");
    EXPECT_EQ(result.rezUreJobID, "J1");
    EXPECT_NEAR(Connection(folder.Path("RezUre.mdb")).Scalar("SELECT TotalTime FROM Jobs").ToDouble(), 6.5, 0.001);

    listedPath = folder.Path(result.newFileName);
    const auto later = Edit([&](QWidget& window) {
        EXPECT_FALSE(CanUse(window, "edtJobNumber"));
        Click(window, "btnRezUre");
        TypeInto(window, "edtChecker", "Dana");
        // The job has a number by now, so a change to it makes job and log differ. Leaving asks
        // about that, and Yes sends the change. The listed name already carries the number, so no
        // further name comes back.
        prompts.Expect("out of synch", Answer::Yes).Expect("Data Sent");
        Click(window, "btnExit");
    });
    EXPECT_EQ(later.newFileName, "");
    EXPECT_EQ(Connection(folder.Path("RezUre.mdb")).Scalar("SELECT Checker FROM Jobs").ToText(), "Dana");
}

TEST_F(HeaderWindowTest, ACopyKeepsItsNumberWhenTheJobLogIsLockedAndReversedTimesHoldTheWindowOpen) {
    UseJobLog();
    folder.Write("Force.Off", "");
    // The job already bears log number 77 and a second check that ends a day before it starts, so
    // the window is wrong as soon as it opens.
    Connection(path).ExecuteScript(
        "UPDATE JobHeader SET JobNumber = '77';"
        "UPDATE JobOther SET RezUre_JobNumber = 77, RezUre_CheckStart2 = #3/6/2027#, RezUre_CheckEnd2 = #3/5/2027#");
    const auto result = Edit([&](QWidget& window) {
        prompts.Expect("2nd Check End Time is before");
        Click(window, "btnExit");
        // The mistake is in the second check, and the window must have that period in the editor
        // when it moves the focus there, or the date typed next would change the wrong one.
        EXPECT_EQ(window.focusWidget()->objectName(), "dbdtimeRezUre_CheckEndTime");
        Type("{Ctrl+A}3/7/27{Tab}");
        // The three boxes belong to one send, which ends without updating the log. The number 77
        // must survive that, and because job and log still differ, leaving asks once more.
        prompts.Expect("Conflict option", Answer::Yes).Expect("update mode").Expect("Database not updated");
        Click(window, "btnSendRezUre");
        prompts.Expect("out of synch", Answer::No);
        Click(window, "btnExit");
    });
    EXPECT_EQ(result.newFileName, "");
    EXPECT_EQ(Stored("RezUre_JobNumber", "JobOther"), "77");
}

TEST_F(HeaderWindowTest, ANationalQuoteNeedsANumberOfItsOwnAndTheFileFollowsIt) {
    UseJobLog();
    // The first visit enters the job in the log under an ordinary number. The listed path takes
    // the new name once Edit has returned, so the second visit starts from a file that is already
    // named after that number.
    listedPath = folder.Path(Edit([&](QWidget& window) {
                                 Click(window, "btnRezUre");
                                 prompts.Expect("after assigning job number").Expect("New file name");
                                 Click(window, "btnSendRezUre");
                             }).newFileName);
    const QString logged = Stored("JobNumber");

    const auto result = Edit([&](QWidget& window) {
        Click(window, "chkNQ");
        Click(window, "btnRezUre");
        // A national quote refuses an empty number and also the number that the log gave the job.
        // The window leaves the focus in the field each time, so the next number is typed straight
        // in.
        TypeInto(window, "edtJobNumber", "{Delete}");
        prompts.Expect("can not be blank for a National Quote");
        Click(window, "btnSendRezUre");
        Type(logged);
        prompts.Expect("can not match old Job Number");
        Click(window, "btnExit");
        Type("NQ88");
        prompts.Expect("out of synch", Answer::Yes).Expect("FILE NAME CHANGE").Expect("New file name");
        Click(window, "btnExit");
    });
    EXPECT_TRUE(result.rezUreNQ);
    EXPECT_EQ(result.newFileName, "NQ88-Mill.job");
    // The job now goes by NQ88, but the number under which the log knows it is kept, so later
    // sends can still find the entry.
    EXPECT_EQ(Stored("RezUre_JobNumber", "JobOther"), logged);
}

TEST_F(HeaderWindowTest, SendsToTheSchedulerAndToQuoteTracking) {
    context.roles.adminMode = context.roles.velmostAllowed = true;
    prompts.Allow("Network Destination not found", Answer::No);
    for (const QString peer : {"Job.sch", "Velmost.mdb"})
        Install(ShippedFolder() + "starters\\" + peer, peer);
    db.Files().locations->Execute("UPDATE Branches SET JobSchFolder = ?, VelmostFolder = ?",
                                  {folder.Path(), folder.Path()});
    Edit([&](QWidget& window) {
        TypeInto(window, "edtJobNumber", "4711");
        prompts.Expect("was ZERO").Expect("The Job Scheduler program has received");
        Click(window, "btnSendJobSch");
        Click(window, "btnVelmost");
        Click(window, "btnQuoteListingCompletedNow");
        prompts.Expect("Velmost updated").Expect("The Quote Tracking System program has received");
        Click(window, "btnSendVelmost");
        Click(window, "btnExit");
    });
}

// A copy of a quoted job is entered beside its source, under an ID of its own that the file list learns too.
TEST_F(HeaderWindowTest, ACopiedQuoteGetsAnEntryOfItsOwnWithTheWeeksAndTheDayworkTyped) {
    context.roles.adminMode = context.roles.velmostAllowed = true;
    prompts.Allow("Network Destination not found", Answer::No);
    Install(ShippedFolder() + "starters\\Velmost.mdb", "Velmost.mdb");
    db.Files().locations->Execute("UPDATE Branches SET VelmostFolder = ?", {folder.Path()});
    db.Files().files->Execute("UPDATE File SET Location = ?", {ExcludeTrailingBackslash(folder.Path())});
    // The tracking database already has an entry with this job's ID but another file name, which
    // is what makes Mill.job a copy.
    Connection(folder.Path("Velmost.mdb"))
        .Execute(
            "INSERT INTO JobHeader (JobID, FileName, Warehouse, BidNumber) VALUES ('J1', 'Source.job', '2567', 'B0')");
    Edit([&](QWidget& window) {
        TypeInto(window, "edtJobNumber", "4711");
        Click(window, "btnVelmost");
        // Weeks are stored by the Sunday that ends them. 5/1/24 is a Wednesday and goes to the
        // week of 5/5, while 5/5/24 is itself a Sunday and stays. The day as typed is stored
        // beside the week.
        TypeInto(window, "deQuoteBranchRecd", "5/1/24{Tab}");
        TypeInto(window, "deQuoteListingRecd", "5/5/24{Tab}");
        Click(window, "chkDaywork");
        prompts.Expect("Velmost updated").Expect("The Quote Tracking System program has received");
        Click(window, "btnSendVelmost");
        Click(window, "btnExit");
    });
    const QString id = Stored("JobID");
    // The new ID has the 36 characters of a GUID written without braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(db.Files().files->Scalar("SELECT JobID FROM File").ToText(), id);
    const Rows entries = PeerDatabase::OpenFile(folder.Path("Velmost.mdb"), OpenMode::ReadOnly)
                             ->Query("SELECT * FROM JobHeader ORDER BY FileName");
    ASSERT_EQ(entries.size(), 2);
    // Sorted by file name, Mill.job comes before Source.job, so the first entry is the copy.
    // Joining the two fields checks both at once: the copy has its new ID and no bid number, and
    // the source still has J1 and B0.
    EXPECT_EQ(entries[0].Trimmed("JobID") + entries[0].Trimmed("BidNumber"), id);
    EXPECT_EQ(entries[1].Trimmed("JobID") + entries[1].Trimmed("BidNumber"), "J1B0");
    const Row& sent = entries[0];
    EXPECT_EQ(sent.Get("WeekBranchRecd").ToDate(), DateTimeOf(QDate(2024, 5, 5)));
    EXPECT_EQ(sent.Get("QuoteBranchRecdDate").ToDate(), DateTimeOf(QDate(2024, 5, 1)));
    EXPECT_EQ(sent.Get("WeekListingRecd").ToDate(), DateTimeOf(QDate(2024, 5, 5)));
    EXPECT_TRUE(sent.Get("WeekListingCompleted").IsNull());
    EXPECT_EQ(sent.Get("QWinStatus").ToInt(), 9);
    EXPECT_EQ(sent.Get("QuoteCompleted").ToDate(), DateTimeOf(context.clock.Now()));
    EXPECT_TRUE(Connection(path).Scalar("SELECT SentToVelmost FROM System").ToBool());
}

// Without a pick ticket the scheduler gets the job's header alone; with one, also its hours, crews, weight and pieces.
TEST_F(HeaderWindowTest, TheSchedulerGetsTheJobsFiguresOnceItHasAPickTicket) {
    context.roles.adminMode = true;
    prompts.Allow("Network Destination not found", Answer::No);
    Install(ShippedFolder() + "starters\\Job.sch", "Job.sch");
    db.Files().locations->Execute("UPDATE Branches SET JobSchFolder = ?", {folder.Path()});
    // The figures are in the job from the start, so when the first send brings zeros it is because
    // the pick ticket is missing.
    Connection(path).Execute("UPDATE JobHeader SET LinePieces=7, FabLine=2.5, Weight=99");
    const auto sent = [&] {
        return PeerDatabase::OpenFile(folder.Path("Job.sch"), OpenMode::ReadOnly)
            ->Query("SELECT Priority, Merrow, LinePieces, FabLine, Weight, MenLine FROM JobHeader");
    };
    Edit([&](QWidget& window) {
        TypeInto(window, "edtJobNumber", "4711");
        prompts.Expect("was ZERO").Expect("The Job Scheduler program has received");
        Click(window, "btnSendJobSch");
        ASSERT_EQ(sent().size(), 1);
        EXPECT_EQ(sent().at(0).At(0).ToInt(), 1010);
        EXPECT_EQ(sent().at(0).At(2).ToInt() + sent().at(0).At(3).ToDouble() + sent().at(0).At(4).ToDouble(), 0);

        // The blanks around the ticket must be gone when it arrives as "PT-7".
        TypeInto(window, "edtZazAdiziPicktTicket", " PT-7 ");
        // The scheduler already has this job. Yes updates that entry, and afterwards there must
        // still be one and not two.
        prompts.Expect("already matches", Answer::Yes).Expect("The Job Scheduler program has received");
        Click(window, "btnSendJobSch");
        Click(window, "btnExit");
    });
    const Rows entries = sent();
    ASSERT_EQ(entries.size(), 1);
    const Row& entry = entries.front();
    EXPECT_EQ(entry.At(0).ToInt(), 999);
    EXPECT_EQ(entry.At(1).ToText(), "PT-7");
    EXPECT_EQ(entry.At(2).ToInt(), 7);
    EXPECT_EQ(entry.At(3).ToDouble(), 2.5);
    EXPECT_EQ(entry.At(4).ToDouble(), 99);
    // The job was given no such figure, so it has to be worked out during the send.
    EXPECT_GT(entry.At(5).ToInt(), 0);
}

TEST_F(HeaderWindowTest, InstructionsFillOnlyEmptyExtraLines) {
    const QString a(100, 'a'), b(100, 'b'), c(48, 'c');
    const struct {
        QStringList before;
        QString text;
        QStringList after;
        bool leftOver = false;
    } cases[] = {
        {{}, a + " " + b + " " + c, {a, b, c, "", "", "", ""}},
        {{"", "kept"}, "one\r\n\r\ntwo", {"", "kept", "one", "two", "", "", ""}},
        {{}, a + b, {a + b.left(20), b.left(80), "", "", "", "", ""}},
        {{"1", "2", "3", "4", "5", "", "7"}, "one\r\ntwo", {"1", "2", "3", "4", "5", "one", "7"}, true},
        {{"1", "2", "3", "4", "5", "6", "7"}, "one", {"1", "2", "3", "4", "5", "6", "7"}, true},
    };
    Connection job(path);
    DataSet header(job, "SELECT * FROM JobHeader");
    for (const auto& [before, text, after, leftOver] : cases) {
        // Sets all seven lines for each case, so nothing remains from the one before. Beyond the
        // end of the list, value gives an empty string.
        for (int i = 0; i < 7; ++i)
            header.Set(kExtraLines[i], before.value(i));
        if (leftOver)
            prompts.Expect("No lines left");
        AddCustInstructions(prompts, header, text);
        QStringList lines;
        for (const auto& line : kExtraLines)
            lines << header[line];
        EXPECT_EQ(lines, after);
    }
}

TEST(LabelCompanyTest, FollowsTheBranchUnlessTheUserChoseAnother) {
    // A company of the user's own stays. KZQ counts as the default and gives way to the branch's
    // company. With the last argument true the branch's company replaces a stored one as well, and
    // where the branch has none the result is KZQ.
    EXPECT_THAT((QStringList{LabelCompanyToKeep("MINE", "NORTH", false), LabelCompanyToKeep("KZQ", "NORTH", false),
                             LabelCompanyToKeep("MAIN", "NORTH", true), LabelCompanyToKeep("MAIN", "", true)}),
                ElementsAre("MINE", "NORTH", "NORTH", "KZQ"));
}

TEST_F(HeaderWindowTest, PrintsWhatWasJustTypedIntoPdfsBesideTheJob) {
    context.roles.branchUserMode = true;
    prompts.Allow("Network Destination not found", Answer::No);
    // Checks that the main window was asked to open a PDF and returns its text, which pdftotext
    // writes to its output because of the "-".
    const auto textOfPdf = [&](const QString& name) {
        EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::OpenReportPdf));
        return RunProcess({"pdftotext", {folder.Local(name), "-"}}).output.toStdString();
    };
    Edit([&](QWidget& window) {
        TypeInto(window, "edtJobNumber", "4711");
        // Nothing has been closed or saved by hand at this point, so the number can be on the page
        // only if the preview takes in what was just typed.
        Click(window, "btnPreview");
        EXPECT_THAT(textOfPdf("Mill_Header.pdf"), testing::HasSubstr("4711"));

        Click(window, "btnLoadSheet");
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "header_load_sheet");
        TypeInto(window, "cboDeliveryTime", "noon-ish");
        Click(window, "btnExit");
        EXPECT_TRUE(window.isVisible()) << "A time that cannot be read is not dropped unseen";
        // A day without a time is accepted and shown with the full year. With a time added, a lone
        // "a" is read as AM, and the sheet prints 10:30 AM without the seconds.
        TypeInto(window, "cboDeliveryTime", "12/5/27{Tab}");
        EXPECT_EQ(TextOf(window, "cboDeliveryTime"), "12/5/2027");
        TypeInto(window, "cboDeliveryTime", "12/5/27 10:30:00a");
        // Runs just on a machine without a printer, where the button must explain itself and must
        // not open a PDF in place of the printout.
        if (!HasPrinter()) {
            prompts.Expect("Check that you have at least one printer installed");
            Click(window, "btnLoadSheetPrint");
            EXPECT_THAT(MainMessages(), testing::Not(testing::Contains(MainMessage::OpenReportPdf)));
        }
        // Developer mode turns the printout into a PDF, which lets its text be checked with or
        // without a printer. The flag is put back before the window closes.
        context.flags.developerMode = true;
        Click(window, "btnLoadSheetPrint");
        context.flags.developerMode = false;
        EXPECT_THAT(textOfPdf("Mill_LoadSheet.pdf"), testing::HasSubstr("12/5/2027 10:30 AM"));
        Click(window, "btnExit");
    });
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(HeaderWindowTest, TickingHybridOpensTheLetterWhoseChoiceOfMakerTheJobKeeps) {
    // As long as nobody provides the letter, its button stays hidden. Once provided it is shown,
    // but it can be used only after Hybrid is ticked.
    Edit([&](QWidget& window) {
        EXPECT_FALSE(CanSee(window, "btnHybridPDF"));
        Click(window, "btnExit");
    });
    std::vector<OpenHybridLetter> asked;
    context.windows.Provide<OpenHybridLetter>([&](const OpenHybridLetter& request) {
        asked.push_back(request);
        // Stands for the maker that the user chose in the letter. The job must store this 1 and
        // hand it over when the letter is opened again.
        return 1;
    });
    Edit([&](QWidget& window) {
        EXPECT_FALSE(CanUse(window, "btnHybridPDF"));
        TypeInto(window, "edtShipToState", "MI");
        TypeInto(window, "edtZip", "48083");
        TypeInto(window, "edtShipToCountry", "US");
        // The tick alone opens the letter, and the button opens it a second time, which accounts
        // for the two requests counted below.
        Click(window, "chkHybrid");
        EXPECT_EQ(TextOf(window, "lblHybridPrefix"), "HS");
        ASSERT_TRUE(CanUse(window, "btnHybridPDF"));
        Click(window, "btnHybridPDF");
        Click(window, "btnPreview");
        prompts.Expect("INVALID ZIP", Answer::Yes);
        Click(window, "btnExit");
    });
    ASSERT_EQ(asked.size(), 2u);
    // The letter and the header report give the job's address alike, also where it has no city.
    const QString report = RunProcess({"pdftotext", {folder.Local("Mill_Header.pdf"), "-"}}).output;
    EXPECT_TRUE(report.contains(asked[1].address)) << report.toStdString();
    // Without a city there is no comma left at the front, just state, zip and country.
    EXPECT_EQ(asked[1].address, "MI 48083 US");
    EXPECT_EQ(asked[0].companyName, "Acme Fire");
    EXPECT_EQ(asked[0].jobPath, "Mill.job");
    EXPECT_EQ(asked[1].hybridType, 1);
    EXPECT_EQ(Stored("HybridType", "JobOther"), "1");
}

TEST_F(HeaderWindowTest, TheIsoSheetIsOfferedWhenItsWindowIsThereAndIsNamedAfterTheJob) {
    Edit([&](QWidget& window) {
        EXPECT_FALSE(CanSee(window, "btnISO"));
        Click(window, "btnExit");
    });
    QString asked;
    QString project;
    context.windows.Provide<JobIsoSheetRequest>([&](const JobIsoSheetRequest& request) {
        asked = request.workbookName;
        project = request.header.Get("Project Name").ToText();
    });
    Edit([&](QWidget& window) {
        TypeInto(window, "edtProjectName", "{End} Street");
        Click(window, "btnISO");
        Click(window, "btnExit");
    });
    // The workbook takes its name from the job file, Mill.job, and not from the project name,
    // which is "Mill Street" by now.
    EXPECT_EQ(asked, folder.Path("Mill_ISOCoverSheet.XLS"));
    EXPECT_EQ(project, "Mill Street");  // what was typed is saved first
}

TEST_F(HeaderWindowTest, TheOrderListBranchHasXLSForItsPipeProductsWhereOthersHaveTheLoadSheet) {
    context.roles.managerMode = true;
    // Gives one branch of the catalogue the number 2501, so that the job moved there on the next
    // line has a branch to belong to. The job number is needed because a manager cannot leave the
    // window without one.
    EditCatalogue("UPDATE Branches SET Warehouse = '2501' WHERE Warehouse = '2640'");
    Connection(path).Execute("UPDATE JobHeader SET Warehouse = '2501', JobNumber = '24117'");
    Edit([&](QWidget& window) {
        // As long as no window for the transfer is provided, this branch has neither the transfer
        // nor the load sheet.
        EXPECT_FALSE(CanSee(window, "btnLoadSheet"));
        Click(window, "btnExit");
    });
    QString company;
    context.windows.Provide<TransferPipeProducts>(
        [&](const TransferPipeProducts& request) { company = request.header.Get("CompanyName").ToText(); });
    Edit([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "btnLoadSheet"), "XLS");
        TypeInto(window, "edtCompanyName", "{End} Co");
        Click(window, "btnLoadSheet");
        EXPECT_FALSE(CanSee(window, "grpLoadSheet"));
        Click(window, "btnExit");
    });
    EXPECT_EQ(company, "Acme Fire Co");  // what was typed is saved first

    // The transfer is still provided, so the warehouse alone decides: at 2567 the same button is
    // the load sheet again and sends no request.
    Connection(path).Execute("UPDATE JobHeader SET Warehouse = '2567'");
    company.clear();
    Edit([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "btnLoadSheet"), "Load Sheet");
        Click(window, "btnLoadSheet");
        EXPECT_TRUE(CanSee(window, "grpLoadSheet"));
        Click(window, "btnExit");
    });
    EXPECT_TRUE(company.isEmpty());
}

// Two users have the header open; what the other saved first is not written over. The header says so, and
// goes on without it, rather than stop the program.
TEST_F(HeaderWindowTest, AFieldThatAnotherUserChangedMeanwhileStopsTheCommandThatWouldWriteOverIt) {
    context.windows.Provide<LookUpZipCode>([](const LookUpZipCode&) {
        // Over the header, which waits for it, as the real zip codes window does.
        ToolWindow codes("frmZipCodeEdit", "Zip Codes");
        codes.setWindowModality(Qt::ApplicationModal);
        ShowActive(codes);
        return LookUpZipCode::Result{};
    });
    Edit([&](QWidget& window) {
        // Changes the column in the file after the window has read it, then the window edits the
        // same column. The clash comes to light when the window next saves.
        Connection(path).Execute("UPDATE JobHeader SET CompanyName = 'Acme Fire East'");
        TypeInto(window, "edtCompanyName", "{End} Co{Tab}");
        TypeInto(window, "cboBranches", "2610{Enter}");
        Click(window, "btnZipCodes");
        // The box names the value that is stored now, so the user can see what the other one
        // entered. The preview saves before it prints, and since the save is refused no PDF is
        // made.
        prompts.Expect("CompanyName now holds Acme Fire East");
        Click(window, "btnPreview");
        EXPECT_FALSE(FileExists(folder.Path("Mill_Header.pdf")));
        // Yes gives up what was typed here and closes the window, and the other user's value
        // stays.
        prompts.Expect("Close the header anyway", Answer::Yes);
        Click(window, "btnExit");
    });
    EXPECT_EQ(Stored("CompanyName"), "Acme Fire East");
}

// The instructions fill each Extra line as far as the window takes; the header report keeps every word of them.
TEST_F(HeaderWindowTest, TheHeaderReportPrintsEachLineOfTheInstructionsWhole) {
    const QString instructions =
        "Deliver to the north gate between 6 and 7 AM only, the site closes the road afterwards; call Pat Lee on "
        "555-0199 from the gate";
    db.Files().files->Execute("INSERT INTO Cust (Name, Warehouse, Instructions) VALUES ('Acme Fire', '2567', ?)",
                              {instructions});
    // The customer was just added, so it has the highest number.
    const int customer = db.Files().files->Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    // The window needs the customer here, which Edit does not pass on, so it is opened directly.
    const WhenModal dialog("frmHeader", [&](QWidget& window) {
        Click(window, "btnCustInstructions");
        Click(window, "btnPreview");
        Click(window, "btnExit");
    });
    ShowHeaderWindow(db, {.jobPath = path, .workingPath = path, .custID = customer});
    // Makes sure that the first line is long enough to put the report to the test. The report may
    // break it on the page, so simplified joins the printed text with single blanks before the
    // search.
    ASSERT_GT(Stored("Extra1").size(), 110);
    const QString printed = RunProcess({"pdftotext", {folder.Local("Mill_Header.pdf"), "-"}}).output;
    EXPECT_TRUE(printed.simplified().contains(Stored("Extra1"))) << printed.toStdString();
}

// A job without an ID of its own names no entry of the file list, least of all a job received into the inbox.
TEST_F(HeaderWindowTest, AJobWithoutAnIDLeavesTheOtherEntriesOfTheFileListAlone) {
    // The job and the received entry now have the same empty ID. A search by ID would match that
    // entry and give it this job's project name.
    Connection(path).Execute("UPDATE JobHeader SET JobID = ''");
    db.Files().files->Execute("INSERT INTO File (JobID, Name) VALUES ('', 'Received.job')");
    Edit([&](QWidget& window) {
        TypeInto(window, "edtProjectName", "{End} Street");
        Click(window, "btnExit");
    });
    EXPECT_EQ(Stored("Project Name"), "Mill Street");
    EXPECT_EQ(db.Files().files->Scalar("SELECT [Desc] FROM File WHERE Name = 'Received.job'").ToText(), "");
}

}  // namespace
}  // namespace korvel
