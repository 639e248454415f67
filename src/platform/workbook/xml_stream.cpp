/*
 * Walks and copies the XML of a workbook part token by token. `PartReader::Next` is the step that
 * the copying, skipping and text functions share, and it keeps the element depth by which they
 * know where their element ends. They start with the reader on a start tag and leave it on the
 * matching end tag, so the caller goes on with `Next`. Damaged XML comes out as `Malformed`.
 */
#include "platform/workbook/xml_stream.h"

#include "platform/workbook/workbook_original.h"

namespace korvel {

namespace {
constexpr int kMaxDepth = 64;
}

bool PartReader::Next() {
    for (;;) {
        const TokenType token = readNext();
        if (token == StartElement && ++depth_ > kMaxDepth)
            throw Malformed{};
        // The depth falls before the token is handed out, so at an end tag `Depth()` is already
        // that of the parent.
        if (token == EndElement)
            --depth_;
        if (token == Invalid) {
            // Running out of input with no element open counts as the end, so empty bytes give
            // false; inside an open element it is damage.
            if (error() == PrematureEndOfDocumentError && depth_ == 0)
                return false;
            throw Malformed{};
        }
        if (token == EndDocument)
            return false;
        if (token == StartElement || token == EndElement || token == Characters)
            return true;
    }
}

QString PartReader::ReadText() {
    QString text = readElementText(IncludeChildElements);
    if (hasError())
        throw Malformed{};
    // `readElementText` takes the end tag without going through `Next`, so the depth is put right
    // by hand.
    --depth_;
    return text;
}

void CopyToken(const QXmlStreamReader& reader, QXmlStreamWriter& writer) {
    switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            break;
        case QXmlStreamReader::EndElement: writer.writeEndElement(); break;
        case QXmlStreamReader::Characters: writer.writeCharacters(reader.text().toString()); break;
        default: break;
    }
}

void CopyElement(PartReader& reader, QXmlStreamWriter& writer, bool dropPrefixes) {
    const int depth = reader.Depth();
    for (;;) {
        if (dropPrefixes && reader.tokenType() == QXmlStreamReader::StartElement) {
            // The element's name loses its prefix but attributes keep theirs, so `r:id` stays
            // `r:id`. The end tag needs no such care, as the writer closes what it opened last.
            writer.writeStartElement(ElementName(reader).toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
        } else {
            CopyToken(reader, writer);
        }
        // For an element at depth 3, a child's end tag shows 3 and its own shows 2, which is depth
        // - 1.
        if (reader.tokenType() == QXmlStreamReader::EndElement && reader.Depth() == depth - 1)
            return;
        if (!reader.Next())
            throw Malformed{};
    }
}

void SkipElement(PartReader& reader) {
    const int depth = reader.Depth();
    while (!(reader.tokenType() == QXmlStreamReader::EndElement && reader.Depth() == depth - 1)) {
        if (!reader.Next())
            throw Malformed{};
    }
}

QString ElementText(PartReader& reader, QXmlStreamWriter* copy) {
    const int depth = reader.Depth();
    QString text;
    int phonetic = 0;
    bool inText = false;
    for (;;) {
        // The copy is made before the token is judged, so the closing tag is written before the
        // return.
        if (copy) {
            if (reader.tokenType() == QXmlStreamReader::StartElement) {
                copy->writeStartElement(ElementName(reader).toString());
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    copy->writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            } else {
                CopyToken(reader, *copy);
            }
        }
        if (reader.tokenType() == QXmlStreamReader::StartElement) {
            const QStringView name = ElementName(reader);
            if (name == u"rPh")
                ++phonetic;
            if (name == u"t")
                inText = true;
        } else if (reader.tokenType() == QXmlStreamReader::EndElement) {
            const QStringView name = ElementName(reader);
            if (name == u"rPh")
                --phonetic;
            if (name == u"t")
                inText = false;
            if (reader.Depth() == depth - 1)
                return text;
        } else if (reader.tokenType() == QXmlStreamReader::Characters && inText && phonetic == 0) {
            // A `t` holding "A", followed by an `rPh` whose `t` holds "b", gives "A".
            text += reader.text();
        }
        if (!reader.Next())
            throw Malformed{};
    }
}

}  // namespace korvel
