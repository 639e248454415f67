/*
 * Tests the link table between the parts catalogue's items, known by item code and size id, and
 * the catalogue's list numbers. The fixture builds both databases in the data folder and fills
 * them with a few items. Tests then add rows to tblASParts with AddRow, run a command and compare
 * tables as text. tblASParts holds the links themselves, and tblLINK is derived from it, so many
 * checks look at both. The commands that concern missing links also set or clear the KVDBMissing
 * flag in the catalogue, reached through Matl.
 */
#include "cadimport/translations/kvdb_links.h"

#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/kvdb_files.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The EC elbows of sizes 1 and 2. They pair with size ids 1 and 2, whose texts are also "1" and
// "2", and both survive the fixture's trimming of the catalogue.
constexpr char kElbowOne[] = "01-001-1-01-1-0010";
constexpr char kElbowTwo[] = "01-001-1-01-1-0020";

TEST(KvdbSizeTest, SizesPassBetweenTheTwoNotations) {
    // The decimal form is a shortened notation and not a value to calculate with: 1.2 stands for
    // 1¼ and .7 for ¾. The pairs must work in both directions, since a size is turned into a
    // fraction for one table and back again for the other.
    const struct {
        const char* decimal;
        const char* fraction;
    } both[] = {{"1.2", "1¼"}, {"1.5", "1½"},   {".7", "¾"},    {".38", "3/8"},
                {".6", "5/8"}, {".31", "5/16"}, {".88", "7/8"}, {"2", "2"}};
    for (const auto& c : both) {
        EXPECT_EQ(DecimalToFractionSize(c.decimal), c.fraction) << c.decimal;
        EXPECT_EQ(FractionToDecimalSize(c.fraction), c.decimal) << c.fraction;
    }
    // Texts outside the notation come back as they are. 1.6 is not put together from 1 and the .6
    // of 5/8, and 2.25 is not read as 2¼.
    EXPECT_EQ(DecimalToFractionSize("1.6"), "1.6");
    EXPECT_EQ(DecimalToFractionSize("2.25"), "2.25");
    EXPECT_EQ(DecimalToFractionSize(" 1.2 "), "1¼");
}

TEST(KvdbSizeTest, SizeTextsJoinAndSplitAtTheFirstGap) {
    EXPECT_EQ(SizesToPartsText({"2", "1", "", ""}), "2 x 1");
    // Joining stops at the first empty size, so the 1 behind the gap is not moved up into second
    // place.
    EXPECT_EQ(SizesToPartsText({"2", "", "1", ""}), "2");
    EXPECT_EQ(SizesToPartsText({"2", "1.2", "", ""}), "2 x 1¼");
    EXPECT_EQ(SizesToPartsText({"", "1", "", ""}), "");
    const PartsSizes split = PartsTextToSizes("2 x 1¼");
    EXPECT_THAT(split.sizes, ElementsAre("2", "1.2", "", ""));
    EXPECT_EQ(split.count, 2);
    EXPECT_EQ(PartsTextToSizes("").count, 0);
    // There is room for four sizes, and a fifth is dropped.
    EXPECT_THAT(PartsTextToSizes("1 x 2 x 3 x 4 x 5").sizes, ElementsAre("1", "2", "3", "4"));
}

