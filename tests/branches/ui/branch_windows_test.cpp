/*
 * Drives the branch windows with keys and clicks, then checks what reached the databases, the
 * settings, the messages and the caller. The fixture registers the windows and adds a customer
 * with one job. Work is for windows that hold the caller until they close, Modeless for those that
 * stay open beside it, and both check the layout and take a picture. A prompt has to be announced
 * before the click that raises it.
 */
#include "branches/ui/branch_windows.h"

#include <QApplication>
#include <QLineEdit>

#include "core/current_customer.h"
#include "core/preferences.h"
#include "core/requests/auto_copy_locations.h"
#include "core/requests/branch_choices.h"
#include "core/requests/branch_windows.h"
#include "core/requests/choose_job_customer.h"
#include "core/requests/material_table.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/customer_defaults.h"
#include "data/open/databases.h"
#include "data/open/job_template.h"
#include "data/open/locations.h"
#include "data/open/material_settings.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/database_file.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class BranchWindowsTest : public ShopTest {
protected:
    BranchWindowsTest() {
        ProvideBranchWindows(db);
        // The File row and currentCustID both say 1, so this relies on the inserted customer
        // getting that ID.
        files.ExecuteScript(
            "INSERT INTO Cust (Name, Warehouse, Selected, Instructions) VALUES ('Acme Fire', '2567', True, 'Call "
            "first');"
            "INSERT INTO File (CustID, Name) VALUES (1, 'Mill.job')");
        context.customer.currentCustID = 1;
    }

    // Opens a modal window, runs the steps in it and returns the request's answer. The steps are
    // registered first because Open does not return until the window closes, so they have to end
    // with something that closes it.
    template <class Request>
    auto Work(const Request& request, const char* name, const std::function<void(QWidget&)>& work) {
        const WhenModal dialog(name, [&](QWidget& window) {
            Look(window);
            work(window);
        });
        return context.windows.Open(request);
    }

    // Open returns while the window is still up, and Settle lets it finish appearing before the
    // window in front is taken. The test closes it itself.
    template <class Request>
    QWidget& Modeless(const Request& request) {
        context.windows.Open(request);
        Settle();
        QWidget& window = WindowInFront();
        Look(window);
        return window;
    }

    static void Look(QWidget& window) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, window.objectName());
    }

    static Grid& TableOf(QWidget& window) { return Find<Grid>(window, "grdTable"); }

    // Makes a job from the blank template, which is opened read-only so that it stays as it is,
    // and gives it a header for shop 2567. The second connection is a temporary and closes with
    // its statement, which leaves the file free for the test.
    QString NewJob() {
        Connection blank(JobTemplatePath(context), OpenMode::ReadOnly);
        CopyDatabase(blank, folder.Path("Mill.job"));
        Connection(folder.Path("Mill.job")).Execute("INSERT INTO JobHeader (Warehouse) VALUES ('2567')");
        return folder.Path("Mill.job");
    }

    // Initialized before the constructor's body runs, which already uses it, although it is
    // declared below.
    Connection& files = *db.Files().files;
};

TEST_F(BranchWindowsTest, AddsACustomerWithItsShopAndMovesAJobToIt) {
    context.roles.branchUserMode = true;
    Work(ChooseCustomer{}, "frmCust", [&](QWidget& window) {
        // The fixture's customer still has Mill.job, so deleting it raises this prompt.
        prompts.Expect("still has jobs");
        Click(window, "btnDelete");
        Click(window, "btnAdd");
        Type("Bay Sprinkler");
        TypeInto(window, "cboWarehouse", "{Delete}{Tab}");
        // The location was emptied above, so the first btnSelect is refused and the window stays
        // open. The next keys go straight to the location, which shows that the refusal puts the
        // focus there.
        prompts.Expect("INVALID LOCATION");
        Click(window, "btnSelect");
        Type("2610{Tab}");
        Click(window, "chkOmitNippleMakeOn");
        Click(window, "btnSelect");
    });
    const auto chosen = CurrentCustomerRow(db);
    EXPECT_EQ(chosen->Trimmed("Name"), "Bay Sprinkler");
    EXPECT_EQ(chosen->Trimmed("Warehouse"), "2610");
    // Ticking the box sends exactly one message to the main window, and the other steps send none.
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::CustomerNippleMakeOnChanged));

    const auto target = Work(ChooseJobCustomer{"C:\\Jobs\\Mill.job"}, "frmCustMove", [](QWidget& window) {
        EXPECT_THAT(ColumnTexts(TableOf(window), "Name"), ElementsAre("Bay Sprinkler"));
        // The job's folder as the desktop names it.
        EXPECT_EQ(TextOf(window, "lblFolder"), "/Jobs/");
        // Enter takes the only row listed. The answer must be the ID of the customer that the
        // first window made current.
        Type("{Enter}");
    });
    EXPECT_EQ(target, context.customer.currentCustID);
}

