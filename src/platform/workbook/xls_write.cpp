// Writing an .xls workbook. A sheet that was read and not changed goes back record for record; a changed
// one keeps every record but those of its cells, widths, pane and protection, which are written afresh.
#include <cmath>
#include <set>

#include "platform/workbook/bytes.h"
#include "platform/workbook/formula.h"
#include "platform/workbook/ole_container.h"
#include "platform/workbook/xls_format.h"
#include "platform/workbook/xls_records.h"
#include "platform/workbook/xls_shared_strings.h"

namespace korvel {

using namespace xls;

namespace {

// Writes a four-byte head, the type and then the payload's length, and the payload itself. The
// length leaves the head out, which is why a field's position in the stream is the record's start
// plus 4 plus its offset in the payload.
void Put(ByteWriter& out, std::uint16_t type, QByteArrayView payload) {
    out.U16(type);
    out.U16(static_cast<std::uint16_t>(payload.size()));
    out.Bytes(payload);
}

/// A record's payload, built field by field.
struct Payload : ByteWriter {
    // The count is in UTF-16 units, not bytes, and has one byte to stand in, so the text is cut at
    // 255 units. The cut must be the same in the count and in the characters, or a reader would
    // take the wrong number of bytes.
    void ShortText(const QString& text) {
        U8(static_cast<std::uint8_t>(std::min<qsizetype>(text.size(), 255)));
        Characters(text.left(255));
    }
    void LongText(const QString& text) {
        U16(static_cast<std::uint16_t>(std::min<qsizetype>(text.size(), 32767)));
        Characters(text.left(32767));
    }
    // Writes a flags byte, then the characters in one width for the whole text: one byte each if
    // none is above 0xFF, otherwise two bytes each. "é" (0xE9) alone stays narrow, but a single
    // "Ω" (0x3A9) beside it makes both wide.
    void Characters(const QString& text) {
        const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
        U8(wide ? 1 : 0);
        for (const QChar c : text)
            wide ? U16(c.unicode()) : U8(static_cast<std::uint8_t>(c.unicode()));
    }
};

QByteArray Bof(std::uint16_t kind) {
    ByteWriter bof;
    bof.U16(kBiff8);
    bof.U16(kind);
    bof.U16(0x0DBB);
    bof.U16(0x07CC);
    bof.U32(0);
    bof.U32(0x06);
    return bof.out;
}

QByteArray U16Payload(std::uint16_t value) {
    ByteWriter out;
    out.U16(value);
    return out.out;
}

// Builds the 20 bytes of a format record field by field. The layout is what XfRecord patches by
// offset: font at 0, number format at 2, options at 4, alignment at 6, fill at 14 to 19. Adding or
// resizing a field here would shift those.
QByteArray DefaultXf(bool styleRecord) {
    ByteWriter xf;
    xf.U16(0);
    xf.U16(0);
    xf.U16(styleRecord ? 0xFFF5 : 0x0001);
    xf.U8(0x20);
    xf.U8(0);
    xf.U8(0);
    xf.U8(styleRecord ? 0xF4 : 0x00);
    xf.U32(0);
    xf.U32(0);
    xf.U16(0x20C0);
    return xf.out;
}

/// The bytes of a row's record, and of the largest record of a common cell (a number).
constexpr qsizetype kRowRoom = 20;
constexpr qsizetype kCellRoom = 18;

// The work has a fixed order. The sheets are made first, as writing their cells fills the table of
// texts; then the globals, which take in the finished table; and last the sheets' positions, known
// once the sizes of all that stands before them are known. One writer serves one call of Streams,
// since the members gather up what that call makes.
class XlsWriter {
public:
    // A workbook read from an .xlsx file is written afresh.
    explicit XlsWriter(const Workbook& book)
        : book_(book),
          kept_(book.KeptOrNull() && !book.KeptOrNull()->globals.empty() ? book.KeptOrNull() : nullptr),
          texts_(kept_ ? &kept_->sharedStrings : nullptr) {}

