/*
 * Checks that saving a large .xls is all or nothing: a failed write leaves the old file whole, and
 * a good one leaves exactly the bytes that WorkbookBytes gives. The finished file is then read
 * back and compared row by row.
 */
#include <gtest/gtest.h>

#include "kit/failing_writes.h"
#include "kit/scratch_folder.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "platform/workbook/workbook.h"

namespace korvel {
namespace {

// An order list whose cells and table of texts each run to a few hundred kilobytes, more than a part of the table
// holds.
constexpr int kRows = 8000;

// The row number makes each text different, so none can be folded into another; 8000 of them come
// to about 335,000 characters.
QString Text(int row) {
    return QString("Tee 1-1/4 x 1 BLK, grooved both ends, %1").arg(row);
}

Workbook OrderList() {
    Workbook book;
    Sheet& sheet = book.SheetAt(0);
    for (int row = 0; row < kRows; ++row) {
        sheet.SetText(sheet.At(row, 0), Text(row));
        // Multiples of 1.25 are exact in binary, so the test can compare them with plain equality.
        sheet.At(row, 1) = SheetCell{.type = CellType::Number, .number = row * 1.25};
        sheet.At(row, 2) = SheetCell{.type = CellType::Number, .number = row % 50 + 0.5};
    }
    return book;
}

TEST(SavingXlsTest, TheFileHoldsTheBytesOfTheWorkbookAndAFailedWriteLeavesTheOldOne) {
    const ScratchFolder folder;
    const QString path = folder.Path("Order.xls");
    const QByteArray old = "the old order list";
    const Workbook book = OrderList();
    const QByteArray expected = WorkbookBytes(book);
    FailEachWrite({.prepare = [&] { WriteFileBytes(path, old); },
                   .run = [&] { SaveWorkbook(book, path); },
                   .check = [&] { EXPECT_EQ(ReadFileBytes(path), old); }});
    // Holds only if the last run above went through, as the old bytes would still be here
    // otherwise.
    EXPECT_EQ(ReadFileBytes(path), expected);
    const auto read = ReadWorkbook(path);
    ASSERT_TRUE(read);
    const Sheet& sheet = read->SheetAt(0);
    for (int row = 0; row < kRows; ++row) {
        const SheetCell* cell = sheet.Find(row, 0);
        ASSERT_TRUE(cell) << row;
        ASSERT_EQ(sheet.TextOf(*cell), Text(row));
        ASSERT_EQ(sheet.Find(row, 1)->number, row * 1.25);
    }
}

}  // namespace
}  // namespace korvel
