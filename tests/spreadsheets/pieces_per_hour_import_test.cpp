/*
 * Runs ImportPiecesPerHour on workbooks that LibreOffice makes from CSV text, with item rows taken
 * from the catalogue itself. The fixture clears PPH and gives it one bare row per list number of
 * group 20, so a value found there later was put there by the import. Each test then compares
 * three results of a run: the stored numbers, the message shown and the report text file. A
 * message has to be announced to prompts before the call that raises it.
 */
#include "spreadsheets/pieces_per_hour_import.h"

#include "core/folders.h"
#include "data/catalogue/catalogue.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

/// Operations are found by family, sizes and finish; 2567 keeps FabID 1 and 2610 FabID 3.
class PiecesPerHourImportTest : public ShopTest {
protected:
    PiecesPerHourImportTest() {
        file.Execute("DELETE FROM PPH");
        for (const Row& item : file.Query("SELECT ListNo FROM Matl WHERE PNGroupName = '20'"))
            file.Execute("INSERT INTO PPH (ListNo) VALUES (?)", {item.Get("ListNo")});
        // Ordering by ListNo makes the same item come up in each run. The result is dereferenced
        // at once, so the catalogue must hold a group 20 item with a first size and no second.
        cut = *file.QueryFirst(
            "SELECT * FROM Matl WHERE PNGroupName = '20' AND LEN(Size1) > 0 AND LEN(Size2) = 0 "
            "ORDER BY ListNo");
        // Taking another Abbr keeps the two items apart, so a sheet row written for one cannot
        // match the other.
        thread = *file.QueryFirst(
            "SELECT * FROM Matl WHERE PNGroupName = '20' AND Abbr <> ? AND LEN(Size1) > 0 "
            "ORDER BY ListNo",
            {cut.Get("Abbr")});
    }

    /// A sheet as the shop keeps it: three title rows, then Abbr, -, Size 1, Size 2, Finish, -, -, Ops.
    QString MadeSheet(const QStringList& rows, const char* format = "xls") {
        // The three line ends put the first entry of rows on sheet row 4, and the row numbers
        // expected in the report count from there.
        QString csv = "Operations\nper hour\n\n";
        for (const QString& row : rows)
            csv += row + "\n";
        return ConvertWithLibreOffice(folder.Write("Office\\Ops.csv", csv.toUtf8()), format, folder.Local());
    }
    // Ops lands in column H: Abbr is A, the sizes are C and D, the finish is E, and B, F and G
    // stay empty. Nothing is quoted, so a comma inside a field would shift the columns after it.
    static QString SheetRow(const Row& item, const QString& ops) {
        return item.Trimmed("Abbr") + ",," + item.Trimmed("Size1") + "," + item.Trimmed("Size2") + "," +
               item.Trimmed("Finish") + ",,," + ops;
    }
    // Start row and column letters keep the defaults of PiecesPerHourSheet, which therefore have
    // to fit the layout of MadeSheet.
    static PiecesPerHourSheet Sheet(const QString& path, const QStringList& warehouses) {
        return {.workbook = path, .warehouses = warehouses};
    }
    // The FabID becomes part of the column name, 3 giving PiecePerHour3, because an SQL
    // placeholder can stand for a value but not for a column.
    double Stored(const Row& item, int fabId) {
        return file
            .Scalar("SELECT PiecePerHour" + QString::number(fabId) + " FROM PPH WHERE ListNo = ?", {item.Get("ListNo")})
            .ToDouble();
    }
    QStringList Report() { return ReadLines(context.folders.userDataFolder + "OperPerHoureXLSimportReport.txt"); }

    Connection& file = *db.Files().matl;
    Row cut;
    Row thread;
};