    /// The streams of the container, which refer to the writer's own bytes.
    std::vector<std::pair<QString, std::vector<QByteArrayView>>> Streams() {
        // Counts the texts of all the sheets beforehand, so that the table can be sized once.
        // Sheets whose bytes are copied unchanged count too, so this is a request for room rather
        // than the exact number to be added.
        std::size_t texts = 0;
        for (int i = 0; i < book_.SheetCount(); ++i)
            texts += book_.SheetAt(i).TextCount();
        texts_.Expect(texts);
        // This must be done before Globals, which closes the table of texts: a text added
        // afterwards would be missing from the records that Finish gave out.
        for (int i = 0; i < book_.SheetCount(); ++i)
            sheets_.push_back(SheetBytes(book_.SheetAt(i), i));
        std::vector<qsizetype> offsetFields;
        globals_ = Globals(offsetFields);
        // Globals has set `strings_` by now. The table is not part of `globals_`, so its size is
        // added up separately.
        qsizetype strings = 0;
        for (const QByteArrayView part : strings_)
            strings += part.size();
        // The sheets follow the globals and the table in the same stream. With 1000 bytes of
        // globals, 500 of texts and sheets of 300 and 200 bytes, the sheets begin at 1500 and
        // 1800.
        auto offset = static_cast<std::uint32_t>(globals_.out.size() + strings);
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            // The fields are positions in `globals_` alone, so the table, which is put in only as
            // a view, does not move them. Patching overwrites four bytes in place and changes no
            // size.
            globals_.PatchU32(offsetFields[i], offset);
            offset += static_cast<std::uint32_t>(sheets_[i].size());
        }
        // The table of texts goes between the records before and after its place, without being copied into them.
        const QByteArrayView records(globals_.out);
        std::vector<QByteArrayView> workbook{records.first(stringsAt_)};
        workbook.insert(workbook.end(), strings_.begin(), strings_.end());
        workbook.push_back(records.sliced(stringsAt_));
        workbook.insert(workbook.end(), sheets_.begin(), sheets_.end());
        std::vector<std::pair<QString, std::vector<QByteArrayView>>> streams{{"Workbook", std::move(workbook)}};
        // The source's other streams are passed on as they were, as views of bytes that the
        // workbook holds.
        if (kept_) {
            for (const auto& [path, content] : kept_->streams)
                streams.emplace_back(path, std::vector<QByteArrayView>{content});
        }
        // The views point into `globals_`, `texts_`, `sheets_` and the workbook's kept streams, so
        // both the writer and the workbook must outlive their use.
        return streams;
    }

private:
    // Turns a style's index in the model into its record's index in the file. In a fresh workbook
    // the style records come first, so style 0 is record `kStyleRecords`. In a kept one the
    // source's records hold their places and new ones are added behind them, so the two indices
    // are the same.
    int XfOf(int style) const { return kept_ ? style : kStyleRecords + style; }
    // The format has no font number 4: the fifth font record is known as 5. So font 3 stays 3,
    // while 4 becomes 5 and 5 becomes 6.
    static int BiffFont(int font) { return font < 4 ? font : font + 1; }

    // A missing color gives the automatic one, 0x7FFF. Otherwise an exact match among palette
    // entries 8 to 63 is preferred, the lowest index winning if a color stands there twice, and
    // the nearest entry is taken if there is none.
    int ColorIndex(const Rgb& color) const {
        if (!color)
            return 0x7FFF;
        for (int i = 8; i < 64; ++i) {
            if (book_.PaletteColor(i) == *color)
                return i;
        }
        return book_.NearestPaletteIndex(*color);
    }

    // Writes the font from the model, but takes from the original record what the model does not
    // hold: the other option bits, the field at offset 8 and the three bytes at 11 to 13. A copy
    // needs the 14 bytes that stand before the name; with fewer, those fields are zero.
    QByteArray FontRecord(const WorkbookFont& font) const {
        Payload out;
        const bool copy = font.original.size() >= 14;
        // Heights are in twentieths of a point, so 11 points become 220 and 10.5 become 210.
        out.U16(static_cast<std::uint16_t>(std::lround(font.points * 20)));
        std::uint16_t options = copy ? U16At(font.original, 2) : 0;
        // Clears the bits for bold, italic and strikeout before setting them from the model, so
        // that one switched off since reading does not linger. The other bits of the original pass
        // through.
        options = static_cast<std::uint16_t>((options & ~0x0B) | (font.bold ? 0x01 : 0) | (font.italic ? 0x02 : 0) |
                                             (font.strike ? 0x08 : 0));
        out.U16(options);
        out.U16(static_cast<std::uint16_t>(ColorIndex(font.color)));
        out.U16(font.bold ? 700 : 400);
        out.U16(copy ? U16At(font.original, 8) : 0);
        out.U8(font.underline ? 0x01 : 0x00);
        out.Bytes(copy ? font.original.mid(11, 3) : QByteArray(3, '\0'));
        out.ShortText(font.name);
        return out.out;
    }

