// Writing an .xlsx package. A package that was read keeps every part; a changed sheet keeps every element
// but its cells, columns, pane and protection, and new styles are added after the file's own.
#include <QHash>
#include <set>

#include "platform/system/error.h"
#include "platform/workbook/formula.h"
#include "platform/workbook/workbook_original.h"
#include "platform/workbook/xlsx_format.h"
#include "platform/workbook/xlsx_parts.h"
#include "platform/workbook/xml_stream.h"
#include "platform/workbook/zip_package.h"

namespace korvel {

namespace {

const QString kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QString kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QString kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
const QString kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
const QString kSheetType = kRelationshipsNs + "/worksheet";
const QString kStylesType = kRelationshipsNs + "/styles";
const QString kStringsType = kRelationshipsNs + "/sharedStrings";
const QString kSheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const QString kStringsContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

QString Number(double value) {
    return QString::number(value, 'g', 17);
}

/// Elements written apart, put in as they are.
void WriteRaw(QXmlStreamWriter& out, const QByteArray& bytes) {
    out.writeCharacters(QString());  // closes a start tag that is still open
    out.device()->write(bytes);
}

QString CellName(int row, int column) {
    return LettersOfColumn(column) + QString::number(row + 1);
}

QString PrefixOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

class XlsxWriter {
public:
    // A workbook read from an .xls file is written afresh.
    explicit XlsxWriter(const Workbook& book)
        : book_(book), kept_(book.KeptOrNull() && !book.KeptOrNull()->parts.empty() ? book.KeptOrNull() : nullptr) {
        if (kept_) {
            for (std::size_t i = 0; i < kept_->sharedStrings.size(); ++i) {
                strings_.push_back(kept_->sharedStrings[i]);
                stringIndex_.insert(kept_->sharedStrings[i], static_cast<int>(i));
            }
        }
    }

    QByteArray Write() { return WriteZipPackage(kept_ ? KeptPackage() : FreshPackage()); }

private:
    // Strings, formats, fills

    int StringIndex(const QString& text) {
        const auto at = stringIndex_.constFind(text);
        if (at != stringIndex_.cend())
            return *at;
        strings_.push_back(text);
        return *stringIndex_.insert(text, static_cast<int>(strings_.size() - 1));
    }

    int FillId(const WorkbookStyle& style) {
        if (kept_ && style.originalFill >= 0 && style.originalFill < static_cast<int>(kept_->fillIndexes.size()) &&
            kept_->fillIndexes[style.originalFill] == style.fill) {
            return style.originalFill;
        }
        if (style.fill == kNoFill)
            return 0;
        const int first = kept_ ? static_cast<int>(kept_->fillIndexes.size()) : 2;
        for (std::size_t i = 0; i < newFills_.size(); ++i) {
            if (newFills_[i] == style.fill)
                return first + static_cast<int>(i);
        }
        newFills_.push_back(style.fill);
        return first + static_cast<int>(newFills_.size() - 1);
    }

    // Styles

    void WriteFont(QXmlStreamWriter& out, const QString& prefix, const WorkbookFont& font) const {
        out.writeStartElement(prefix + "font");
        if (font.bold)
            out.writeEmptyElement(prefix + "b");
        if (font.italic)
            out.writeEmptyElement(prefix + "i");
        if (font.strike)
            out.writeEmptyElement(prefix + "strike");
        if (font.underline)
            out.writeEmptyElement(prefix + "u");
        out.writeEmptyElement(prefix + "sz");
        out.writeAttribute("val", Number(font.points));
        if (font.color) {
            out.writeEmptyElement(prefix + "color");
            out.writeAttribute("rgb", QString("FF%1").arg(*font.color, 6, 16, QChar('0')).toUpper());
        }
        out.writeEmptyElement(prefix + "name");
        out.writeAttribute("val", font.name);
        out.writeEndElement();
    }

