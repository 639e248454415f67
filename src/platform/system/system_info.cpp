#include "platform/system/system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "platform/system/paths.h"

namespace korvel {
namespace {

constexpr int kLongestComputerName = 15;

QString UserFolder(const QString& local) {
    return IncludeTrailingBackslash(StoredDrivePath(local));
}

}  // namespace

QString WindowsProductName() {
    return QSysInfo::productType() == "unknown" ? "Unknown" : QSysInfo::prettyProductName();
}

QString WindowsShortName() {
    const QString kernel = QSysInfo::kernelType();
    return kernel.left(1).toUpper() + kernel.mid(1) + ' ' + QSysInfo::kernelVersion().section('.', 0, 1);
}

QString ComputerName() {
    return QSysInfo::machineHostName().section('.', 0, 0).left(kLongestComputerName);
}

QString WindowsUserName() {
    const passwd* user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : "<Your User Name>";
}

QString TempFolder() {
    // The system's temporary folder is open to all who share the computer, and jobs are worked on in it.
    if (qEnvironmentVariableIsSet("TMPDIR") && QDir::tempPath() != "/tmp")
        return UserFolder(QDir::tempPath());
    return UserFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

QString LocalAppDataFolder() {
    // A level of its own: "Korvel\" directly in the data folder would be taken for the installation, "korvel".
    return UserFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/korvel-user");
}

QString DocumentsFolder() {
    return UserFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString ProgramFolder() {
    return IncludeTrailingBackslash(StoredPath(QCoreApplication::applicationDirPath()));
}

}  // namespace korvel
