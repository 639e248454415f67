// Reading an .xls workbook: every record is kept, and what the model knows is taken from them.
#include <cmath>

#include "platform/workbook/bytes.h"
#include "platform/workbook/formula.h"
#include "platform/workbook/ole_container.h"
#include "platform/workbook/xls_format.h"
#include "platform/workbook/xls_records.h"

namespace korvel {

using namespace xls;

namespace {

// A BOUNDSHEET record that would be the 1025th makes ReadGlobals throw `Malformed`.
constexpr int kMaxSheets = 1024;

/// The records from `at` through the next EOF, each continuation its own, in the stream's own storage.
std::vector<Record> RecordsFrom(const QByteArray& stream, qsizetype at) {
    std::vector<Record> records;
    ByteReader in(stream, at);
    // Nothing here tests for the end of the stream: one that stops before an EOF record makes the
    // reader throw. The EOF is itself stored, as the last record.
    for (;;) {
        const std::uint16_t type = in.U16();
        const std::uint16_t size = in.U16();
        records.emplace_back(type, SharedPart(stream, in.Position(), size));
        in.Skip(size);
        if (type == kEof)
            return records;
        if (records.size() == 1 && type != kBof)
            throw Malformed{};
    }
}

/// The characters of an XLUnicodeString after its length, and the rich-text and phonetic parts that follow.
QString Characters(ByteReader& in, int length) {
    // The flags tell how the rest is laid out: 0x01 for two-byte characters, 0x08 for rich-text
    // runs, 0x04 for phonetic data. The two sizes stand before the characters but the data they
    // measure comes after, so they are held until the skips at the end.
    const std::uint8_t flags = in.U8();
    const int runs = flags & 0x08 ? in.U16() : 0;
    const std::uint32_t phonetic = flags & 0x04 ? in.U32() : 0;
    QString text;
    text.reserve(length);
    if (flags & 0x01) {
        for (int i = 0; i < length; ++i)
            text += QChar(in.U16());
    } else {
        // A narrow character is a UTF-16 unit without its zero high byte, which is just what
        // Latin-1 decodes: 0xE9 becomes U+00E9.
        const QByteArrayView bytes = in.Bytes(length);
        text = QString::fromLatin1(bytes.data(), bytes.size());
    }
    // A run takes four bytes. Skipping both parts leaves the reader just after the string, where
    // the caller's next field begins.
    in.Skip(4 * runs);
    in.Skip(phonetic);
    return text;
}

// The length is one byte here and two in LongString, and counts characters, not bytes. Font and
// sheet names have the short form; number formats and cell texts have the long one.
QString ShortString(ByteReader& in) {
    const int length = in.U8();
    return Characters(in, length);
}

QString LongString(ByteReader& in) {
    const int length = in.U16();
    return Characters(in, length);
}

/// The shared strings, which run on over CONTINUE records: a string cut by one resumes with a fresh flags
/// byte, since its characters may change width there.
class SharedStringReader {
public:
    // There must be at least one part, the SST record itself, since U8 and Skip index `parts_`
    // before any check.
    explicit SharedStringReader(std::vector<QByteArray> parts) : parts_(std::move(parts)) {}

