/*
 * Makes a job from a source file: the names are checked, a copy of the job template is filled by
 * the reader under a temporary name, and that file is then moved to the job's own name. The steps
 * run in a fixed order, because the checks fill the run, the paths and the result that the later
 * steps read. Until the move, a job already under that name is at most read, to count what it
 * holds. Flags shared through the context tell the program afterwards which combining the new job
 * still needs.
 */
#include "cadimport/new_job.h"

#include "cadimport/dat/dat_import.h"
#include "cadimport/hlf/hlf_import.h"
#include "cadimport/hpo/hpo_import.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/job_file_names.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/catalogue/branches.h"
#include "data/customer_defaults.h"
#include "data/mod_db.h"
#include "data/open/job_template.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "platform/system/sounds.h"
#include "platform/system/system_info.h"
#include "schema/files.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/files.h"
#include "tessellib/guid.h"

namespace korvel {
namespace {

constexpr int kComputerNameLength = 15;

// The extension completes a source name typed without a dot, and also names the kind when no
// source was given.
struct TypeFacts {
    SourceType type;
    const char* extension;
    const char* logFormat;  ///< Written to the job log's format column.
};

constexpr TypeFacts kTypes[] = {
    {SourceType::Dat, ".DAT", "DAT-Mer"},
    {SourceType::Hlf, ".HLF", "Dorn-HLF"},
    {SourceType::Tyl, ".TYL", "Dorn-TYL"},
    {SourceType::Hpo, ".HPO", "Pricing-PO"},
};

const TypeFacts& FactsOf(SourceType type) {
    for (const TypeFacts& facts : kTypes)
        if (facts.type == type)
            return facts;
    // A type that is not in the table is taken for the first row, so the order of the rows
    // matters.
    return kTypes[0];
}

/// A box may hold a name alone, or a path typed or pasted whole in either form, which then names its own folder.
std::pair<QString, QString> FolderAndName(const QString& folder, const QString& typed) {
    // With the folder "C:\Jobs\", a typed "TOWER" stays in that folder, while "D:\Old\TOWER"
    // replaces it with the folder from its own path.
    const QString text = typed.trimmed();
    if (!IsFullPath(text))
        return {folder, text};
    const QString stored = StoredPath(text);
    return {ExtractPathPart(stored), ExtractNamePart(stored)};
}

/// The name of the file that is filled while the old job, if any, stays where it is.
QString TemporaryNameOf(const QString& jobName) {
    // "TOWER.job" gives "~TOWER.import.job". The same job name gives the same temporary name each
    // time, which MakeJob relies on when it asks twice.
    return "~" + StripExtensionFromFirstDot(jobName) + ".import.job";
}

// The text goes into the job's System row. A purchase order is read without a translation file, so
// a fixed text stands in for the path.
QString TranslationFileUsed(const Context& context, SourceType type) {
    const Folders& folders = context.folders;
    switch (type) {
        case SourceType::Dat: return folders.dataFolder + folders.dtjFileName;
        case SourceType::Hlf: return folders.htjFolder + folders.htjFileName;
        case SourceType::Hpo: return "HPO import";
        // The default file, whichever one the reader used: the job's checks look for ".stj" in it.
        case SourceType::Tyl: return folders.dataFolder + "Korvel.stj";
    }
    return {};
}

/// The error file names what was not understood; this tells the user where such a code is added.
QString ErrorAdvice(const Context& context, SourceType type) {
    const Folders& folders = context.folders;
    // The sentence is the same for each kind; just the file and the menu command that opens it
    // differ.
    const auto advice = [](const QString& file, const QString& command) {
        return "Codes that could not be translated are added to " + ShownPath(file) + " with " + command +
               ". Then convert the file again.";
    };
    switch (type) {
        case SourceType::Dat:
            return advice(folders.dataFolder + folders.dtjFileName,
                          "Admin, External Files, Edit DTJ conversion table (DAT files)");
        case SourceType::Hlf:
            return advice(folders.htjFolder + folders.htjFileName,
                          "Options, HLF import options, Edit " + folders.htjFileName + " file");
        case SourceType::Tyl:
            return advice(folders.stjFolder + folders.stjFileName,
                          "Options, TYL import options, Edit " + folders.stjFileName + " file");
        // No translation file is named for a purchase order, so its advice stays empty.
        case SourceType::Hpo: break;
    }
    return {};
}

// Records where the job came from in its System table. A template with no System row gets one;
// otherwise the current row is changed.
void StampSystem(const TModDB& db, Connection& file, const ImportRun& run, SourceType type) {
    const Context& context = db.context;
    DataSet system(file, "SELECT * FROM System");
    if (system.IsEmpty())
        system.Append();
    else
        system.Edit();
    system.Set(System::ImportFileUsed, TranslationFileUsed(context, type));
    system.Set(System::VersionWhenImported, context.program.programVersion);
    system.Set(System::CreationApp, context.program.appTitle);
    system.Set(System::CreateVersion, context.program.programVersion);
    // An older template lacks these; the job is no worse without them.
    const auto optional = [&](ColumnName column, const Value& value) {
        // Setting goes by the columns the row really has, so these values are skipped one by one
        // where the template lacks them.
        if (system.Current().Has(column))
            system.Set(column, value);
    };
    optional(System::ImportDate, DateTimeOf(context.clock.Now()));
    optional(System::ImportedFile, run.SourcePath());
    optional(System::ImportComputerName, ComputerName().left(kComputerNameLength));
    const QString user = WindowsUserName();
    // A user name that Windows does not give is stored as this visible placeholder rather than as
    // a blank.
    optional(System::ImportUserName, user.isEmpty() ? "<Your User Name>" : user);
    system.Set(System::VersionReSynch, 0);
    system.Post();
}

// Runs after the reader, because the header row may be the reader's own work. An ID that is
// already there is kept, and a job without a header row gets none.
void StampJobId(NewJob& job) {
    if (job.header.IsEmpty() || !job.header.Current().Trimmed(JobHeader::JobID).isEmpty())
        return;
    job.header.First();
    job.header.Edit();
    job.header.Set(JobHeader::JobID, TGuidEx::GuidToText(TGuidEx::NewGuid()));
    job.header.Post();
}

void WriteJobLog(const TModDB& db, Connection& file, SourceType type) {
    const std::optional<Row> customer = CurrentCustomerRow(db);
    DataSet other(file, "SELECT * FROM JobOther");
    // When there is no current customer, the option counts as off.
    LabelCompanyOption(other, 0, customer && customer->Get(files::Cust::OmitNippleMakeOn).ToBool());
    // The format and the time are written to the last row of JobOther.
    other.Last();
    other.Edit();
    other.Set(JobOther::RezUre_Format, QString(FactsOf(type).logFormat));
    other.Set(JobOther::RezUre_Start, DateTimeOf(db.context.clock.Now()));
    other.Post();
}

/// What a job holds, as the user counts it when a file is to take its place.
struct JobContents {
    int groups = 0, lines = 0, outlets = 0, notes = 0;
};

/// The header's note columns, and each line of its non-stock notes.
int NotesOf(Connection& file) {
    int notes = 0;
    for (const Row& header : file.Query("SELECT * FROM JobHeader")) {
        // The columns are counted upwards from Extra1 until one is missing, so a gap in the
        // numbering would end the count. A blank column adds nothing but does not stop it.
        for (int extra = 1; header.Has(QString("Extra%1").arg(extra)); ++extra)
            notes += header.Trimmed(QString("Extra%1").arg(extra)).isEmpty() ? 0 : 1;
        // Blank lines do not count: "A\r\n\r\nB\r\n" splits into four pieces, of which two hold
        // text, so it adds 2.
        if (header.Has(JobHeader::NonStock))
            for (const QString& line : header.Get(JobHeader::NonStock).ToText().split('\n'))
                notes += line.trimmed().isEmpty() ? 0 : 1;
    }
    return notes;
}

/// Nothing for a file that is no job that can be read.
std::optional<JobContents> ContentsOf(const QString& path) {
    try {
        // Opened for reading only, since this may be the user's existing job, which the user has
        // not yet agreed to replace.
        Connection file(path, OpenMode::ReadOnly);
        const auto count = [&](const char* table) {
            return file.Scalar(QString("SELECT COUNT(*) FROM ") + table).ToInt();
        };
        return JobContents{count("PipeGroup"), count("Line"), count("Outlets"), NotesOf(file)};
    } catch (const Error&) {
        // A table that is missing ends here just as an unreadable file does; the question to the
        // user then says so instead of giving counts.
        return std::nullopt;
    }
}

// Only a count of one goes without the "s": "1 line", but "0 lines" and "2 lines".
QString Counted(int count, const QString& one) {
    return QString::number(count) + " " + one + (count == 1 ? "" : "s");
}

// Gives, for example, "2 pipe groups, 1 line, 0 outlets and 3 notes".
QString Described(const JobContents& contents) {
    return Counted(contents.groups, "pipe group") + ", " + Counted(contents.lines, "line") + ", " +
           Counted(contents.outlets, "outlet") + " and " + Counted(contents.notes, "note");
}

/// One press of Convert.
class Conversion {
public:
    // The request, the host and the hooks are held by reference, so they must outlive the
    // conversion.
    Conversion(TModDB& db, const ConvertRequest& request, ImportHost& host, const ConvertHooks& hooks)
        : db_(db), context_(db.context), request_(request), host_(host), hooks_(hooks) {}

