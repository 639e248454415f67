/*
 * Takes an order list through LibreOffice into each of the two formats, changes a single quantity
 * with the program's own reader and writer, and checks that nothing else moved. ReadOutside gives
 * a JSON picture of the file before and after. The first picture, patched at the one changed cell,
 * is what the second must equal. The program's own reader then opens the saved file too, to check
 * the new number and a formula.
 */
#include <QJsonArray>

#include "kit/outside_workbooks.h"
#include "kit/scratch_folder.h"
#include "platform/system/files.h"
#include "platform/workbook/workbook.h"

namespace korvel {
namespace {

// A shop's order list as LibreOffice keeps it: two sheets, a merged and coloured title, a column width,
// formulas within a sheet and across sheets.
const char* const kOrderList = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="wide" style:family="table-column"><style:table-column-properties style:column-width="1.5in"/></style:style>
  <style:style style:name="title" style:family="table-cell"><style:table-cell-properties fo:background-color="#ff0000"/>
   <style:text-properties fo:font-weight="bold" fo:color="#0000ff"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Order">
   <table:table-column table:style-name="wide"/><table:table-column table:number-columns-repeated="3"/>
   <table:table-row>
    <table:table-cell table:style-name="title" table:number-columns-spanned="2" office:value-type="string"><text:p>Order list</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell office:value-type="string"><text:p>Job 1207</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Tee</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="4"/><table:table-cell office:value-type="float" office:value="2.5"/>
    <table:table-cell table:formula="of:=[.B2]*[.C2]" office:value-type="float" office:value="10"/>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Elbow</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="10"/><table:table-cell office:value-type="float" office:value="1.25"/>
    <table:table-cell table:formula="of:=SUM([.D2])+[.B3]*[.C3]" office:value-type="float" office:value="22.5"/>
   </table:table-row>
  </table:table>
  <table:table table:name="Rates">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Welder</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="true"/>
    <table:table-cell table:formula="of:=[Order.D3]*2" office:value-type="float" office:value="45"/>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

class RoundTripTest : public testing::TestWithParam<const char*> {
protected:
    // Holds the source, the converted file and the saved copy. GoogleTest builds a new fixture for
    // each parameter, so the two formats do not share this object.
    ScratchFolder folder;
};

TEST_P(RoundTripTest, ChangesOneCellOfAnotherProgramsWorkbookAndLeavesTheRest) {
    const QString made = ConvertWithLibreOffice(folder.Write("Order.fods", kOrderList), GetParam(), folder.Local());
    const QJsonObject before = ReadOutside(made);
    // Stops here if the conversion lost a sheet, since both are indexed below.
    ASSERT_EQ(before["sheets"].toArray().size(), 2);

    auto book = ReadWorkbook(made);
    ASSERT_TRUE(book);
    // The parameter is wrapped in a QString because == on two plain char pointers would compare
    // addresses, not letters.
    EXPECT_EQ(book->format, QString(GetParam()) == "xls" ? WorkbookFormat::Xls : WorkbookFormat::Xlsx);
    // Rows and columns count from zero, so (1, 3) is D2: 4 * 2.5 gives the cached 10.
    const SheetCell* total = book->SheetAt(0).Find(1, 3);
    ASSERT_TRUE(total);
    ASSERT_EQ(total->type, CellType::Formula);
    EXPECT_EQ(book->SheetAt(0).FormulaOf(*total).text, "B2*C2");
    EXPECT_EQ(book->SheetAt(0).FormulaOf(*total).cached.number, 10);
    // C1 of Rates, whose formula reaches into the other sheet. The text is expected as Order!D3*2,
    // without the equals sign or brackets of the source.
    const SheetCell* across = book->SheetAt(1).Find(0, 2);
    ASSERT_TRUE(across);
    EXPECT_EQ(book->SheetAt(1).FormulaOf(*across).text, "Order!D3*2");

    // B2, the quantity of Tee, goes from 4 to 5. Only the number is set, so the cell keeps its
    // type and style.
    SheetCell& quantity = book->SheetAt(0).At(1, 1);
    quantity.number = 5;
    const QString saved = folder.Path(QString("Saved.") + GetParam());
    SaveWorkbook(*book, saved);

    // Qt's JSON values are copies, so the patched cell has to be put back level by level: cell,
    // cells, sheet, sheets. Leaving out one step would lose the change. The entry of D2 stays as
    // it was, although its formula uses this quantity.
    QJsonObject expected = before;
    QJsonArray sheets = expected["sheets"].toArray();
    QJsonObject order = sheets[0].toObject();
    QJsonObject cells = order["cells"].toObject();
    QJsonObject changed = cells["1,1"].toObject();
    changed["value"] = 5;
    cells["1,1"] = changed;
    order["cells"] = cells;
    sheets[0] = order;
    expected["sheets"] = sheets;
    // Compares the whole picture, so a difference in any other cell or sheet that ReadOutside
    // reports fails the test as well.
    EXPECT_EQ(ReadOutside(saved), expected);

    auto again = ReadWorkbook(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SheetAt(0).Find(1, 1)->number, 5);
    EXPECT_EQ(again->SheetAt(0).FormulaOf(*again->SheetAt(0).Find(1, 3)).text, "B2*C2");
}

// Each value serves both as the format asked of LibreOffice and as the extension of the saved
// file.
INSTANTIATE_TEST_SUITE_P(BothFormats, RoundTripTest, testing::Values("xls", "xlsx"));

}  // namespace
}  // namespace korvel
