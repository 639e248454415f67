/*
 * Imports customer IDs from a spreadsheet column and checks that they end up marked as national
 * accounts in CustOptions. The fixture empties that table and adds one unmarked and one marked
 * customer, so that a sheet can change, skip and add. Listing puts the table into one short
 * string, which lets a test compare its whole state before and after an import.
 */
#include "spreadsheets/national_accounts.h"

#include "core/folders.h"
#include "data/catalogue/customer_lookups.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

class NationalAccountsTest : public ShopTest {
protected:
    NationalAccountsTest() {
        // Clears the table first, so that Listing shows these two customers and what an import
        // adds, starting as "77 78*".
        file.Execute("DELETE FROM CustOptions");
        file.Execute("INSERT INTO CustOptions (BrennicCustomerID, NationalAccount) VALUES ('77', False), ('78', True)");
    }

    QString MadeSheet(const QString& csv, const char* format = "xls") {
        const QString source = folder.Write("Office\\Customers.csv", csv.toUtf8());
        return ConvertWithLibreOffice(source, format, folder.Local());
    }

    // Rows come in the order of their ID and a star follows a marked customer: "77 78*" means that
    // only 78 is a national account.
    QString Listing() {
        QStringList rows;
        for (const Row& row : file.Query("SELECT BrennicCustomerID, NationalAccount FROM CustOptions ORDER BY ID"))
            rows << row.Trimmed("BrennicCustomerID") + (row.Get("NationalAccount").ToBool() ? "*" : "");
        return rows.join(' ');
    }

    // Refers to the connection the database holds. Being a member, it is bound before the
    // constructor's body uses it.
    Connection& file = *db.Files().matl;
};

TEST_F(NationalAccountsTest, MarksKnownCustomersAddsNewOnesAndSkipsThoseAlreadyMarked) {
    // 77 is changed, 78 skipped and 90 added. The single empty row after Beta is passed over, but
    // the six after Gamma end the list, so 99 is not reached.
    const QString path = MadeSheet("Name,ID\nAcme,77\nBeta,78\n,\nGamma,90\n,\n,\n,\n,\n,\n,\nLate,99\n");
    prompts.Expect(
        "There were 1 Customer IDs added and 1 Customer IDs changed\r\nand 1 skipped.\r\nThe report will "
        "be displayed next.");
    const NationalAccountCounts counts = ImportNationalAccounts(db, {path, {}, 2, "B"});
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.changed, 1);
    EXPECT_EQ(Listing(), "77* 78* 90*") << "more than five empty cells end the list";
    EXPECT_TRUE(db.Customers().IsNationalAccount("90")) << "the lookups know at once";
    const QStringList report = ReadLines(context.folders.userDataFolder + "Import.txt");
    EXPECT_EQ(report.value(0), "Customer National ID import Change results");
    EXPECT_TRUE(report.contains("Changed Customer ID 77 to National Account."));
    EXPECT_TRUE(report.contains("Skipped Current Customer ID 78 since it already exists as a National Account."));
    EXPECT_TRUE(report.contains("Added New Customer ID 90 as National Account."));
    // The whole import sends exactly one message, not one for each customer.
    EXPECT_THAT(MainMessages(), testing::ElementsAre(MainMessage::MaterialChanged));

    prompts.Expect("There were no adjustments found in this file.");
    // 77, 78 and 90 are all marked by now, so nothing is left to add and the old report is
    // removed.
    EXPECT_EQ(ImportNationalAccounts(db, {path, {}, 2, "B"}).added, 0);
    EXPECT_FALSE(FileExists(context.folders.userDataFolder + "Import.txt"));
}

TEST_F(NationalAccountsTest, AFailedWriteMarksNobodyAndAnUnreadableFileIsTold) {
    const QString path = MadeSheet("ID\n77\n91\n", "xlsx");
    prompts.Allow("CHANGE REPORT");
    const QString before = Listing();
    // The sheet changes 77 and adds 91. Comparing the whole listing catches either of them being
    // stored without the other.
    FailEachWrite({.run =
                       [&] {
                           ImportNationalAccounts(db, {path, {}, 2, "A"});
                       },
                   .check = [&] { EXPECT_EQ(Listing(), before); }});
    // Both customers are stored by now, so the call above includes a run that succeeded.
    EXPECT_EQ(Listing(), "77* 78* 91*");

    const QString broken = folder.Write("Broken.xlsx", "not a workbook");
    prompts.Expect(
        "There was a problem gathering data from the spreadsheet.\r\nYou may want to convert to a XLS file "
        "and try again.");
    ImportNationalAccounts(db, {broken, {}, 1, "A"});
    prompts.Expect("Invalid value for Customer ID Column");
    // The file is the good one from above; the digit given as its column is what gets refused.
    ImportNationalAccounts(db, {path, {}, 1, "7"});
}

}  // namespace
}  // namespace korvel
