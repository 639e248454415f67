/*
 * Works the windows for choosing jobs, folders and backup settings by key presses and clicks, then
 * checks what they hand back and what reaches the disk, the database and the preferences. A test
 * queues the prompts it expects, registers a callback for a modal window by its object name, and
 * makes the call that opens that window. The callback runs while that call is still waiting, so it
 * has to end by choosing or leaving, and the results are checked once the call has returned. The
 * folders, database, prompts and preferences belong to the fixture, so a later step in a test sees
 * what an earlier one left behind.
 */
#include "mainwindow/ui/jobfiles/job_windows.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "../../jobfiles/desk.h"
#include "core/flag_files.h"
#include "core/requests/auto_copy_locations.h"
#include "core/requests/choose_job_files.h"
#include "core/roles.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "mainwindow/backup/zip_backup.h"
#include "mainwindow/jobfiles/job_maintenance.h"
#include "mainwindow/ui/backup/backup_window.h"
#include "mainwindow/ui/backup/zip_schedules.h"
#include "platform/db/database_file.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class JobWindowsTest : public DeskTest {
protected:
    JobWindowsTest() {
        // The windows are provided before any request is opened, because Ask reaches them through
        // context.windows and not by class.
        ProvideJobFileWindows(db);
        context.folders.jobsFolder = jobs;
        // Mill.job is there at the start of every test here, so lists of expected files count it
        // in.
        MakeJob(jobs + "Mill.job");
    }

    // The callback is registered before Open, since Open does not return until the window is
    // finished with. The named guard keeps the registration alive until then. The result is
    // whatever the request yields: for the choosers it tests false after Esc, which is how the
    // callers tell a refusal from a choice.
    template <class Request>
    auto Ask(const char* name, const Request& request, std::function<void(QWidget&)> work) {
        const WhenModal dialog(name, std::move(work));
        return context.windows.Open(request);
    }
    static void Look(QWidget& window, const QString& picture) {
        // Pending layout and painting have to finish first, or the check and the picture could
        // catch a half-drawn window.
        Settle();
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, picture);
    }
};

TEST_F(JobWindowsTest, ANewJobIsNamedFromTheKeyboardAndAnOldOnePicked) {
    // The first Enter comes with no name typed and must leave the window open, otherwise Dock
    // would have nowhere to go. The name is typed without an extension and comes back as Dock.job.
    const auto typed = Ask("frmFile", ChooseJobFiles{}, [](QWidget&) { Type("{Enter}Dock{Enter}"); });
    EXPECT_EQ(typed.value().folder + typed->fileNames[0], jobs + "Dock.job");
    // Pasted, so that no key was refused: what no installation could keep as a file is refused all the same.
    for (const char* name : {"Line one\nLine two", "Mill:2", "Do|ck", "A\"B"}) {
        prompts.Expect("any of the characters");
        const auto pasted = Ask("frmFile", ChooseJobFiles{}, [name](QWidget& window) {
            // Setting the text directly goes round the handling of single keys, so the check made
            // on Enter has to catch the bad character by itself.
            Find<QLineEdit>(window, "edtTarget").setText(name);
            Type("{Enter}");
            // Still being visible after Enter shows that the name was refused. The Esc that
            // follows then leaves the window with no result.
            EXPECT_TRUE(window.isVisible());
            Type("{Esc}");
        });
        EXPECT_FALSE(pasted) << name;
    }

    context.roles.managerMode = true;
    // The name has a dot too many. Answering Yes to the rename turns A.B.job into A.job, and the
    // last check of this test relies on that new name.
    CopyDatabase(jobs + "Mill.job", jobs + "A.B.job");
    prompts.Expect("Rename it to: A.job", Answer::Yes).Expect("Last used with version");
    const auto picked = Ask("frmFile", ChooseJobFiles{}, [](QWidget& window) {
        ClickItem(window, "lbxSourceFiles", "A.B.job");
        Click(window, "btnView");
        Look(window, "job_selection");
        DoubleClickItem(window, "lbxSourceFiles", "Mill.job");
    });
    EXPECT_THAT(picked.value().fileNames, ElementsAre("Mill.job"));

    const auto included = Ask("frmFile", ChooseJobFiles{true}, [](QWidget& window) {
        Click(window, "btnSelectAll");
        Look(window, "job_include");
        Click(window, "btnSelect");
    });
    // Dock.job, chosen at the start, is not listed: choosing a new name hands the name back
    // without making a file.
    EXPECT_THAT(included.value().fileNames, ElementsAre("A.job", "Mill.job"));
}

