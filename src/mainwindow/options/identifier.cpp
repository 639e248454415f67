/*
 * Keeps a caption and its two colours in "IDname.ini" in the data folder. Reading and saving share
 * one table of keys, and the question for a new text reads, changes the caption and saves.
 */
#include "mainwindow/options/identifier.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/options/option_table.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

QString PathOfIdentifier(const Context& context) {
    return context.folders.dataFolder + "IDname.ini";
}

// The table points into `identifier`, which must outlive it.
OptionTable TableOf(Identifier& identifier) {
    return {"ID",
            {{"Caption", &identifier.caption},
             {"FontColor", &identifier.fontColor},
             {"BackgroundColor", &identifier.backgroundColor}}};
}

}  // namespace

Identifier ReadIdentifier(const Context& context) {
    Identifier identifier;
    TableOf(identifier).Read(IniFile(PathOfIdentifier(context)));
    return identifier;
}

void SaveIdentifier(const Context& context, const Identifier& identifier) {
    const QString path = PathOfIdentifier(context);
    try {
        // Comes before the save, which a read-only file would refuse.
        ClearReadOnly(path);
        IniFile file(path);
        // The table needs fields it may write to, so it is given a copy of the const argument.
        Identifier saved = identifier;
        TableOf(saved).Write(file);
        file.Save();
    } catch (const Error&) {
        ShowInfo(context.prompts, ShownPath(path) + "\r\nwas not able to be successfully created.", "File Error");
    }
}

void AskIdentifierText(const Context& context) {
    // Read first so that the colours survive a change of text.
    Identifier identifier = ReadIdentifier(context);
    const auto answer = context.prompts.Input({"Enter identifier text", "Identifier Name", identifier.caption});
    // Cancelling and entering only blanks both give an empty caption, and the saved one then
    // stays.
    identifier.caption = answer.value_or(QString()).trimmed();
    if (!identifier.caption.isEmpty())
        SaveIdentifier(context, identifier);
}

}  // namespace korvel