class KvdbTest : public ShopTest {
protected:
    // The members below are already initialised when this body runs, so both database files exist.
    // The parts catalogue is filled through a second connection because the member parts is open
    // for reading only.
    KvdbTest() {
        // A few elbows and the no-fitting item are enough, and keep the rounds of failing writes short.
        EditCatalogue("DELETE FROM Matl WHERE ListNo NOT LIKE '01-001-1-01-1-00%' AND ListNo <> '00-001-1-01-1-0000'");
        // tblItemDetail decides which sizes an item has. Its four rows give 100 in sizes 1 and 2,
        // 200 in size 2 and 300 in size 1, and those four pairs are what the update tests count.
        Connection(partsPath).ExecuteScript(
            "INSERT INTO tblItem VALUES (100, 'Elbow', 1, 0, 0);"
            "INSERT INTO tblItem VALUES (200, 'Pipe', 7, 0, 0);"
            "INSERT INTO tblItem VALUES (300, 'Pendent', 9, 4, 5);"
            "INSERT INTO tblItemFitting VALUES (100, 1);"
            "INSERT INTO tblItemPipe VALUES (200, 2, 21.0);"
            "INSERT INTO tblItemSprinkler VALUES (300, 1);"
            "INSERT INTO tblSubCategory VALUES (9, 1, 4, 'Quick');"
            "INSERT INTO tblSubType VALUES (9, 5, 'Recessed');"
            "INSERT INTO tblItemDetail VALUES (100, 1);"
            "INSERT INTO tblItemDetail VALUES (100, 2);"
            "INSERT INTO tblItemDetail VALUES (200, 2);"
            "INSERT INTO tblItemDetail VALUES (300, 1);");
        kvdb.ExecuteScript("INSERT INTO tblSizeTable VALUES (1, '1'); INSERT INTO tblSizeTable VALUES (2, '2');");
    }

    QStringList Texts(Connection& file, const QString& sql) {
        QStringList texts;
        for (const Row& row : file.Query(sql)) {
            QStringList values;
            for (int i = 0; i < row.Columns()->Count(); ++i)
                values << row.At(i).ToText();
            texts << values.join("|");
        }
        return texts;
    }

    // An empty listNo makes an unlinked row. The finish name is left empty, which does not keep a
    // row from being linked to a black item in the tests below, whereas a Chrome row finds none.
    void AddRow(int code, int size, const QString& listNo, bool ignored = false) {
        kvdb.Execute(
            "INSERT INTO tblASParts (ItemCode, ItemSize, PartNumber, Ignore, FinishName) VALUES (?, ?, ?, ?, '')",
            {code, size, listNo, ignored});
    }

    // This is the catalogue connection that db itself has open, so it must not be used before db
    // has opened its files.
    Connection& Matl() { return *db.Files().matl; }

    // Members are initialised in the order of their declaration, so the two paths, whose lambdas
    // create the files, have to stay above the connections that open them.
    const QString kvdbPath = [this] {
        MakeKvdbFile(context.folders.dataFolder + kKvdbFileName);
        return context.folders.dataFolder + kKvdbFileName;
    }();
    const QString partsPath = [this] {
        MakePartsCatalogue(context.folders.dataFolder + kPartsFileName, {"1", "2", "1¼"});
        return context.folders.dataFolder + kPartsFileName;
    }();
    // Declared after the paths for the reason given there.
    Connection kvdb{kvdbPath};
    Connection parts{partsPath, OpenMode::ReadOnly};
};

TEST_F(KvdbTest, TheUpdateAddsNewItemsAndMarksDroppedOnesObsolete) {
    AddRow(400, 1, kElbowOne);
    AddRow(100, 2, "", true);
    // The catalogue has four pairs of code and size, and 100 in size 2 is already in the table, so
    // three are added.
    EXPECT_EQ(UpdateFromParts(kvdb, parts, true).added, 3);
    // PartsStatus is 0 for a row just added, 1 for one that was there and still is, and -1 for
    // 400, which the parts catalogue does not have. The dropped row keeps its link. The ignored
    // row is still brought up to date with description, finish and category.
    EXPECT_THAT(
        Texts(kvdb,
              "SELECT ItemCode, ItemSize, PartNumber, PartsStatus, Description, FinishName, Category"
              " FROM tblASParts ORDER BY ItemCode, ItemSize"),
        ElementsAre("100|1||0|Elbow|Black|Fittings", "100|2||1|Elbow|Black|Fittings",
                    "200|2||0|Pipe 21, ft|Galvanized|Pipe", "300|1||0|Quick, Pendent Recessed|Chrome|Sprinklers",
                    "400|1|" + QString(kElbowOne) + "|-1|||"));
    // A second run in the same window marks the new rows present and adds no duplicate of the ignored one.
    EXPECT_EQ(UpdateFromParts(kvdb, parts, false).added, 0);
    EXPECT_THAT(Texts(kvdb, "SELECT PartsStatus FROM tblASParts ORDER BY ItemCode, ItemSize"),
                ElementsAre("1", "1", "1", "1", "-1"));
}

