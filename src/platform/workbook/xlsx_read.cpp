// Reading an .xlsx package: every part is kept, and what the model knows is taken from the workbook, its
// styles, its shared strings and its sheets.
#include <QDir>

#include "platform/workbook/formula.h"
#include "platform/workbook/workbook_original.h"
#include "platform/workbook/xlsx_format.h"
#include "platform/workbook/xlsx_parts.h"
#include "platform/workbook/xml_stream.h"
#include "platform/workbook/zip_package.h"

namespace korvel {

namespace {

// The grid of the format, whose last cell is XFD1048576. ReadRow and ReadCell refuse places
// outside it, while column ranges are clamped to it.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxSheets = 1024;

// Part names that differ only in case are equivalent in a package. The pointer leads into `parts`,
// so it holds only while they are neither changed nor moved.
const QByteArray* FindPart(const PackageParts& parts, const QString& name) {
    for (const auto& [part, bytes] : parts) {
        if (part.compare(name, Qt::CaseInsensitive) == 0)
            return &bytes;
    }
    return nullptr;
}

struct Relationship {
    QString type;
    QString target;
};

// Keyed by Id. An owner without a relationships part gives an empty map, and a repeated Id keeps
// its last entry. Targets are resolved here, so callers can hand them straight to FindPart.
std::map<QString, Relationship> Relationships(const PackageParts& parts, const QString& owner) {
    std::map<QString, Relationship> found;
    const QByteArray* bytes = FindPart(parts, RelationshipsOf(owner));
    if (!bytes)
        return found;
    PartReader reader(*bytes);
    while (reader.Next()) {
        if (reader.isStartElement() && ElementName(reader) == u"Relationship") {
            found[Attribute(reader, u"Id")] = {Attribute(reader, u"Type"),
                                               ResolvePartName(owner, Attribute(reader, u"Target"))};
        }
    }
    return found;
}

// Compares only the tail of the type, since the transitional and strict forms of the format put
// different namespaces before it. With several matches the first Id in string order wins, so
// "rId10" comes before "rId2".
QString TargetOfType(const std::map<QString, Relationship>& relationships, QStringView type) {
    for (const auto& [id, relationship] : relationships) {
        if (relationship.type.endsWith(type))
            return relationship.target;
    }
    return {};
}

// `missing` is the answer for an absent or empty attribute: `<b/>` alone means bold, while
// `hidden` has to be spelt out.
bool Truth(const QString& value, bool missing = true) {
    return value.isEmpty() ? missing : value == "1" || value == "true";
}

/// "B12" as (11, 1); nothing for what is no cell.
std::optional<std::pair<int, int>> CellOf(const QString& reference) {
    qsizetype i = 0;
    while (i < reference.size() && reference[i].isLetter())
        ++i;
    const auto column = ColumnOfLetters(reference.left(i).toUpper(), kMaxColumns);
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    if (!column || !ok || row < 1 || row > kMaxRows)
        return std::nullopt;
    return std::pair{row - 1, *column};
}

// A readable rgb wins over a palette index. A colour given in another way, by theme for instance,
// gives nothing.
Rgb ColorOf(const Workbook& book, const PartReader& reader) {
    const QString rgb = Attribute(reader, u"rgb");
    if (!rgb.isEmpty()) {
        bool ok = false;
        // The last six digits leave out the alpha: "FFC00000" gives C00000.
        const std::uint32_t value = rgb.right(6).toUInt(&ok, 16);
        if (ok)
            return value;
    }
    const QString indexed = Attribute(reader, u"indexed");
    if (!indexed.isEmpty()) {
        const int index = indexed.toInt();
        if (index >= 8 && index < 64)
            return book.PaletteColor(index);
    }
    return std::nullopt;
}

// Reads the styles part in one forward pass. ReadStyle looks up number formats and fills by
// number, so those lists must come before `cellXfs`, as the schema orders them. Fonts and styles
// gather in the reader and are moved to the book at the end of Read, so a reader serves once.
class StylesReader {
public:
    StylesReader(Workbook& book, const QByteArray& bytes) : book_(book), reader_(bytes) {}

