#include "platform/system/file_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "platform/system/posix.h"

namespace korvel {
namespace {

// On the page that SQLite sets aside for locks, past the bytes that it uses: some file servers refuse
// to write a locked byte, and this one is never written.
constexpr off_t kMarkedByte = 0x40000000 + 1000;

struct flock MarkedByte(short type) {
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = kMarkedByte, .l_len = 1};
}

}  // namespace

/// A read lock on one byte. The holders in one process share it, so the file is closed only after the last.
struct FileHold::Mark {
    explicit Mark(const QByteArray& nativePath) : descriptor(open(nativePath, O_RDONLY | O_CLOEXEC)) {
        auto lock = MarkedByte(F_RDLCK);
        fcntl(descriptor, F_OFD_SETLK, &lock);
    }
    ~Mark() { close(descriptor); }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

    int descriptor;
};

FileHold::FileHold(const QString& path) {
    static std::mutex mutex;
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Mark>> marks;

    const QByteArray native = NativePath(path);
    struct stat status;
    if (stat(native, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const std::lock_guard lock(mutex);
    std::erase_if(marks, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Mark>& known = marks[{status.st_dev, status.st_ino}];
    mark_ = known.lock();
    if (!mark_)
        known = mark_ = std::make_shared<Mark>(native);
}

bool FileHold::IsShared() const {
    if (!mark_)
        return false;
    auto lock = MarkedByte(F_WRLCK);
    return mark_.use_count() > 1 || (fcntl(mark_->descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK);
}

QByteArray FileHold::FirstBytes(int count) const {
    QByteArray bytes(count, '\0');
    bytes.truncate(mark_ ? std::max<ssize_t>(pread(mark_->descriptor, bytes.data(), count, 0), 0) : 0);
    return bytes;
}

bool IsFileHeld(const QString& path) {
    return FileHold(path).IsShared();
}

}  // namespace korvel
