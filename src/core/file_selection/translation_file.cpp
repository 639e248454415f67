#include "core/file_selection/translation_file.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "platform/system/settings.h"

namespace korvel {

bool ChooseTranslationFile(const Context& context, ImportMode mode) {
    const bool isHtj = mode == ImportMode::HTJselect;
    const QString kind = isHtj ? "HTJ" : "STJ";
    if (context.windows.Open(SelectFile{.mode = mode, .caption = kind + " Selection"}).answer != Answer::Ok)
        return false;
    const Folders& folders = context.folders;
    context.settings.WriteString(kind + "Settings", kind + "File", isHtj ? folders.htjFileName : folders.stjFileName);
    context.settings.WriteString(kind + "Settings", kind + "Dir", isHtj ? folders.htjFolder : folders.stjFolder);
    return true;
}

}  // namespace korvel
