/*
 * Holds a workbook in memory and hands files to the reader or writer of their format. A sheet
 * keeps sorted rows of cells, while texts and formulas sit in lists that cells name by number;
 * styles and fonts are likewise shared through numbers. Changes made through a sheet's methods set
 * its changed_ flag. Reading picks the format by the first bytes of the file and turns exceptions
 * into a ReadFailure, and saving builds the complete bytes before the file is touched.
 */
#include "platform/workbook/workbook.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/workbook/workbook_original.h"
#include "platform/workbook/xls_format.h"
#include "platform/workbook/xlsx_format.h"

namespace korvel {

namespace {

const QString kForbiddenInSheetNames = ":\\/?*[]";
constexpr int kMaxSheetName = 31;

/// Every cell that a report formats looks its style up, so the hash is a plain one over the few short fields.
class StyleHash {
public:
    // Mixes in a whole value at a time, so the result depends on the order of the fields.
    void Add(std::uint64_t value) { hash_ = (hash_ ^ value) * kPrime; }
    void Add(QStringView text) {
        // The length goes in first, so that neighbouring texts cannot run together: "ab" then "c"
        // hashes other values than "a" then "bc".
        Add(static_cast<std::uint64_t>(text.size()));
        for (const QChar c : text)
            Add(c.unicode());
    }
    void Add(QByteArrayView bytes) {
        Add(static_cast<std::uint64_t>(bytes.size()));
        // Made unsigned first, as a negative char would otherwise spread its sign over all 64
        // bits.
        for (const char c : bytes)
            Add(static_cast<std::uint8_t>(c));
    }
    // Multiplication carries changes upwards only, so the high bits are folded back into the low
    // ones.
    std::size_t Value() const { return static_cast<std::size_t>(hash_ ^ (hash_ >> 29)); }

private:
    static constexpr std::uint64_t kPrime = 0x100000001B3;
    std::uint64_t hash_ = 0xCBF29CE484222325;
};

// Covers the same fields as WorkbookStyle's operator==. A field hashed here but not compared there
// would let equal styles land in different buckets, and StyleIndex would miss them.
std::size_t HashOf(const WorkbookStyle& style) {
    StyleHash hash;
    hash.Add(static_cast<std::uint64_t>(style.font));
    hash.Add(static_cast<std::uint64_t>(style.alignment));
    hash.Add(static_cast<std::uint64_t>(style.fill));
    hash.Add(static_cast<std::uint64_t>(style.originalFill));
    hash.Add(static_cast<std::uint64_t>(style.locked));
    hash.Add(QStringView(style.numberFormat));
    hash.Add(QByteArrayView(style.original));
    return hash.Value();
}

}  // namespace

QString CellErrorText(CellError error) {
    switch (error) {
        case CellError::Null: return "#NULL!";
        case CellError::Div0: return "#DIV/0!";
        case CellError::Value: return "#VALUE!";
        case CellError::Ref: return "#REF!";
        case CellError::Name: return "#NAME?";
        case CellError::Num: return "#NUM!";
        case CellError::NA: return "#N/A";
    }
    return "#N/A";
}

// Matches the exact text, case included, by trying what CellErrorText gives for each error, so the
// two cannot drift apart.
std::optional<CellError> CellErrorOfText(const QString& text) {
    for (const CellError error : {CellError::Null, CellError::Div0, CellError::Value, CellError::Ref, CellError::Name,
                                  CellError::Num, CellError::NA}) {
        if (CellErrorText(error) == text)
            return error;
    }
    return std::nullopt;
}

bool WorkbookFont::operator==(const WorkbookFont& other) const {
    return name == other.name && points == other.points && bold == other.bold && italic == other.italic &&
           underline == other.underline && strike == other.strike && color == other.color && original == other.original;
}

// A field left out here would make StyleIndex merge styles that differ in it. Styles that differ
// just in `original` stay apart.
bool WorkbookStyle::operator==(const WorkbookStyle& other) const {
    return font == other.font && numberFormat == other.numberFormat && alignment == other.alignment &&
           fill == other.fill && originalFill == other.originalFill && locked == other.locked &&
           original == other.original;
}

// A row has two layouts. Side by side, the cells follow one another from first_ and the column
// gives the index directly; otherwise columns_ lists the column of the cell at the same index, in
// rising order.
const SheetCell* SheetRow::Find(int column) const {
    if (SideBySide()) {
        const auto index = static_cast<std::size_t>(column - first_);
        // A column left of first_ wraps round to a huge index, which is why the column itself is
        // tested as well.
        return column >= first_ && index < cells_.size() ? &cells_[index] : nullptr;
    }
    const auto at = std::lower_bound(columns_.begin(), columns_.end(), column);
    return at != columns_.end() && *at == column ? &cells_[static_cast<std::size_t>(at - columns_.begin())] : nullptr;
}

// Finds or makes the cell. The reference holds until another cell is added to the row, since that
// can move the cells.
SheetCell& SheetRow::At(int column) {
    if (column < 0 || column > kLastColumn)
        throw std::out_of_range("No sheet has a column " + std::to_string(column));
    if (cells_.empty()) {
        first_ = static_cast<std::uint16_t>(column);
        return cells_.emplace_back();
    }
    if (SideBySide()) {
        const auto index = static_cast<std::size_t>(column - first_);
        if (column >= first_ && index < cells_.size())
            return cells_[index];
        // The column right after the last one extends the run. Any other gap, or a column further
        // left, needs the list of columns: with cells in 2, 3 and 4, column 5 is appended, but 9
        // turns the list into 2, 3, 4, 9.
        if (index == cells_.size())
            return cells_.emplace_back();
        ListColumns();
    }
    if (columns_.back() < column) {
        columns_.push_back(static_cast<std::uint16_t>(column));
        return cells_.emplace_back();
    }
    const auto at = std::lower_bound(columns_.begin(), columns_.end(), column);
    // Taken as a number before the insertion below, which invalidates the iterator. Both vectors
    // then grow at the same place and stay in step.
    const auto index = at - columns_.begin();
    if (at != columns_.end() && *at == column)
        return cells_[static_cast<std::size_t>(index)];
    columns_.insert(at, static_cast<std::uint16_t>(column));
    return *cells_.emplace(cells_.begin() + index);
}

// Leaves the side-by-side layout by writing out the columns it implied. The cells do not move.
void SheetRow::ListColumns() {
    columns_.reserve(cells_.capacity() + 1);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        columns_.push_back(static_cast<std::uint16_t>(first_ + i));
}

void SheetRow::Reserve(int cells) {
    cells_.reserve(static_cast<std::size_t>(std::clamp(cells, 0, 256)));
}

// Rows move when another is made; their cells must go with them rather than be copied.
static_assert(std::is_nothrow_move_constructible_v<SheetRows::value_type>);

// Gives the position of a row in the sorted rows_, or -1. Cheap guesses come before the binary
// search: the row's own number, which is right when no row above is missing, then the last
// position found, then the one after it. With rows 0, 1, 10 and 11, a search finds 10 at index 2,
// and 11 is then the next guess.
int Sheet::IndexOf(int row) const {
    const auto matches = [&](std::size_t index) { return index < rows_.size() && rows_[index].first == row; };
    if (row >= 0 && matches(static_cast<std::size_t>(row)))
        return row;
    if (matches(lastIndex_))
        return static_cast<int>(lastIndex_);
    if (matches(lastIndex_ + 1))
        return static_cast<int>(++lastIndex_);
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row,
                                     [](const auto& kept, int number) { return kept.first < number; });
    if (at == rows_.end() || at->first != row)
        return -1;
    // Kept for the next call although the method is const. An outdated value is harmless, because
    // a guess counts only if the row number there matches.
    lastIndex_ = static_cast<std::size_t>(at - rows_.begin());
    return static_cast<int>(lastIndex_);
}

