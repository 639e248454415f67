/*
 * Checks what becomes of a shop's databases when newer templates of them are shipped: a test
 * changes or ages files in the test folder, lets a start, an open or a direct upgrade call run,
 * and reads the result back with SQL. The fixture starts once, closes the databases and adds
 * customers and jobs; ShipNewer then raises a template's version so that the user's file counts as
 * older. Alternate abbreviation and translation files are upgraded when they are opened, so their
 * tests call the opening functions themselves. Further tests make writes fail and check that the
 * old file stays as it was and that the user is told.
 */
#include "data/upgrade/upgrades.h"

#include "core/current_customer.h"
#include "core/folders.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "data/open/listing_defaults.h"
#include "data/open/locations.h"
#include "data/open/material_file.h"
#include "data/open/side_databases.h"
#include "data/open/starting.h"
#include "kit/failing_writes.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

// The tests see a row's columns joined with '|' and the rows with blanks, as in "Barn|Best
// Mill|Acme". Joining on CustID shows whether each job still belongs to the same customer after
// the customers have been renumbered.
constexpr char kJobsOfCustomers[] =
    "SELECT File.Name, Cust.Name FROM File, Cust WHERE File.CustID = Cust.CustID ORDER BY File.Name";

/// The program has been in use, and is now closed.
class Upgrading : public Starting {
protected:
    // Runs before each test. The start has to succeed before anything else is worth checking,
    // hence the ASSERT.
    void SetUp() override {
        ASSERT_TRUE(Start());
        // The databases are closed first so that the change is made to a file the program does not
        // hold. The inserts number the customers 1 to 4, so once Gone is deleted Acme is 2, Best
        // is 3 and City is 4, and the CustID values given to the jobs rely on that.
        CloseDatabases(db);
        // The first customer was deleted, so each of the others gets the number that another had.
        Change("Files.mdb", R"(
            INSERT INTO Cust (Name, Warehouse, BrennicCustomerID) VALUES
                ("Gone", "", ""), ("Acme", "2567", "100"), ("Best", "2567", "200"), ("City", "2610", "100");
            DELETE FROM Cust WHERE Name = "Gone";
            INSERT INTO File (Name, CustID) VALUES ("Barn", 3), ("Mill", 2), ("Pier", 4))");
    }

    // Only the template's version is raised; the user's file keeps its own and is therefore
    // behind. Call this before the start or open that is to do the upgrade.
    void ShipNewer(const QString& name) { Change(name + "Init.mdb", "UPDATE System SET Version = Version + 1"); }

    // Builds a translation file from nothing. Each table gets a single row whose Code is the
    // file's own name, so a later read tells which file a row came from: "Acme" for the shop's,
    // "Korvel" for the master.
    QString MakeTranslations(const QString& name, int version, const QStringList& tables) {
        QString schema = QString("CREATE TABLE System (Version INTEGER); INSERT INTO System VALUES (%1);").arg(version);
        for (const QString& table : tables)
            schema += QString("CREATE TABLE %1 (ID COUNTER, Code TEXT(20)); INSERT INTO %1 (Code) VALUES ('%2');")
                          .arg(table, name);
        // The same path is built twice: once to create the file and once as the result, which
        // callers hand to the functions that open or upgrade it.
        CreateDatabase(folder.Path(name + ".htj"), schema);
        return folder.Path(name + ".htj");
    }
};

