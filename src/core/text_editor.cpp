#include "core/text_editor.h"

#include "core/context.h"
#include "core/folders.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"

namespace korvel {

bool OpenInScrivlet(const Context& context, const QString& path) {
    const QString scrivlet = context.folders.exeFolder + "Scrivlet.exe";
    if (FileExists(scrivlet) && context.launcher.Start({scrivlet, {LocalPath(path)}}) == LaunchStatus::Started)
        return true;
    return context.launcher.Open(path) == LaunchStatus::Started;
}

}  // namespace korvel