const SheetCell* Sheet::Find(int row, int column) const {
    const int index = IndexOf(row);
    return index < 0 ? nullptr : rows_[static_cast<std::size_t>(index)].second.Find(column);
}

const SheetRow* Sheet::FindRow(int row) const {
    const int index = IndexOf(row);
    return index < 0 ? nullptr : &rows_[static_cast<std::size_t>(index)].second;
}

SheetRow& Sheet::RowAt(int row) {
    // Files and callers mostly go down the sheet, so a new row is most often the last.
    if (rows_.empty() || rows_.back().first < row) {
        // The size before the row is added is the index that it will have.
        lastIndex_ = rows_.size();
        // The rows of a list are mostly as wide as each other, so a new one is given room for the cells of the
        // one above, rather than growing cell by cell.
        const int above = rows_.empty() ? 0 : rows_.back().second.CellCount();
        SheetRow& made = rows_.emplace_back(row, SheetRow{}).second;
        made.Reserve(above);
        return made;
    }
    if (const int index = IndexOf(row); index >= 0)
        return rows_[static_cast<std::size_t>(index)].second;
    // Inserting in the middle moves the rows below it, so references to rows from earlier calls no
    // longer hold.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row,
                                     [](const auto& kept, int number) { return kept.first < number; });
    lastIndex_ = static_cast<std::size_t>(at - rows_.begin());
    return rows_.emplace(at, row, SheetRow{})->second;
}