// The window keeps to what the user sees: the wheel scrolls the jobs wherever the pointer is, "New" makes its folder
// under the highlighted one, and a job copied in while the user was away is listed on coming back.
TEST_F(JobWindowsTest, TheJobWindowScrollsTheJobsMakesFoldersWhereHighlightedAndListsWhatCameMeanwhile) {
    // Forty files and forty folders make both lists long enough to scroll. The number is padded to
    // two digits, so i = 7 gives Job07, the folder clicked further down.
    for (int i = 0; i < 40; ++i) {
        const QString name = QString("Job%1").arg(i, 2, 10, QChar('0'));
        WriteFileBytes(jobs + name + ".job", "");
        ASSERT_TRUE(MakeFolder(jobs + name + "\\"));
    }
    Ask("frmFile", ChooseJobFiles{}, [&](QWidget& window) {
        QListWidget& files = Find<QListWidget>(window, "lbxSourceFiles");
        QListWidget& folders = Find<QListWidget>(window, "lbxSourceDir");
        Settle();
        // Both targets would normally use the wheel themselves: the folder list would scroll and
        // the drive box would change its selection. The viewport is used for the list because that
        // is the widget under the pointer in a scroll area.
        for (QWidget* target : {folders.viewport(), static_cast<QWidget*>(&Find(window, "cbxSourceDrive"))}) {
            // Back to the top for each target, so that the second cannot pass on the scrolling
            // done by the first.
            files.verticalScrollBar()->setValue(0);
            // An angle of -120 is one notch of an ordinary wheel towards the user, which moves a
            // list down.
            QWheelEvent wheel({5, 5}, target->mapToGlobal(QPoint(5, 5)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            EXPECT_GT(files.verticalScrollBar()->value(), 0) << target->objectName().toStdString();
        }
        EXPECT_EQ(folders.verticalScrollBar()->value(), 0);

        ClickItem(window, "lbxSourceDir", "Job07");
        prompts.ExpectInput("Name of folder under " + LocalPath(jobs + "Job07"), "Deep");
        Click(window, "btnNewFolder");
        EXPECT_TRUE(FolderExists(jobs + "Job07\\Deep\\"));
        // With Job07 highlighted the new folder must be Job07\Deep; a Deep directly under the jobs
        // folder would mean the highlight was ignored.
        EXPECT_FALSE(FolderExists(jobs + "Deep\\"));

        // The user reads the help in front, and comes back.
        Type("{F1}");
        const QWindow* help = Find(window, "frmHelp").windowHandle();
        // The focus must really have moved to the help, or closing it would not count as coming
        // back to the window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == help; }));
        // Written while the help is in front, after the list was last filled, so Late.job can
        // appear only if the list is read again.
        WriteFileBytes(jobs + "Job07\\Deep\\Late.job", "");
        Type("{Esc}");
        ShowActive(window);
        Settle();
        EXPECT_THAT(ItemsOf(window, "lbxSourceFiles"), testing::Contains("Late.job"));
        Type("{Esc}");
    });
}

TEST_F(JobWindowsTest, ATypedPathOrExtensionIsRefusedAndNeverMadeIntoAName) {
    for (const char* typed : {"/tmp/nc/fake/other.job", "C:\\Jobs\\Mill", "Mill.job", "Do?ck*"}) {
        prompts.Expect("can not hold any of the characters");
        const auto chosen = Ask("frmFile", ChooseJobFiles{}, [typed](QWidget& window) {
            Type(QString(typed) + "{Enter}");
            // The whole text goes, not just the refused character: Mill.job must leave neither
            // Mill nor Milljob behind, as either would pass for a name the user meant.
            EXPECT_EQ(TextOf(window, "edtTarget"), "");
            Type("Dock{Enter}");
        });
        EXPECT_THAT(chosen.value().fileNames, ElementsAre("Dock.job")) << typed;
    }
}

TEST_F(JobWindowsTest, F1TellsHowToChooseAJobOrAFolder) {
    const auto help = [](const QString& window, const QString& first) {
        // Both strings are captured by value, because the returned callback runs after help has
        // returned and its parameters are gone.
        return [window, first](QWidget& shown) {
            Type("{F1}");
            EXPECT_TRUE(TextOf(shown, "helpText").startsWith(first)) << window.toStdString();
            // The user reads the help in front, where the desktop puts it, before pressing Esc.
            const QWindow* helpWindow = Find(shown, "frmHelp").windowHandle();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == helpWindow; }))
                << window.toStdString();
            Type("{Esc}");
            // The first Esc closes just the help. The chooser must survive it, and is left by the
            // second Esc without a result.
            EXPECT_FALSE(CanSee(shown, "frmHelp"));
            ShowActive(shown);
            Type("{Esc}");
        };
    };
    EXPECT_FALSE(Ask("frmFile", ChooseJobFiles{}, help("frmFile", "Starting or adding a job")));
    EXPECT_FALSE(Ask("frmFolderGet", ChooseFolder{.folder = share}, help("frmFolderGet", "Choosing a folder")));
}