    // Patches the model's properties into the style's original 20 bytes, so that what the model
    // does not cover, such as borders, survives. It is not const because asking for a number
    // format may give that format a number, which WriteFormats must later write out.
    QByteArray XfRecord(const WorkbookStyle& style) {
        QByteArray xf = style.original.size() == 20 ? style.original : DefaultXf(false);
        if (U16At(xf, 4) & 0x0004)
            PutU16(xf, 4, 0x0001);  // a copy of a cell style is a cell's own format
        PutU16(xf, 4, static_cast<std::uint16_t>((U16At(xf, 4) & ~0x0001) | (style.locked ? 0x0001 : 0)));
        const int font = BiffFont(style.font);
        PutU16(xf, 0, static_cast<std::uint16_t>(font));
        PutU16(xf, 2, static_cast<std::uint16_t>(formats_.Of(style.numberFormat)));
        static constexpr std::uint8_t kAlignment[] = {0, 1, 2, 3};
        if (style.alignment != HorizontalAlignment::Other) {
            // The alignment has the low three bits of this byte; the rest of the byte is kept.
            // `Other` never gets here, so an alignment that the model cannot express stays as it
            // was read.
            xf[6] = static_cast<char>((xf[6] & ~0x07) | kAlignment[static_cast<int>(style.alignment)]);
        }
        const bool filled = style.fill != kNoFill;
        const std::uint32_t pattern = ByteReader(xf, 14).U32();
        const std::uint16_t colors = U16At(xf, 18);
        const int fore = colors & 0x7F;
        const bool wasFilled = (pattern >> 26) != 0;
        // The fill is rewritten only if it differs from the record's. A pattern other than solid
        // therefore survives as long as its foreground color is still the style's fill.
        if (filled != wasFilled || (filled && fore != style.fill)) {
            PutU32(xf, 14, (pattern & 0x03FFFFFF) | (filled ? 1u << 26 : 0));
            // The foreground index has the low seven bits and the background the next seven. Fill
            // 13 gives 13 + 64 * 128 = 8205; no fill gives 64 + 65 * 128 = 8384, which is the
            // 0x20C0 of DefaultXf.
            PutU16(xf, 18, static_cast<std::uint16_t>(filled ? (style.fill & 0x7F) | (64 << 7) : 64 | (65 << 7)));
        }
        // Bits are only added here, so those that the original record had set stay set.
        xf[9] = static_cast<char>(xf[9] | 0x5C);
        return xf;
    }

    void WriteFontsFrom(ByteWriter& out, int first) const {
        for (int i = first; i < static_cast<int>(book_.Fonts().size()); ++i)
            Put(out, kFont, FontRecord(book_.Fonts()[i]));
    }
    // Writes the formats that were given numbers while the styles were turned into records, so
    // XfRecord must have run for all the styles before this.
    void WriteFormats(ByteWriter& out) const {
        for (const auto& [id, text] : formats_.Added()) {
            Payload format;
            format.U16(static_cast<std::uint16_t>(id));
            format.LongText(text);
            Put(out, kFormat, format.out);
        }
    }
    // Returns the records instead of writing them, because making them numbers the formats, and
    // the format records have to stand before these in the file. `first` is the count of styles
    // that the kept records already cover, or 0.
    std::vector<QByteArray> NewXfs(int first) {
        std::vector<QByteArray> xfs;
        for (int i = first; i < static_cast<int>(book_.Styles().size()); ++i)
            xfs.push_back(XfRecord(book_.Styles()[i]));
        return xfs;
    }

    void WriteSheetList(ByteWriter& out, std::vector<qsizetype>& offsetFields) const {
        for (int i = 0; i < book_.SheetCount(); ++i) {
            const Sheet& sheet = book_.SheetAt(i);
            Payload entry;
            // The sheet's position is not known yet; zero holds its place until Streams patches
            // it.
            entry.U32(0);
            const bool keptEntry =
                kept_ && sheet.original.format == 1 && i < static_cast<int>(keptSheetEntries_.size());
            // The options, such as whether the sheet is hidden, come from the source's entry at
            // the same place in the list. A sheet without one gets 0.
            entry.U16(keptEntry ? keptSheetEntries_[i] : 0);
            entry.ShortText(sheet.Name());
            // Taken before the record is written, so the 4 steps over its head to the payload's
            // first field. One position is added for each sheet, in sheet order, which is how
            // Streams pairs them with the sheets' sizes.
            offsetFields.push_back(out.out.size() + 4);
            Put(out, kBoundSheet, entry.out);
        }
    }

    ByteWriter Globals(std::vector<qsizetype>& offsetFields) {
        ByteWriter out;
        if (!kept_) {
            FreshGlobals(out, offsetFields);
            return out;
        }
        KeptGlobals(out, offsetFields);
        return out;
    }

    void FreshGlobals(ByteWriter& out, std::vector<qsizetype>& offsetFields) {
        // Formats are numbered while the styles are written, so those come first.
        std::vector<QByteArray> xfs(kStyleRecords, DefaultXf(true));
        xfs[0] = DefaultXf(true);
        xfs[0][9] = 0;
        for (QByteArray& xf : NewXfs(0))
            xfs.push_back(std::move(xf));
        Put(out, kBof, Bof(kGlobalsStream));
        Put(out, kCodePage, U16Payload(1200));
        ByteWriter window;
        for (const std::uint16_t field : {0, 0, 0x3A5C, 0x2328, 0x0038, 0, 0, 1, 0x0258})
            window.U16(field);
        Put(out, kWindow1, window.out);
        Put(out, kDateMode, U16Payload(0));
        Put(out, kPrecision, U16Payload(1));
        WriteFontsFrom(out, 0);
        // Fills up to four font records with copies of the first, as fonts 0 to 3 come before the
        // gap in the numbering that BiffFont steps over. A book with two fonts gets two copies. A
        // book with fewer than four must have at least one.
        for (int pad = static_cast<int>(book_.Fonts().size()); pad < 4; ++pad)
            Put(out, kFont, FontRecord(book_.Fonts()[0]));
        WriteFormats(out);
        for (const QByteArray& xf : xfs)
            Put(out, kXf, xf);
        ByteWriter style;
        style.U16(0x8000);
        style.U8(0);
        style.U8(0xFF);
        Put(out, kStyle, style.out);
        WriteSheetList(out, offsetFields);
        WriteStrings(out);
        Put(out, kEof, {});
    }