void Sheet::ReserveRows(int rows) {
    rows_.reserve(static_cast<std::size_t>(std::clamp(rows, 0, 1 << 16)));
}

SheetCell& Sheet::At(int row, int column) {
    // Set even if the caller goes on to change nothing, so code that just reads should use Find.
    changed_ = true;
    return RowAt(row).At(column);
}

namespace {

/// The entry of a list of texts or formulas that a cell names, or nothing.
template <class Entries>
auto EntryOf(Entries& entries, const SheetCell& cell, CellType type) -> decltype(entries.data()) {
    // Entries are numbered from 1, with 0 for none: entry 3 names entries[2]. The type is tested
    // too, because the same number means one thing in the list of texts and another in the list of
    // formulas.
    return cell.type == type && cell.entry > 0 && cell.entry <= entries.size() ? &entries[cell.entry - 1] : nullptr;
}

/// The entries are only added to, so that a copy of a cell never sees its original change.
template <class Entries, class Entry>
SheetCell Added(Entries& entries, Entry entry, CellType type, std::uint16_t style) {
    entries.push_back(std::move(entry));
    // The size after adding is the new entry's number. The cell is built afresh, so of its old
    // content the style alone survives.
    return SheetCell{.type = type, .style = style, .entry = static_cast<std::uint32_t>(entries.size())};
}

}  // namespace

const QString& Sheet::TextOf(const SheetCell& cell) const {
    // A shared empty text, so that a reference can be returned for a cell without one.
    static const QString kNone;
    const QString* text = EntryOf(texts_, cell, CellType::Text);
    return text ? *text : kNone;
}

const CellFormula& Sheet::FormulaOf(const SheetCell& cell) const {
    static const CellFormula kNone;
    const CellFormula* formula = EntryOf(formulas_, cell, CellType::Formula);
    return formula ? *formula : kNone;
}

// Adds an entry at each call, also for a text that is already in the list, and leaves the old
// entry where it is.
void Sheet::SetText(SheetCell& cell, QString text) {
    changed_ = true;
    cell = Added(texts_, std::move(text), CellType::Text, cell.style);
}

void Sheet::SetFormula(SheetCell& cell, CellFormula formula) {
    changed_ = true;
    cell = Added(formulas_, std::move(formula), CellType::Formula, cell.style);
}

// Changes the entry in place, so a copy of the cell that names the same entry sees the change as
// well; SetFormula gives the cell an entry of its own. A cell that held no formula becomes one,
// with an empty formula to fill in.
CellFormula& Sheet::EditFormula(SheetCell& cell) {
    changed_ = true;
    if (CellFormula* formula = EntryOf(formulas_, cell, CellType::Formula))
        return *formula;
    SetFormula(cell, CellFormula{});
    // SetFormula has just added its entry at the end.
    return formulas_.back();
}

double Sheet::ColumnWidth(int column) const {
    for (const ColumnRange& range : columns_) {
        if (range.first <= column && column <= range.last)
            return range.width;
    }
    return defaultWidth;
}

