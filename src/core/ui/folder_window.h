// The program's one dialog for choosing a folder, and the one for changing a portion of a folder name.
#pragma once

#include <functional>

#include "core/requests/choose_folder.h"

namespace korvel {

class Connection;
struct Context;

/// What the chooser needs of the databases.
struct FolderWindowData {
    Connection* locFolders = nullptr;  ///< Null when the installation has no well-known folders.
    std::function<void()> removeOverrides = {};
};

ChooseFolder::Result ShowFolderWindow(const Context& context, const ChooseFolder& request,
                                      const FolderWindowData& data = {});
AskFolderChange::Result ShowFolderChangeWindow(const Context& context, const AskFolderChange& request);

}  // namespace korvel
