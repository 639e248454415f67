/*
 * Lets a window work on a network job through a copy in the local work folder, and brings the work
 * back. CheckOutJob fills in a JobCopy, which goes on to CheckInJob when work is to be copied
 * back, or to AbandonJobCopy when the job was never opened. `made` and `marker` record what this
 * window wrote, and the clean-up goes by them. A home note beside the copy tells which job it came
 * from, so that jobs of the same name in different folders are kept apart.
 */
#include "bundling/local_copy.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/local_copies.h"
#include "core/network_folders.h"
#include "core/run_flags.h"
#include "platform/db/database_file.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "platform/system/text_file.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kAttemptsInRound = 5;
// MarkerNames cuts this many characters and keeps the dot, so a job path must end in a
// three-letter extension.
constexpr int kExtensionLength = 3;

// This text is written into markers and also compared with what MarkerHolders reads. New wording
// would make the user's own earlier markers look like somebody else's.
QString Identity() {
    return WindowsUserName() + " on " + ComputerName();
}

bool AskDespiteHolders(const Context& context, const QStringList& holders) {
    return context.prompts.Show(
               {.text = "Networked job has already been opened by:\r\n" + holders.join("\r\n") +
                        "\r\n\r\nIf you open this job, only the changes from the user who last closes it will be "
                        "saved.\r\n\r\nOpen anyway (not recommended)?\r\n\r\n[Your identity: " +
                        Identity() + "]",
                .caption = "Job checked out",
                .buttons = Buttons::YesNo,
                .icon = BoxIcon::Question}) == Answer::Yes;
}

/// The first free of the names, or the first name when all are taken.
QString FreeMarkerName(const QString& jobPath) {
    const QStringList names = MarkerNames(jobPath);
    if (!FileExists(names.front()))
        return names.front();
    for (const QString& name : names.mid(1))
        if (!FileExists(name))
            return name;
    // With all nine taken, MarkTaken finds this file in place and writes nothing, so `marker`
    // stays empty and the other holder's file is not deleted later.
    return names.front();
}

/// "Mill.job" becomes "Mill_Saved1.job", or the first number that is free.
QString AsideName(const QString& localPath) {
    const QString folder = ExtractPathPart(localPath);
    const QString name = ExtractNamePart(localPath);
    const int dot = name.lastIndexOf('.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    for (int number = 1;; ++number) {
        const QString aside = folder + stem + "_Saved" + QString::number(number) + extension;
        // Both names must be free, since the home note moves along with the copy: if
        // Mill_Saved1.job is gone but its note is still there, the copy becomes Mill_Saved2.job.
        if (!FileExists(aside) && !FileExists(HomeNotePath(aside)))
            return aside;
    }
}

bool MoveAside(const Context& context, const QString& localPath) {
    const QString aside = AsideName(localPath);
    try {
        MoveFileSafely(localPath, aside);
        if (FileExists(HomeNotePath(localPath)))
            MoveFileSafely(HomeNotePath(localPath), HomeNotePath(aside));
    } catch (const Error&) {
        return false;
    }
    ShowInfo(context.prompts,
             "An earlier local copy of this job was found and has been kept as:\r\n" + ShownPath(aside) +
                 "\r\n\r\nIt may hold work that never reached the network folder.",
             "Local copy kept");
    return true;
}

// `marker` is set after the write succeeds, so it names a file that this window wrote and may
// delete later. The result is Local with or without a marker.
CheckOut MarkTaken(JobCopy& copy, const QString& marker) {
    if (!FileExists(marker)) {
        try {
            WriteLines(marker,
                       {"The JOB file of this name is currently being utilized in a Local folder by", Identity()});
            copy.marker = marker;
        } catch (const Error&) {
            // The work goes on in the copy; others are only not warned.
        }
    }
    return CheckOut::Local;
}

CheckOut TellNoLocalCopy(const Context& context, const QString& reason) {
    ShowInfo(context.prompts,
             "The job could not be copied to the local folder:\r\n" + reason +
                 "\r\n\r\nYour work goes straight into the job in its network folder.",
             "No local copy");
    return CheckOut::Network;
}

// A file that cannot be read counts as different, which makes AbandonJobCopy keep the copy.
bool SameContent(const QString& first, const QString& second) {
    try {
        return ReadFileBytes(first) == ReadFileBytes(second);
    } catch (const Error&) {
        return false;
    }
}

// The journal and the home note go once the copy itself is deleted. If that fails they stay, and
// the next check-out can still tell which job the copy belongs to.
void RemoveCopy(const JobCopy& copy) {
    if (DeleteFile(copy.localPath)) {
        DeleteFile(JournalOf(copy.localPath));
        DeleteFile(HomeNotePath(copy.localPath));
    }
    if (!copy.marker.isEmpty())
        DeleteFile(copy.marker);
}

