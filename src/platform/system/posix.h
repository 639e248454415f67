// What this folder's own sources share in talking to the operating system.
#pragma once

#include <QFile>
#include <QStringList>

#include "platform/system/paths.h"

namespace korvel {

inline QByteArray NativePath(const QString& path) {
    return QFile::encodeName(LocalPath(path));
}

/// The operating system's words for the last failure.
QString LastSystemError();

/// Every name in a local folder but "." and "..", in no order.
QStringList EntriesOfFolder(const QString& localFolder);

/// Writes all of it, or answers false with the reason in `errno`.
bool WriteAll(int descriptor, QByteArrayView bytes);

}  // namespace korvel
