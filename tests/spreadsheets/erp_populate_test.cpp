/*
 * Checks the filling of column C in a shop's own workbook with the Brennic names that belong to
 * the Merrow numbers in column A. The fixture takes two items from the catalogue, writes them into
 * an OpenDocument sheet and has LibreOffice convert it to the format under test. Populate then
 * changes that file in place, and the tests read it back either as JSON, to compare cells, or as
 * raw bytes, to prove that nothing was written. Since a filled workbook has nothing left to
 * change, tests that need a save have to begin with the original bytes.
 */
#include "spreadsheets/erp_populate.h"

#include <QJsonArray>

#include "kit/failing_writes.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

// The number and name of a catalogue item, used both to build the sheet and as the expected
// result.
struct Item {
    QString merrow;
    QString brennic;
};

// A shop's sheet of labour operations as LibreOffice keeps it: a bold heading, Merrow numbers typed as numbers
// and as text, a formula beside them, and a second sheet.
QByteArray LaborCodes(const Item& labor, const Item& tee) {
    // Counting rows from 0, row 1 has a number and an empty C, row 2 a padded text number and an
    // old name, row 3 an unknown number, row 4 nothing, and row 5 the number of row 1 with its
    // name already there. That yields 2 filled, 1 not found and 1 already set. %1 stands in two
    // cells and both get the same value, which must be a plain number because it becomes the value
    // of a float cell.
    return QString(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="head" style:family="table-cell"><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Labor Codes">
   <table:table-row>
    <table:table-cell table:style-name="head" office:value-type="string"><text:p>Merrow</text:p></table:table-cell>
    <table:table-cell table:style-name="head" office:value-type="string"><text:p>Operation</text:p></table:table-cell>
    <table:table-cell table:style-name="head" office:value-type="string"><text:p>Brennic</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="%1"/>
    <table:table-cell office:value-type="string"><text:p>Cut</text:p></table:table-cell>
    <table:table-cell/>
    <table:table-cell table:formula="of:=LEN([.B2])" office:value-type="float" office:value="3"/>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p> %2 </text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Tee</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>OLD NAME</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="999999"/>
    <table:table-cell office:value-type="string"><text:p>Gone</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>KEEP</text:p></table:table-cell>
   </table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="%1"/>
    <table:table-cell office:value-type="string"><text:p>Cut again</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>%3</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:table table:name="Notes">
   <table:table-row><table:table-cell office:value-type="string"><text:p>Checked by the shop</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)xml")
        .arg(labor.merrow, tee.merrow, labor.brennic)
        .toUtf8();
}

class ErpPopulateTest : public ShopTest {
protected:
    // Takes the match with the lowest ListNo. The condition is pasted into the SQL unchanged.
    Item Find(const QString& condition) {
        const auto row = db.Files().matl->QueryFirst("SELECT PartNo, BrennicPartName FROM Matl WHERE " + condition +
                                                     " ORDER BY ListNo");
        return {row->Trimmed("PartNo"), row->Trimmed("BrennicPartName")};
    }

    /// The sheet, made by LibreOffice in that format.
    QString MadeSheet(const char* format) {
        // Uses labor and tee, which are set when the fixture is built, so a test can call this at
        // once. Another call writes the source again under the same name.
        const QString source = folder.Write("Office\\Labor Codes.fods", LaborCodes(labor, tee));
        return ConvertWithLibreOffice(source, format, folder.Local());
    }

    // Without a sheet name the first sheet, Labor Codes, is the one that gets filled.
    PopulateCounts Populate(const QString& path, const QString& sheet = {}) {
        return PopulateBrennicColumn(db, {path, sheet, 2});
    }

    // The % is the LIKE wildcard: this is an item whose name begins with M=.
    Item labor = Find("BrennicPartName LIKE 'M=%'");
    Item tee = Find("Abbr = 'TC' AND Size1 = '2'");
};

// Removes C2 and C3 of the first sheet, the two cells a run fills, so that the remainder can be
// compared whole. Keys are "row,column" counted from 0. A new fill in the test sheet needs its key
// added here.
QJsonObject WithoutFilledCells(QJsonObject book) {
    // Qt's JSON accessors return copies. Each changed level therefore has to be put back into the
    // one above it, cells into sheet, sheet into array and array into book, or the removals would
    // be lost.
    QJsonArray sheets = book["sheets"].toArray();
    QJsonObject first = sheets[0].toObject();
    QJsonObject cells = first["cells"].toObject();
    cells.remove("1,2");
    cells.remove("2,2");
    first["cells"] = cells;
    sheets[0] = first;
    book["sheets"] = sheets;
    return book;
}