    void Read() {
        auto& kept = book_.Kept();
        while (reader_.Next()) {
            if (!reader_.isStartElement())
                continue;
            const QStringView name = ElementName(reader_);
            if (name == u"numFmt") {
                kept.numberFormats[Attribute(reader_, u"numFmtId").toInt()] = Attribute(reader_, u"formatCode");
            } else if (name == u"fonts") {
                ReadList(u"font", [&] { fonts_.push_back(ReadFont()); });
            } else if (name == u"fills") {
                ReadList(u"fill", [&] { kept.fillIndexes.push_back(ReadFill()); });
            } else if (name == u"cellXfs") {
                ReadList(u"xf", [&] { styles_.push_back(ReadStyle()); });
            } else if (name == u"indexedColors") {
                ReadPalette();
            }
        }
        book_.AdoptStyles(std::move(fonts_), std::move(styles_));
    }

private:
    // Calls `each` for the direct children called `item` and skips other children with all they
    // hold. `each` must not read past its own element's end tag. Depth has already dropped when an
    // end tag is seen, so falling below `depth` means that the list itself has closed.
    template <class Each>
    void ReadList(QStringView item, Each each) {
        const int depth = reader_.Depth();
        while (reader_.Next() && reader_.Depth() >= depth) {
            if (reader_.isStartElement() && reader_.Depth() == depth + 1) {
                if (ElementName(reader_) == item) {
                    each();
                } else {
                    SkipElement(reader_);
                }
            }
        }
    }

    QByteArray Copy() {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        CopyElement(reader_, writer, true);
        return bytes;
    }

