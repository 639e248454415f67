/*
 * Uses the presence of one file as a signal to running programs. One side creates or deletes the
 * flag; the other polls for it and counts its own checks, warning at the start and halfway before
 * it asks for the close. Time is measured in checks, so the announced seconds hold only when the
 * checks come at the agreed interval.
 */
#include "tessellib/terminate_flag.h"

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/services.h"
#include "platform/system/text_file.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kFlagName[] = "Terminate.xxx";
constexpr char kWarningCaption[] = "WARNING: PROGRAM WILL SOON TERMINATE";
constexpr int kDefaultSeconds = 60;
constexpr int kWaitForOthersMs = 12'000;

int SecondsGiven(const QString& flag) {
    try {
        bool isNumber = false;
        // `SetTerminateFlag` writes an empty first line, so its flags get the default time; a
        // number put there replaces it.
        const int seconds = ReadLines(flag).value(0).toInt(&isNumber);
        return isNumber ? seconds : kDefaultSeconds;
    } catch (const FileError&) {
        return kDefaultSeconds;
    }
}

}  // namespace

bool SetTerminateFlag(const Services& services, bool on, const QString& folder) {
    // The name is appended as it is, so `folder` has to end with a separator.
    const QString flag = folder + kFlagName;
    if (!on)
        return DeleteFile(flag);
    if (FileExists(flag))
        return true;
    services.progress.SetStatus("Suspending user access (please wait) . .", 2);
    if (!ForceFolder(folder))
        return false;
    try {
        WriteLines(flag, {"", "Application update in progress.", "All users terminated from program."});
    } catch (const FileError&) {
        return false;
    }
    // Longer than the ten seconds between two checks, so a program that polls on time sees the
    // flag before this returns.
    services.clock.Sleep(kWaitForOthersMs);
    return true;
}

bool TerminateCountdown::CheckTerminateFlag(Prompts& prompts, const QString& exeFolder, bool& terminateDue,
                                            const std::function<void(bool)>& showLabel) {
    const QString flag = exeFolder + kFlagName;
    const bool flagged = FileExists(flag);
    if (showLabel)
        showLabel(flagged);
    if (!flagged) {
        // Removing the flag cancels the countdown, and a new flag starts it from the beginning.
        checksMade_ = 0;
        return false;
    }
    // Counted before any box is shown: the next check falls due while the first warning is still up.
    const int check = checksMade_++;
    if (check == 0) {
        const int seconds = SecondsGiven(flag);
        // 60 seconds make 6 checks. The minimum of 1 keeps a short time from ending the program on
        // the first check. This is set before the box opens, because a check made meanwhile
        // compares with it.
        checksGiven_ = std::max(1, seconds / kCheckSeconds);
        TimedMessageSeconds(prompts,
                            QString("You must leave this program within %1 seconds\r\n"
                                    "This application will shut down for maintenance\r\n"
                                    "Finish your current work and exit the program")
                                .arg(seconds),
                            kWarningCaption, 20);
    }
    // With 6 checks this is check 3, which announces 30 seconds.
    if (check == checksGiven_ / 2) {
        TimedMessageSeconds(prompts, QString("Termination in %1 seconds").arg((checksGiven_ - check) * kCheckSeconds),
                            kWarningCaption, 5);
    }
    if (check != checksGiven_)
        return false;
    terminateDue = true;
    return true;
}

}  // namespace korvel
