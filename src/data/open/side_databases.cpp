/*
 * Opens the alternate abbreviations and keeps them open in `db.Files()`, while a translation file
 * is only checked, repaired and upgraded, then left closed for the caller. Both compare the file's
 * version with that of a file in the data folder and upgrade when it is lower.
 */
#include "data/open/side_databases.h"

#include "core/context.h"
#include "core/folders.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/own_file.h"
#include "data/open/repair.h"
#include "data/open/working_copy.h"
#include "data/upgrade/upgrades.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// May throw halfway with some members already set; `OpenAbbrAlt` then closes what was opened.
void ConnectAbbrAlt(const TModDB& db, const QString& path) {
    const Context& context = db.context;
    Databases& open = db.Files();
    // Zero stands for not read yet, so the template is normally opened only once.
    if (open.abbrAltTemplateVersion == 0)
        open.abbrAltTemplateVersion = SystemNumberOf(context.folders.dataFolder + "AbbrAltInit.mdb", "DBVersion");
    ConvertIfAccess(context.prompts, path);
    if (SystemNumberOf(path, "DBVersion") < open.abbrAltTemplateVersion)
        UpdateAbbrAlt(context, path);

    // Opened only now, because the upgrade above works on the file by its path.
    open.abbrAlt = std::make_unique<Connection>(path);
    open.abbrAltRows = KeptTable(*open.abbrAlt, "SELECT * FROM Abbr ORDER BY Abbr", "Abbr");
    context.folders.abbrAltFolder = ExtractPathPart(path);
    open.abbrAltFileName = ExtractNamePart(path);
}

/// Nothing when the file cannot be used.
std::optional<int> TranslationVersion(const Context& context, const QString& path) {
    // The connection is a temporary and closes once the number is read, which leaves the file free
    // for a repair or upgrade. A missing version counts as 0.
    const auto read = [&] { return SystemNumber(*OpenOwnFile(context.prompts, path), "Version", 0); };
    ClearReadOnly(path);
    try {
        return read();
    } catch (const ConversionDeclined&) {
        return std::nullopt;
    } catch (const Error&) {
        if (RepairDatabase(context, path))
            return read();
    }
    ShowInfo(context.prompts,
             "The " + context.folders.htjFileName + " file can not be opened and may be corrupted and unrepairable.",
             "BAD FILE");
    return std::nullopt;
}

}  // namespace

// The previous file is closed first, so after any failure no alternate abbreviations are open.
void OpenAbbrAlt(const TModDB& db, const QString& path) {
    CloseAbbrAlt(db);
    if (!FileExists(path)) {
        ShowInfo(db.context.prompts, "Could not find Abbr Alt file: " + ShownPath(path) + '.', "File Not Found");
        return;
    }
    try {
        ConnectAbbrAlt(db, path);
    } catch (const Error&) {
        CloseAbbrAlt(db);
        ShowInfo(db.context.prompts, "Unable to use Abbr Alt file: " + ShownPath(path) + '.', "Problem");
    }
}

void CloseAbbrAlt(const TModDB& db) {
    db.Files().abbrAltRows = {};
    db.Files().abbrAlt.reset();
}

bool OpenTranslationDatabase(const Context& context, const QString& path) {
    const QString master = context.folders.dataFolder + "Korvel.htj";
    // The master is what others are measured against, so it needs no check against itself.
    if (path.compare(master, Qt::CaseInsensitive) == 0)
        return true;
    if (!FileExists(master)) {
        ShowInfo(context.prompts, "Can not find file: " + ShownPath(master), "PROBLEM");
        return false;
    }
    try {
        const int masterVersion = SystemNumberOf(master, "Version");
        const std::optional<int> version = TranslationVersion(context, path);
        // With a master at 4, a file at 4 or 5 passes at once, and one at 3 passes only if the
        // upgrade succeeds. No version means false.
        return version && (*version >= masterVersion || UpdateTranslationDatabase(context, path, master));
    } catch (const Error&) {
        return false;
    }
}

}  // namespace korvel
