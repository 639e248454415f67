// How the database layer's errors name a file.
#pragma once

#include "platform/db/errors.h"
#include "platform/system/shown_paths.h"

namespace korvel {

/// `Failure` with `text`, the file and `more`. Every error of this layer that names a file is made here: its text is
/// read in message boxes, where the user knows the file by the desktop's name for it, not by the stored one.
template <typename Failure>
Failure AboutFile(const QString& text, const QString& path, const QString& more = {}) {
    return Failure(text + ShownPath(path) + more);
}

}  // namespace korvel