    static void WriteFill(QXmlStreamWriter& out, const QString& prefix, int index) {
        out.writeStartElement(prefix + "fill");
        out.writeStartElement(prefix + "patternFill");
        out.writeAttribute("patternType", "solid");
        out.writeEmptyElement(prefix + "fgColor");
        out.writeAttribute("indexed", QString::number(index));
        out.writeEmptyElement(prefix + "bgColor");
        out.writeAttribute("indexed", "64");
        out.writeEndElement();
        out.writeEndElement();
    }

    /// A style's element: its own attributes and children, with the model's font, format, fill and alignment.
    void WriteXf(QXmlStreamWriter& out, const QString& prefix, const WorkbookStyle& style) {
        const int format = formats_.Of(style.numberFormat);
        const int fill = FillId(style);
        const QString alignment = TextOfAlignment(style.alignment);
        const auto own = [&](QXmlStreamWriter& w) {
            w.writeAttribute("numFmtId", QString::number(format));
            w.writeAttribute("fontId", QString::number(style.font));
            w.writeAttribute("fillId", QString::number(fill));
        };
        if (style.original.isEmpty()) {
            out.writeStartElement(prefix + "xf");
            own(out);
            out.writeAttribute("borderId", "0");
            out.writeAttribute("xfId", "0");
            if (format)
                out.writeAttribute("applyNumberFormat", "1");
            if (style.font)
                out.writeAttribute("applyFont", "1");
            if (fill)
                out.writeAttribute("applyFill", "1");
            if (!alignment.isEmpty()) {
                out.writeAttribute("applyAlignment", "1");
                out.writeEmptyElement(prefix + "alignment");
                out.writeAttribute("horizontal", alignment);
            }
            out.writeEndElement();
            return;
        }
        PartReader reader(style.original);
        bool aligned = false;
        while (reader.Next()) {
            const QStringView name = ElementName(reader);
            if (reader.isStartElement() && name == u"xf") {
                out.writeStartElement(prefix + "xf");
                own(out);
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    const QStringView local = LocalName(attribute.qualifiedName());
                    if (local == u"numFmtId" || local == u"fontId" || local == u"fillId" || local.startsWith(u"apply"))
                        continue;
                    out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
                for (const char* apply : {"applyNumberFormat", "applyFont", "applyFill", "applyAlignment"}) {
                    out.writeAttribute(apply, "1");
                }
            } else if (reader.isStartElement() && name == u"alignment") {
                aligned = true;
                out.writeStartElement(prefix + "alignment");
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    if (LocalName(attribute.qualifiedName()) != u"horizontal") {
                        out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                    }
                }
                if (!alignment.isEmpty())
                    out.writeAttribute("horizontal", alignment);
            } else if (reader.isEndElement() && name == u"xf") {
                if (!aligned && !alignment.isEmpty()) {
                    out.writeEmptyElement(prefix + "alignment");
                    out.writeAttribute("horizontal", alignment);
                }
                out.writeEndElement();
            } else if (reader.isStartElement()) {
                out.writeStartElement(prefix + name.toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            } else {
                CopyToken(reader, out);
            }
        }
    }

    QByteArray NewXfs(int first, const QString& prefix) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        for (int i = first; i < static_cast<int>(book_.Styles().size()); ++i)
            WriteXf(out, prefix, book_.Styles()[i]);
        return bytes;
    }

