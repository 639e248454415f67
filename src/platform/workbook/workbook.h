// A workbook in memory: sheets of typed cells, their fonts, fills, number formats and alignment, column
// widths, frozen panes and protection. It is read from and saved to .xls or .xlsx; what a file held that
// this model does not know (merged cells, names, charts, page set-up, other sheets) is kept as it was read
// and written back unchanged, so filling a few cells of a shop's own workbook leaves the rest alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvel {

enum class CellType : std::uint8_t { Blank, Number, Text, Boolean, Error, Formula };

/// The codes of the error values as both file formats number them.
enum class CellError : std::uint8_t {
    Null = 0x00,
    Div0 = 0x07,
    Value = 0x0F,
    Ref = 0x17,
    Name = 0x1D,
    Num = 0x24,
    NA = 0x2A
};
QString CellErrorText(CellError error);
std::optional<CellError> CellErrorOfText(const QString& text);

enum class HorizontalAlignment : std::uint8_t { General, Left, Centre, Right, Other };

/// The last value of a formula, as the program that saved it worked it out.
struct CachedValue {
    CellType type = CellType::Number;  ///< Number, Text, Boolean or Error
    double number = 0;
    QString text;
    bool flag = false;
    CellError error = CellError::Null;
};

struct CellFormula {
    QString text;              ///< Without its leading "="; may be empty when only `biff` is known
    QByteArray biff;           ///< The parsed form of the .xls file it was read from, kept to write it back
    QByteArray xmlAttributes;  ///< The attributes of its element in an .xlsx file ("t=\"shared\" si=\"0\"")
    CachedValue cached;
    bool calculated = false;  ///< Whether `cached` was read from a file, rather than not yet worked out
};

/// A cell of a sheet. Its text or formula is kept by the sheet (`Sheet::TextOf`, `Sheet::FormulaOf`), so
/// that cells stay small and a large sheet's cells lie close together.
struct SheetCell {
    CellType type = CellType::Blank;
    bool flag = false;
    CellError error = CellError::Null;
    std::uint16_t style = 0;  ///< Index into `Workbook::styles`
    // A cell is a number or names a text or formula, never both; read only the one that its type says it holds.
    union {
        double number = 0;
        std::uint32_t entry;  ///< Of a text or formula: 1 + its place in the sheet's list of them; 0 for none
    };
};
static_assert(sizeof(SheetCell) == 16, "a large sheet's cells must stay small");

/// RGB with no alpha; `std::nullopt` is the automatic colour.
using Rgb = std::optional<std::uint32_t>;

struct WorkbookFont {
    QString name = "Arial";
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Rgb color;
    QByteArray original;  ///< The record or element it was read from, the template of its changed copies
    bool operator==(const WorkbookFont& other) const;
};

inline constexpr int kNoFill = 64;

struct WorkbookStyle {
    int font = 0;
    QString numberFormat = "General";
    HorizontalAlignment alignment = HorizontalAlignment::General;
    int fill = kNoFill;     ///< Palette index of a solid fill; `kNoFill` for none
    int originalFill = -1;  ///< The file's own fill, while `fill` is unchanged (.xlsx)
    bool locked = true;     ///< Its cells may not be changed while their sheet is protected
    QByteArray original;
    bool operator==(const WorkbookStyle& other) const;
};

/// Columns [first, last], 0-based, all of one width in characters.
struct ColumnRange {
    int first = 0;
    int last = 0;
    double width = 8.43;
    int style = -1;  ///< -1: the default
    bool hidden = false;
    QByteArray original;
};

struct SheetPane {
    int columns = 0;  ///< Frozen to the left
    int rows = 0;     ///< Frozen above
    bool Frozen() const { return columns > 0 || rows > 0; }
    bool operator==(const SheetPane&) const = default;
};

/// The fifteen things that a user may still do on a protected sheet, one bit each; all allowed by default.
inline constexpr std::uint16_t kAllSheetPermissions = 0x7FFF;

struct SheetProtection {
    bool on = false;
    std::uint16_t allowed = kAllSheetPermissions;
    QByteArray original;  ///< The attributes of its element in an .xlsx file, its password's among them
    bool operator==(const SheetProtection&) const = default;
};

