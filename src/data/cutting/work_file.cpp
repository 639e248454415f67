/*
 * Puts a fresh scratch database in place of an old one, and writes one value into a column of
 * chosen rows. Clearing stops at the first step that fails: the old file must not be open, is
 * deleted, and then the job template is copied to its path and opened. The setters share one
 * UPDATE statement and differ in the value's type and in whether a database error reaches the
 * caller.
 */
#include "data/cutting/work_file.h"

#include "core/context.h"
#include "core/program_info.h"
#include "data/open/job_template.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

void SetField(const TableRows& rows, const Value& value, const QString& column) {
    // The new value is bound first because its placeholder, in SET, stands before those of the
    // condition: value 0 with condition "ID > ?" and parameter 5 binds 0, then 5.
    Params params{value};
    params.insert(params.end(), rows.params.begin(), rows.params.end());
    rows.database.Execute("UPDATE " + QuoteName(rows.table) + " SET " + QuoteName(column) + "=?" +
                              (rows.condition.isEmpty() ? "" : " WHERE " + rows.condition),
                          params);
}

}  // namespace

std::unique_ptr<Connection> ClearTemporaryFile(const Context& context, const QString& path) {
    const QString& title = context.program.appTitle;
    const QString advice = "\r\nPlease make sure you are not running reports with " + title +
                           " elsewhere.\r\nYou may need to restart " + title + " to continue with this request.";
    const auto refuse = [&](const QString& text, const QString& caption) {
        ShowInfo(context.prompts, text, caption);
        return nullptr;
    };
    if (FileExists(path) && IsDatabaseOpen(path))
        return refuse("Could not remove temporary file " + ShownPath(path) + advice, "PROBLEM CLEARING TEMPORARY FILE");
    // A file that does not exist is no failure; control goes straight on to the template.
    if (FileExists(path) && !DeleteFile(path))
        return refuse("Could not clear temporary file " + ShownPath(path) + advice + "\r\nAlso after leaving " + title +
                          ", try deleting the file:\r\n  " + ShownPath(path),
                      "PROBLEM CLEARING TEMPORARY FILE");
    const QString source = JobTemplatePath(context);
    if (!FileExists(source))
        return refuse("Could not find working file " + ShownPath(source) + "\r\nPlease reinstall " + title +
                          " to continue with this request.",
                      "PROBLEM LOCATING TEMPORARY FILE");
    try {
        CopyDatabase(source, path);
        return std::make_unique<Connection>(path, OpenMode::Scratch);
    } catch (const Error&) {
        return refuse("Could not create temporary file \r\n" + ShownPath(path) + "\r\n" + advice,
                      "PROBLEM CREATING TEMPORARY FILE");
    }
}

bool SetBooleanField(const TableRows& rows, bool value, const QString& column) {
    try {
        SetField(rows, value, column);
        // True means only that no DatabaseError was raised; whether a row matched is not checked.
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void SetNumberField(const TableRows& rows, int value, const QString& column) {
    SetField(rows, value, column);
}

void SetTextField(const TableRows& rows, const QString& value, const QString& column) {
    SetField(rows, value, column);
}

bool SetAllUnlabeled(Connection& job) {
    // The second "Labeled" here is the condition: rows already false, or Null, are not written.
    return SetBooleanField({job, "Line", "Labeled"}, false, "Labeled");
}

}  // namespace korvel
