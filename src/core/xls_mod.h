// The one place through which every window writes or reads a workbook: new, open, save and close; cells by
// kind; colours by name; number formats by index; alignment, bold, widths, frozen panes and sheet names.
// It is `context.xls`. Rows and columns are counted from 0, the row first.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/db/value.h"
#include "platform/workbook/workbook.h"

namespace korvel {

class Prompts;

/// What `SetCellValue` writes.
enum XLSValueKind { kXLSText = 0, kXLSFormula = 1, kXLSNumber = 2, kXLSDateTime = 3 };
/// What `SetCellAlignment` takes; any other number is general.
enum XLSAlignment { kXLSAlignLeft = 1, kXLSAlignCentre = 2, kXLSAlignRight = 3 };

/// The kinds of cell as callers ask for them: 0 no cell, 1 blank, 4 float, 5 string, 6 Boolean, 7 error,
/// 8 to 11 a formula of number, string, Boolean or error; of a cell of that sheet.
int XLSCellKind(const Sheet& sheet, const SheetCell* cell);

class TXLSmod {
public:
    explicit TXLSmod(Prompts& prompts);

    QString workbookFileName;
    QString sheetName;
    int currentSheetIndex = 0;
    bool workbookOpen = false;
    QString sourceFileName;
    QString sourceSheetName;
    int sourceSheetIndex = 0;
    bool sourceOpen = false;
    std::vector<double> columnWidths;             ///< In characters, by column; 0 for one not set
    QString defaultFillColorName;                 ///< What the fill "NONE" stands for
    ReadFailure readFailure = ReadFailure::None;  ///< Why the last workbook could not be opened

    /// The workbook being written or read, and the source that is only read.
    Workbook& XLSrw() { return book_; }
    const Workbook& XLSrw2() const { return source_; }
    Sheet& CurrentSheet() { return book_.SheetAt(currentSheetIndex); }

    /// False when an old file of that name cannot be deleted; the user has then been told. The workbook then
    /// has one empty sheet, "Sheet1", and is written as .xlsx when the name says so, otherwise as .xls.
    bool NewWorkbook(const QString& fileName);
    /// The sheet of that name, without regard to case, or else the first; `sheet` is given its name.
    /// False for a file that is missing, damaged, locked by a password or no workbook; `readFailure` says which.
    bool OpenWorkbook(const QString& fileName, QString& sheet);
    bool OpenSourceWorkbook(const QString& fileName, const QString& sheet);
    /// Throws `Error` when the file cannot be written; the old file is then as it was.
    bool WriteWorkbook();
    /// False when the file cannot be written.
    bool SaveWorkbook();
    void CloseWorkbooks();
    void SetWorkbookName(const QString& fileName) { workbookFileName = fileName; }
    void SetCurrentSheet(int index);
    /// A name that another sheet has gets "(1)", "(2)" and so on; it is cut to 31 characters, and the
    /// characters that a sheet name may not hold are left out.
    void RenameSheet(const QString& name);
    /// Lets users do everything on each sheet that is not protected; a protected sheet keeps what its file
    /// allows.
    void SetFullSheetProtection();
    /// "Could not open XLS file." and why the last workbook that was asked for could not be opened.
    QString CannotOpenText() const;
    /// Whether the cell of the current sheet is locked on a protected sheet, and so must not be written.
    bool IsCellProtected(int row, int column) const;

    void SetCellValue(int row, int column, int kind, const Value& value);
    void SetCell(int row, int column, const Value& value, int kind) { SetCellValue(row, column, kind, value); }
    Value GetCellText(int row, int column) const;
    Value GetCellVariant(int row, int column) const;
    Value GetSourceCellVariant(int row, int column) const;
    bool IsFormulaCell(int row, int column) const;

    void SetCellBold(int row, int column);
    /// "NOCHG" changes nothing; "NONE" is the default fill colour.
    void SetCellFillColor(int row, int column, const QString& colorName);
    QString GetCellFillColorName(int row, int column) const;
    void SetCellFontColor(int row, int column, const QString& colorName);
    void SetCellAlignment(int row, int column, int alignment);
    /// The format of that number (0 to 12, see `XLSNumberFormat`); any other number leaves the format as it is.
    void SetCellNumberFormat(int row, int column, int index);

    void SetColumnWidth(int column, double width);
    void ClearColumnWidths() { columnWidths.clear(); }
    bool ApplyColumnWidths();
    void SetColumnWidthNow(int column, double width);
    double GetSourceColumnWidth(int column) const;
    void FreezeColumns(int count);
    void FreezeRows(int count);

private:
    SheetCell& CellAt(int row, int column);
    template <class Change>
    void Restyle(int row, int column, Change change);
    /// Of the current sheet.
    const SheetCell* Find(int row, int column) const;

    Prompts& prompts_;
    Workbook book_;
    Workbook source_;
};

std::uint32_t ColorNameToRGB(const QString& name);
int ColorNameToIndex(const QString& name);
QString ColorIndexToName(int index);
/// The format of each number that `SetCellNumberFormat` takes; empty for another. 12 shows inches in sixteenths,
/// "10 1/2".
QString XLSNumberFormat(int index);
inline constexpr int kXLSFractionFormat = 12;

/// "" is 1, "A" 1, "AA" 27; of a longer text only the first and last letters count.
int XLSColumnToNumber(const QString& letters);
/// 1 is "A", 27 "AA"; 0 and less give "A".
QString XLSColumnLetters(int number);

}  // namespace korvel
