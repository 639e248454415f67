// Facts about the computer and its user. Folders are in stored form and end in a backslash.
#pragma once

#include <QString>

namespace korvel {

/// The operating system's full name ("Debian GNU/Linux 12 (bookworm)"), or "Unknown".
QString WindowsProductName();
/// Its kernel with the major and minor version ("Linux 6.1").
QString WindowsShortName();
/// Without the domain, and at most 15 characters.
QString ComputerName();
/// "<Your User Name>" when it cannot be read.
QString WindowsUserName();

QString TempFolder();
QString LocalAppDataFolder();
QString DocumentsFolder();
/// The folder of the running program's file.
QString ProgramFolder();

}  // namespace korvel
