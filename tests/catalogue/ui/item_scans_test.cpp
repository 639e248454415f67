/*
 * Runs the searches, reports and bulk edits of the material window through its buttons, menus and
 * shortcuts, and compares the stored items, the grid and the report files with what they should
 * be. Each test adds or changes rows it can recognise, opens the window, queues the prompts and
 * then gives the command. The prompts have to be queued first, because they are answered while the
 * command runs. The key file import reads a small database that the tests create in the data
 * folder beforehand.
 */
#include "catalogue/material/item_scans.h"

#include <QApplication>

#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/folders.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"

namespace korvel {
namespace {

class ItemScansTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        ProvideCatalogueWindows(db);
    }

    TfrmMatl& OpenMaterial() { return OpenMaterialWindow(context); }

    // Drops the first two lines of a report, so that the list starts with the first finding. A
    // report of two lines or fewer gives an empty list.
    QStringList Findings(const QString& report) { return ReadLines(context.folders.userDataFolder + report).mid(2); }
    // Several items can share a part number. The order by ListNo and ID picks the first of them,
    // which is the one the import has to name.
    QString NameOf(const QString& partNo) {
        return file.Scalar("SELECT BrennicPartName FROM Matl WHERE PartNo = ? ORDER BY ListNo, ID", {partNo}).ToText();
    }

    // Refers to the connection db already holds, so the tests read and write the same material
    // file as the window.
    Connection& file = *db.Files().matl;
};

TEST_F(ItemScansTest, TheKeyFileNamesTheFirstItemOfEachPartNumberAndAKeyWithoutOneNamesNothing) {
    // The item with part number 0 is a trap: a key without a part number, read as 0, would give
    // its name to this item.
    EditCatalogue(R"(
        UPDATE Matl SET PartNo = '123', BrennicPartName = '' WHERE ListNo = (SELECT MIN(ListNo) FROM Matl);
        UPDATE Matl SET PartNo = '0', BrennicPartName = '' WHERE ListNo = (SELECT MAX(ListNo) FROM Matl))");
    {
        // The block closes the connection to the key file before the import opens it.
        const QString path = LocalPath(context.folders.dataFolder + "BrenKey.mdb");
        CreateDatabase(path, "CREATE TABLE KeyInfo (PartNo INTEGER, BrennicPartName TEXT)");
        Connection keys(path);
        // Of the six keys, two have a blank or missing name and are not counted, which leaves
        // four. 123 and 106437 match an item; the key without a number and 999999 do not. That
        // makes 2 out of 4.
        keys.Execute(
            "INSERT INTO KeyInfo VALUES (00123, 'BR-123'), (NULL, 'BR-NONE'), (106437, 'BR-6437'), "
            "(999999, 'BR-MISSING'), (106438, '  '), (106439, NULL)");
    }
    TfrmMatl& window = OpenMaterial();
    prompts.Expect("BrenKey.mdb file.", Answer::Yes).Expect("Included 2 out of 4 items with Brennic Alt codes");
    Click(window, "btnBrennic");
    EXPECT_EQ(NameOf("123"), "BR-123");
    EXPECT_EQ(NameOf("106437"), "BR-6437");
    EXPECT_EQ(NameOf("0"), "") << "a key without a part number";
    window.close();
    Settle();
}