class ErpPopulateFormatTest : public ErpPopulateTest, public testing::WithParamInterface<const char*> {};

TEST_P(ErpPopulateFormatTest, FillsColumnCOfEveryKnownMerrowNumberAndLeavesTheRestOfTheWorkbook) {
    const QString path = MadeSheet(GetParam());
    // Has to be read before Populate, which overwrites this same file.
    const QJsonObject before = ReadOutside(path);
    prompts.Expect("There were 2 Brennic values populated, 1 already set and 1 Merrow values not found.");
    const PopulateCounts counts = Populate(path);
    EXPECT_TRUE(counts.done);
    EXPECT_EQ(counts.filled, 2);

    QJsonObject book = ReadOutside(path);
    // Row and column count from 0, so cell(1, 2) is C2.
    const auto cell = [&](int row, int column) -> QJsonValue { return OutsideCell(book, 0, row, column)["value"]; };
    EXPECT_EQ(cell(1, 2), labor.brennic);
    // The number was typed as text with a space on either side, and its cell held OLD NAME: the
    // number is trimmed before the lookup, and a differing name is replaced.
    EXPECT_EQ(cell(2, 2), tee.brennic);
    // An unknown Merrow number leaves the name beside it alone.
    EXPECT_EQ(cell(3, 2), "KEEP");
    // This row lies below an empty one and is the 1 already set, which shows that a single empty
    // row does not end the run.
    EXPECT_EQ(cell(5, 2), labor.brennic);
    // Without the two cells that were meant to change, everything is as LibreOffice left it.
    EXPECT_EQ(WithoutFilledCells(book), WithoutFilledCells(before));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ErpPopulateFormatTest, testing::Values("xls", "xlsx"));

TEST_F(ErpPopulateTest, LeavesTheFileAloneWhenNothingChangesAndTellsWhatItCannotRead) {
    const QString path = MadeSheet("xls");
    prompts.Expect("COMPLETED");
    Populate(path);
    // Taken after the first run, so the runs below are measured against a workbook that is already
    // filled.
    const QByteArray filled = ReadFileBytes(path);

    prompts.Expect("There were no adjustments found in this file.");
    EXPECT_TRUE(Populate(path).done);
    // Equal bytes mean more than equal cells: a workbook saved again with the same content could
    // still differ.
    EXPECT_EQ(ReadFileBytes(path), filled);

    prompts.Expect("The Worksheet Rates was not found");
    EXPECT_FALSE(Populate(path, "Rates").done);
    // The sheet is called Labor Codes, so its name is found whatever the case of the letters. The
    // run counts as done although there is nothing to change.
    prompts.Expect("NO CHANGES MADE");
    EXPECT_TRUE(Populate(path, "labor codes").done);

    const QString damaged = folder.Write("Damaged.xls", filled.left(filled.size() / 2));
    prompts.Expect("Could not open XLS file.\r\nThe file is damaged.");
    EXPECT_FALSE(Populate(damaged).done);
    // A file that cannot be read must keep its bytes too, since it may be the shop's only copy.
    EXPECT_EQ(ReadFileBytes(damaged), filled.left(filled.size() / 2));
    EXPECT_EQ(ReadFileBytes(path), filled);
}

TEST_F(ErpPopulateTest, AFailedSaveLeavesTheShopsWorkbookAsItWas) {
    const QString path = MadeSheet("xls");
    const QByteArray original = ReadFileBytes(path);
    // Allowed rather than expected, because a run with a failing write and one that goes through
    // end in different prompts.
    prompts.Allow("could not be saved").Allow("COMPLETED");
    // prepare puts the original back so that there are cells to fill. On a filled workbook
    // Populate would have nothing to save, and the check for original bytes would fail.
    const int writes = FailEachWrite({.prepare = [&] { WriteFileBytes(path, original); },
                                      .run = [&] { Populate(path); },
                                      .check = [&] { EXPECT_EQ(ReadFileBytes(path), original); }});
    // With no write made to fail, the check above would have proved nothing.
    EXPECT_GT(writes, 0);
    // C3 holds the new name by now, so a run without a failure did save.
    EXPECT_EQ(OutsideCell(ReadOutside(path), 0, 2, 2)["value"], tee.brennic);

    // The workbook is filled at this point; without its original bytes the next run would find no
    // change and not try to save.
    WriteFileBytes(path, original);
    // The hold lasts until the end of the test, so it covers the run and the comparison after it.
    // It must come after the write above, which needs the file free.
    const FileHold held(path);
    prompts.Expect("could not be saved");
    EXPECT_FALSE(Populate(path).done);
    EXPECT_EQ(ReadFileBytes(path), original);
}

}  // namespace
}  // namespace korvel
