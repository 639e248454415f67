/*
 * Tests the workbook module: writing cells, formats, widths and sheet names, saving, and reading
 * it all back. Most checks go two ways: an outside reader looks at the saved file, then the module
 * opens it again itself. A workbook is built in memory by NewWorkbook and reaches the disk with
 * SaveWorkbook, so the order of create, fill, save and read matters. Tests on BothFormatsTest run
 * for both file formats, and the last two tests cover column letters and color names without a
 * workbook.
 */
#include "core/xls_mod.h"

#include <QJsonArray>

#include "kit/installation.h"
#include "kit/outside_workbooks.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

struct XlsModTest : testing::Test, Installation {
    XlsModTest() : Installation(Files::None) {}

    // The context's own module, not a copy. It keeps its workbook open after a save, so a test can
    // go on changing and saving it.
    TXLSmod& xls = context.xls;
    virtual QString Path(const QString& name) const { return folder.Path(name); }
};

/// What both formats must show alike.
struct BothFormatsTest : XlsModTest, testing::WithParamInterface<const char*> {
    // The parameter is the extension: Path("Kinds") ends in Kinds.xls in one run and in Kinds.xlsx
    // in the other, so tests on this fixture pass bare names.
    QString Path(const QString& name) const override { return folder.Path(name + GetParam()); }
    bool Xlsx() const { return QString(GetParam()) == ".xlsx"; }
};

TEST_P(BothFormatsTest, WritesEachKindOfValueAsOutsideReadersSeeIt) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Kinds")));
    xls.SetCellValue(0, 0, kXLSText, "Sprinkler main");
    xls.SetCellValue(0, 1, kXLSNumber, "21.5");
    xls.SetCellValue(0, 2, kXLSNumber, "21-6");  // no number: written as text
    xls.SetCellValue(0, 3, kXLSFormula, "=SUM(B1:B1)*2");
    xls.SetCellValue(0, 4, kXLSFormula, "=Tally!A1");  // another sheet's cell cannot be written: text
    // The fraction of the day count is the time, so .5 is noon. The file holds the plain number,
    // and the cell's format makes it a date.
    xls.SetCell(1, 0, DateTime{46384.5}, kXLSDateTime);
    xls.SetCellValue(1, 1, kXLSText, 12);
    ASSERT_TRUE(xls.SaveWorkbook());

    // Reading without the module keeps a mistake made alike in its writing and its reading from
    // going unnoticed.
    const QJsonObject book = ReadOutside(Path("Kinds"));
    const auto cell = [&](int row, int column) { return OutsideCell(book, 0, row, column); };
    EXPECT_EQ(book["sheets"][0]["name"], "Sheet1");
    EXPECT_EQ(cell(0, 0)["value"], "Sprinkler main");
    EXPECT_EQ(cell(0, 1)["type"], "number");
    EXPECT_EQ(cell(0, 1)["value"].toDouble(), 21.5);
    EXPECT_EQ(cell(0, 2)["value"], "21-6");
    if (Xlsx()) {
        EXPECT_EQ(cell(0, 3)["formula"], "SUM(B1:B1)*2");
    } else {
        EXPECT_EQ(cell(0, 3)["type"], "number");  // worked out when the file is opened
    }
    EXPECT_EQ(cell(0, 4)["value"], "=Tally!A1");
    EXPECT_EQ(cell(1, 0)["value"].toDouble(), 46384.5);
    EXPECT_EQ(cell(1, 0)["format"], "m/d/yy h:mm");
    EXPECT_EQ(cell(1, 1)["value"], "12");

    QString sheet;
    ASSERT_TRUE(xls.OpenWorkbook(Path("Kinds"), sheet));
    // The module gives a formula back without its equals sign. The reference to another sheet was
    // stored as text, so it keeps the sign and is no formula cell.
    EXPECT_EQ(xls.GetCellText(0, 3).ToText(), "SUM(B1:B1)*2");
    EXPECT_TRUE(xls.IsFormulaCell(0, 3));
    EXPECT_FALSE(xls.IsFormulaCell(0, 4));
    EXPECT_EQ(xls.GetCellText(0, 1), Value(21.5));
    EXPECT_EQ(xls.GetCellVariant(0, 0), Value("Sprinkler main"));
    // A cell outside the written area reads as empty text and is no error.
    EXPECT_EQ(xls.GetCellText(9, 9), Value(""));
}

