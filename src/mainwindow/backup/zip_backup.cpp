/*
 * Packs changed job files into a dated ZIP archive and puts it in a target folder, either for the
 * user's own settings or for rows of the Branches table. Each run is one ZipRun: it chooses names,
 * checks folders, gathers the jobs in memory, writes the archive and delivers it, and reports a
 * ZipOutcome that CopyLocation stores in the row. Runs by location also keep ArchiveMarks, so jobs
 * missed earlier are picked up later. RunZip turns errors into outcomes, so one archive that fails
 * does not stop the next.
 */
#include "mainwindow/backup/zip_backup.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/preferences.h"
#include "core/text_editor.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "mainwindow/backup/archive_marks.h"
#include "mainwindow/backup/zip_writer.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "schema/locations.h"
#include "tessellib/dates.h"
#include "tessellib/files.h"
#include "tessellib/guid.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Branches = loc::Branches;

constexpr int kFirstHourOfDay = 6;
constexpr int kDaySeconds = 24 * 60 * 60;

struct ZipPlan {
    QString source;
    QString target;
    QString suffix;
    bool byLocation = false;
};

/// What a location's row says of its last run.
struct ZipOutcome {
    QString comment;  ///< Empty leaves the row as it is.
    bool failure = false;
};

/// A job that is open, or whose last writer died, is read through the database: its bytes may be between two states.
QByteArray ReadJob(const Context& context, const QString& path) {
    if (!IsFileHeld(path) && !FileExists(JournalOf(path)))
        return ReadFileBytes(path);
    const QString snapshot = context.folders.tempWorkFolder + TGuidEx::GuidToText(TGuidEx::NewGuid());
    // Registered before the copy, so a snapshot that CopyDatabase leaves half written is deleted
    // as well.
    const Finally discard([&] { DeleteFile(snapshot); });
    CopyDatabase(path, snapshot);
    return ReadFileBytes(snapshot);
}

class ZipRun {
public:
    ZipRun(const Context& context, const ZipPlan& plan);
    ZipOutcome Run();

private:
    void NameArchives();
    std::optional<ZipOutcome> CheckFolders();
    void AddChangedJobs(const QStringList& names);
    ZipOutcome Deliver();
    ZipOutcome CreationFailed();
    void Log(const QString& line) const;
    void LogError(const QString& line) const;

    const Context& context_;
    const ZipPlan plan_;
    // Taken once, so the log names, the archive name and the 24-hour window agree even when a run
    // passes midnight.
    const QDateTime now_;
    const QString data_;
    QString runLog_;
    QString errorLog_;
    QString workArchive_;
    QString targetArchive_;
    ZipWriter zip_;
    std::optional<ArchiveMarks> marks_;
    int added_ = 0;
    int failures_ = 0;
};

ZipRun::ZipRun(const Context& context, const ZipPlan& plan)
    : context_(context), plan_(plan), now_(context.clock.Now()), data_(context.folders.dataFolder) {
    const QString today = now_.toString("yyyyMMdd");
    // The nightly log keeps one name from day to day, while a log by location gets a new one each
    // day.
    runLog_ = plan.byLocation ? data_ + "ZipLocLog-" + today + ".TXT" : NightlyZipLogPath(context);
    errorLog_ = data_ + (plan.byLocation ? "ZipLocErrors-" : "ZipErrors-") + today + ".TXT";
    if (plan.byLocation)
        marks_.emplace(data_ + "ZipLocArchived.TXT");
}

ZipOutcome ZipRun::Run() {
    // Names come before the checks because LogError writes the target archive's name at the head
    // of a new error log.
    NameArchives();
    if (const auto problem = CheckFolders()) {
        LogError(problem->comment + "  " + plan_.source + " -> " + plan_.target);
        return *problem;
    }
    if (FileExists(runLog_))
        AppendLine(runLog_, "");
    Log("Log file of Zip Backup transactions " + now_.toString("yyyy-MM-dd hh:mm:ss") + "  File: " + targetArchive_);
    const QStringList names = ListFiles(plan_.source, "*.JOB");
    // An empty outcome has no comment, so the location's row keeps the result of an earlier run.
    if (names.isEmpty())
        return {};
    AddChangedJobs(names);
    if (failures_ > 0)
        ShowWrittenText(context_, errorLog_);
    return added_ == 0 ? ZipOutcome{"No files to copy.", failures_ > 0} : Deliver();
}