    WorkbookFont ReadFont() {
        WorkbookFont font;
        font.name = "Calibri";
        font.points = 11;
        QByteArray raw;
        const int depth = reader_.Depth();
        // The element is copied whole, as the template of its changed copies.
        QXmlStreamWriter copy(&raw);
        const auto copyToken = [&] {
            if (reader_.isStartElement()) {
                copy.writeStartElement(ElementName(reader_).toString());
                for (const auto& attribute : reader_.attributes()) {
                    copy.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            } else {
                CopyToken(reader_, copy);
            }
        };
        copyToken();
        while (reader_.Next()) {
            if (reader_.isStartElement()) {
                const QStringView name = ElementName(reader_);
                const QString value = Attribute(reader_, u"val");
                if (name == u"b")
                    font.bold = Truth(value);
                if (name == u"i")
                    font.italic = Truth(value);
                if (name == u"strike")
                    font.strike = Truth(value);
                // A `u` without a value means a single underline, so anything but "none" counts.
                if (name == u"u")
                    font.underline = value != "none";
                if (name == u"sz")
                    font.points = value.toDouble();
                if (name == u"name")
                    font.name = value;
                if (name == u"color")
                    font.color = ColorOf(book_, reader_);
            }
            copyToken();
            if (reader_.isEndElement() && reader_.Depth() == depth - 1)
                break;
        }
        font.original = raw;
        return font;
    }

    // Gives the palette index of the fill, or kNoFill. `patternFill` encloses `fgColor`, so
    // `solid` is settled before the colour is met. It is true for any named pattern but "none" and
    // "gray125", so a hatched fill counts as one of its foreground colour.
    int ReadFill() {
        int index = kNoFill;
        bool solid = false;
        const int depth = reader_.Depth();
        while (reader_.Next() && reader_.Depth() >= depth) {
            if (!reader_.isStartElement())
                continue;
            const QStringView name = ElementName(reader_);
            if (name == u"patternFill") {
                const QString pattern = Attribute(reader_, u"patternType");
                solid = !pattern.isEmpty() && pattern != "none" && pattern != "gray125";
            } else if (name == u"fgColor" && solid) {
                const QString indexed = Attribute(reader_, u"indexed");
                if (!indexed.isEmpty()) {
                    index = indexed.toInt();
                } else if (const Rgb color = ColorOf(book_, reader_)) {
                    index = book_.NearestPaletteIndex(*color);
                }
            }
        }
        return solid ? index : kNoFill;
    }

    WorkbookStyle ReadStyle() {
        WorkbookStyle style;
        const auto& kept = book_.Kept();
        style.font = Attribute(reader_, u"fontId").toInt();
        const int format = Attribute(reader_, u"numFmtId").toInt();
        const auto own = kept.numberFormats.find(format);
        // A format that the file defines wins over the built-in one of the same id, and an id that
        // yields an empty format ends as "General".
        style.numberFormat = own != kept.numberFormats.end() ? own->second : BuiltInNumberFormat(format);
        if (style.numberFormat.isEmpty())
            style.numberFormat = "General";
        style.originalFill = Attribute(reader_, u"fillId").toInt();
        if (style.originalFill >= 0 && style.originalFill < static_cast<int>(kept.fillIndexes.size())) {
            style.fill = kept.fillIndexes[style.originalFill];
        }
        QByteArray raw;
        QXmlStreamWriter copy(&raw);
        const int depth = reader_.Depth();
        // The loop starts on the `xf` start tag itself, so the token in hand is handled before
        // Next is called. An element without children still reports an end tag, which ends the
        // loop; input that stops earlier throws.
        for (;;) {
            if (reader_.isStartElement()) {
                copy.writeStartElement(ElementName(reader_).toString());
                for (const auto& attribute : reader_.attributes()) {
                    copy.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
                if (ElementName(reader_) == u"alignment")
                    style.alignment = AlignmentOfText(Attribute(reader_, u"horizontal"));
                if (ElementName(reader_) == u"protection")
                    style.locked = Truth(Attribute(reader_, u"locked"));
            } else {
                CopyToken(reader_, copy);
            }
            if (reader_.isEndElement() && reader_.Depth() == depth - 1)
                break;
            if (!reader_.Next())
                throw Malformed{};
        }
        style.original = raw;
        return style;
    }

    void ReadPalette() {
        int index = 0;
        const int depth = reader_.Depth();
        while (reader_.Next() && reader_.Depth() >= depth) {
            if (reader_.isStartElement() && ElementName(reader_) == u"rgbColor") {
                bool ok = false;
                const std::uint32_t value = Attribute(reader_, u"rgb").right(6).toUInt(&ok, 16);
                // The first eight entries are counted but not stored: index 8 goes to palette[0]
                // and index 63 to palette[55]. A colour that cannot be read still moves the index
                // on, so later ones keep their places.
                if (ok && index >= 8 && index < 64)
                    book_.palette[index - 8] = value;
                ++index;
            }
        }
    }

    Workbook& book_;
    PartReader reader_;
    std::vector<WorkbookFont> fonts_;
    std::vector<WorkbookStyle> styles_;
};

// Fills one Sheet from its `original.xml`, which must be set before the reader is made. The book's
// styles and shared strings must be complete by then, because cells refer to them by index. `row_`
// and `column_` hold the last place read, from which rows and cells without a reference are
// counted on.
class SheetReader {
public:
    SheetReader(Workbook& book, Sheet& sheet, const std::vector<QString>& strings)
        : book_(book), sheet_(sheet), strings_(strings), reader_(sheet.original.xml) {}

    void Read() {
        std::vector<ColumnRange> columns;
        SheetPane pane;
        SheetProtection protection;
        while (reader_.Next()) {
            if (!reader_.isStartElement())
                continue;
            const QStringView name = ElementName(reader_);
            if (name == u"row") {
                ReadRow();
            } else if (name == u"col") {
                ColumnRange range;
                // The file counts columns from 1 with both ends included: min 2 and max 4 become 1
                // to 3. A max below min is raised to the first column.
                range.first = std::clamp(Attribute(reader_, u"min").toInt() - 1, 0, kMaxColumns - 1);
                range.last = std::clamp(Attribute(reader_, u"max").toInt() - 1, range.first, kMaxColumns - 1);
                range.width = Attribute(reader_, u"width").toDouble();
                range.style = HasAttribute(reader_, u"style") ? Attribute(reader_, u"style").toInt() : -1;
                range.hidden = Truth(Attribute(reader_, u"hidden"), false);
                range.original = EncodedAttributes(reader_);
                // Ranges must rise without overlapping, and one that starts at or before the end
                // of the last kept range is dropped. After 1 to 3, a range from 3 is left out and
                // one from 4 is kept.
                if (columns.empty() || columns.back().last < range.first)
                    columns.push_back(range);
            } else if (name == u"pane") {
                // Takes in "frozenSplit" too. In a plain split the same attributes are measured
                // distances, not counts of columns and rows, so it is passed over.
                if (Attribute(reader_, u"state").startsWith("frozen")) {
                    pane.columns = static_cast<int>(Attribute(reader_, u"xSplit").toDouble());
                    pane.rows = static_cast<int>(Attribute(reader_, u"ySplit").toDouble());
                }
            } else if (name == u"sheetFormatPr") {
                if (HasAttribute(reader_, u"defaultColWidth"))
                    sheet_.defaultWidth = Attribute(reader_, u"defaultColWidth").toDouble();
                if (HasAttribute(reader_, u"defaultRowHeight")) {
                    // Points in the file, twentieths of a point in the model: 15 becomes 300.
                    sheet_.defaultRowHeight = Attribute(reader_, u"defaultRowHeight").toDouble() * 20;
                }
            } else if (name == u"sheetProtection") {
                protection = ProtectionOf(reader_);
            }
        }
        sheet_.SetColumns(std::move(columns));
        sheet_.SetPane(pane);
        sheet_.SetProtection(protection);
    }

private:
    void ReadRow() {
        const QString number = Attribute(reader_, u"r");
        // A row without a number follows the one before it; the first such row is 0, as `row_`
        // starts at -1. A number that does not parse gives 0, hence -1, and is refused below.
        row_ = number.isEmpty() ? row_ + 1 : number.toInt() - 1;
        if (row_ < 0 || row_ >= kMaxRows)
            throw Malformed{};
        SheetRow& row = sheet_.RowAt(row_);
        row.original = EncodedAttributes(reader_);
        // Without `customFormat` the format gives a row's `s` no effect, so it is not taken as the
        // row's style.
        if (Truth(Attribute(reader_, u"customFormat"), false) && HasAttribute(reader_, u"s"))
            row.style = Attribute(reader_, u"s").toInt();
        column_ = -1;
        const int depth = reader_.Depth();
        while (reader_.Next() && reader_.Depth() >= depth) {
            if (reader_.isStartElement() && ElementName(reader_) == u"c")
                ReadCell();
        }
    }

    void ReadCell() {
        const QString reference = Attribute(reader_, u"r");
        // After D5 a cell without a reference is E5. A reference must agree with the row around
        // it: "B7" inside row 8 makes the file malformed.
        if (reference.isEmpty()) {
            ++column_;
        } else {
            const auto place = CellOf(reference);
            if (!place || place->first != row_)
                throw Malformed{};
            column_ = place->second;
        }
        if (column_ < 0 || column_ >= kMaxColumns)
            throw Malformed{};
        const QString type = Attribute(reader_, u"t");
        const int style = Attribute(reader_, u"s").toInt();
        // The children are gathered before anything is stored, because the meaning of `v` hangs on
        // `t` and on whether there is a formula.
        QString value;
        bool hasValue = false;
        QString inline_;
        std::optional<CellFormula> formula;
        const int depth = reader_.Depth();
        while (reader_.Next() && reader_.Depth() >= depth) {
            if (!reader_.isStartElement())
                continue;
            const QStringView name = ElementName(reader_);
            if (name == u"v") {
                value = reader_.ReadText();
                hasValue = true;
            } else if (name == u"f") {
                formula.emplace();
                formula->xmlAttributes = EncodedAttributes(reader_);
                formula->text = reader_.ReadText();
            } else if (name == u"is") {
                inline_ = ElementText(reader_);
                hasValue = true;
            }
        }
        SheetCell& cell = sheet_.At(row_, column_);
        // Starts over, so when a file names the same cell twice the later one wins.
        cell = SheetCell{};
        // A style number outside the list falls back to 0.
        cell.style =
            style >= 0 && style < static_cast<int>(book_.Styles().size()) ? static_cast<std::uint16_t>(style) : 0;
        CachedValue result;
        if (type == "s") {
            const int index = value.toInt();
            result.type = CellType::Text;
            // An index outside the table leaves an empty text instead of failing.
            if (index >= 0 && index < static_cast<int>(strings_.size()))
                result.text = strings_[index];
        } else if (type == "inlineStr") {
            result.type = CellType::Text;
            result.text = inline_;
        } else if (type == "str" || type == "d") {
            result.type = CellType::Text;
            result.text = value;
        } else if (type == "b") {
            result.type = CellType::Boolean;
            result.flag = value.trimmed() == "1" || value.trimmed() == "true";
        } else if (type == "e") {
            result.type = CellType::Error;
            result.error = CellErrorOfText(value).value_or(CellError::NA);
        } else {
            result.type = CellType::Number;
            result.number = value.toDouble();
        }
        // With a formula, `v` is just its last result, so it goes into `cached`, and `calculated`
        // tells a missing result from a zero.
        if (formula) {
            formula->cached = result;
            formula->calculated = hasValue;
            sheet_.SetFormula(cell, std::move(*formula));
            return;
        }
        // A cell without a value keeps its style and stays blank.
        if (!hasValue)
            return;
        if (result.type == CellType::Text)
            return sheet_.SetText(cell, std::move(result.text));
        cell.type = result.type;
        cell.number = result.number;
        cell.flag = result.flag;
        cell.error = result.error;
    }

    Workbook& book_;
    Sheet& sheet_;
    const std::vector<QString>& strings_;
    PartReader reader_;
    int row_ = -1;
    int column_ = -1;
};

}  // namespace

// Works in the order in which the parts depend on one another: package relationships, workbook,
// styles, shared strings, then sheets. A package that leads to no workbook part is reported as
// Foreign; a workbook without sheets throws.
std::optional<Workbook> ReadXlsx(const QByteArray& bytes, ReadFailure& failure) {
    PackageParts parts = ReadZipPackage(bytes);
    const QString workbookPart = TargetOfType(Relationships(parts, ""), u"/officeDocument");
    const QByteArray* workbookXml = workbookPart.isEmpty() ? nullptr : FindPart(parts, workbookPart);
    if (!workbookXml) {
        failure = ReadFailure::Foreign;
        return std::nullopt;
    }
    Workbook book;
    book.format = WorkbookFormat::Xlsx;
    auto& kept = book.Kept();
    kept.workbookPart = workbookPart;
    const auto relationships = Relationships(parts, workbookPart);
    kept.stylesPart = TargetOfType(relationships, u"/styles");
    kept.stringsPart = TargetOfType(relationships, u"/sharedStrings");

    if (const QByteArray* styles = FindPart(parts, kept.stylesPart)) {
        StylesReader(book, *styles).Read();
    } else {
        book.AdoptStyles({}, {});
    }
    if (const QByteArray* strings = FindPart(parts, kept.stringsPart)) {
        PartReader reader(*strings);
        while (reader.Next()) {
            if (reader.isStartElement() && ElementName(reader) == u"si") {
                QByteArray raw;
                QXmlStreamWriter copy(&raw);
                // One pass yields both the plain text for the model and the item's XML for writing
                // back. The two lists stay in step, so one index serves both, and repeated strings
                // keep entries of their own.
                kept.sharedStrings.push_back(ElementText(reader, &copy));
                kept.stringItems.push_back(raw);
            }
        }
    }

    std::vector<std::pair<QString, QString>> sheets;  // name, part
    PartReader reader(*workbookXml);
    while (reader.Next()) {
        if (reader.isStartElement() && ElementName(reader) == u"sheet") {
            if (sheets.size() >= kMaxSheets)
                throw Malformed{};
            const auto at = relationships.find(Attribute(reader, u"id"));
            // A sheet whose relationship is not found still takes its place, with an empty part
            // name, so the order and count of sheets stay as the workbook gives them.
            sheets.emplace_back(Attribute(reader, u"name"), at == relationships.end() ? QString() : at->second.target);
        }
    }
    if (sheets.empty())
        throw Malformed{};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto& [name, part] = sheets[i];
        // A new Workbook already has its first sheet, so that one is taken over and only the rest
        // are added.
        Sheet& sheet = i == 0 ? book.SheetAt(0) : book.AddSheet(name);
        sheet.ForceName(name);
        sheet.original.format = 2;
        sheet.original.part = part;
        const QByteArray* xml = FindPart(parts, part);
        // Sheets of other kinds, such as chart sheets, keep their place and XML but are not read
        // for cells.
        sheet.original.isWorksheet = xml && relationships.size() > 0 && [&] {
            for (const auto& [id, relationship] : relationships) {
                if (relationship.target == part)
                    return relationship.type.endsWith("/worksheet");
            }
            return false;
        }();
        if (xml)
            sheet.original.xml = *xml;
        if (sheet.original.isWorksheet)
            SheetReader(book, sheet, kept.sharedStrings).Read();
        sheet.ReadComplete();
        kept.sheetNames.push_back(name);
    }
    // Comes last, because the pointers from FindPart lead into `parts`.
    kept.parts = std::move(parts);
    return book;
}

}  // namespace korvel