    // Copies the source's records in their order and adds what is new behind the last record of
    // its kind. Cells, styles and unchanged sheets refer to fonts and formats by position, so
    // nothing may be put in front of an existing one.
    void KeptGlobals(ByteWriter& out, std::vector<qsizetype>& offsetFields) {
        const auto& records = kept_->globals;
        // Made before the walk begins: the walk reaches the place for the format records before
        // the place for these, and the formats to be written are known only once these exist.
        std::vector<QByteArray> xfs = NewXfs(kept_->styles);
        const auto lastOf = [&](std::uint16_t type) {
            int last = -1;
            for (int i = 0; i < static_cast<int>(records.size()); ++i) {
                if (records[i].first == type)
                    last = i;
            }
            return last;
        };
        const int lastFont = lastOf(kFont);
        const int lastXf = lastOf(kXf);
        const int lastFormat = lastOf(kFormat);
        int firstXf = -1;
        for (int i = 0; i < static_cast<int>(records.size()) && firstXf < 0; ++i) {
            if (records[i].first == kXf)
                firstXf = i;
        }
        bool sheetsWritten = false;
        bool stringsWritten = false;
        bool skipping = false;
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            const auto& [type, record] = records[i];
            // A dropped record's continuations go with it; left behind, they would be read as part
            // of whichever record was written before them.
            if (type == kContinue && skipping)
                continue;
            skipping = false;
            // The source has no format record to add behind, so the new ones go just before the
            // first of the XF records that use them.
            if (i == firstXf && lastFormat < 0)
                WriteFormats(out);
            if (type == kBoundSheet) {
                if (!sheetsWritten) {
                    // The entries of all the sheets stand together; their options are read first.
                    for (int j = i; j < static_cast<int>(records.size()); ++j) {
                        if (records[j].first == kBoundSheet)
                            keptSheetEntries_.push_back(U16At(records[j].second, 4));
                    }
                    WriteSheetList(out, offsetFields);
                    sheetsWritten = true;
                }
                continue;
            }
            // The new table takes the place of the old one. The index to it is dropped and not
            // rebuilt, since it holds positions within the old table.
            if (type == kSst || type == kExtSst) {
                if (type == kSst) {
                    WriteStrings(out);
                    stringsWritten = true;
                }
                skipping = true;
                continue;
            }
            // A source without a table of texts gets one just before the end of the globals, as
            // changed or added sheets may now refer to it.
            if (type == kEof && !stringsWritten)
                WriteStrings(out);
            Put(out, type, record);
            if (i == lastFont)
                WriteFontsFrom(out, kept_->fonts);
            if (i == lastFormat)
                WriteFormats(out);
            if (i == lastXf) {
                for (const QByteArray& xf : xfs)
                    Put(out, kXf, xf);
            }
        }
    }

    // Sheets

    QByteArray SheetBytes(const Sheet& sheet, int index) {
        ByteWriter out;
        // An unchanged sheet, or one that is not a worksheet, goes back byte for byte. Its cells'
        // places in the table of texts still hold because the kept texts keep theirs.
        if (sheet.original.format == 1 && (!sheet.Changed() || !sheet.original.isWorksheet)) {
            out.Bytes(sheet.original.biff);
            CountStrings(sheet);
            return out.out;
        }
        if (sheet.original.format == 1) {
            KeptSheet(out, sheet, index);
        } else {
            FreshSheet(out, sheet, index);
        }
        return out.out;
    }

    // An unchanged sheet's strings are already in the table; they still count as uses.
    void CountStrings(const Sheet& sheet) {
        // The table records how often its texts are used in all, and cells copied as bytes never
        // pass through Add, so they are counted from their records here.
        std::uint32_t uses = 0;
        for (const auto& [type, record] : RecordViews(sheet.original.biff))
            uses += type == kLabelSst;
        texts_.Count(uses);
    }

