/*
 * Imports bin locations from small workbooks into the shop's materials database and checks which
 * items changed. SetUp gives every item a known old bin, and MadeSheet turns CSV text into an .xls
 * for ImportBinsFromXls. Bins then reads back what the items of a part name hold. The tests cover
 * skipped warehouses, alternate names, failed writes and a rejected column.
 */
#include "spreadsheets/erp_bin_import.h"

#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/paths.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

// The part names come from the database itself, so the tests do not depend on particular catalogue
// entries.
class ErpBinImportTest : public ShopTest {
protected:
    void SetUp() override {
        first = Name("Abbr = 'TC'");
        // One name can belong to items of several kinds, so the first name is excluded outright to
        // keep the two distinct.
        second = Name("Abbr <> 'TC' AND BrennicPartName <> '" + first + "'");
        file.Execute("DELETE FROM BinLoc");
        // OLD marks the column that the import into warehouse 2567 must replace, KEEP one that
        // must stay untouched.
        file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1, BinLoc3) SELECT ListNo, 'OLD', 'KEEP' FROM Matl");
    }

    // MIN makes the pick repeatable. The condition is joined on with AND, so one that uses OR must
    // bring its own brackets.
    QString Name(const QString& condition) {
        return file.Scalar("SELECT MIN(BrennicPartName) FROM Matl WHERE LEN(BrennicPartName) > 0 AND " + condition)
            .ToText();
    }
    /// The bins of the items of a part name, each "bin/alternate".
    QStringList Bins(const QString& name, int fabId = 1) {
        QStringList bins;
        // The number is part of the column names, which cannot be bound as parameters: 1 reads
        // BinLoc1 and BinAltLoc1.
        const QString f = QString::number(fabId);
        for (const Row& row : file.Query("SELECT BinLoc" + f + " AS B, BinAltLoc" + f +
                                             " AS A FROM BinLoc INNER JOIN Matl ON BinLoc.ListNo = Matl.ListNo WHERE "
                                             "BrennicPartName = ? ORDER BY Matl.ListNo",
                                         {name}))
            bins << row.Trimmed("B") + "/" + row.Trimmed("A");
        return bins;
    }
    QString MadeSheet(const QString& csv) {
        return ConvertWithLibreOffice(folder.Write("Office\\Bins.csv", csv.toUtf8()), "xls", folder.Local());
    }

    // This is the database's own connection to the materials file, not a copy.
    Connection& file = *db.Files().matl;
    QString first;
    QString second;
};

