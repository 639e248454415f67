// Marks a file as open, so that nobody here or on another computer deletes, moves or replaces it meanwhile.
#pragma once

#include <QString>
#include <memory>

namespace korvel {

/// Any number may hold one file, and holding keeps no one from reading or writing it.
/// Let it outlive the database connection that it stands for: closing any handle of a file drops the
/// locks that SQLite has on it.
class FileHold {
public:
    FileHold() = default;
    /// Holds nothing when the file cannot be opened.
    explicit FileHold(const QString& path);
    FileHold(FileHold&&) = default;
    FileHold& operator=(FileHold&&) = default;

    /// Someone else holds the file too, in this process or another.
    bool IsShared() const;
    /// Reads the start of the file without opening it again. Empty when nothing is held.
    QByteArray FirstBytes(int count) const;

private:
    struct Mark;
    std::shared_ptr<Mark> mark_;
};

bool IsFileHeld(const QString& path);

}  // namespace korvel