TEST_F(BranchWindowsTest, OnlyTheFirstStartHasTheFirstCustomerNamedAndTypingInTheListLaterRenamesNothing) {
    // The same keys are typed in both cases. At the first start the focus is in the name box and
    // they rename the customer; later it is elsewhere and the name must stay.
    for (const auto& [firstStart, name] : {std::pair{true, "Bay Sprinkler"}, std::pair{false, "Your Company Name"}}) {
        SCOPED_TRACE(firstStart ? "first start" : "a job named at a later start");
        // Puts the row back for each pass, as the first one renames it. The empty warehouse lets
        // the end of the loop see the default filled in.
        files.Execute("UPDATE Cust SET Name = 'Your Company Name', Warehouse = NULL");
        Work(ChooseCustomer{.nameFirstCustomer = firstStart}, "frmCust", [&](QWidget& window) {
            EXPECT_EQ(QApplication::focusWidget() == &Find(window, "edtName"), firstStart);
            Type("Bay Sprinkler");
            Click(window, "btnSelect");
        });
        const auto chosen = CurrentCustomerRow(db);
        EXPECT_EQ(chosen->Trimmed("Name"), name);
        EXPECT_EQ(chosen->Trimmed("Warehouse"), db.Material().defaultWarehouse);
    }
}

TEST_F(BranchWindowsTest, InstructionsGoIntoTheHeaderOnceWhenAlwaysAdded) {
    const QString job = NewJob();
    settings.WriteBool("Settings", "AlwaysAddCustInstructions", true);
    // The window is opened by a function here and not by a request, so the hook is set up directly
    // instead of through Work.
    const WhenModal dialog("frmCustInstructions", [](QWidget& window) {
        Look(window);
        // The setting has already put the instructions into the header, so the button must not
        // offer to add them again.
        EXPECT_FALSE(CanUse(window, "btnAddToHeader"));
        Click(window, "btnExit");
    });
    ShowCustomerInstructions(db, true, job);
    // The whole field is compared, so instructions added twice would fail.
    EXPECT_EQ(Connection(job).Scalar("SELECT Extra1 FROM JobHeader").ToText(), "Call first");
}

TEST_F(BranchWindowsTest, ALongCustomerNameWrapsAboveTheInstructionsSoThatDoneStaysOnTheScreen) {
    // Eleven times 22 characters, less the last space, makes a name of 241 characters. The check
    // itself is in Look, which wants the window whole and readable.
    files.Execute("UPDATE Cust SET Name = ?", {QString("Sprinkler Fabrication ").repeated(11).trimmed()});
    const WhenModal dialog("frmCustInstructions", [](QWidget& window) {
        Look(window);
        Click(window, "btnExit");
    });
    ShowCustomerInstructions(db, false);
}

TEST_F(BranchWindowsTest, SetsTheFolderOfThePendingLocationAndNeverStoresAClearPassword) {
    context.roles.adminMode = true;
    Work(EditLocations{LocationColumns::RezUreFolders, "2610"}, "frmLocations", [&](QWidget& window) {
        // The answer to the password question is queued before the button that asks for it.
        prompts.ExpectInput("SQL Password", "hunter2");
        Click(window, "btnPassword");
        TableOf(window).Focus().MoveToColumn("RezUreFolder");
        Type("J:\\Log");
        Click(window, "btnExit");
    });
    // Position 1 is 2610, the location the request named. The window was given the folder without
    // a final backslash, and it has to come back with one.
    const Row north = ConnectLocations(db, LocationTarget::RezUre).at(1);
    EXPECT_EQ(north.Trimmed("RezUreFolder"), "J:\\Log\\");
    EXPECT_EQ(north.Trimmed("JLSQLPassword"), "hunter2");
    // ConnectLocations gives the password in readable form, so the stored row is searched as well.
    // The pattern would find the password anywhere within the field.
    EXPECT_FALSE(db.Files().locations->QueryFirst("SELECT * FROM Branches WHERE JLSQLPassword LIKE '%hunter2%'"));
}

