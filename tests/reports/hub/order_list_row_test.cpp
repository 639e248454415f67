/*
 * Transfers a job into one row of a shop's order list workbook and reads the result back with
 * outside tools, to see that the right cells changed and nothing else did. Each test makes its
 * workbook with LibreOffice or openpyxl, names the prompts it expects, calls Transfer, and then
 * inspects the file, the returned flag and the progress lines. The prompts have to be named before
 * the call, since the transfer asks them while it runs. Rows are given to Transfer as the user
 * counts them, from 1, but OutsideCell counts sheets, rows and columns from 0, so row 3 is read
 * back as 2.
 */
#include "reports/hub/order_list_row.h"

#include <QJsonArray>

#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

// A branch's order list as LibreOffice keeps it: a merged title, the shop's own columns between ours, an earlier
// job's row, and a second sheet.
const char* const kOrderList = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="title" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00"/>
   <style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="2011">
   <table:table-row>
    <table:table-cell table:style-name="title" table:number-columns-spanned="3" office:value-type="string"><text:p>Order list 2011</text:p></table:table-cell>
    <table:covered-table-cell table:number-columns-repeated="2"/>
    <table:table-cell office:value-type="string"><text:p>Shop copy</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Customer</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell office:value-type="string"><text:p>Notes</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell office:value-type="string"><text:p>Nip</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-repeated="3"/>
    <table:table-cell office:value-type="string"><text:p>call first</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="7"/>
    <table:table-cell/>
    <table:table-cell office:value-type="float" office:value="999"/>
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell office:value-type="string"><text:p>J is ours</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Earlier Job Co</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="5"/>
    <table:table-cell office:value-type="float" office:value="5"/>
   </table:table-row>
  </table:table>
  <table:table table:name="Notes">
   <table:table-row><table:table-cell office:value-type="string"><text:p>Kept as it was</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

// The list with its sheet protected, as LibreOffice keeps it: the job's row is open to it but for G3, where the
// shop keeps a note of its own.
// An order list of sheet "2011", protected, with its two heading rows locked and the given rows below them, as
// LibreOffice keeps it; a cell of style "open" is not locked.
QByteArray ProtectedOrderList(const char* rows) {
    // The rows are pasted in as raw XML, right after the two heading rows, so the first of them is
    // row 3. The headings carry no style and are therefore locked, as cells are by default once a
    // sheet is protected.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="open" style:family="table-cell"><style:table-cell-properties style:cell-protect="none"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="2011" table:protected="true">
   <table:table-row><table:table-cell office:value-type="string"><text:p>Order list</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell office:value-type="string"><text:p>Customer</text:p></table:table-cell></table:table-row>
)") + rows +
           R"(  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";
}

// Six open cells, the locked G and nineteen open ones make 26, which covers the row from A to Z,
// the last column that the transfer fills.
const char* const kLockedOrderListRows = R"(   <table:table-row>
    <table:table-cell table:style-name="open" table:number-columns-repeated="6"/>
    <table:table-cell office:value-type="string"><text:p>no nipples here</text:p></table:table-cell>
    <table:table-cell table:style-name="open" table:number-columns-repeated="19"/>
   </table:table-row>
)";

// The same list as openpyxl writes it, with a password on the sheet, and its columns open rather than the row's cells.
const char* const kLockedOrderListScript = R"PY(
import sys, openpyxl
from openpyxl.styles import Protection
from openpyxl.utils import get_column_letter
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "2011"
for column in range(1, 27):
    sheet.column_dimensions[get_column_letter(column)].protection = Protection(locked=False)
for cell, heading in (("A1", "Order list"), ("A2", "Customer")):
    sheet[cell] = heading
    sheet[cell].protection = Protection(locked=True)
sheet["G3"] = "no nipples here"
sheet["G3"].protection = Protection(locked=True)
sheet.protection.sheet = True
sheet.protection.password = "shop"
book.save(sys.argv[1])
)PY";

