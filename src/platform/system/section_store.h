// What the settings and INI files have in common, so that an option is loaded from either by the same code.
#pragma once

#include <QStringList>
#include <optional>

namespace korvel {

/// Sections of text values, named without regard to case.
class SectionStore {
public:
    virtual ~SectionStore() = default;

    virtual std::optional<QString> Find(const QString& section, const QString& name) const = 0;
    QString ReadString(const QString& section, const QString& name, const QString& fallback = {}) const;
    /// A text that is no whole number (decimal, or hexadecimal after "$" or "0x") gives the fallback.
    int ReadInteger(const QString& section, const QString& name, int fallback = 0) const;
    /// Any whole number but 0 is true.
    bool ReadBool(const QString& section, const QString& name, bool fallback = false) const;

    virtual void WriteString(const QString& section, const QString& name, const QString& value) = 0;
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);

    virtual QStringList Sections() const = 0;
    virtual QStringList Names(const QString& section) const = 0;
    virtual void DeleteValue(const QString& section, const QString& name) = 0;
    virtual void EraseSection(const QString& section) = 0;
};

}  // namespace korvel