    // The order of these records is part of the format: protection and columns stand before the
    // dimensions and cells, and the window, its pane and the permissions after them.
    void FreshSheet(ByteWriter& out, const Sheet& sheet, int index) {
        Put(out, kBof, Bof(kWorksheetStream));
        Put(out, kCalcMode, U16Payload(1));
        Put(out, kCalcCount, U16Payload(100));
        Put(out, kRefMode, U16Payload(1));
        Put(out, kIteration, U16Payload(0));
        ByteWriter delta;
        delta.F64(0.001);
        Put(out, kDelta, delta.out);
        Put(out, kPrintHeaders, U16Payload(0));
        Put(out, kPrintGridlines, U16Payload(0));
        Put(out, kGridSet, U16Payload(1));
        Put(out, kGuts, QByteArray(8, '\0'));
        ByteWriter height;
        height.U16(0);
        height.U16(static_cast<std::uint16_t>(sheet.defaultRowHeight));
        Put(out, kDefaultRowHeight, height.out);
        Put(out, kWsBool, U16Payload(0x04C1));
        Put(out, kHCenter, U16Payload(0));
        Put(out, kVCenter, U16Payload(0));
        Put(out, kSetup, Setup());
        if (sheet.GetProtection().on)
            Put(out, kProtect, U16Payload(1));
        Put(out, kDefColWidth, U16Payload(static_cast<std::uint16_t>(std::lround(sheet.defaultWidth))));
        WriteColumns(out, sheet);
        WriteCells(out, sheet);
        Put(out, kWindow2, Window2(sheet, index, {}));
        if (sheet.GetPane().Frozen())
            Put(out, kPane, PaneRecord(sheet.GetPane()));
        if (sheet.GetProtection().on)
            Put(out, kFeatHeadr, Permissions(sheet.GetProtection()));
        Put(out, kEof, {});
    }

    static QByteArray Setup() {
        ByteWriter setup;
        setup.U16(5);  // legal paper
        setup.U16(100);
        setup.U16(1);
        setup.U16(1);
        setup.U16(1);
        setup.U16(0x0002);  // portrait
        setup.U16(600);
        setup.U16(600);
        setup.F64(0.5);
        setup.F64(0.5);
        setup.U16(1);
        return setup.out;
    }

    // Starts from the original record if there is one and changes just its options, so scroll
    // position and zoom are kept. A fresh sheet gets the default options, with 0x0600 added for
    // the first sheet alone.
    static QByteArray Window2(const Sheet& sheet, int index, QByteArrayView original) {
        ByteWriter window;
        std::uint16_t options =
            original.size() >= 2 ? U16At(original, 0) : static_cast<std::uint16_t>(0x00B6 | (index == 0 ? 0x0600 : 0));
        // Both freezing bits are cleared and then set together from the model, so a sheet whose
        // pane was removed does not still claim to be frozen.
        options = static_cast<std::uint16_t>((options & ~0x0108) | (sheet.GetPane().Frozen() ? 0x0108 : 0));
        if (original.size() >= 2) {
            QByteArray patched = original.toByteArray();
            PutU16(patched, 0, options);
            return patched;
        }
        window.U16(options);
        window.U16(0);
        window.U16(0);
        window.U16(64);
        window.U16(0);
        window.U16(0);
        window.U16(0);
        window.U32(0);
        return window.out;
    }

    // The frozen columns and rows are also the first column and row of the part that scrolls,
    // hence each number is written twice. The last field is the active pane: 0 if both are frozen,
    // 2 for rows alone, 1 for columns alone. One frozen row gives 0, 1, 1, 0 and pane 2.
    static QByteArray PaneRecord(const SheetPane& pane) {
        ByteWriter record;
        record.U16(static_cast<std::uint16_t>(pane.columns));
        record.U16(static_cast<std::uint16_t>(pane.rows));
        record.U16(static_cast<std::uint16_t>(pane.rows));
        record.U16(static_cast<std::uint16_t>(pane.columns));
        record.U8(pane.rows > 0 && pane.columns > 0 ? 0 : (pane.rows > 0 ? 2 : 1));
        record.U8(0);
        return record.out;
    }

    static QByteArray Permissions(const SheetProtection& protection) {
        ByteWriter record;
        record.U16(kFeatHeadr);
        record.U16(0);
        record.Bytes(QByteArray(8, '\0'));
        // This kind, 2, lies at offset 12 of the payload, where KeptSheet looks to tell a sheet's
        // permissions from other records of the same type.
        record.U16(2);
        record.U8(1);
        record.U32(0xFFFFFFFF);
        record.U32(protection.allowed);
        return record.out;
    }