// A protected list whose rows below the headings the shop left open by formatting the rows themselves, as
// LibreOffice and openpyxl keep it, with no cells in them yet.
const char* const kOpenRowsOrderListRows =
    R"(   <table:table-row table:number-rows-repeated="20" table:default-cell-style-name="open">
    <table:table-cell table:number-columns-repeated="1024"/>
   </table:table-row>
)";

// range(3, 23) opens rows 3 to 22, the same twenty as in the LibreOffice rows above. The headings
// keep the default lock, which takes effect only because the sheet's protection is switched on.
const char* const kOpenRowsOrderListScript = R"PY(
import sys, openpyxl
from openpyxl.styles import Protection
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "2011"
sheet["A1"], sheet["A2"] = "Order list", "Customer"
for row in range(3, 23):
    sheet.row_dimensions[row].protection = Protection(locked=False)
sheet.protection.sheet = True
book.save(sys.argv[1])
)PY";

// Holds a private copy of the sample job and the progress lines of the transfers. The copy lies in
// the test's own folder, so the updates in the constructor touch no other test.
class OrderListRowTest : public ShopTest {
protected:
    OrderListRowTest() {
        // The values are picked for their edge cases: blanks around the company name, which must
        // be trimmed, and a count of 0, which must come out as an empty text. The weight is over a
        // thousand, so that a thousands separator would show in its format.
        job.Execute(
            "UPDATE JobHeader SET CompanyName='  Acme Sprinkler  ', ColorText='Red', JobNumber='4711', "
            "HangerPieces=0, Weight=1234");
        // A negative count is no count of nothing: the -2 must arrive as -2, while the 0 of Drops
        // is left empty.
        job.Execute("UPDATE JobOther SET Nip=12, Drops=0, MThrd=3, Thrd=-2, Grv=8, LooseYN='Y'");
    }

    QString MakeOrderList() {
        // The conversion keeps the base name and changes only the extension, which is why the path
        // below can be spelled out.
        ConvertWithLibreOffice(folder.Write("orderlist 2011.fods", kOrderList), "xls", folder.Local());
        return folder.Path("orderlist 2011.xls");
    }

    // Returns whether the transfer went through. Progress lines are added to those of earlier
    // calls in the same test, so the tests look at the last one, which reads "  Completed" or "
    // Terminated".
    bool Transfer(const QString& path, const QString& sheet, int row) {
        return TransferToOrderList(context, job, {.path = path, .sheet = sheet, .row = row},
                                   [this](const QString& text) { lines.push_back(text); });
    }

    Connection job{CopySampleJob(folder)};
    QStringList lines;
};