void Sheet::SetColumnWidth(int column, double width) {
    changed_ = true;
    // The first range that ends at or after the column either holds it or lies to its right. This
    // relies on the ranges being sorted and not overlapping, an order that the insertions below
    // keep.
    auto at =
        std::find_if(columns_.begin(), columns_.end(), [&](const ColumnRange& range) { return range.last >= column; });
    if (at == columns_.end() || at->first > column) {
        columns_.insert(at, ColumnRange{.first = column, .last = column, .width = width});
        return;
    }
    // Split the range round the column, so that its neighbours keep their widths.
    ColumnRange before = *at;
    // Copies, because the range is erased before its parts go in, and because the parts should
    // keep its other settings. Setting column 4 in a range from 2 to 6 gives 2 to 3, 4, and 5 to
    // 6.
    ColumnRange after = *at;
    ColumnRange own = *at;
    before.last = column - 1;
    after.first = column + 1;
    own.first = own.last = column;
    own.width = width;
    at = columns_.erase(at);
    std::vector<ColumnRange> parts;
    // A part is empty when the column is at that end of the range: for column 2 of 2 to 6, this
    // one would run from 2 to 1.
    if (before.first <= before.last)
        parts.push_back(before);
    parts.push_back(own);
    if (after.first <= after.last)
        parts.push_back(after);
    columns_.insert(at, parts.begin(), parts.end());
}

void Sheet::SetPane(const SheetPane& pane) {
    // Setting the same value again does not count as a change.
    if (pane == pane_)
        return;
    pane_ = pane;
    changed_ = true;
}

void Sheet::SetProtection(const SheetProtection& protection) {
    if (protection == protection_)
        return;
    protection_ = protection;
    changed_ = true;
}

// Starts with one sheet and with a default font and style at number 0. Those must exist, because 0
// is where a bad font number and a style too many are sent.
Workbook::Workbook() : palette(DefaultPalette()) {
    sheets_.push_back(std::make_unique<Sheet>("Sheet1"));
    fonts_.push_back(WorkbookFont{});
    styles_.push_back(WorkbookStyle{});
    styleIndex_[HashOf(styles_[0])].push_back(0);
}

// Defaulted here because destroying the Original behind original_ needs its complete type.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

// Makes the Original on first use, so calling this just to look leaves one behind.
Workbook::Original& Workbook::Kept() {
    if (!original_)
        original_ = std::make_unique<Original>();
    return *original_;
}

// Takes the lists over in their order, so style numbers already given to cells stay right. Equal
// styles are not merged; StyleIndex later returns the lowest of them.
void Workbook::AdoptStyles(std::vector<WorkbookFont> fonts, std::vector<WorkbookStyle> styles) {
    if (fonts.empty())
        fonts.push_back(WorkbookFont{});
    if (styles.empty())
        styles.push_back(WorkbookStyle{});
    fonts_ = std::move(fonts);
    styles_ = std::move(styles);
    styleIndex_.clear();
    for (std::size_t i = 0; i < styles_.size(); ++i) {
        // Corrected before hashing, as the font number is part of the hash.
        if (styles_[i].font < 0 || styles_[i].font >= static_cast<int>(fonts_.size()))
            styles_[i].font = 0;
        styleIndex_[HashOf(styles_[i])].push_back(static_cast<std::uint16_t>(i));
    }
    // Later fonts and styles are appended, so numbers below these counts go on meaning the adopted
    // ones.
    Kept().fonts = static_cast<int>(fonts_.size());
    Kept().styles = static_cast<int>(styles_.size());
}

int Workbook::FindSheet(const QString& name) const {
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i]->name_.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Checks the form of a name but not whether another sheet has it, which RenameSheet asks
// FindSheet.
bool Workbook::IsValidSheetName(const QString& name) {
    return !name.isEmpty() && name.size() <= kMaxSheetName &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return kForbiddenInSheetNames.contains(c); }) &&
           !name.startsWith('\'') && !name.endsWith('\'');
}

// Takes the name as it is, so the caller does the checking. The reference survives further sheets,
// since the list holds pointers and not the sheets themselves.
Sheet& Workbook::AddSheet(const QString& name) {
    return *sheets_.emplace_back(std::make_unique<Sheet>(name));
}

