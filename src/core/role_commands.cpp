/*
 * Takes and gives up the admin and manager roles, and works out again what hangs on them. A toggle
 * settles `adminMode` and `managerMode` in the shared `Roles` first, then calls `DetermineRights`,
 * and last puts the role's options in force. The other commands mark the installation as virtual,
 * which also moves the user data folder, and set the user's name in the preferences.
 */
#include "core/role_commands.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/options/report_settings.h"
#include "core/options/window_settings.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/secrets.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kLongestUserName = 30;

// The entry is lower-cased before the check, so the hash must be that of the lower-case password.
// A cancelled prompt counts as a wrong password.
bool KnowsPassword(const Context& context, const QString& caption, const QString& prompt, const QString& hash) {
    const auto typed = context.prompts.Input({.caption = caption, .prompt = prompt, .masked = true});
    return typed && PasswordMatches(typed->toLower(), hash);
}

}  // namespace

void DetermineRights(const Context& context) {
    const Folders& folders = context.folders;
    // Must be set before the call below, because `HasRole` reads it there.
    context.roles.branchUserMode = folders.virtualInstall || HasFlagFile(folders, FlagFile::Branch) ||
                                   HasFlagFile(folders, FlagFile::Location2501);
    DetermineOutsideRights(context);
}

void DetermineOutsideRights(const Context& context) {
    Roles& roles = context.roles;
    // A role or the flag file is enough here, while the next line needs both. A plain user with
    // both flag files gets `velmostAllowed` but not `rezUreAllowed`.
    roles.velmostAllowed = roles.HasRole() || HasFlagFile(context.folders, FlagFile::Velmost);
    roles.rezUreAllowed = roles.HasRole() && HasFlagFile(context.folders, FlagFile::RezUre);
}

void ToggleAdminMode(const Context& context) {
    Roles& roles = context.roles;
    // An administrator gives the role up without a prompt, since the left side is already false.
    roles.adminMode = !roles.adminMode &&
                      KnowsPassword(context, "Administrators Password", "Enter password to enable Administrator rights",
                                    context.site.adminPasswordHash);
    // Only a successful change drops the manager role; a wrong password leaves a manager as
    // before.
    if (roles.adminMode)
        roles.managerMode = false;
    DetermineRights(context);
    PutRoleOptionsInForce(context);
}

void ToggleManagerMode(const Context& context) {
    Roles& roles = context.roles;
    if (roles.adminMode) {
        ShowInfo(context.prompts, "Already an Admin user", "Admin over-rides Manager");
        return;
    }
    roles.managerMode =
        !roles.managerMode && KnowsPassword(context, "Managers Password", "Enter password to enable Manager rights",
                                            context.site.managerPasswordHash);
    DetermineRights(context);
    PutRoleOptionsInForce(context);
}

void SetVirtualized(const Context& context, bool virtualized) {
    if (!context.roles.adminMode)
        return;
    Folders& folders = context.folders;
    // The mark is written or deleted before any folder setting changes, so a failure leaves the
    // settings as they were.
    const QString mark = FlagFilePath(folders, FlagFile::Virtual);
    if (virtualized && !FileExists(mark)) {
        WriteLines(mark, {"This EXE is in a virtual environment.",
                          "The existence of this file triggers user data location assignments."});
    } else if (!virtualized && !DeleteFile(mark)) {
        throw FileError(FileStep::Replace, mark, "The file could not be deleted.");
    }
    // A program folder on a network path counts as shared even without the mark, so taking the
    // mark away there keeps `localWorkFolder` in use.
    folders.sharedExe = virtualized || IsUncPath(folders.exeFolder);
    folders.userDataFolder = folders.sharedExe ? folders.localWorkFolder : folders.dataFolder;
    SaveWindowSettings(context);
}

void ChangeUserName(const Context& context) {
    QString& userName = context.preferences.userName;
    QString name;
    // A blank entry asks again; cancelling keeps the stored name.
    while (name.isEmpty()) {
        const auto typed =
            context.prompts.Input({"Lister Identity", "Enter the name of the Lister on this computer", userName});
        if (!typed)
            return;
        name = typed->trimmed();
    }
    // Trimmed again because the cut can fall just after a blank: with a blank as the 30th
    // character, 29 are kept.
    userName = name.left(kLongestUserName).trimmed();
    if (name.size() > kLongestUserName)
        ShowInfo(context.prompts, "The name has been shortened to:\r\n" + userName,
                 "Only first 30 Characters accepted");
}

QString UserNameCaption(const QString& userName) {
    return "Change user name (currently: " + (userName.isEmpty() ? "[blank]" : userName) + ")";
}

}  // namespace korvel