    ConvertResult Run() {
        host_.Status("Conversion initialize");
        run_.options = request_.options;
        // This call also fetches the customer row that the GlvNip setting is read from below, so
        // it has to come first.
        run_.warehouseCode = CustomerWarehouse();
        // The branch column is never below 1, even when the warehouse gives a lower number.
        run_.branchColumn = std::max(1, db_.Branches().BranchSortOrder(run_.warehouseCode));
        run_.customerGlvNip = customer_ && customer_->Get(files::Cust::GlvNip).ToBool();
        run_.mayDoEverything = context_.roles.HasRole();
        host_.Status("Initialize: Globals set");
        // The source is not looked at until the job name has passed, so the user hears of one
        // problem at a time.
        if (!CheckJobName() || !CheckSource())
            return result_;
        // The catalogue answers for the customer's branch, not for the job that was open before.
        const Scoped branch(context_.job.currentBranchIndex, run_.branchColumn);
        if (!MakeJob())
            return result_;
        // Reached only when the job stands under its own name; the earlier returns carry the box
        // to go back to instead.
        result_.done = true;
        return result_;
    }

private:
    QString CustomerWarehouse() {
        customer_ = CurrentCustomerRow(db_);
        return customer_ ? customer_->Trimmed(files::Cust::Warehouse) : QString();
    }