TEST_F(ItemScansTest, AKeyFileImportThatFailsAtAnyWriteNamesNoItemAndIsTold) {
    // The third update takes any item that is not one of the first two. It asks for IS NULL as
    // well, because NOT IN gives no match for a missing part number and such items would be passed
    // over.
    EditCatalogue(R"(
        UPDATE Matl SET PartNo = '123', BrennicPartName = '' WHERE ListNo = (SELECT MIN(ListNo) FROM Matl);
        UPDATE Matl SET PartNo = '456', BrennicPartName = '' WHERE ListNo = (SELECT MAX(ListNo) FROM Matl);
        UPDATE Matl SET PartNo = '789', BrennicPartName = '' WHERE ID = (SELECT ID FROM Matl WHERE PartNo IS NULL
            OR PartNo NOT IN ('123', '456') ORDER BY ListNo, ID LIMIT 1))");
    {
        const QString path = LocalPath(context.folders.dataFolder + "BrenKey.mdb");
        CreateDatabase(path, "CREATE TABLE KeyInfo (PartNo INTEGER, BrennicPartName TEXT)");
        Connection keys(path);
        keys.Execute("INSERT INTO KeyInfo VALUES (123, 'BR-123'), (456, 'BR-456'), (789, 'BR-789')");
    }
    TfrmMatl& window = OpenMaterial();
    QStringList errors;
    // Collects each error that reaches the application, to be counted against the failed writes at
    // the end.
    const Scoped told(Application::Instance().onException,
                      [&](const std::exception& error) { errors << QString::fromUtf8(error.what()); });
    const auto names = [&] { return QStringList{NameOf("123"), NameOf("456"), NameOf("789")}; };
    // Repeats the import with a different write failing each time, and runs check after each
    // failure. The summary is allowed and not expected, because a failed import ends without it.
    // The names found afterwards show that the last run, without a failure, went through.
    const int writes = FailEachWrite(
        {.prepare = [&] { prompts.Expect("BrenKey.mdb file.", Answer::Yes).Allow("Included 3 out of 3 items"); },
         .run = [&] { Click(window, "btnBrennic"); },
         .check =
             [&] {
                 prompts.Verify();
                 EXPECT_EQ(names(), QStringList({"", "", ""})) << "a half-done import names some items only";
                 // The grid holds rows of its own and could still show a name that was taken back.
                 // The question mark keeps an item that was not found apart from one with an empty
                 // name.
                 EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Locate("PartNo", "456")
                               ? window.RowsOf(MatlGrid::Matl).Current().Trimmed("BrennicPartName")
                               : "?",
                           "")
                     << "the grid shows what is stored";
             }});
    // Three names are stored, so fewer than three failing writes would mean that part of the
    // import was not tested.
    EXPECT_GE(writes, 3);
    EXPECT_EQ(errors.size(), writes) << "each failure is told";
    EXPECT_EQ(NameOf("789"), "BR-789");
    EXPECT_EQ(NameOf("123"), "BR-123");
    EXPECT_EQ(NameOf("456"), "BR-456");
    window.close();
    Settle();
}

TEST_F(ItemScansTest, TheKeyFileImportLeavesTheUserOnTheItemAndTheSpecialItemsAloneAreSearchedWhenShown) {
    // One item has letters in its part number and two have plain numbers. The last two are in the
    // key file below, so the import can name both.
    EditCatalogue(R"(
        INSERT INTO Matl (Abbr, PartNo, BrennicPartName, Assembly, ListNo, SortOrder)
            VALUES ('SPQA', 'AB12', 'BRX-1', 0, 'ZZ-S1', 9999);
        INSERT INTO Matl (Abbr, PartNo, BrennicPartName, Assembly, ListNo, SortOrder)
            VALUES ('SPQA', '555', 'BRX-2', 0, 'ZZ-S2', 9999);
        INSERT INTO Matl (Abbr, PartNo, BrennicPartName, Assembly, ListNo, SortOrder)
            VALUES ('SPQA', '777', 'BRY-3', 0, 'ZZ-S3', 9999))");
    {
        const QString path = LocalPath(context.folders.dataFolder + "BrenKey.mdb");
        CreateDatabase(path, "CREATE TABLE KeyInfo (PartNo INTEGER, BrennicPartName TEXT)");
        Connection keys(path);
        keys.Execute("INSERT INTO KeyInfo VALUES (555, 'BR-555'), (777, 'BR-777')");
    }
    TfrmMatl& window = OpenMaterial();
    Grid& items = window.GridOf(MatlGrid::Matl);
    const auto current = [&] { return window.RowsOf(MatlGrid::Matl).Current().Trimmed("ListNo"); };
    const auto idOf = [&](const char* listNo) {
        return file.Scalar("SELECT ID FROM Matl WHERE ListNo = ?", {listNo}).ToInt();
    };
    ClickCell(items, idOf("ZZ-S2"), "colMatAbbr");
    // Starting on ZZ-S2, the search has to reach ZZ-S3, whose name is BRY-3: small letters match
    // capitals, and part of the name is enough.
    prompts.ExpectInput("Enter Brennic number", "bry");
    Type("{Ctrl+T}");
    EXPECT_EQ(current(), "ZZ-S3");
    prompts.ExpectInput("Enter Merrow number", "99").Expect("Part number 99 could not be located.");
    Type("{Ctrl+G}");
    EXPECT_EQ(current(), "ZZ-S3") << "a search that finds nothing keeps the row";

    // The user is put back on ZZ-S2, because the import also names ZZ-S3 and must not leave the
    // grid on the last item it wrote.
    ClickCell(items, idOf("ZZ-S2"), "colMatAbbr");
    prompts.Expect("BrenKey.mdb file.", Answer::Yes).Expect("Included 2 out of 2");
    Click(window, "btnBrennic");
    EXPECT_EQ(NameOf("777"), "BR-777");
    EXPECT_EQ(current(), "ZZ-S2") << "the import names other items, but the user stays on this one";

    // With the box checked, one item is left in the grid. 555 is still in the table but not among
    // the rows shown, so the search must not find it.
    Click(window, "chkMerrowSpecial");
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).RecordCount(), 1);
    prompts.ExpectInput("Enter Merrow number", "555").Expect("Part number 555 could not be located.");
    Type("{Ctrl+G}");
    Click(window, "chkMerrowSpecial");
    window.close();
    Settle();
}