    void WriteColumns(ByteWriter& out, const Sheet& sheet) const {
        for (const ColumnRange& range : sheet.Columns()) {
            if (range.first >= kMaxColumns)
                continue;
            // A range that was read keeps the parts of its record that are not set below; a new
            // one starts from zeros.
            QByteArray record = range.original.size() >= 12 ? range.original : QByteArray(12, '\0');
            PutU16(record, 0, static_cast<std::uint16_t>(range.first));
            PutU16(record, 2, static_cast<std::uint16_t>(std::min(range.last, kMaxColumns - 1)));
            // Widths are in 1/256 of a character, so 8.5 becomes 2176. The clamp keeps a very wide
            // or negative width within the field's 16 bits instead of letting it wrap.
            PutU16(record, 4, static_cast<std::uint16_t>(std::clamp(std::lround(range.width * 256), 0L, 65535L)));
            if (range.original.size() < 12)
                PutU16(record, 6, static_cast<std::uint16_t>(XfOf(0)));
            if (range.original.size() >= 12 && range.style >= 0)
                PutU16(record, 6, static_cast<std::uint16_t>(range.style));
            PutU16(record, 8, static_cast<std::uint16_t>((U16At(record, 8) & ~1) | (range.hidden ? 1 : 0)));
            Put(out, kColInfo, record);
        }
    }

    // Writes the dimensions, then the rows in blocks of up to 32: the records of all the block's
    // rows first, then the cells of those rows.
    void WriteCells(ByteWriter& out, const Sheet& sheet) {
        int firstRow = -1;
        int lastRow = -1;
        int firstColumn = kMaxColumns;
        int lastColumn = -1;
        qsizetype room = 0;
        for (const auto& [number, row] : sheet.Rows()) {
            room += kRowRoom + kCellRoom * row.CellCount();
            // Empty rows and those past the format's limit do not widen the dimensions. The first
            // row is set once and the last at each step, which relies on the rows coming in
            // ascending order.
            if (number >= kMaxRows || row.IsEmpty())
                continue;
            if (firstRow < 0)
                firstRow = number;
            lastRow = number;
            firstColumn = std::min(firstColumn, row.FirstColumn());
            lastColumn = std::max(lastColumn, std::min(row.LastColumn(), kMaxColumns - 1));
        }
        ByteWriter dimensions;
        dimensions.U32(firstRow < 0 ? 0 : firstRow);
        // The ends are one past the last used row and column: cells in rows 2 to 9 and columns 1
        // to 4 give 2, 10, 1, 5. A sheet without cells gives zeros.
        dimensions.U32(firstRow < 0 ? 0 : lastRow + 1);
        dimensions.U16(static_cast<std::uint16_t>(firstRow < 0 ? 0 : firstColumn));
        dimensions.U16(static_cast<std::uint16_t>(firstRow < 0 ? 0 : lastColumn + 1));
        dimensions.U16(0);
        Put(out, kDimensions, dimensions.out);
        // A large sheet's records would otherwise be copied over and over as they outgrow their room.
        out.Reserve(room);

        // Kept for the whole sheet and not for each block, since cells in several blocks can share
        // one formula.
        std::set<std::pair<int, int>> sharedWritten;
        auto block = sheet.Rows().begin();
        while (block != sheet.Rows().end()) {
            auto end = block;
            for (int count = 0; end != sheet.Rows().end() && count < 32; ++end, ++count)
                WriteRow(out, end->first, end->second);
            for (auto row = block; row != end; ++row) {
                for (int i = 0; i < row->second.CellCount(); ++i)
                    WriteCell(out, sheet, row->first, row->second.ColumnAt(i), row->second.CellAt(i), sharedWritten);
            }
            block = end;
        }
    }

    void WriteRow(ByteWriter& out, int number, const SheetRow& row) const {
        if (number >= kMaxRows)
            return;
        // An empty row still gets its record, for its height and format, with a column range of 0
        // to 0. Otherwise the end is one past the last column, cut to the format's limit.
        const int first = row.IsEmpty() ? 0 : row.FirstColumn();
        const int last = row.IsEmpty() ? 0 : std::min(row.LastColumn(), kMaxColumns - 1) + 1;
        if (row.original.size() < 16) {
            out.U16(kRow);
            out.U16(static_cast<std::uint16_t>(6 + kPlainRowTail.size()));
            out.U16(static_cast<std::uint16_t>(number));
            out.U16(static_cast<std::uint16_t>(first));
            out.U16(static_cast<std::uint16_t>(last));
            out.Bytes(kPlainRowTail);
            return;
        }
        QByteArray record = row.original;
        PutU16(record, 2, static_cast<std::uint16_t>(first));
        PutU16(record, 4, static_cast<std::uint16_t>(last));
        Put(out, kRow, record);
    }

    // These six bytes begin every cell record that WriteCell and WriteFormula make; the latter
    // also takes them back out when a formula has to become a text.
    static void CellHead(ByteWriter& record, int row, int column, int xf) {
        record.U16(static_cast<std::uint16_t>(row));
        record.U16(static_cast<std::uint16_t>(column));
        record.U16(static_cast<std::uint16_t>(xf));
    }