TEST_F(JobWindowsTest, TheFolderChooserCreatesStripsAndHandsBackAJobsPath) {
    const auto typing = [&](const QString& text, bool strip) {
        return Ask("frmFolderGet", ChooseFolder{.folder = share, .stripFileName = strip},
                   [&](QWidget& window) { TypeInto(window, "edtFolder", "{Delete}" + text + "{Enter}"); });
    };
    // With stripping on, List.xlsx is cut off and its folder comes back; in the next check, with
    // stripping off, Mill.job stays on the path.
    EXPECT_EQ(typing(jobs + "List.xlsx", true), jobs);
    EXPECT_EQ(typing(jobs + "Mill.job", false), jobs + "Mill.job");
    EXPECT_EQ(typing("", true), share);
    // The box shows the share where it is mounted here, and a folder typed as the desktop names it is kept stored.
    ASSERT_TRUE(MakeFolder(share + "Acme\\"));
    EXPECT_EQ(Ask("frmFolderGet", ChooseFolder{.folder = share},
                  [&](QWidget& window) {
                      EXPECT_EQ(TextOf(window, "edtFolder"), server.Local());
                      TypeInto(window, "edtFolder", server.Local("Acme") + "{Enter}");
                  }),
              share + "Acme");
    prompts.Expect("Create new Folder:", Answer::Yes);
    EXPECT_TRUE(FolderExists(typing(jobs + "New\\Deep", true).value()));

    // The table behind the location grid is built in memory with a single row, Shop, so the grid
    // has exactly one folder to show and to pick.
    db.Files().locFolders = std::make_unique<Connection>(kInMemory);
    db.Files().locFolders->ExecuteScript(
        "CREATE TABLE LocationFolders (ID COUNTER, Location TEXT(9), Folder TEXT(99))");
    db.Files().locFolders->Execute("INSERT INTO LocationFolders (Location, Folder) VALUES ('Shop', ?)", {share});
    const ChooseFolder withGrid{
        .jobLabel = "Source job: Mill.job", .showLocationGrid = true, .locationGridAllowed = true};
    EXPECT_EQ(Ask("frmFolderGet", withGrid,
                  [&](QWidget& window) {
                      Look(window, "folder_chooser");
                      EXPECT_THAT(ColumnTexts(Find<Grid>(window, "grdLocations"), "Folder"),
                                  ElementsAre(LocalPath(share)));
                      // The point is in the viewport's own coordinates and has to fall on the Shop
                      // row. The request names no starting folder, so the share expected back
                      // comes from that row.
                      ClickAt(*Find<QAbstractScrollArea>(window, "grdLocations").viewport(), {60, 36});
                      Click(window, "btnSelect");
                  }),
              share);

    // The folders are shown as the desktop knows them, and taken back in either form.
    prompts.Expect("Values are the same.").Expect("Path " + LocalPath(jobs) + "Gone not found");
    const auto change = Ask("frmFolderChange", AskFolderChange{jobs, false}, [&](QWidget& window) {
        Look(window, "folder_change");
        EXPECT_EQ(TextOf(window, "edtCurrent"), LocalPath(jobs));
        for (const QString& text : {jobs, LocalPath(jobs) + "Gone", " " + share})
            TypeInto(window, "edtNew", text + "{Enter}");
    });
    EXPECT_EQ(change.value().folderChangeNew, share);
}

// A folder typed with ".." is the folder it names: a job copied there twice, typed either way, is listed once, under
// the identity that its file holds.
TEST_F(JobWindowsTest, AJobCopiedToAFolderTypedWithDotsIsListedOnceAsItsFileIs) {
    // The first pass has to create the folder and the second has to find the job already in it,
    // which shows that both spellings lead to the same place.
    prompts.Expect("Create new Folder:", Answer::Yes).Expect("Found that the job already exists", Answer::Yes);
    for (const QString& typed : {LocalPath(jobs) + "../Other Jobs", LocalPath(folder.Path("Other Jobs"))}) {
        const WhenModal chooser("frmFolderGet", [&](QWidget& window) {
            Find<QLineEdit>(window, "edtFolder").clear();
            TypeInto(window, "edtFolder", typed + "{Enter}");
        });
        // The source is looked up and made current again on each pass, so the second copy also
        // starts from the Mill.job in the jobs folder.
        desk.list.GoTo((*desk.list.Find(jobs, "Mill.job"))[files::File::FileID]);
        CopyJobToAnotherFolder(desk);
    }
    const QString copy = folder.Path("Other Jobs\\Mill.job");
    // Leaving out the source's own FileID leaves just the copies. Two rows here would mean the two
    // spellings were recorded as different folders.
    const Rows rows = db.Files().files->Query("SELECT * FROM File WHERE Name = 'Mill.job' AND FileID <> ?",
                                              {(*desk.list.Find(jobs, "Mill.job"))[files::File::FileID]});
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Trimmed(files::File::Location), folder.Path("Other Jobs\\"));
    EXPECT_EQ(rows[0].Trimmed(files::File::JobID), Header(copy, "JobID"));
}

