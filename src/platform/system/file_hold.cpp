#include "platform/system/file_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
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

namespace {

/// The marks of this process, by file, so that its holders of one file share one.
struct Marks {
    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, std::weak_ptr<void>> known;
} marks;

}  // namespace

FileHold::FileHold(const QString& path) {
    const QByteArray native = NativePath(path);
    struct stat status;
    if (stat(native, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const std::lock_guard lock(marks.mutex);
    std::erase_if(marks.known, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<void>& known = marks.known[{status.st_dev, status.st_ino}];
    mark_ = std::static_pointer_cast<Mark>(known.lock());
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

// Asking holds nothing, not even for a moment: another run about to replace the file would take that moment's
// hold for somebody's and refuse.
bool IsFileHeld(const QString& path) {
    const QByteArray native = NativePath(path);
    struct stat status;
    if (stat(native, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    {
        const std::lock_guard lock(marks.mutex);
        const auto known = marks.known.find({status.st_dev, status.st_ino});
        if (known != marks.known.end() && !known->second.expired())
            return true;
    }
    const int descriptor = open(native, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    auto lock = MarkedByte(F_WRLCK);
    const bool held = fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(descriptor);
    return held;
}

}  // namespace korvel