    QByteArray FreshStyles() {
        const QByteArray xfs = NewXfs(0, "");
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        out.writeStartElement("styleSheet");
        out.writeDefaultNamespace(kMain);
        if (!formats_.Added().empty()) {
            out.writeStartElement("numFmts");
            out.writeAttribute("count", QString::number(formats_.Added().size()));
            for (const auto& [id, text] : formats_.Added()) {
                out.writeEmptyElement("numFmt");
                out.writeAttribute("numFmtId", QString::number(id));
                out.writeAttribute("formatCode", text);
            }
            out.writeEndElement();
        }
        out.writeStartElement("fonts");
        out.writeAttribute("count", QString::number(book_.Fonts().size()));
        for (const WorkbookFont& font : book_.Fonts())
            WriteFont(out, "", font);
        out.writeEndElement();
        out.writeStartElement("fills");
        out.writeAttribute("count", QString::number(2 + newFills_.size()));
        for (const char* pattern : {"none", "gray125"}) {
            out.writeStartElement("fill");
            out.writeEmptyElement("patternFill");
            out.writeAttribute("patternType", pattern);
            out.writeEndElement();
        }
        for (const int fill : newFills_)
            WriteFill(out, "", fill);
        out.writeEndElement();
        out.writeStartElement("borders");
        out.writeAttribute("count", "1");
        out.writeStartElement("border");
        for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
            out.writeEmptyElement(side);
        out.writeEndElement();
        out.writeEndElement();
        out.writeStartElement("cellStyleXfs");
        out.writeAttribute("count", "1");
        out.writeEmptyElement("xf");
        for (const char* attribute : {"numFmtId", "fontId", "fillId", "borderId"})
            out.writeAttribute(attribute, "0");
        out.writeEndElement();
        out.writeStartElement("cellXfs");
        out.writeAttribute("count", QString::number(book_.Styles().size()));
        WriteRaw(out, xfs);
        out.writeEndElement();
        out.writeStartElement("cellStyles");
        out.writeAttribute("count", "1");
        out.writeEmptyElement("cellStyle");
        out.writeAttribute("name", "Normal");
        out.writeAttribute("xfId", "0");
        out.writeAttribute("builtinId", "0");
        out.writeEndElement();
        out.writeEndElement();
        out.writeEndDocument();
        return bytes;
    }

    /// The file's styles with the new fonts, fills, formats and styles added at the end of their lists.
    QByteArray KeptStyles(const QByteArray& original) {
        const bool added = static_cast<int>(book_.Fonts().size()) > kept_->fonts ||
                           static_cast<int>(book_.Styles().size()) > kept_->styles;
        if (!added)
            return original;
        PartReader probe(original);
        QString prefix;
        while (probe.Next()) {
            if (probe.isStartElement()) {
                prefix = PrefixOf(probe.qualifiedName());
                break;
            }
        }
        const QByteArray xfs = NewXfs(kept_->styles, prefix);
        QByteArray fonts;
        {
            QXmlStreamWriter out(&fonts);
            for (int i = kept_->fonts; i < static_cast<int>(book_.Fonts().size()); ++i)
                WriteFont(out, prefix, book_.Fonts()[i]);
        }
        QByteArray fills;
        {
            QXmlStreamWriter out(&fills);
            for (const int fill : newFills_)
                WriteFill(out, prefix, fill);
        }
        QByteArray formats;
        {
            QXmlStreamWriter out(&formats);
            for (const auto& [id, text] : formats_.Added()) {
                out.writeEmptyElement(prefix + "numFmt");
                out.writeAttribute("numFmtId", QString::number(id));
                out.writeAttribute("formatCode", text);
            }
        }
        const std::map<QString, std::pair<QByteArray, int>> additions = {
            {"numFmts", {formats, static_cast<int>(formats_.Added().size())}},
            {"fonts", {fonts, static_cast<int>(book_.Fonts().size()) - kept_->fonts}},
            {"fills", {fills, static_cast<int>(newFills_.size())}},
            {"cellXfs", {xfs, static_cast<int>(book_.Styles().size()) - kept_->styles}},
        };
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        PartReader reader(original);
        bool formatsSeen = false;
        while (reader.Next()) {
            const QString name = ElementName(reader).toString();
            const auto addition = additions.find(name);
            if (reader.Depth() == 2 && reader.isStartElement() && name == "numFmts")
                formatsSeen = true;
            if (reader.Depth() == 2 && reader.isStartElement() && name == "fonts" && !formatsSeen &&
                !formats_.Added().empty()) {
                out.writeStartElement(prefix + "numFmts");
                out.writeAttribute("count", QString::number(formats_.Added().size()));
                WriteRaw(out, formats);
                out.writeEndElement();
            }
            if (reader.Depth() == 2 && reader.isStartElement() && addition != additions.end()) {
                out.writeStartElement(reader.qualifiedName().toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    if (attribute.qualifiedName() == u"count") {
                        out.writeAttribute("count",
                                           QString::number(attribute.value().toInt() + addition->second.second));
                    } else {
                        out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                    }
                }
                continue;
            }
            if (reader.Depth() == 1 && reader.isEndElement() && addition != additions.end()) {
                WriteRaw(out, addition->second.first);
            }
            CopyToken(reader, out);
        }
        out.writeEndDocument();
        return bytes;
    }

