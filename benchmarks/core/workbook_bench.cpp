/*
 * Times writing and reading a generated order list as a workbook through TXLSmod, each against a
 * comma-separated file with the same values as its floor. CellValue supplies the cells for both
 * sides, so they carry the same content. The read trials write their file before measuring, so the
 * clock covers opening, fetching and parsing but not the writing. Each trial has a scratch folder
 * of its own, and only the number of rows follows the trial's size.
 */
#include "core/xls_mod.h"
#include "kit/benchmark.h"
#include "kit/scratch_folder.h"
#include "kit/scripted_prompts.h"
#include "platform/system/files.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 12;

/// An order list's cell: item texts, quantities and amounts with their formats.
Value CellValue(int row, int column) {
    // The kinds repeat every four columns. In row 2, column 5 is case 1 and gives 2 % 50 + 5 = 7,
    // while column 6 falls to the default and gives 2 * 1.25 + 6 / 8.0 = 3.25.
    switch (column % 4) {
        // The number differs for each cell, so no two texts are alike: row 1, column 4 ends in 16.
        case 0: return QString("Tee 1-1/4 x 1 BLK %1").arg(row * kColumns + column);
        case 1: return row % 50 + column;
        default: return row * 1.25 + column / 8.0;
    }
}

void WriteList(TXLSmod& xls, const QString& path, int rows) {
    xls.NewWorkbook(path);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Value value = CellValue(row, column);
            xls.SetCellValue(row, column, column % 4 == 0 ? kXLSText : kXLSNumber, value);
            if (column % 4 == 0) {
                xls.SetCellBold(row, column);
            } else {
                xls.SetCellNumberFormat(row, column, column % 4 == 1 ? 1 : 3);
            }
            if (row % 5 == 0)
                xls.SetCellFillColor(row, column, "LIGHTYELLOW");
        }
    }
    xls.SetColumnWidth(0, 30);
    xls.ApplyColumnWidths();
    xls.FreezeRows(1);
    xls.SetFullSheetProtection();
    xls.SaveWorkbook();
    xls.CloseWorkbooks();
}

QByteArray CsvText(int rows) {
    QString text;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The comma goes before every field but the first. Nothing is quoted, which holds only
            // while CellValue's texts contain no comma or line break, since ReadCsv splits on
            // both.
            if (column)
                text += ',';
            text += CellValue(row, column).ToText();
        }
        text += "\r\n";
    }
    return text.toLatin1();
}

void WriteWorkbook(Trial& trial) {
    const ScratchFolder folder;
    ScriptedPrompts prompts;
    TXLSmod xls(prompts);
    // One TXLSmod serves all repeats, so WriteList has to close its workbook before the next
    // repeat starts a new one at the same path.
    trial.Measure([&] { WriteList(xls, folder.Path("Order.xls"), trial.Size(kRows)); });
}

void WriteCsv(Trial& trial) {
    const ScratchFolder folder;
    // The text is built on the clock, because WriteList also makes its cell values on the clock.
    trial.Measure([&] {
        PendingFile file(folder.Path("Order.csv"));
        file.Write(CsvText(trial.Size(kRows)));
        file.Commit();
    });
}

void ReadWorkbook(Trial& trial) {
    const ScratchFolder folder;
    ScriptedPrompts prompts;
    TXLSmod xls(prompts);
    const int rows = trial.Size(kRows);
    WriteList(xls, folder.Path("Order.xls"), rows);
    double total = 0;
    trial.Measure([&] {
        QString sheet;
        xls.OpenWorkbook(folder.Path("Order.xls"), sheet);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const Value value = xls.GetCellVariant(row, column);
                // A text counts by its length and a number by its value, so every fetched cell
                // takes part in the total.
                total += value.IfText() ? value.IfText()->size() : value.ToDouble();
            }
        }
        xls.CloseWorkbooks();
    });
    // Testing the total keeps the reads from being optimised away, and stops a run that read
    // nothing from passing as a fast one.
    if (total == 0)
        std::abort();
}

void ReadCsv(Trial& trial) {
    const ScratchFolder folder;
    WriteFileBytes(folder.Path("Order.csv"), CsvText(trial.Size(kRows)));
    double total = 0;
    trial.Measure([&] {
        const QString text = QString::fromLatin1(ReadFileBytes(folder.Path("Order.csv")));
        // The list ends in a line break, and skipping empty parts drops the empty piece after it.
        // The views point into `text`, which must outlive both loops.
        for (const QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
            for (const QStringView field : line.split(u',')) {
                bool number = false;
                const double value = field.toDouble(&number);
                const Value typed = number ? Value(value) : Value(field.toString());
                total += typed.IfText() ? typed.IfText()->size() : typed.ToDouble();
            }
        }
    });
    if (total == 0)
        std::abort();
}

const Benchmark kWrite{"workbook-write", {.ratio = 3, .growth = 12}, WriteWorkbook, WriteCsv};
const Benchmark kRead{"workbook-read", {.ratio = 3, .growth = 12}, ReadWorkbook, ReadCsv};

}  // namespace
}  // namespace korvel
