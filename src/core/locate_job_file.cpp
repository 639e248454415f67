#include "core/locate_job_file.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"

namespace korvel {
namespace {

QString StartingFolder(const Context& context, const QString& folder) {
    const QString& root = context.preferences.networkName;
    if (!root.isEmpty() && FolderExists(root))
        return IncludeTrailingBackslash(root) + folder.mid(3);
    return folder.size() < 2 ? context.folders.userDataFolder : folder;
}

/// What is left of `chosen` without the part that it has in common with `stored`, whatever the case of either.
QString RootOf(QString chosen, QString stored) {
    // A job in the drive's own root would match at the share's first backslash.
    if (const auto at = chosen.indexOf(stored, 0, Qt::CaseInsensitive); at >= 0 && stored.size() > 1)
        return chosen.left(at + 1);
    while (!stored.isEmpty() && chosen.endsWith(stored.back(), Qt::CaseInsensitive)) {
        chosen.chop(1);
        stored.chop(1);
    }
    return chosen;
}

}  // namespace

void LocateJobFile(const Context& context, const QString& path, const QString& start) {
    const QString name = ExtractNamePart(path);
    const QString folder = ExtractPathPart(path);
    const auto picked =
        context.prompts.ChooseFile({.caption = "Locate: " + name,
                                    .path = start.isEmpty() ? StartingFolder(context, folder) : start,
                                    .filter = "JOB File: " + name + " (" + QString(name).replace(' ', '?') + ");;" +
                                              context.program.appTitle + " Files (*.job)"});
    const QString chosen = ExtractPathPart(picked.value_or(QString()));
    if (!IsUncPath(chosen) || !FolderExists(chosen))
        return;
    if (const QString root = RootOf(chosen, folder.mid(2)); FolderExists(root))
        context.preferences.networkName = IncludeTrailingBackslash(root);
}

}  // namespace korvel