bool Workbook::RenameSheet(int index, const QString& name) {
    if (!IsValidSheetName(name))
        return false;
    const int other = FindSheet(name);
    // Finding the sheet itself is allowed, so that "data" can become "Data"; FindSheet ignores
    // case.
    if (other >= 0 && other != index)
        return false;
    Sheet& sheet = SheetAt(index);
    sheet.name_ = name;
    return true;
}

// Gives the number of an equal style, or adds this one. A bucket holds the styles with one hash,
// so they are still compared in full. Once the list is full, known styles are still found, but a
// new one falls back to the default style at 0.
std::uint16_t Workbook::StyleIndex(const WorkbookStyle& style) {
    const std::size_t hash = HashOf(style);
    auto& bucket = styleIndex_[hash];
    for (const std::uint16_t index : bucket) {
        if (styles_[index] == style)
            return index;
    }
    // Both formats count styles in sixteen bits, and .xls reserves the top few.
    if (styles_.size() >= 4000)
        return 0;
    styles_.push_back(style);
    bucket.push_back(static_cast<std::uint16_t>(styles_.size() - 1));
    return bucket.back();
}

int Workbook::FontIndex(const WorkbookFont& font) {
    const auto at = std::find(fonts_.begin(), fonts_.end(), font);
    if (at != fonts_.end())
        return static_cast<int>(at - fonts_.begin());
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size() - 1);
}

// Palette numbers start at 8, so 8 is palette[0] and the 56 default colours reach up to 63.
// Outside the palette, kNoFill gives white and other numbers give black.
std::uint32_t Workbook::PaletteColor(int index) const {
    if (index < 8 || index - 8 >= static_cast<int>(palette.size()))
        return index == kNoFill ? 0xFFFFFF : 0;
    return palette[index - 8];
}

// Picks the entry with the smallest sum of squared differences over the three channels. On a tie
// the first wins: 0xFFFF00 occurs twice in the default palette and gives 13, not 34. An empty
// palette gives 8.
int Workbook::NearestPaletteIndex(std::uint32_t rgb) const {
    int best = 8;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Signed, so that a darker channel gives a negative difference instead of wrapping round.
        const auto part = [](std::uint32_t color, int shift) { return static_cast<long>((color >> shift) & 0xFF); };
        long distance = 0;
        for (const int shift : {0, 8, 16}) {
            const long d = part(palette[i], shift) - part(rgb, shift);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i) + 8;
            bestDistance = distance;
        }
    }
    return best;
}

const std::vector<std::uint32_t>& DefaultPalette() {
    static const std::vector<std::uint32_t> palette = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return palette;
}

namespace {

const std::map<int, QString>& BuiltInFormats() {
    static const std::map<int, QString> formats = {{0, "General"},
                                                   {1, "0"},
                                                   {2, "0.00"},
                                                   {3, "#,##0"},
                                                   {4, "#,##0.00"},
                                                   {9, "0%"},
                                                   {10, "0.00%"},
                                                   {11, "0.00E+00"},
                                                   {12, "# ?/?"},
                                                   {13, "# ?\?/?\?"},
                                                   {14, "m/d/yy"},
                                                   {15, "d-mmm-yy"},
                                                   {16, "d-mmm"},
                                                   {17, "mmm-yy"},
                                                   {18, "h:mm AM/PM"},
                                                   {19, "h:mm:ss AM/PM"},
                                                   {20, "h:mm"},
                                                   {21, "h:mm:ss"},
                                                   {22, "m/d/yy h:mm"},
                                                   {37, "#,##0 ;(#,##0)"},
                                                   {38, "#,##0 ;[Red](#,##0)"},
                                                   {39, "#,##0.00;(#,##0.00)"},
                                                   {40, "#,##0.00;[Red](#,##0.00)"},
                                                   {45, "mm:ss"},
                                                   {46, "[h]:mm:ss"},
                                                   {47, "mmss.0"},
                                                   {48, "##0.0E+0"},
                                                   {49, "@"}};
    return formats;
}

}  // namespace

