/*
 * Lets the user edit the backup preferences in two modal windows, one for the copies made when a
 * job is closed and one for the daily ZIP file. Each window fills its controls from the shared
 * BackupPreferences as it is built and writes them back in FormClose. Folders are converted on
 * both ways: displayed through ShownPath, read back through FolderIn. The first window changes
 * only the preferences in memory, while the nightly one also writes to the settings and tells its
 * caller whether a backup was asked for at once.
 */
#include "mainwindow/ui/backup/backup_window.h"

#include <QKeyEvent>
#include <QTimeEdit>

#include "core/context.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/text_editor.h"
#include "core/window_directory.h"
#include "mainwindow/backup/job_backup.h"
#include "mainwindow/backup/zip_backup.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/tool_window.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kFolderBoxWidth = 440;
// Used both to display the time and to store it, so the two agree: 14:30 is "2:30 PM".
constexpr char kTimeFormat[] = "h:mm AP";

/// Shows the folder as the desktop knows it; `FolderIn` gives it back in stored form.
QLineEdit* NewFolderEdit(const char* name, const QString& folder) {
    QLineEdit* edit = NewEdit(name);
    edit->setText(ShownPath(folder));
    edit->setMinimumWidth(kFolderBoxWidth);
    // Only keys are refused: a folder that was browsed to may have a point in its name.
    WatchEvents(edit, [](QEvent& event) {
        // Arrow keys and the like carry no text, and contains() finds an empty string in any
        // string. The length test keeps such keys working.
        const QString key = event.type() == QEvent::KeyPress ? static_cast<QKeyEvent&>(event).text() : QString();
        return key.size() == 1 && QString("*.?").contains(key);
    });
    return edit;
}

// Callers test the result with isEmpty(), so they count on a blank box coming back as an empty
// string and not as a lone backslash.
QString FolderIn(const QLineEdit* edit) {
    return IncludeTrailingBackslash(TypedPath(edit->text()));
}

// Takes a point at the fourth place from the end as the sign of a file name: "C:\Jobs\Old.job"
// becomes "C:\Jobs\". An existing folder such as "C:\Jobs.old" is kept whole. Extensions of any
// other length are not recognised, and the path then counts as a folder.
QString WithoutFileName(const QString& path) {
    const bool namesFile = path.size() >= 4 && path[path.size() - 4] == '.' && !FolderExists(path);
    return IncludeTrailingBackslash(namesFile ? ExtractPathPart(path) : path);
}

QLayout* WithBrowseButton(const Context& context, QLineEdit* edit, const char* name, const QString& filter = "*.*") {
    // Runs at a later click, so the filter is copied into it, while the context is held by
    // reference and must outlive the window.
    const auto browse = [&context, edit, filter] {
        // The path is stripped before the dialog, to start it in a folder, and again after it, in
        // case a file was picked. Cancelling leaves the text as it was.
        if (const auto folder = context.windows.Open(
                ChooseFolder{.folder = WithoutFileName(TypedPath(edit->text())), .fileFilter = filter}))
            edit->setText(ShownPath(WithoutFileName(*folder)));
        // The box gets the focus back after a cancelled choice too.
        edit->setFocus();
    };
    return Across({Grow(edit), NewButton(name, "Browse", browse)});
}

QCheckBox* NewOption(const char* name, const QString& caption, bool checked) {
    QCheckBox* box = NewCheckBox(name, caption);
    box->setChecked(checked);
    return box;
}

// Sets up to two folders for extra copies of a job. The folder checks hang on the Exit button, and
// the values are taken over when the window closes.
class TfrmBackupJobs final : public ToolWindow {
public:
    explicit TfrmBackupJobs(const Context& context)
        : ToolWindow("frmBackupJobs", "Backup Folders for Jobs"), context_(context) {
        setWindowTitle("Backup jobs");
        QPushButton* exit = NewButton("btnExit", "Exit", [this] { Exit(); });
        SetBody(Stack({NewHint("lblDescription",
                               "When a job is closed, it can be copied to any other folder available to the computer. "
                               "Up to two locations can be specified. Leave the edit area blank to disable a backup or "
                               "turn off it's Enabled checkbox."),
                       "Folder to save extra copy of .JOB file to:",
                       Across({Grow(WithBrowseButton(context, edtLocation1_, "btnBrowse1")), chkBackupEnabled1_}),
                       "Folder to save another copy of .JOB file to:",
                       Across({Grow(WithBrowseButton(context, edtLocation2_, "btnBrowse2")), chkBackupEnabled2_}),
                       ButtonRow({chkAutoBackupEnabled_}, {exit})}));
        // Enter presses Exit and so goes through the same checks.
        SetDefaultButton(exit);
    }

private:
    // A location needs checking only if automatic backup is on, its own box is ticked and its
    // folder is not blank. ForceBackupFolder stands last, so the user is not bothered about a
    // folder that will not be used.
    bool IsUsable(const QCheckBox* enabled, const QLineEdit* edit) const {
        return !chkAutoBackupEnabled_->isChecked() || !enabled->isChecked() || FolderIn(edit).isEmpty() ||
               ForceBackupFolder(context_.prompts, FolderIn(edit));
    }