TEST_F(PiecesPerHourImportTest, FillsTheChosenWarehousesAndReportsEveryRow) {
    // On the sheet, cut is row 4, thread without a value row 5 and NOSUCH row 6. Rows 7 to 10 are
    // empty, thread with 3 is row 11, rows 12 to 16 are empty, and thread with 4 on row 17 must
    // not be reached.
    const QString path = MadeSheet({SheetRow(cut, "12.345"), SheetRow(thread, ""), "NOSUCH,,2,,Black,,,5", "", "", "",
                                    "", SheetRow(thread, "3"), "", "", "", "", "", SheetRow(thread, "4")});
    // Values are counted per warehouse and skips per row: two items at two warehouses make 4,
    // while rows 5 and 6 make 2.
    prompts.Expect("There were 4 set Oper PH Values, 2 skipped\r\nReport to follow");
    const PiecesPerHourCounts counts = ImportPiecesPerHour(db, Sheet(path, {"2567", "2610"}));
    EXPECT_EQ(counts.changed, 4) << "12.35 and, after four empty rows, 3 at both; the fifth empty row ends the sheet";
    EXPECT_DOUBLE_EQ(Stored(cut, 1), 12.35);
    EXPECT_DOUBLE_EQ(Stored(cut, 3), 12.35);
    EXPECT_DOUBLE_EQ(Stored(cut, 2), 0) << "2588 was not chosen";
    EXPECT_DOUBLE_EQ(Stored(thread, 1), 3);
    EXPECT_EQ(db.Tables().Find("PPH", "ListNo", cut.Get("ListNo"))->Get("PiecePerHour1").ToDouble(), 12.35)
        << "the labour lookups read it at once";
    const QStringList report = Report();
    EXPECT_EQ(report.value(0), "Process report for Operations per hour Import: " + path + ", Whse: 2567, 2610");
    EXPECT_EQ(report.filter("Could not find in table (Row:6): NOSUCH, 2, , Black").size(), 1);
    EXPECT_EQ(report.filter("Oper of zero skipped for (" + thread.Trimmed("ListNo") + ") (Row:5)").size(), 1);
    EXPECT_EQ(report.filter("From 0 to 12.35 for Whse 2610").size(), 1);

    // Importing the same workbook again finds the four values in place. This holds only if 12.345
    // is rounded before it is compared with the stored 12.35.
    prompts.Expect("There were no adjustments found in this file.\r\n4 Already set, 2 Skipped.");
    EXPECT_EQ(ImportPiecesPerHour(db, Sheet(path, {"2567", "2610"})).changed, 0);
    EXPECT_EQ(Report().filter("Oper value unchanged for").size(), 4);
}

TEST_F(PiecesPerHourImportTest, AFailedWriteStoresNothingAndAnUnreadableFileIsTold) {
    const QString path = MadeSheet({SheetRow(cut, "7"), SheetRow(thread, "8")}, "xlsx");
    prompts.Allow("COMPLETED");
    // A sum of 0 shows that neither item was stored, since a half-finished import would leave 7 or
    // 8. The 15 expected afterwards is 7 + 8, from a run that went through.
    FailEachWrite({.run = [&] { ImportPiecesPerHour(db, Sheet(path, {"2567"})); },
                   .check = [&] { EXPECT_EQ(Stored(cut, 1) + Stored(thread, 1), 0); }});
    EXPECT_EQ(Stored(cut, 1) + Stored(thread, 1), 15);

    prompts.Expect("There was a problem gathering data from the spreadsheet.");
    ImportPiecesPerHour(db, Sheet(folder.Write("Broken.xls", "no workbook"), {"2567"}));
    prompts.Expect("Invalid value for Column 9");
    // The last of the five column entries is "9", which is no column letter, and the message
    // quotes it.
    ImportPiecesPerHour(db, {path, {}, 4, {"A", "C", "D", "E", "9"}, {"2567"}});
}

TEST_F(PiecesPerHourImportTest, WarnsOfASheetFilledToItsLastRow) {
    // Three title rows, 65532 unknown items and the row for cut add up to 65536, the most an xls
    // sheet can hold. As cut stands on the very last row, the single change also proves that this
    // row is read.
    QStringList rows(65532, "NOSUCH,,2,,Black,,,5");
    rows << SheetRow(cut, "6");
    const QString path = MadeSheet(rows);
    prompts
        .Expect(
            "There were 65536 records in this file.\r\nThis is the maximum limit of an Excel file.\r\nYou may not "
            "have all the data you intended in this file.")
        .Expect("Report to follow");
    EXPECT_EQ(ImportPiecesPerHour(db, Sheet(path, {"2567"})).changed, 1);
    EXPECT_DOUBLE_EQ(Stored(cut, 1), 6);
}

}  // namespace
}  // namespace korvel
