// Where the user's exports go, and where an import looks for them.
#pragma once

#include "core/folders.h"
#include "platform/system/files.h"

namespace korvel {

/// The documents that follow the user from computer to computer.
inline QString CloudDocuments(const Folders& folders) {
    return folders.homeFolder + "OneDrive\\Documents\\";
}

inline QString LocalDocuments(const Folders& folders) {
    return folders.homeFolder + "Documents\\";
}

inline QString DocumentsInUse(const Folders& folders) {
    return FolderExists(CloudDocuments(folders)) ? CloudDocuments(folders) : LocalDocuments(folders);
}

}  // namespace korvel
