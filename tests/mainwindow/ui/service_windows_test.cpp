/*
 * Drives the mail, project and database windows with simulated keys and clicks, then checks what
 * they leave behind: preferences, job fields, an opened link, saved settings and rows in a
 * database file. The fixture joins the test base to an installation whose context, folder, prompts
 * and settings the tests share with the windows. Answers to dialogs are set up before the action
 * that raises them. Database files are read back only after the viewer has been finished.
 */
#include <gmock/gmock.h>

#include <QAbstractItemView>

#include "core/current_job.h"
#include "core/preferences.h"
#include "core/requests/send_mail.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_project.h"
#include "kit/installation.h"
#include "kit/ui/grid_driver.h"
#include "mainwindow/ui/bitrip/projects_window.h"
#include "mainwindow/ui/mail/email_window.h"
#include "mainwindow/ui/viewer/database_window.h"
#include "platform/db/database_file.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

using testing::ElementsAre;

struct ServiceWindowsTest : testing::Test, Installation {
    ServiceWindowsTest() : Installation(Files::None) { ProvideMailWindows(context); }
    // A stock database of two bins, A and B, with `columns` after the bin's name and quantity.
    QString StockDatabase(const QString& columns = "") {
        const QString path = folder.Path("Stock.mdb");
        // The extra columns land inside the parentheses, so a non-empty argument must begin with a
        // comma, as ", Counted DATETIME" does. ID counts up in insert order, so A gets 1 and B
        // gets 2, which the later query for ID = 2 relies on.
        CreateDatabase(path, "CREATE TABLE [Bin List] (ID COUNTER, [Bin Name] TEXT(50), Qty INTEGER" + columns +
                                 ");"
                                 "INSERT INTO [Bin List] ([Bin Name], Qty) VALUES ('A', 1);"
                                 "INSERT INTO [Bin List] ([Bin Name], Qty) VALUES ('B', 2)");
        return path;
    }
    // Shows the first table of the open database, as the key Down does in the list of its tables.
    static void ShowFirstTable(QWidget& window) {
        auto& tables = Find<QComboBox>(window, "cbTables");
        // With the popup closed, Down goes to the combo box itself and moves its current entry by
        // one, rather than moving through the open list.
        tables.hidePopup();
        ShowActive(window);
        tables.setFocus();
        Type("{Down}");
    }
};

TEST_F(ServiceWindowsTest, ACustomersListerSendsThroughHisOwnServer) {
    TfrmEmailDefaults window(context);
    ShowActive(window);
    TypeInto(window, "edtHost", " mail.acme.test ");
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "email_defaults");
    Click(window, "btnExit");
    EXPECT_TRUE(context.preferences.email.smtpUseCustom);
    // The host was typed with a space at each end, so this also checks that it is trimmed before
    // it is stored.
    EXPECT_EQ(context.preferences.email.smtpHost, "mail.acme.test");
}

TEST_F(ServiceWindowsTest, AMessageStartsWithTheDefaultTextAndLeavesItAlone) {
    context.preferences.email.body = "Acme Fire";
    // The handler must exist before Open is called, since Open returns only once the modal window
    // has been closed, here by the click on btnOK.
    const WhenModal writing("frmEmailDefaults", [](QWidget& window) {
        // No field is clicked first, so the text arrives only if the window opens with the focus
        // in the message and the caret after the default text.
        Type("Rush");
        Screenshot(window, "email_message");
        Click(window, "btnOK");
    });
    EXPECT_EQ(context.windows.Open(WriteMail{.recipient = "North plant"}), "Acme Fire\r\n\r\nRush");
    EXPECT_EQ(context.preferences.email.body, "Acme Fire");
}

TEST_F(ServiceWindowsTest, AManagerAddressesTheMessage) {
    context.roles.managerMode = true;
    const WhenModal addressing("frmEmailDefaults", [](QWidget& window) {
        TypeInto(window, "edtSendTo", "plant@shop.test ");
        // Ticking chkShowCustom may change the width. The width is taken before the first click so
        // that the second one can be shown to restore it exactly.
        const int narrow = window.width();
        Click(window, "chkShowCustom");
        Settle();
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "email_addressing");
        Click(window, "chkShowCustom");
        Settle();
        EXPECT_EQ(window.width(), narrow);
        Click(window, "btnOK");
    });
    EXPECT_TRUE(context.windows.Open(WriteMail{.addressing = true}));
    // The trailing space typed after the address is gone from the job.
    EXPECT_EQ(context.job.mailSendTo, "plant@shop.test");
}

