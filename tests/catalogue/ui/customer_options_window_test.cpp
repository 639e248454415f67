/*
 * Works the customer options window as a user would and checks the CustOptions rows, the
 * AdminVersion and what a new job takes from them. The window is modal, so the steps are handed
 * over as a function before it opens and run while it is showing; what follows WithWindow sees the
 * state after it has closed. Three known customers are set up for each test, with only 20 marked
 * as a national account.
 */
#include "catalogue/ui/customer_options_window.h"

#include "core/current_customer.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/select_file.h"
#include "core/requests/shop_windows.h"
#include "core/roles.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/customer_lookups.h"
#include "data/open/job_template.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "listing/job/open/define_job.h"
#include "platform/db/database_file.h"
#include "schema/job.h"
#include "spreadsheets/ui/erp_windows.h"

namespace korvel {
namespace {

class CustomerOptionsTest : public ShopTest {
protected:
    // The rows go in as 9, 100, 20, which is neither number order nor text order, so a sorted list
    // can't come from the order of insertion. The member "file" can be used here because members
    // are initialised before the constructor's body runs.
    CustomerOptionsTest() {
        ProvideCustomerOptions(db);
        ProvideErpSpreadsheetWindows(db);
        context.roles.adminMode = true;
        file.Execute("DELETE FROM CustOptions");
        file.Execute(
            "INSERT INTO CustOptions (BrennicCustomerID, NationalAccount) VALUES ('9', False), ('100', "
            "False), ('20', True)");
        // The branch's own ordering-system ID would stand in for the customer's.
        EditCatalogue("UPDATE Branches SET OCTM2 = True, XMLCustomerID = '' WHERE Warehouse = '2610'");
    }

    /// Works the modal window, then closes it with "Exit".
    void WithWindow(const std::function<void(QWidget&, Grid&)>& work) {
        // Must be set up before the window is opened, because Open returns only when the modal
        // window has closed. The click on "Exit" after the work is what lets it return.
        const WhenModal window("frmCustOptions", [&](QWidget& options) {
            work(options, Find<Grid>(options, "grdTable"));
            Click(options, "btnExit");
        });
        context.windows.Open(EditCustomerOptions{});
    }

    // VAL sorts the IDs as numbers, giving 9, 20, 100 where text order would give 100, 20, 9. A
    // star marks a national account. A blank ID adds an empty entry, so one blank row before 9
    // shows as a leading space.
    QString Listing() {
        QStringList rows;
        for (const Row& row : file.Query("SELECT BrennicCustomerID, NationalAccount FROM CustOptions ORDER BY "
                                         "VAL(BrennicCustomerID), ID"))
            rows << row.Trimmed("BrennicCustomerID") + (row.Get("NationalAccount").ToBool() ? "*" : "");
        return rows.join(' ');
    }
    int Version() { return file.Scalar("SELECT AdminVersion FROM System").ToInt(); }

    /// The customer's ordering-system ID as a new job of that customer starts with it.
    QString NewJobCustomerId(const QString& brennicId) {
        Connection& files = *db.Files().files;
        files.Execute("INSERT INTO Cust (Name, Warehouse, BrennicCustomerID) VALUES ('Acme', '2610', ?)", {brennicId});
        // The customer just inserted has the highest CustID.
        context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
        const QString path = folder.Path("Acme.job");
        // The shipped template is opened read-only and copied, so the new job starts empty and the
        // template stays as it was.
        Connection empty(ShippedFolder() + kJobTemplateName, OpenMode::ReadOnly);
        CopyDatabase(empty, path);
        OpenedJob opened = DefineJob(db, {path, context.customer.currentCustID});
        if (!opened)
            throw std::runtime_error("The new job did not open");
        return opened.job->header.Current().Trimmed(JobHeader::BrennicCustomerID);
    }

    Connection& file = *db.Files().matl;
};

TEST_F(CustomerOptionsTest, IdsSortByNumberAndTheKeysAddAndDeleteWithoutTyping) {
    const int before = Version();
    WithWindow([&](QWidget& window, Grid& grid) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        EXPECT_TRUE(CanSee(window, "imgMinimize"));
        EXPECT_EQ(window.findChild<QWidget*>("imgMaximize"), nullptr) << "it can be put aside, not maximised";
        EXPECT_EQ(ColumnTexts(grid, "colBrennicCustomerID"), (QStringList{"9", "20", "100"}));
        // Focus is given without clicking a cell, so the plus key arrives as a command and must
        // not be typed into an ID.
        grid.setFocus();
        Type("+");
        EXPECT_EQ(ColumnTexts(grid, "colBrennicCustomerID"), (QStringList{"", "9", "20", "100"}))
            << "an empty ID has no number, so it comes first";
        Screenshot(window, "frmCustOptions");
        ClickCell(grid, file.Scalar("SELECT ID FROM CustOptions WHERE BrennicCustomerID = '100'"),
                  "colBrennicCustomerID");
        prompts.Expect("Are you sure you want to remove Customer ID: \"100\" from the table?", Answer::No);
        Type("-");
        prompts.Expect("Are you sure you want to remove Customer ID: \"100\" from the table?", Answer::Yes);
        Type("-");
        EXPECT_EQ(ColumnTexts(grid, "colBrennicCustomerID"), (QStringList{"", "9", "20"}));
        // The focused cell's description starts with the row's ID, so the part before the first
        // space is compared. 100 was the last row, so the focus falls back to 20.
        EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0),
                  file.Scalar("SELECT ID FROM CustOptions WHERE BrennicCustomerID = '20'").ToText())
            << "the new last row";
    });
    EXPECT_EQ(Listing(), " 9 20*");
    // The answer No and the added blank row raise nothing; only the confirmed delete does.
    EXPECT_EQ(Version(), before + 1) << "a delete counts";
}