TEST_F(OrderListRowTest, FillsOurColumnsOfTheRowAndLeavesEveryOtherCellSheetAndMergedRange) {
    const QString path = MakeOrderList();
    // Taken before the transfer, which writes into this same file; it is what the untouched cells
    // are compared with later.
    const QJsonObject before = ReadOutside(LocalPath(path));
    prompts.Expect("Transfer to Spreadsheet completed");
    ASSERT_TRUE(Transfer(path, "2011", 3));
    EXPECT_EQ(lines.back(), "  Completed");
    const QJsonObject after = ReadOutside(LocalPath(path));

    // The columns that the row writes, and the value each must hold; an empty text for a count of nothing.
    const std::map<int, QJsonValue> ours = {{0, "Acme Sprinkler"},
                                            {1, "Red"},
                                            {6, 12},
                                            {7, ""},
                                            {8, 3},
                                            {10, -2},
                                            {18, 8},
                                            {19, ""},
                                            {22, "Y"},
                                            {25, 1234}};
    // The keys are column numbers from 0, so 6 is G and 25 is Z. G held 999 from the shop's list,
    // and finding 12 there shows that a filled cell is overwritten.
    for (const auto& [column, value] : ours)
        EXPECT_EQ(OutsideCell(after, 0, 2, column)["value"], value) << column;
    EXPECT_EQ(OutsideCell(after, 0, 2, 6)["align"], "right");
    EXPECT_EQ(OutsideCell(after, 0, 2, 25)["align"], "left");
    // Whole numbers show without thousands separators.
    for (const int column : {6, 25})
        EXPECT_EQ(OutsideCell(after, 0, 2, column)["format"], "###0") << column;
    // The job number stays a text: a JSON string never equals a number, so 4711 stored as a number
    // would fail here.
    EXPECT_EQ(OutsideCell(after, 0, 2, 20)["value"], "4711");
    EXPECT_EQ(OutsideCell(after, 0, 2, 5)["type"], "number");  // Today, as a date.

    // Apart from those, the workbook is as LibreOffice made it.
    const std::set<int> written = {0, 1, 2, 5, 6, 7, 8, 10, 11, 12, 14, 15, 18, 19, 20, 22, 25};
    const QJsonArray beforeSheets = before["sheets"].toArray();
    const QJsonArray afterSheets = after["sheets"].toArray();
    // Stops the test if a sheet was lost, as the lines below index both of them.
    ASSERT_EQ(afterSheets.size(), 2);
    const QJsonObject wasSheet = beforeSheets[0].toObject();
    const QJsonObject isSheet = afterSheets[0].toObject();
    // Cells are keyed as "row,column" from 0, so "2,6" is G3. The written columns are taken out of
    // both sides, and what remains must match exactly, which catches a changed cell as well as one
    // that was added or dropped. A new column in the transfer has to be added to the set above, or
    // its cell fails the comparison.
    QJsonObject expectedCells = wasSheet["cells"].toObject();
    QJsonObject gotCells = isSheet["cells"].toObject();
    for (const int column : written) {
        expectedCells.remove(QString("2,%1").arg(column));
        gotCells.remove(QString("2,%1").arg(column));
    }
    EXPECT_EQ(gotCells, expectedCells);
    // D and J lie between the written columns of the same row, and the 5 belongs to the earlier
    // job one row down. They are also checked by value, so that the test does not rest on the
    // comparison alone.
    EXPECT_EQ(OutsideCell(after, 0, 2, 3)["value"], "call first");
    EXPECT_EQ(OutsideCell(after, 0, 2, 9)["value"], "J is ours");
    EXPECT_EQ(OutsideCell(after, 0, 3, 6)["value"], 5);
    EXPECT_EQ(isSheet["merged"], wasSheet["merged"]);
    // Two empty lists would be equal too, so the merged title, A1 to C1, is counted as well.
    EXPECT_EQ(isSheet["merged"].toArray().size(), 1);
    EXPECT_EQ(afterSheets[1], beforeSheets[1]);
}

// The parameter is the file format, and it also decides which program makes the list: LibreOffice
// writes the xls and openpyxl the xlsx. The two keep locks in different places, on the cells of
// the row in one and on the columns in the other.
class LockedOrderListTest : public OrderListRowTest, public testing::WithParamInterface<const char*> {
protected:
    QString MakeLockedList() {
        if (QString(GetParam()) == "xls")
            return ConvertWithLibreOffice(folder.Write("orderlist 2011.fods", ProtectedOrderList(kLockedOrderListRows)),
                                          "xls", folder.Local());
        const QString path = folder.Path("orderlist 2011.xlsx");
        // With -c, Python puts the first argument after the script into sys.argv[1], which is
        // where the script saves the book. It needs the local form of the path, unlike the
        // transfer.
        const ProcessResult made = RunProcess({"/usr/bin/python3", {"-c", kLockedOrderListScript, LocalPath(path)}});
        // A fatal ASSERT can only stand in a function that returns nothing, so a failed script is
        // recorded here and the test goes on to its own checks.
        EXPECT_TRUE(made.Succeeded()) << made.errors.toStdString();
        return path;
    }
};