    void WriteCell(ByteWriter& out, const Sheet& sheet, int row, int column, const SheetCell& cell,
                   std::set<std::pair<int, int>>& sharedWritten) {
        if (column >= kMaxColumns)
            return;
        const int xf = XfOf(cell.style);
        // The common cells go straight into the sheet's bytes, a record's head before its cell's.
        const auto begin = [&](std::uint16_t type, std::uint16_t size) {
            out.U16(type);
            out.U16(size);
            CellHead(out, row, column, xf);
        };
        switch (cell.type) {
            case CellType::Blank: begin(kBlank, 6); return;
            case CellType::Number:
                begin(kNumber, 14);
                out.F64(cell.number);
                return;
            case CellType::Text:
                begin(kLabelSst, 10);
                out.U32(texts_.Add(sheet.TextOf(cell)));
                return;
            case CellType::Boolean:
            case CellType::Error:
                begin(kBoolErr, 8);
                out.U8(cell.type == CellType::Boolean ? cell.flag : static_cast<std::uint8_t>(cell.error));
                out.U8(cell.type == CellType::Error);
                return;
            case CellType::Formula: {
                // Gathered apart from the sheet's bytes, because a formula's length is not known
                // until its tokens are.
                ByteWriter record;
                CellHead(record, row, column, xf);
                WriteFormula(out, sheet, record, sheet.FormulaOf(cell), sharedWritten);
                return;
            }
        }
    }

    // Writes a formula as head, cached result and tail, the tail being options, a reserved field,
    // the tokens' length and the tokens. After it may come the shared formula that it refers to
    // and the text of its result, in that order.
    void WriteFormula(ByteWriter& out, const Sheet& sheet, ByteWriter& record, const CellFormula& formula,
                      std::set<std::pair<int, int>>& sharedWritten) {
        QByteArray tail = formula.biff;
        // Anything shorter than the tail's eight fixed bytes means that there is no compiled form
        // from the source, so the formula's text is compiled.
        if (tail.size() < 8) {
            const auto tokens = CompileFormula(formula.text);
            // A formula that cannot be compiled is written as a cell showing its text, so that
            // what was typed is not lost.
            if (!tokens) {
                ByteWriter text;
                text.Bytes(record.out.left(6));
                text.U32(texts_.Add(formula.text));
                Put(out, kLabelSst, text.out);
                return;
            }
            ByteWriter fresh;
            fresh.U16(0x0002);
            fresh.U32(0);
            fresh.U16(static_cast<std::uint16_t>(tokens->size()));
            fresh.Bytes(*tokens);
            tail = fresh.out;
        }
        const CachedValue& cached = formula.cached;
        // A result that is not a number fills the same eight bytes, with two bytes of 0xFF at the
        // end to mark it. The kind is 0 for text, 1 for a boolean, 2 for an error and 3 for an
        // empty text; TRUE becomes 01 00 01 00 00 00 FF FF.
        const auto special = [&](std::uint8_t kind, std::uint8_t value) {
            const char bytes[8] = {static_cast<char>(kind), 0, static_cast<char>(value), 0, 0, 0, '\xFF', '\xFF'};
            record.Bytes(QByteArrayView(bytes, 8));
        };
        switch (cached.type) {
            case CellType::Text: special(cached.text.isEmpty() ? 3 : 0, 0); break;
            case CellType::Boolean: special(1, cached.flag); break;
            case CellType::Error: special(2, static_cast<std::uint8_t>(cached.error)); break;
            default: record.F64(cached.number); break;
        }
        record.Bytes(tail);
        Put(out, kFormula, record.out);
        // A first token of 0x01, right after the eight fixed bytes, stands for a formula kept
        // elsewhere, found by the row and column that follow it: 8 + 1 + 4 = 13 bytes in all.
        if (tail.size() >= 13 && static_cast<std::uint8_t>(tail[8]) == 0x01) {
            const std::pair<int, int> key{U16At(tail, 9), U16At(tail, 11)};
            const auto shared = sheet.original.sharedFormulas.find(key);
            // The shared formula goes behind the first cell that refers to it, and the set keeps
            // later cells from writing it again. Its bytes are put out without a head, as they are
            // stored as complete records.
            if (shared != sheet.original.sharedFormulas.end() && sharedWritten.insert(key).second) {
                out.Bytes(shared->second);
            }
        }
        // The condition must match the kind chosen above: kind 0 tells a reader that the text
        // follows in its own record, and kind 3 that none does.
        if (cached.type == CellType::Text && !cached.text.isEmpty()) {
            Payload text;
            text.LongText(cached.text);
            Put(out, kString, text.out);
        }
    }