TEST_F(ErpBinImportTest, EachWarehouseIsClearedOnceAndSetByPartNameSkippingUnknownsAndSatellites) {
    // 2567 orders an item of the second name by another name, and an item of a third name by "OTHER-NAME".
    const QString third = Name("BrennicPartName NOT IN ('" + first + "', '" + second + "')");
    const auto itemOf = [&](const QString& name) {
        return file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE BrennicPartName = ?", {name}).ToText();
    };
    const QString listNo = itemOf(third);
    // Gives an item of the second name an alternate, so a row under the ordinary name must not set
    // that item's bin but mark it "Alt Bren." in both places.
    file.Execute("INSERT INTO BrennicAlt (ListNo, Brennic1) VALUES (?, 'SECOND-ALT')", {itemOf(second)});
    file.Execute("INSERT INTO BrennicAlt (ListNo, Brennic1) VALUES (?, 'OTHER-NAME')", {listNo});
    // Warehouse 2567 appears in two sections with two skipped warehouses between them. The row of
    // bare commas ends the reading, so the 2610 row below it has no effect.
    const QString path = MadeSheet(
        "Whse,x,Brennic,x,Bin,Alt\n"
        "2567,,\"" +
        first +
        "\",,a-1,b-1\n"
        "9999,,\"" +
        first +
        "\",,LOST,\n"
        "2640,,\"" +
        first +
        "\",,LOST,\n"
        "2567,,\"" +
        second +
        "\",,ABCDEFGHIJKLM,\n"
        "2567,,OTHER-NAME,,C3,\n"
        ",,,,,\n"
        "2610,,\"" +
        first + "\",,AFTER,\n");
    // The two skipped are the sections for 9999 and 2640.
    prompts.Expect("items set with a Bin Location, 2 skipped.", Answer::Ok);
    const BinImportCounts counts = ImportBinsFromXls(db, {.workbook = path});
    EXPECT_TRUE(counts.done);
    // The sheet has a-1 and b-1; bins are stored in capitals.
    for (const QString& bins : Bins(first))
        EXPECT_EQ(bins, "A-1/B-1") << "the second section of 2567 keeps what the first set";
    EXPECT_THAT(Bins(second), testing::Contains("Alt Bren./Alt Bren."));
    // The item with the alternate name may be the only one of this name, and then none is left to
    // take the shortened bin.
    if (Bins(second).size() > 1) {
        EXPECT_THAT(Bins(second), testing::Contains("ABCDEFGHIJ/")) << "cut to ten characters";
    }
    EXPECT_EQ(file.Scalar("SELECT BinLoc1 FROM BinLoc WHERE ListNo = ?", {listNo}).ToText(), "C3")
        << "the alternate name's item takes its own row's bin";
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE BinLoc1 = 'OLD'").ToInt(), 0);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE BinLoc3 <> 'KEEP'").ToInt(), 0) << "read up to the gap";
    // The messages go beside the workbook, one file per warehouse code. The bin that was cut is
    // reported at its full length.
    const QString folderOf = IncludeTrailingBackslash(ExtractPathPart(path));
    EXPECT_THAT(ReadLines(folderOf + "9999BinImportErrors.txt"),
                testing::Contains("Unable to find Warehouse code 9999  Import section skipped."));
    EXPECT_THAT(ReadLines(folderOf + "2640BinImportErrors.txt"),
                testing::Contains("Warehouse 2640 is a Satellite.  Import section skipped."));
    EXPECT_THAT(ReadLines(folderOf + "2567BinImportErrors.txt"),
                testing::Contains("Brennic: " + second.toUpper() + " had a Bin Location of ABCDEFGHIJKLM"));
}

TEST_F(ErpBinImportTest, AFailedWriteKeepsEveryBinAndShortBinsMayBeDropped) {
    // The bin X has a single character and is dropped as too short, while the alternate, LONGER,
    // is kept.
    const QString path = MadeSheet("Whse,x,Brennic,x,Bin,Alt\n2567,,\"" + first + "\",,X,LONGER\n");
    const auto all = [&] { return file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE BinLoc1 = 'OLD'").ToInt(); };
    const int before = all();
    prompts.Allow("COMPLETED").Allow("IMPORT INCOMPLETE");
    // The import is run with its writes made to fail, and after a failure the count of OLD bins
    // must be what it was, so the clearing has to be undone too. The bins read below come from a
    // run that got through.
    FailEachWrite({.run = [&] { ImportBinsFromXls(db, {.workbook = path, .dropShortBins = true}); },
                   .check = [&] { EXPECT_EQ(all(), before); }});
    for (const QString& bins : Bins(first))
        EXPECT_EQ(bins, "/LONGER");
}

TEST_F(ErpBinImportTest, WithoutAnAlternateColumnTheAlternateBinsStayAndABadColumnChangesNothing) {
    // SetUp leaves the alternate bins unset, so they get a value here that can be seen to survive.
    file.Execute("UPDATE BinLoc SET BinAltLoc1 = 'ALT'");
    const QString path = MadeSheet("Whse,x,Brennic,x,Bin,Alt\n2567,,\"" + first + "\",,Q1,Z9\n");
    // A column is given by letters alone, so E1 is refused before any bin is touched.
    prompts.Expect("Invalid value for Column E1", Answer::Ok);
    EXPECT_FALSE(ImportBinsFromXls(db, {.workbook = path, .binColumn = "E1"}).done);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE BinLoc1 <> 'OLD'").ToInt(), 0);
    prompts.Expect("items set with a Bin Location, 0 skipped.", Answer::Ok);
    // A blank column means that the sheet has no alternates: its Z9 is ignored and ALT stays,
    // giving Q1/ALT.
    EXPECT_TRUE(ImportBinsFromXls(db, {.workbook = path, .altBinColumn = " "}).done);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(Bins(first).isEmpty());
    for (const QString& bins : Bins(first))
        EXPECT_EQ(bins, "Q1/ALT");
}

}  // namespace
}  // namespace korvel