TEST_P(LockedOrderListTest, ALockedCellIsToldAndKeptAndTheSheetKeepsItsProtection) {
    const QString path = MakeLockedList();
    const QJsonObject before = ReadOutside(LocalPath(path));
    // If the list were not protected to begin with, the checks below would say nothing about
    // protection.
    ASSERT_TRUE(before["sheets"][0]["protected"].toBool());
    // The locked cell is told first and the transfer then carries on to the end. One refused cell
    // does not make it fail, so it still returns true.
    prompts.Expect("Could not save to cell: G3.\r\nPossibly the cell is protected.")
        .Expect("Transfer to Spreadsheet completed");
    ASSERT_TRUE(Transfer(path, "2011", 3));
    EXPECT_EQ(prompts.shown.front().caption, "VALUE NOT SAVED");
    EXPECT_EQ(lines.back(), "  Completed");

    const QJsonObject after = ReadOutside(LocalPath(path));
    const QJsonObject sheet = after["sheets"][0].toObject();
    EXPECT_TRUE(sheet["protected"].toBool());
    // Compared with the value read before, not with a known one, because only the xlsx is given a
    // password.
    EXPECT_EQ(sheet["password"], before["sheets"][0]["password"]);
    EXPECT_EQ(OutsideCell(after, 0, 2, 6)["value"], "no nipples here");
    // The lock of G3 and that of the heading A1 must outlive the save; writing the row must not
    // open anything that the shop had closed.
    EXPECT_TRUE(OutsideCell(after, 0, 2, 6)["locked"].toBool());
    EXPECT_TRUE(OutsideCell(after, 0, 0, 0)["locked"].toBool());
    // The other cells of the row are written, and stay open to the shop.
    EXPECT_EQ(OutsideCell(after, 0, 2, 0)["value"], "Acme Sprinkler");
    EXPECT_EQ(OutsideCell(after, 0, 2, 25)["value"], 1234);
    // Column 6 is left out of the list because it is G, the one locked cell of the row.
    for (const int column : {0, 1, 2, 5, 7, 8, 10, 18, 19, 20, 22, 25})
        EXPECT_FALSE(OutsideCell(after, 0, 2, column)["locked"].toBool()) << column;
}

// Here the openness belongs to the row and there are no cells to carry it. A cell newly made with
// the default style would be locked, so the written ones have to take over the format of their
// row.
TEST_P(LockedOrderListTest, ARowThatTheShopLeftOpenTakesTheJobAndStaysOpen) {
    QString path;
    if (QString(GetParam()) == "xls") {
        path = ConvertWithLibreOffice(folder.Write("orderlist 2011.fods", ProtectedOrderList(kOpenRowsOrderListRows)),
                                      "xls", folder.Local());
    } else {
        path = folder.Path("orderlist 2011.xlsx");
        ASSERT_TRUE(RunProcess({"/usr/bin/python3", {"-c", kOpenRowsOrderListScript, LocalPath(path)}}).Succeeded());
    }
    // No warning about a cell is named, since nothing in row 3 is locked now and G3 takes its 12.
    prompts.Expect("Transfer to Spreadsheet completed");
    ASSERT_TRUE(Transfer(path, "2011", 3));
    const QJsonObject after = ReadOutside(LocalPath(path));
    EXPECT_TRUE(after["sheets"][0]["protected"].toBool());
    EXPECT_EQ(OutsideCell(after, 0, 2, 0)["value"], "Acme Sprinkler");
    EXPECT_EQ(OutsideCell(after, 0, 2, 6)["value"], 12);
    for (const int column : {0, 5, 6, 20, 25})
        EXPECT_FALSE(OutsideCell(after, 0, 2, column)["locked"].toBool()) << column;
}

// Runs each TEST_P above once for xls and once for xlsx.
INSTANTIATE_TEST_SUITE_P(BothFormats, LockedOrderListTest, testing::Values("xls", "xlsx"));