    /// A changed sheet that was read: its own records in their order, with the model's cells, columns, pane
    /// and protection in their places.
    void KeptSheet(ByteWriter& out, const Sheet& sheet, int index) {
        // The records that WriteCells makes anew, and the indexes to them, whose positions would
        // no longer be right. All of these are dropped wherever they stand.
        static const std::set<std::uint16_t> kCells = {kBlank, kMulBlank, kNumber,  kRk,      kMulRk,  kLabelSst,
                                                       kLabel, kRString,  kBoolErr, kFormula, kString, kShrFmla,
                                                       kArray, kTable,    kRow,     kIndex,   kDbCell};
        const auto records = RecordViews(sheet.original.biff);
        // These are looked up ahead of the walk, because whether to add a missing record is
        // decided before the place where an existing one might turn up.
        const bool hasColumns =
            std::any_of(records.begin(), records.end(), [](const auto& r) { return r.first == kColInfo; });
        const bool hasProtect =
            std::any_of(records.begin(), records.end(), [](const auto& r) { return r.first == kProtect; });
        const bool hasPane =
            std::any_of(records.begin(), records.end(), [](const auto& r) { return r.first == kPane; });
        bool columnsWritten = false;
        bool cellsWritten = false;
        bool protectWritten = false;
        bool permissionsWritten = false;
        bool skipping = false;
        const SheetProtection& protection = sheet.GetProtection();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& [type, record] = records[i];
            if (type == kContinue && skipping)
                continue;
            skipping = false;
            // Selections belong to panes, so they are dropped if the sheet had a pane or has a
            // frozen one now; a sheet with neither keeps its selection.
            if (kCells.contains(type) || (type == kSelection && (hasPane || sheet.GetPane().Frozen()))) {
                skipping = true;
                continue;
            }
            const bool beforeColumns = type == kDefColWidth || type == kColInfo || type == kDimensions;
            // A sheet protected since it was read has no such record to replace, so one is added
            // before the first record that must follow it.
            if (beforeColumns && !hasProtect && !protectWritten && protection.on) {
                Put(out, kProtect, U16Payload(1));
                protectWritten = true;
            }
            switch (type) {
                case kProtect:
                    if (protection.on)
                        Put(out, kProtect, U16Payload(1));
                    protectWritten = true;
                    continue;
                case kColInfo:
                    // The first column record is replaced by all of the model's columns, and the
                    // others are dropped.
                    if (!columnsWritten)
                        WriteColumns(out, sheet);
                    columnsWritten = true;
                    continue;
                case kDimensions:
                    // If the source had no column records, the columns go here, just before the
                    // dimensions. WriteCells then writes the new dimensions itself.
                    if (!hasColumns && !columnsWritten)
                        WriteColumns(out, sheet);
                    columnsWritten = true;
                    WriteCells(out, sheet);
                    cellsWritten = true;
                    continue;
                case kWindow2:
                    // Covers a source without a dimensions record: the cells must still come
                    // before the window.
                    if (!cellsWritten)
                        WriteCells(out, sheet);
                    cellsWritten = true;
                    Put(out, kWindow2, Window2(sheet, index, record));
                    if (sheet.GetPane().Frozen())
                        Put(out, kPane, PaneRecord(sheet.GetPane()));
                    continue;
                // The old pane is dropped, since a current one, if any, was written with the
                // window.
                case kPane: continue;
                case kFeatHeadr:
                    if (record.size() >= 14 && U16At(record, 12) == 2) {
                        // Permissions that differ from the default are kept even while protection
                        // is off, so that they are there when it is switched on again.
                        if (protection.on || protection.allowed != kAllSheetPermissions)
                            Put(out, kFeatHeadr, Permissions(protection));
                        permissionsWritten = true;
                        continue;
                    }
                    break;
                case kEof:
                    if (!cellsWritten)
                        WriteCells(out, sheet);
                    // Protection switched on since reading needs its permissions, for which the
                    // source had no record; they go in just before the end.
                    if (!permissionsWritten && protection.on)
                        Put(out, kFeatHeadr, Permissions(protection));
                    break;
                default: break;
            }
            Put(out, type, record);
        }
    }

    /// Marks the table of texts' place among the records.
    void WriteStrings(const ByteWriter& out) {
        // Finish closes the table, so the cells of all the sheets must have been written by now.
        // The size of `out` at this moment is where Streams cuts the globals to put the table
        // between the two parts.
        strings_ = texts_.Finish();
        stringsAt_ = out.out.size();
    }

    const Workbook& book_;
    // Null for a workbook that is written afresh. It must stay declared before `texts_` and
    // `formats_`, which are initialized from it.
    const Workbook::Original* kept_;
    std::vector<QByteArray> sheets_;
    ByteWriter globals_;
    SharedStrings texts_;
    std::vector<QByteArrayView> strings_;  ///< The table's records, once the cells have all been written
    qsizetype stringsAt_ = 0;              ///< Where they go in the records of the workbook's globals
    FormatNumbers formats_{kept_};
    // The options of the source's sheet entries, in their order; filled by KeptGlobals just before
    // WriteSheetList reads them.
    std::vector<std::uint16_t> keptSheetEntries_;
};

}  // namespace

QByteArray XlsBytes(const Workbook& book) {
    // The writer is a named local so that it lives until the container has been put together from
    // the views that Streams returns.
    XlsWriter writer(book);
    return WriteOleStreams(writer.Streams());
}

}  // namespace korvel
