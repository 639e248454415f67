// The commands that change who the user is. The main window applies its role visibility after each.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// Works out whether the user is a branch user, and then `DetermineOutsideRights`.
void DetermineRights(const Context& context);
/// Works out from the roles and the flag files whether quote tracking and the job log may be used.
void DetermineOutsideRights(const Context& context);

/// Each gives its role up, or asks for the password to take it.
void ToggleAdminMode(const Context& context);
void ToggleManagerMode(const Context& context);

/// Marks the installation as a remote-desktop one, or takes the mark away. For administrators only.
/// Throws `FileError`, with nothing changed, when the program folder cannot be written.
void SetVirtualized(const Context& context, bool virtualized);

void ChangeUserName(const Context& context);
/// The caption of the menu item that does so.
QString UserNameCaption(const QString& userName);

}  // namespace korvel
