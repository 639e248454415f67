#include "platform/system/file_users.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSysInfo>
#include <tuple>

#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/posix.h"

namespace korvel {
namespace {

constexpr int kEntrySize = 128;
constexpr int kMostEntries = 256;
// Past the text, as a file holds it: a locked byte keeps nobody from reading the names.
constexpr off_t kFirstEntryLock = 0x40000000 + 2000;

struct flock EntryLock(short type, int entry) {
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = kFirstEntryLock + entry, .l_len = 1};
}

/// The computer and the process, which tell this process's own entries from another's of the same user.
QByteArray ThisProcess() {
    return (QSysInfo::machineHostName() + ':' + QString::number(getpid())).toUtf8();
}

/// A line of its own in the register, so that the register reads as a text: the name, a tab, the process.
QByteArray EntryText(const QString& who) {
    QByteArray text = who.toUtf8().left(kEntrySize - 64) + '\t' + ThisProcess().left(60);
    return text.leftJustified(kEntrySize - 2, ' ') + "\r\n";
}

/// Whoever may write the shared file must be able to enter himself, whatever this account's umask made of the
/// register: its maker gives it the file's group and permissions, as only he may.
void ShareLike(int descriptor, const QString& sharedFile) {
    struct stat shared, own;
    if (stat(NativePath(sharedFile), &shared) != 0 || fstat(descriptor, &own) != 0 || own.st_uid != geteuid())
        return;
    if (own.st_gid != shared.st_gid)
        std::ignore = fchown(descriptor, static_cast<uid_t>(-1), shared.st_gid);
    fchmod(descriptor, shared.st_mode & 0666);
}

bool IsSameFile(int descriptor, const QByteArray& native) {
    struct stat opened, named;
    return fstat(descriptor, &opened) == 0 && stat(native, &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

struct FileUse::Entry {
    ~Entry() {
        pwrite(descriptor, QByteArray(kEntrySize - 2, ' ').constData(), kEntrySize - 2, off_t{entry} * kEntrySize);
        close(descriptor);
        hold = {};
        // Refused while anybody else is still entered.
        DeleteFile(path);
    }

    QString path;
    int descriptor = -1;
    int entry = -1;
    FileHold hold;
};

FileUse::FileUse(const QString& registerPath, const QString& who, const QString& sharedFile) {
    const QByteArray native = NativePath(registerPath);
    const QByteArray text = EntryText(who);
    // The last user may be deleting the register as we open it; then we start a new one.
    for (int attempt = 0; attempt < 3 && !entry_; ++attempt) {
        const int descriptor = open(native, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0)
            return;
        ShareLike(descriptor, sharedFile);
        int place = 0;
        for (struct flock lock = EntryLock(F_WRLCK, place); fcntl(descriptor, F_OFD_SETLK, &lock) != 0;
             lock = EntryLock(F_WRLCK, ++place)) {
            if (place == kMostEntries - 1) {
                close(descriptor);
                return;
            }
        }
        FileHold hold(registerPath);
        if (!IsSameFile(descriptor, native) ||
            pwrite(descriptor, text.constData(), text.size(), off_t{place} * kEntrySize) != text.size()) {
            close(descriptor);
            continue;
        }
        entry_.reset(new Entry{registerPath, descriptor, place, std::move(hold)});
    }
}

FileUse::FileUse() = default;
FileUse::~FileUse() = default;
FileUse::FileUse(FileUse&&) noexcept = default;
FileUse& FileUse::operator=(FileUse&&) noexcept = default;

QStringList OtherFileUsers(const QString& registerPath) {
    const int descriptor = open(NativePath(registerPath), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QByteArray bytes(kEntrySize * kMostEntries, '\0');
    bytes.truncate(std::max<ssize_t>(pread(descriptor, bytes.data(), bytes.size(), 0), 0));
    QStringList users;
    for (int place = 0; place * kEntrySize < bytes.size(); ++place) {
        const QString text = QString::fromUtf8(bytes.mid(place * kEntrySize, kEntrySize)).trimmed();
        struct flock lock = EntryLock(F_WRLCK, place);
        // An entry whose lock has gone was left by a process that has ended.
        if (text.isEmpty() || fcntl(descriptor, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK)
            continue;
        if (text.section('\t', 1).toUtf8() != ThisProcess())
            users << text.section('\t', 0, 0);
    }
    close(descriptor);
    return users;
}

}  // namespace korvel
