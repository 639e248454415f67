// Where the program's files are. Every folder is in stored form and ends in a backslash.
#pragma once

#include <QStringList>

namespace korvel {

struct Folders {
    QString exeFolder;
    QString dataFolder;       ///< The shared databases and templates.
    QString userDataFolder;   ///< The user's own databases, flag files and logs.
    QString localAppFolder;   ///< The user-data folder of a shared installation.
    QString tempWorkFolder;   ///< Scratch files.
    QString localWorkFolder;  ///< Local copies of jobs that are checked out of a network folder.
    QString homeFolder;

    bool virtualInstall = false;  ///< A remote-desktop installation, as it was found at start-up.
    bool sharedExe = false;       ///< Virtual, or run from a network folder.

    QString jobsFolder;     ///< Where new jobs go.
    QString optFolder;      ///< Saved report options (.OPT).
    QString abbrAltFolder;  ///< Searched for "AbbrAlt_*.MDB".
    QString xlsFolder;      ///< The tracking workbook.

    // The translation databases of the CAD import.
    QString dtjFileName = "Korvel.DTJ";  ///< Always in the data folder.
    QString htjFolder;
    QString htjFileName;
    QString stjFolder;
    QString stjFileName;

    // The last choice in the file-selection dialog.
    QString importFolder;
    QString importFileName;

    QStringList tempFilesToDelete;
};

/// The folders that the machine gives the program.
struct MachineFolders {
    QString exe;
    QString temp;
    QString localAppData;
    QString home;
};

/// Works out the installation's folders, and creates the user's own.
Folders LocateFolders(const MachineFolders& machine);

/// Gives the folders and files that the user may choose their defaults.
void ResetChosenFolders(Folders& folders);

/// Deletes the files of `tempFilesToDelete` and empties the list.
void DeleteExitFiles(Folders& folders);

}  // namespace korvel
