// A drive list, a folder list and a file list that work together.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;

namespace korvel {

class FileBrowser : public QWidget {
public:
    FileBrowser();

    /// Paths are in stored form, and the folder ends in a backslash.
    void Open(const QString& folder, const QString& mask);
    /// Opens the file's folder and selects it; a folder is just opened.
    void GoTo(const QString& path);
    void Refresh();
    const QString& Folder() const { return folder_; }
    /// The entry of the folder list that is highlighted, which may be above or below `Folder`.
    QString HighlightedFolder() const;

    /// Names without their folder.
    QStringList SelectedFiles() const;
    void Select(const QString& name);
    void SetMultiSelect(bool multiSelect);
    /// Puts `instruction` in place of the file list.
    void ChooseFoldersOnly(const QString& instruction);
    QListWidget& FileList() const { return *lbxSourceFiles_; }
    /// In place of "File Directory: " and "Source files:".
    void SetCaptions(const QString& folder, const QString& files);

    /// The selection changed, or the list was read again.
    std::function<void()> onChange;

private:
    void OpenCurrentFolder();
    void ListFolders();
    void ListDrives();

    QComboBox* cbxSourceDrive_;
    QLabel* lblSourceFolder_;
    QLabel* lblSourceData_;
    QListWidget* lbxSourceDir_;
    QLabel* lblSourceFiles_;
    QListWidget* lbxSourceFiles_;
    QLabel* lblDropSource_;
    QString folder_;
    QString mask_;
};

}  // namespace korvel
