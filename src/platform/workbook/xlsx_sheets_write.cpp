// Writing the sheets of an .xlsx package: fresh, or as they were read with the model's cells, columns, pane and
// protection in their places.
#include "platform/workbook/xlsx_writer.h"

namespace korvel::xlsx_write {

// The pane's counts are the columns and rows that stay put. CellName counts from 0, so the same
// numbers name the first cell that scrolls: 2 columns and 1 row give xSplit 2, ySplit 1,
// topLeftCell C2 and the bottomRight pane.
void XlsxWriter::WritePane(QXmlStreamWriter& out, const QString& prefix, const SheetPane& pane) {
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

void XlsxWriter::WriteDimension(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet) {
    // Needs the rows in rising order, as the first and last that are not empty become the top and
    // bottom. `firstColumn` starts beyond the widest sheet, so a real column replaces it. Rows 3
    // and 7 with cells in B to D and A to C give "A3:D7"; a sheet without cells gives "A1".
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

void XlsxWriter::WriteColumns(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet) {
    // The schema does not allow a `cols` without a `col`, so a sheet without ranges gets neither.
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
        // `style` and `hidden` are held back even when they were not written above, so a column
        // that is shown again does not get its old `hidden` from the kept attributes.
        WriteAttributes(out, range.original, {"min", "max", "width", "style", "hidden", "customWidth"});
    }
    out.writeEndElement();
}

// QXmlStreamWriter takes attributes only until the element's first child or text, so each case
// writes `t` before the value. Style 0 is the default and is left out.
void XlsxWriter::WriteCell(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet, int row, int column,
                           const SheetCell& cell) {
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
            // Plain text goes out as an index into the table that SharedStrings writes, whereas a
            // formula's text result stands in the cell itself under "str".
            value(QString::number(StringIndex(sheet.TextOf(cell))));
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
            const CellFormula& formula = sheet.FormulaOf(cell);
            const CachedValue& cached = formula.cached;
            // A number is the default type and needs no `t`. A formula without a result gets
            // neither `t` nor `v`, so ReadCell finds it uncalculated again.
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

void XlsxWriter::WriteSheetData(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet) {
    out.writeStartElement(prefix + "sheetData");
    for (const auto& [number, row] : sheet.Rows()) {
        out.writeStartElement(prefix + "row");
        out.writeAttribute("r", QString::number(number + 1));
        // `r` comes from the model. `spans` is an optional hint about the columns in use and would
        // be out of date once cells change, so it is dropped. Other kept attributes pass through,
        // also for rows without cells.
        WriteAttributes(out, row.original, {"r", "spans"});
        for (int i = 0; i < row.CellCount(); ++i)
            WriteCell(out, prefix, sheet, number, row.ColumnAt(i), row.CellAt(i));
        out.writeEndElement();
    }
    out.writeEndElement();
}

// True when leaving `sheetProtection` out would mean the same: protection is off and nothing is
// forbidden. FreshSheet and KeptSheet both ask it before writing the element.
bool XlsxWriter::PlainProtection(const SheetProtection& protection) {
    return !protection.on && protection.allowed == kAllSheetPermissions;
}

// The elements follow the schema's fixed sequence, from dimension and views through columns and
// cells to protection and page setup. A new element has to go in at its own place in that
// sequence.
QByteArray XlsxWriter::FreshSheet(const Sheet& sheet, int index) {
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
QByteArray XlsxWriter::KeptSheet(const Sheet& sheet) {
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.writeStartDocument("1.0", true);
    PartReader reader(sheet.original.xml);
    QString prefix;
    // The old XML is copied token by token, except where the model has its own say: there the
    // element is written anew and the old one skipped. These flags record what is already out, so
    // that nothing is written twice.
    bool viewsWritten = false;
    bool columnsWritten = false;
    bool protectionWritten = false;
    bool inView = false;
    const SheetProtection& protection = sheet.GetProtection();
    // Adds a `sheetViews` for a frozen pane when the file has none. It has to stand ahead of
    // `sheetFormatPr`, `cols` and `sheetData`, so reaching one of these sets it off, unless the
    // file's own `sheetViews` came first.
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
                // A sheet without `cols` gets the model's columns here, as they must precede the
                // cells.
                if (!columnsWritten)
                    WriteColumns(out, prefix, sheet);
                columnsWritten = true;
                WriteSheetData(out, prefix, sheet);
                SkipElement(reader);
                // Written whether or not the file had the element. The flag then lets the file's
                // own, met later, be skipped without a second one going out.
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
        // The start tag goes out first and the pane follows as its first child, as the schema
        // orders it. A `sheetView` without children still reports an end tag, which is copied in
        // its turn. Just the first view gets the pane.
        if (reader.isStartElement() && depth == 3 && name == u"sheetView" && !inView) {
            CopyToken(reader, out);
            WritePane(out, prefix, sheet.GetPane());
            inView = true;
            continue;
        }
        // The model's pane replaces the old one, and a `selection` may name a pane that is gone,
        // so both are left out.
        if (reader.isStartElement() && depth == 4 && (name == u"pane" || name == u"selection")) {
            SkipElement(reader);
            continue;
        }
        CopyToken(reader, out);
    }
    out.writeEndDocument();
    return bytes;
}

QByteArray XlsxWriter::SharedStrings() {
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.writeStartDocument("1.0", true);
    out.writeStartElement("sst");
    out.writeDefaultNamespace(kMain);
    out.writeAttribute("uniqueCount", QString::number(strings_.size()));
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        // Relies on `strings_` beginning with the kept strings in their old order, so that item i
        // can be copied raw with its rich text runs. Entries beyond them are new and written as
        // plain text.
        if (kept_ && i < kept_->stringItems.size()) {
            WriteRaw(out, kept_->stringItems[i]);
            continue;
        }
        out.writeStartElement("si");
        out.writeStartElement("t");
        // Without this attribute a reader may drop white space at either end of the text.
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

}  // namespace korvel::xlsx_write
