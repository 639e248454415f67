#include "core/text_editor.h"

#include "core/context.h"
#include "core/folders.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {

bool OpenInScrivlet(const Context& context, const QString& path) {
    const QString scrivlet = context.folders.exeFolder + "Scrivlet.exe";
    if (FileExists(scrivlet) && context.launcher.Start({scrivlet, {LocalPath(path)}}) == LaunchStatus::Started)
        return true;
    return context.launcher.Open(path) == LaunchStatus::Started;
}

namespace {

void TellWritten(const Context& context, const QString& path) {
    ShowInfo(context.prompts, "File: \r\n" + ShownPath(path) + "\r\nhas been created", "FILE CREATED");
}

}  // namespace

void ShowWrittenFile(const Context& context, const QString& path) {
    if (context.launcher.Open(path) != LaunchStatus::Started)
        TellWritten(context, path);
}

void ShowWrittenText(const Context& context, const QString& path) {
    if (!OpenInScrivlet(context, path))
        TellWritten(context, path);
}

}  // namespace korvel
