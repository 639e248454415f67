/*
 * Gets a job file ready to be loaded and reports how far it is behind the program. PrepareJobFile
 * connects to the file, offering or trying a repair where it is damaged, and reads the System row
 * into JobStamps. From these it chooses one of two paths: a structure upgrade, which by itself
 * makes a resynchronisation due, or a search for some other reason to resynchronise. An empty
 * result stops the opening, while a locked file is thrown on to DefineJob.
 */
#include "listing/job/open/job_file.h"

#include "core/context.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/open/databases.h"
#include "data/open/job_identity.h"
#include "data/open/job_template.h"
#include "data/open/own_file.h"
#include "data/open/repair.h"
#include "data/options/job_options.h"
#include "listing/job/open/job_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

std::unique_ptr<Connection> Reach(Prompts& prompts, const QString& path) {
    auto file = OpenOwnFile(prompts, path);
    // The table list itself is not used; asking for it makes the file be read here, where Connect
    // can sort out what goes wrong.
    file->Tables();
    if (file->IsReadOnly())
        throw ReadOnlyError(path);
    // Damaged pages would go on being written to, and the damage spread, until a command failed in the middle.
    RequireSoundPages(*file);
    // The journal mode is set only on a file that has passed both checks above.
    UseRollbackJournal(*file);
    return file;
}

bool AskToRepair(const Context& context, const DamagedError& error) {
    // What cannot be read is lost in a repair, so Enter alone does not start one.
    return MessageBoxTop(context.prompts, MessageOf(error) + "\r\n\r\nRepair it now?  What cannot be read is lost.",
                         "DAMAGED FILE", Buttons::YesNo, BoxIcon::Question, 1) == Answer::Yes;
}

// The user has already been told when this answers false, so callers return without a message of
// their own.
bool CanWriteToJobFolder(const Context& context, const QString& path) {
    if (const QString folder = ExtractPathPart(path); !CanWriteToFolder(folder)) {
        context.progress.SetStatus("No write Permission", 3);
        TellFolderNotWritable(context, path);
        return false;
    }
    return true;
}

// A repaired file goes through Reach again and must pass the same checks as any other. A repair
// that answers false and one that throws a DatabaseError end in the same message and a null
// result.
std::unique_ptr<Connection> RepairAndReach(const Context& context, const QString& path) {
    try {
        if (RepairDatabase(context, path)) {
            context.progress.SetStatus("Opening File", 3);
            return Reach(context.prompts, path);
        }
    } catch (const DatabaseError&) {
    }
    context.progress.SetStatus("Open failure", 3);
    ShowInfo(context.prompts, "Could not open: \r\n" + ShownPath(path) + "\r\n\r\nFile is corrupted.", "OPEN ERROR");
    return nullptr;
}

// The first handler that fits wins, so these run from the particular to the general and
// DatabaseError must stay last. Put higher, it could send locked or read-only files to the repair.
std::unique_ptr<Connection> Connect(const Context& context, const QString& path) {
    try {
        auto file = Reach(context.prompts, path);
        // Every change writes its journal beside the job, so a folder that takes no new file is no place to work.
        return CanWriteToJobFolder(context, path) ? std::move(file) : nullptr;
    } catch (const ConversionDeclined&) {
        return nullptr;
    } catch (const LockedError&) {
        throw;
    } catch (const ReadOnlyError&) {
        // Another user's file that he may only read is no damage: a repair could only fail on it.
        context.progress.SetStatus("Problem opening job", 2);
        // If the folder cannot be written to, that message has been shown already, and a second
        // one about the file would only confuse.
        if (CanWriteToJobFolder(context, path))
            TellJobReadOnly(context, path);
        return nullptr;
    } catch (const DamagedError& error) {
        context.progress.SetStatus("Problem opening job", 2);
        if (!CanWriteToJobFolder(context, path) || !AskToRepair(context, error))
            return nullptr;
        return RepairAndReach(context, path);
    } catch (const DatabaseError&) {
        context.progress.SetStatus("Problem opening job", 2);
        // Errors of no more particular kind go straight to the repair; the question is asked for a
        // DamagedError.
        return CanWriteToJobFolder(context, path) ? RepairAndReach(context, path) : nullptr;
    }
}