TEST_P(BothFormatsTest, FormatsCellsByNameAndNumber) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Formats")));
    // Format numbers run from 0 to 11 and follow the order of the list of format strings below.
    for (int index = 0; index < 12; ++index) {
        xls.SetCellValue(index, 0, kXLSNumber, 1234.5);
        xls.SetCellNumberFormat(index, 0, index);
    }
    xls.SetCellNumberFormat(0, 1, 12);  // no such format: a blank cell all the same
    xls.SetCellValue(0, 2, kXLSText, "Bold red on yellow");
    xls.SetCellBold(0, 2);
    xls.SetCellFontColor(0, 2, "RED");
    xls.SetCellFillColor(0, 2, "YELLOW");
    xls.SetCellAlignment(0, 2, kXLSAlignCentre);
    xls.SetCellAlignment(1, 2, kXLSAlignRight);
    xls.SetCellAlignment(2, 2, kXLSAlignLeft);
    // Not one of the three known alignments, so the cell ends up as general.
    xls.SetCellAlignment(3, 2, 7);
    xls.SetCellFillColor(4, 2, "NOCHG");
    // NONE means this default and not an empty fill: the cell gets GOLD, index 51. NOCHG, above,
    // creates no cell at all.
    xls.defaultFillColorName = "GOLD";
    xls.SetCellFillColor(5, 2, "NONE");
    xls.SetCellFillColor(6, 2, "MEDBLUE");
    ASSERT_TRUE(xls.SaveWorkbook());

    const QJsonObject book = ReadOutside(Path("Formats"));
    const auto cell = [&](int row, int column) { return OutsideCell(book, 0, row, column); };
    const QStringList formats = {"###0",  "#,##0",   "#,##0.0", "#,##0.00", "#,##0.000", "0.0%",
                                 "0.00%", "h:mm:ss", "m/d/y",   "m/d",      "m/d h:mm",  "m/d h:mm AM/PM"};
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(cell(index, 0)["format"], formats[index]) << index;
    if (!Xlsx()) {  // the other reader leaves out a cell without a style
        EXPECT_EQ(cell(0, 1)["type"], "blank");
        EXPECT_EQ(cell(3, 2)["align"], "general");
    }
    EXPECT_EQ(cell(0, 2)["bold"], true);
    EXPECT_EQ(cell(0, 2)["font"], "FF0000");
    EXPECT_EQ(cell(0, 2)["fill"], 13);
    EXPECT_EQ(cell(0, 2)["align"], "center");
    EXPECT_EQ(cell(1, 2)["align"], "right");
    EXPECT_EQ(cell(2, 2)["align"], "left");
    EXPECT_TRUE(cell(4, 2).isEmpty());
    EXPECT_EQ(cell(5, 2)["fill"], 51);
    EXPECT_EQ(cell(6, 2)["fill"], 12);

    QString sheet;
    ASSERT_TRUE(xls.OpenWorkbook(Path("Formats"), sheet));
    EXPECT_EQ(xls.GetCellFillColorName(0, 2), "YELLOW");
    EXPECT_EQ(xls.GetCellFillColorName(5, 2), "GOLD");
    // The file keeps an index, not a name. MEDBLUE was written as 12, and 12 is read as SILVER, so
    // a color name need not survive the round trip.
    EXPECT_EQ(xls.GetCellFillColorName(6, 2), "SILVER");
    EXPECT_EQ(xls.GetCellFillColorName(0, 0), "NONE");
    EXPECT_EQ(xls.GetCellFillColorName(40, 0), "NONE");
}

TEST_P(BothFormatsTest, SizesColumnsAndFreezesPanes) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Widths")));
    xls.SetColumnWidth(0, 30);
    xls.SetColumnWidth(2, 12.5);
    // SetColumnWidth just collects the widths, with 0 for the skipped column 1. ApplyColumnWidths
    // puts them on the sheet, where the 0 leaves column 1 without a width of its own.
    // SetColumnWidthNow needs no such second step.
    EXPECT_EQ(xls.columnWidths, (std::vector<double>{30, 0, 12.5}));
    ASSERT_TRUE(xls.ApplyColumnWidths());
    xls.SetColumnWidthNow(4, 6);
    xls.SetCellValue(0, 0, kXLSText, "Item");
    xls.FreezeRows(1);
    xls.FreezeColumns(2);
    xls.FreezeColumns(0);  // rows stay frozen, and so do the columns
    ASSERT_TRUE(xls.SaveWorkbook());

    const QJsonObject book = ReadOutside(Path("Widths"));
    const QJsonObject widths = book["sheets"][0]["widths"].toObject();
    EXPECT_EQ(widths["0"].toDouble(), 30);
    EXPECT_FALSE(widths.contains("1"));
    EXPECT_EQ(widths["2"].toDouble(), 12.5);
    EXPECT_EQ(widths["4"].toDouble(), 6);
    // The outside reader lists the frozen rows first and the columns second.
    EXPECT_EQ(book["sheets"][0]["frozen"], QJsonArray({1, 2}));

    QString sheet;
    ASSERT_TRUE(xls.OpenSourceWorkbook(Path("Widths"), ""));
    EXPECT_EQ(xls.GetSourceColumnWidth(2), 12.5);
    // What a column without a width of its own reports.
    EXPECT_EQ(xls.GetSourceColumnWidth(3), 8);
    EXPECT_EQ(xls.GetSourceCellVariant(0, 0), Value("Item"));
    xls.FreezeRows(0);  // the columns are still frozen, so the rows stay
    EXPECT_EQ(xls.CurrentSheet().GetPane(), (SheetPane{.columns = 2, .rows = 1}));
}

