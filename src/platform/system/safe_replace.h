// The one way a file is replaced: written beside its target, checked, then renamed over it.
// Whatever fails, and whenever the process dies, the target holds its old content or all of the new.
// Failures throw `FileError`; a target that is held open is refused.
#pragma once

#include "platform/system/file_hold.h"
#include "platform/system/files.h"

namespace korvel {

/// A file on its way to a target. Unless it is committed, it vanishes; and should the process die meanwhile,
/// the first of a later run into that folder clears it away.
class PendingFile {
public:
    explicit PendingFile(const QString& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void Write(QByteArrayView bytes);
    /// The local name of the (at first empty) file, for a library that does its own writing.
    const QString& Path() const { return temporary_; }
    void Commit();

private:
    QString target_;
    QString localTarget_;
    QString temporary_;
    FileHold hold_;  ///< Tells whoever clears a folder that it is being written.
    int descriptor_ = -1;
    bool committed_ = false;
};

/// Deletes what killed processes left of their pending files in the folder, unless somebody holds it.
void ClearPendingLeftovers(const QString& folder);

void WriteFileBytes(const QString& path, QByteArrayView bytes);
/// The copy is writable and bears the time of copying. A source that is the target is refused.
void CopyFileSafely(const QString& source, const QString& target);
/// Renames, or copies and deletes when the target is on another disk. An existing target is replaced.
void MoveFileSafely(const QString& source, const QString& target);

}  // namespace korvel