bool AskToKeepTrying(const Context& context, const JobCopy& copy) {
    if (MessageBoxTop(context.prompts,
                      "Have not been able to restore local file to actual network drive\r\nContinue trying?",
                      "Confirmation", Buttons::YesNo) == Answer::Yes)
        return true;
    ShowInfo(context.prompts,
             "Work is saved in a local file:\r\n" + ShownPath(copy.localPath) +
                 "\r\n\r\nThis needs to be copied to the physical network drive:\r\n" +
                 ShownPath(ExtractPathPart(copy.jobPath)),
             "Please copy manually");
    return false;
}

}  // namespace

QStringList MarkerNames(const QString& jobPath) {
    const QString base = jobPath.left(jobPath.size() - kExtensionLength) + "Loc";
    QStringList names{base};
    for (int number = 2; number <= 9; ++number)
        names << base + QString::number(number);
    return names;
}

QStringList MarkerHolders(const QString& jobPath) {
    QStringList holders;
    for (const QString& name : MarkerNames(jobPath))
        if (FileExists(name))
            if (const auto marker = ReadCheckOutMarker(name))
                holders << marker->line;
    return holders;
}

CheckOut CheckOutJob(const Context& context, JobCopy& copy) {
    copy.localPath = context.folders.localWorkFolder + ExtractNamePart(copy.jobPath);
    MakeFolder(context.folders.localWorkFolder);
    QStringList others = MarkerHolders(copy.jobPath);
    // The user's own markers, from another window or an earlier session, are no reason to warn.
    others.removeAll(Identity());
    if (!others.isEmpty() && !AskDespiteHolders(context, others))
        return CheckOut::Declined;
    const QString marker = FreeMarkerName(copy.jobPath);
    if (FileExists(copy.localPath)) {
        // A note that names another job means the file is that job's copy and must stay. A file
        // without a note is taken as a copy of this job, to be shared if open or else moved aside.
        const auto home = ReadHomeNote(copy.localPath);
        if (home && !IsSameJob(*home, copy.jobPath))
            return CheckOut::Network;
        if (IsDatabaseOpen(copy.localPath)) {
            // With `made` false, AbandonJobCopy leaves the copy to the window that has it open.
            copy.made = false;
            return MarkTaken(copy, marker);
        }
        if (!MoveAside(context, copy.localPath))
            return CheckOut::Network;
    }
    // The user asked for a local copy: one that cannot be made is told, with the step that failed, before the
    // window goes on in the network folder.
    try {
        // The note is written before the copy, because a copy without one would pass the test
        // above as belonging to whichever job of that name is opened next. A failure in either
        // step takes the note away again.
        WriteHomeNote(copy.localPath, copy.jobPath);
    } catch (const Error& error) {
        DeleteFile(HomeNotePath(copy.localPath));
        return TellNoLocalCopy(context, error.what());
    }
    if (const CopyResult copied = CopyFileChecked(context.prompts, copy.jobPath, copy.localPath); !copied) {
        DeleteFile(HomeNotePath(copy.localPath));
        return TellNoLocalCopy(context, copied.copyFileError);
    }
    copy.made = true;
    return MarkTaken(copy, marker);
}

bool CheckInJob(const Context& context, const JobCopy& copy) {
    const ProgressScope notice(context.progress, "Copying job to network folder");
    context.progress.SetStatus("Copy: " + ShownPath(copy.localPath), 2);
    context.progress.SetStatus("To  : " + ShownPath(copy.jobPath), 3);
    for (int attempt = 0; !CopyFileChecked(context.prompts, copy.localPath, copy.jobPath);) {
        ++attempt;
        // The user is asked at failures 6, 11, 16 and so on, where the remainder by 5 is 1. The
        // first test keeps failure 1, which has the same remainder, from asking at once.
        if (attempt > kAttemptsInRound && attempt % kAttemptsInRound == 1 && !AskToKeepTrying(context, copy))
            return false;
        context.progress.SetStatus("Attempt: " + QString::number(attempt));
    }
    context.flags.jobLocalNote = ", Localized";
    // A window of this job that still works in the copy takes it back itself when it closes.
    if (IsDatabaseOpen(copy.localPath)) {
        if (!copy.marker.isEmpty())
            DeleteFile(copy.marker);
        return true;
    }
    RemoveCopy(copy);
    return true;
}

// A copy that differs may hold work, so it stays with its journal and home note. This window's
// marker goes in either case, as RemoveCopy deletes it too.
void AbandonJobCopy(const JobCopy& copy) {
    if (copy.made && SameContent(copy.localPath, copy.jobPath))
        RemoveCopy(copy);
    else if (!copy.marker.isEmpty())
        DeleteFile(copy.marker);
}

}  // namespace korvel