TEST_F(Upgrading, TheUsersDataSurvivesNewerTemplatesAndTheNextStartUpgradesNothing) {
    // Two kinds of setting are tried at once: PipeCode is a choice the user made and must survive,
    // while the Null outlet stands for a value the user's file lacks and is to be filled in, as
    // ".5".
    Change("ListDef.mdb", "UPDATE System SET PipeCode = 'PD1021', ListDefTKOutlet = Null");
    Change("Locations.mdb",
           "UPDATE Branches SET JobSchFolder = 'S', RezUreFolder = 'R', JLSQLServer = 'log', DefaultJobsFolder = 'J' "
           "WHERE Warehouse = '2610'");
    // A single row of Ordering gets 800, and Checked becomes true for size break 4 alone, so the
    // reads below show both that the edits survive and that they do not spread to other rows.
    Change("Sorting.mdb",
           "UPDATE Ordering SET [Top] = 800 WHERE RegistryName = 'LabelLineOrderColor'; UPDATE SizeNewPages SET "
           "Checked = (SizeBreak = '4')");
    // The two tables are treated differently: the user's Matl rows replace those of the template,
    // whereas Grvd is taken anew, so the count of 'MINE' below is expected to be 0.
    Change("TenKey.mdb", "DELETE FROM Matl; INSERT INTO Matl (Code) VALUES ('77'); UPDATE Grvd SET GAbbr = 'MINE'");
    Change("KorvelXLS.mdb", "UPDATE FieldData SET SpreadSheet = 'Orders'");
    for (const char* name : {"Files", "ListDef", "Locations", "Sorting", "TenKey", "KorvelXLS"})
        ShipNewer(name);

    ASSERT_TRUE(Start());
    EXPECT_EQ(Read("Files.mdb", kJobsOfCustomers), "Barn|Best Mill|Acme Pier|City");
    // Renumbering closes the gap that Gone left: Acme goes from 2 to 1 and keeps the old number in
    // OldCustID. Best then takes 2, which was Acme's, so jobs have to be moved by old number and
    // not by one already reassigned.
    EXPECT_EQ(Read("Files.mdb", "SELECT CustID, OldCustID FROM Cust WHERE Name = 'Acme'"), "1|2");
    EXPECT_EQ(db.Defaults().listDefPipeCode, "PD1021");
    EXPECT_EQ(db.Defaults().listDefTKOutlet, ".5");
    EXPECT_EQ(
        Read(
            "Locations.mdb",
            "SELECT JobSchFolder, RezUreFolder, JLSQLServer, DefaultJobsFolder FROM Branches WHERE Warehouse = '2610'"),
        "S|R|log|J");
    EXPECT_EQ(Read("Sorting.mdb", "SELECT RegistryName FROM Ordering WHERE [Top] = 800"), "LabelLineOrderColor");
    EXPECT_EQ(Read("Sorting.mdb", "SELECT SizeBreak FROM SizeNewPages WHERE Checked"), "4");
    EXPECT_EQ(Read("TenKey.mdb", "SELECT Code FROM Matl"), "77");
    EXPECT_EQ(Read("TenKey.mdb", "SELECT COUNT(*) FROM Grvd WHERE GAbbr = 'MINE'"), "0");
    EXPECT_EQ(Read("KorvelXLS.mdb", "SELECT SpreadSheet FROM FieldData"), "Orders");
    // Six files are upgraded but just these three leave a copy of the old file behind.
    EXPECT_THAT(folder.Files().filter("OLD"),
                testing::UnorderedElementsAre("FilesOLD.mdb", "ListDefOLD.mdb", "SortingOLD.mdb"));

    // The second start must add no progress caption. Deleting SortingOLD.mdb gives a further sign:
    // if Sorting.mdb were upgraded again, the copy would be back.
    const QStringList captions = progress.captions;
    DeleteFile(folder.Path("SortingOLD.mdb"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(progress.captions, captions);
    EXPECT_FALSE(folder.Has("SortingOLD.mdb"));
}

// The list gives every customer and job a new number, and the window opens on the remembered ones.
TEST_F(Upgrading, TheCustomerAndJobThatWereCurrentStayCurrent) {
    // Deleting Barn before Dock is added leaves a gap in the job numbers too, so that the current
    // job's number, like the current customer's, has to change in the upgrade.
    Change("Files.mdb", R"(DELETE FROM File WHERE Name = "Barn"; INSERT INTO File (Name, CustID) VALUES ("Dock", 3))");
    // Looks the number up afresh at each call, so the same lambda gives the old number before the
    // start and the new one after it. A name that is not found would give 0.
    const auto customer = [&](const QString& name) {
        return Read("Files.mdb", "SELECT CustID FROM Cust WHERE Name = '" + name + "'").toInt();
    };
    const auto job = [&](const QString& name) {
        return Read("Files.mdb", "SELECT FileID FROM File WHERE Name = '" + name + "'").toInt();
    };
    // A reference into the context, not a copy: the start updates the context, and the checks
    // below see the new numbers through this name.
    CurrentCustomer& current = context.customer;
    current.currentCustID = customer("Best");
    current.currentFileID = job("Dock");
    // The columns leave out CustID on purpose, because the numbers change while everything else
    // about a customer must read the same before and after.
    const QString customers = "SELECT Name, Warehouse, BrennicCustomerID FROM Cust ORDER BY Name";
    const QString jobs = Read("Files.mdb", kJobsOfCustomers);
    const QString before = Read("Files.mdb", customers);
    ShipNewer("Files");

    ASSERT_TRUE(Start());
    // Proves that the upgrade really ran. Without it the remaining checks would also pass on a
    // file that had been left alone.
    ASSERT_NE(Read("Files.mdb", "SELECT OldCustID FROM Cust WHERE Name = 'Best'"), "");
    EXPECT_EQ(Read("Files.mdb", kJobsOfCustomers), jobs);
    EXPECT_EQ(Read("Files.mdb", customers), before);
    EXPECT_EQ(current.currentCustID, customer("Best"));
    EXPECT_EQ(current.currentFileID, job("Dock"));
    // Remembered at once, so that a program that never closes normally opens on them too.
    EXPECT_EQ(context.settings.ReadInteger("Settings", "CustID"), current.currentCustID);
    // The job is remembered under a key that starts with the user data folder, while the
    // customer's key is plain "CustID".
    EXPECT_EQ(context.settings.ReadInteger("Settings", context.folders.userDataFolder + "FileID"),
              current.currentFileID);
}

TEST_F(Upgrading, ATableOfTheShopsOwnSurvivesEveryUpgradeWithItsRowsAndIndex) {
    const QString own =
        "CREATE TABLE ShopNotes (ID INTEGER PRIMARY KEY, Note TEXT); CREATE INDEX ShopNote ON ShopNotes (Note);"
        "INSERT INTO ShopNotes (Note) VALUES ('keep'), ('me')";
    QStringList files;
    for (const char* name : {"Files", "ListDef", "Locations", "Sorting", "TenKey", "KorvelXLS"}) {
        ShipNewer(name);
        files << QString(name) + ".mdb";
    }
    // The abbreviation file starts as a copy of its template, and DBVersion -1 then makes it older
    // than that template. Likewise Acme.htj has version 1 against the master's 2.
    const QString abbrs = folder.Write("AbbrAlt_Acme.mdb", folder.Read("AbbrAltInit.mdb"));
    Change("AbbrAlt_Acme.mdb", "UPDATE System SET DBVersion = -1");
    MakeTranslations("Korvel", 2, {"Abbr"});
    const QString translations = MakeTranslations("Acme", 1, {"Abbr"});
    files << "AbbrAlt_Acme.mdb"
          << "Acme.htj";
    // The table goes in after the files have been made and aged, so it is in place before the
    // first upgrade but absent from the templates.
    for (const QString& file : files)
        Change(file, own);

    // The start upgrades the six .mdb files named in the loop above; the other two are upgraded by
    // the opening calls that follow.
    ASSERT_TRUE(Start());
    OpenAbbrAlt(db, abbrs);
    ASSERT_TRUE(OpenTranslationDatabase(context, translations));
    CloseDatabases(db);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(Read(file, "SELECT Note FROM ShopNotes ORDER BY ID"), "keep me");
        // The index is looked up by name in SQLite's own catalogue, since copying a table's rows
        // alone would lose it without changing a single value.
        EXPECT_EQ(Read(file, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'ShopNote'"), "1");
    }
    // These last two checks show that both files were upgraded at all, since a file left untouched
    // would keep the shop's table anyway.
    EXPECT_EQ(Read("Acme.htj", "SELECT Version FROM System"), "2");
    EXPECT_EQ(Read("AbbrAlt_Acme.mdb", "SELECT DBVersion FROM System"),
              Read("AbbrAltInit.mdb", "SELECT DBVersion FROM System"));
}

TEST_F(Upgrading, AColumnOfTheShopsOwnSurvivesTheUpgradesThatCarryWholeRowsWithItsValues) {
    // One table for each file, chosen among those whose rows are carried over from the old file. A
    // column added to them is lost unless the upgrade extends the new table before copying.
    const std::pair<const char*, const char*> owners[] = {{"Files.mdb", "File"},
                                                          {"ListDef.mdb", "System"},
                                                          {"TenKey.mdb", "Matl"},
                                                          {"AbbrAlt_Acme.mdb", "Abbr"},
                                                          {"Acme.htj", "Abbr"}};
    for (const char* name : {"Files", "ListDef", "TenKey"})
        ShipNewer(name);
    const QString abbrs = folder.Write("AbbrAlt_Acme.mdb", folder.Read("AbbrAltInit.mdb"));
    // The row for 'TEEX' makes sure Abbr is not empty, which the count check further down
    // requires.
    Change("AbbrAlt_Acme.mdb", "UPDATE System SET DBVersion = -1; INSERT INTO Abbr (Abbr) VALUES ('TEEX')");
    MakeTranslations("Korvel", 2, {"Abbr"});
    const QString translations = MakeTranslations("Acme", 1, {"Abbr"});
    std::map<QString, QString> kept;
    for (const auto& [file, table] : owners) {
        // The two columns differ in type, text and yes/no, and -1 is the stored form of yes. Every
        // present row is marked, so the number of marked rows afterwards must equal the count
        // taken here.
        Change(file, QString("ALTER TABLE %1 ADD COLUMN ShopNote TEXT(40); ALTER TABLE %1 ADD COLUMN Rush YESNO;"
                             "UPDATE %1 SET ShopNote = 'keep', Rush = -1")
                         .arg(table));
        kept[file] = Read(file, QString("SELECT COUNT(*) FROM %1").arg(table));
        // With no rows the comparison after the upgrade would be 0 against 0 and prove nothing.
        ASSERT_NE(kept[file], "0") << file;
    }

    ASSERT_TRUE(Start());
    OpenAbbrAlt(db, abbrs);
    ASSERT_TRUE(OpenTranslationDatabase(context, translations));
    CloseDatabases(db);
    for (const auto& [file, table] : owners) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Read(file, QString("SELECT COUNT(*) FROM %1 WHERE ShopNote = 'keep' AND Rush").arg(table)),
                  kept[file]);
    }
    EXPECT_EQ(Read("Acme.htj", "SELECT Version FROM System"), "2");
}

TEST_F(Upgrading, AFailureAtAnyWriteIsToldAndLeavesTheOldFile) {
    ASSERT_TRUE(OpenMaterialDatabase(db));
    const QString abbrs = folder.Write("AbbrAlt_Acme.mdb", folder.Read("AbbrAltInit.mdb"));
    const QString master = MakeTranslations("Korvel", 2, {"Abbr"});
    const QString translations = MakeTranslations("Acme", 1, {"Abbr"});
    // The upgrade functions are called directly, without a start, so that each can be repeated
    // with a different write failing. The lambdas capture by reference and must not outlive this
    // test.
    const std::pair<QString, std::function<void()>> upgrades[] = {
        {"Files.mdb", [&] { UpdateFilesDatabase(context); }},
        {"ListDef.mdb", [&] { UpdateListingDefaults(context); }},
        {"Sorting.mdb", [&] { UpdateSortingDatabase(context, 16000); }},
        {"TenKey.mdb", [&] { UpdateTenKey(context, 10000); }},
        {"KorvelXLS.mdb", [&] { UpdateXLSDatabase(context, folder.Path()); }},
        {"Locations.mdb", [&] { UpdateLocations(db, 0); }},
        {"AbbrAlt_Acme.mdb", [&] { UpdateAbbrAlt(context, abbrs); }},
        {"Acme.htj", [&] { UpdateTranslationDatabase(context, translations, master); }},
    };
    prompts.Allow("Update Error").Allow("PROBLEM UPDATING SORTING.MDB");
    for (const auto& upgrade : upgrades) {
        SCOPED_TRACE(upgrade.first.toStdString());
        // Carrying a table of the shop's own is written as well, and may fail as well.
        Change(upgrade.first, "CREATE TABLE ShopNotes (Note TEXT); INSERT INTO ShopNotes VALUES ('keep')");
        // The bytes are taken after the shop's table has been added, so "unchanged" includes that
        // table.
        const QByteArray before = folder.Read(upgrade.first);
        // Clearing the prompts before each run lets the check count one run's messages only: one
        // failure must give exactly one.
        const int writes = FailEachWrite({.prepare = [&] { prompts.shown.clear(); },
                                          .run = upgrade.second,
                                          .check =
                                              [&] {
                                                  EXPECT_EQ(prompts.shown.size(), 1);
                                                  // Compared inside EXPECT_TRUE so that a mismatch
                                                  // does not print two whole database files.
                                                  EXPECT_TRUE(folder.Read(upgrade.first) == before);
                                              }});
        // Guards against an upgrade that hardly writes and so has hardly been tested. The empty
        // prompt list after it shows that the last run, in which nothing failed, went through
        // silently.
        EXPECT_GT(writes, 3);
        EXPECT_TRUE(prompts.shown.empty());
    }
    // Neither a half-built .NEW file nor the batch flag may be left over from the failed runs.
    EXPECT_THAT(folder.Files().filter(".NEW"), testing::IsEmpty());
    EXPECT_FALSE(context.flags.inBatchOperation);
}

// The user is to find these files and mail them.
TEST_F(Upgrading, AFailedUpgradeNamesTheFilesToSendAsTheDesktopKnowsThem) {
    ShipNewer("ListDef");
    prompts.Expect("Please send the file \r\n" + ShownPath(context.folders.userDataFolder) + "ListDef.mdb\r\n");
    {
        // Every write from the first on fails while this object lives. The inner block ends that
        // before the prompts are checked.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        EXPECT_FALSE(UpdateListingDefaults(context));
    }
    prompts.Verify();
    EXPECT_THAT(prompts.shown.back().text.toStdString(), testing::EndsWith("\r\nbefore starting Korvel again."));
}

TEST_F(Upgrading, AFileThatAnotherUserHasOpenIsNotReplacedAndIsNamedAsTheDesktopKnowsIt) {
    ShipNewer("Sorting");
    // Plays the other user. The connection has to stay open until OpenSorting has returned, so it
    // is a named variable and not a temporary.
    const Connection sorting(folder.Path("Sorting.mdb"));
    prompts.Expect("Could not copy file: " + folder.Local("SortingInit.mdb") + "\r\nAs file: " +
                   folder.Local("Sorting.mdb") + "\r\n\r\nBe sure you do not have the Sorting.mdb open");
    EXPECT_FALSE(OpenSorting(db));
}

TEST_F(Upgrading, CustomersAreRenumberedExactlyOnceWhateverFails) {
    // The two mappings form a chain, 100 to 200 and 200 to 300, so a second renumbering would
    // show: Acme would go on from 200 to 300. City also has 100 but belongs to warehouse 2610, so
    // it keeps it.
    Change("CustNumberUpdate.mdb", R"(UPDATE System SET CustNumberUpdate = 1;
        INSERT INTO CustNumbers (Warehouse, OldCust, NewCust) VALUES (2567, 100, 200), (2567, 200, 300))");
    Change("FilesInit.mdb", "UPDATE System SET CustNumberUpdate = 1");
    ShipNewer("Files");
    const QByteArray before = folder.Read("Files.mdb");
    // Opening again after a failure must finish the work, and opening again after a success must
    // not repeat it; both cases end in the same numbers.
    const auto startsRenumbered = [&] {
        EXPECT_TRUE(OpenFilesDatabase(db));
        EXPECT_EQ(Read("Files.mdb", "SELECT BrennicCustomerID FROM Cust ORDER BY Name"), "200 300 100");
    };
    prompts.Allow("Update Error").Allow("Unable to open Files.mdb");
    FailEachWrite({.prepare =
                       [&] {
                           // Closed before it is overwritten, and put back to the old bytes, so
                           // that each run starts from customers not yet renumbered.
                           CloseDatabases(db);
                           folder.Write("Files.mdb", before);
                       },
                   .run = [&] { OpenFilesDatabase(db); },
                   .check = startsRenumbered});
    startsRenumbered();
}

TEST_F(Upgrading, NipplesTakeTheLinesOrderingOnlyFromFilesThatHadNoneOfTheirOwn) {
    const QByteArray before = folder.Read("Sorting.mdb");
    // The version decides: below 15612 the missing nipple rows are taken from the line's, so the
    // 800 is found twice; from 15612 on they are not, and it is found once.
    for (const auto& [version, entries] : {std::pair{15611, "2"}, {15612, "1"}}) {
        // The previous pass upgraded the file, so the old bytes are restored before the next
        // version is tried.
        folder.Write("Sorting.mdb", before);
        Change("Sorting.mdb", R"(DELETE FROM Ordering WHERE Type = "LabelNipple";
                                 UPDATE Ordering SET [Top] = 800 WHERE RegistryName = "LabelLineOrderColor")");
        ASSERT_TRUE(UpdateSortingDatabase(context, version));
        EXPECT_EQ(Read("Sorting.mdb", "SELECT COUNT(*) FROM Ordering WHERE [Top] = 800"), entries);
    }
}

TEST_F(Upgrading, OldTenKeyCodesCatchUpWithTheKindsAddedSince) {
    // The template is cut down to one Matl row with every column filled, so any abbreviation that
    // appears later in the user's row can only have come from it.
    Change("TenKeyInit.mdb", R"(DELETE FROM Matl; DELETE FROM Grvd;
        INSERT INTO Matl (CAbbr, SAbbr, DAbbr, TAbbr, MAbbr, [3Abbr], IMAbbr) VALUES ("C", "S", "CCROD", "T", "M", "3", "IM"))");
    Change("TenKey.mdb", R"(DELETE FROM Matl; DELETE FROM Grvd;
        INSERT INTO Matl (CAbbr, DAbbr, MAbbr) VALUES ("C", "CCRO", "M"), ("UMGJD", "UMGJD", "m");
        INSERT INTO Grvd (Code, SortOrder) VALUES ("a", 5), ("b", 5), ("c", 7), ("d", 5))");
    const QString codes = "SELECT CAbbr, SAbbr, DAbbr, TAbbr, [3Abbr], IMAbbr FROM Matl";
    // From this version no Matl column is filled in. In Grvd, b has the same SortOrder as a just
    // before it and goes; d also has 5 but follows c with 7, and stays.
    UpdateTenKey(context, 12804);
    EXPECT_EQ(Read("TenKey.mdb", codes), "C||CCRO||| UMGJD||UMGJD|||");
    EXPECT_EQ(Read("TenKey.mdb", "SELECT Code FROM Grvd"), "a c d");
    UpdateTenKey(context, 10309);
    // From the older version the empty S, T, 3 and IM columns of the C row are filled from the
    // template, but its own CCRO is not replaced by CCROD. UMGJD becomes UMD and UMI in the other
    // row.
    EXPECT_EQ(Read("TenKey.mdb", codes), "C|S|CCRO|T|3|IM UMD||UMI|||");
}

TEST_F(Upgrading, LocationsFollowTheCataloguesBranchesAndServersAndHideThePasswords) {
    context.site.excludedSqlServers = "old, lab";
    // Branch 2610 has chosen a server of its own, which must win over the catalogue's "hq" below;
    // 2567 has a workbook and a suffix that the catalogue must not wipe out.
    Change("Locations.mdb",
           R"(UPDATE Branches SET VelmostSQLServer = "SHOP-LAB", JSSQLServer = "mine" WHERE Warehouse = "2610";
                               UPDATE Branches SET XLS = "Book", NameSuffix = "-N" WHERE Warehouse = "2567")");
    // A column is taken away to imitate an older layout, and the rows must survive that as well.
    // The connection is a temporary, so it is closed again before the start.
    Connection(folder.Path("Locations.mdb")).ExecuteNative("ALTER TABLE Branches DROP COLUMN XLSworksheet");
    // Raising LocationsVersion makes the catalogue newer than the shop's file. Renaming 2640 to
    // 2700 makes one branch disappear and another appear.
    Change("Matl.mdb", R"(UPDATE System SET LocationsVersion = LocationsVersion + 1;
        UPDATE Branches SET Warehouse = "2700" WHERE Warehouse = "2640";
        UPDATE Branches SET JSSqlSvr = True, JSSQLServer = "hq", JSSQLPassword = "hush-hush" WHERE NOT Satellite)");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Read("Locations.mdb", "SELECT Warehouse, JSSQLServer, XLS, NameSuffix FROM Branches ORDER BY SortOrder"),
              "2567|hq|Book|-N 2610|mine|| 2588|hq|| 2700|||");
    // The password reads back in clear through ConnectLocations, while the file's bytes must not
    // contain it. The databases are closed before those bytes are read.
    EXPECT_EQ(ConnectLocations(db, LocationTarget::ZazAdizi).front().Trimmed("JSSQLPassword"), "hush-hush");
    CloseDatabases(db);
    EXPECT_FALSE(folder.Read("Locations.mdb").contains("hush-hush"));
}

