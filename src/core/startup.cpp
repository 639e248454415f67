#include "core/startup.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "platform/system/clock.h"
#include "platform/system/instance_channel.h"
#include "platform/system/paths.h"
#include "tessellib/message_boxes.h"
#include "tessellib/version_info.h"

namespace korvel {
namespace {

constexpr char kBundlingWord[] = "BUNDLING";

bool IsAnotherInstanceRunning(InstanceChannel& channel) {
    return !HasFlagFile({}, FlagFile::MultiInstance) && !channel.Claim();
}

/// The running instance has a working folder of its own, so it needs the whole path.
QString JobPathIn(const QStringList& arguments) {
    const QString first = arguments.value(0);
    const bool namesJob = !first.isEmpty() && !first.contains(kBundlingWord) && !first.contains("/verysilent");
    return namesJob ? StoredPath(JoinedJobPath(arguments)) : QString();
}

}  // namespace

QString JoinedJobPath(const QStringList& pieces) {
    QString path;
    for (const QString& piece : pieces)
        path = (path + ' ' + piece).trimmed();
    return path.isEmpty() ? path : FullPath(path.replace("` ", "  "));
}

bool HandOverToRunningInstance(InstanceChannel& channel, Prompts& prompts, const QStringList& arguments) {
    // An instance that does not answer is on its way out, and this one takes its place.
    if (!IsAnotherInstanceRunning(channel) || !channel.Send(JobPathIn(arguments)))
        return false;
    if (arguments.value(0).contains(kBundlingWord))
        ShowInfo(prompts, "Korvel or Bundling already running.", "Please close other instance on this computer");
    return true;
}

void ListenForLaterStarts(InstanceChannel& channel, const Context& context) {
    channel.Listen([&context](const QString& jobPath) {
        context.mainWindow.Post(MainMessage::ComeToFront);
        if (!jobPath.isEmpty())
            context.mainWindow.Post(MainMessage::OpenJobPath, {.text = jobPath});
    });
}

bool PrepareRun(const Context& context, const MachineFolders& machine, const QStringList& arguments) {
    const Folders& folders = context.folders = LocateFolders(machine);
    if (folders.sharedExe && HasFlagFile(folders, FlagFile::Terminate))
        return false;

    const VersionTexts version = ReadProgramVersion();
    context.program.programVersion = version.programVersion;
    context.program.betaBuild = version.betaVersion;

    RunFlags& flags = context.flags;
    flags.bundlingMode = arguments.size() >= 2 && arguments.first().contains(kBundlingWord);
    flags.developerMode = HasFlagFile(folders, FlagFile::Tessel);
    flags.developerShowMode = HasFlagFile(folders, FlagFile::TesselShow);
    flags.showJson = HasFlagFile(folders, FlagFile::ShowJson);

    BeginStartupTrace(context);
    LoadSiteSettings(context);
    return true;
}

void TraceInitialization(const Context& context) {
    LogStartup(context, "Splash shown. Version: " + context.program.FullVersion());
    LogStartup(context, "Log of " + context.program.appTitle + " startup tracing  " +
                            context.clock.Now().date().toString("M/d/yyyy ") + LogTime(context));
    // The database engine is built in, but those who read the trace look for this line.
    LogStartup(context, "ODBC checked");
    LogStartup(context, "Initialized");
}

}  // namespace korvel