TEST_F(ServiceWindowsTest, AScannedBundleIsFoundOnTheMap) {
    context.site.mapHost = "maps.test";
    BitRipTables tables;
    // Label a has coordinates and b has none, which decides below whether mnuWhere can be used.
    // The "&" in the longitude is there to test how the link is escaped.
    tables.memory.ExecuteScript(
        "INSERT INTO Projects (pid, [Project Name], Bundles, Created) VALUES ('p', 'Mill', 2, #6/5/2024 2:05:00 PM#);"
        "INSERT INTO Labels (lid, pid, Name, Latitude, Longitude) VALUES ('a', 'p', 'B1', '34.1', '-118&x');"
        "INSERT INTO Labels (lid, pid, Name) VALUES ('b', 'p', 'B2')");
    // The script wrote to the database directly, so both tables are queried again before the
    // window reads them.
    tables.projects.Requery();
    tables.labels.Requery();
    TfrmProjects window(context);
    window.Review({tables.projects, tables.labels});
    ShowActive(window);
    Grid& grid = Find<Grid>(window, "grdProjects");
    EXPECT_THAT(ColumnTexts(grid, "colCreated"), ElementsAre("06/05/24 14:05"));
    ClickCell(grid, "b", "Name");
    EXPECT_FALSE(CanUse(window, "mnuWhere"));
    ClickCell(grid, "a", "Name");
    Choose(window, "mnuWhere");
    // The comma between the coordinates becomes %2C and the "&" becomes %26, so "34.1,-118&x"
    // stays one query value instead of starting another parameter.
    EXPECT_THAT(launcher.opened, ElementsAre("https://maps.test/maps/search/?api=1&query=34.1%2C-118%26x"));
    Screenshot(window, "bitrip_projects");
}

TEST_F(ServiceWindowsTest, TheViewerEditsATableAndKeepsItsFilterInAView) {
    const QString path = StockDatabase(", Counted DATETIME");
    TfrmMDBopen window(context);
    ShowActive(window);
    TypeInto(window, "edtPassword", "sesame");
    // The prompts are used up in order: the first by the click below, before a file name is
    // entered, the second by Junk.mdb in the loop. The stock database must then open without one.
    prompts.Expect("Unable to find").Expect("Possible bad password");
    Click(window, "btnOpen");
    // The box takes the file in the form that the desktop knows it, and keeps it in stored form.
    for (const QString& file : {folder.Write("Junk.mdb", QByteArray(999, 'x')), LocalPath(path)}) {
        Find<QLineEdit>(window, "edtFileName").setText(file);
        Click(window, "btnOpen");
    }
    ShowFirstTable(window);
    EXPECT_EQ(TextOf(window, "lblRecords"), "2 Records");

    Grid& grid = Find<Grid>(window, "grdMDB");
    Click(window, "rdoEdit");
    // Row 2 is bin B, whose Qty goes from 2 to 7.
    ClickCell(grid, 2, "colMDBQty");
    Type("7{Enter}");
    Screenshot(window, "database_viewer");
    ClickCell(grid, 2, "colMDBQty");
    Choose(window, "mnuFilterByCell");
    // The view is saved under Mine.x but restored from Mine.V_F, so saving has to put its own
    // extension on the name. The filter on Qty 7 is cleared in between, so seeing only B proves
    // that the view brought it back.
    prompts.Expect("New View").ExpectFile("View", folder.Path("Mine.x")).ExpectFile("View", folder.Path("Mine.V_F"));
    Choose(window, "mnuViewSaveView");
    Choose(window, "mnuFilterClear");
    Choose(window, "mnuViewRestoreView");
    EXPECT_THAT(ColumnTexts(grid, "colMDBBinName"), ElementsAre("B"));
    prompts.Expect("New Layout").ExpectFile("Layout", folder.Path("_INITIAL.L_F")).Expect("can not be altered");
    Choose(window, "mnuViewSave");

    window.Finish(Answer::Cancel);
    EXPECT_FALSE(IsDatabaseOpen(path));
    // The edit was written when Enter was pressed, so finishing with Cancel does not undo it.
    EXPECT_EQ(Connection(path).Scalar("SELECT Qty FROM [Bin List] WHERE ID = 2"), 7);
    EXPECT_TRUE(Secrets::IsProtected(settings.ReadString("MDBopenSetting", "Password")));
    EXPECT_EQ(settings.ReadString("MDBopenSetting", "FileName"), path);
    // A second window starts from the settings the first one saved, and shows the stored path in
    // its local form.
    TfrmMDBopen again(context);
    ShowActive(again);
    EXPECT_EQ(TextOf(again, "edtFileName"), LocalPath(path));
    again.Finish(Answer::Cancel);
}

