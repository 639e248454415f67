/*
 * Checks the installed job template that new jobs are copied from, and writes marks into the
 * System row of a job file. The first check refreshes the template in the data folder and records
 * its versions in `db.Files()`. The later check compares the file with the recorded number and
 * raises that number when the file is newer, so both share this state. The two marking functions
 * open the job by its path on a connection of their own.
 */
#include "data/open/job_template.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/install_files.h"
#include "data/open/own_file.h"
#include "data/open/working_copy.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The required number never falls here. With 12 recorded, a file at 10 leaves 12 in place and
// fails, while a file at 14 raises it to 14 and passes. `required` is a reference, so the answer
// also changes `db.Files()`.
bool IsTemplateCurrent(const TModDB& db) {
    int& required = db.Files().jobTemplateUpdateVersion;
    const int version = SystemNumberOf(JobTemplatePath(db.context), "UpdateVersion");
    required = std::max(required, version);
    return version == required;
}

/// Windows keeps a user's writes to a protected folder here, and a stale copy hides the installed file.
QString RedirectedDataFolder(const Context& context) {
    // `mid(2)` cuts off the drive, so `C:\Data\` gives `...\VirtualStore\Data\`. The data folder
    // has to begin with a drive letter and a colon.
    return "C:\\Users\\" + WindowsUserName() + "\\AppData\\Local\\VirtualStore" + context.folders.dataFolder.mid(2);
}

bool CheckJobInitVersion(const TModDB& db) {
    if (IsTemplateCurrent(db))
        return true;
    const Context& context = db.context;
    QString text = "The file: " + ShownPath(JobTemplatePath(context)) +
                   " is out of date.\r\n\r\nPlease do a search and delete all " + kJobTemplateName +
                   " files and re-install the program.";
    // One repair is tried. The redirected copy goes first, so that the refresh and the second
    // check are not answered by it. The hint is added only when such a copy was found and removing
    // it did not help.
    if (const QString redirected = RedirectedDataFolder(context); FileExists(redirected + kJobTemplateName)) {
        DeleteFile(redirected + kJobTemplateName);
        RefreshDataFolderFile(context, kJobTemplateName);
        if (IsTemplateCurrent(db))
            return true;
        text += "\r\n\r\nHint: Also check\r\n" + redirected;
    }
    ShowInfo(context.prompts, text, "Incorrect File: JobInit.mdb");
    return false;
}

}  // namespace

QString JobTemplatePath(const Context& context) {
    return context.folders.dataFolder + kJobTemplateName;
}

bool CheckJobTemplate(const TModDB& db) {
    if (!IsInstalled(db.context, kJobTemplateName))
        return false;
    // This comes before the read, so that the versions recorded are those of the refreshed file.
    RefreshFromProgramFolder(db.context, kJobTemplateName);
    const QString path = JobTemplatePath(db.context);
    const auto read = [&] {
        Connection file(path, OpenMode::ReadOnly);
        const Row system = SystemRow(file);
        // A plain assignment: unlike `IsTemplateCurrent`, this check starts the number afresh,
        // even if it is lower than before.
        db.Files().jobTemplateUpdateVersion = system.Get("UpdateVersion").ToInt();
        db.Files().jobTemplateReSynchVersion = system.Get("VersionReSynch").ToInt();
        return true;
    };
    // The main window fetches fresh templates once and tries again; a template that still cannot be read is named,
    // or the program would end without a word.
    if (db.context.flags.initFilesDownloaded)
        return OpenOrTell(db.context, path, read);
    try {
        return read();
    } catch (const Error&) {
        return false;
    }
}

bool CheckJobInitExists(const TModDB& db) {
    const Context& context = db.context;
    if (!FileExists(JobTemplatePath(context))) {
        ShowInfo(context.prompts,
                 "Could not find file:\r\n" + ShownPath(JobTemplatePath(context)) +
                     "\r\n\r\nPlease exit the program and reinstall " + context.program.appTitle,
                 "Missing file problem");
        return false;
    }
    // A template whose version cannot be read counts as a failed check, and no message is shown
    // from here.
    try {
        return CheckJobInitVersion(db);
    } catch (const Error&) {
        return false;
    }
}

void StampJobAdminVersion(const Context& context, const QString& jobPath) {
    const auto job = OpenOwnFile(context.prompts, jobPath);
    // A job that already agrees with the catalogue gets no UPDATE.
    if (SystemRow(*job).Get("AdminVersion").ToInt() != context.program.matlAdminVersion)
        job->Execute("UPDATE System SET AdminVersion = ?", {context.program.matlAdminVersion});
}

void SetUnopenedExternalJob(const Context& context, const QString& jobPath) {
    // Yields the text to show. An UPDATE with a zero result and one that throws both end in the
    // "Failed" text, so no `Error` from it reaches the caller.
    const auto mark = [&]() -> QString {
        if (!FileExists(jobPath))
            return "Could not find job file.";
        try {
            if (OpenOwnFile(context.prompts, jobPath)
                    ->Execute("UPDATE System SET CreationApp = ?, PreviouslyOpened = False", {"External Application"}))
                return "JOB is now considered an Unopened Vad JOB.";
        } catch (const Error&) {
        }
        return "Failed to set as an Unopened Vad JOB.";
    };
    context.prompts.Tell(mark(), context.program.appTitle);
}

}  // namespace korvel