    void Exit() {
        // If the first location is refused, the second is not examined and the window stays open.
        if (IsUsable(chkBackupEnabled1_, edtLocation1_) && IsUsable(chkBackupEnabled2_, edtLocation2_))
            Finish(Answer::Abort);
    }

    // A folder is stored even when its box is unticked, so it is there again when the location is
    // enabled later.
    void FormClose() override {
        backup_.backupFolderPath1 = FolderIn(edtLocation1_);
        backup_.backupFolderPath2 = FolderIn(edtLocation2_);
        backup_.backupEnabled1 = chkBackupEnabled1_->isChecked();
        backup_.backupEnabled2 = chkBackupEnabled2_->isChecked();
        backup_.autoBackupEnabled = chkAutoBackupEnabled_->isChecked();
    }

    const Context& context_;
    // Members are initialised in the order of declaration: this reference needs context_, and the
    // controls below need this reference. Moving it down would have them read it before it is
    // bound.
    BackupPreferences& backup_ = context_.preferences.backup;
    QLineEdit* edtLocation1_ = NewFolderEdit("edtLocation1", backup_.backupFolderPath1);
    QLineEdit* edtLocation2_ = NewFolderEdit("edtLocation2", backup_.backupFolderPath2);
    QCheckBox* chkBackupEnabled1_ = NewOption("chkBackupEnabled1", "Enabled", backup_.backupEnabled1);
    QCheckBox* chkBackupEnabled2_ = NewOption("chkBackupEnabled2", "Enabled", backup_.backupEnabled2);
    QCheckBox* chkAutoBackupEnabled_ = NewOption(
        "chkAutoBackupEnabled", "Automatically backup modified jobs when closing them", backup_.autoBackupEnabled);
};

// Sets the daily ZIP backup. Unlike the window for job folders, it does its checks in CanClose,
// and its Exit button merely gives an answer.
class TfrmNIghtlyBackup final : public ToolWindow {
public:
    explicit TfrmNIghtlyBackup(const Context& context);
    bool BackupNow() const { return chkBackupNow_->isChecked(); }

private:
    bool Require(bool given, const QString& complaint, const QString& caption) const;
    bool RequireFolder(const QLineEdit* edit, const QString& complaint) const;
    bool CanClose() override;
    void FormClose() override;

    const Context& context_;
    BackupPreferences& backup_ = context_.preferences.backup;
    QLineEdit* edtLocation_ = NewFolderEdit("edtLocation", backup_.zipBackupFolderPath);
    QLineEdit* edtLocationSource_ = NewFolderEdit("edtLocationSource", backup_.zipBackupSourcePath);
    // The mask admits no slash, backslash, colon, star, point or question mark, as the text
    // becomes part of a file name.
    QLineEdit* edtNameSuffix_ = NewEdit("edtNameSuffix", {.mask = R"([^/\\:*.?]*)"});
    QTimeEdit* cxTimeEdit_ = Named("cxTimeEdit", new QTimeEdit);
    QCheckBox* chkAutoZipBackupEnabled_ = NewOption(
        "chkAutoZipBackupEnabled", "Automatically backup jobs in a ZIP file each day", backup_.zipBackupEnabled);
    // Not loaded from the preferences, as it asks for a single backup and not for a lasting
    // setting.
    QCheckBox* chkBackupNow_ = NewCheckBox("chkBackupNow", "Perform a backup immediately upon leaving this screen");
};