TEST_P(BothFormatsTest, RenamesASheetToAFreeNameWithinTheRulesOfSheetNames) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Names")));
    xls.XLSrw().AddSheet("Data");
    xls.XLSrw().AddSheet("Data(1)");
    // Names clash regardless of case: data meets Data, data(1) meets Data(1), and data(2) is free.
    xls.RenameSheet("data");
    EXPECT_EQ(xls.sheetName, "data(2)");
    xls.SetCurrentSheet(1);
    // Dropping the colon, brackets, slash, question mark and asterisks leaves a longer name, which
    // is cut to 31 characters, just after the word enough.
    xls.RenameSheet("Tally: 4\" [main]/branch? *long enough to be cut*");
    EXPECT_EQ(xls.sheetName, "Tally 4\" mainbranch long enough");
    EXPECT_EQ(xls.sheetName.size(), 31);
    xls.SetCurrentSheet(2);
    // Cut to 31 characters this equals the name of the sheet before it. The suffix (1) takes three
    // of them, so the name itself is cut to 28 and ends in eno.
    xls.RenameSheet("Tally 4\" mainbranch long enough to be cut");
    EXPECT_EQ(xls.sheetName, "Tally 4\" mainbranch long eno(1)");
    xls.RenameSheet("[]");  // nothing left of it: the sheet keeps its name
    EXPECT_EQ(xls.sheetName, "Tally 4\" mainbranch long eno(1)");
    ASSERT_TRUE(xls.SaveWorkbook());

    const QJsonObject book = ReadOutside(Path("Names"));
    QStringList names;
    for (const auto sheet : book["sheets"].toArray())
        names << sheet.toObject()["name"].toString();
    EXPECT_EQ(names, QStringList({"data(2)", "Tally 4\" mainbranch long enough", "Tally 4\" mainbranch long eno(1)"}));
}

TEST_F(XlsModTest, ANewWorkbookStartsEmptyAndClearsTheOldFileFirst) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Export.xls")));
    xls.SetCellValue(5, 5, kXLSText, "from the last export");
    xls.XLSrw().AddSheet("Second");
    ASSERT_TRUE(xls.SaveWorkbook());
    xls.CloseWorkbooks();
    EXPECT_FALSE(xls.workbookOpen);
    EXPECT_EQ(xls.workbookFileName, "");

    xls.SetWorkbookName(Path("Export.xls"));
    ASSERT_TRUE(xls.NewWorkbook(xls.workbookFileName));
    // The old file is gone before anything has been saved. The workbook in memory is fresh too:
    // one sheet, and nothing left of the cell at 5, 5.
    EXPECT_FALSE(FileExists(Path("Export.xls")));
    EXPECT_EQ(xls.XLSrw().SheetCount(), 1);
    EXPECT_EQ(xls.sheetName, "Sheet1");
    EXPECT_EQ(xls.GetCellVariant(5, 5), Value(""));
}

TEST_F(XlsModTest, ANewWorkbookIsRefusedWhileTheOldFileIsHeld) {
    WriteFileBytes(Path("Locked.xls"), "old");
    const FileHold held(Path("Locked.xls"));
    prompts.Expect("Can not create file");
    // The hold keeps the old file from being cleared away, so no new workbook is begun and the old
    // content stays.
    EXPECT_FALSE(xls.NewWorkbook(Path("Locked.xls")));
    EXPECT_EQ(ReadFileBytes(Path("Locked.xls")), "old");
}

TEST_P(BothFormatsTest, OpensTheSheetOfAGivenNameOrTheFirst) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Sheets")));
    xls.RenameSheet("Cover");
    xls.XLSrw().AddSheet("Summary").At(0, 0).type = CellType::Blank;
    ASSERT_TRUE(xls.SaveWorkbook());

    // The sheet name goes in as a wish and comes back as the name found. Case is ignored, and an
    // empty or unknown name falls back to the first sheet.
    for (const auto& [asked, found, index] :
         {std::tuple{"summary", "Summary", 1}, std::tuple{"", "Cover", 0}, std::tuple{"Missing", "Cover", 0}}) {
        QString sheet = asked;
        ASSERT_TRUE(xls.OpenWorkbook(Path("Sheets"), sheet));
        EXPECT_EQ(sheet, found);
        EXPECT_EQ(xls.sheetName, found);
        EXPECT_EQ(xls.currentSheetIndex, index);
    }
}