// The stamps are read before any upgrade, so an old job may lack some of these columns, and one
// without a System table arrives as an empty row. A missing column gives an empty Value instead of
// being asked for.
Value ValueOr(const Row& row, ColumnName column) {
    return row.Has(column) ? row.Get(column) : Value();
}

int RowCount(Connection& file, const QString& table) {
    return file.HasTable(table) ? file.Scalar("SELECT COUNT(*) FROM " + QuoteName(table)).ToInt() : 0;
}

// A `Version` of 0 discards the stored `VersionReSynch`, so the job counts as never synchronised.
// An external job is new until `PreviouslyOpened` is set, and again if it is set but PipeGroup has
// no rows, as after an import whose adjustments were never finished.
JobStamps ReadStamps(const TModDB& db, Connection& file, const Row& system) {
    const auto number = [&](ColumnName column) { return ValueOr(system, column).ToInt(); };
    const bool external = ValueOr(system, System::CreationApp).ToText().trimmed() == u"External Application";
    return {.updateVersion = number(System::UpdateVersion),
            .versionReSynch = number(System::Version) == 0 ? 0 : number(System::VersionReSynch),
            .adminVersion = number(System::AdminVersion),
            .sortAlphaFirst = ValueOr(system, System::SortAlphaFirst).ToBool(),
            .newCadJob =
                external && (!ValueOr(system, System::PreviouslyOpened).ToBool() || RowCount(file, "PipeGroup") == 0),
            .checkCustomerId = !system.Has(System::CustNumberUpdate) ||
                               number(System::CustNumberUpdate) < db.Files().custNumberUpdateLevel};
}

/// A job that claims the current structure but lacks part of it is mended in the same way as an old one.
bool LacksStructure(const TModDB& db, Connection& file) {
    // Columns of the template are looked up in the job's table, and -1 stands for one that is not
    // there: indexes of 0, 1 and -1 are enough to send the job to the upgrade.
    Connection pattern(JobTemplatePath(db.context), OpenMode::ReadOnly);
    for (const char* table : {"System", "JobHeader", "JobOther", "PipeGroup", "Line", "Outlets"}) {
        if (!file.HasTable(table) ||
            std::ranges::count(pattern.TableLayout(table)->IndexesIn(*file.TableLayout(table)), -1) > 0)
            return true;
    }
    // More than one header row also calls for mending. A job with none passes, as
    // CompleteJobHeader deals with it later.
    return RowCount(file, "JobHeader") > 1;
}

/// Empty when the job is in step.
QString ReasonToResynch(const TModDB& db, Connection& file, const Row& system, const JobStamps& stamps) {
    // The first reason found is returned and the later tests do not run.
    const Context& context = db.context;
    if (stamps.versionReSynch < db.Files().jobTemplateReSynchVersion)
        return "Old synch version: Synchronization required";
    if (stamps.adminVersion < context.program.matlAdminVersion)
        return "Old Admin version: Synchronization required";
    if (system[System::LangType] != context.preferences.langTypeListing)
        return "Language change: Synchronization required";
    if (stamps.sortAlphaFirst != context.report.sortAlphaFirst)
        return "Alpha Sort change: Synchronization required";
    // Unlike the tests above, this one calls a function on the job file. It is reached only when
    // nothing else has asked for a resynchronisation, so moving it up would make it run for more
    // jobs.
    if (SaveAbbrAltOption(context, file, db.Files().abbrAlt != nullptr) != db.Abbrs().AlternatesInUse())
        return "AbbrAlt change: Synchronization required";
    return {};
}