    // Sheets

    static void WritePane(QXmlStreamWriter& out, const QString& prefix, const SheetPane& pane) {
        if (!pane.Frozen())
            return;
        out.writeEmptyElement(prefix + "pane");
        if (pane.columns)
            out.writeAttribute("xSplit", QString::number(pane.columns));
        if (pane.rows)
            out.writeAttribute("ySplit", QString::number(pane.rows));
        out.writeAttribute("topLeftCell", CellName(pane.rows, pane.columns));
        out.writeAttribute("activePane",
                           pane.rows && pane.columns ? "bottomRight" : (pane.rows ? "bottomLeft" : "topRight"));
        out.writeAttribute("state", "frozen");
    }

    static void WriteDimension(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet) {
        int firstRow = -1, lastRow = 0, firstColumn = 1 << 20, lastColumn = 0;
        for (const auto& [number, row] : sheet.Rows()) {
            if (row.IsEmpty())
                continue;
            if (firstRow < 0)
                firstRow = number;
            lastRow = number;
            firstColumn = std::min(firstColumn, row.FirstColumn());
            lastColumn = std::max(lastColumn, row.LastColumn());
        }
        out.writeEmptyElement(prefix + "dimension");
        out.writeAttribute("ref",
                           firstRow < 0 ? "A1" : CellName(firstRow, firstColumn) + ":" + CellName(lastRow, lastColumn));
    }

    static void WriteColumns(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet) {
        if (sheet.Columns().empty())
            return;
        out.writeStartElement(prefix + "cols");
        for (const ColumnRange& range : sheet.Columns()) {
            out.writeEmptyElement(prefix + "col");
            out.writeAttribute("min", QString::number(range.first + 1));
            out.writeAttribute("max", QString::number(range.last + 1));
            out.writeAttribute("width", Number(range.width));
            if (range.style >= 0)
                out.writeAttribute("style", QString::number(range.style));
            if (range.hidden)
                out.writeAttribute("hidden", "1");
            out.writeAttribute("customWidth", "1");
            WriteAttributes(out, range.original, {"min", "max", "width", "style", "hidden", "customWidth"});
        }
        out.writeEndElement();
    }

    void WriteCell(QXmlStreamWriter& out, const QString& prefix, int row, int column, const SheetCell& cell) {
        out.writeStartElement(prefix + "c");
        out.writeAttribute("r", CellName(row, column));
        if (cell.style)
            out.writeAttribute("s", QString::number(cell.style));
        const auto value = [&](const QString& text) { out.writeTextElement(prefix + "v", text); };
        switch (cell.type) {
            case CellType::Blank: break;
            case CellType::Number: value(Number(cell.number)); break;
            case CellType::Text:
                out.writeAttribute("t", "s");
                value(QString::number(StringIndex(cell.text)));
                break;
            case CellType::Boolean:
                out.writeAttribute("t", "b");
                value(cell.flag ? "1" : "0");
                break;
            case CellType::Error:
                out.writeAttribute("t", "e");
                value(CellErrorText(cell.error));
                break;
            case CellType::Formula: {
                const CellFormula& formula = *cell.formula;
                const CachedValue& cached = formula.cached;
                if (formula.calculated && cached.type != CellType::Number) {
                    out.writeAttribute("t", cached.type == CellType::Text      ? "str"
                                            : cached.type == CellType::Boolean ? "b"
                                                                               : "e");
                }
                out.writeStartElement(prefix + "f");
                WriteAttributes(out, formula.xmlAttributes);
                out.writeCharacters(formula.text);
                out.writeEndElement();
                if (formula.calculated) {
                    switch (cached.type) {
                        case CellType::Text: value(cached.text); break;
                        case CellType::Boolean: value(cached.flag ? "1" : "0"); break;
                        case CellType::Error: value(CellErrorText(cached.error)); break;
                        default: value(Number(cached.number)); break;
                    }
                }
                break;
            }
        }
        out.writeEndElement();
    }

