/*
 * Keeps settings in memory as sections of names and values, and brings them to disk only in
 * `Flush`. `Store` holds two copies: `saved`, as the file was last read or written here, and
 * `current`, which lookups and changes work on. `Flush` reads the file again, applies the
 * difference between the two copies to it and writes the result, so that several instances can
 * share one file.
 */
#include "platform/system/settings.h"

#include <QStandardPaths>

#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

// Keys that differ only in case are one entry, which keeps the spelling it was first added with.
struct IgnoringCase {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
using Section = std::map<QString, QString, IgnoringCase>;
using Content = std::map<QString, Section, IgnoringCase>;

// The file is UTF-8 in the shape of an INI file, so that it can be edited by hand. What would break
// that shape is written as "%" and two hexadecimal digits.
QByteArray Escaped(const QString& text, QByteArrayView reserved = "") {
    QByteArray escaped;
    for (const char c : text.toUtf8()) {
        // The escape sign is escaped too, so "5%" is stored as "5%25" and comes back whole.
        if (c == '%' || c == '\r' || c == '\n' || reserved.contains(c))
            escaped += '%' + QByteArray(1, c).toHex();
        else
            escaped += c;
    }
    return escaped;
}

QString Unescaped(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

Content ReadContent(const QString& path) {
    Content content;
    if (!FileExists(path))
        return content;
    QString section;
    // The first "=" divides a line, so a value may hold more of them. A line that is neither a
    // section nor a value is skipped, and a repeated name takes the last value.
    for (const QString& line : SplitLines(QString::fromUtf8(ReadFileBytes(path)))) {
        if (line.startsWith('[') && line.endsWith(']'))
            section = Unescaped(line.sliced(1).chopped(1));
        else if (const qsizetype equals = line.indexOf('='); equals >= 0)
            content[section][Unescaped(line.left(equals))] = Unescaped(line.mid(equals + 1));
    }
    return content;
}

void WriteContent(const QString& path, const Content& content) {
    QByteArray bytes;
    for (const auto& [section, values] : content) {
        bytes += '[' + Escaped(section) + "]\n";
        // Names also reserve "=" and "[": a name "[a" with the value "b]" would otherwise give the
        // line "[a=b]", which reads as a section.
        for (const auto& [name, value] : values)
            bytes += Escaped(name, "=[") + '=' + Escaped(value) + '\n';
        bytes += '\n';
    }
    MakeFolder(ExtractPathPart(path));
    WriteFileBytes(path, bytes);
}

const QString* ValueIn(const Content& content, const QString& section, const QString& name) {
    const auto values = content.find(section);
    if (values == content.end())
        return nullptr;
    const auto value = values->second.find(name);
    return value == values->second.end() ? nullptr : &value->second;
}

void Remove(Content& content, const QString& section, const QString& name) {
    // This adds the section when it is missing, and the check for emptiness then takes it away
    // again, so no empty section stays behind.
    content[section].erase(name);
    if (content[section].empty())
        content.erase(section);
}

/// `onDisk` with whatever differs between `before` and `now`.
Content Merged(Content onDisk, const Content& before, const Content& now) {
    // A value changed here wins over the disk, and one untouched here keeps what the disk has.
    // With a=1, b=2 before, a=1, b=3 now and a=5, b=2 on disk, the result is a=5, b=3.
    for (const auto& [section, values] : before) {
        for (const auto& [name, value] : values) {
            if (!ValueIn(now, section, name))
                Remove(onDisk, section, name);
        }
    }
    for (const auto& [section, values] : now) {
        for (const auto& [name, value] : values) {
            if (const QString* old = ValueIn(before, section, name); !old || *old != value)
                onDisk[section][name] = value;
        }
    }
    return onDisk;
}

template <class Map>
QStringList KeysOf(const Map& map) {
    QStringList keys;
    for (const auto& entry : map)
        keys << entry.first;
    return keys;
}

}  // namespace

struct Settings::Store {
    QString path;
    Content saved;
    Content current;
    bool touched = false;
};

Settings::Settings(const QString& path) : store_(std::make_unique<Store>(Store{path})) {
    try {
        // Should reading throw, both copies stay empty, so a later `Flush` that can read the file
        // adds only what was written since.
        store_->current = store_->saved = ReadContent(path);
    } catch (const FileError&) {
        // The program runs on its defaults, and `Flush` does not replace a file that it cannot read.
    }
}

Settings::~Settings() {
    Flush();
}

std::optional<QString> Settings::Find(const QString& section, const QString& name) const {
    const QString* value = ValueIn(store_->current, section, name);
    return value ? std::optional(*value) : std::nullopt;
}

void Settings::WriteString(const QString& section, const QString& name, const QString& value) {
    store_->current[section][name] = value;
    store_->touched = true;
}

QStringList Settings::Sections() const {
    return KeysOf(store_->current);
}

QStringList Settings::Names(const QString& section) const {
    const auto values = store_->current.find(section);
    return values == store_->current.end() ? QStringList() : KeysOf(values->second);
}

void Settings::DeleteValue(const QString& section, const QString& name) {
    Remove(store_->current, section, name);
    store_->touched = true;
}

void Settings::EraseSection(const QString& section) {
    // `Flush` takes the names that `saved` has out of the file one by one; those that another
    // instance added to the section meanwhile stay.
    store_->current.erase(section);
    store_->touched = true;
}

bool Settings::Flush() {
    Store& store = *store_;
    // `touched` spares an idle call the comparison; the comparison spares a write when values were
    // set back to what they were.
    if (store.touched && store.current != store.saved) {
        try {
            const Content merged = Merged(ReadContent(store.path), store.saved, store.current);
            WriteContent(store.path, merged);
            store.current = store.saved = merged;
        } catch (const FileError&) {
            // `touched` stays set and both copies stay as they were, so the next call tries again.
            return false;
        }
    }
    store.touched = false;
    return true;
}

QString SettingsPath(const QString& root) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return StoredDrivePath(folder + "/korvel/" + root + ".conf");
}

}  // namespace korvel
