/*
 * Reads the System row of a job file, opened for reading only, and shows its versions and origin
 * in a message. `JobInfoText` makes the lines and `ShowJobInfo` handles the file and its errors.
 */
#include "mainwindow/jobfiles/job_info.h"

#include "core/context.h"
#include "core/folders.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

QString JobInfoText(const Row& system, const QString& catalogueName) {
    // Older jobs have fewer columns.
    const auto text = [&](ColumnName column) { return system.Has(column) ? system.Trimmed(column) : QString(); };
    // A job with the column "FullVersionName" uses that, and one without it uses "UpdateVersion".
    // If the chosen one gives an empty text, "Version" decides, so a blank full name does not lead
    // to "UpdateVersion".
    QString version = system.Has("FullVersionName") ? text("FullVersionName")
                                                    : VersionNumberToText(system.Get("UpdateVersion").ToInt());
    if (version.isEmpty())
        version = VersionNumberToText(system.Get("Version").ToInt());

    // These two lines are there for every job. The ones below appear only when their column exists
    // and holds the value asked for.
    QStringList lines = {"Last used with version " + version, "Last " + catalogueName + " " + text("AdminVersion")};
    if (!text("VersionWhenImported").isEmpty())
        lines << "Created from an import using version " + text("VersionWhenImported") +
                     " with file: " + text("ImportFileUsed");
    if (text("CreationApp") == "External Application")
        lines << "Created by: " + text("CreationApp");
    if (!text("AbbrAltFile").isEmpty())
        lines << "Adjusted by: " + text("AbbrAltFile");
    return lines.join("\r\n");
}

}  // namespace

void ShowJobInfo(const Context& context, const QString& path) {
    try {
        const Row system = Connection(path, OpenMode::ReadOnly).QueryFirst("SELECT * FROM System").value_or(Row());
        ShowInfo(context.prompts, JobInfoText(system, context.folders.virtualInstall ? "UserMatl.mdb" : "Matl.mdb"),
                 "Job Info");
    } catch (const DatabaseError&) {
        ShowInfo(context.prompts, "Could not retreive info from JOB file.", "ERROR");
    }
}

}  // namespace korvel