    /// Refuses with a message and a sound; the user is sent back to the box that needs changing.
    bool Refuse(ConvertFocus focus, const QString& status, const QString& sound, const QString& message = {},
                const QString& caption = {}) {
        // An empty message shows no box and an empty sound plays nothing, but the status line is
        // written either way. The result is false in each case, so that a check can end by
        // returning this call.
        if (!message.isEmpty())
            host_.Tell(message, caption);
        host_.Status(status);
        if (!sound.isEmpty())
            context_.sounds.Play(sound);
        result_.focus = focus;
        return false;
    }

    /// Told as every other command tells it: closing other jobs would not help.
    DiskError DiskFull() const { return DiskError("The disk is full: " + ShownPath(jobPath_)); }

    // Names the job that was asked for, not the temporary file, whose name the user has never
    // seen.
    QString CouldNotCreate() const {
        return "Could not create file " + ShownPath(jobPath_) + "\r\n" +
               "You may need close other jobs of the same name or restart " + context_.program.appTitle + ".";
    }

    bool CheckJobName() {
        // A full path in the job box overrides the folder of the request, for the temporary file
        // as well as for the job.
        const auto [folder, typed] = FolderAndName(request_.jobFolder, request_.jobName);
        jobFolder_ = folder;
        const QString stem = StripExtensionFromFirstDot(typed).trimmed();
        // Until the name is accepted, the result holds what was typed, in capitals, so that a
        // refusal still has a name to give back.
        result_.jobName = typed.toUpper();
        // A name that is only an extension would make a hidden file that no list shows.
        if (stem.isEmpty())
            return Refuse(ConvertFocus::Job, "Name for .job file needed", "Alert.wav");
        // A missing source is reported before the finer rules on the job name are applied.
        if (request_.sourceName.trimmed().isEmpty())
            return Refuse(ConvertFocus::Source, QString(FactsOf(request_.type).extension) + " file selection needed",
                          "Alert.wav");
        // Jobs are named alike whatever they came from, as the file list and the other installations know them.
        const QString name = stem.toUpper() + ".job";
        result_.jobName = name;
        host_.Status("Initialize: Job File: " + name);
        // Windows reserves this name for the console device, so no ordinary file can carry it.
        if (stem.compare("con", Qt::CaseInsensitive) == 0)
            return RefuseName("Use of CON as a file name not allowed");
        if (!IsBareFileName(typed))
            return RefuseName(kNotBareName);
        // Everything after the first dot is compared: "TOWER.job" passes, but "TOWER.A.job" leaves
        // "A.job" and is refused, as is "TOWER." with nothing after the dot.
        if (typed.contains('.') && typed.section('.', 1).compare("job", Qt::CaseInsensitive) != 0)
            return RefuseName("Please do not use a DOT in the file name.");
        jobPath_ = jobFolder_ + name;
        // The hook is optional, and without it no check for an open job is made. It is asked
        // before any file is written.
        if (hooks_.isOpen) {
            host_.Status("Initialize: Check open status of Job " + name);
            if (hooks_.isOpen(jobPath_))
                return Refuse(ConvertFocus::None, "Job: " + ShownPath(jobPath_) + " is already open.", {},
                              "Job: " + ShownPath(jobPath_) + " is already open.", "Close job or use new name");
        }
        return true;
    }

