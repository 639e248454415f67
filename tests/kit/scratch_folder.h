// A folder of a test's own, gone with everything in it when the test ends.
#pragma once

#include <QTemporaryDir>

#include "kit/printers.h"
#include "platform/system/paths.h"

namespace korvel {

/// Names may lead into subfolders ("Jobs\\Mill.job").
class ScratchFolder {
public:
    /// In stored form; without a name, the folder itself with its trailing backslash.
    QString Path(const QString& name = {}) const;
    QString Local(const QString& name = {}) const;

    /// Makes the folders it needs, and returns the file's `Path`.
    QString Write(const QString& name, const QByteArray& bytes = {}) const;
    /// A missing file fails the test.
    QByteArray Read(const QString& name) const;
    bool Has(const QString& name) const;
    QStringList Files(const QString& subfolder = {}) const;

private:
    QTemporaryDir folder_;
};

/// The bytes of a database file with one of its pages, counted from 1, filled with rubbish as a bad disk leaves it.
/// The size of its pages is read from the file.
QByteArray WithPageOverwritten(QByteArray database, int page);

/// Maps shares and drives for its life: `const MappedPaths network({{"\\\\server\\jobs", folder.Local()}});`
class [[nodiscard]] MappedPaths {
public:
    explicit MappedPaths(std::initializer_list<PathMapping> mappings) : previous_(SetPathMappings(mappings)) {}
    ~MappedPaths() { SetPathMappings(previous_); }
    MappedPaths(const MappedPaths&) = delete;
    MappedPaths& operator=(const MappedPaths&) = delete;

private:
    PathMappings previous_;
};

}  // namespace korvel
