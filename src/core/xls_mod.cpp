/*
 * Holds two workbooks in memory, one to write and read and one that serves as a source, and turns
 * colour names, format numbers and value kinds into styles and cells. Opening or creating a
 * workbook replaces the one held and picks the current sheet, on which the cell methods then work.
 * Cell writes go through CellAt, which gives a new cell its row's or column's style, and
 * formatting goes through Restyle, which points the cell at another entry of the shared style
 * table. Changes stay in memory until WriteWorkbook or SaveWorkbook is called.
 */
#include "core/xls_mod.h"

#include <array>
#include <cmath>
#include <map>

#include "platform/system/error.h"
#include "platform/workbook/formula.h"
#include "tessellib/files.h"

namespace korvel {

namespace {

// One colour name with its two forms: the index used for a cell's fill, and the 0xRRGGBB value
// used for its font.
struct NamedColor {
    QLatin1StringView name;  ///< Measured as the program is built, since every coloured cell looks its colour up
    int fill;
    std::uint32_t font;
};

// The font colour of names that have only a fill index, and of names that the table lacks.
constexpr std::uint32_t kOtherFont = 0x808080;
// A name listed here can be written, but it reads back as itself only if kIndexNames or the
// "SILVER" fallback covers its index. MEDBLUE, for one, is written as 12 and reads back as
// "SILVER".
constexpr std::array kColors = {
    NamedColor{QLatin1StringView("BLACK"), 8, 0x000000},
    NamedColor{QLatin1StringView("WHITE"), 9, 0xFFFFFF},
    NamedColor{QLatin1StringView("RED"), 10, 0xFF0000},
    NamedColor{QLatin1StringView("GREEN"), 11, 0x00FF00},
    NamedColor{QLatin1StringView("MEDBLUE"), 12, kOtherFont},
    NamedColor{QLatin1StringView("YELLOW"), 13, 0xFFFF00},
    NamedColor{QLatin1StringView("BRIGHTPINK"), 14, kOtherFont},
    NamedColor{QLatin1StringView("TURQUOISE"), 15, kOtherFont},
    NamedColor{QLatin1StringView("DARKBLUE"), 18, kOtherFont},
    NamedColor{QLatin1StringView("VIOLET"), 20, kOtherFont},
    NamedColor{QLatin1StringView("SILVER"), 22, 0xC0C0C0},
    NamedColor{QLatin1StringView("IVORY"), 26, kOtherFont},
    NamedColor{QLatin1StringView("PALERED"), 30, kOtherFont},
    NamedColor{QLatin1StringView("BLUE"), 40, 0x0000FF},
    NamedColor{QLatin1StringView("PALEGREEN"), 42, kOtherFont},
    NamedColor{QLatin1StringView("LIGHTYELLOW"), 43, kOtherFont},
    NamedColor{QLatin1StringView("PINK"), 45, kOtherFont},
    NamedColor{QLatin1StringView("PURPLE"), 46, 0xFF00FF},
    NamedColor{QLatin1StringView("GOLD"), 51, 0xDFC11A},
    NamedColor{QLatin1StringView("ORANGE"), 52, 0xFF8000},
    NamedColor{QLatin1StringView("GRAY"), 55, 0x808080},
};

// Only these indexes have names of their own when a fill is read back; any other reads as "SILVER".
constexpr std::array kIndexNames = {
    std::pair{8, "BLACK"},   std::pair{9, "WHITE"},   std::pair{10, "RED"},  std::pair{11, "GREEN"},
    std::pair{13, "YELLOW"}, std::pair{40, "BLUE"},   std::pair{45, "PINK"}, std::pair{46, "PURPLE"},
    std::pair{51, "GOLD"},   std::pair{52, "ORANGE"}, std::pair{55, "GRAY"}, std::pair{kNoFill, "NONE"},
};

constexpr std::array kNumberFormats = {"###0",    "#,##0", "#,##0.0", "#,##0.00", "#,##0.000",      "0.0%",     "0.00%",
                                       "h:mm:ss", "m/d/y", "m/d",     "m/d h:mm", "m/d h:mm AM/PM", "# ?\?/?\?"};
const QString kDateTimeFormat = "m/d/yy h:mm";

// The match is exact, capitals included, so "Red" is not found. Null means an unknown name, and
// each caller picks its own fallback.
const NamedColor* ColorNamed(const QString& name) {
    for (const NamedColor& color : kColors) {
        if (name == color.name)
            return &color;
    }
    return nullptr;
}

const QString kForbidden = ":\\/?*[]";
constexpr int kMaxSheetName = 31;

// Forbidden characters go first and outer apostrophes after them, since dropping a character can
// bring an apostrophe to the edge: ":'Parts'" becomes "'Parts'" and then "Parts". Apostrophes
// inside the name stay. The result can be empty.
QString CleanSheetName(const QString& name) {
    QString clean;
    for (const QChar c : name) {
        if (!kForbidden.contains(c))
            clean += c;
    }
    while (clean.startsWith('\''))
        clean.remove(0, 1);
    while (clean.endsWith('\''))
        clean.chop(1);
    return clean;
}

// The result stored with a formula, in the same form as a plain cell's value. An error becomes its
// text, and a type not listed gives an empty text.
Value ValueOfCached(const CachedValue& cached) {
    switch (cached.type) {
        case CellType::Number: return cached.number;
        case CellType::Text: return cached.text;
        case CellType::Boolean: return cached.flag;
        case CellType::Error: return CellErrorText(cached.error);
        default: return QString();
    }
}

Value ValueOfCell(const Sheet& sheet, const SheetCell& cell) {
    switch (cell.type) {
        case CellType::Blank: return QString();
        case CellType::Number: return cell.number;
        case CellType::Text: return sheet.TextOf(cell);
        case CellType::Boolean: return cell.flag;
        case CellType::Error: return CellErrorText(cell.error);
        // A formula yields its stored result; nothing is calculated here.
        case CellType::Formula: return ValueOfCached(sheet.FormulaOf(cell).cached);
    }
    return QString();
}

/// The value of the cell, or an empty text where there is no such sheet or cell.
Value ValueAt(const Workbook& book, int sheet, int row, int column) {
    // The sheet indexes are kept apart from the workbooks and can outlast the one they were chosen
    // for, so they are checked on each read.
    if (sheet < 0 || sheet >= book.SheetCount())
        return QString();
    const SheetCell* cell = book.SheetAt(sheet).Find(row, column);
    return cell ? ValueOfCell(book.SheetAt(sheet), *cell) : Value(QString());
}

WorkbookFormat FormatOfName(const QString& fileName) {
    return fileName.endsWith(".xlsx", Qt::CaseInsensitive) ? WorkbookFormat::Xlsx : WorkbookFormat::Xls;
}

/// The style that the column gives its cells, or -1 for the workbook's default.
int ColumnStyle(const Workbook& book, const Sheet& sheet, int column) {
    for (const ColumnRange& range : sheet.Columns()) {
        // Both ends of a range belong to it, and the first range that holds the column decides. A
        // style number beyond the workbook's table counts as the default.
        if (range.first <= column && column <= range.last)
            return range.style < static_cast<int>(book.Styles().size()) ? range.style : -1;
    }
    return -1;
}

/// The style that a cell not yet there takes, as it would when typed in: its row's where the row is formatted as
/// a whole, else its column's; -1 for the workbook's default.
int NewCellStyle(const Workbook& book, const Sheet& sheet, int row, int column) {
    const SheetRow* formatted = sheet.FindRow(row);
    if (formatted && formatted->style >= 0 && formatted->style < static_cast<int>(book.Styles().size()))
        return formatted->style;
    return ColumnStyle(book, sheet, column);
}

/// The sheet of that name, else the first.
int SheetNamed(const Workbook& book, const QString& name) {
    // FindSheet answers below zero for an unknown name, which the maximum turns into the first
    // sheet.
    return name.isEmpty() ? 0 : std::max(0, book.FindSheet(name));
}

}  // namespace

int XLSCellKind(const Sheet& sheet, const SheetCell* cell) {
    if (!cell)
        return 0;
    switch (cell->type) {
        case CellType::Blank: return 1;
        case CellType::Number: return 4;
        case CellType::Text: return 5;
        case CellType::Boolean: return 6;
        case CellType::Error: return 7;
        case CellType::Formula:
            // A formula is sorted by its stored result. One that has neither text, Boolean nor
            // error there counts as a number, 8.
            switch (sheet.FormulaOf(*cell).cached.type) {
                case CellType::Text: return 9;
                case CellType::Boolean: return 10;
                case CellType::Error: return 11;
                default: return 8;
            }
    }
    return 0;
}

std::uint32_t ColorNameToRGB(const QString& name) {
    const NamedColor* color = ColorNamed(name);
    return color ? color->font : kOtherFont;
}

// An unknown name, "NONE" among them, gives no fill.
int ColorNameToIndex(const QString& name) {
    const NamedColor* color = ColorNamed(name);
    return color ? color->fill : kNoFill;
}

QString ColorIndexToName(int index) {
    for (const auto& [number, name] : kIndexNames) {
        if (number == index)
            return name;
    }
    return "SILVER";
}

QString XLSNumberFormat(int index) {
    // A report formats cell after cell, so each text is made once and shared.
    static const auto kTexts = [] {
        std::array<QString, kNumberFormats.size()> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromLatin1(kNumberFormats[i]);
        return texts;
    }();
    // The range is checked before the cast, as a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && index < static_cast<int>(kTexts.size()) ? kTexts[static_cast<std::size_t>(index)] : QString();
}

// Expects capital letters, as each is counted from 'A'.
int XLSColumnToNumber(const QString& letters) {
    if (letters.isEmpty())
        return 1;
    const auto position = [](QChar c) { return c.unicode() - 'A' + 1; };
    if (letters.size() == 1)
        return position(letters[0]);
    // The first letter counts whole rounds of 26: "BC" is 26 * 2 + 3 = 55.
    return 26 * position(letters.front()) + position(letters.back());
}

// The inverse of XLSColumnToNumber for one and two letters, that is for 1 to 702, "ZZ". Numbers
// start at 1 here, while the cell methods count columns from 0.
QString XLSColumnLetters(int number) {
    const auto letter = [](int n) { return QString(QChar('A' + n - 1)); };
    if (number <= 0)
        return "A";
    if (number <= 26)
        return letter(number);
    int quotient = number / 26;
    int remainder = number % 26;
    // There is no letter for zero, so an exact multiple of 26 borrows one round: 52 divides into 2
    // and 0, which becomes 1 and 26, "AZ".
    if (remainder == 0) {
        --quotient;
        remainder = 26;
    }
    return letter(quotient) + letter(remainder);
}

TXLSmod::TXLSmod(Prompts& prompts) : prompts_(prompts) {}

bool TXLSmod::NewWorkbook(const QString& fileName) {
    workbookFileName = fileName;
    if (DeleteFileChecked(prompts_, fileName))
        return false;
    book_ = Workbook();
    book_.format = FormatOfName(fileName);
    // The index is limited by the sheet count of the book in place, so this comes after the new
    // book is set.
    SetCurrentSheet(0);
    workbookOpen = true;
    sheetName = "Sheet1";
    return true;
}

// The argument `sheet` works both ways: it asks for a sheet and comes back with the name of the
// one chosen. After a failure it is left alone, and an empty workbook takes the place of the one
// held before, so unsaved changes to that one are gone.
bool TXLSmod::OpenWorkbook(const QString& fileName, QString& sheet) {
    workbookFileName = fileName;
    auto read = ReadWorkbook(fileName, &readFailure);
    if (!read) {
        book_ = Workbook();
        workbookOpen = false;
        return false;
    }
    book_ = std::move(*read);
    SetCurrentSheet(SheetNamed(book_, sheet));
    sheet = sheetName = CurrentSheet().Name();
    workbookOpen = true;
    return true;
}

// Leaves the main workbook alone, but shares `readFailure` with OpenWorkbook, so CannotOpenText
// speaks of whichever was tried last.
bool TXLSmod::OpenSourceWorkbook(const QString& fileName, const QString& sheet) {
    sourceFileName = fileName;
    auto read = ReadWorkbook(fileName, &readFailure);
    if (!read) {
        source_ = Workbook();
        sourceOpen = false;
        return false;
    }
    source_ = std::move(*read);
    sourceSheetIndex = SheetNamed(source_, sheet);
    sourceSheetName = source_.SheetAt(sourceSheetIndex).Name();
    sourceOpen = true;
    return true;
}

bool TXLSmod::WriteWorkbook() {
    // The namespace is spelled out because the member SaveWorkbook would otherwise hide the free
    // function. With no workbook open nothing is written, and the answer is still true.
    if (workbookOpen)
        korvel::SaveWorkbook(book_, workbookFileName);
    return true;
}

// WriteWorkbook for callers that want an answer rather than an exception. Only `Error` is turned
// into false; other exceptions pass through.
bool TXLSmod::SaveWorkbook() {
    try {
        return WriteWorkbook();
    } catch (const Error&) {
        return false;
    }
}

// Writes nothing, so changes must be saved before this. The column widths that were collected stay
// until ClearColumnWidths.
void TXLSmod::CloseWorkbooks() {
    if (workbookOpen) {
        workbookOpen = false;
        workbookFileName.clear();
        book_ = Workbook();
    }
    if (sourceOpen) {
        sourceOpen = false;
        sourceFileName.clear();
        source_ = Workbook();
    }
}

void TXLSmod::SetCurrentSheet(int index) {
    // An index out of range goes to the nearest sheet: with three sheets, 7 becomes 2 and -1
    // becomes 0. The book must have at least one sheet, since the upper limit may not fall below
    // the lower. `sheetName` is not updated here.
    currentSheetIndex = std::clamp(index, 0, book_.SheetCount() - 1);
}

// Tries the cleaned name first and then numbered ones until the workbook accepts one. If it
// refuses for another reason than a namesake, the sheet keeps its old name.
void TXLSmod::RenameSheet(const QString& name) {
    const QString clean = CleanSheetName(name);
    // Each sheet can take one name at most, so past their count a free suffix must have been found.
    for (int counter = 0; counter <= book_.SheetCount(); ++counter) {
        const QString suffix = counter == 0 ? QString() : "(" + QString::number(counter) + ")";
        // The name is shortened to make room for the suffix, not the suffix cut off: with "(1)" 28
        // characters of the name remain, with "(10)" 27.
        const QString candidate = clean.left(kMaxSheetName - suffix.size()) + suffix;
        if (book_.RenameSheet(currentSheetIndex, candidate)) {
            CurrentSheet().MarkChanged();
            sheetName = candidate;
            return;
        }
        // A refusal is worth another try only when a different sheet holds the name.
        const int other = book_.FindSheet(candidate);
        if (other < 0 || other == currentSheetIndex)
            return;  // refused for another reason than a namesake
    }
}

void TXLSmod::SetFullSheetProtection() {
    for (int i = 0; i < book_.SheetCount(); ++i) {
        Sheet& sheet = book_.SheetAt(i);
        SheetProtection protection = sheet.GetProtection();
        // A sheet that the shop protected keeps what it lets its users do there.
        if (protection.on)
            continue;
        protection.allowed = kAllSheetPermissions;
        sheet.SetProtection(protection);
    }
}

QString TXLSmod::CannotOpenText() const {
    static const std::map<ReadFailure, QString> kReasons = {
        {ReadFailure::Missing, "The file could not be found."},
        {ReadFailure::Damaged, "The file is damaged."},
        {ReadFailure::Foreign, "The file is not a workbook."},
        {ReadFailure::Encrypted,
         "The workbook is protected by a password.\r\nPlease save it without one and try again."},
        {ReadFailure::TooLarge, "The file is too large to be read."},
        {ReadFailure::Bomb, "The file would unpack to far more than any workbook holds, and was not read."},
    };
    // A reason without an entry, such as `None`, gets the advice about another application having
    // the file open.
    const auto reason = kReasons.find(readFailure);
    return "Could not open XLS file.\r\n" +
           (reason != kReasons.end() ? reason->second
                                     : QString("Please make sure it is not opened and locked by another application."));
}

// False when there is no open workbook, no such sheet or no protection on it; the lock of a cell
// counts only on a protected sheet.
bool TXLSmod::IsCellProtected(int row, int column) const {
    if (!workbookOpen || currentSheetIndex < 0 || currentSheetIndex >= book_.SheetCount())
        return false;
    const Sheet& sheet = book_.SheetAt(currentSheetIndex);
    if (!sheet.GetProtection().on)
        return false;
    const SheetCell* cell = sheet.Find(row, column);
    // A cell not yet there is judged by the style that CellAt would give it, so the answer also
    // holds for the cell about to be made. The -1 for the default becomes style 0.
    const int style = cell ? cell->style : std::max(0, NewCellStyle(book_, sheet, row, column));
    const auto& styles = book_.Styles();
    // A style number beyond the table counts as locked, which also keeps the lookup within bounds.
    return style >= static_cast<int>(styles.size()) || styles[static_cast<std::size_t>(style)].locked;
}

// Finds the cell or makes it, so even a method that only formats leaves a cell behind. An existing
// cell keeps its own style.
SheetCell& TXLSmod::CellAt(int row, int column) {
    Sheet& sheet = CurrentSheet();
    if (sheet.Find(row, column))
        return sheet.At(row, column);
    // A new cell is formatted as its row or column is, as it would be when typed in, and so keeps their lock.
    const int style = NewCellStyle(book_, sheet, row, column);
    SheetCell& cell = sheet.At(row, column);
    if (style > 0)
        cell.style = static_cast<std::uint16_t>(style);
    return cell;
}

// A value that does not fit the kind asked for is written as text rather than lost: "abc" sent as
// a number stays "abc". A kind not listed is also written as text.
void TXLSmod::SetCellValue(int row, int column, int kind, const Value& value) {
    SheetCell& cell = CellAt(row, column);
    // Kept aside because the number and date branches replace the whole cell, which would reset
    // its formatting.
    const std::uint16_t style = cell.style;
    const auto asText = [&] { CurrentSheet().SetText(cell, value.ToText()); };
    switch (kind) {
        case kXLSFormula: {
            // The first character is dropped without a look, so the text must come with its equals
            // sign: "=A1+B1" is stored as "A1+B1". If that does not compile, the full text is
            // written, sign included.
            const QString text = value.ToText().mid(1);
            if (!CompileFormula(text))
                return asText();
            CurrentSheet().SetFormula(cell, CellFormula{.text = text});
            return;
        }
        case kXLSNumber: {
            const auto number = value.AsNumber();
            // Infinity and not-a-number are also written as text.
            if (!number || !std::isfinite(*number))
                return asText();
            cell = SheetCell{.type = CellType::Number, .style = style, .number = *number};
            return;
        }
        case kXLSDateTime: {
            const auto date = value.ConvertedTo(ValueType::Date);
            if (date.IsNull())
                return asText();
            // A date is stored as a plain count of days, and only the number format makes it show
            // as a date. The format is therefore set on a copy of the cell's style, which keeps
            // its font, fill and lock.
            cell = SheetCell{.type = CellType::Number, .style = style, .number = date.ToDate().days};
            WorkbookStyle dated = book_.Styles()[style];
            dated.numberFormat = kDateTimeFormat;
            cell.style = book_.StyleIndex(dated);
            return;
        }
        default: asText();
    }
}

// Null for a missing cell and also for a sheet index out of range, so callers that get a cell may
// use the index without checking it again.
const SheetCell* TXLSmod::Find(int row, int column) const {
    if (currentSheetIndex < 0 || currentSheetIndex >= book_.SheetCount())
        return nullptr;
    return book_.SheetAt(currentSheetIndex).Find(row, column);
}

// What the cell holds, as opposed to GetCellVariant, which gives a formula's result. A number
// stays a number, a Boolean becomes "TRUE" or "FALSE", and a blank cell gives an empty text.
Value TXLSmod::GetCellText(int row, int column) const {
    const SheetCell* cell = Find(row, column);
    if (!cell)
        return QString();
    const Sheet& sheet = book_.SheetAt(currentSheetIndex);
    switch (XLSCellKind(sheet, cell)) {
        case 3:
        case 4: return cell->number;
        case 6: return cell->flag ? QString("TRUE") : QString("FALSE");
        case 8:
        case 9:
        case 10:
            // A formula whose text is empty is answered with its stored result instead.
            // SetCellValue stores the text without an equals sign, so it comes back without one.
            if (sheet.FormulaOf(*cell).text.isEmpty())
                return ValueOfCell(sheet, *cell);
            return sheet.FormulaOf(*cell).text;
        default:
            return cell->type == CellType::Text || cell->type == CellType::Error || cell->type == CellType::Formula
                       ? ValueOfCell(sheet, *cell)
                       : Value(QString());
    }
}

Value TXLSmod::GetCellVariant(int row, int column) const {
    return ValueAt(book_, currentSheetIndex, row, column);
}

Value TXLSmod::GetSourceCellVariant(int row, int column) const {
    return sourceOpen ? ValueAt(source_, sourceSheetIndex, row, column) : Value(QString());
}

bool TXLSmod::IsFormulaCell(int row, int column) const {
    const SheetCell* cell = Find(row, column);
    const int kind = cell ? XLSCellKind(book_.SheetAt(currentSheetIndex), cell) : 0;
    // Kind 11, a formula whose stored result is an error, is not counted; GetCellText likewise
    // gives the error's text for it and not the formula.
    return kind >= 8 && kind <= 10;
}

template <class Change>
void TXLSmod::Restyle(int row, int column, Change change) {
    // Cells share styles by number, so the style is copied, changed and looked up again. Editing
    // the table's entry itself would alter every cell that uses it.
    SheetCell& cell = CellAt(row, column);
    WorkbookStyle style = book_.Styles()[cell.style];
    change(style);
    cell.style = book_.StyleIndex(style);
}

void TXLSmod::SetCellBold(int row, int column) {
    Restyle(row, column, [&](WorkbookStyle& style) {
        // Styles share fonts in the same way, so the font is copied too and the style gets the
        // number of the bold one. Its colour and other settings are kept.
        WorkbookFont font = book_.Fonts()[style.font];
        font.bold = true;
        style.font = book_.FontIndex(font);
    });
}

void TXLSmod::SetCellFillColor(int row, int column, const QString& colorName) {
    // Returns before Restyle, so that a missing cell is not made just to stay unchanged.
    if (colorName == QLatin1StringView("NOCHG"))
        return;
    // "NONE" is replaced once by the default name. If that name is unknown as well, the index
    // comes out as no fill.
    const int index = ColorNameToIndex(colorName == QLatin1StringView("NONE") ? defaultFillColorName : colorName);
    Restyle(row, column, [&](WorkbookStyle& style) { style.fill = index; });
}

QString TXLSmod::GetCellFillColorName(int row, int column) const {
    const SheetCell* cell = Find(row, column);
    // A missing cell reads as "NONE", whatever fill its row or column would give it.
    return cell ? ColorIndexToName(book_.Styles()[cell->style].fill) : QString("NONE");
}

void TXLSmod::SetCellFontColor(int row, int column, const QString& colorName) {
    Restyle(row, column, [&](WorkbookStyle& style) {
        WorkbookFont font = book_.Fonts()[style.font];
        font.color = ColorNameToRGB(colorName);
        style.font = book_.FontIndex(font);
    });
}

void TXLSmod::SetCellAlignment(int row, int column, int alignment) {
    static constexpr HorizontalAlignment kAlignments[] = {HorizontalAlignment::General, HorizontalAlignment::Left,
                                                          HorizontalAlignment::Centre, HorizontalAlignment::Right};
    Restyle(row, column, [&](WorkbookStyle& style) {
        // The number is an index into the list above, so it is checked first; 2 gives Centre, and
        // 0 or 4 gives General.
        style.alignment = alignment >= 1 && alignment <= 3 ? kAlignments[alignment] : HorizontalAlignment::General;
    });
}

void TXLSmod::SetCellNumberFormat(int row, int column, int index) {
    const QString format = XLSNumberFormat(index);
    Restyle(row, column, [&](WorkbookStyle& style) {
        if (!format.isEmpty())
            style.numberFormat = format;
    });
}

// Only notes the width; ApplyColumnWidths passes it to the sheet. Setting column 4 in an empty
// list makes five entries, the first four of them 0.
void TXLSmod::SetColumnWidth(int column, double width) {
    if (column < 0)
        return;
    if (static_cast<int>(columnWidths.size()) < column + 1)
        columnWidths.resize(column + 1, 0);
    columnWidths[column] = width;
}

// Applies the widths to whichever sheet is current at the time, so choose the sheet first. The
// list is kept and can be applied to another sheet.
bool TXLSmod::ApplyColumnWidths() {
    if (!workbookOpen)
        return true;
    // A column between two sized ones keeps its width rather than vanishing at nought.
    for (std::size_t i = 0; i < columnWidths.size(); ++i) {
        if (columnWidths[i] > 0)
            CurrentSheet().SetColumnWidth(static_cast<int>(i), columnWidths[i]);
    }
    return true;
}

// Goes straight to the current sheet and leaves the collected widths as they are.
void TXLSmod::SetColumnWidthNow(int column, double width) {
    if (column >= 0)
        CurrentSheet().SetColumnWidth(column, width);
}

double TXLSmod::GetSourceColumnWidth(int column) const {
    // The index can outlast its workbook, since closing the source does not reset it. Out of range
    // gives 0, which SetColumnWidth treats as not set.
    if (sourceSheetIndex < 0 || sourceSheetIndex >= source_.SheetCount())
        return 0;
    return source_.SheetAt(sourceSheetIndex).ColumnWidth(column);
}

void TXLSmod::FreezeColumns(int count) {
    // The present pane is read first so that freezing columns keeps rows that are already frozen.
    SheetPane pane = CurrentSheet().GetPane();
    if (count > 0) {
        pane.columns = count;
    } else if (pane.rows == 0) {
        pane = SheetPane{};
    }
    CurrentSheet().SetPane(pane);
}

void TXLSmod::FreezeRows(int count) {
    // Works as FreezeColumns does, with the two directions exchanged: columns already frozen stay
    // so when rows are added.
    SheetPane pane = CurrentSheet().GetPane();
    if (count > 0) {
        pane.rows = count;
    } else if (pane.columns == 0) {
        pane = SheetPane{};
    }
    CurrentSheet().SetPane(pane);
}

}  // namespace korvel
