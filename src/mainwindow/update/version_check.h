// Keeps the program, the catalogue and the initial data files current.
#pragma once

#include <QStringList>
#include <functional>

#include "mainwindow/update/update_site.h"

namespace korvel {

struct JobDesk;

enum class CheckReason {
    Usual,
    Timer,  ///< The user is at work: ask before downloading, and keep quiet when offline.
    OfficialProgram,
    OfficialMaterial,
};

class VersionCheck {
public:
    explicit VersionCheck(JobDesk& desk);

    /// There is a host, and the installation is this user's own.
    bool IsPossible() const;
    /// The same for a user who has asked for a download, and is told when there can be none.
    bool CheckIsPossible() const;
    /// False when the program is leaving, for the updater or the web site.
    bool CheckForUpdates(CheckReason reason = CheckReason::Usual);
    int MinutesToNextCheck() const { return postponed_ ? 120 : 10; }

    bool HasVersionChecker() const;
    void InstallLatestVersion();
    void InstallOfficialProgram();
    void InstallOfficialMaterial();
    /// Answers whether they were unpacked.
    bool InstallInitFiles();

    /// Top, left and caption of the main window, for the updater to stand in its place.
    std::function<QStringList()> windowFacts;

private:
    enum class Outcome { Unneeded, Declined, Failed, Done, WebSite };

    bool Update(CheckReason reason);
    Outcome UpdateProgram(const InstalledVersion& installed, bool askFirst);
    Outcome UpdateMaterial(CheckReason reason);
    bool UserAgrees(bool askFirst, const QString& question, const QString& caption);
    bool StartVersionChecker(bool beta);
    bool RunUpdater(const ProgramUpdate& update);
    bool ReplaceMaterial();
    bool Unpack(const QString& archive, const QString& folder, bool needsCatalogue);
    Outcome OfferWebSite(const QString& news, const QString& caption);
    void Leave();

    JobDesk& desk_;
    const Context& context_;
    UpdateSite site_;
    VersionList offered_;
    bool postponed_ = false;
};

}  // namespace korvel
