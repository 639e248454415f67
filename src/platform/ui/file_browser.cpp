/*
 * Shows one folder at a time in three lists: drives, folders and files. A picked drive, a double
 * click or Enter on a folder, and GoTo all lead to Open, which stores folder_ and mask_ first
 * because the lists are filled from them. Drive and folder entries carry the stored path as item
 * data, and it is this that gets opened, not the text on show. A changed file selection and a file
 * list read anew both end in onChange.
 */
#include "platform/ui/file_browser.h"

#include <QKeyEvent>
#include <QListWidget>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kPathRole = Qt::UserRole;

/// "C:\" or "\\server\share\".
QString RootOf(const QString& folder) {
    // Field 0 of "C:\Jobs\" is "C:". A share's path begins with two empty fields, so it takes
    // fields 0 to 3 of "\\server\share\Jobs\" to get "\\server\share".
    return folder.section('\\', 0, IsUncPath(folder) ? 3 : 0) + '\\';
}

}  // namespace

FileBrowser::FileBrowser()
    : cbxSourceDrive_(
          NewCombo("cbxSourceDrive", {}, [this] { Open(cbxSourceDrive_->currentData().toString(), mask_); })),
      lblSourceFolder_(NewLabel("lblSourceFolder", "File Directory: ")),
      lblSourceData_(NewLabel("lblSourceData")),
      lbxSourceDir_(NewList("lbxSourceDir")),
      lblSourceFiles_(NewLabel("lblSourceFiles", "Source files:")),
      lbxSourceFiles_(NewList("lbxSourceFiles")),
      lblDropSource_(NewHint("lblDropSource", "Drag and drop to select a file and directory")) {
    SetBold(*lblSourceData_);
    lblSourceData_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QListWidget* list : {lbxSourceDir_, lbxSourceFiles_})
        list->setMinimumSize(280, 150);

    QLayout* folders = Stack({Fields({{"Disk Drives", cbxSourceDrive_}}), Grow(lbxSourceDir_),
                              NewHint("lblDoubleSource", "Double Click to Change Directory")});
    QLayout* files = Stack({lblSourceFiles_, Grow(lbxSourceFiles_), lblDropSource_});
    lblSourceFiles_->setMinimumHeight(cbxSourceDrive_->sizeHint().height());
    Fill(*this, Stack({Across({lblSourceFolder_, Grow(lblSourceData_)}), Grow(Across({Grow(folders), Grow(files)}))}));

    OnSelectionChanged(lbxSourceFiles_, [this] { RunGuarded(onChange); });
    OnDoubleClick(lbxSourceDir_, [this] { OpenCurrentFolder(); });
    WatchEvents(lbxSourceDir_, [this](QEvent& event) {
        const int key = event.type() == QEvent::KeyPress ? static_cast<QKeyEvent&>(event).key() : 0;
        // Other keys answer false and go on to the list, which needs them for moving about.
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && RunGuarded([this] { OpenCurrentFolder(); });
    });
}

void FileBrowser::SetCaptions(const QString& folder, const QString& files) {
    lblSourceFolder_->setText(folder);
    lblSourceFiles_->setText(files);
}

void FileBrowser::Open(const QString& folder, const QString& mask) {
    folder_ = IncludeTrailingBackslash(StoredPath(folder));
    mask_ = mask;
    lblSourceData_->setText(ShownPath(folder_));
    lblSourceData_->setToolTip(lblSourceData_->text());
    ListDrives();
    ListFolders();
    // Emptied before Refresh, which would otherwise look for the old folder's selected name in the
    // new folder.
    lbxSourceFiles_->clear();
    Refresh();
}

void FileBrowser::GoTo(const QString& path) {
    const QString stored = StoredPath(path);
    Open(FolderExists(stored) ? stored : ExtractPathPart(stored), mask_);
    Select(ExtractNamePart(stored));
}

QString FileBrowser::HighlightedFolder() const {
    const QListWidgetItem* item = lbxSourceDir_->currentItem();
    return item ? item->data(kPathRole).toString() : folder_;
}

