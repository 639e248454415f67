#include "data/open/job_identity.h"

#include "core/context.h"
#include "core/program_info.h"
#include "data/open/job_template.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// Every job since the first has these tables, and in them the keys and links that hold its listing together, as
/// whole numbers: a file without them is something else, however its tables are named, and an upgrade would
/// rebuild it into a job and lose the rest.
struct OwnTable {
    const char* name;
    std::initializer_list<const char*> columns;
};
constexpr OwnTable kJobsOwnTables[] = {
    {"System", {}},
    {"JobHeader", {}},
    {"PipeGroup", {"ID", "SortOrder"}},
    {"Line", {"ID", "PipeID", "SortOrder", "AddFitFromID", "AddFitToID"}},
    {"Outlets", {"ID", "LineID"}},
};

/// A key or link that is declared as something else than a whole number, or a key that holds something else. A link
/// that holds rubbish is a damaged job's, which the checks put right; a key never can in a job, as it numbers the rows.
bool HoldsOtherThanNumbers(Connection& file, const OwnTable& table) {
    if (std::empty(table.columns))
        return false;
    const LayoutPtr layout = file.TableLayout(table.name);
    for (const char* column : table.columns) {
        if (layout->Columns()[layout->Find(column)].type != ValueType::Integer)
            return true;
    }
    for (const Row& row : file.Query("SELECT ID FROM " + QuoteName(table.name))) {
        if (!row.At(0).IsNull() && row.At(0).Type() != ValueType::Integer)
            return true;
    }
    return false;
}

/// Tables that a program module makes of other tables or files. No job has one.
QStringList VirtualTables(Connection& file) {
    QStringList names;
    for (const Row& row : file.Query("SELECT name, sql FROM sqlite_master WHERE type = ?", {QString("table")})) {
        if (row.At(1).ToText().simplified().startsWith("CREATE VIRTUAL", Qt::CaseInsensitive))
            names << row.At(0).ToText();
    }
    return names;
}

/// Empty when the file is a job.
QString WhyNotAJob(const QString& path) {
    if (!LooksLikeDatabase(path))
        return "It is not a database.";
    Connection file(path, OpenMode::ReadOnly);
    if (const QStringList made = VirtualTables(file); !made.isEmpty())
        return "It holds tables that are made by a program module, which no job has: " + made.join(", ") + ".";
    QStringList missingTables;
    QStringList missingColumns;
    QStringList otherKeys;
    for (const OwnTable& table : kJobsOwnTables) {
        if (!file.HasTable(table.name)) {
            missingTables << table.name;
            continue;
        }
        const int missingBefore = missingColumns.size();
        for (const char* column : table.columns) {
            if (!file.HasColumn(table.name, column))
                missingColumns << QString(table.name) + '.' + column;
        }
        if (missingColumns.size() == missingBefore && HoldsOtherThanNumbers(file, table))
            otherKeys << table.name;
    }
    if (!missingTables.isEmpty())
        return "It lacks the job's own tables: " + missingTables.join(", ") + ".";
    if (!missingColumns.isEmpty())
        return "It lacks the job's own columns: " + missingColumns.join(", ") + ".";
    if (!otherKeys.isEmpty())
        return "The keys and links of its tables " + otherKeys.join(", ") +
               " are not whole numbers, as they are in every job.";
    return {};
}

QStringList ForeignCode(const Context& context, const QString& path) {
    Connection file(path, OpenMode::ReadOnly);
    QStringList code = TriggersAndViews(file);
    if (code.isEmpty() || !FileExists(JobTemplatePath(context)))
        return code;
    Connection pattern(JobTemplatePath(context), OpenMode::ReadOnly);
    for (const QString& own : TriggersAndViews(pattern))
        code.removeAll(own);
    return code;
}

void Refuse(const Context& context, const QString& path, const QString& reason) {
    ShowInfo(context.prompts,
             "Could not open: \r\n" + ShownPath(path) + "\r\n\r\n" + reason + "\r\n\r\nThe file was left as it was.",
             "OPEN ERROR");
}

}  // namespace

bool IsOpenableJob(const Context& context, const QString& path) {
    if (!FileExists(path))
        return true;
    const QString title = context.program.appTitle;
    try {
        if (const QString reason = WhyNotAJob(path); !reason.isEmpty()) {
            Refuse(context, path, "This file is not a " + title + " job. " + reason);
            return false;
        }
        if (const QStringList code = ForeignCode(context, path); !code.isEmpty()) {
            Refuse(context, path,
                   "This file holds program code that a " + title + " job never has (" + code.join(", ") +
                       "), which could change the job unseen.");
            return false;
        }
    } catch (const DatabaseError&) {
        // Locked, damaged or away: opening it tells that.
    }
    return true;
}

void TellFolderNotWritable(const Context& context, const QString& path) {
    ShowInfo(context.prompts,
             "You do not have Write permission to the folder:\r\n" + ShownPath(ExtractPathPart(path)) +
                 "\r\n\r\nCan not open: \r\n" + ShownPath(path),
             "PERMISSION ERROR");
}

void TellJobReadOnly(const Context& context, const QString& path) {
    ShowInfo(context.prompts,
             "Could not open: \r\n" + ShownPath(path) + "\r\n\r\nThe file is read-only for you (" + WindowsUserName() +
                 "): you may not change it.\r\nAsk its owner to give you the right to write to it.",
             "PERMISSION ERROR");
}

}  // namespace korvel