TEST_F(KvdbTest, AFailedBulkCommandChangesNothing) {
    AddRow(100, 1, kElbowOne);
    AddRow(999, 1, "NOT-IN-CATALOGUE");
    kvdb.Execute("INSERT INTO tblLINK VALUES (5, 5, 'OLD')");
    // Joins the contents of the four tables into one list, so a single comparison shows a partial
    // change in any of them, the date in tblVersion included.
    const auto state = [&] {
        return Texts(kvdb, "SELECT * FROM tblASParts ORDER BY ID") + Texts(kvdb, "SELECT * FROM tblLINK") +
               Texts(kvdb, "SELECT * FROM tblKVParts") + Texts(kvdb, "SELECT * FROM tblVersion");
    };
    QStringList before;
    // The lambdas only run in the loop below and work on shared tables, so their order counts:
    // DeleteItemCode comes last because the commands before it still need item code 100.
    const std::function<void()> commands[] = {[&] { UpdateFromParts(kvdb, parts, true); },
                                              [&] { FlagBadListNo(db, kvdb); },
                                              [&] { FlagBadItemCode(kvdb, parts); },
                                              [&] { RemoveItemsNotInParts(kvdb, parts); },
                                              [&] { VerifyAndRebuildLinks(db, kvdb); },
                                              [&] { PopulateKvParts(db, Matl(), kvdb, parts); },
                                              [&] { SetItemCodeAbbr(db, kvdb, nullptr, "EC", 100); },
                                              [&] { AddAllKorvelData(db, kvdb, nullptr); },
                                              [&] { ClearItemCodeLinks(kvdb, 100); },
                                              [&] { DeleteItemCode(kvdb, 100); }};
    // AddAllKorvelData links by the abbreviations that rows already hold; without this one it
    // would find nothing to write and so nothing to fail at.
    kvdb.Execute("UPDATE tblASParts SET Abbreviation = 'EC' WHERE ItemCode = 100");
    for (const auto& command : commands)
        FailEachWrite(
            {.prepare = [&] { before = state(); }, .run = command, .check = [&] { EXPECT_EQ(state(), before); }});
    // This command writes to the catalogue and not to the link database, so it is checked on its
    // own: no item may be left flagged.
    FailEachWrite(
        {.run = [&] { FlagMissingMatl(db, Matl(), kvdb); },
         .check = [&] { EXPECT_EQ(Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE KVDBMissing").ToInt(), 0); }});
}

TEST_F(KvdbTest, TheChecksFlagBadListNumbersAndItemCodes) {
    AddRow(100, 1, kElbowOne);
    AddRow(100, 2, "");
    AddRow(999, 1, "NOT-IN-CATALOGUE");
    AddRow(998, 1, "", true);
    // The three are the empty number, the number that the catalogue lacks and the ignored row,
    // which counts here although the next check leaves it out of its count.
    EXPECT_EQ(FlagBadListNo(db, kvdb), 3);
    EXPECT_EQ(FlagBadItemCode(kvdb, parts), 1);  // the ignored row is flagged, not counted
    EXPECT_THAT(Texts(kvdb, "SELECT ItemCode, BadListNo, BadItemCodeItemSize FROM tblASParts ORDER BY ItemCode"),
                ElementsAre("100|False|False", "100|True|False", "998|True|True", "999|True|True"));
    // A row without any item code cannot be in the parts catalogue either, so it goes together
    // with 998 and 999, which makes three.
    kvdb.Execute("INSERT INTO tblASParts (Abbreviation) VALUES ('Pending')");
    EXPECT_EQ(RemoveItemsNotInParts(kvdb, parts).removed, 3);
    EXPECT_THAT(Texts(kvdb, "SELECT ItemCode FROM tblASParts ORDER BY ItemCode"), ElementsAre("100", "100"));
}

TEST_F(KvdbTest, ARemovalFromAPartsCatalogueThatStopsBeingReadableRemovesNothing) {
    AddRow(100, 1, kElbowOne);
    AddRow(999, 1, "");
    // Without this table the items can no longer be read. A command that took that for an empty
    // catalogue would find no match for any row, not even for 100, and clear the table.
    Connection(partsPath).Execute("DROP TABLE tblSubType");
    const PartsRemoval removal = RemoveItemsNotInParts(kvdb, parts);
    // Ends the test here if nothing was refused, because the next lines dereference the refusal.
    ASSERT_TRUE(removal.refusal);
    EXPECT_EQ(removal.refusal->caption, "FILE PROBLEM");
    EXPECT_TRUE(removal.refusal->text.endsWith("all 2 items of the KVDB table would have gone."));
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 2);
}

TEST_F(KvdbTest, LinkingAnItemCodeFindsEachSizeAndKeepsTheDerivedTableInStep) {
    EXPECT_EQ(UpdateFromParts(kvdb, parts, true).added, 4);
    // Gives the sprinkler a link made by hand, to see later that a search without a result does
    // not wipe it out.
    kvdb.Execute("UPDATE tblASParts SET PartNumber = 'KEEP' WHERE ItemCode = 300");
    // The first elbow is about to be linked and the 0030 one is not, so one flag should go and the
    // other should stay.
    Matl().Execute("UPDATE Matl SET KVDBMissing = 1 WHERE ListNo IN (?, ?)", {kElbowOne, "01-001-1-01-1-0030"});
    EXPECT_EQ(SetItemCodeAbbr(db, kvdb, &Matl(), "EC", 100), 2);
    EXPECT_THAT(Texts(Matl(), "SELECT ListNo FROM Matl WHERE KVDBMissing"), ElementsAre("01-001-1-01-1-0030"))
        << "a linked item loses its flag";
    EXPECT_EQ(SetItemCodeAbbr(db, kvdb, &Matl(), "EC", 300), 0);  // no chrome elbow: the old link stays
    EXPECT_THAT(Texts(kvdb,
                      "SELECT ItemCode, PartNumber, Abbreviation, KorvelSize, KorvelFinish FROM tblASParts"
                      " ORDER BY ItemCode, ItemSize"),
                ElementsAre("100|" + QString(kElbowOne) + "|EC|1|Black", "100|" + QString(kElbowTwo) + "|EC|2|Black",
                            "200||||", "300|KEEP|||"));
    // Item 300 is absent although its row has a part number: that was written directly, and a
    // search that links nothing does not add it to the derived table.
    EXPECT_THAT(Texts(kvdb, "SELECT ItemCode, ItemSize, ListNo FROM tblLINK ORDER BY ItemCode, ItemSize"),
                ElementsAre("100|1|" + QString(kElbowOne), "100|2|" + QString(kElbowTwo)));
    // Sets up two disagreements for the rebuild. The derived row must follow tblASParts and change
    // from STALE to KEEP, and the abbreviation XX must return to the EC of the item that the row
    // is linked to.
    kvdb.Execute("INSERT INTO tblLINK VALUES (300, 1, 'STALE')");
    kvdb.Execute("UPDATE tblASParts SET Abbreviation = 'XX' WHERE ItemCode = 100 AND ItemSize = 1");
    VerifyAndRebuildLinks(db, kvdb);
    EXPECT_THAT(Texts(kvdb, "SELECT ItemCode, ListNo FROM tblLINK ORDER BY ItemCode, ItemSize"),
                ElementsAre("100|" + QString(kElbowOne), "100|" + QString(kElbowTwo), "300|KEEP"));
    EXPECT_THAT(Texts(kvdb, "SELECT DISTINCT Abbreviation FROM tblASParts WHERE ItemCode = 100"), ElementsAre("EC"));
}

// A size that finds no item and was never linked is flagged for the editor, and what an earlier run said of it goes.
TEST_F(KvdbTest, ANeverLinkedSizeThatFindsNoItemIsFlaggedAndLosesItsKorvelColumns) {
    AddRow(300, 1, "");
    AddRow(300, 2, "KEEP");
    // Both sizes get the same leftovers, so the only difference between them is that size 2 has a
    // link.
    kvdb.Execute(
        "UPDATE tblASParts SET FinishName = 'Chrome', Abbreviation = 'OLD', KorvelFinish = 'Chrome',"
        " KorvelDescription = 'Old', KorvelCategory = 'Old', KorvelSize = '1', BadListNo = 0 WHERE ItemCode = 300");
    kvdb.Execute("INSERT INTO tblLINK VALUES (300, 1, 'STALE')");
    EXPECT_EQ(SetItemCodeAbbr(db, kvdb, nullptr, "EC", 300), 0);
    // Size 1 loses its columns and is marked bad. Size 2 keeps everything, old abbreviation
    // included, because a failed search does not touch an existing link.
    EXPECT_THAT(Texts(kvdb,
                      "SELECT ItemSize, PartNumber, Abbreviation, IIF(BadListNo, 'bad', 'good'), KorvelFinish,"
                      " KorvelDescription, KorvelCategory, KorvelSize FROM tblASParts ORDER BY ItemSize"),
                ElementsAre("1|||bad||||", "2|KEEP|OLD|good|Chrome|Old|Old|1"));
    EXPECT_THAT(Texts(kvdb, "SELECT ItemSize, ListNo FROM tblLINK WHERE ItemCode = 300"), ElementsAre("1|"))
        << "the derived table follows the emptied link";
}

// A tee that the parts catalogue lists by one size is the catalogue's tee of three equal sizes, and its row says so
// when it is linked as the handed-out copy does.
TEST_F(KvdbTest, AOneSizeTeeLinksToTheTeeOfThreeEqualSizesAndIsSizedAsTheCopyIs) {
    EditCatalogue(
        "INSERT INTO Matl (ListNo, Abbr, Size1, Size2, Size3, Finish)"
        " VALUES ('01-003-1-01-1-0020', 'TC', '2', '2', '2', 'Black')");
    // The item has size id 2 alone, which is the text "2", and has to find the catalogue row whose
    // three sizes are each 2.
    AddRow(400, 2, "");
    EXPECT_EQ(SetItemCodeAbbr(db, kvdb, nullptr, "TC", 400), 1);
    EXPECT_THAT(Texts(kvdb, "SELECT PartNumber, KorvelSize FROM tblASParts WHERE ItemCode = 400"),
                ElementsAre("01-003-1-01-1-0020|2 x 2 x 2"));
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
    MakeFolder(exportFolder);
    const std::optional<QString> path = ExportReducedKvdb(db, Matl(), kvdb, parts, exportFolder);
    ASSERT_TRUE(path);
    Connection copy(*path, OpenMode::ReadOnly);
    // The copy's size column is compared with the text that linking stored, so the two ways of
    // writing it cannot drift apart unnoticed.
    EXPECT_THAT(Texts(copy, "SELECT PartNumber, KorvelSize FROM tblASParts WHERE ItemCode = 400"),
                ElementsAre("01-003-1-01-1-0020|2 x 2 x 2"));
}

// A size ignored for good keeps no link, whichever of its item code's sizes are linked after it.
TEST_F(KvdbTest, LinkingAnItemCodeLeavesItsIgnoredSizesUnlinked) {
    AddRow(100, 1, "", true);
    AddRow(100, 2, "");
    // One of the two sizes is linked. The second run then links nothing, even though size 2 now
    // holds EC and could lend it to the ignored size beside it.
    EXPECT_EQ(SetItemCodeAbbr(db, kvdb, nullptr, "EC", 100), 1);
    EXPECT_EQ(AddAllKorvelData(db, kvdb, nullptr), 0);
    EXPECT_THAT(Texts(kvdb, "SELECT ItemSize, PartNumber, Abbreviation FROM tblASParts ORDER BY ItemSize"),
                ElementsAre("1||", "2|" + QString(kElbowTwo) + "|EC"));
    EXPECT_THAT(Texts(kvdb, "SELECT ItemSize, ListNo FROM tblLINK"), ElementsAre("2|" + QString(kElbowTwo)));
}

TEST_F(KvdbTest, TheMarkingTestsEveryRowAndSkipsTheGroupsThatNeedNoLink) {
    // Starting with each flag set shows that the marking also takes flags away and does not merely
    // add them.
    Matl().Execute("UPDATE Matl SET KVDBMissing = 1");
    AddRow(100, 1, kElbowOne, true);  // only ignored rows carry no list number; presence still counts it
    // Items of group 00 need no link and are left out of the total. At least the first elbow has
    // one, so fewer items must be found than this total.
    const int total = Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE PNGroupName <> '00'").ToInt();
    const int found = FlagMissingMatl(db, Matl(), kvdb);
    EXPECT_GT(found, 0);
    EXPECT_LT(found, total);
    EXPECT_EQ(Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE KVDBMissing").ToInt(), found);
    EXPECT_FALSE(Matl().Scalar("SELECT KVDBMissing FROM Matl WHERE ListNo = ?", {kElbowOne}).ToBool());
    EXPECT_FALSE(Matl().Scalar("SELECT KVDBMissing FROM Matl WHERE ListNo = '00-001-1-01-1-0000'").ToBool());
    EXPECT_TRUE(Matl().Scalar("SELECT KVDBMissing FROM Matl WHERE ListNo = ?", {kElbowTwo}).ToBool());
}

TEST_F(KvdbTest, PopulateCopiesTheCatalogueAndStampsTheDate) {
    EXPECT_EQ(PopulateKvParts(db, Matl(), kvdb, parts), Matl().Scalar("SELECT COUNT(*) FROM Matl").ToInt());
    // Size 1.2 is written as 1¼, the third size text of the parts catalogue, so its id is 3. The
    // catalogue has no 2½, and that item gets -1 instead of an id.
    EXPECT_THAT(Texts(kvdb,
                      "SELECT Abbr, ItemSize, ImperialSize, KorvelSize FROM tblKVParts"
                      " WHERE ListNo IN ('01-001-1-01-1-0012', '01-001-1-01-1-0025') ORDER BY ListNo"),
                ElementsAre("EC|3|1¼|1.2", "EC|-1|2½|2.5"));
    EXPECT_FALSE(kvdb.Scalar("SELECT UpdatedTblKVPartsDate FROM tblVersion").IsNull());
}

// A size text that the parts catalogue lists twice is the first of its size ids, as a search of the table finds it.
TEST_F(KvdbTest, ASizeTextListedTwiceIsItsFirstSizeId) {
    Connection(partsPath).Execute("INSERT INTO tblSizeTable VALUES (99, '1¼')");
    PopulateKvParts(db, Matl(), kvdb, parts);
    // The text 1¼ now stands under ids 3 and 99. A lookup that let later rows overwrite earlier
    // ones would give 99.
    EXPECT_THAT(Texts(kvdb, "SELECT ItemSize FROM tblKVParts WHERE ListNo = '01-001-1-01-1-0012'"), ElementsAre("3"));
}

class KvdbExportTest : public KvdbTest {
protected:
    KvdbExportTest() {
        AddRow(100, 1, kElbowOne);
        AddRow(100, 2, "");
        // The list number differs on purpose from the one in tblASParts for the same item and
        // size, so the export test can tell a copied tblLINK from one worked out anew.
        kvdb.Execute("INSERT INTO tblLINK VALUES (100, 1, 'FROM-MASTER')");
        // The folder is made before any export runs. exportFolder is declared further down but is
        // initialised before this body.
        MakeFolder(exportFolder);
    }
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
};

TEST_F(KvdbExportTest, TheCopyHoldsTheLinkedRowsAndEveryUnlinkedItem) {
    const std::optional<QString> path = ExportReducedKvdb(db, Matl(), kvdb, parts, exportFolder);
    ASSERT_TRUE(path);
    Connection copy(*path, OpenMode::ReadOnly);
    // Catalogue items without a link are put into the copy as rows without an item code, which is
    // how they are counted here. The one other row is the linked elbow; the unlinked 100 in size 2
    // is not copied.
    const int missing = copy.Scalar("SELECT COUNT(*) FROM tblASParts WHERE ItemCode IS NULL").ToInt();
    EXPECT_GT(missing, 0);
    EXPECT_EQ(copy.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), missing + 1);
    EXPECT_THAT(Texts(copy, "SELECT PartNumber, Abbreviation, KorvelSize FROM tblASParts WHERE ItemCode = 100"),
                ElementsAre(QString(kElbowOne) + "|EC|1"));
    // The second elbow is such an unlinked item: it carries its list number and size id, and the
    // flag for a bad item code is set.
    EXPECT_THAT(Texts(copy,
                      "SELECT ItemSize, BadItemCodeItemSize, KorvelSize FROM tblASParts"
                      " WHERE PartNumber = '01-001-1-01-1-0020'"),
                ElementsAre("2|True|2"));
    EXPECT_THAT(Texts(copy, "SELECT ListNo FROM tblLINK"), ElementsAre("FROM-MASTER"));
    // Finding the unlinked items must not leave its marks in the shop's own catalogue.
    EXPECT_EQ(Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE KVDBMissing").ToInt(), 0);
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 2);  // the master is untouched
}

TEST_F(KvdbExportTest, TheMasterIsNeverItsOwnExportHoweverTheFolderIsWritten) {
    const QString dataFolder = context.folders.dataFolder;
    // Three spellings of the folder that holds the master. Compared as text, the last two would
    // look like different folders, and the export would write over the file it reads from.
    for (const QString& folder : {dataFolder, dataFolder + "KVDB_Web\\..\\", dataFolder + ".\\"})
        EXPECT_FALSE(ExportReducedKvdb(db, Matl(), kvdb, parts, folder)) << folder;
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 2);
}

TEST_F(KvdbExportTest, AFailedExportKeepsTheOldCopy) {
    // The old copy is no database, just bytes that are easy to recognise, so any replacement or
    // partial write shows.
    WriteFileBytes(exportFolder + kKvdbFileName, "old copy");
    FailEachWrite({.prepare = [&] { Matl().Execute("UPDATE Matl SET KVDBMissing = 0"); },
                   .run = [&] { ExportReducedKvdb(db, Matl(), kvdb, parts, exportFolder); },
                   .check =
                       [&] {
                           EXPECT_TRUE(ReadFileBytes(exportFolder + kKvdbFileName) == "old copy");
                           // The list of files catches a half-written temporary left beside the
                           // old copy.
                           EXPECT_THAT(ListFiles(exportFolder), ElementsAre(kKvdbFileName));
                       }});
}

// With red notification on, every catalogue item that the run links loses its red flag; the others keep it.
TEST_F(KvdbTest, AddingAllKorvelDataClearsTheRedFlagOfEveryLinkedItem) {
    AddRow(100, 1, "");
    AddRow(100, 2, "");
    // Only size 2 holds the abbreviation, yet both sizes are linked, so the abbreviation of one
    // size serves the whole item code.
    kvdb.Execute("UPDATE tblASParts SET Abbreviation = 'EC' WHERE ItemSize = 2");
    Matl().Execute("UPDATE Matl SET KVDBMissing = ?", {true});
    // Passing the catalogue connection is what makes the run clear flags; other tests pass a null
    // pointer and get the links alone.
    EXPECT_EQ(AddAllKorvelData(db, kvdb, &Matl()), 2);
    EXPECT_THAT(Texts(Matl(), "SELECT ListNo FROM Matl WHERE NOT KVDBMissing ORDER BY ListNo"),
                ElementsAre(kElbowOne, kElbowTwo));
}

}  // namespace
}  // namespace korvel
