// The user's settings: sections of text values, named without regard to case, kept in one file.
#pragma once

#include <memory>

#include "platform/system/section_store.h"

namespace korvel {

/// Names and values may hold any character. Each root (the user's, another program's) is a file of its own.
class Settings final : public SectionStore {
public:
    /// A missing file is an empty store.
    explicit Settings(const QString& path);
    ~Settings() override;

    std::optional<QString> Find(const QString& section, const QString& name) const override;
    void WriteString(const QString& section, const QString& name, const QString& value) override;
    QStringList Sections() const override;
    QStringList Names(const QString& section) const override;
    void DeleteValue(const QString& section, const QString& name) override;
    void EraseSection(const QString& section) override;

    /// Replaces the file when something changed. The program calls it when idle, and on the way out.
    /// What another instance saved meanwhile is kept. After a failure the changes wait for the next call.
    bool Flush();

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

/// The file of a root in the user's configuration folder.
QString SettingsPath(const QString& root = "Korvel");

}  // namespace korvel