    bool RefuseName(const QString& text) {
        return Refuse(ConvertFocus::Job, text, "InValid.wav", text, "INVALID FILE NAME");
    }

    bool CheckSource() {
        const auto [folder, typed] = FolderAndName(request_.sourceFolder, request_.sourceName);
        QString name = typed;
        // "TOWER" becomes "TOWER.HLF" for an HLF conversion, while a name with a dot anywhere,
        // such as "TOWER.1", is taken as it stands.
        if (!name.contains('.'))
            name += FactsOf(request_.type).extension;
        host_.Status("Initialize: Source file " + ShownPath(folder + name));
        host_.Status("Initialize: Check existance of file " + ShownPath(folder + name));
        if (!FileExists(folder + name)) {
            // A path typed in full names the file itself; only a bare name may stand for the one in the list.
            const bool listed = folder == request_.sourceFolder && !request_.listedSource.isEmpty() &&
                                FileExists(folder + request_.listedSource);
            if (!listed) {
                const QString path = ShownPath(folder + name);
                return Refuse(ConvertFocus::Source, "Can not find: " + path, {}, "Can not find: " + path,
                              "Source file not found");
            }
            name = request_.listedSource;
        }
        // The result reports the file really used, which may be the listed one rather than the one
        // typed.
        result_.sourceFolder = folder;
        result_.sourceName = name;
        run_.importFolder = folder;
        run_.importFileName = name;
        // The hook is given the source path, so folder and name must be set first. An empty answer
        // makes ReadPath fall back to the source itself.
        if (request_.workingCopy)
            run_.readFrom = request_.workingCopy(run_.SourcePath());
        return true;
    }