TEST_F(XlsModTest, AFileThatIsNoWorkbookIsNotOpened) {
    QString sheet;
    EXPECT_FALSE(xls.OpenWorkbook(Path("Missing.xls"), sheet));
    // The name is kept even though opening failed, so workbookOpen and not the name tells whether
    // there is a workbook.
    EXPECT_EQ(xls.workbookFileName, Path("Missing.xls"));
    WriteFileBytes(Path("Text.xls"), "Item,Qty\r\nTee,4\r\n");
    EXPECT_FALSE(xls.OpenWorkbook(Path("Text.xls"), sheet));
    EXPECT_FALSE(xls.workbookOpen);
    EXPECT_TRUE(xls.SaveWorkbook());  // nothing open, nothing written
    // The source workbook has an open flag of its own, apart from that of the workbook being
    // written.
    EXPECT_FALSE(xls.OpenSourceWorkbook(Path("Text.xls"), ""));
    EXPECT_FALSE(xls.sourceOpen);
}

TEST_F(XlsModTest, AFailedSaveLeavesTheOldFile) {
    ASSERT_TRUE(xls.NewWorkbook(Path("Jobs\\Saved.xls")));
    // NewWorkbook accepted the path, so the missing folder shows up here. SaveWorkbook answers
    // false, while WriteWorkbook throws for the same trouble.
    EXPECT_FALSE(xls.SaveWorkbook());  // no such folder
    EXPECT_THROW(xls.WriteWorkbook(), Error);

    ASSERT_TRUE(xls.NewWorkbook(Path("Saved.xls")));
    xls.SetCellValue(0, 0, kXLSText, "first");
    ASSERT_TRUE(xls.SaveWorkbook());
    const QByteArray first = ReadFileBytes(Path("Saved.xls"));
    xls.SetCellValue(0, 0, kXLSText, "second");
    // The change to second is in memory by now. The save fails on the held file, which must stay
    // byte for byte as first written.
    const FileHold held(Path("Saved.xls"));
    EXPECT_FALSE(xls.SaveWorkbook());
    EXPECT_EQ(ReadFileBytes(Path("Saved.xls")), first);
}

// Runs each TEST_P above once per extension.
INSTANTIATE_TEST_SUITE_P(XlsAndXlsx, BothFormatsTest, testing::Values(".xls", ".xlsx"));

TEST(XlsColumnsTest, ConvertsBetweenLettersAndNumbers) {
    // The letters count from 1 to 26 in base 26: BA is 2 * 26 + 1 = 53, and ZZ is 26 * 26 + 26 =
    // 702, the last column with two letters.
    for (const auto& [letters, number] : {std::pair{"A", 1}, std::pair{"Z", 26}, std::pair{"AA", 27},
                                          std::pair{"AZ", 52}, std::pair{"BA", 53}, std::pair{"ZZ", 702}}) {
        EXPECT_EQ(XLSColumnToNumber(letters), number) << letters;
        EXPECT_EQ(XLSColumnLetters(number), letters) << number;
    }
    EXPECT_EQ(XLSColumnToNumber(""), 1);
    // 29 is 1 * 26 + 3, what A and C give without the B between them. Empty text and numbers below
    // 1 fall back to the first column.
    EXPECT_EQ(XLSColumnToNumber("ABC"), 29);
    EXPECT_EQ(XLSColumnLetters(0), "A");
    EXPECT_EQ(XLSColumnLetters(-3), "A");
}

TEST(XlsColorsTest, NamesColoursAsTheTablesSay) {
    EXPECT_EQ(ColorNameToIndex("YELLOW"), 13);
    // Names are matched with their case: small letters find nothing and give 64, the index that
    // reads back as NONE.
    EXPECT_EQ(ColorNameToIndex("yellow"), 64);
    EXPECT_EQ(ColorNameToRGB("GOLD"), 0xDFC11Au);
    // The same gray as for a name that is not known at all, such as the one below.
    EXPECT_EQ(ColorNameToRGB("MEDBLUE"), 0x808080u);
    EXPECT_EQ(ColorNameToRGB("CHARTREUSE"), 0x808080u);
    EXPECT_EQ(ColorIndexToName(55), "GRAY");
    EXPECT_EQ(ColorIndexToName(12), "SILVER");
    EXPECT_EQ(ColorIndexToName(64), "NONE");
}

}  // namespace
}  // namespace korvel