TEST_F(CustomerOptionsTest, TheMenuDeletesUntilTheTableIsEmptyAndThenAsksNothing) {
    WithWindow([&](QWidget& window, Grid& grid) {
        for (const char* id : {"9", "20", "100"}) {
            ClickCell(grid, file.Scalar("SELECT ID FROM CustOptions WHERE BrennicCustomerID = ?", {id}),
                      "colBrennicCustomerID");
            prompts.Expect("Are you sure you want to remove Customer ID: \"" + QString(id) + "\" from the table?",
                           Answer::Yes);
            Choose(window, "mnuPopUpDelete");
        }
        EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM CustOptions").ToInt(), 0);
        // No question is announced for this last choice: with no row left, the command must end
        // without asking.
        Choose(window, "mnuPopUpDelete");
    });
    EXPECT_EQ(Listing(), "");
}

TEST_F(CustomerOptionsTest, OnlyAddingEmptyRowsRaisesNoVersion) {
    const int before = Version();
    WithWindow([&](QWidget&, Grid& grid) {
        grid.setFocus();
        Type("+");
        Choose(*grid.window(), "mnuPopUpAdd");
    });
    // Two blank rows, one from the key and one from the menu, give the two leading spaces.
    EXPECT_EQ(Listing(), "  9 20* 100");
    EXPECT_EQ(Version(), before);
}

TEST_F(CustomerOptionsTest, ANationalAccountMarkedInTheWindowChangesWhatTheCustomersNewJobsCharge) {
    EXPECT_TRUE(db.BranchFlags().BranchOCTM2("2610", "9")) << "before, the branch charges the small pieces as one";
    WithWindow([&](QWidget&, Grid& grid) {
        // A single click on the cell is enough to set the mark.
        ClickCell(grid, file.Scalar("SELECT ID FROM CustOptions WHERE BrennicCustomerID = '9'"), "colNationalAccount");
    });
    EXPECT_EQ(Listing(), "9* 20* 100");
    // The branch's own customer ID was blanked in the fixture, so the job starts with the
    // customer's "9". That ID then leads to the mark just set and switches off the branch's OCTM2
    // for this customer.
    const QString customerId = NewJobCustomerId("9");
    EXPECT_EQ(customerId, "9");
    EXPECT_TRUE(db.Customers().IsNationalAccount(customerId));
    EXPECT_FALSE(db.BranchFlags().BranchOCTM2("2610", customerId));
}

TEST_F(CustomerOptionsTest, TheImportMarksTheIdsOfAWorkbookAndCountsAsAChange) {
    const int before = Version();
    // The first line holds headings, so the import is told to start at row 2. Of the IDs in column
    // B, 100 is already listed and gets marked, while 55 is new, hence one added and one changed.
    const QString csv = folder.Write("Office\\National.csv", QString("Name,ID\r\nA,100\r\nB,55\r\n").toUtf8());
    const QString path = ConvertWithLibreOffice(csv, "xls", folder.Local());
    WithWindow([&](QWidget& window, Grid& grid) {
        // Set up before the button is clicked, as this second modal window opens on top of the
        // first and holds up the click until it closes.
        const WhenModal import("frmXLSImportBrennic", [&](QWidget& dialog) {
            EXPECT_EQ(TextOf(dialog, "lblCaption"), "XLS Customer Import");
            EXPECT_EQ(TextOf(dialog, "edtIDCol"), "B");
            EXPECT_EQ(TextOf(dialog, "edtStartRow"), "1");
            TypeInto(dialog, "edtFile", path);
            TypeInto(dialog, "edtStartRow", "2");
            Screenshot(dialog, "erp_customer_import");
            prompts.Expect("There were 1 Customer IDs added and 1 Customer IDs changed.");
            Click(dialog, "btnOK");
        });
        Click(window, "btnImport");
        // Read while the options window is still open, so the grid must have picked up the
        // imported rows by itself, with 55 in its place by number.
        EXPECT_EQ(ColumnTexts(grid, "colBrennicCustomerID"), (QStringList{"9", "20", "55", "100"}));
    });
    EXPECT_EQ(Listing(), "9 20* 55* 100*");
    // Two rows were touched, but the version rises by one.
    EXPECT_EQ(Version(), before + 1) << "once in a run";
}

}  // namespace
}  // namespace korvel