TEST_F(ServiceWindowsTest, TheViewerNamesAFileItCannotOpenAsTheDesktopKnowsIt) {
    const QString junk = folder.Local("Junk.mdb");
    folder.Write("Junk.mdb", QByteArray(999, 'x'));
    TfrmMDBopen window(context);
    ShowActive(window);
    const auto open = [&](const QString& typed) {
        // Each attempt uses up one prompt, so the expectation is renewed on every call.
        prompts.Expect("Possible bad password");
        Find<QLineEdit>(window, "edtFileName").setText(typed);
        Click(window, "btnOpen");
        EXPECT_THAT(prompts.shown.back().text, HasText("Unrecognized database format: " + junk)) << typed;
    };
    // Stored on the drive that is "C:" elsewhere, and on a share that is mapped here.
    open(junk);
    EXPECT_FALSE(prompts.shown.back().text.contains("C:\\"));
    // The mapping lasts as long as this object, so it must outlive the call below. The share then
    // leads to the same folder, and the message must name the same local file.
    const MappedPaths network({{"\\\\server\\stock", folder.Local()}});
    open("\\\\server\\stock\\Junk.mdb");
}

TEST_F(ServiceWindowsTest, TheViewersFocusedRowIsGoldButForTheFocusedCell) {
    const QString path = StockDatabase();
    TfrmMDBopen window(context);
    ShowActive(window);
    Find<QLineEdit>(window, "edtFileName").setText(path);
    Click(window, "btnOpen");
    ShowFirstTable(window);
    Grid& grid = Find<Grid>(window, "grdMDB");
    ClickCell(grid, 2, "colMDBQty");
    const QColor gold(232, 183, 13);
    // Cell (2, Qty) has the focus, so gold is expected beside it in row 2, but neither on the cell
    // itself nor in row 1.
    EXPECT_EQ(StyleOf(grid, 2, "colMDBBinName").background, gold) << "another cell of the row";
    EXPECT_NE(StyleOf(grid, 2, "colMDBQty").background, gold) << "the focused cell";
    EXPECT_NE(StyleOf(grid, 1, "colMDBBinName").background, gold) << "another row";
    Screenshot(window, "database_viewer-focused");
    window.Finish(Answer::Cancel);
}

// Names come from the file, and values are typed by the user: neither may change what is run.
TEST_F(ServiceWindowsTest, TheViewerShowsAndEditsATableOfAnyNameAndOnlyTheRowTyped) {
    const QString table = "Odd]\"; DROP TABLE Keep;--";
    const QString path = folder.Path("Odd.mdb");
    // A "]" inside a bracketed name is written twice, so "[Odd]]..." creates the table whose real
    // name has a single one. Its two rows are identical and have no key, so an update matched on
    // values alone would change both.
    CreateDatabase(path,
                   "CREATE TABLE Keep (A INTEGER);"
                   "CREATE TABLE [Odd]]\"; DROP TABLE Keep;--] (Name TEXT(20), Qty INTEGER);"
                   "INSERT INTO [Odd]]\"; DROP TABLE Keep;--] (Name, Qty) VALUES ('A', 1);"
                   "INSERT INTO [Odd]]\"; DROP TABLE Keep;--] (Name, Qty) VALUES ('A', 1)");
    TfrmMDBopen window(context);
    ShowActive(window);
    Find<QLineEdit>(window, "edtFileName").setText(path);
    Click(window, "btnOpen");
    auto& tables = Find<QComboBox>(window, "cbTables");
    ShowFirstTable(window);
    // Keep is the first table, so one more Down reaches the oddly named one.
    tables.setFocus();
    Type("{Down}");
    ASSERT_EQ(tables.currentText(), table);
    EXPECT_EQ(TextOf(window, "lblRecords"), "2 Records");
    Click(window, "rdoEdit");
    Type("O'Brien\"{Enter}");
    window.Finish(Answer::Cancel);
    Connection file(path);
    EXPECT_THAT(file.Tables(), testing::Contains("Keep"));
    QStringList names;
    for (const Row& row : file.Query("SELECT Name FROM [Odd]]\"; DROP TABLE Keep;--]"))
        names << row.At(0).ToText();
    // Exactly one of the twin rows has changed, and the quotes typed are stored as plain text. The
    // query sets no order, so none is assumed.
    EXPECT_THAT(names, testing::UnorderedElementsAre("A", "O'Brien\""));
}

}  // namespace
}  // namespace korvel
