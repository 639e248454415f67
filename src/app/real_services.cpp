/*
 * Connects the settings to the rest of the machine's services: path mappings are read from them at
 * the start, and changes are flushed when idle and at the end.
 */
#include "app/real_services.h"

#include <QDir>

#include "platform/system/paths.h"
#include "platform/system/system_info.h"

namespace korvel {

RealServices::RealServices() {
    SetPathMappings(ReadPathMappings(settings));
    pump.onQuiet = [this] { settings.Flush(); };
}

RealServices::~RealServices() {
    settings.Flush();
}

MachineFolders FoldersOfThisMachine() {
    return {.exe = ProgramFolder(),
            .temp = TempFolder(),
            .localAppData = LocalAppDataFolder(),
            .home = IncludeTrailingBackslash(StoredDrivePath(QDir::homePath()))};
}

}  // namespace korvel
