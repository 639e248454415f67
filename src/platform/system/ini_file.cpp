/*
 * Keeps an INI file as its plain lines and interprets them anew on each call. SectionOf and NameOf
 * classify a line, FindSection and FindEntry turn names into line indexes, and the public methods
 * read or edit the lines at those indexes. Lines that no edit touches therefore reach Save as they
 * were read. Indexes are used at once and not kept, since an insertion or removal shifts them.
 */
#include "platform/system/ini_file.h"

#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

std::optional<QStringView> SectionOf(QStringView line) {
    line = line.trimmed();
    // Text after the bracket is ignored: "[ Main ] x" gives "Main". The result is a view into the
    // line and must not outlive it.
    const qsizetype close = line.startsWith('[') ? line.indexOf(']') : -1;
    return close > 0 ? std::optional(line.sliced(1, close - 1).trimmed()) : std::nullopt;
}

std::optional<QStringView> NameOf(QStringView line) {
    line = line.trimmed();
    // Only the first equals sign separates, so "a=b=c" is named "a".
    const qsizetype equals = line.startsWith(';') ? -1 : line.indexOf('=');
    return equals >= 0 ? std::optional(line.first(equals).trimmed()) : std::nullopt;
}

bool IsNamed(std::optional<QStringView> found, QStringView name) {
    // A line that is no header or entry has no name and matches nothing, not even an empty one.
    return found && found->compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

/// A line break in a value would start an entry of its own.
QString OnOneLine(QString text) {
    return text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    if (FileExists(path))
        lines_ = ReadLines(path);
}

std::optional<IniFile::Span> IniFile::FindSection(const QString& section) const {
    for (qsizetype header = 0; header < lines_.size(); ++header) {
        if (!IsNamed(SectionOf(lines_[header]), section))
            continue;
        qsizetype end = header + 1;
        while (end < lines_.size() && !SectionOf(lines_[end]))
            ++end;
        // The end is one past the last line: a header at 3 with the next at 7 gives 3 and 7. A
        // later section of the same name is not reached.
        return Span{header, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> IniFile::FindEntry(const QString& section, const QString& name) const {
    if (const auto span = FindSection(section)) {
        for (qsizetype line = span->header + 1; line < span->end; ++line) {
            if (IsNamed(NameOf(lines_[line]), name))
                return line;
        }
    }
    return std::nullopt;
}

std::optional<QString> IniFile::Find(const QString& section, const QString& name) const {
    const auto entry = FindEntry(section, name);
    if (!entry)
        return std::nullopt;
    // Further equals signs belong to the value: "url=a=b" gives "a=b".
    const QString value = lines_[*entry].section('=', 1).trimmed();
    // Both ends must carry the same quote, and the length check keeps a lone quote as it is.
    const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
    return quoted ? value.sliced(1).chopped(1) : value;
}

void IniFile::WriteString(const QString& section, const QString& name, const QString& value) {
    if (const auto entry = FindEntry(section, name)) {
        // The text before the equals sign is kept, with its case and spacing.
        lines_[*entry] = lines_[*entry].section('=', 0, 0) + '=' + OnOneLine(value);
        return;
    }
    const QString line = OnOneLine(name + '=' + value);
    const auto span = FindSection(section);
    if (!span) {
        lines_ << OnOneLine('[' + section + ']') << line;
        return;
    }
    // Blank lines and comments at a section's end lead into the next section.
    qsizetype last = span->end - 1;
    // With the header at 2, an entry at 3 and a blank at 4, this stops at 3 and the new line goes
    // in at 4. Without entries it stops at the header.
    while (last > span->header && !NameOf(lines_[last]))
        --last;
    lines_.insert(last + 1, line);
}

QStringList IniFile::Sections() const {
    QStringList sections;
    for (const QString& line : lines_) {
        if (const auto section = SectionOf(line))
            sections << section->toString();
    }
    return sections;
}

QStringList IniFile::Names(const QString& section) const {
    QStringList names;
    if (const auto span = FindSection(section)) {
        for (qsizetype line = span->header + 1; line < span->end; ++line) {
            if (const auto name = NameOf(lines_[line]))
                names << name->toString();
        }
    }
    return names;
}

void IniFile::DeleteValue(const QString& section, const QString& name) {
    if (const auto entry = FindEntry(section, name))
        lines_.removeAt(*entry);
}

void IniFile::EraseSection(const QString& section) {
    if (const auto span = FindSection(section))
        lines_.remove(span->header, span->end - span->header);
}

void IniFile::Save() const {
    WriteLines(path_, lines_);
}

}  // namespace korvel
