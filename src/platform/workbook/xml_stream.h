// Small helpers over Qt's XML streams for the parts of an .xlsx package. Namespaces are not processed, so
// that a part is copied exactly as it was written, prefixes and declarations included.
#pragma once

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace korvel {

/// The name without its prefix.
inline QStringView LocalName(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

inline QStringView ElementName(const QXmlStreamReader& reader) {
    return LocalName(reader.qualifiedName());
}

/// An attribute by its name without prefix ("id" finds "r:id").
inline QString Attribute(const QXmlStreamReader& reader, QStringView name) {
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (LocalName(attribute.qualifiedName()) == name)
            return attribute.value().toString();
    }
    return {};
}

inline bool HasAttribute(const QXmlStreamReader& reader, QStringView name) {
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (LocalName(attribute.qualifiedName()) == name)
            return true;
    }
    return false;
}

/// A reader that counts as damaged what is no well-formed XML, and stops at a depth no workbook needs.
class PartReader : public QXmlStreamReader {
public:
    explicit PartReader(const QByteArray& bytes) : QXmlStreamReader(bytes) { setNamespaceProcessing(false); }
    /// False at the end of the part; throws `Malformed` for an error.
    bool Next();
    int Depth() const { return depth_; }
    /// The text of the element at the reader, which is left at its end.
    QString ReadText();

private:
    int depth_ = 0;
};

/// Copies the current token.
void CopyToken(const QXmlStreamReader& reader, QXmlStreamWriter& writer);
/// Copies the element at the reader, with all that it holds; the reader is left at its end.
void CopyElement(PartReader& reader, QXmlStreamWriter& writer, bool dropPrefixes = false);
/// Skips the element at the reader.
void SkipElement(PartReader& reader);
/// The text of every `t` element within the current one, as a shared string has it; phonetic runs left out.
QString ElementText(PartReader& reader, QXmlStreamWriter* copy = nullptr);

}  // namespace korvel