    /// The strings share one text, in which each ends in a '\0': one allocation for them all.
    std::vector<QString> ReadAll() {
        // The number of uses, which ReadGlobals has already taken from the same record.
        Skip(4);
        const std::uint32_t count = U32();
        qsizetype bytes = 0;
        for (const QByteArray& part : parts_)
            bytes += part.size();
        // A character takes a byte at least, and a string three before its characters, which is room for its '\0'.
        text_.reserve(bytes);
        // A workbook's stream is far smaller than 4 GB, and so is the text made of it.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
        // The count is the file's claim, so the room made for it in advance is capped; a longer
        // table still fits, as the vector grows.
        places.reserve(std::min<std::uint32_t>(count, 1 << 20));
        // A table that ends between two strings, short of its count, gives the strings it has. One
        // that ends inside a string throws from NextPart.
        for (std::uint32_t i = 0; i < count && !AtEnd(); ++i) {
            const qsizetype start = text_.size();
            Next();
            // Places leave out the '\0': "ab" and "c" make the text "ab\0c\0" with the places {0,
            // 2} and {3, 1}.
            places.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text_.size() - start));
            text_ += QChar(0);
        }
        // The strings are cut out only when the text is complete, because appending to a QString
        // whose storage is shared would first copy it all.
        std::vector<QString> strings;
        strings.reserve(places.size());
        for (const auto& [start, length] : places)
            strings.push_back(SharedPart(text_, start, length));
        return strings;
    }

private:
    /// Adds the next string's characters to `text_`.
    void Next() {
        const int length = U16();
        std::uint8_t flags = U8();
        const int runs = flags & 0x08 ? U16() : 0;
        const std::uint32_t phonetic = flags & 0x04 ? U32() : 0;
        // The characters come in runs, one for each record they are spread over.
        for (qsizetype left = length; left > 0;) {
            // The flags byte of a continued record replaces the width alone; the run and phonetic
            // sizes stay those of the string's own header. Of ten narrow characters with six in
            // this record, the other four take eight bytes in the next if its flags say wide.
            if (at_ >= parts_[part_].size()) {
                NextPart();
                flags = U8();
                continue;
            }
            const QByteArray& part = parts_[part_];
            const int width = flags & 0x01 ? 2 : 1;
            // Counts whole characters. It is zero only when a single byte is left for a two-byte
            // character, which a record may not split.
            const qsizetype count = std::min(left, (part.size() - at_) / width);
            if (count == 0)
                throw Malformed{};
            const char* start = part.constData() + at_;
            if (width == 2) {
                for (qsizetype i = 0; i < count; ++i) {
                    const auto low = static_cast<std::uint8_t>(start[2 * i]);
                    const auto high = static_cast<std::uint8_t>(start[2 * i + 1]);
                    text_ += QChar(static_cast<char16_t>(low | (high << 8)));
                }
            } else {
                text_ += QLatin1StringView(start, count);
            }
            at_ += count * width;
            left -= count;
        }
        // These parts may also run over into the next record, but no flags byte comes in between,
        // so a plain Skip passes them.
        Skip(4 * static_cast<qsizetype>(runs));
        Skip(phonetic);
    }