    void WriteSheetData(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet) {
        out.writeStartElement(prefix + "sheetData");
        for (const auto& [number, row] : sheet.Rows()) {
            out.writeStartElement(prefix + "row");
            out.writeAttribute("r", QString::number(number + 1));
            WriteAttributes(out, row.original, {"r", "spans"});
            for (int i = 0; i < row.CellCount(); ++i)
                WriteCell(out, prefix, number, row.ColumnAt(i), row.CellAt(i));
            out.writeEndElement();
        }
        out.writeEndElement();
    }

    static bool PlainProtection(const SheetProtection& protection) {
        return !protection.on && protection.allowed == kAllSheetPermissions;
    }

    QByteArray FreshSheet(const Sheet& sheet, int index) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        out.writeStartElement("worksheet");
        out.writeDefaultNamespace(kMain);
        out.writeNamespace(kRelationshipsNs, "r");
        WriteDimension(out, "", sheet);
        out.writeStartElement("sheetViews");
        out.writeStartElement("sheetView");
        if (index == 0)
            out.writeAttribute("tabSelected", "1");
        out.writeAttribute("workbookViewId", "0");
        WritePane(out, "", sheet.GetPane());
        out.writeEndElement();
        out.writeEndElement();
        out.writeEmptyElement("sheetFormatPr");
        out.writeAttribute("baseColWidth", Number(sheet.defaultWidth));
        out.writeAttribute("defaultRowHeight", Number(sheet.defaultRowHeight / 20));
        WriteColumns(out, "", sheet);
        WriteSheetData(out, "", sheet);
        if (!PlainProtection(sheet.GetProtection()))
            WriteProtection(out, "sheetProtection", sheet.GetProtection());
        out.writeEmptyElement("pageMargins");
        for (const auto& [side, inches] :
             {std::pair{"left", "0.75"}, std::pair{"right", "0.75"}, std::pair{"top", "1"}, std::pair{"bottom", "1"},
              std::pair{"header", "0.5"}, std::pair{"footer", "0.5"}}) {
            out.writeAttribute(side, inches);
        }
        out.writeEmptyElement("pageSetup");
        out.writeAttribute("paperSize", "5");
        out.writeAttribute("orientation", "portrait");
        out.writeEndElement();
        out.writeEndDocument();
        return bytes;
    }