// Numbers that the table leaves out, such as 5, give an empty string.
QString BuiltInNumberFormat(int id) {
    const auto at = BuiltInFormats().find(id);
    return at == BuiltInFormats().end() ? QString() : at->second;
}

int BuiltInNumberFormatId(const QString& text) {
    for (const auto& [id, format] : BuiltInFormats()) {
        if (format == text)
            return id;
    }
    return -1;
}

// Starts from the formats kept from the file. The pointer is stored, so what it points at must
// outlive this object.
FormatNumbers::FormatNumbers(const Workbook::Original* kept) : kept_(kept) {
    if (!kept)
        return;
    for (const auto& [id, text] : kept->numberFormats) {
        numbers_.emplace(text, id);
        // New numbers start above those in the file: if 170 is kept, next_ is at least 171.
        next_ = std::max(next_, id + 1);
    }
}

// Gives a format the same number each time it is asked for, trying the known ones before the
// built-in ones and making a new number last.
int FormatNumbers::Of(const QString& format) {
    if (format == "General")
        return 0;
    const auto at = numbers_.find(format);
    if (at != numbers_.end())
        return at->second;
    const int builtIn = BuiltInNumberFormatId(format);
    // A file may have given a built-in number a text of its own. If it redefined 14, "m/d/yy"
    // cannot use 14 without showing the file's format, so it gets a new number.
    if (builtIn >= 0 && !(kept_ && kept_->numberFormats.contains(builtIn)))
        return builtIn;
    const int id = next_++;
    numbers_.emplace(format, id);
    // Formats with newly made numbers are listed here, apart from the kept and built-in ones.
    added_.emplace_back(id, format);
    return id;
}

std::optional<Workbook> ReadWorkbookBytes(const QByteArray& bytes, ReadFailure* failure) {
    ReadFailure ignored = ReadFailure::None;
    // Gives the code below one place for the reason, whether or not the caller asked for it.
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::None;
    try {
        // The signature of an OLE2 compound file; the other one is that of a ZIP archive, which an
        // .xlsx file is. Content decides, so a wrong file extension does no harm.
        if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return ReadXls(bytes, why);
        if (bytes.startsWith("PK\x03\x04"))
            return ReadXlsx(bytes, why);
        why = ReadFailure::Foreign;
    } catch (const Refused& refused) {
        why = refused.why;
    } catch (const Malformed&) {
        // The reader shares this variable and may have noted a more exact reason before it threw,
        // which is then kept.
        if (why == ReadFailure::None)
            why = ReadFailure::Damaged;
    } catch (const std::exception&) {
        // Other exceptions, such as the std::out_of_range of SheetRow::At, count as damage too and
        // do not reach the caller.
        why = ReadFailure::Damaged;
    }
    return std::nullopt;
}

std::optional<Workbook> ReadWorkbook(const QString& path, ReadFailure* failure) {
    const QFileInfo file(LocalPath(path));
    const auto refuse = [&](ReadFailure why) {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    if (path.isEmpty() || !file.exists())
        return refuse(ReadFailure::Missing);
    // Told before the file is read into memory.
    if (file.size() > kMaxWorkbookFile)
        return refuse(ReadFailure::TooLarge);
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const Error&) {
        return refuse(ReadFailure::Unreadable);
    } catch (const std::bad_alloc&) {
        // Running out of memory here is reported as a matter of size, not of an unreadable file.
        return refuse(ReadFailure::TooLarge);
    }
    return ReadWorkbookBytes(bytes, failure);
}

QByteArray WorkbookBytes(const Workbook& book) {
    try {
        return book.format == WorkbookFormat::Xlsx ? XlsxBytes(book) : XlsBytes(book);
    } catch (const Malformed&) {
        // A part kept from a damaged file that cannot be put back together.
        throw Error("The workbook could not be written: a part of it read from the file is damaged.");
    }
}

void SaveWorkbook(const Workbook& book, const QString& path) {
    // Built in full first: if this throws, the file at the path has not been touched. Commit comes
    // last, so a failed write does not reach it.
    const QByteArray bytes = WorkbookBytes(book);
    PendingFile file(path);
    file.Write(bytes);
    file.Commit();
}

}  // namespace korvel
