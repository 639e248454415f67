#include "platform/system/safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <mutex>
#include <set>

#include "platform/system/file_access.h"
#include "platform/system/file_hold.h"
#include "platform/system/posix.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

constexpr qsizetype kCopyBlock = 256 * 1024;
/// However often other runs clear the folder meanwhile, one of them leaves a new pending file alone long enough.
constexpr int kMakingAttempts = 100;

/// A link stays a link: it is the file behind it that is replaced.
QString FileBehind(const QString& path) {
    const QString local = LocalPath(path);
    const QFileInfo info(local);
    return info.isSymLink() ? info.symLinkTarget() : local;
}

bool Synchronize(const QString& local) {
    const int descriptor = open(QFile::encodeName(local), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Some network file systems cannot be asked; closing the file has then done all that can be done.
    const bool done = fsync(descriptor) == 0 || errno == EINVAL;
    return close(descriptor) == 0 && done;
}

void RefuseIfHeld(const QString& path) {
    if (IsFileHeld(path))
        throw FileError(FileStep::Replace, path, "It is in use.");
}

void RefuseIfSame(const QString& source, const QString& target) {
    if (IsSameFile(source, target))
        throw FileError(FileStep::Replace, target, "It is its own source.");
}

bool Rename(const QString& from, const QString& to) {
    if (WriteFaults::Strikes()) {
        errno = ENOSPC;
        return false;
    }
    if (rename(QFile::encodeName(from), QFile::encodeName(to)) != 0)
        return false;
    if (rename(QFile::encodeName(JournalOf(from)), QFile::encodeName(JournalOf(to))) != 0)
        unlink(QFile::encodeName(JournalOf(to)));
    Synchronize(ExtractPathPart(to) + '.');
    return true;
}

QString TemporaryBeside(const QString& localTarget) {
    return ExtractPathPart(localTarget) + '~' + QString::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
}

/// A killed process's pending files may be as large as the files it was writing: a run clears them away from
/// each folder that it writes to, the first time it does.
void ClearLeftoversOnce(const QString& localFolder) {
    static std::mutex mutex;
    static std::set<QString> cleared;
    {
        const std::lock_guard lock(mutex);
        if (!cleared.insert(localFolder).second)
            return;
    }
    ClearPendingLeftovers(localFolder);
}

}  // namespace

// Whoever could use the old file, on a folder shared by the branch, can use the new one.
void InheritAccess(const QString& localFrom, const QString& localTo) {
    struct stat status;
    if (stat(QFile::encodeName(localFrom), &status) != 0)
        return;
    std::ignore = chown(QFile::encodeName(localTo), static_cast<uid_t>(-1), status.st_gid);
    chmod(QFile::encodeName(localTo), (status.st_mode & 0777) | S_IWUSR);
}

PendingFile::PendingFile(const QString& target)
    : target_(target), localTarget_(FileBehind(target)), temporary_(TemporaryBeside(localTarget_)) {
    if (ExtractNamePart(target).isEmpty())
        throw FileError(FileStep::Create, target, "It has no name.");
    ClearLeftoversOnce(ExtractPathPart(localTarget_));
    // Another run clearing this folder takes a pending file that nobody holds: the file is made under a name of its
    // own, held, and only then given its pending name. Should the clearing take it before it was held, it is
    // made again.
    for (int attempt = 1;; ++attempt) {
        const QString making = temporary_.chopped(4) + ".new";
        descriptor_ = open(QFile::encodeName(making), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0)
            throw FileError(FileStep::Create, target_, LastSystemError());
        hold_ = FileHold(making);
        if (rename(QFile::encodeName(making), QFile::encodeName(temporary_)) == 0)
            return;
        const bool cleared = errno == ENOENT;
        const QString reason = LastSystemError();
        hold_ = {};
        close(std::exchange(descriptor_, -1));
        unlink(QFile::encodeName(making));
        if (!cleared || attempt == kMakingAttempts)
            throw FileError(FileStep::Create, target_, reason);
        temporary_ = TemporaryBeside(localTarget_);
    }
}

PendingFile::~PendingFile() {
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_)
        unlink(QFile::encodeName(temporary_));
}

void PendingFile::Write(QByteArrayView bytes) {
    if (WriteAll(descriptor_, bytes))
        return;
    const QString reason = LastSystemError();
    // With a piece missing it must never be committed.
    close(std::exchange(descriptor_, -1));
    throw FileError(FileStep::Write, target_, reason);
}

void PendingFile::Commit() {
    if (close(std::exchange(descriptor_, -1)) != 0 || !Synchronize(temporary_))
        throw FileError(FileStep::Close, target_, LastSystemError());
    RefuseIfHeld(target_);
    InheritAccess(localTarget_, temporary_);
    const bool renamed = Rename(temporary_, localTarget_);
    // Let go of it only now: under its new name it is the target, which others may hold.
    hold_ = {};
    if (!renamed)
        throw FileError(FileStep::Replace, target_, LastSystemError());
    committed_ = true;
}

void ClearPendingLeftovers(const QString& folder) {
    static const QRegularExpression kOurs(R"(^~[0-9a-z]{1,13}\.(tmp(-journal)?|new)$)");
    QString local = LocalPath(folder);
    if (!local.endsWith('/'))
        local += '/';
    for (const QString& name :
         QDir(local).entryList({"~*.tmp", "~*.tmp-journal", "~*.new"}, QDir::Files | QDir::Hidden)) {
        if (!kOurs.match(name).hasMatch())
            continue;
        // A journal goes with its file, and only when nobody is writing that.
        if (!IsFileHeld(local + name.section('-', 0, 0)))
            unlink(QFile::encodeName(local + name));
    }
}

void WriteFileBytes(const QString& path, QByteArrayView bytes) {
    PendingFile file(path);
    file.Write(bytes);
    file.Commit();
}

void CopyFileSafely(const QString& source, const QString& target) {
    RefuseIfSame(source, target);
    QFile input(LocalPath(source));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(FileStep::Open, source, input.errorString());
    PendingFile copy(target);
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    while (const qint64 count = input.read(block.data(), block.size())) {
        if (count < 0)
            throw FileError(FileStep::Read, source, input.errorString());
        copy.Write({block.constData(), count});
    }
    if (input.permissions() & QFile::ExeOwner)
        QFile::setPermissions(copy.Path(), input.permissions() | QFile::WriteOwner);
    copy.Commit();
}

void MoveFileSafely(const QString& source, const QString& target) {
    RefuseIfSame(source, target);
    if (!FileExists(source))
        throw FileError(FileStep::Open, source, qt_error_string(ENOENT));
    RefuseIfHeld(source);
    RefuseIfHeld(target);
    if (Rename(LocalPath(source), FileBehind(target)))
        return;
    if (errno != EXDEV)
        throw FileError(FileStep::Replace, target, LastSystemError());
    CopyFileSafely(source, target);
    if (FileExists(JournalOf(source)))
        CopyFileSafely(JournalOf(source), JournalOf(LocalPath(target)));
    SetFileChangeTime(target, GetFileChangeTime(source));
    if (!DeleteFile(source))
        throw FileError(FileStep::Replace, source, "It was copied, but could not be deleted.");
}

}  // namespace korvel
