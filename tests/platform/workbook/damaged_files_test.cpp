#include <QRandomGenerator>

#include "platform/system/error.h"
#include "platform/workbook/ole_container.h"
#include "platform/workbook/workbook_original.h"
#include "platform/workbook/xls_format.h"

namespace korvel {
namespace {

// A workbook with something of everything that the readers take apart.
Workbook Sample(WorkbookFormat format) {
    Workbook book;
    book.format = format;
    Sheet& sheet = book.SheetAt(0);
    for (int row = 0; row < 40; ++row) {
        sheet.SetText(sheet.At(row, 0), QString("Tee %1 and a longer text").arg(row));
        sheet.At(row, 1) = SheetCell{.type = CellType::Number, .number = row * 1.5};
        sheet.At(row, 2) = SheetCell{.type = CellType::Boolean, .flag = row % 2 == 0};
    }
    sheet.SetFormula(sheet.At(40, 1), CellFormula{.text = "SUM(B1:B40)*2"});
    WorkbookStyle bold;
    bold.font = book.FontIndex(WorkbookFont{.bold = true});
    bold.fill = 13;
    bold.numberFormat = "#,##0.00";
    sheet.At(0, 1).style = book.StyleIndex(bold);
    sheet.SetColumnWidth(0, 30);
    sheet.SetPane({.columns = 1, .rows = 1});
    book.AddSheet("Rates").At(0, 0) = SheetCell{.type = CellType::Error, .error = CellError::Div0};
    return book;
}

QByteArray Damaged(const QByteArray& bytes, QRandomGenerator& random) {
    QByteArray damaged = bytes;
    switch (random.bounded(3)) {
        case 0: damaged.truncate(random.bounded(static_cast<int>(bytes.size()))); break;
        case 1:
            for (int flips = 1 + random.bounded(8); flips > 0; --flips) {
                damaged[random.bounded(static_cast<int>(damaged.size()))] = static_cast<char>(random.bounded(256));
            }
            break;
        default: {
            // A run of bytes the same: lengths and offsets become huge or nought.
            const int at = random.bounded(static_cast<int>(damaged.size()));
            const char fill = random.bounded(2) ? '\xFF' : '\0';
            for (int i = at; i < std::min<int>(at + 1 + random.bounded(16), damaged.size()); ++i)
                damaged[i] = fill;
        }
    }
    return damaged;
}

class DamagedFilesTest : public testing::TestWithParam<WorkbookFormat> {};

// Run under the sanitizers (scripts/test --sanitize), this finds a read past a record or an endless loop.
TEST_P(DamagedFilesTest, ADamagedWorkbookIsReadOrRefusedButNeverCrashes) {
    const QByteArray sound = WorkbookBytes(Sample(GetParam()));
    ASSERT_TRUE(ReadWorkbookBytes(sound));
    QRandomGenerator random(1207);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        ReadFailure failure = ReadFailure::None;
        const auto book = ReadWorkbookBytes(Damaged(sound, random), &failure);
        if (!book) {
            ++refused;
            EXPECT_NE(failure, ReadFailure::None);
            continue;
        }
        // What was read can be written again.
        try {
            (void)WorkbookBytes(*book);
        } catch (const Error&) {
        }
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, DamagedFilesTest, testing::Values(WorkbookFormat::Xls, WorkbookFormat::Xlsx));

TEST(ForeignFilesTest, TellsWhyAFileIsNoWorkbook) {
    ReadFailure failure = ReadFailure::None;
    EXPECT_FALSE(ReadWorkbookBytes("Item,Qty\r\nTee,4\r\n", &failure));
    EXPECT_EQ(failure, ReadFailure::Foreign);
    EXPECT_FALSE(ReadWorkbookBytes("", &failure));
    EXPECT_EQ(failure, ReadFailure::Foreign);
    EXPECT_FALSE(ReadWorkbook("/nowhere/Order.xls", &failure));
    EXPECT_EQ(failure, ReadFailure::Missing);

    // A ZIP package that is no workbook, as a document of another program is.
    Workbook book;
    book.format = WorkbookFormat::Xlsx;
    QByteArray package = WorkbookBytes(book);
    package.replace("_rels/.rels", "_rels/.relz");
    EXPECT_FALSE(ReadWorkbookBytes(package, &failure));
    EXPECT_EQ(failure, ReadFailure::Foreign);
}

QByteArray Record(std::uint16_t type, const QByteArray& payload) {
    QByteArray record;
    const int size = static_cast<int>(payload.size());
    for (const int value : {type & 0xFF, type >> 8, size & 0xFF, size >> 8})
        record += static_cast<char>(value);
    return record + payload;
}

// Under the sanitizers this finds the text of a formula written into a cell that has moved.
TEST(DamagedXlsTest, TakesTheTextOfAFormulaOnlyFromTheRecordRightAfterIt) {
    Workbook book;
    book.SheetAt(0).SetFormula(book.SheetAt(0).At(0, 0), CellFormula{.text = "1+1"});
    auto streams = ReadOleStreams(WorkbookBytes(book));
    QByteArray& stream = streams.front().second;
    ASSERT_EQ(streams.front().first, "Workbook");
    // The formula says that its value is a text; a cell of its row, which makes room for itself, comes between.
    qsizetype at = 0;
    RecordViews(stream, 0, &at);
    for (RecordWalker records(stream, at); records.Next();) {
        if (records.Type() != 0x0006)
            continue;
        const qsizetype payload = records.Position() - records.Record().size();
        stream[payload + 6] = 0;
        stream[payload + 12] = stream[payload + 13] = '\xFF';
        const QByteArray number = QByteArray::fromHex("000001000F00") + QByteArray(8, '\0');
        stream.insert(records.Position(),
                      Record(0x0203, number) + Record(0x0207, QByteArray::fromHex("050000") + "Moved"));
        break;
    }
    const auto read = ReadWorkbookBytes(WriteOleStreams(streams));
    ASSERT_TRUE(read);
    const Sheet& sheet = read->SheetAt(0);
    ASSERT_TRUE(sheet.Find(0, 0) && sheet.Find(0, 1));
    EXPECT_EQ(sheet.FormulaOf(*sheet.Find(0, 0)).cached.type, CellType::Text);
    EXPECT_EQ(sheet.FormulaOf(*sheet.Find(0, 0)).cached.text, "");
    EXPECT_EQ(sheet.Find(0, 1)->type, CellType::Number);
}

TEST(ForeignFilesTest, RefusesAWorkbookLockedByAPassword) {
    auto book = ReadWorkbookBytes(WorkbookBytes(Workbook()));
    ASSERT_TRUE(book);
    // The record that marks an encrypted workbook stands right after the first, as in a locked file.
    auto& globals = book->Kept().globals;
    globals.insert(globals.begin() + 1, {0x002F, QByteArray::fromHex("0100010001000000")});
    ReadFailure failure = ReadFailure::None;
    EXPECT_FALSE(ReadWorkbookBytes(WorkbookBytes(*book), &failure));
    EXPECT_EQ(failure, ReadFailure::Encrypted);
}

}  // namespace
}  // namespace korvel
