/*
 * Builds typed reads on `Find` and typed writes on `WriteString`, so a store supplies only text.
 */
#include "platform/system/section_store.h"

namespace korvel {

QString SectionStore::ReadString(const QString& section, const QString& name, const QString& fallback) const {
    return Find(section, name).value_or(fallback);
}

int SectionStore::ReadInteger(const QString& section, const QString& name, int fallback) const {
    QString text = ReadString(section, name).trimmed();
    // Both notations meet in one: "$1F" becomes "0x1F", which is 31.
    if (text.startsWith('$'))
        text.replace(0, 1, "0x");
    bool isNumber = false;
    const bool hexadecimal = text.startsWith("0x", Qt::CaseInsensitive);
    // Read as unsigned, so that all 32 bits of a negative number fit: "0xFFFFFFFF" gives -1, where
    // `toInt` would refuse it.
    const int number = hexadecimal ? static_cast<int>(text.toUInt(&isNumber, 16)) : text.toInt(&isNumber);
    return isNumber ? number : fallback;
}

bool SectionStore::ReadBool(const QString& section, const QString& name, bool fallback) const {
    // The fallback travels as 0 or 1, so a text like "yes" gives it back unchanged.
    return ReadInteger(section, name, fallback) != 0;
}

void SectionStore::WriteInteger(const QString& section, const QString& name, int value) {
    WriteString(section, name, QString::number(value));
}

void SectionStore::WriteBool(const QString& section, const QString& name, bool value) {
    WriteInteger(section, name, value);
}

}  // namespace korvel
