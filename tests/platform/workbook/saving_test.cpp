#include <gtest/gtest.h>

#include "kit/failing_writes.h"
#include "kit/scratch_folder.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "platform/workbook/workbook.h"

namespace korvel {
namespace {

// An order list whose records run to a few hundred kilobytes, far more than is gathered before each write.
Workbook OrderList() {
    Workbook book;
    Sheet& sheet = book.SheetAt(0);
    for (int row = 0; row < 6000; ++row) {
        sheet.SetText(sheet.At(row, 0), QString("Tee 1-1/4 x 1 BLK %1").arg(row));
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
    EXPECT_EQ(ReadFileBytes(path), expected);
    const auto read = ReadWorkbook(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->SheetAt(0).TextOf(*read->SheetAt(0).Find(5999, 0)), "Tee 1-1/4 x 1 BLK 5999");
}

}  // namespace
}  // namespace korvel