TEST_F(ItemScansTest, TheReportsListWhatTheyFindAndAreDeletedWhenTheyFindNothing) {
    // The rows provide each kind of finding, and next to them rows that must not be reported, such
    // as TSTi beside TSTI and the special pipe SPCLONLY.
    EditCatalogue(R"(
        INSERT INTO Matl (Abbr, Size1, Finish, ListNo, SortOrder) VALUES ('DUPX', '2', 'Black', 'ZZ-DUP', 9999);
        INSERT INTO Matl (Abbr, Size1, Finish, ListNo, SortOrder) VALUES ('DUPX', '2', 'Black', 'ZZ-DUP', 9999);
        INSERT INTO Matl (Abbr, Size1, Finish, ListNo, SortOrder) VALUES ('DUPX', '3', 'Black', 'ZZ-DUP', 9999);
        INSERT INTO Abbr (Abbr, SortOrder) VALUES ('TSTI', 9999);
        INSERT INTO Abbr (Abbr, SortOrder) VALUES ('TSTi', 9999);
        INSERT INTO Abbr (Abbr, [Desc], GroupName, SortOrder) VALUES ('PIPELONGNAME', 'Long pipe', 'Pipe', 9999);
        INSERT INTO Pipe (Abbr, [Desc], Special, SortOrder) VALUES ('SPCLONLY', 'Special pipe', True, 9999);
        INSERT INTO Pipe (Abbr, [Desc], Special, SortOrder) VALUES ('ORPHAN', 'Orphan pipe', False, 9999);
        INSERT INTO Abbr (Abbr, [Desc], GroupName, SortOrder) VALUES ('PIPEDIFF', 'New pipe', 'Pipe', 9999);
        INSERT INTO Pipe (Abbr, [Desc], Special, SortOrder) VALUES ('PIPEDIFF', 'New  pipe', False, 9999))");
    TfrmMatl& window = OpenMaterial();
    // Nothing on this desktop shows a text file: the report's name is told instead.
    launcher.status = LaunchStatus::NoAssociation;
    prompts.Expect("duplicates found.")
        .Expect("File: \r\n" + LocalPath(context.folders.userDataFolder + "Duplicates.txt") + "\r\nhas been created");
    Choose(window, "PopupMenuMatlScanforduplicateKorveldata");
    const QStringList duplicates = Findings("Duplicates.txt");
    // All three DUPX rows share the list number ZZ-DUP, though one has another size. Three rows
    // less the first make two lines.
    EXPECT_EQ(duplicates.filter("DUPX").size(), 2) << "the first of a run is not reported";
    EXPECT_TRUE(launcher.opened.contains(context.folders.userDataFolder + "Duplicates.txt"));
    // Set back, so that the next reports are opened without the extra prompt that names the file.
    launcher.status = LaunchStatus::Started;

    prompts.Expect("Abbrs found.");
    Choose(window, "mnuPopUpAbbrIReportOfAbbrendingInI");
    EXPECT_TRUE(Findings("EndingInI.txt").contains("Found Abbr: TSTI"));
    // A small i at the end does not count; contains compares with case, so the two abbreviations
    // stay apart.
    EXPECT_FALSE(Findings("EndingInI.txt").contains("Found Abbr: TSTi"));

    prompts.Expect("situations found.");
    Choose(window, "mnuPopUpAbbrPipetablesynchronization");
    const QStringList pipes = Findings("PipeCheck.txt");
    // Abbreviations are compared at eight characters: PIPELONGNAME is reported as PIPELONG, and
    // ORPHAN below is padded with two spaces before the one that separates it from the text.
    EXPECT_TRUE(pipes.contains("PIPELONG not found in Pipe Table: Long pipe"));
    EXPECT_TRUE(pipes.contains("ORPHAN   in Pipe table but not found in Abbr Table: Orphan pipe"));
    // The two descriptions differ by a single extra space, and that is enough for a finding.
    EXPECT_TRUE(pipes.contains("PIPEDIFF has Description of: New pipe which is different from Pipe table: New  pipe"));
    // A special pipe may be missing from Abbr without being reported; ORPHAN, which is not
    // special, is.
    EXPECT_TRUE(pipes.filter("SPCLONLY").isEmpty());
    const qsizetype findings = pipes.size() - pipes.count("");
    EXPECT_EQ(pipes.count(""), 1) << "the line between the two kinds of finding";
    EXPECT_TRUE(prompts.shown.back().text.startsWith("There were " + QString::number(findings) + " situations found."))
        << prompts.shown.back().text.toStdString() << ": each finding counts one, the blank line none";

    // EndingInI.txt exists from the run above. Removing all matches first shows that a scan
    // without findings deletes the old report and does not leave it to be taken for a new one.
    EditCatalogue("DELETE FROM Abbr WHERE Abbr LIKE '%I' OR Abbr LIKE '%i'");
    prompts.Expect("There were no Abbrs found in this file that ended with an I.");
    Choose(window, "mnuPopUpAbbrIReportOfAbbrendingInI");
    EXPECT_FALSE(FileExists(context.folders.userDataFolder + "EndingInI.txt"));
    window.close();
    Settle();
}