/// The cells of a row, in column order. While they stand side by side, as most rows' do, a cell's column
/// is told by its place; the columns are kept apart from the cells only once a gap opens between them.
class SheetRow {
public:
    /// The greatest column that a row can hold, beyond what either file format allows.
    static constexpr int kLastColumn = 0xFFFF;

    /// Nothing when the column has no cell.
    const SheetCell* Find(int column) const;
    /// Throws `std::out_of_range` for a column below 0 or beyond `kLastColumn`.
    SheetCell& At(int column);

    int CellCount() const { return static_cast<int>(cells_.size()); }
    bool IsEmpty() const { return cells_.empty(); }
    /// Of the cell at that place in the row, from 0.
    int ColumnAt(int index) const {
        return columns_.empty() ? first_ + index : columns_[static_cast<std::size_t>(index)];
    }
    const SheetCell& CellAt(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    int FirstColumn() const { return ColumnAt(0); }
    int LastColumn() const { return ColumnAt(CellCount() - 1); }
    /// Room for the cells that a file says the row has.
    void Reserve(int cells);

    QByteArray original;  ///< Height and format as read
    /// The style that the row gives its cells that are not yet there, into `Workbook::styles`; -1 for none,
    /// when its column's or the workbook's default applies.
    int style = -1;

private:
    /// Whether the cells run from `first_` without a gap, and `columns_` is not needed.
    bool SideBySide() const { return columns_.empty(); }
    /// Lists the columns of cells that stood side by side, before a gap opens.
    void ListColumns();

    std::vector<std::uint16_t> columns_;
    std::vector<SheetCell> cells_;
    std::uint16_t first_ = 0;
};

/// The rows that have cells or a format of their own, in row order, with their numbers from 0. Making a row
/// may move the others, but never their cells.
using SheetRows = std::vector<std::pair<int, SheetRow>>;

class Sheet {
public:
    explicit Sheet(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    /// Nothing when there is no such cell.
    const SheetCell* Find(int row, int column) const;
    /// Makes a blank cell when there is none. The cell stays where it is until another cell of its row is made.
    SheetCell& At(int row, int column);
    const SheetRows& Rows() const { return rows_; }
    /// Nothing when the row has neither cells nor a format of its own.
    const SheetRow* FindRow(int row) const;
    SheetRow& RowAt(int row);
    /// Room for the rows that a file says the sheet has.
    void ReserveRows(int rows);
    /// Room for as many texts, that a file's cells are about to be given.
    void ReserveTexts(std::size_t texts) { texts_.reserve(texts); }
    /// How many texts its cells have been given, those since replaced among them.
    std::size_t TextCount() const { return texts_.size(); }

    /// The text of a text cell of this sheet; empty for a cell that has none.
    const QString& TextOf(const SheetCell& cell) const;
    /// The formula of a formula cell of this sheet; an empty one for a cell that has none.
    const CellFormula& FormulaOf(const SheetCell& cell) const;
    /// Makes a cell of this sheet a text or a formula, keeping its style. A copy of the cell keeps what it had.
    void SetText(SheetCell& cell, QString text);
    void SetFormula(SheetCell& cell, CellFormula formula);
    /// The formula of a formula cell of this sheet, to change where it is kept, which its copies share. A
    /// cell without one is given an empty one.
    CellFormula& EditFormula(SheetCell& cell);

    const std::vector<ColumnRange>& Columns() const { return columns_; }
    /// In column order, without overlaps.
    void SetColumns(std::vector<ColumnRange> columns) {
        columns_ = std::move(columns);
        changed_ = true;
    }
    /// The width in characters; the sheet's default where no column says otherwise.
    double ColumnWidth(int column) const;
    void SetColumnWidth(int column, double width);

    const SheetPane& GetPane() const { return pane_; }
    void SetPane(const SheetPane& pane);
    const SheetProtection& GetProtection() const { return protection_; }
    void SetProtection(const SheetProtection& protection);

    /// Whether anything was changed since the sheet was read; an unchanged sheet is written back as read.
    bool Changed() const { return changed_; }
    void MarkChanged() { changed_ = true; }
    /// For the readers: the sheet as the file has it, right or wrong.
    void ReadComplete() { changed_ = false; }
    void ForceName(const QString& name) { name_ = name; }

    double defaultWidth = 8;
    double defaultRowHeight = 255;  ///< Twips

    // What the file said that this model does not: kept to write the sheet back.
    struct Original {
        int format = 0;   ///< 0: made here; 1: .xls; 2: .xlsx
        QByteArray biff;  ///< Its records as the .xls file had them, through its EOF
        std::map<std::pair<int, int>, QByteArray> sharedFormulas;  ///< Keyed by their first cell
        QByteArray xml;
        QString part;  ///< Its name in the .xlsx package
        bool isWorksheet = true;
    } original;

private:
    friend class Workbook;
    /// The place of the row in `rows_`, or -1. Most sheets have every row from the top, so the row's own
    /// number is tried first, then the place asked last and the one after it, since callers work a row
    /// cell by cell and go down the sheet.
    int IndexOf(int row) const;

    QString name_;
    SheetRows rows_;
    std::vector<QString> texts_;
    std::vector<CellFormula> formulas_;
    std::vector<ColumnRange> columns_;
    SheetPane pane_;
    SheetProtection protection_;
    bool changed_ = true;
    mutable std::size_t lastIndex_ = 0;
};

enum class WorkbookFormat { Xls, Xlsx };

/// The last row, from 0, that a sheet of the format can hold.
constexpr int LastSheetRow(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? 1048575 : 65535;
}

/// Why a file could not be read. `Unreadable`: it is there, but another program holds it or the user may not
/// read it. `TooLarge`: larger than any shop's workbook. `Bomb`: a package that would unpack to many times
/// its own size, as only a file made to fill the computer's memory does.
enum class ReadFailure { None, Missing, Unreadable, Damaged, Encrypted, Foreign, TooLarge, Bomb };

class Workbook {
public:
    /// One empty sheet named "Sheet1".
    Workbook();
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    WorkbookFormat format = WorkbookFormat::Xls;

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& SheetAt(int index) { return *sheets_.at(index); }
    const Sheet& SheetAt(int index) const { return *sheets_.at(index); }
    /// -1 when there is none; names compare without case.
    int FindSheet(const QString& name) const;
    Sheet& AddSheet(const QString& name);
    /// False, and nothing changes, for a name that another sheet has, that is empty, longer than 31
    /// characters or holds one of : \ / ? * [ ].
    bool RenameSheet(int index, const QString& name);
    static bool IsValidSheetName(const QString& name);