TEST_F(OrderListRowTest, AnotherSheetIsUsedOnlyWhenTheUserAgreesAndAFailureLeavesTheFileAsItWas) {
    const QString path = MakeOrderList();
    // The raw bytes are compared, not the cells, so even saving the workbook again with the same
    // contents would be noticed.
    const QByteArray bytes = ReadFileBytes(path);
    // The list has no sheet 2012, so the user is offered 2011 instead. No ends the transfer before
    // anything is written.
    prompts.Expect("Do you want to coninue using:\r\n  2011", Answer::No);
    EXPECT_FALSE(Transfer(path, "2012", 3));
    EXPECT_EQ(lines.back(), "  Terminated");
    EXPECT_EQ(ReadFileBytes(path), bytes);

    // A row past the last that the file can hold would be lost.
    prompts.Expect("Row to enter selected data must be a whole number from 1 to 65536.");
    // The xls format ends at row 65536, so 65537 is the first row that has to be refused. The
    // sheet exists this time, which leaves the row as the only reason.
    EXPECT_FALSE(Transfer(path, "2011", 65537));
    EXPECT_EQ(lines.back(), "  Terminated");
    EXPECT_EQ(ReadFileBytes(path), bytes);

    // The message shows the local form of the path, although the transfer was given the other
    // form.
    prompts.Expect("Unable to open file:\r\n  " + folder.Local("missing.xls") + "\r\nand worksheet:\r\n  2011");
    EXPECT_FALSE(Transfer(folder.Path("missing.xls"), "2011", 3));

    // A letter case that differs is asked about too; Yes writes there.
    prompts.Expect("Unable to open worksheet:\r\n  Notes2", Answer::No);
    EXPECT_FALSE(Transfer(path, "Notes2", 3));
    prompts.Expect("Unable to open worksheet:\r\n  notes", Answer::Yes).Expect("Transfer to Spreadsheet completed");
    EXPECT_TRUE(Transfer(path, "notes", 5));
    // Sheet 1 is "Notes" and row index 4 is row 5. The job landed in the existing sheet whose name
    // differs only in case.
    EXPECT_EQ(OutsideCell(ReadOutside(LocalPath(path)), 1, 4, 0)["value"], "Acme Sprinkler");
}

TEST_F(OrderListRowTest, AWorkbookThatCannotBeWrittenIsToldAndKeptWhole) {
    const QString path = MakeOrderList();
    const QByteArray bytes = ReadFileBytes(path);
    // Both lambdas reach this flag by reference. It tells the check how the latest run ended, and
    // after the loop how the last run of all did.
    bool written = false;
    // Allowed rather than expected, because a run with a failing write never gets as far as this
    // message.
    prompts.Allow("Transfer to Spreadsheet completed");
    const int writes = FailEachWrite({.prepare = [&] { prompts.Allow("could not be saved"); },
                                      .run = [&] { written = Transfer(path, "2011", 3); },
                                      .check =
                                          [&] {
                                              // After a failed write the transfer must report
                                              // failure, leave the old workbook byte for byte, and
                                              // name the sheet in its last prompt. A half-written
                                              // file would also spoil the runs that follow, which
                                              // all start from this same path.
                                              EXPECT_FALSE(written);
                                              EXPECT_EQ(ReadFileBytes(path), bytes);
                                              EXPECT_EQ(lines.back(), "  Terminated");
                                              EXPECT_THAT(prompts.shown.back().text,
                                                          HasText("The worksheet 2011 could not be saved."));
                                          }});
    // With no write made to fail, the checks above would never have been tried, and the test would
    // pass without showing anything.
    EXPECT_GT(writes, 0);
    // Once no write fails, the transfer succeeds on the same file, so the failures before it left
    // nothing behind that blocks it.
    EXPECT_TRUE(written);
}

}  // namespace
}  // namespace korvel
