// The short commands of the Options and Admin menus, and the captions that follow from the user's settings.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// "Version: 1.0.0  (Manager user)  Shared EXE"
QString VersionCaption(const Context& context);

/// Switching it on asks for the percentage.
void ToggleScaleScreens(const Context& context);
QString ScaleScreensCaption(const Context& context);

/// Starts the log of user actions, or ends it and offers to show it.
void ToggleTimeLog(const Context& context);
void OpenAnyTextFile(const Context& context);

/// Has the user find a listed job through the network, to learn this computer's name there.
void AskNetworkNameViaFile(const Context& context, const QString& jobPath);

/// The warning that comes before a shared table is edited by someone whose changes will not last.
void WarnOfTemporaryChange(const Context& context);
void WarnOfAvailabilityChange(const Context& context);

/// Shows the PDF that the last report wrote.
void OpenReportPdf(const Context& context);

/// Says so when a report has not come to life since `RunFlags::printerCheckPending` was set.
void CheckDefaultPrinter(const Context& context);

}  // namespace korvel
