#include "mainwindow/jobfiles/check_out.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/network_folders.h"
#include "core/roles.h"
#include "mainwindow/jobfiles/file_list.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/db/database_file.h"
#include "platform/system/file_access.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/text_file.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kAttemptsInRound = 5;

/// "No" is the default: Enter opens a job, and a second Enter must not cost another user their work.
bool AskDespiteHolder(Prompts& prompts, const QString& question) {
    return prompts.Show({.text = question + "\r\n\r\n[Your identity: " + UserIdentity() + "]",
                         .caption = "Job checked out",
                         .buttons = Buttons::YesNo,
                         .icon = BoxIcon::Question,
                         .defaultButton = 1}) == Answer::Yes;
}

bool Succeeds(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool HaveSameContent(const QString& first, const QString& second) {
    bool same = false;
    if (!IsDatabaseOpen(first) && !IsDatabaseOpen(second))
        Succeeds([&] { same = ReadFileBytes(first) == ReadFileBytes(second); });
    return same;
}

}  // namespace

JobCheckOut::JobCheckOut(const Context& context, const FileList& list, const QString& jobPath)
    : context_(context),
      list_(list),
      job_(jobPath),
      folder_(ExtractPathPart(jobPath)),
      local_(context.folders.localWorkFolder + ExtractNamePart(jobPath)),
      homeNote_(HomeNotePath(local_)) {}

std::optional<QString> JobCheckOut::Holder() const {
    const auto marker = ReadCheckOutMarker(MarkerPath(job_));
    return marker ? std::optional(marker->line) : std::nullopt;
}

bool JobCheckOut::HeldByCaller() const {
    return Holder() == FromWindows1252(ToWindows1252(UserIdentity()));
}

bool JobCheckOut::HasLocalCopy() const {
    if (!IsUncPath(job_) || !FileExists(local_))
        return false;
    // A copy that an older version left has no note, only the marker.
    if (!FileExists(homeNote_))
        return HeldByCaller();
    return IsSameJob(ReadHomeNote(local_).value_or(""), job_);
}

Workplace JobCheckOut::CheckOut(bool reuse) const {
    // Also without a marker: another user may have overridden a check-out whose work never came back.
    if (HasLocalCopy() && (reuse || (!HaveSameContent(local_, job_) && AskToOpenOldCopy()))) {
        if (reuse || !Holder())
            Claim();
        return Workplace::LocalCopy;
    }
    if (Holder() && !HeldByCaller() && !AskToTakeOver())
        return Workplace::Cancelled;
    DeleteFile(MarkerPath(job_));

    // Whoever has the job open where it is would lose their work at our check-in.
    if (LocalNameTaken() || IsDatabaseOpen(job_))
        return Workplace::Home;
    const bool copied = MakeLocalCopy();
    if (copied && Claim())
        return Workplace::LocalCopy;
    DiscardLocalCopy();
    if (!copied)
        return Workplace::Home;
    ShowInfo(context_.prompts,
             folder_ +
                 " was unavailable.\r\nAttempting to open actual network job.\r\n"
                 "You may want to try again to create a local copy of the job.",
             "Failed to create Localized file");
    return Workplace::Home;
}

// By the copy of another folder's job, or by a job that lives in the work folder.
bool JobCheckOut::LocalNameTaken() const {
    return FileExists(local_) && !HasLocalCopy();
}

bool JobCheckOut::MakeLocalCopy() const {
    return Succeeds([&] { WriteHomeNote(local_, job_); }) && CopyFileChecked(context_.prompts, job_, local_);
}

void JobCheckOut::DiscardLocalCopy() const {
    if (DeleteFile(local_))
        DeleteFile(homeNote_);
}

// The marker comes first, so that a job which is away always says who has it.
bool JobCheckOut::Claim() const {
    const QStringList marker = {"The JOB file of this name is currently being utilized in a Local folder by",
                                UserIdentity()};
    if (!Succeeds([&] { WriteLines(MarkerPath(job_), marker); }))
        return false;
    if (FileExists(job_))
        Succeeds([&] { MoveFileSafely(job_, CheckedOutPath(job_)); });
    return true;
}

bool JobCheckOut::CheckIn() const {
    // Still open as a job of its own, the local copy is not finished with.
    if (IsDatabaseOpen(local_) && list_.Find(context_.folders.localWorkFolder, ExtractNamePart(local_)))
        return false;
    if (!CopyBack())
        return false;
    DiscardLocalCopy();
    DeleteFile(CheckedOutPath(job_));
    DeleteFile(MarkerPath(job_));
    return true;
}

