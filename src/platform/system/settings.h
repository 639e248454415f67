// The user's settings: sections of text values, named without regard to case, kept in one file.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>

namespace korvel {

class Settings {
public:
    /// A missing file is an empty store.
    explicit Settings(const QString& path);
    ~Settings();

    std::optional<QString> Find(const QString& section, const QString& name) const;
    QString ReadString(const QString& section, const QString& name, const QString& fallback = {}) const;
    /// A text that is no whole number gives the fallback.
    int ReadInteger(const QString& section, const QString& name, int fallback = 0) const;
    bool ReadBool(const QString& section, const QString& name, bool fallback = false) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);

    QStringList Sections() const;
    QStringList Names(const QString& section) const;
    void DeleteValue(const QString& section, const QString& name);
    void EraseSection(const QString& section);

    /// Replaces the file when something changed. The program calls it when idle, and on the way out.
    void Flush();

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace korvel
