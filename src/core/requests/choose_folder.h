// Asks the user for a folder, or for a portion of a folder name to change.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct ChooseFolder {
    /// Nothing when the user aborts. The text is as typed, so it may lack its trailing backslash.
    using Result = std::optional<QString>;

    QString folder = {};  ///< Offered at first, and the answer when the box is left empty.
    QString caption = "Select Folder name";
    QString selectCaption = "Select";
    QString folderLabel = "Folder path name:";
    QString jobLabel = {};
    QString fileFilter = "*.*";  ///< Of the "Files" button: "Job Files (*.job)|*.job|All Files|*.*".
    QString proposedFileName = {};
    bool foldersOnly = false;
    bool stripFileName = true;  ///< When off, the path of an existing file is an answer too.
    bool showRemoveOverrides = false;
    bool showLocationGrid = false;     ///< With this the installation's well-known folders are listed to developers,
    bool locationGridAllowed = false;  ///< and with this as well to everyone.
};

struct FolderChange {
    QString folderChangeOld;
    QString folderChangeNew;
};

/// The two texts are trimmed, and differ.
struct AskFolderChange {
    using Result = std::optional<FolderChange>;

    QString folder = {};     ///< Both boxes start with it.
    bool valuesOnly = true;  ///< When off, the new text must be an existing folder.
};

}  // namespace korvel
