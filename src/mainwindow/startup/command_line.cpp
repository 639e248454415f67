/*
 * Turns the argument list into a StartRequest and sets the run's mode flags on the way. Bundling
 * is known from a flag that must be set before the call, and it takes precedence over the RezUre
 * check, which is recognised by the first argument. Both expect a marker word at a fixed place
 * before the job's path; any other start takes the arguments as a plain path.
 */
#include "mainwindow/startup/command_line.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/startup.h"
#include "core/time_logs.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// Another program puts a fixed word before the job's path.
StartRequest JobAfterMarker(const Context& context, const QStringList& arguments, int markerAt) {
    // Past the end of the list value() gives an empty string, so a missing marker is treated like
    // a wrong one.
    if (arguments.value(markerAt) == "ParamBeforeJob")
        return {.jobPath = JoinedJobPath(arguments.mid(markerAt + 1))};
    const ProgramInfo& program = context.program;
    ShowInfo(context.prompts, program.appTitle + " version is out of date\r\nVersion  " + program.FullVersion(),
             program.appTitle + " Update Needed");
    return {.outOfDate = true};
}

}  // namespace

StartRequest ReadCommandLine(const Context& context, const QStringList& arguments) {
    RunFlags& flags = context.flags;
    const QString first = arguments.value(0);
    flags.rezUreCheckMode = first.contains("REZURECK");
    flags.startupVersionCheck = flags.bundlingMode || flags.rezUreCheckMode;

    StartRequest request;
    if (flags.bundlingMode) {
        context.splash.Send(SplashMessage::SetTitle, {.text = "Bundling"});
        if (flags.developerMode)
            WriteLines(context.folders.userDataFolder + "BundlingParams.txt", {arguments.join(' ').trimmed()});
        // Replaces the whole request, so the other fields must be filled in afterwards. With the
        // marker at 5, the path starts at 6. A number that is absent or unreadable becomes 0.
        request = JobAfterMarker(context, arguments, 5);
        request.bundlingKeyword = first.mid(9);
        request.schedulerPeer = arguments.value(1);
        request.bundlingLeft = arguments.value(2).toInt();
        request.schedulerKey = arguments.value(3).toInt();
        request.sectionId = arguments.value(4).toInt();
    } else if (flags.rezUreCheckMode) {
        context.splash.Send(SplashMessage::SetTitle, {.text = "RezUre Check"});
        request = JobAfterMarker(context, arguments, 3);
        request.rezUreJobID = arguments.value(2);
    } else if (!first.isEmpty() && !first.contains("/verysilent")) {
        request.jobPath = JoinedJobPath(arguments);
    }
    LogStartup(context, "Bundling determined");
    LogStartup(context, "OutsideRezUreCk determined");
    return request;
}

}  // namespace korvel