TEST_F(JobWindowsTest, BackupSettingsAreCheckedAndTheNightlyRunClosesTheJobsFirst) {
    {
        prompts.Expect("Unable to find or create folder");
        const WhenModal dialog("frmBackupJobs", [&](QWidget& window) {
            TypeInto(window, "edtLocation1", "\\\\server\\gone{Enter}");
            Look(window, "backup_folders");
            // The first path is refused and the window stays open for this one. Its forward
            // slashes and trailing wildcard must not be stored: the preference is compared with
            // the plain share.
            TypeInto(window, "edtLocation1", "//server/jobs/*?{Enter}");
        });
        ShowBackupFolders(context);
    }
    EXPECT_EQ(context.preferences.backup.backupFolderPath1, share);

    QWidget mainWindow;
    // Declared after mainWindow so that it is destroyed first, while the widget it was given still
    // exists.
    ZipSchedules schedules(desk, mainWindow);
    schedules.ShowTrayIcon(true);
    clock.now = QDateTime::currentDateTime().addSecs(60);
    // A job has to be open before the backup runs, or the later count of zero open jobs would
    // prove nothing.
    Open();
    prompts.Expect("Zip suffix can not be blank");
    const WhenModal dialog("frmNIghtlyBackup", [&](QWidget& window) {
        TypeInto(window, "edtLocation", share);
        // Enter is pressed here while the suffix is still empty, which brings up the expected
        // prompt and keeps the window open.
        TypeInto(window, "edtLocationSource", jobs + "{Enter}");
        // The folder part must not steer where the archive goes: the file is looked for in the
        // share itself, with a name ending in -SHOP.ZIP.
        TypeInto(window, "edtNameSuffix", "..\\SHOP");
        Click(window, "chkAutoZipBackupEnabled");
        Click(window, "chkBackupNow");
        Look(window, "nightly_zip");
        Click(window, "btnExit");
    });
    schedules.EditNightly();
    EXPECT_EQ(desk.jobs.OpenJobCount(), 0);
    EXPECT_EQ(ListFiles(share, "*-SHOP.ZIP").size(), 1);
    EXPECT_EQ(schedules.Label()->text(), "ZIP Backup @ 3:00 AM");
    EXPECT_FALSE(schedules.Label()->isHidden());

    // A shop may run both schedules, and setting up the locations' one must not stop the other.
    WriteFileBytes(FlagFilePath(context.folders, FlagFile::ZipBackup), "");
    // This handler answers the request without a window, switching on the locations' schedule at
    // 4:00 AM as a user would have done.
    context.windows.Provide<EditAutoCopyLocations>([&](const EditAutoCopyLocations&) {
        context.preferences.backup.zipLocBackupEnabled = true;
        context.preferences.backup.zipLocBackupTime = "4:00 AM";
    });
    context.preferences.backup.zipBackupTime = "12:00 AM";
    // One second before midnight, with the nightly run due at 12:00 AM, so it falls due within the
    // wait below.
    clock.now = QDateTime(QDate::currentDate(), QTime(23, 59, 59));
    schedules.EditLocations();
    EXPECT_EQ(schedules.Label()->text(), "ZIP Backup @ 4:00 AM");
    // One archive is there from the earlier run. A second one within three seconds shows that the
    // nightly schedule still fires although the label now gives the locations' time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ListFiles(share, "*.ZIP").size() == 2; }, 3000));
}

TEST_F(JobWindowsTest, TheNightlyBackupsLogIsNamedWhenNothingOnTheDesktopCanShowIt) {
    const QString log = NightlyZipLogPath(context);
    WriteFileBytes(log, "Log file of Zip Backup transactions");
    // The launcher reports that no program opens the log, so the window must fall back on telling
    // the user its path.
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("File: \r\n" + LocalPath(log) + "\r\nhas been created");
    const WhenModal dialog("frmNIghtlyBackup", [&](QWidget& window) {
        Click(window, "btnLogFile");
        // The settings are filled in so that leaving by the exit button raises no prompt beyond
        // the one expected for the log.
        TypeInto(window, "edtLocation", share);
        TypeInto(window, "edtLocationSource", jobs);
        TypeInto(window, "edtNameSuffix", "SHOP");
        Click(window, "btnExit");
    });
    ShowNightlyBackup(context);
}

}  // namespace
}  // namespace korvel
