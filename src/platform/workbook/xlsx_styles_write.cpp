// Writing the styles of an .xlsx package: fresh, or the file's own with the new fonts, fills, formats and styles.
#include "platform/workbook/xlsx_writer.h"

namespace korvel::xlsx_write {

// Writes one font element: the flags first, then size, colour and name. The prefix carries its own
// colon, as in "x:", or is empty, so it is simply joined to the element name. A flag that is off
// leaves no element.
void XlsxWriter::WriteFont(QXmlStreamWriter& out, const QString& prefix, const WorkbookFont& font) const {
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
    // Qt keeps the tag of an empty element open until the next element or text is written, so
    // these attributes still belong to it. The same holds wherever writeEmptyElement is used
    // below: its attributes must follow at once.
    out.writeAttribute("val", Number(font.points));
    if (font.color) {
        out.writeEmptyElement(prefix + "color");
        // Six hex digits padded with zeros after an opaque alpha of FF: 0x00AAFF becomes FF00AAFF.
        // Without the padding the leading zeros would be lost and the value would be too short for
        // ARGB.
        out.writeAttribute("rgb", QString("FF%1").arg(*font.color, 6, 16, QChar('0')).toUpper());
    }
    out.writeEmptyElement(prefix + "name");
    out.writeAttribute("val", font.name);
    out.writeEndElement();
}

// Writes a solid fill from a palette index. A solid pattern shows its foreground colour, so the
// model's index goes into fgColor. FillId decides which position the element must take in the
// list.
void XlsxWriter::WriteFill(QXmlStreamWriter& out, const QString& prefix, int index) {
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
void XlsxWriter::WriteXf(QXmlStreamWriter& out, const QString& prefix, const WorkbookStyle& style) {
    // This call and the next may register something new, a format in formats_ or a colour in
    // newFills_, so the xf elements have to be written before the numFmts and fills lists. The
    // font needs no such step, as style.font is already a position in the book's font list.
    const int format = formats_.Of(style.numberFormat);
    const int fill = FillId(style);
    const QString alignment = TextOfAlignment(style.alignment);
    const auto own = [&](QXmlStreamWriter& w) {
        w.writeAttribute("numFmtId", QString::number(format));
        w.writeAttribute("fontId", QString::number(style.font));
        w.writeAttribute("fillId", QString::number(fill));
    };
    // A style with no XML of its own is built from nothing. In a fresh part, borderId 0 and xfId 0
    // point at the single border and the single cellStyleXfs entry that FreshStyles writes.
    if (style.original.isEmpty()) {
        out.writeStartElement(prefix + "xf");
        own(out);
        out.writeAttribute("borderId", "0");
        out.writeAttribute("xfId", "0");
        // The apply flags are attributes of xf, so they must be written before the first child
        // closes its start tag. An id of 0 is the default and gets no flag.
        if (format)
            out.writeAttribute("applyNumberFormat", "1");
        if (style.font)
            out.writeAttribute("applyFont", "1");
        if (fill)
            out.writeAttribute("applyFill", "1");
        if (!style.locked)
            out.writeAttribute("applyProtection", "1");
        if (!alignment.isEmpty()) {
            out.writeAttribute("applyAlignment", "1");
            out.writeEmptyElement(prefix + "alignment");
            out.writeAttribute("horizontal", alignment);
        }
        // Cells are locked by default in the format, so the element is needed just for an unlocked
        // style.
        if (!style.locked) {
            out.writeEmptyElement(prefix + "protection");
            out.writeAttribute("locked", "0");
        }
        out.writeEndElement();
        return;
    }
    // A style that came from the file is replayed token by token from its own XML, so its borderId
    // and other details the model does not hold survive.
    PartReader reader(style.original);
    bool aligned = false;
    while (reader.Next()) {
        const QStringView name = ElementName(reader);
        if (reader.isStartElement() && name == u"xf") {
            out.writeStartElement(prefix + "xf");
            own(out);
            // The skipped names are the ids already written by own and the apply flags written
            // just below; copying them too would give xf duplicate attributes, which is not
            // well-formed XML. applyProtection is not written below, so the file's value passes
            // through.
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QStringView local = LocalName(attribute.qualifiedName());
                if (local == u"numFmtId" || local == u"fontId" || local == u"fillId" ||
                    (local.startsWith(u"apply") && local != u"applyProtection"))
                    continue;
                out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            for (const char* apply : {"applyNumberFormat", "applyFont", "applyFill", "applyAlignment"}) {
                out.writeAttribute(apply, "1");
            }
        } else if (reader.isStartElement() && name == u"alignment") {
            aligned = true;
            out.writeStartElement(prefix + "alignment");
            // Settings such as wrapText are copied, while horizontal comes from the model. An
            // empty alignment text therefore removes a horizontal the file had.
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
            // Other children are rewritten under this part's prefix. Their end tags, like that of
            // alignment, go through CopyToken.
            out.writeStartElement(prefix + name.toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
        } else {
            CopyToken(reader, out);
        }
    }
}

// Writes the styles from position first onwards as bare xf elements, ready to be pasted into a
// cellXfs list: with 12 styles and first 10, those at 10 and 11. With nothing in that range the
// result is empty.
QByteArray XlsxWriter::NewXfs(int first, const QString& prefix) {
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    for (int i = first; i < static_cast<int>(book_.Styles().size()); ++i)
        WriteXf(out, prefix, book_.Styles()[i]);
    return bytes;
}

QByteArray XlsxWriter::FreshStyles() {
    // Made first although it lands near the end of the part: newFills_ and formats_.Added() are
    // filled by this call, and the lists and counts below read both.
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
    // The two fixed fills take ids 0 and 1, which the format reserves, so new ones start at 2,
    // just as FillId numbers them. Three new colours give a count of 5 and ids 2 to 4.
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
    // Raw bytes go straight to the device, past the writer, so WriteRaw first closes the cellXfs
    // start tag. The count must be written before this.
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
QByteArray XlsxWriter::KeptStyles(const QByteArray& original) {
    // With no font or style beyond those read, the part is returned byte for byte. Fills and
    // formats need no test here, since WriteXf registers them for the new styles that NewXfs
    // writes.
    const bool added = static_cast<int>(book_.Fonts().size()) > kept_->fonts ||
                       static_cast<int>(book_.Styles().size()) > kept_->styles;
    if (!added)
        return original;
    // The additions are pasted in as raw bytes, so they must use the prefix of the file's own
    // elements. It is taken from the root: x:styleSheet gives "x:", a plain styleSheet gives an
    // empty string.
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
        out.writeEndDocument();  // closes the last of them
    }
    // The number beside the bytes is what the list's count grows by, so it must match the elements
    // they hold: 20 fonts read and 22 now give 2.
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
    // Depth is that after the token: a list directly under the root starts at 2 and ends at 1. The
    // tests on it keep a deeper element of the same name from being taken for the list.
    while (reader.Next()) {
        const QString name = ElementName(reader).toString();
        const auto addition = additions.find(name);
        if (reader.Depth() == 2 && reader.isStartElement() && name == "numFmts")
            formatsSeen = true;
        // A file without custom formats may have no numFmts list. The schema puts it before fonts,
        // so reaching fonts without having seen it is the moment to write one.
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
                // A count of 3 with 2 additions becomes 5. A list without a count stays without
                // one.
                if (attribute.qualifiedName() == u"count") {
                    out.writeAttribute("count", QString::number(attribute.value().toInt() + addition->second.second));
                } else {
                    out.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            }
            // The start tag is already written with its new count, so it must not reach CopyToken
            // as well.
            continue;
        }
        // Adding just before the end tag leaves the file's entries at their old positions, so ids
        // in use stay valid and new ones follow on. The end tag itself is then copied below.
        if (reader.Depth() == 1 && reader.isEndElement() && addition != additions.end()) {
            WriteRaw(out, addition->second.first);
        }
        CopyToken(reader, out);
    }
    out.writeEndDocument();
    return bytes;
}

}  // namespace korvel::xlsx_write