    // Steps over used-up and empty records to find whether another string can begin. It tests for
    // the last part before moving on, so NextPart does not throw from here.
    bool AtEnd() {
        while (part_ < parts_.size() && at_ >= parts_[part_].size()) {
            if (part_ + 1 == parts_.size())
                return true;
            NextPart();
        }
        return part_ >= parts_.size();
    }
    // Callers still need data when they come here, so having no further record means that the
    // table is cut short.
    void NextPart() {
        if (++part_ >= parts_.size())
            throw Malformed{};
        at_ = 0;
    }
    std::uint8_t U8() {
        // A loop rather than a single test, since a CONTINUE record may be empty.
        while (at_ >= parts_[part_].size())
            NextPart();
        return static_cast<std::uint8_t>(parts_[part_][at_++]);
    }
    // Put together from single bytes, low one first, so that a number may begin in one record and
    // end in the next. U32 builds on this in the same way.
    std::uint16_t U16() {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    void Skip(qsizetype count) {
        while (count > 0) {
            while (at_ >= parts_[part_].size())
                NextPart();
            const qsizetype step = std::min(count, parts_[part_].size() - at_);
            at_ += step;
            count -= step;
        }
    }

    // Read only: the records share the file's bytes, and writing to one would copy it.
    const std::vector<QByteArray> parts_;
    QString text_;
    // The record being read. `at_` is the offset in it and may equal its size: the step to the
    // next record waits until another byte is needed, so the end of the last record is no error in
    // itself.
    std::size_t part_ = 0;
    qsizetype at_ = 0;
};

// An RK number packs a value into 30 bits and two flags: 0x02 for an integer, 0x01 for a value
// stored a hundredfold. 0x134B has both set, and 0x134B >> 2 is 1234, so it gives 12.34.
double RkNumber(std::uint32_t rk) {
    double value = 0;
    if (rk & 0x02) {
        // The shift is made on the signed type to keep the sign: 0xFFFFFFFE gives -1.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The 30 bits are the top of a double whose other bits are zero, so 0x3FF00000 gives 1.0.
        // The flags are masked off, as they are no part of it.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        value = std::bit_cast<double>(bits);
    }
    return rk & 0x01 ? value / 100 : value;
}

// Indexes 0 to 7 are fixed, 8 to 63 come from the workbook's palette, and those from 64 on give no
// colour. The palette must have been read before this is called.
Rgb ColorOfIndex(const Workbook& book, int index) {
    static const std::uint32_t kFirstEight[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (index < 8)
        return kFirstEight[index];
    if (index < 64)
        return book.PaletteColor(index);
    return std::nullopt;
}

WorkbookFont FontOf(const Workbook& book, const QByteArray& record) {
    ByteReader in(record);
    WorkbookFont font;
    // The height is in twentieths of a point: 200 is 10 points.
    font.points = in.U16() / 20.0;
    const std::uint16_t options = in.U16();
    font.italic = options & 0x02;
    font.strike = options & 0x08;
    font.color = ColorOfIndex(book, in.U16());
    // The weight is a number, 400 for normal text and 700 for bold.
    font.bold = in.U16() >= 700;
    in.Skip(2);
    font.underline = in.U8() != 0;
    in.Skip(3);
    font.name = ShortString(in);
    // The whole record is kept, as the fields skipped above would otherwise be lost.
    font.original = record;
    return font;
}

// The format's font indexes leave out 4, so the fifth FONT record has index 5. Indexes 0 to 3 stay
// as they are, 5 becomes 4, and a 4 falls back to the first font.
int ModelFont(int biffIndex) {
    return biffIndex > 4 ? biffIndex - 1 : (biffIndex == 4 ? 0 : biffIndex);
}

WorkbookStyle StyleOf(const QByteArray& record, const std::map<int, QString>& formats) {
    ByteReader in(record);
    WorkbookStyle style;
    style.font = ModelFont(in.U16());
    const int format = in.U16();
    // The file's own format goes before a built-in one of the same number. A number known to
    // neither ends up as "General".
    const auto own = formats.find(format);
    style.numberFormat = own != formats.end() ? own->second : BuiltInNumberFormat(format);
    if (style.numberFormat.isEmpty())
        style.numberFormat = "General";
    style.locked = (in.U16() & 0x0001) != 0;
    static constexpr HorizontalAlignment kAlignments[] = {HorizontalAlignment::General, HorizontalAlignment::Left,
                                                          HorizontalAlignment::Centre,  HorizontalAlignment::Right,
                                                          HorizontalAlignment::Other,   HorizontalAlignment::Other,
                                                          HorizontalAlignment::Other,   HorizontalAlignment::Other};
    // Three bits give 0 to 7, and the table has eight entries, so the lookup stays in range.
    style.alignment = kAlignments[in.U8() & 0x07];
    // Passes rotation, indent, the attribute flags and the first border bytes, up to offset 14 of
    // the record.
    in.Skip(7);
    // The fill pattern is in the top six bits of this word, and its foreground colour in the low
    // seven of the next. A pattern of 0 means no fill whatever the colour says; for the others the
    // model takes the foreground colour alone.
    const std::uint32_t pattern = in.U32() >> 26;
    const int fore = in.U16() & 0x7F;
    style.fill = pattern == 0 ? kNoFill : fore;
    style.original = record;
    return style;
}

// What reading the sheets needs from the globals. `strings` points into the book's kept data, so
// the book must outlive it.
struct Globals {
    const std::vector<QString>* strings = nullptr;          ///< The workbook's own, kept to write it back
    std::uint32_t textUses = 0;                             ///< How many cells the table of texts says use them
    std::vector<std::pair<QString, std::uint32_t>> sheets;  // name, offset
    // Sheet names by their index in EXTERNSHEET, as formulas refer to them; empty for an entry
    // that names no sheet of this workbook.
    QStringList externalSheets;
};

// Goes through the records once, gathering fonts, styles and references raw, and resolves them
// after the loop. Thus a font may come before the palette, and a reference before the sheets it
// names.
void ReadGlobals(Workbook& book, Globals& globals, ReadFailure& failure) {
    auto& kept = book.Kept();
    std::vector<QByteArray> fonts;
    std::vector<QByteArray> xfs;
    std::vector<QString> internalBooks;  // the supporting books: empty for this one
    std::vector<bool> selfBooks;
    std::vector<std::tuple<int, int>> externals;
    for (std::size_t i = 0; i < kept.globals.size(); ++i) {
        const auto& [type, record] = kept.globals[i];
        ByteReader in(record);
        switch (type) {
            // The reason is set before the throw because `Malformed` carries none.
            case kFilePass: failure = ReadFailure::Encrypted; throw Malformed{};
            case kFont: fonts.push_back(record); break;
            case kXf: xfs.push_back(record); break;
            case kFormat: {
                const int id = in.U16();
                kept.numberFormats[id] = LongString(in);
                break;
            }
            case kPalette: {
                // 56 is the number of palette indexes from 8 to 63. A shorter record leaves the
                // remaining colours as they were.
                const int count = std::min<int>(in.U16(), 56);
                for (int c = 0; c < count; ++c) {
                    // Separate declarators are evaluated from left to right. As operands of one
                    // expression, the three reads could happen in any order and mix up the
                    // colours.
                    const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8();
                    in.Skip(1);
                    book.palette[c] = (r << 16) | (g << 8) | b;
                }
                break;
            }
            case kBoundSheet: {
                if (globals.sheets.size() >= kMaxSheets)
                    throw Malformed{};
                const std::uint32_t offset = in.U32();
                in.Skip(2);
                globals.sheets.emplace_back(ShortString(in), offset);
                break;
            }
            case kSst: {
                // The record's first field, the number of cells using the table; ReadXls bounds
                // its reservations with it.
                globals.textUses = in.U32();
                std::vector<QByteArray> parts{record};
                // Only the CONTINUE records directly after the SST belong to it. The outer loop
                // meets them again and passes them by.
                for (std::size_t j = i + 1; j < kept.globals.size() && kept.globals[j].first == kContinue; ++j) {
                    parts.push_back(kept.globals[j].second);
                }
                kept.sharedStrings = SharedStringReader(std::move(parts)).ReadAll();
                break;
            }
            // A SUPBOOK of four bytes ending in 0x0401 stands for this workbook itself. The others
            // are entered too, as false, because EXTERNSHEET refers to them by position.
            case kSupBook: selfBooks.push_back(record.size() == 4 && U16At(record, 2) == 0x0401); break;
            case kExternSheet: {
                const int count = in.U16();
                for (int e = 0; e < count; ++e) {
                    const int supporting = in.U16();
                    const int first = in.U16();
                    // The last sheet of the range is passed over; the entry is known by its first.
                    in.Skip(2);
                    externals.emplace_back(supporting, first);
                }
                break;
            }
            default: break;
        }
    }
    std::vector<WorkbookFont> modelFonts;
    for (const QByteArray& font : fonts)
        modelFonts.push_back(FontOf(book, font));
    std::vector<WorkbookStyle> styles;
    for (const QByteArray& xf : xfs)
        styles.push_back(StyleOf(xf, kept.numberFormats));
    book.AdoptStyles(std::move(modelFonts), std::move(styles));
    globals.strings = &kept.sharedStrings;
    for (const auto& [supporting, first] : externals) {
        // Entries that point to another workbook, or past the last sheet as 0xFFFF does, get an
        // empty name instead of being left out, which would shift the indexes after them.
        const bool self = supporting < static_cast<int>(selfBooks.size()) && selfBooks[supporting];
        globals.externalSheets.push_back(
            self && first < static_cast<int>(globals.sheets.size()) ? globals.sheets[first].first : QString());
    }
}

// Fills one sheet from its records. Cells go in as they come, while columns, pane and protection
// are collected and set after the loop. A reader serves a single sheet, since `pendingText_`
// belongs to its run of records.
class SheetReader {
public:
    SheetReader(Workbook& book, Sheet& sheet, const Globals& globals) : book_(book), sheet_(sheet), globals_(globals) {}

    /// Takes the sheet's records from `at` in the stream through its EOF, in one pass; gives where they end.
    qsizetype Read(QByteArrayView stream, qsizetype at) {
        RecordWalker records(stream, at);
        // Takes the BOF, or throws if the first record is another.
        records.Next();
        sheet_.original.isWorksheet = records.Record().size() >= 4 && U16At(records.Record(), 2) == kWorksheetStream;
        // A chart or another kind of sheet is only walked to its EOF, to learn where it ends;
        // ReadXls keeps its bytes.
        if (!sheet_.original.isWorksheet) {
            while (records.Next()) {
            }
            return records.Position();
        }
        std::vector<ColumnRange> columns;
        SheetPane pane;
        bool frozen = false;
        SheetProtection protection;
        while (records.Next()) {
            const std::uint16_t type = records.Type();
            const QByteArrayView record = records.Record();
            ByteReader in(record);
            switch (type) {
                case kNumber: {
                    SheetCell& cell = Begin(in);
                    cell.type = CellType::Number;
                    cell.number = in.F64();
                    break;
                }
                case kRk: {
                    SheetCell& cell = Begin(in);
                    cell.type = CellType::Number;
                    cell.number = RkNumber(in.U32());
                    break;
                }
                case kMulRk: {
                    const int row = in.U16();
                    int column = in.U16();
                    // Six-byte entries of style and number follow, then the last column in two
                    // bytes, at which the loop stops. With two entries, 14 bytes remain at first,
                    // then 8, then 2.
                    while (in.Remaining() > 2) {
                        SheetCell& cell = Place(row, column++, in.U16());
                        cell.type = CellType::Number;
                        cell.number = RkNumber(in.U32());
                    }
                    break;
                }
                case kBlank: Begin(in); break;
                case kMulBlank: {
                    const int row = in.U16();
                    int column = in.U16();
                    while (in.Remaining() > 2)
                        Place(row, column++, in.U16());
                    break;
                }
                case kLabelSst: {
                    SheetCell& cell = Begin(in);
                    const std::uint32_t index = in.U32();
                    // An index beyond the table gives an empty text; the rest of the sheet is
                    // still read.
                    sheet_.SetText(cell, index < globals_.strings->size() ? (*globals_.strings)[index] : QString());
                    break;
                }
                case kLabel:
                case kRString: {
                    SheetCell& cell = Begin(in);
                    sheet_.SetText(cell, LongString(in));
                    break;
                }
                case kBoolErr: {
                    SheetCell& cell = Begin(in);
                    const std::uint8_t value = in.U8();
                    // The second byte tells whether the first is an error code or a truth value.
                    if (in.U8()) {
                        cell.type = CellType::Error;
                        cell.error = static_cast<CellError>(value);
                    } else {
                        cell.type = CellType::Boolean;
                        cell.flag = value != 0;
                    }
                    break;
                }
                case kFormula: ReadFormula(in, record); break;
                case kString:
                    // A STRING counts only while a formula waits for it, and the exchange lets it
                    // count once. SHRFMLA, ARRAY and TABLE records may stand in between, as they
                    // do not go through Place.
                    if (pendingText_) {
                        const auto [row, column] = *std::exchange(pendingText_, std::nullopt);
                        sheet_.EditFormula(sheet_.At(row, column)).cached.text = LongString(in);
                    }
                    break;
                case kShrFmla:
                case kArray:
                case kTable: {
                    const int firstRow = in.U16();
                    in.Skip(2);
                    const int firstColumn = in.U8();
                    // The record's type and size are put back in front of its data, since the
                    // map's key, the top left cell, does not tell the three kinds apart.
                    ByteWriter whole;
                    whole.U16(type);
                    whole.U16(static_cast<std::uint16_t>(record.size()));
                    whole.Bytes(record);
                    sheet_.original.sharedFormulas[{firstRow, firstColumn}] = whole.out;
                    break;
                }
                case kRow: {
                    const int row = in.U16();
                    const int first = in.U16();
                    SheetRow& kept = sheet_.RowAt(row);
                    // The size is tested first, so that ten bytes are left to compare with the
                    // plain tail.
                    if (record.size() != 16 || record.sliced(6) != kPlainRowTail)
                        kept.original = record.toByteArray();
                    // A row formatted as a whole names its format for the cells it does not yet have.
                    if (record.size() >= 16 && (U16At(record, 12) & 0x0080) != 0)
                        kept.style = U16At(record, 14) & 0x0FFF;
                    // The next field is one past the last used column, so columns 2 up to 7 make
                    // room for five cells.
                    kept.Reserve(in.U16() - first);
                    break;
                }
                case kDimensions: {
                    const std::uint32_t first = in.U32();
                    const std::uint32_t end = in.U32();
                    // Both numbers are unsigned, so a reversed range would wrap round to a huge
                    // count without this test. The cap keeps the reservation within what a sheet
                    // can hold.
                    const std::uint32_t rows = end > first ? end - first : 0;
                    sheet_.ReserveRows(static_cast<int>(std::min<std::uint32_t>(rows, kMaxRows)));
                    break;
                }
                case kColInfo: {
                    ColumnRange range;
                    range.first = in.U16();
                    // Clipped to column 255. A range that begins beyond it then has its first
                    // after its last and is dropped below.
                    range.last = std::min<int>(in.U16(), kMaxColumns - 1);
                    // Widths are in 1/256 of a character: 2560 is 10.
                    range.width = in.U16() / 256.0;
                    range.style = in.U16();
                    range.hidden = in.U16() & 0x01;
                    range.original = record.toByteArray();
                    if (range.first <= range.last)
                        columns.push_back(range);
                    break;
                }
                case kDefColWidth: sheet_.defaultWidth = in.U16(); break;
                case kDefaultRowHeight:
                    in.Skip(2);
                    sheet_.defaultRowHeight = in.U16();
                    break;
                case kWindow2: frozen = in.U16() & 0x0008; break;
                case kPane:
                    pane.columns = in.U16();
                    pane.rows = in.U16();
                    break;
                case kProtect: protection.on = in.U16() != 0; break;
                case kFeatHeadr:
                    in.Skip(12);
                    // Feature type 2 is sheet protection, and 0xFFFFFFFF announces that its flags
                    // follow. Anything else leaves `allowed` at its default.
                    if (in.U16() == 2) {
                        in.Skip(1);
                        if (in.U32() == 0xFFFFFFFF)
                            protection.allowed = static_cast<std::uint16_t>(in.U32() & 0x7FFF);
                    }
                    break;
                default: break;
            }
        }
        std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sheet_.SetColumns(std::move(columns));
        // WINDOW2 says whether the panes are frozen and PANE gives their sizes, so both must have
        // been seen. For panes that are split but not frozen, the sizes are distances rather than
        // counts of rows and columns, and are not taken.
        sheet_.SetPane(frozen ? pane : SheetPane{});
        sheet_.SetProtection(protection);
        return records.Position();
    }

private:
    // Row and column are read in statements of their own, because the order in which a call's
    // arguments are evaluated is not fixed.
    SheetCell& Begin(ByteReader& in) {
        const int row = in.U16();
        const int column = in.U16();
        return Place(row, column, in.U16());
    }

    SheetCell& Place(int row, int column, int xf) {
        // A row of two bytes cannot reach 65536, but a column can pass the end: a MULRK of seven
        // entries from column 250 arrives at 256 and throws.
        if (row >= kMaxRows || column >= kMaxColumns)
            throw Malformed{};
        // The text of a formula comes in the record right after it, and in no later one.
        pendingText_ = std::nullopt;
        SheetCell& cell = sheet_.At(row, column);
        // A cell given twice is reset, so the later record wins whole.
        cell = SheetCell{};
        // A style that the workbook does not have becomes style 0.
        cell.style = xf < static_cast<int>(book_.Styles().size()) ? static_cast<std::uint16_t>(xf) : 0;
        return cell;
    }

    void ReadFormula(ByteReader& in, QByteArrayView record) {
        const int row = in.U16();
        const int column = in.U16();
        SheetCell& cell = Place(row, column, in.U16());
        const QByteArrayView result = in.Bytes(8);
        CellFormula formula;
        // The first 14 bytes are row, column, style and result, which the model holds itself. What
        // is kept begins at the option flags, which the skip below passes to reach the length of
        // the formula.
        formula.biff = record.sliced(14).toByteArray();
        in.Skip(6);
        const int length = in.U16();
        // A formula that cannot be turned into text has an empty one; its bytes in `biff` remain.
        formula.text = DecompileFormula(in.Bytes(length), globals_.externalSheets).value_or(QString());
        formula.calculated = true;
        CachedValue& cached = formula.cached;
        const auto byte = [&](int i) { return static_cast<std::uint8_t>(result[i]); };
        // A double with 0xFFFF in its top two bytes is not a number, so this mark cannot be
        // mistaken for a result. The first byte then gives the kind.
        if (byte(6) == 0xFF && byte(7) == 0xFF) {
            switch (byte(0)) {
                case 0: cached.type = CellType::Text; break;
                case 1:
                    cached.type = CellType::Boolean;
                    cached.flag = byte(2) != 0;
                    break;
                case 2:
                    cached.type = CellType::Error;
                    cached.error = static_cast<CellError>(byte(2));
                    break;
                // This includes 3, an empty text, for which no STRING record follows.
                default: cached.type = CellType::Text; break;
            }
        } else {
            cached.number = ByteReader(result).F64();
        }
        sheet_.SetFormula(cell, std::move(formula));
        // Comes after Place, which clears the pending text of the cell before. Kind 0 alone waits
        // for a STRING.
        if (byte(6) == 0xFF && byte(7) == 0xFF && byte(0) == 0)
            pendingText_.emplace(row, column);
    }

    Workbook& book_;
    Sheet& sheet_;
    const Globals& globals_;
    std::optional<std::pair<int, int>> pendingText_;  ///< The row and column of a formula whose text follows
};

}  // namespace

// Gives each record as a view into the stream, which must outlive it. The EOF is given as a record
// too, and the call after it returns false.
bool RecordWalker::Next() {
    if (ended_)
        return false;
    ByteReader in(stream_, at_);
    type_ = in.U16();
    const std::uint16_t size = in.U16();
    record_ = in.Bytes(size);
    at_ = in.Position();
    // The exchange makes the BOF test apply to the first record alone.
    if (std::exchange(first_, false) && type_ != kBof)
        throw Malformed{};
    ended_ = type_ == kEof;
    return true;
}

std::vector<std::pair<std::uint16_t, QByteArrayView>> RecordViews(QByteArrayView stream, qsizetype at, qsizetype* end) {
    std::vector<std::pair<std::uint16_t, QByteArrayView>> records;
    RecordWalker walker(stream, at);
    while (walker.Next())
        records.emplace_back(walker.Type(), walker.Record());
    if (end)
        *end = walker.Position();
    return records;
}

// The globals are read before any sheet, since cells need the shared strings, styles and sheet
// names found there. Each sheet is then read from its own offset in the same stream.
std::optional<Workbook> ReadXls(const QByteArray& bytes, ReadFailure& failure) {
    auto streams = ReadOleStreams(bytes);
    const auto workbook = std::find_if(streams.begin(), streams.end(), [](const auto& stream) {
        return stream.first.compare("Workbook", Qt::CaseInsensitive) == 0;
    });
    if (workbook == streams.end()) {
        // An encrypted .xlsx file is also an OLE container, with its package in a stream of this
        // name.
        const bool encrypted = std::any_of(streams.begin(), streams.end(),
                                           [](const auto& stream) { return stream.first == "EncryptedPackage"; });
        failure = encrypted ? ReadFailure::Encrypted : ReadFailure::Foreign;
        return std::nullopt;
    }
    // A QByteArray copy shares its data, so this costs little and stays valid when the entry is
    // erased below.
    const QByteArray stream = workbook->second;
    Workbook book;
    book.format = WorkbookFormat::Xls;
    auto& kept = book.Kept();
    kept.globals = RecordsFrom(stream, 0);
    {
        ByteReader bof(kept.globals.front().second);
        // The version must be BIFF8. The `||` fixes the order of the two reads, version first and
        // then the kind of stream.
        if (bof.U16() != kBiff8 || bof.U16() != kGlobalsStream) {
            failure = ReadFailure::Foreign;
            return std::nullopt;
        }
    }
    Globals globals;
    ReadGlobals(book, globals, failure);
    if (globals.sheets.empty())
        throw Malformed{};
    for (std::size_t i = 0; i < globals.sheets.size(); ++i) {
        const auto& [name, offset] = globals.sheets[i];
        // A new workbook already has its first sheet, so only the later ones are added.
        Sheet& sheet = i == 0 ? book.SheetAt(0) : book.AddSheet(name);
        sheet.ForceName(name);
        // The room computed below also relies on this, as `limit - offset` must not be negative.
        if (offset >= stream.size())
            throw Malformed{};
        sheet.original.format = 1;
        // A sheet holds no more texts than the workbook's cells use, nor more than its bytes up to the next
        // sheet's have room for, so its list of them is made once, rather than moved as it grows.
        qsizetype limit = stream.size();
        // Sheets need not lie in the order they are listed, so the nearest offset after this one
        // is searched for. With sheets at 1000 and 5000, the first has 4000 bytes, room for 285
        // texts.
        for (const auto& other : globals.sheets) {
            if (other.second > offset && other.second < limit)
                limit = other.second;
        }
        // A LABELSST record: four bytes of type and size, then two each for row, column and style,
        // and four for the index.
        constexpr qsizetype kTextCellBytes = 14;
        sheet.ReserveTexts(
            std::min<std::size_t>(globals.textUses, static_cast<std::size_t>((limit - offset) / kTextCellBytes)));
        const qsizetype end = SheetReader(book, sheet, globals).Read(stream, offset);
        // The sheet's bytes from its BOF through its EOF, in the stream's own storage.
        sheet.original.biff = SharedPart(stream, offset, end - offset);
        sheet.ReadComplete();
        kept.sheetNames.push_back(name);
    }
    streams.erase(workbook);
    kept.streams = std::move(streams);
    return book;
}

}  // namespace korvel