    /// The sheet as it was read, with the model's cells, columns, pane and protection in their places.
    QByteArray KeptSheet(const Sheet& sheet) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        PartReader reader(sheet.original.xml);
        QString prefix;
        bool viewsWritten = false;
        bool columnsWritten = false;
        bool protectionWritten = false;
        bool inView = false;
        const SheetProtection& protection = sheet.GetProtection();
        const auto views = [&] {
            if (viewsWritten || !sheet.GetPane().Frozen())
                return;
            out.writeStartElement(prefix + "sheetViews");
            out.writeStartElement(prefix + "sheetView");
            out.writeAttribute("workbookViewId", "0");
            WritePane(out, prefix, sheet.GetPane());
            out.writeEndElement();
            out.writeEndElement();
            viewsWritten = true;
        };
        while (reader.Next()) {
            const QStringView name = ElementName(reader);
            const int depth = reader.Depth();
            if (reader.isStartElement() && depth == 1)
                prefix = PrefixOf(reader.qualifiedName());
            if (reader.isStartElement() && depth == 2) {
                if (name == u"sheetFormatPr" || name == u"cols" || name == u"sheetData")
                    views();
                if (name == u"dimension") {
                    WriteDimension(out, prefix, sheet);
                    SkipElement(reader);
                    continue;
                }
                if (name == u"sheetViews")
                    viewsWritten = true;
                if (name == u"cols") {
                    WriteColumns(out, prefix, sheet);
                    columnsWritten = true;
                    SkipElement(reader);
                    continue;
                }
                if (name == u"sheetData") {
                    if (!columnsWritten)
                        WriteColumns(out, prefix, sheet);
                    columnsWritten = true;
                    WriteSheetData(out, prefix, sheet);
                    SkipElement(reader);
                    if (!PlainProtection(protection))
                        WriteProtection(out, prefix + "sheetProtection", protection);
                    protectionWritten = true;
                    continue;
                }
                if (name == u"sheetProtection") {
                    if (!protectionWritten && !PlainProtection(protection))
                        WriteProtection(out, prefix + "sheetProtection", protection);
                    protectionWritten = true;
                    SkipElement(reader);
                    continue;
                }
            }
            if (reader.isStartElement() && depth == 3 && name == u"sheetView" && !inView) {
                CopyToken(reader, out);
                WritePane(out, prefix, sheet.GetPane());
                inView = true;
                continue;
            }
            if (reader.isStartElement() && depth == 4 && (name == u"pane" || name == u"selection")) {
                SkipElement(reader);
                continue;
            }
            CopyToken(reader, out);
        }
        out.writeEndDocument();
        return bytes;
    }

    QByteArray SharedStrings() {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        out.writeStartElement("sst");
        out.writeDefaultNamespace(kMain);
        out.writeAttribute("uniqueCount", QString::number(strings_.size()));
        for (std::size_t i = 0; i < strings_.size(); ++i) {
            if (kept_ && i < kept_->stringItems.size()) {
                WriteRaw(out, kept_->stringItems[i]);
                continue;
            }
            out.writeStartElement("si");
            out.writeStartElement("t");
            if (strings_[i] != strings_[i].trimmed())
                out.writeAttribute("xml:space", "preserve");
            out.writeCharacters(strings_[i]);
            out.writeEndElement();
            out.writeEndElement();
        }
        out.writeEndElement();
        out.writeEndDocument();
        return bytes;
    }

    // Packages

    PackageParts FreshPackage() {
        std::vector<QByteArray> sheets;
        for (int i = 0; i < book_.SheetCount(); ++i)
            sheets.push_back(FreshSheet(book_.SheetAt(i), i));
        const QByteArray styles = FreshStyles();
        const int count = book_.SheetCount();
        PackageParts parts;
        {
            QByteArray bytes;
            QXmlStreamWriter out(&bytes);
            out.writeStartDocument("1.0", true);
            out.writeStartElement("Types");
            out.writeDefaultNamespace(kTypesNs);
            out.writeEmptyElement("Default");
            out.writeAttribute("Extension", "rels");
            out.writeAttribute("ContentType", "application/vnd.openxmlformats-package.relationships+xml");
            out.writeEmptyElement("Default");
            out.writeAttribute("Extension", "xml");
            out.writeAttribute("ContentType", "application/xml");
            const auto override = [&](const QString& part, const QString& type) {
                out.writeEmptyElement("Override");
                out.writeAttribute("PartName", part);
                out.writeAttribute("ContentType", type);
            };
            override("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
            for (int i = 0; i < count; ++i)
                override(QString("/xl/worksheets/sheet%1.xml").arg(i + 1), kSheetContent);
            override("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
            override("/xl/sharedStrings.xml", kStringsContent);
            out.writeEndDocument();
            parts.emplace_back("[Content_Types].xml", bytes);
        }
        parts.emplace_back("_rels/.rels", Relationships({{kRelationshipsNs + "/officeDocument", "xl/workbook.xml"}}));
        {
            QByteArray bytes;
            QXmlStreamWriter out(&bytes);
            out.writeStartDocument("1.0", true);
            out.writeStartElement("workbook");
            out.writeDefaultNamespace(kMain);
            out.writeNamespace(kRelationshipsNs, "r");
            out.writeStartElement("bookViews");
            out.writeEmptyElement("workbookView");
            out.writeAttribute("activeTab", "0");
            out.writeEndElement();
            out.writeStartElement("sheets");
            for (int i = 0; i < count; ++i) {
                out.writeEmptyElement("sheet");
                out.writeAttribute("name", book_.SheetAt(i).Name());
                out.writeAttribute("sheetId", QString::number(i + 1));
                out.writeAttribute(kRelationshipsNs, "id", QString("rId%1").arg(i + 1));
            }
            out.writeEndElement();
            out.writeEmptyElement("calcPr");
            out.writeAttribute("fullCalcOnLoad", "1");
            out.writeEndDocument();
            parts.emplace_back("xl/workbook.xml", bytes);
        }
        std::vector<std::pair<QString, QString>> relationships;
        for (int i = 0; i < count; ++i)
            relationships.emplace_back(kSheetType, QString("worksheets/sheet%1.xml").arg(i + 1));
        relationships.emplace_back(kStylesType, "styles.xml");
        relationships.emplace_back(kStringsType, "sharedStrings.xml");
        parts.emplace_back("xl/_rels/workbook.xml.rels", Relationships(relationships));
        for (int i = 0; i < count; ++i)
            parts.emplace_back(QString("xl/worksheets/sheet%1.xml").arg(i + 1), sheets[i]);
        parts.emplace_back("xl/styles.xml", styles);
        parts.emplace_back("xl/sharedStrings.xml", SharedStrings());
        return parts;
    }

    static QByteArray Relationships(const std::vector<std::pair<QString, QString>>& relationships) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        out.writeStartElement("Relationships");
        out.writeDefaultNamespace(kPackageRelationships);
        for (std::size_t i = 0; i < relationships.size(); ++i) {
            out.writeEmptyElement("Relationship");
            out.writeAttribute("Id", QString("rId%1").arg(i + 1));
            out.writeAttribute("Type", relationships[i].first);
            out.writeAttribute("Target", relationships[i].second);
        }
        out.writeEndDocument();
        return bytes;
    }

    /// Copies a part, letting `change` replace or drop elements and add children at the end of the root.
    template <class Change, class Append>
    static QByteArray Rewrite(const QByteArray& original, Change change, Append append) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        PartReader reader(original);
        QString prefix;
        while (reader.Next()) {
            if (reader.isStartElement() && reader.Depth() == 1)
                prefix = PrefixOf(reader.qualifiedName());
            if (reader.isEndElement() && reader.Depth() == 0)
                append(out, prefix);
            if (reader.isStartElement() && change(reader, out)) {
                SkipElement(reader);
                continue;
            }
            CopyToken(reader, out);
        }
        out.writeEndDocument();
        return bytes;
    }

    PackageParts KeptPackage() {
        for (int i = 0; i < book_.SheetCount(); ++i) {
            if (book_.SheetAt(i).original.format != 2)
                throw Error("A sheet cannot be added to a workbook read from an .xlsx file.");
        }
        bool anyChanged = false;
        std::map<QString, QByteArray> sheets;
        for (int i = 0; i < book_.SheetCount(); ++i) {
            const Sheet& sheet = book_.SheetAt(i);
            if (sheet.Changed() && sheet.original.isWorksheet) {
                sheets[sheet.original.part] = KeptSheet(sheet);
                anyChanged = true;
            }
        }
        QString calcChain;
        QString stringsPart = kept_->stringsPart;
        const bool addStrings = anyChanged && stringsPart.isEmpty();
        if (addStrings)
            stringsPart = kept_->workbookPart.left(kept_->workbookPart.lastIndexOf('/') + 1) + "sharedStrings.xml";
        PackageParts parts;
        for (const auto& [name, bytes] : kept_->parts) {
            if (name.compare(kept_->workbookPart, Qt::CaseInsensitive) == 0) {
                parts.emplace_back(name, WorkbookPart(bytes));
            } else if (!kept_->stylesPart.isEmpty() && name.compare(kept_->stylesPart, Qt::CaseInsensitive) == 0) {
                parts.emplace_back(name, bytes);  // written below, once every style has been numbered
            } else if (sheets.contains(name)) {
                parts.emplace_back(name, sheets[name]);
            } else if (name.compare(RelationshipsOf(kept_->workbookPart), Qt::CaseInsensitive) == 0) {
                parts.emplace_back(name, WorkbookRelationships(bytes, anyChanged, addStrings, stringsPart, calcChain));
            } else if (name == "[Content_Types].xml") {
                parts.emplace_back(name, bytes);  // written below, once the calculation chain is known
            } else {
                parts.emplace_back(name, bytes);
            }
        }
        for (auto& [name, bytes] : parts) {
            if (name == "[Content_Types].xml")
                bytes = ContentTypes(bytes, calcChain, addStrings ? stringsPart : QString());
            if (!kept_->stylesPart.isEmpty() && name.compare(kept_->stylesPart, Qt::CaseInsensitive) == 0) {
                bytes = KeptStyles(bytes);
            }
        }
        if (!calcChain.isEmpty()) {
            std::erase_if(parts,
                          [&](const auto& part) { return part.first.compare(calcChain, Qt::CaseInsensitive) == 0; });
        }
        if (anyChanged) {
            if (addStrings) {
                parts.emplace_back(stringsPart, SharedStrings());
            } else {
                for (auto& [name, bytes] : parts) {
                    if (name.compare(stringsPart, Qt::CaseInsensitive) == 0)
                        bytes = SharedStrings();
                }
            }
        }
        return parts;
    }

    QByteArray WorkbookPart(const QByteArray& original) const {
        bool renamed = false;
        for (int i = 0; i < book_.SheetCount(); ++i) {
            renamed = renamed || i >= static_cast<int>(kept_->sheetNames.size()) ||
                      kept_->sheetNames[i] != book_.SheetAt(i).Name();
        }
        if (!renamed)
            return original;
        int index = 0;
        return Rewrite(
            original,
            [&](PartReader& reader, QXmlStreamWriter& out) {
                if (ElementName(reader) != u"sheet" || index >= book_.SheetCount())
                    return false;
                out.writeStartElement(reader.qualifiedName().toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    out.writeAttribute(attribute.qualifiedName().toString(), attribute.qualifiedName() == u"name"
                                                                                 ? book_.SheetAt(index).Name()
                                                                                 : attribute.value().toString());
                }
                out.writeEndElement();
                ++index;
                return true;
            },
            [](QXmlStreamWriter&, const QString&) {});
    }

    /// A changed workbook loses its calculation chain, which would name cells that are no longer formulas.
    QByteArray WorkbookRelationships(const QByteArray& original, bool anyChanged, bool addStrings,
                                     const QString& stringsPart, QString& calcChain) const {
        if (!anyChanged)
            return original;
        return Rewrite(
            original,
            [&](PartReader& reader, QXmlStreamWriter&) {
                if (ElementName(reader) == u"Relationship" && Attribute(reader, u"Type").endsWith("/calcChain")) {
                    calcChain = ResolvePartName(kept_->workbookPart, Attribute(reader, u"Target"));
                    return true;
                }
                return false;
            },
            [&](QXmlStreamWriter& out, const QString& prefix) {
                if (!addStrings)
                    return;
                out.writeEmptyElement(prefix + "Relationship");
                out.writeAttribute("Id", "rIdKorvelStrings");
                out.writeAttribute("Type", kStringsType);
                out.writeAttribute("Target", RelativePartName(kept_->workbookPart, stringsPart));
            });
    }

    static QByteArray ContentTypes(const QByteArray& original, const QString& calcChain, const QString& addedStrings) {
        if (calcChain.isEmpty() && addedStrings.isEmpty())
            return original;
        return Rewrite(
            original,
            [&](PartReader& reader, QXmlStreamWriter&) {
                return !calcChain.isEmpty() && ElementName(reader) == u"Override" &&
                       Attribute(reader, u"PartName").compare("/" + calcChain, Qt::CaseInsensitive) == 0;
            },
            [&](QXmlStreamWriter& out, const QString& prefix) {
                if (addedStrings.isEmpty())
                    return;
                out.writeEmptyElement(prefix + "Override");
                out.writeAttribute("PartName", "/" + addedStrings);
                out.writeAttribute("ContentType", kStringsContent);
            });
    }

    const Workbook& book_;
    const Workbook::Original* kept_;
    std::vector<QString> strings_;
    QHash<QString, int> stringIndex_;
    FormatNumbers formats_{kept_};
    std::vector<int> newFills_;
};

}  // namespace

QByteArray XlsxBytes(const Workbook& book) {
    return XlsxWriter(book).Write();
}

}  // namespace korvel