void ZipRun::NameArchives() {
    // Numbered past every earlier one: an archive that is still in the data folder was never delivered.
    const auto freeName = [](const QString& stem) {
        QString path = stem + ".ZIP";
        // If 24045-A.ZIP and 24045-A(1).ZIP exist, the loop ends at 24045-A(2).ZIP.
        for (int number = 1; FileExists(path); ++number)
            path = stem + '(' + QString::number(number) + ").ZIP";
        return path;
    };
    const QString key = ZipDayKey(now_);
    targetArchive_ = freeName(plan_.target + key + '-' + plan_.suffix);
    // When the target is the data folder both names must be equal, which tells Deliver to skip the
    // copy. Otherwise the archive is first written to the data folder under a name of its own,
    // which may carry a different number.
    workArchive_ = IsSameFile(plan_.target, data_)
                       ? targetArchive_
                       : freeName(data_ + key + (plan_.suffix.isEmpty() ? "" : '-' + plan_.suffix));
}

std::optional<ZipOutcome> ZipRun::CheckFolders() {
    if (plan_.target.isEmpty() || !FolderExists(plan_.target))
        return ZipOutcome{"Unable to find Target folder.", true};
    if (plan_.source.isEmpty() || !FolderExists(plan_.source))
        return ZipOutcome{"Unable to find Source folder.", true};
    if (!IsBareFileName(plan_.suffix))
        return CreationFailed();
    return std::nullopt;
}

void ZipRun::AddChangedJobs(const QStringList& names) {
    Progress& progress = context_.progress;
    int seen = 0;
    for (const QString& name : names) {
        progress.SetStatus(QString("Checking: %1 of %2").arg(++seen).arg(names.size()));
        progress.SetStatus(name, 2);
        const QString path = plan_.source + name;
        const QDateTime changed = GetFileChangeTime(path);
        // A clock that was set back makes the day's work look as if it came later: it is archived all the same.
        const bool recent = changed >= now_.addSecs(-kDaySeconds);
        // Without marks only the last 24 hours count: a run at 3:00 AM takes a job changed at 4:00
        // AM the day before, but not one from 2:00 AM. With marks an older job is added too while
        // its time is not the listed one. A file without a valid time is passed over.
        if (!changed.isValid() || !(recent || (marks_ && marks_->IsMarked(path, changed))))
            continue;
        try {
            zip_.Add(path, ReadJob(context_, path), changed);
        } catch (const Error&) {
            // One unreadable job does not end the run. It keeps its mark, so a later run by
            // location tries it again.
            ++failures_;
            LogError("Unable to include in Zip: " + path);
            continue;
        }
        ++added_;
        Log("  Added Job: " + path);
        // Changes only the map in memory; Deliver writes it out once the archive is in place.
        if (marks_)
            marks_->Clear(path, changed);
    }
    progress.SetStatus("File check complete");
    progress.SetStatus("", 2);
}

ZipOutcome ZipRun::Deliver() {
    try {
        zip_.Save(workArchive_);
    } catch (const Error&) {
        return CreationFailed();
    }
    if (workArchive_ != targetArchive_) {
        context_.progress.SetStatus("Copying ZIP file to backup folder");
        // On failure the work archive stays in the data folder, and the return below skips saving
        // the marks, so in a run by location the jobs stay marked.
        if (!ReplaceFile(context_.prompts, workArchive_, targetArchive_)) {
            if (!plan_.byLocation) {
                ShowInfo(context_.prompts,
                         "Unable to copy file to:\r\n" + ShownPath(plan_.target) +
                             "\r\nFile still existis locally at:\r\n" + ShownPath(workArchive_),
                         "Failure to transfer");
            }
            return {"Unable to copy ZIP file.", true};
        }
    }
    if (marks_)
        marks_->Save();
    return {QString::number(added_) + " jobs copied.", failures_ > 0};
}

ZipOutcome ZipRun::CreationFailed() {
    if (!plan_.byLocation)
        ShowInfo(context_.prompts, "Unable to create ZIP file", "Failure during Zip creation");
    return {"Unable to create ZIP file.", true};
}

