/*
 * Creates a user's database from its template and keeps it up to date. A caller refreshes the
 * template if it wants to, calls `Provide` so that the copy exists, and then `Open`, which
 * compares the Version numbers in the two System tables and runs the caller's upgrade when the
 * copy is behind.
 */
#include "data/open/working_copy.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/run_flags.h"
#include "data/open/install_files.h"
#include "data/open/own_file.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {

Row SystemRow(Connection& file) {
    if (auto row = file.QueryFirst("SELECT * FROM System"))
        return *row;
    // For an empty table a row of Nulls is built from the layout, so callers can read columns
    // without asking whether a row exists.
    const LayoutPtr columns = file.TableLayout("System");
    return Row(columns, std::vector<Value>(columns->Count()));
}

// Only SQL errors lead to the fallback; others, such as a damaged file, may still throw.
int SystemNumber(Connection& file, ColumnName column, int fallback) {
    try {
        return SystemRow(file).Get(column).ToInt();
    } catch (const SqlError&) {
        return fallback;
    }
}

// Opens read-only and so never raises the conversion question of `OpenOwnFile`.
int SystemNumberOf(const QString& path, ColumnName column) {
    Connection file(path, OpenMode::ReadOnly);
    return SystemRow(file).Get(column).ToInt();
}

WorkingCopy::WorkingCopy(const Context& context, const QString& baseName)
    : path(context.folders.userDataFolder + baseName + ".mdb"),
      templatePath(context.folders.dataFolder + baseName + "Init.mdb"),
      context_(context) {}

void WorkingCopy::RefreshTemplate() const {
    RefreshFromProgramFolder(context_, ExtractNamePart(templatePath));
}

// An existing copy is kept however old it is; bringing it up to date is the work of `Open`.
bool WorkingCopy::Provide(const QString& displayName) const {
    if (FileExists(path))
        return true;
    if (!FileExists(templatePath)) {
        TellMissingTemplate(context_, templatePath);
        return false;
    }
    if (CopyFileChecked(context_.prompts, templatePath, path))
        return true;
    ShowInfo(context_.prompts,
             "Could not copy initial " + displayName + " file to " + ShownPath(path) +
                 "\r\nPlease reinstall the application",
             "COPY PROBLEM");
    return false;
}

std::optional<int> WorkingCopy::TemplateNumber(ColumnName column) const {
    if (!FileExists(templatePath))
        return std::nullopt;
    try {
        return SystemNumberOf(templatePath, column);
    } catch (const Error&) {
        return 0;
    }
}

std::unique_ptr<Connection> WorkingCopy::Open(const std::function<bool(int)>& upgrade) const {
    auto file = OpenOwnFile(context_.prompts, path);
    RequireSoundPages(*file);
    const int version = SystemNumber(*file, "Version", kNoVersion);
    // Without a template the version is compared with itself, and the copy opens as it is. A copy
    // without a version is -2, and so is upgraded even against an unreadable template, which
    // counts as 0.
    if (version >= TemplateNumber().value_or(version))
        return file;
    // The upgrade opens the file by itself, so this connection must be gone first.
    file.reset();
    return upgrade(version) ? std::make_unique<Connection>(path) : nullptr;
}

void TellToReinstall(const Context& context, const QString& missingPath) {
    ShowInfo(context.prompts, "Could not open " + ShownPath(missingPath) + "\r\nPlease reinstall the application",
             "FILE NOT FOUND");
}

void TellMissingTemplate(const Context& context, const QString& path) {
    if (context.flags.initFilesDownloaded)
        TellToReinstall(context, path);
}

// A false answer from `open` is passed on without a message; only an exception is told here.
bool OpenOrTell(const Context& context, const QString& what, const std::function<bool()>& open) {
    try {
        return open();
    } catch (const Error&) {
        ShowInfo(context.prompts, "Could not open " + ShownPath(what), "OPEN ERROR");
        return false;
    }
}

}  // namespace korvel