TfrmNIghtlyBackup::TfrmNIghtlyBackup(const Context& context)
    : ToolWindow("frmNIghtlyBackup", "Nightly ZIP Backup of Jobs"), context_(context) {
    setWindowTitle("Nightly Backup jobs");
    edtNameSuffix_->setText(backup_.zipBackupSuffixName);
    // The C locale keeps the AM and PM texts the same whatever the language of the computer.
    cxTimeEdit_->setLocale(QLocale::c());
    cxTimeEdit_->setDisplayFormat(kTimeFormat);
    cxTimeEdit_->setWrapping(true);
    // Turns the stored text into a time by measuring its distance from midnight: "2:30 AM" is
    // 9,000,000 ms, which gives 2:30. A distance of a whole day would wrap round to 0:00.
    cxTimeEdit_->setTime(QTime(0, 0).addMSecs(MillisecondsUntil(backup_.zipBackupTime, QTime(0, 0))));

    QPushButton* log =
        NewButton("btnLogFile", "View Log File", [&context] { ShowWrittenText(context, NightlyZipLogPath(context)); });
    // Decided once, while the window is being built; before a first log exists there is nothing to
    // view.
    log->setEnabled(FileExists(NightlyZipLogPath(context)));
    QPushButton* exit = NewAnswerButton("btnExit", "Exit", Answer::Abort);
    SetBody(Stack(
        {NewHint("lblDescription",
                 "Jobs will be placed into a Zip file and saved to the defined Folder each 24 hours when enabled.  "
                 "Korvel must be running during the specified time and the ZIP and JOB drives must be available also."),
         Fields(
             {{"Folder to save ZIP file to:", WithBrowseButton(context, edtLocation_, "btnBrowse")},
              {"Folder where .JOB files are stored:", WithBrowseButton(context, edtLocationSource_, "btnBrowseSource",
                                                                       JobFileFilter(context.program.appTitle))},
              {"Name to suffix on ZIP file", Across({Narrow(24, edtNameSuffix_), Spring()})},
              {"Time to perform backup:", Across({Narrow(12, cxTimeEdit_), Spring()})}}),
         chkAutoZipBackupEnabled_, chkBackupNow_,
         NewHint("lblWhichJobs",
                 "All .JOB files with a File Datestamp within the last 24 hours will be included in the ZIP file.  "
                 "Thus only one computer that has access to these files needs to perform the ZIP backup."),
         ButtonRow({log}, {exit})}));
    SetDefaultButton(exit);
}

// Hands the condition back unchanged, so that a check and its complaint fit into one chain of
// conditions.
bool TfrmNIghtlyBackup::Require(bool given, const QString& complaint, const QString& caption) const {
    if (!given)
        ShowInfo(context_.prompts, complaint, caption);
    return given;
}

// A blank box is complained of first, and ForceBackupFolder is then called only with a folder to
// work on.
bool TfrmNIghtlyBackup::RequireFolder(const QLineEdit* edit, const QString& complaint) const {
    return Require(!FolderIn(edit).isEmpty(), complaint, "Folder not defined") &&
           ForceBackupFolder(context_.prompts, FolderIn(edit));
}

// The checks stop at the first failure, so the user sees one complaint at a time. They apply even
// when the daily backup is switched off. A suffix of spaces counts as blank.
bool TfrmNIghtlyBackup::CanClose() {
    return RequireFolder(edtLocation_, "Zip folder can not be blank") &&
           RequireFolder(edtLocationSource_, "Source folder can not be blank") &&
           Require(!edtNameSuffix_->text().trimmed().isEmpty(), "Zip suffix can not be blank", "Suffix not defined");
}

void TfrmNIghtlyBackup::FormClose() {
    backup_.zipBackupFolderPath = FolderIn(edtLocation_);
    backup_.zipBackupSourcePath = FolderIn(edtLocationSource_);
    backup_.zipBackupSuffixName = edtNameSuffix_->text();
    // Written as text in the display format, which the constructor reads back at the next opening.
    backup_.zipBackupTime = cxTimeEdit_->time().toString(kTimeFormat);
    backup_.zipBackupEnabled = chkAutoZipBackupEnabled_->isChecked();

    // Stored at once: the computer that makes the archives may run until the power fails.
    Settings& settings = context_.settings;
    settings.WriteString("Settings", "ZipBackupFolderPath", backup_.zipBackupFolderPath);
    settings.WriteString("Settings", "ZipBackupSourcePath", backup_.zipBackupSourcePath);
    settings.WriteString("Settings", "ZipBackupSuffixName", backup_.zipBackupSuffixName);
    settings.WriteString("Settings", "ZipBackupTime", backup_.zipBackupTime);
    settings.WriteBool("Settings", "ZipBackupEnabled", backup_.zipBackupEnabled);
}

}  // namespace

void ShowBackupFolders(const Context& context) {
    TfrmBackupJobs(context).ShowModal();
}

bool ShowNightlyBackup(const Context& context) {
    TfrmNIghtlyBackup window(context);
    window.ShowModal();
    // The window is a local object that outlives ShowModal, so its box can still be read after
    // closing.
    return window.BackupNow();
}

}  // namespace korvel
