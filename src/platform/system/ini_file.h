// A Windows INI file. Saving keeps the order, the comments and the sections that were not touched.
#pragma once

#include "platform/system/section_store.h"

namespace korvel {

class IniFile final : public SectionStore {
public:
    /// A missing file is empty; an unreadable one throws `FileError`.
    explicit IniFile(const QString& path);

    /// The first of several entries holds. Blanks, and then quotes, around a value are dropped.
    std::optional<QString> Find(const QString& section, const QString& name) const override;
    void WriteString(const QString& section, const QString& name, const QString& value) override;
    QStringList Sections() const override;
    QStringList Names(const QString& section) const override;
    void DeleteValue(const QString& section, const QString& name) override;
    void EraseSection(const QString& section) override;

    /// Nothing reaches the file until this is called. Throws `FileError`.
    void Save() const;

private:
    struct Span {
        qsizetype header;
        qsizetype end;
    };
    std::optional<Span> FindSection(const QString& section) const;
    std::optional<qsizetype> FindEntry(const QString& section, const QString& name) const;

    QString path_;
    QStringList lines_;
};

}  // namespace korvel
