/*
 * Starts the program, or passes the arguments to an instance already running and ends. The
 * services come first, then the state built on them, the error handler, the splash window and the
 * main window. Each stage uses the ones before it by reference, so the order of declarations is
 * also the order of lifetimes.
 */
#include "app/real_services.h"
#include "app/windows.h"
#include "core/disk_space.h"
#include "core/flag_files.h"
#include "core/program_state.h"
#include "core/run_flags.h"
#include "core/startup.h"
#include "core/ui/color_scheme.h"
#include "core/ui/splash.h"
#include "data/mod_db.h"
#include "mainwindow/errors/error_filter.h"
#include "mainwindow/startup/startup_steps.h"
#include "mainwindow/ui/main/main_window.h"
#include "platform/system/instance_channel.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    using namespace korvel;

    Application application(argc, argv);
    Application::setApplicationName("Korvel");
    const QStringList arguments = Application::arguments().mid(1);

    RealServices machine;
    InstanceChannel channel(kInstanceName);
    if (HandOverToRunningInstance(channel, machine.prompts, arguments))
        return 0;

    ProgramState state(machine.services);
    Context& context = state.GetContext();
    // Looked up whenever it is called, so it follows the flag as it changes during the run.
    machine.progress.suppressed = [&context] { return context.flags.terminateDue; };
    if (!PrepareRun(context, FoldersOfThisMachine(), arguments))
        return 0;

    TExcDialogFilter errors(context);
    const Scoped filtered(application.onException, [&errors](const std::exception& error) { errors.ShowError(error); });

    TFrmSplash splash(context, MeasureFreeSpace(context.folders));
    splash.ShowDuringStartup();
    TraceInitialization(context);

    auto request = PrepareMainWindow(context, arguments);
    // Without a request there is no main window to show, and the caller sees a failure.
    if (!request)
        return 1;
    ApplyColorScheme(context);
    TModDB db(context);
    ProvideWindows(db);
    TfrmMain frmMain(db, std::move(*request));
    // A start that could not open its files ends in failure, for whoever started it.
    frmMain.onClosed = [&frmMain] { Application::exit(frmMain.StartFailed() ? 1 : 0); };
    // Where several instances may run, only the first makes the nightly archives.
    frmMain.Schedules().ShowTrayIcon(!HasFlagFile(context.folders, FlagFile::MultiInstance) || channel.Claim());
    // Comes after `onClosed` is set, so that a window closing early still ends the program with
    // the right code.
    frmMain.Start();
    splash.raise();

    ListenForLaterStarts(channel, context);
    return Application::exec();
}