// Compares releases by the first three digits: 14019 against 14002 is 140 on both sides and stays
// quiet, while 14100 gives 141 and warns. The plain comparison comes first because a shorter
// number would mislead, 9950 giving 995.
void WarnOfNewerJob(const Context& context, int jobVersion, int ownVersion) {
    const auto release = [](int version) { return QString::number(version).left(3).toInt(); };
    if (jobVersion <= ownVersion || release(jobVersion) <= release(ownVersion))
        return;
    const QString& title = context.program.appTitle;
    ShowInfo(context.prompts,
             "Job was updated to a higher version than this version of " + title +
                 ".\r\nErrors may be experienced until you update " + title + ".",
             "Program Update recommended");
}

void ShowStamps(const TModDB& db, const JobStamps& stamps) {
    Progress& progress = db.context.progress;
    progress.SetStatus("Update required if not up to: " + QString::number(db.Files().jobTemplateUpdateVersion), 3);
    progress.SetStatus("Synch required if not up to: " + QString::number(db.Files().jobTemplateReSynchVersion), 3);
    progress.SetStatus("Job System version: " + QString::number(stamps.updateVersion), 3);
    progress.SetStatus("Job Synch version: " + QString::number(stamps.versionReSynch), 3);
    progress.SetStatus(QString("Job Alpha Sort: ") + (stamps.sortAlphaFirst ? "Alpha First" : "Numbers First"), 3);
}

}  // namespace

std::optional<JobStamps> PrepareJobFile(const TModDB& db, const QString& path) {
    const Context& context = db.context;
    WriteTimeLog(context, LogTime(context) + "  DefineJob: turn off readonly flag");
    if (!IsOpenableJob(context, path))
        return {};
    // Must come before Connect, since Reach refuses a file that is still read-only.
    ClearReadOnly(path);
    context.progress.SetStatus("Opening:");
    context.progress.SetStatus(path, 2);
    if (!CheckJobInitExists(db))
        return {};
    context.progress.SetStatus("JobInit.mdb OK", 3);
    auto file = Connect(context, path);
    if (!file)
        return {};

    context.progress.SetStatus("Checking need for structure update", 2);
    context.progress.SetStatus("Opening Job System table", 3);
    const Row system = file->HasTable("System") ? file->QueryFirst("SELECT * FROM System").value_or(Row()) : Row();
    context.progress.SetStatus("Job System table opened", 3);
    JobStamps stamps = ReadStamps(db, *file, system);
    ShowStamps(db, stamps);
    const int ownVersion = db.Files().jobTemplateUpdateVersion;
    // A job that a newer program wrote is never rebuilt from our older template; it opens as it is, with a warning.
    const bool newer = stamps.updateVersion > ownVersion;
    const bool old = !newer && (context.flags.restructureAddedJob || stamps.updateVersion < ownVersion);
    // With an own version of 14002, a job at 14001 is old, and one at 14002 is upgraded only if
    // LacksStructure finds a gap. One at 14010 is left alone, even under `restructureAddedJob`.
    const bool upgradeDue = old || (!newer && LacksStructure(db, *file));
    ClearUpgradeLeftovers(path, upgradeDue);
    if (upgradeDue) {
        context.progress.SetStatus(old ? "Structure Update required" : "Error: Update Structure required");
        // The upgrade works on the file by its path, so this connection is let go first.
        file.reset();
        stamps.syncNeeded = true;
        // The stamps returned are those read before the upgrade, so LoadJob still judges the job
        // by the version it came with.
        return UpdateJobStructure(db, path) ? std::optional(stamps) : std::nullopt;
    }
    const QString reason = ReasonToResynch(db, *file, system, stamps);
    context.progress.SetStatus(reason, 3);
    stamps.syncNeeded = !reason.isEmpty();
    if (!stamps.syncNeeded)
        WarnOfNewerJob(context, stamps.updateVersion, ownVersion);
    return stamps;
}

}  // namespace korvel