void ZipRun::Log(const QString& line) const {
    AppendLine(runLog_, line);
    if (plan_.byLocation)
        AppendLine(data_ + "ZipLocLogMaster.TXT", line);
}

// The log comes into being with its first failure, so a clean run has none to delete.
void ZipRun::LogError(const QString& line) const {
    if (!FileExists(errorLog_))
        AppendLine(errorLog_,
                   "Log file of today's failed Zip Backup transactions for file: " + targetArchive_ + "\r\n");
    AppendLine(errorLog_, line);
}

ZipOutcome RunZip(const Context& context, const ZipPlan& plan) {
    context.progress.SetStatus("");
    context.progress.SetStatus("", 2);
    try {
        return ZipRun(context, plan).Run();
    } catch (const Error&) {
        ShowInfo(context.prompts,
                 "The file could not be copied.\r\nPlease be sure that there are no other users accessing the file.",
                 "AUTO COPY FAILURE");
        return {"Unable to create ZIP file.", true};
    }
}

Connection& Locations(const TModDB& db) {
    if (!db.Files().locations)
        throw DatabaseError("Locations.mdb is not open.");
    return *db.Files().locations;
}

void CopyLocation(const TModDB& db, Row& location) {
    const ZipOutcome outcome =
        RunZip(db.context, {IncludeTrailingBackslash(location.Trimmed(Branches::FolderCopySource)),
                            IncludeTrailingBackslash(location.Trimmed(Branches::FolderCopyTarget)),
                            location.Trimmed(Branches::NameSuffix), true});
    if (outcome.comment.isEmpty())
        return;
    location.Set(Branches::CopyComment, outcome.comment + db.context.clock.Now().toString(" M/d/yyyy h:mm:ss AP"));
    location.Set(Branches::CopyFailure, outcome.failure);
    Locations(db).Update("Branches", location);
}

}  // namespace

QString ZipDayKey(const QDateTime& now) {
    // Before 6:00 the date goes back a day: 15 February 2024 at 3:00 gives 14 February, day 45,
    // thus "24045". On 1 January the year goes back as well: 1 January 2024 at 5:00 gives "23365".
    const QDate day = now.date().addDays(now.time().hour() < kFirstHourOfDay ? -1 : 0);
    return day.toString("yy") + QString::number(day.dayOfYear()).rightJustified(3, '0');
}

int MillisecondsUntil(const QString& time, QTime now) {
    // Counted in seconds. For "3:00 AM" at 22:00 it is 10800 - 79200 = -68400, and adding a day
    // gives 18000 seconds, or 18000000 ms. Rounding to whole minutes removes the error of times
    // such as 3:20, which have no exact value in hours.
    const int wait = qRound(HHMMToHours(time) * 60) * 60 - now.msecsSinceStartOfDay() / 1000;
    return (wait > 0 ? wait : wait + kDaySeconds) * 1000;
}

QString NightlyZipLogPath(const Context& context) {
    return context.folders.dataFolder + "ZipLog.TXT";
}

// A warehouse without a row in Branches is passed over without a message. Unlike in
// AutoCopyLocations, database errors from the table go on to the caller.
void AutoCopyFolders(const TModDB& db, const QString& warehouse) {
    const BackupPreferences& backup = db.context.preferences.backup;
    if (warehouse.isEmpty()) {
        RunZip(db.context, {IncludeTrailingBackslash(backup.zipBackupSourcePath),
                            IncludeTrailingBackslash(backup.zipBackupFolderPath), backup.zipBackupSuffixName});
    } else if (auto location = Locations(db).QueryFirst("SELECT * FROM Branches WHERE Warehouse = ?", {warehouse})) {
        CopyLocation(db, *location);
    }
}

void AutoCopyLocations(const TModDB& db) {
    try {
        // RunZip handles the errors of a single archive; what is caught below comes from reading
        // or updating the table and ends the loop for the remaining locations.
        for (Row& location : Locations(db).Query("SELECT * FROM Branches WHERE ActiveCopy = True ORDER BY SortOrder"))
            CopyLocation(db, location);
    } catch (const Error&) {
        ShowInfo(db.context.prompts,
                 "The file could not be copied.\r\nPlease be sure that there are not other users accessing the file.",
                 "AUTO COPY FAILURE");
    }
}

}  // namespace korvel
