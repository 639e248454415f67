#include <gtest/gtest.h>

#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_original.h"

namespace korvel {
namespace {

std::vector<int> ColumnsOf(const SheetRow& row) {
    std::vector<int> columns;
    for (int i = 0; i < row.CellCount(); ++i)
        columns.push_back(row.ColumnAt(i));
    return columns;
}

// Cells made in any order, with gaps and before the first, are found again at their own columns.
TEST(SheetCellsTest, FindsCellsMadeInAnyOrder) {
    const struct {
        const char* name;
        std::vector<int> made;
        std::vector<int> columns;
    } cases[] = {
        {"side by side", {2, 3, 4}, {2, 3, 4}}, {"a gap after", {0, 1, 5}, {0, 1, 5}},
        {"one before", {3, 4, 1}, {1, 3, 4}},   {"filling a gap", {0, 4, 2, 1}, {0, 1, 2, 4}},
        {"made twice", {7, 7, 6, 7}, {6, 7}},
    };
    for (const auto& test : cases) {
        Sheet sheet("Order");
        for (const int column : test.made)
            sheet.At(0, column).number = column * 10;
        const SheetRow& row = sheet.Rows().front().second;
        EXPECT_EQ(ColumnsOf(row), test.columns) << test.name;
        for (int column = 0; column < 9; ++column) {
            const SheetCell* cell = sheet.Find(0, column);
            const bool made = std::find(test.columns.begin(), test.columns.end(), column) != test.columns.end();
            ASSERT_EQ(cell != nullptr, made) << test.name << " column " << column;
            if (cell) {
                EXPECT_EQ(cell->number, column * 10) << test.name;
            }
        }
        EXPECT_EQ(row.FirstColumn(), test.columns.front()) << test.name;
        EXPECT_EQ(row.LastColumn(), test.columns.back()) << test.name;
    }
}

TEST(SheetCellsTest, RowsMadeOutOfOrderKeepTheirCells) {
    Sheet sheet("Order");
    SheetCell& kept = sheet.At(5, 0);
    sheet.SetText(kept, "Tee");
    for (const int row : {9, 1, 7, 0, 3, 200})
        sheet.At(row, 1).number = row;
    EXPECT_EQ(&kept, sheet.Find(5, 0)) << "a cell stays where it is while other rows are made";
    std::vector<int> numbers;
    for (const auto& [number, row] : sheet.Rows())
        numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 3, 5, 7, 9, 200}));
    for (const int row : {0, 1, 3, 7, 9, 200})
        EXPECT_EQ(sheet.Find(row, 1)->number, row);
    EXPECT_EQ(sheet.Find(2, 1), nullptr);
    EXPECT_EQ(sheet.Find(201, 1), nullptr);
    EXPECT_EQ(sheet.Find(-1, 1), nullptr);
}

// The sheet keeps the texts and formulas of its cells: a copy of a cell keeps what it had when the cell is
// changed, and a cell keeps its style.
TEST(SheetCellsTest, ACopyOfACellKeepsItsTextAndFormula) {
    Sheet sheet("Order");
    SheetCell& cell = sheet.At(0, 0);
    cell.style = 3;
    sheet.SetText(cell, "Tee");
    const SheetCell text = cell;
    sheet.SetFormula(cell, CellFormula{.text = "A2*2"});
    const SheetCell formula = cell;
    sheet.SetText(cell, "Elbow");
    EXPECT_EQ(sheet.TextOf(text), "Tee");
    EXPECT_EQ(sheet.FormulaOf(formula).text, "A2*2");
    EXPECT_EQ(sheet.TextOf(cell), "Elbow");
    EXPECT_EQ(cell.style, 3);
    EXPECT_EQ(sheet.TextOf(formula), "") << "a formula has no text of its own";
    EXPECT_EQ(sheet.FormulaOf(cell).text, "") << "a text has no formula";
}

// A sparse sheet read back from either format holds the same cells where they were.
TEST(SheetCellsTest, SparseRowsComeBackFromBothFormats) {
    for (const WorkbookFormat format : {WorkbookFormat::Xls, WorkbookFormat::Xlsx}) {
        Workbook book;
        book.format = format;
        Sheet& sheet = book.SheetAt(0);
        sheet.At(4, 6).number = 46;
        sheet.SetText(sheet.At(4, 2), "C5");
        sheet.At(4, 6).type = CellType::Number;
        sheet.At(1, 0).type = CellType::Number;
        sheet.At(1, 0).number = 10;
        const auto read = ReadWorkbookBytes(WorkbookBytes(book));
        ASSERT_TRUE(read);
        const Sheet& again = read->SheetAt(0);
        EXPECT_EQ(again.Find(4, 6)->number, 46);
        EXPECT_EQ(again.TextOf(*again.Find(4, 2)), "C5");
        EXPECT_EQ(again.Find(1, 0)->number, 10);
        EXPECT_EQ(again.Find(4, 3), nullptr);
        EXPECT_EQ(again.Find(0, 0), nullptr);
    }
}

// The table of texts of an .xls file: a repeated text is kept once, and a long one runs on over several records,
// its characters narrow or wide, however many texts there are and whether the file was read before.
TEST(SheetCellsTest, TextsComeBackFromXlsWhateverTheirLengthAndRepeats) {
    const auto textOf = [](int row) {
        if (row % 3 == 0)
            return QString("Same label");
        if (row == 7)
            return QString(9000, 'w');
        if (row == 8)
            return QString(5000, QChar(0x20AC)) + "end";
        return QString("Tee 1-1/4 x 1 BLK %1").arg(row);
    };
    constexpr int kRows = 3000;
    Workbook book;
    Sheet& sheet = book.SheetAt(0);
    for (int row = 0; row < kRows; ++row)
        sheet.SetText(sheet.At(row, 0), textOf(row));
    auto read = ReadWorkbookBytes(WorkbookBytes(book));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Kept().sharedStrings.size(), std::size_t{kRows - (kRows / 3 - 1)});
    Sheet& again = read->SheetAt(0);
    again.SetText(again.At(kRows, 0), "Same label");
    auto twice = ReadWorkbookBytes(WorkbookBytes(*read));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->Kept().sharedStrings.size(), read->Kept().sharedStrings.size());
    for (int row = 0; row <= kRows; ++row) {
        const SheetCell* cell = twice->SheetAt(0).Find(row, 0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(twice->SheetAt(0).TextOf(*cell), row == kRows ? "Same label" : textOf(row)) << row;
    }
}

}  // namespace
}  // namespace korvel