TEST_F(ItemScansTest, RangeSizesGoToEveryItemOfTheNameAndAnItemWithoutANameAlone) {
    // Two items share the name BR-R and two have an empty name, so the test can tell items that
    // belong together from items that merely both lack a name.
    EditCatalogue(R"(
        INSERT INTO Matl (Abbr, BrennicPartName, ListNo, SortOrder) VALUES ('RNGX', 'BR-R', 'ZZ-R1', 9999);
        INSERT INTO Matl (Abbr, BrennicPartName, ListNo, SortOrder) VALUES ('RNGX', 'BR-R', 'ZZ-R2', 9999);
        INSERT INTO Matl (Abbr, BrennicPartName, ListNo, SortOrder) VALUES ('RNGX', '', 'ZZ-R3', 9999);
        INSERT INTO Matl (Abbr, BrennicPartName, ListNo, SortOrder) VALUES ('RNGX', '', 'ZZ-R4', 9999))");
    TfrmMatl& window = OpenMaterial();
    Grid& items = window.GridOf(MatlGrid::Matl);
    const auto idOf = [&](const char* listNo) {
        return file.Scalar("SELECT ID FROM Matl WHERE ListNo = ?", {listNo}).ToInt();
    };
    const auto range = [&](const char* listNo) {
        return file.Scalar("SELECT RangeSizes FROM Matl WHERE ListNo = ?", {listNo}).ToText();
    };
    ClickCell(items, idOf("ZZ-R1"), "colMatAbbr");
    // The spaces around the entry must be gone when it is stored. The check reads ZZ-R2, not the
    // item clicked, to show that the value reached the other item of the name.
    prompts.ExpectInput("Enter RangeSizes value", " 2-8 ");
    Choose(window, "PopupMenuMatlSetRangeSizesforBrennic");
    EXPECT_EQ(range("ZZ-R2"), "2-8");
    ClickCell(items, idOf("ZZ-R3"), "colMatAbbr");
    prompts.ExpectInput("Enter RangeSizes value", "1-4");
    Choose(window, "PopupMenuMatlSetRangeSizesforBrennic");
    EXPECT_EQ(range("ZZ-R3"), "1-4");
    EXPECT_EQ(range("ZZ-R4"), "") << "an empty name is no name that items share";
    // An empty entry changes nothing: ZZ-R3, still the current item, keeps the 1-4 of the step
    // before.
    prompts.ExpectInput("Enter RangeSizes value", "");
    Choose(window, "PopupMenuMatlSetRangeSizesforBrennic");
    EXPECT_EQ(range("ZZ-R3"), "1-4");
    window.close();
    Settle();
}

}  // namespace
}  // namespace korvel