TEST_F(Upgrading, ATranslationFileKeepsItsOwnRowsAndGainsTheTablesItLacked) {
    const QString path = MakeTranslations("Acme", 1, {"Abbr"});
    // Without the master there is nothing to upgrade from: the open is refused with a message.
    DeleteFile(folder.Path("Korvel.htj"));
    prompts.Expect("Can not find file: " + folder.Local("Korvel.htj"));
    EXPECT_FALSE(OpenTranslationDatabase(context, path));

    MakeTranslations("Korvel", 2, {"Abbr", "Hanger"});
    EXPECT_TRUE(OpenTranslationDatabase(context, path));
    // The three tables are joined without a condition, so a single result row also proves that
    // each holds one row: Abbr kept "Acme" and gained nothing, and Hanger came from the master.
    EXPECT_EQ(Read("Acme.htj", "SELECT Abbr.Code, Hanger.Code, Version FROM Abbr, Hanger, System"), "Acme|Korvel|2");
    prompts.Expect("BAD FILE");
    EXPECT_FALSE(OpenTranslationDatabase(context, folder.Write("Bad.htj", "text")));
}

TEST_F(Upgrading, AlternateAbbreviationsAreUpgradedAsTheyOpen) {
    const QString path = folder.Write("AbbrAlt_Acme.mdb", folder.Read("AbbrAltInit.mdb"));
    // Version 1 makes the file older than its template, and the added pair EC and ED must still be
    // found after the upgrade.
    Change("AbbrAlt_Acme.mdb", "UPDATE System SET DBVersion = 1; INSERT INTO Abbr (Abbr, AbbrAlt) VALUES ('EC', 'ED')");
    OpenAbbrAlt(db, path);
    ASSERT_TRUE(db.Files().abbrAltRows.Find("EC"));
    EXPECT_NE(Read("AbbrAlt_Acme.mdb", "SELECT DBVersion FROM System"), "1");
    EXPECT_EQ(db.Files().abbrAltFileName, "AbbrAlt_Acme.mdb");

    // Either file is named as the desktop knows it.
    prompts.Expect("Could not find Abbr Alt file: " + folder.Local("AbbrAlt_Gone.mdb") + ".")
        .Expect("Unable to use Abbr Alt file: " + folder.Local("AbbrAlt_Bad.mdb") + ".");
    OpenAbbrAlt(db, folder.Path("AbbrAlt_Gone.mdb"));
    // A file that cannot be found leaves nothing of the previous one in use, neither its
    // connection nor its rows.
    EXPECT_FALSE(db.Files().abbrAlt || db.Files().abbrAltRows.Find("EC"));
    OpenAbbrAlt(db, folder.Write("AbbrAlt_Bad.mdb", "text"));
}

}  // namespace
}  // namespace korvel
