// The steps of starting that need no window, in the order in which they are taken.
#pragma once

#include <optional>

#include "mainwindow/startup/command_line.h"

namespace korvel {

class TModDB;

/// All that comes before the main window: the command line, the installed files and the user's settings.
/// Nothing when the program cannot go on; the user has then been told why.
std::optional<StartRequest> PrepareMainWindow(const Context& context, const QStringList& arguments);

/// Tells of an installation that broke off, and clears away what an installation leaves.
void CheckInstallation(const Context& context);

/// False when the program must close.
bool OpenStartupDatabases(const TModDB& db);

/// Tells a user whose settings still name one scheduler folder that each branch now has its own.
void AnnounceSchedulerAssignment(const Context& context);

/// A customer's own lister gets the alternate abbreviations that were installed for them.
void OpenInstalledAbbrAlt(const TModDB& db);

}  // namespace korvel
