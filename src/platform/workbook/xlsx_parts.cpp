/*
 * Turns what an .xlsx part says into model values and back: part paths, alignments, sheet
 * protection and raw attributes. EncodedAttributes packs an element's attributes into one byte
 * array, which the model carries until WriteAttributes puts them beside the freshly written ones.
 * Protection goes both ways at once: ProtectionOf sets bits and also keeps the encoded attributes,
 * and WriteProtection writes the bits first, then whatever else was kept.
 */
#include "platform/workbook/xlsx_parts.h"

#include <QDir>
#include <array>

namespace korvel {

QString RelationshipsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf('/');
    return part.left(slash + 1) + "_rels/" + part.mid(slash + 1) + ".rels";
}

QString ResolvePartName(const QString& owner, const QString& target) {
    if (target.startsWith('/'))
        return target.mid(1);
    const QString folder = owner.left(owner.lastIndexOf('/') + 1);
    // The added slash lets cleanPath settle "..": owner "xl/worksheets/sheet1.xml" with target
    // "../media/a.png" gives "/xl/media/a.png", and mid(1) takes the slash off again.
    QString path = QDir::cleanPath("/" + folder + target);
    return path.mid(1);
}

QString RelativePartName(const QString& owner, const QString& part) {
    const QString folder = owner.left(owner.lastIndexOf('/') + 1);
    // A part outside the owner's folder is named from the root, which ResolvePartName knows by the
    // leading slash.
    return part.startsWith(folder) ? part.mid(folder.size()) : "/" + part;
}

HorizontalAlignment AlignmentOfText(const QString& text) {
    if (text.isEmpty() || text == "general")
        return HorizontalAlignment::General;
    if (text == "left")
        return HorizontalAlignment::Left;
    if (text == "center")
        return HorizontalAlignment::Centre;
    if (text == "right")
        return HorizontalAlignment::Right;
    // Values such as "fill" or "justify" end here, and TextOfAlignment gives Other an empty text,
    // as it does General.
    return HorizontalAlignment::Other;
}

QString TextOfAlignment(HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Left: return "left";
        case HorizontalAlignment::Centre: return "center";
        case HorizontalAlignment::Right: return "right";
        default: return {};
    }
}

namespace {

// The things a user may still do on a protected sheet, by their bits; `lockedByDefault` is the file's
// meaning of a missing attribute.
struct Permission {
    const char* attribute;
    bool lockedByDefault;
};
// An entry's index is its bit in `allowed`, so the order must not change.
constexpr std::array<Permission, 15> kPermissions = {{
    {"objects", false},
    {"scenarios", false},
    {"formatCells", true},
    {"formatColumns", true},
    {"formatRows", true},
    {"insertColumns", true},
    {"insertRows", true},
    {"insertHyperlinks", true},
    {"deleteColumns", true},
    {"deleteRows", true},
    {"selectLockedCells", false},
    {"sort", true},
    {"autoFilter", true},
    {"pivotTables", true},
    {"selectUnlockedCells", false},
}};

bool IsTrue(const QString& value) {
    return value == "1" || value == "true";
}

}  // namespace

SheetProtection ProtectionOf(const QXmlStreamReader& reader) {
    SheetProtection protection;
    protection.on = IsTrue(Attribute(reader, u"sheet"));
    protection.original = EncodedAttributes(reader);
    protection.allowed = 0;
    for (std::size_t bit = 0; bit < kPermissions.size(); ++bit) {
        const QString value = Attribute(reader, QString(kPermissions[bit].attribute));
        // Attributes say what is locked and bits say what is allowed, hence the reversal: a
        // missing "sort" counts as locked and leaves bit 11 clear.
        const bool locked = value.isEmpty() ? kPermissions[bit].lockedByDefault : IsTrue(value);
        if (!locked)
            protection.allowed |= static_cast<std::uint16_t>(1 << bit);
    }
    return protection;
}

void WriteProtection(QXmlStreamWriter& writer, const QString& element, const SheetProtection& protection) {
    writer.writeEmptyElement(element);
    writer.writeAttribute("sheet", protection.on ? "1" : "0");
    for (std::size_t bit = 0; bit < kPermissions.size(); ++bit) {
        writer.writeAttribute(kPermissions[bit].attribute, protection.allowed & (1 << bit) ? "0" : "1");
    }
    // The password that the shop gave the sheet, and whatever else the file said of it.
    QStringList own = {"sheet"};
    // These names were written from the bits above; an attribute given twice would make the XML
    // ill-formed.
    for (const Permission& permission : kPermissions)
        own.push_back(permission.attribute);
    WriteAttributes(writer, protection.original, own);
}

QByteArray EncodedAttributes(const QXmlStreamReader& reader) {
    QByteArray encoded;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        encoded += attribute.qualifiedName().toUtf8() + '\0' + attribute.value().toUtf8() + '\0';
    }
    return encoded;
}

void WriteAttributes(QXmlStreamWriter& writer, const QByteArray& encoded, const QStringList& except) {
    const QList<QByteArray> fields = encoded.split('\0');
    // Each value ends in a NUL, so split leaves one empty field at the end, which `i + 1` passes
    // over. Empty input writes nothing.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString name = QString::fromUtf8(fields[i]);
        if (!except.contains(LocalName(name).toString()))
            writer.writeAttribute(name, QString::fromUtf8(fields[i + 1]));
    }
}

}  // namespace korvel
