// The rules of starting: one instance for each user, the folders, and the flag files that steer the run.
#pragma once

#include <QStringList>

namespace korvel {

class InstanceChannel;
class Prompts;
struct Context;
struct MachineFolders;

inline constexpr char kInstanceName[] = "Korvel_App";

/// The job path of a command line. Callers do not quote it, so it arrives in pieces; they mark a double blank with
/// a back-quote.
QString JoinedJobPath(const QStringList& pieces);

/// True when the program is already running. It has then been brought to the front and given the job that
/// `arguments` name, and this process has nothing more to do.
bool HandOverToRunningInstance(InstanceChannel& channel, Prompts& prompts, const QStringList& arguments);

/// Passes what later starts hand over on to the main window.
void ListenForLaterStarts(InstanceChannel& channel, const Context& context);

/// Fills in the version, the folders, the installation's settings and the start modes, and begins the trace.
/// False when a shared installation is closed for an update; the process then ends without a word.
bool PrepareRun(const Context& context, const MachineFolders& machine, const QStringList& arguments);

/// The lines of the trace between the splash and the main window.
void TraceInitialization(const Context& context);

}  // namespace korvel
