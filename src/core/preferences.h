// The user's own settings that the main window keeps. "core/options/window_settings.h" loads and saves them.
#pragma once

#include <QString>
#include <array>

namespace korvel {

/// The main window keeps this up to date; its position only while it is active and not maximized.
struct MainPlacement {
    int left = 20;
    int top = 20;
    int width = 650;
    int height = 540;
    bool maximized = false;
};

enum class SortDirection { Unsorted, Ascending, Descending };

struct FileColumnSort {
    SortDirection direction = SortDirection::Unsorted;
    int index = -1;  ///< Its place among the sorted columns.

    bool operator==(const FileColumnSort&) const = default;
};

/// By file name, description, folder and modified date.
using FileListOrder = std::array<FileColumnSort, 4>;

struct BackupPreferences {
    QString backupFolderPath1;
    QString backupFolderPath2;
    bool backupEnabled1 = true;
    bool backupEnabled2 = true;
    bool autoBackupEnabled = true;
    bool showBackupdata = false;

    QString zipBackupFolderPath;
    QString zipBackupSourcePath;
    QString zipBackupSuffixName;
    QString zipBackupTime = "3:00 AM";
    QString zipLocBackupTime = "3:00 AM";
    bool zipBackupEnabled = false;
    bool zipLocBackupEnabled = false;
    bool isTrayIcon = false;
};

struct EmailPreferences {
    QString name;
    QString address;
    QString body;

    bool smtpUseCustom = false;
    bool smtpUseCustomHalv = false;  ///< Managers and branch users need this too for a server of their own.
    QString smtpHost;
    QString smtpPort = "25";
    bool smtpSsl = false;
    bool smtpAuthorization = false;
    QString smtpAuthAccount;
    QString smtpAuthPassword;
};

/// How the pieces of a cut pipe were last labelled.
struct CutPreferences {
    bool cutSuffix = false;
    bool cutDotOne = false;
    bool cutDotOneIgnoreExistingDot = false;
    bool cutDotABC = false;
    bool cutSuffixFirst = false;
};

struct Preferences {
    MainPlacement placement;
    FileListOrder fileOrder{{{SortDirection::Ascending, 0}}};
    BackupPreferences backup;
    EmailPreferences email;
    CutPreferences cut;

    QString userName;     ///< The lister.
    QString networkName;  ///< The share by which other computers reach this one's jobs.
    int lastFolderShowIndex = 0;
    int langTypeListing = 0;  ///< 0 is English, anything else Spanish.

    bool localCopyEnabled = true;  ///< Network jobs are worked on in a local folder.
    bool fileDescIsProjectName = false;
    bool allowAbbrAlt = true;
    QString copyToLoc;
    QString transferToLoc;
    bool showXlsOnJobClose = false;

    bool useLabelDefaults = true;
    bool showWeldSketch = true;
    bool retrieveBarcodeOptions = false;
    bool retrieveListingOptions = false;

    int screenScalePercent = 100;
    bool scaleScreensOn = false;

    bool autoVersioncheck = true;
    bool ftpUpdateck = false;
    bool versioncheckingNewWindow = false;

    /// Added to the name of a description column in the listing.
    QString ListingLanguageSuffix() const { return langTypeListing == 0 ? "" : "_Spanish"; }
};

}  // namespace korvel