TEST_F(BranchWindowsTest, BacksUpTheActiveLocationsOnDemand) {
    // Makes every location active except 2567 and the satellites, so that there is more than one
    // to copy.
    db.Files().locations->Execute("UPDATE Branches SET ActiveCopy = True WHERE Warehouse <> '2567' AND NOT Satellite");
    QStringList copied;
    // The callback only notes the warehouse, so the test sees which copies were asked for without
    // making any.
    Work(EditAutoCopyLocations{[&](const QString& warehouse) { copied << warehouse; }}, "frmAutoCopyLocations",
         [](QWidget& window) {
             for (const char* control : {"btnCopyAll", "btnCopyNow", "chkEnabled", "chkTray", "btnExit"})
                 Click(window, control);
         });
    // Fixes the order as well as the number of copies: one made twice or left out would fail.
    EXPECT_THAT(copied, ElementsAre("2610", "2588", "2567"));
    EXPECT_TRUE(context.preferences.backup.zipLocBackupEnabled);
    // No step types a time, so this is the one that the window offers by itself.
    EXPECT_EQ(context.preferences.backup.zipLocBackupTime, "3:00 AM");
    // Kept for the next start, which nothing else stores.
    EXPECT_TRUE(context.settings.ReadBool("Settings", "IsTrayIcon"));
}

TEST_F(BranchWindowsTest, TheBranchSwitchesAreHeadedAsTheShopKnowsThemAndTheHeadingsFit) {
    context.roles.adminMode = true;
    QWidget& window = Modeless(EditBranches{});
    GridView& branches = TableOf(window).Level();
    const std::pair<const char*, const char*> headings[] = {
        {"OCTMcombined", "Oper CTM Combined"},
        {"OCTM2", "CTM any cut 2 or smaller"},
        {"UseNIPG", "Allow Assign NIPG to GG <= 6\""},
        {"MinWeld6", "Min Weld End Dist 6\""},
        {"IgnoreSOFonBevolet", "Ignore SOF req.d on BevOLet"},
        {"ManualInv", "Manual Bin Loc Control"},
    };
    for (const auto& [field, caption] : headings) {
        const GridColumn& column = branches.Column(field);
        EXPECT_EQ(column.caption, caption) << field;
        // The column must be at least as wide as its caption drawn in the window's font, or the
        // heading would be cut off.
        EXPECT_GE(column.width, window.fontMetrics().horizontalAdvance(caption)) << field;
    }
    // Moves to one of the listed columns so that the second picture shows it.
    TableOf(window).Focus().MoveToColumn("OCTM2");
    Settle();
    Screenshot(window, "frmBranches");
    Click(window, "btnExit");
}

TEST_F(BranchWindowsTest, ANewShopGetsEmptyStockColumnsAndALocation) {
    context.roles.adminMode = true;
    // Makes 8 the number to follow, so the new shop is expected to get 9.
    EditCatalogue("UPDATE Branches SET FabID = 8 WHERE Warehouse = '2588'");
    QWidget& window = Modeless(EditBranches{});
    // The answers are used up in order: the first Add offers 2610, which exists and is refused,
    // and the second offers 2777.
    prompts.ExpectInput("Add Branch", "2610").Expect("no other has").ExpectInput("Add Branch", "2777");
    Click(window, "btnAdd");
    Click(window, "btnAdd");
    // The new shop is the current row after Add. It is marked as no satellite before it is looked
    // for among the locations below.
    TableOf(window).Level().Data()->Set("Satellite", false);
    Click(window, "btnExit");

    EXPECT_EQ(db.Branches().BranchFabID("2777"), 9);
    // The new shop has a stock column, but nothing is marked as available there yet.
    EXPECT_FALSE(db.Available().AbbrAvailableAtBranch("EC", db.Branches().BranchSortOrder("2777")));
    EXPECT_TRUE(db.Files().matl->HasColumn("Pipe", "Branch9"));
    // Only the Branch columns grow with the number 9. A numbered column of another kind must not
    // appear.
    EXPECT_FALSE(db.Files().matl->HasColumn("Matl", "Size9"));
    EXPECT_EQ(ConnectLocations(db, LocationTarget::Jobs).back().Trimmed("Warehouse"), "2777");
}