    /// The styles that cells refer to by index. The first is the default.
    const std::vector<WorkbookStyle>& Styles() const { return styles_; }
    const std::vector<WorkbookFont>& Fonts() const { return fonts_; }
    /// The index of a style like this one, added when there is none.
    std::uint16_t StyleIndex(const WorkbookStyle& style);
    int FontIndex(const WorkbookFont& font);

    /// The colour of a palette index (8 to 63), as this workbook's palette has it.
    std::uint32_t PaletteColor(int index) const;
    /// The palette index whose colour is closest.
    int NearestPaletteIndex(std::uint32_t rgb) const;

    /// Read from a file and kept to write it back (workbook_original.h).
    struct Original;
    Original& Kept();
    const Original* KeptOrNull() const { return original_.get(); }
    /// Styles and fonts as the file had them, before any were added.
    void AdoptStyles(std::vector<WorkbookFont> fonts, std::vector<WorkbookStyle> styles);

    std::vector<std::uint32_t> palette;  ///< Indexes 8 to 63

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<WorkbookStyle> styles_;
    std::vector<WorkbookFont> fonts_;
    std::unordered_map<std::size_t, std::vector<std::uint16_t>> styleIndex_;
    std::unique_ptr<Original> original_;
};

/// Reads either format, whatever the file's name. Never throws: a file that cannot be read gives nothing,
/// with the reason.
std::optional<Workbook> ReadWorkbook(const QString& path, ReadFailure* failure = nullptr);
std::optional<Workbook> ReadWorkbookBytes(const QByteArray& bytes, ReadFailure* failure = nullptr);

/// Writes beside the file and renames, so that a failure leaves the old file. Throws `Error`.
void SaveWorkbook(const Workbook& book, const QString& path);
QByteArray WorkbookBytes(const Workbook& book);

}  // namespace korvel