void FileBrowser::OpenCurrentFolder() {
    // Open gets a string of its own and not the item, which ListFolders deletes on the way.
    if (const QListWidgetItem* item = lbxSourceDir_->currentItem())
        Open(item->data(kPathRole).toString(), mask_);
}

void FileBrowser::ListDrives() {
    // Each as the desktop names it; the stored form is what it opens.
    cbxSourceDrive_->clear();
    const QString root = RootOf(folder_);
    for (const QString& drive : DrivesAndShares()) {
        cbxSourceDrive_->addItem(ShownPath(drive), drive);
        // This counts on NewCombo calling its handler for the user's picks alone; otherwise Open
        // would be entered again from within itself.
        if (drive.compare(root, Qt::CaseInsensitive) == 0)
            cbxSourceDrive_->setCurrentIndex(cbxSourceDrive_->count() - 1);
    }
}

// The way down from the root comes first, as open folders; then what the last of them holds.
void FileBrowser::ListFolders() {
    const auto add = [this](const char* icon, const QString& name, const QString& path) {
        auto* item = new QListWidgetItem(Icon(icon), name, lbxSourceDir_);
        item->setData(kPathRole, path);
        return item;
    };
    lbxSourceDir_->clear();
    // For "C:\Jobs\2024\" this adds "C:\", then "Jobs" with the path "C:\Jobs\" and "2024" with
    // "C:\Jobs\2024\". Each path ends in a backslash, so the next name can simply be appended.
    QString path = RootOf(folder_);
    QListWidgetItem* current = add("folder_open", ShownPath(path), path);
    for (const QString& name : folder_.mid(path.size()).split('\\', Qt::SkipEmptyParts))
        current = add("folder_open", name, path += name + '\\');
    QFont bold = font();
    bold.setBold(true);
    current->setFont(bold);

    // The namespace has to be named, since the member of the same name hides the function.
    for (const QString& name : korvel::ListFolders(folder_)) {
        if (!name.startsWith('.'))
            add("folder", name, folder_ + name + '\\');
    }
    // NoUpdate makes the open folder the current entry without selecting it, so HighlightedFolder
    // answers with the open folder until the user moves.
    lbxSourceDir_->setCurrentItem(current, QItemSelectionModel::NoUpdate);
}

void FileBrowser::Refresh() {
    // One name is carried over: of three selected files the first by row comes back. With none
    // selected the name is empty and Select finds no match.
    const QString selected = SelectedFiles().value(0);
    lbxSourceFiles_->clear();
    for (const QString& name : ListFiles(folder_, mask_))
        new QListWidgetItem(Icon("file"), name, lbxSourceFiles_);
    Select(selected);
    RunGuarded(onChange);
}

QStringList FileBrowser::SelectedFiles() const {
    QStringList names;
    for (int row = 0; row < lbxSourceFiles_->count(); ++row) {
        if (const QListWidgetItem* item = lbxSourceFiles_->item(row); item->isSelected())
            names << item->text();
    }
    return names;
}

void FileBrowser::Select(const QString& name) {
    // MatchFixedString ignores case, so "REPORT.TXT" finds "report.txt". Without a match the
    // selection stays as it was.
    if (const auto items = lbxSourceFiles_->findItems(name, Qt::MatchFixedString); !items.isEmpty())
        lbxSourceFiles_->setCurrentItem(items.front(), QItemSelectionModel::ClearAndSelect);
}

void FileBrowser::SetMultiSelect(bool multiSelect) {
    lbxSourceFiles_->clearSelection();
    lbxSourceFiles_->setSelectionMode(multiSelect ? QListWidget::ExtendedSelection : QListWidget::SingleSelection);
}

void FileBrowser::ChooseFoldersOnly(const QString& instruction) {
    // The hidden list is still filled by Open and Refresh; the label grows into its room.
    lbxSourceFiles_->hide();
    lblSourceFiles_->setText(instruction);
    lblSourceFiles_->setAlignment(Qt::AlignCenter);
    lblSourceFiles_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

}  // namespace korvel
