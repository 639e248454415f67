// The main window's menus: every command, and who may see it.
#pragma once

#include "platform/ui/menus.h"

namespace korvel {

class TfrmMain;

MenuItems MainMenus(TfrmMain& window);
/// For a right click in the list of jobs.
MenuItems FileListMenu(TfrmMain& window);

}  // namespace korvel