TEST_F(BranchWindowsTest, TheMaterialTableFindsAnItemAddsItToTheJobAndChangesItsAvailability) {
    context.roles.adminMode = true;
    MessageArgs added;
    const Mailbox<ListingMessage> listing(context.messages, [&](auto, const MessageArgs& args) { added = args; });
    // Two jobs are open and only number 4 has a mailbox, so a message can arrive only if the
    // window uses the listingIndex it was given.
    context.windows.Provide<ListOpenJobs>([&](const auto&) {
        return ListOpenJobs::Result{{3, "Dock.job", {}}, {4, "Mill.job", listing}};
    });
    QWidget& window = Modeless(OpenMaterialTable{.listingIndex = 4, .warehouse = "2610", .abbr = "EC", .size1 = "2"});
    Grid& grid = Find<Grid>(window, "grdBranchAssign");
    DataSet& items = *grid.Level().Data();
    const QString listNo = items.Get("ListNo").ToText();
    EXPECT_EQ(items.Get("Abbr").ToText() + items.Get("Size1").ToText(), "EC2");

    TypeInto(window, "edtQtyDefault", "12");
    Click(window, "btnAddToJob");
    // Messages wait in a queue, and the mailbox above is called only when it is drained.
    context.messages.Drain();
    EXPECT_EQ(added.first, 12);
    EXPECT_EQ(added.text, listNo);

    const int all = items.RecordCount();
    // Gives 7200 characters, set directly instead of typed. The search must be refused with a
    // prompt and leave the rows as they were.
    Find<QLineEdit>(window, "edtLocate").setText(QString("elbow ").repeated(1200));
    prompts.Expect("The search is too long");
    TypeInto(window, "edtLocate", "{Enter}");
    EXPECT_EQ(items.RecordCount(), all);
    Find<QLineEdit>(window, "edtLocate").clear();
    TypeInto(window, "edtLocate", "elbow{Enter}");
    // Shows that the search narrows the list, without tying the test to the exact number of items.
    EXPECT_LT(items.RecordCount(), all / 2);
    ClickCell(grid, items.Get("ID"), "colStock2610");
    // Until chkEdit is ticked a click on the stock cell changes nothing. The same click after it
    // takes the item out of stock.
    EXPECT_TRUE(items.Get("Branch3").ToBool());
    Click(window, "chkEdit");
    ClickCell(grid, items.Get("ID"), "colStock2610");
    Work(SelectLocations{}, "frmMultLocSelect", [](QWidget& marks) {
        Click(marks, "btnSelectFab");
        Click(marks, "btnExit");
    });
    Click(window, "btnExit");
    // Shop 2610 has the column Branch3 and the index 2, which counts from 0. Index 1, the shop
    // before it, must keep its stock.
    EXPECT_FALSE(db.Available().ListNoAvailableAtBranch(listNo, 2));
    EXPECT_TRUE(db.Available().ListNoAvailableAtBranch(listNo, 1));
    // btnSelectFab marks some locations and not others: 2588 is marked and 2640 is not.
    EXPECT_TRUE(db.Branches().LocateBranch("2588")->Get("Selected").ToBool());
    EXPECT_FALSE(db.Branches().LocateBranch("2640")->Get("Selected").ToBool());
}

TEST_F(BranchWindowsTest, APostalCodeThatWasAddedCanBeLookedUp) {
    Work(EditZipCodes{}, "frmZipCodeEdit", [](QWidget& window) {
        Click(window, "btnAdd");
        // Enter moves from the code to the city and on to the state. The state is typed in small
        // letters and has to come back as AK.
        Type("99998{Enter}Nowhere{Enter}ak");
        Click(window, "btnExit");
    });
    // Only the first five digits were stored, so the lookup has to find the place in spite of the
    // four that follow.
    const auto place = Work(LookUpZipCode{"99998-1234"}, "frmZipCodeEdit", [](QWidget&) { Type("{Enter}"); });
    // Stops the test here when nothing was found, because the next line reads through the result.
    ASSERT_TRUE(place);
    EXPECT_EQ(place->city + place->state, "NowhereAK");
}

TEST_F(BranchWindowsTest, TheQuoteWindowKeepsTheTimeWhenTheDayIsTyped) {
    const QString job = NewJob();
    context.preferences.userName = "Dana";
    Work(EditQuoteTracking{job, job}, "frmVelmost", [](QWidget& window) {
        EXPECT_FALSE(CanUse(window, "btnSendVelmost"));
        // The time goes in before the day, so typing the day must change only the date part of the
        // shared value. The year 27 is read as 2027.
        TypeInto(window, "teQuoteBranchRecd", "2:15p{Tab}");
        TypeInto(window, "deQuoteBranchRecd", "3/5/27{Esc}");
    });
    const Row other = *Connection(job).QueryFirst("SELECT * FROM JobOther");
    EXPECT_EQ(other.Trimmed("QuoteBranchRecd"), "3/5/2027 2:15:00 PM");
    // No step types a name, so it has to come from the user name in the preferences.
    EXPECT_EQ(other.Trimmed("QuoteRecdPerson"), "Dana");
}

}  // namespace
}  // namespace korvel