bool JobCheckOut::CopyBack() const {
    const ProgressScope notice(context_.progress, "Copying job to network folder");
    context_.progress.SetStatus("Copy: " + local_, 2);
    context_.progress.SetStatus("To  : " + job_, 3);
    if (!FolderExists(folder_)) {
        ShowInfo(context_.prompts,
                 "Could not find network drive " + folder_ +
                     "\r\nIf network is not connected, copying local file will be unsuccessful.\r\n"
                     "Attempting to copy now.",
                 "Network connection problem");
    }
    for (int attempt = 0; !TryCopyBack(); ++attempt) {
        if (attempt > 0 && attempt % kAttemptsInRound == 0 && !AskToKeepTrying())
            return false;
        context_.progress.SetStatus("Attempt: " + QString::number(attempt + 1));
    }
    return true;
}

bool JobCheckOut::TryCopyBack() const {
    // The local copy is proven first: a ruined one must not take the place of a sound job.
    const auto opens = [](const QString& path) {
        return Succeeds([&] { Connection(path, OpenMode::ReadOnly).Tables(); });
    };
    if (!(FileExists(JournalOf(local_)) || opens(local_)) || !CopyFileChecked(context_.prompts, local_, job_))
        return false;
    // The job comes home as a new file, and the others who share the folder must still be able to save it.
    InheritAccess(LocalPath(CheckedOutPath(job_)), LocalPath(job_));
    return opens(job_);
}

bool JobCheckOut::AskToKeepTrying() const {
    const QString server = folder_.section('\\', 2, 2);
    if (context_.prompts.Confirm("Unsuccessful copying local file back to actual network drive.\r\n\r\n"
                                 "Possible causes that should be checked:\r\nVerify Networked computer (" +
                                     server +
                                     ") is ON.\r\nVerify that the Network is operational.\r\n\r\n"
                                     "Continue trying to save to Network location?",
                                 "Confirmation"))
        return true;
    ShowInfo(context_.prompts,
             "Work is currently saved in a local file:\r\n" + local_ +
                 "\r\n\r\nThis needs to be copied to the physical network drive:\r\n" + folder_ +
                 "\r\n\r\nWhen you open this job again, you will open your saved work\r\n"
                 "and closing the job will copy it back to the network folder.",
             "Work is saved locally");
    return false;
}

bool JobCheckOut::AskToOpenOldCopy() const {
    const QString where = context_.roles.adminMode ? "\r\n" + local_ : QString();
    return context_.prompts.Confirm(
        "A Local version of this job still exists on your computer" + where + "\r\n\r\nOpen old Local version?",
        "Local copy of Job file exists");
}

bool JobCheckOut::AskToTakeOver() const {
    return AskDespiteHolder(
        context_.prompts,
        "Networked job has already been opened by:\r\n" + Holder().value_or("") +
            "\r\n\r\nIf you open this job,\r\nonly the changes from the user who last closes it will be saved\r\n"
            "and you will not see changes they have made to the original file.\r\n\r\nOpen anyway?");
}

bool JobCheckOut::MayOpenInPlace() const {
    if (!Holder() || HeldByCaller())
        return true;
    const bool anyway = AskToOpenInPlace(Holder().value_or(""));
    if (anyway)
        DeleteFile(MarkerPath(job_));
    return anyway;
}

bool JobCheckOut::MayOpenBeside(const QStringList& users) const {
    return AskToOpenInPlace(users.join("\r\n"));
}

bool JobCheckOut::AskToOpenInPlace(const QString& holders) const {
    return AskDespiteHolder(
        context_.prompts,
        "Job has already been opened over the Network by:\r\n" + holders +
            "\r\n\r\nIf you open this job,\r\nthey will not be able to save their changes while kept open\r\n"
            "and you will not see changes they have made to the original file.\r\n\r\n"
            "Open anyway? (Not recommended)");
}

bool JobCheckOut::AskToOverride() const {
    return AskDespiteHolder(
        context_.prompts,
        "File is currently checked out by another user over the network:\r\n" + Holder().value_or("") +
            "\r\n\r\nYou should try again after they have closed the job.\r\n\r\nOpen network job anyway?");
}

bool JobCheckOut::RestoreCheckedOut() const {
    // The holder may have brought the job back while the question was up.
    if (FileExists(job_) || Succeeds([&] { MoveFileSafely(CheckedOutPath(job_), job_); }))
        return true;
    ShowInfo(context_.prompts, "Could not remove CheckedOut status", "Override failed");
    return false;
}

}  // namespace korvel
