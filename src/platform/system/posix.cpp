/*
 * Wraps a few system calls for folder listing, writing and error texts. Failures are reported
 * through errno, except that a folder that cannot be opened gives an empty list.
 */
#include "platform/system/posix.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/write_faults.h"

namespace korvel {

QString LastSystemError() {
    return qt_error_string(errno);
}

QStringList EntriesOfFolder(const QString& localFolder) {
    QStringList names;
    DIR* folder = opendir(QFile::encodeName(localFolder));
    if (!folder)
        return names;
    while (const dirent* entry = readdir(folder)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names << QFile::decodeName(entry->d_name);
    }
    closedir(folder);
    return names;
}

bool WriteAll(int descriptor, QByteArrayView bytes) {
    if (WriteFaults::Strikes()) {
        errno = ENOSPC;
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        // A short write leaves the rest for the next round: 4 of 10 bytes written leaves 6. After
        // an interrupted call -1 becomes 0, and the same bytes are tried again.
        bytes = bytes.sliced(std::max<ssize_t>(written, 0));
    }
    return true;
}

}  // namespace korvel
