#include "core/text_editor.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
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

void TellWrittenFiles(const Context& context, const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths)
        shown << ShownPath(path);
    const QString folder = ExtractPathPart(paths.front());
    const QString text = (paths.size() == 1 ? "File: \r\n" : "Files: \r\n") + shown.join("\r\n") +
                         (paths.size() == 1 ? "\r\nhas been created" : "\r\nhave been created") +
                         "\r\n\r\nOpen the folder " + ShownPath(ExcludeTrailingBackslash(folder)) + "?";
    if (MessageBoxTop(context.prompts, text, "FILE CREATED", Buttons::YesNo, BoxIcon::Information) == Answer::Yes)
        context.launcher.Open(folder);
}

}  // namespace

void TellWrittenFile(const Context& context, const QString& path) {
    if (QStringList* gathered = context.output.writtenFiles) {
        if (!gathered->contains(path))
            gathered->append(path);
        return;
    }
    ShowInfo(context.prompts, "File: \r\n" + ShownPath(path) + "\r\nhas been created", "FILE CREATED");
}

void ShowWrittenFile(const Context& context, const QString& path) {
    if (context.launcher.Open(path) != LaunchStatus::Started)
        TellWrittenFile(context, path);
}

void ShowWrittenText(const Context& context, const QString& path) {
    if (!OpenInScrivlet(context, path))
        TellWrittenFile(context, path);
}

WrittenFilesNotice::WrittenFilesNotice(const Context& context)
    : context_(context), outer_(std::exchange(context.output.writtenFiles, &files_)) {}

WrittenFilesNotice::~WrittenFilesNotice() {
    context_.output.writtenFiles = outer_;
}

void WrittenFilesNotice::Tell() {
    context_.output.writtenFiles = outer_;
    if (!files_.isEmpty())
        TellWrittenFiles(context_, std::exchange(files_, {}));
}

}  // namespace korvel