    /// Asked once the file has been read, so that the user sees what it makes against what the job holds: a file
    /// cut at the end of a line reads as a whole one, and only the user can tell that it is short.
    bool ConfirmOverwrite(const QString& temporary) {
        // With no job to replace there is nothing to ask.
        if (!FileExists(jobPath_))
            return true;
        // The temporary file is opened a second time here, after Fill has committed and closed it,
        // so the counts are those of the finished job.
        const std::optional<JobContents> made = ContentsOf(temporary), held = ContentsOf(jobPath_);
        const QString comparison = result_.sourceName + " makes " + (made ? Described(*made) : QString("no job")) +
                                   ".\r\n" + result_.jobName +
                                   (held ? " holds " + Described(*held) + "." : QString(" could not be read."));
        if (host_.Ask("File \"" + ShownPath(jobPath_) + "\" already exists.  Overwrite?\r\n\r\n" + comparison,
                      "Confirmation"))
            return true;
        // A refusal sends the user to the job name, where another name avoids the overwrite.
        result_.focus = ConvertFocus::Job;
        return false;
    }

    bool MakeJob() {
        // The temporary file lies in the job's own folder, so the final step is a move within one
        // folder.
        const QString temporary = jobFolder_ + TemporaryNameOf(result_.jobName);
        host_.Status("Initialize: Create empty job file");
        if (const CopyResult copied = CopyFileChecked(context_.prompts, JobTemplatePath(context_), temporary);
            !copied) {
            // A copy that failed part way may have left a piece of the file behind.
            DeleteFile(temporary);
            // A full disk is thrown as an error rather than refused, because another job name or
            // closing other jobs would not help.
            if (copied.diskFull)
                throw DiskFull();
            return Refuse(ConvertFocus::None, "Could not create file " + ShownPath(jobPath_), {}, CouldNotCreate(),
                          "Problem Creating file");
        }
        run_.importJobFolder = jobFolder_;
        run_.importJobName = TemporaryNameOf(result_.jobName);
        run_.errorAdvice = ErrorAdvice(context_, request_.type);
        run_.jobName = result_.jobName;
        bool filled = false;
        try {
            // Fill's connection is closed by the time it returns or throws, so the file can then
            // be counted, moved or deleted.
            filled = Fill(temporary);
        } catch (...) {
            DeleteFile(temporary);
            throw;
        }
        // The question comes only after a successful fill. Either a failed reader or a "No"
        // discards the temporary file.
        if (!filled || !ConfirmOverwrite(temporary)) {
            DeleteFile(temporary);
            return false;
        }
        // PutInPlace removes the temporary file itself when it fails.
        if (!PutInPlace(temporary))
            return false;
        result_.jobPath = jobPath_;
        host_.Status("Conversion Completed.  Created: " + ShownPath(jobPath_));
        return true;
    }

    /// The reader's rows, the stamp and the job log are one transaction: a job is whole or not there.
    bool Fill(const QString& temporary) {
        const Scoped batch(context_.flags.inBatchOperation, false);
        host_.Status("Initialize: Open new empty job file");
        // The order of the declarations matters: on leaving, the job's tables go first, then the
        // transaction, and the connection they both use goes last.
        Connection file(temporary);
        Transaction whole(file);
        host_.Status("Initialize: Open Header table");
        host_.Status("Initialize: Open PipeGroup table");
        host_.Status("Initialize: Open Line table");
        host_.Status("Initialize: Open Outlets table");
        NewJob job(file);
        host_.Status("Initialize: Import data");
        // Leaves without a commit, and MakeJob then deletes the file.
        if (!RunReader(job))
            return false;
        host_.Status("Initialize: Open System table");
        // The log and the stamps follow the reader, so they are written only for a source that it
        // accepted.
        WriteJobLog(db_, file, request_.type);
        StampSystem(db_, file, run_, request_.type);
        StampJobId(job);
        whole.Commit();
        return true;
    }

    bool RunReader(NewJob& job) {
        host_.Status("Starting Conversion");
        // Looks again, since the source may have gone since it was checked. The user's own file
        // must exist even when a working copy is read in its place.
        if (!FileExists(run_.SourcePath())) {
            host_.Status("Unable to locate file: " + ShownPath(run_.SourcePath()));
            context_.sounds.Play("InValid.wav");
            return false;
        }
        // The question makes sense only when DAT pipe groups are to be combined. The answer
        // replaces the setting that came with the request.
        if (request_.type == SourceType::Dat && run_.options.combinePipeGroups)
            run_.options.sortCombinedByLabel =
                host_.Ask("Do you want to sort by Label within the new combined Pipe Groups?", "Sorting Option");
        // A missing reader counts as one that did not complete the job.
        return hooks_.reader && hooks_.reader(db_, run_, host_, job);
    }

