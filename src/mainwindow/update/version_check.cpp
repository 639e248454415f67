#include "mainwindow/update/version_check.h"

#include <QCoreApplication>
#include <QFile>

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/options/option_table.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "mainwindow/update/unpack.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "tessellib/downloads.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/programs.h"

namespace korvel {
namespace {

constexpr char kExternalFilesSetting[] = "FTPExternalFiles";
constexpr char kVersionChecker[] = "HalvVersion.exe";
constexpr int kNeverOutdated = 999999;

InstalledVersion Installed(const Context& context, bool forced) {
    const int files = context.settings.ReadInteger(kSettingsSection, kExternalFilesSetting);
    return {VersionTextToNumber(context.program.programVersion), context.program.betaBuild,
            files == 0 || context.flags.developerMode ? kNeverOutdated : files, forced};
}

QString DataCaption(const Context& context) {
    return "Update needed to Data Version " + QString::number(context.program.matlAdminVersion);
}

/// A copy runs, so that the update can replace the updater itself.
QString UpdaterToRun(const Context& context) {
    const QString updater = context.folders.exeFolder + "Updater.exe";
    const QString copy = context.folders.exeFolder + "UpdaterRun.exe";
    if (FileExists(updater) && CopyFileChecked(context.prompts, updater, copy) &&
        QFile::setPermissions(LocalPath(copy), QFile::permissions(LocalPath(updater))))
        return copy;
    if (context.flags.developerMode)
        ShowInfo(context.prompts, "UpdaterRun.exe failed to be created", "Tessel Admin CopyFile notice");
    return updater;
}

/// Shows the notice afresh, so that an Abort of earlier work does not end the download.
auto DownloadNotice(Progress& notice, const QString& caption, const QString& status, const QString& step) {
    notice.Hide();
    notice.Show(caption, true);
    notice.SetStatus(status);
    notice.SetStatus(step, 2);
    return Finally([&notice] { notice.Hide(); });
}

}  // namespace

VersionCheck::VersionCheck(JobDesk& desk) : desk_(desk), context_(desk.context), site_(desk.context) {}

bool VersionCheck::IsPossible() const {
    return !context_.folders.sharedExe && site_.IsSet();
}

bool VersionCheck::HasVersionChecker() const {
    return !context_.folders.sharedExe && FileExists(context_.folders.exeFolder + kVersionChecker);
}

bool VersionCheck::CheckForUpdates(CheckReason reason) {
    if (!IsPossible())
        return true;
    context_.flags.startupVersionCheck = false;
    try {
        context_.splash.Send(SplashMessage::SetCounterText,
                             {.text = "Checking Internet for updated version.  Make sure Internet is available."});
        const auto list = site_.FetchVersionList();
        context_.splash.Send(SplashMessage::SetCounterText);
        context_.preferences.ftpUpdateck = list.has_value();
        context_.settings.WriteBool(kSettingsSection, "FTPupdateck", list.has_value());
        if (list) {
            offered_ = *list;
            return Update(reason);
        }
        postponed_ = true;
        if (reason != CheckReason::Timer &&
            context_.prompts.Confirm("Unable to determine if a newer version is available.\r\n"
                                     "This may be due to Firewall settings on your computer or company network.\r\n"
                                     "Also, be sure that your Internet connection is currently active.\r\n\r\n"
                                     "Do you wish to visit the web site now?",
                                     "Current Version Undetermined"))
            context_.launcher.Open(site_.Url());
    } catch (const Error& error) {
        // No update is worth keeping the shop from its jobs.
        if (reason != CheckReason::Timer)
            ShowInfo(context_.prompts, "Update was unsuccessful\r\n\r\n" + MessageOf(error), "Failure");
    }
    return !context_.flags.terminateDue;
}

bool VersionCheck::Update(CheckReason reason) {
    if (!desk_.db.Files().matl && context_.program.matlAdminVersion == 0 && !OpenMaterialConnection(desk_.db)) {
        Leave();
        return false;
    }
    const InstalledVersion installed = Installed(context_, reason == CheckReason::OfficialProgram);
    const Outcome program = UpdateProgram(installed, reason == CheckReason::Timer);
    if (program == Outcome::Done)
        context_.settings.WriteInteger(kSettingsSection, kExternalFilesSetting, offered_.externalFiles);

    // A new catalogue may need the new program.
    const bool current = installed.Release() >= offered_.program && installed.externalFiles >= offered_.externalFiles;
    if (program == Outcome::Unneeded && current && desk_.jobs.OpenJobCount() == 0)
        UpdateMaterial(reason);
    return !context_.flags.terminateDue;
}

bool VersionCheck::UserAgrees(bool askFirst, const QString& question, const QString& caption) {
    postponed_ = askFirst && !context_.prompts.Confirm(question, caption);
    return !postponed_;
}

VersionCheck::Outcome VersionCheck::UpdateProgram(const InstalledVersion& installed, bool askFirst) {
    const bool hasChecker = ReplaceVersionChecker(context_.prompts, context_.folders.exeFolder);
    const auto update = FindProgramUpdate(offered_, installed, desk_.jobs.OpenJobCount() > 0);
    if (!update)
        return Outcome::Unneeded;
    const QString version = "Version " + VersionNumberToText(update->version);
    const QString from = "from Version " + context_.program.programVersion;
    const bool oldFiles = installed.externalFiles < offered_.externalFiles;

    if (hasChecker) {
        const QString news = version + (oldFiles ? " with updated External Files" : "") + " is available.";
        if (!UserAgrees(true, news + "\r\nDo you wish to update?", "Update " + from))
            return Outcome::Unneeded;  // Who passes over a beta still gets the new catalogue.
        return StartVersionChecker(installed.beta) ? Outcome::Done : Outcome::Failed;
    }
    if (!UserAgrees(askFirst || context_.flags.bundlingMode,
                    "There is a program update available.\r\n"
                    "Do you wish to close this program and automatically download the update?",
                    version + " update"))
        return Outcome::Declined;
    if (RunUpdater(*update))
        return Outcome::Done;
    if (context_.flags.bundlingMode)
        return Outcome::Failed;
    return OfferWebSite(installed.Release() < update->version
                            ? "Application " + version + " is available."
                            : "An update for internal files is available in the full install.",
                        "Update needed " + from);
}

bool VersionCheck::StartVersionChecker(bool beta) {
    const bool started = ShellExecuteNoWait(context_.launcher, context_.folders.exeFolder + kVersionChecker,
                                            {context_.program.appTitle + (beta ? "Beta" : "")});
    if (started)
        Leave();
    else
        ShowInfo(context_.prompts, "Update was unsuccessful", "Failure");
    return started;
}

bool VersionCheck::RunUpdater(const ProgramUpdate& update) {
    const QString& folder = context_.folders.exeFolder;
    const QString download = folder + "InstallTemp.exe";
    context_.splash.Send(SplashMessage::Hide);
    const auto notice =
        DownloadNotice(context_.progress, "Updating Program",
                       "Version " + VersionNumberToText(update.version) + " available", "Downloading update file . .");
    if (!site_.Fetch(context_.program.appTitle + update.fileEnding, download, update.size, offered_.altSuffix))
        return false;

    // Fetch has kept only a whole file.
    context_.progress.SetStatus("Checking update file . .", 2);
    context_.progress.SetStatus("Executing update file . .", 2);
    const QString running = ExtractNamePart(QCoreApplication::applicationFilePath());
    const QString program = folder + (FileExists(folder + "Korvel.exe") ? "Korvel.exe" : running);
    QStringList arguments{context_.flags.bundlingMode ? "NONE" : LocalPath(program), running, LocalPath(download),
                          "/verysilent", site_.Url()};
    if (windowFacts)
        arguments += windowFacts();
    const LaunchStatus status = context_.launcher.Start({UpdaterToRun(context_), arguments});
    if (status == LaunchStatus::Started) {
        Leave();
        return true;
    }
    ShowInfo(context_.prompts,
             status == LaunchStatus::AccessDenied ? "Administrator rights not available for this Windows user"
                                                  : ShellExecuteErrorText(status),
             "ERROR RUNNING UPDATER");
    return false;
}

VersionCheck::Outcome VersionCheck::UpdateMaterial(CheckReason reason) {
    const bool requested =
        std::exchange(context_.flags.materialDownloadRequested, false) || reason == CheckReason::OfficialMaterial;
    if (!requested && context_.program.matlAdminVersion >= offered_.data)
        return Outcome::Unneeded;
    const QString version = "Version " + QString::number(offered_.data);
    if (!UserAgrees(reason == CheckReason::Timer,
                    "There is a data update available.\r\nDo you wish to automatically install the update?",
                    "Material data " + version + " update"))
        return Outcome::Declined;
    return ReplaceMaterial() ? Outcome::Done
                             : OfferWebSite("Data " + version + " is available.", DataCaption(context_));
}

bool VersionCheck::ReplaceMaterial() {
    Progress& progress = context_.progress;
    const QString archive = context_.folders.dataFolder + "HalvMatl.zip";
    const auto notice =
        DownloadNotice(progress, "Updating Material file", QString("Version %1 available").arg(offered_.data),
                       "Downloading material file . .");
    if (!site_.Fetch("HalvMatl.zip", archive, offered_.dataSize, offered_.altSuffix))
        return false;

    progress.SetStatus("Extracting material file . .", 2);
    const bool wasOpen = desk_.db.Files().matl != nullptr;
    CloseMaterialDatasets(desk_.db);
    const bool replaced = Unpack(archive, context_.folders.dataFolder, true);
    if (wasOpen) {
        progress.SetStatus("Opening new material file . .", 2);
        // Every line of every job would be marked as unknown.
        if (!OpenMaterialDatabase(desk_.db))
            Leave();
    }
    return replaced;
}

bool VersionCheck::Unpack(const QString& archive, const QString& folder, bool needsCatalogue) {
    const Finally tidy([&] { DeleteFile(archive); });
    try {
        return UnpackUpdate(archive, folder, std::max(1, offered_.data)) || !needsCatalogue;
    } catch (const Error& error) {
        ShowInfo(context_.prompts, MessageOf(error), "Download failed");
        return false;
    }
}

VersionCheck::Outcome VersionCheck::OfferWebSite(const QString& news, const QString& caption) {
    postponed_ = true;
    if (context_.flags.terminateDue ||
        !context_.prompts.Confirm(news + "\r\nDo you wish to leave this program and go to the update web site?",
                                  caption))
        return Outcome::Failed;
    context_.launcher.Open(site_.Url());
    Leave();
    return Outcome::WebSite;
}

void VersionCheck::Leave() {
    context_.flags.terminateDue = true;
    context_.mainWindow.Post(MainMessage::Close);
}

void VersionCheck::InstallLatestVersion() {
    if (context_.prompts.Confirm("This will download and install the current version available\r\n"
                                 "from the Internet even if the version number matches\r\n"
                                 "your currently running version.\r\n"
                                 "It will exit this program and restart after installation.\r\n\r\n"
                                 "Do you wish to do so now?",
                                 "Load current application version"))
        StartVersionChecker(context_.program.betaBuild);
}

void VersionCheck::InstallOfficialProgram() {
    const ProgressScope notice(context_.progress, "Checking updates");
    desk_.jobs.CloseAllJobWindows();
    CheckForUpdates(CheckReason::OfficialProgram);
}

void VersionCheck::InstallOfficialMaterial() {
    if (!context_.prompts.Confirm("This will replace your material file from the website.\r\nContinue?",
                                  "Material File Update"))
        return;
    desk_.jobs.CloseAllJobWindows();
    CheckForUpdates(CheckReason::OfficialMaterial);
}

bool VersionCheck::CheckIsPossible() const {
    if (!IsPossible())
        ShowInfo(context_.prompts, "This installation cannot download it. Please run a complete update.", "Failure");
    return IsPossible();
}

bool VersionCheck::InstallInitFiles() {
    if (!IsPossible())
        return false;
    const QString& folder = context_.folders.exeFolder;
    {
        const QString archive = folder + "KorvelInit.zip";
        const auto notice = DownloadNotice(context_.progress, "Updating Init files", {}, "Downloading Init file . .");
        if (site_.Fetch("KorvelInit.zip", archive, 0)) {
            context_.flags.initFilesDownloaded = true;
            context_.progress.SetStatus("Extracting Init files . .", 2);
            if (Unpack(archive, folder, false))
                return true;
        }
    }
    OfferWebSite("Init files could not be installed into folder:\r\n" + ShownPath(folder) + "\r\n",
                 DataCaption(context_));
    return false;
}

}  // namespace korvel
