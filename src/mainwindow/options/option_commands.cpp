/*
 * Carries out short menu commands and builds two captions from the state that Context gives access
 * to. The functions do not call one another and keep no state of their own: a toggle changes
 * Preferences or TimeLogs through the const Context, whose referenced parts stay writable. A
 * caption is computed from those values at the moment of the call, so it has to be asked for again
 * after a change. The two table warnings differ by role but share one helper for their closing
 * sentence.
 */
#include "mainwindow/options/option_commands.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/locate_job_file.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/text_editor.h"
#include "core/time_logs.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kAdminOnly[] = "Be aware that this is an Admin feature only.";

// The word in `update` goes into the sentence as it stands: "Material" ends the message with "your
// next Material Update."
void TellOfUndoing(const Context& context, const QString& opening, const QString& update) {
    ShowInfo(context.prompts,
             opening + "\r\nAny changes to this table will be undone upon your next " + update + " Update.",
             "TEMPORARY CHANGE");
}

}  // namespace

// Admin is tested before manager, so a user with both flags reads as Admin; a role that is neither
// reads as Branch.
QString VersionCaption(const Context& context) {
    const Roles& roles = context.roles;
    QString caption = "Version: " + context.program.FullVersion();
    if (roles.HasRole())
        caption += QString("  (%1 user)").arg(roles.adminMode ? "Admin" : roles.managerMode ? "Manager" : "Branch");
    return context.folders.sharedExe ? caption + "  Shared EXE" : caption;
}

void ToggleScaleScreens(const Context& context) {
    Preferences& preferences = context.preferences;
    preferences.scaleScreensOn = !preferences.scaleScreensOn;
    // Switching off leaves the percentage alone, and it is offered again at the next switching on.
    if (!preferences.scaleScreensOn)
        return;
    const QString offered = QString::number(preferences.screenScalePercent);
    // Cancelling the box falls back on the offered number, so scaling stays on at the stored
    // percentage.
    const int percent = TextToIntParsed(
        context.prompts.Input({"Enter DPI:", "Your Screen Percentage (100 typical, 50 to 500 allowed)", offered})
            .value_or(offered));
    // Both limits count as allowed: 50 and 500 are stored, 49 and 501 are refused. After a refusal
    // the former percentage stays in force and scaling remains on.
    if (percent >= 50 && percent <= 500)
        preferences.screenScalePercent = percent;
    else
        ShowInfo(context.prompts, "Value of " + QString::number(percent) + " not accepted", "INVALID");
}

QString ScaleScreensCaption(const Context& context) {
    const Preferences& preferences = context.preferences;
    return preferences.scaleScreensOn ? "Scale Screens (" + QString::number(preferences.screenScalePercent) + "%)"
                                      : QString("Scale screens");
}

void ToggleTimeLog(const Context& context) {
    TimeLogs& logs = context.timeLogs;
    const QString& title = context.program.appTitle;
    // Reads the switch and clears it in one step, so logging has ended before the question is put,
    // whatever the answer.
    if (std::exchange(logs.userTimeLogOn, false)) {
        if (context.prompts.Confirm("Logging has been terminated.\r\nDo you wish to view the new log file?",
                                    "Logging Off"))
            ShowWrittenText(context, logs.userTimeLogPath);
    } else if (StartUserTimeLog(context)) {
        ShowInfo(context.prompts,
                 "Writing to the log file will end when you exit " + title +
                     "\r\nor you turn it off by clicking here again.\r\n"
                     "Writing will not automatically continue when restarting " +
                     title + "\r\n\r\nFile:\r\n" + ShownPath(logs.userTimeLogPath),
                 "Logging in progress");
    }
}

void OpenAnyTextFile(const Context& context) {
    const auto path =
        context.prompts.ChooseFile({.caption = "Open",
                                    .path = context.folders.userDataFolder,
                                    .filter = "LOG Files (*.LOG *.log *.Log);;TXT Files (*.TXT *.txt);;All Files (*)"});
    // A cancelled dialog gives no path. A name with no file behind it is passed over without a
    // message.
    if (path && FileExists(*path))
        OpenInScrivlet(context, *path);
}

void AskNetworkNameViaFile(const Context& context, const QString& jobPath) {
    ShowInfo(context.prompts,
             "In the following dialog, click the down arrow of \"Look in\" and select Network.\r\n"
             "Select your computer name and then navigate to the folder of your .JOB files",
             "Instructions");
    LocateJobFile(context, jobPath);
}

// Managers are warned here as well; only admin mode is exempt.
void WarnOfTemporaryChange(const Context& context) {
    if (!context.roles.adminMode)
        TellOfUndoing(context, kAdminOnly, "application");
}

void WarnOfAvailabilityChange(const Context& context) {
    // Manager mode is tested first, so it decides the text even if admin mode is also set.
    if (context.roles.managerMode) {
        TellOfUndoing(context,
                      "Changes to these settings will be recorded.\r\n"
                      "You can submit these changes to the Administrator for permanent incorporation.",
                      "material");
    } else if (!context.roles.adminMode) {
        TellOfUndoing(context, kAdminOnly, "Material");
    }
}

void OpenReportPdf(const Context& context) {
    const QString path = context.output.reportPdfFile;
    // A missing file ends the test before developer mode is looked at, so the question is never
    // asked about a PDF that is not there.
    if (FileExists(path) &&
        (!context.flags.developerMode || context.prompts.Confirm("Open PDF?\r\n" + ShownPath(path), "Confirmation")))
        ShowWrittenFile(context, path);
}

void CheckDefaultPrinter(const Context& context) {
    // Taking the flag down while reading it gives one message for each time it was set.
    if (!std::exchange(context.flags.printerCheckPending, false))
        return;
    ShowInfo(context.prompts,
             "There may be a problem with your Windows Default Printer setting.\r\n"
             "Open Windows, Settings, Devices, Printers:\r\n"
             "Set \"Let Windows manage my default printer\" to NOT checked.\r\n"
             "Select a printer that is definitely available (preferably local) and\r\n set it as the default",
             "Requested operation could not proceed");
}

}  // namespace korvel