    bool PutInPlace(const QString& temporary) {
        try {
            MoveFileSafely(temporary, jobPath_);
        } catch (const FileError& error) {
            // This handler stands before the general one because only a file error can tell that
            // the disk is full.
            DeleteFile(temporary);
            if (error.DiskFull())
                throw DiskFull();
            return Refuse(ConvertFocus::None, "Could not create file " + ShownPath(jobPath_), {}, CouldNotCreate(),
                          "Problem Creating file");
        } catch (const Error&) {
            DeleteFile(temporary);
            return Refuse(ConvertFocus::None, "Could not create file " + ShownPath(jobPath_), {}, CouldNotCreate(),
                          "Problem Creating file");
        }
        // This call clears the path of the imported job, so the path has to be set after it.
        LeaveCombineSettings(db_, request_.type, run_.options);
        context_.flags.importedJobPath = jobPath_;
        return true;
    }

    TModDB& db_;
    const Context& context_;
    const ConvertRequest& request_;
    ImportHost& host_;
    const ConvertHooks& hooks_;
    // Empty when there is no current customer; filled by CustomerWarehouse.
    std::optional<Row> customer_;
    ImportRun run_;
    QString jobFolder_;
    // Empty until CheckJobName has accepted the name.
    QString jobPath_;
    ConvertResult result_;
};

}  // namespace

// The tables are opened in their display order. The plain references are bound to the sets opened
// just before them, which works because the struct declares the sets first.
NewJob::NewJob(Connection& job)
    : file(job),
      headerSet(std::make_unique<DataSet>(job, "SELECT * FROM JobHeader")),
      groupSet(std::make_unique<DataSet>(job, "SELECT * FROM PipeGroup ORDER BY SortOrder")),
      lineSet(std::make_unique<DataSet>(job, "SELECT * FROM Line ORDER by PipeID, SortOrder")),
      outletSet(std::make_unique<DataSet>(job, "SELECT * FROM Outlets ORDER BY LineID, SortOrder, ID")),
      header(*headerSet),
      groups(*groupSet),
      lines(*lineSet),
      outlets(*outletSet) {}

// Defined here, where DataSet is a complete type; the header only declares it, and the owning
// pointers need the full type to delete it.
NewJob::~NewJob() = default;

// A setting counts only for its own kind: combining pipe groups for DAT, combining quantities for
// TYL. Sorting by label needs combining to be on, so sorting alone leaves both flags false. HLF
// and HPO clear all three.
void LeaveCombineSettings(const TModDB& db, SourceType type, const ImportOptions& options) {
    RunFlags& flags = db.context.flags;
    flags.combinePGAfterImport = type == SourceType::Dat && options.combinePipeGroups;
    flags.sortCombinedByLabel = flags.combinePGAfterImport && options.sortCombinedByLabel;
    flags.combineItemsAfterImport = type == SourceType::Tyl && options.combineQty;
    flags.importedJobPath.clear();
}

ConvertResult ConvertToJob(TModDB& db, const ConvertRequest& request, ImportHost& host, const ConvertHooks& hooks) {
    // Empty options wipe what an earlier conversion left, so one that fails does not pass on old
    // settings or an old job path.
    LeaveCombineSettings(db, request.type, {});
    return Conversion(db, request, host, hooks).Run();
}

// Gives null for a value outside the known kinds.
ImportReader ReaderOf(SourceType type) {
    switch (type) {
        case SourceType::Dat: return DatImport;
        case SourceType::Tyl: return TylImport;
        case SourceType::Hpo: return HpoImport;
        case SourceType::Hlf: return HlfImport;
        default: return nullptr;
    }
}

}  // namespace korvel
