#include "mainwindow/ui/jobfiles/file_window.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "mainwindow/jobfiles/job_info.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/file_browser.h"
#include "platform/ui/tool_window.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kJobMask[] = "*.JOB";
constexpr int kLongestStem = 50;
constexpr char kRefusedInName[] = R"(/\*.?)";

class TfrmFile final : public ToolWindow {
public:
    TfrmFile(const Context& context, bool includeMode);
    const ChosenJobFiles& Chosen() const { return chosen_; }

private:
    void SetMode();
    void WatchFileList();
    void TakeSelectedFile();
    void WatchTargetBox();
    void FindTypedName();
    bool RefuseMangledName();
    void Add();
    void NewFolder();
    void Browse();
    void ShowInfoButton();
    void ShowSelectedJob();
    void RefreshOnReturn();
    void SendWheelToJobs();
    void ScrollJobs(const QWheelEvent& event);
    void wheelEvent(QWheelEvent* event) override;

    const Context& context_;
    const bool includeMode_;
    /// A character that the box refused was typed since it was last empty.
    bool refusedTyping_ = false;
    ChosenJobFiles chosen_;
    FileBrowser* browser_ = new FileBrowser;
    QLabel* lblTarget_ = NewLabel("lblTarget", "Name of the job to create or add:");
    QLineEdit* edtTarget_ = NewEdit("edtTarget", {.maxLength = 80, .mask = R"([^/\\*.?]*)"});
    QCheckBox* chkRestructure_ = NewCheckBox("chkRestructure", "Update structure when opening added job");
    QPushButton* btnSelect_ = NewButton("btnSelect", "Add", [this] { Add(); });
    QPushButton* btnAbort_ = NewAnswerButton("btnAbort", "Abort Add", Answer::Cancel);
    QPushButton* btnNewFolder_ = NewButton("btnNewFolder", "New", [this] { NewFolder(); });
    QPushButton* btnBrowse_ = NewButton("btnBrowse", "Browse", [this] { Browse(); });
    QPushButton* btnView_ = NewButton("btnView", "Info", [this] { ShowSelectedJob(); });
    QPushButton* btnSelectAll_ = NewButton("btnSelectAll", "Select All", [this] { browser_->FileList().selectAll(); });
};

TfrmFile::TfrmFile(const Context& context, bool includeMode)
    : ToolWindow("frmFile", "Job Selection", WindowKind::Resizable), context_(context), includeMode_(includeMode) {
    setWindowTitle("File Selection");
    SetHelpPage("Job_Selection.htm");
    SetBody(Stack({Grow(browser_), lblTarget_, edtTarget_, chkRestructure_,
                   ButtonRow({btnNewFolder_, btnBrowse_, btnSelectAll_, btnView_}, {btnSelect_, btnAbort_})}));
    SetDefaultButton(btnSelect_);
    btnNewFolder_->setToolTip("Make a new folder");
    WatchTargetBox();
    browser_->findChild<QLabel*>("lblDropSource")->setText(includeMode ? "" : "Double Click to Add a job");
    WatchFileList();
    SendWheelToJobs();
    RefreshOnReturn();
    const Folders& folders = context.folders;
    browser_->Open(FolderExists(folders.jobsFolder) ? folders.jobsFolder : folders.userDataFolder, kJobMask);
    SetMode();
    resize(sizeHint().expandedTo({680, 520}));
}

void TfrmFile::SetMode() {
    btnSelectAll_->setVisible(includeMode_);
    browser_->SetMultiSelect(includeMode_);
    if (!includeMode_)
        return edtTarget_->setFocus();
    for (QWidget* control : std::initializer_list<QWidget*>{edtTarget_, chkRestructure_, btnNewFolder_})
        control->hide();
    lblTarget_->setWordWrap(true);
    lblTarget_->setText(
        "All highlighted .JOB files will be included in the Files screen and assigned to the currently Selected "
        "Customer.");
    btnAbort_->setFocus();
}

void TfrmFile::WatchFileList() {
    QListWidget* list = &browser_->FileList();
    browser_->onChange = [this] { ShowInfoButton(); };
    OnDoubleClick(list, [this] { Add(); });
    if (includeMode_)
        return;
    connect(list, &QListWidget::itemClicked, this, [this] { RunGuarded([this] { TakeSelectedFile(); }); });
    WatchEvents(list, [this](QEvent& event) {
        if (event.type() == QEvent::KeyRelease && !HasExtraPeriod(browser_->SelectedFiles().value(0)))
            RunGuarded([this] { TakeSelectedFile(); });
        return false;
    });
}

void TfrmFile::TakeSelectedFile() {
    QString name = browser_->SelectedFiles().value(0);
    if (name.isEmpty())
        return;
    // Were the name refused, "Add" must not take the one from before.
    edtTarget_->clear();
    refusedTyping_ = false;
    if (HasExtraPeriod(name)) {
        const auto corrected = RenameExtraPeriod(context_.prompts, browser_->Folder(), name);
        if (!corrected)
            return;
        name = *corrected;
        browser_->Refresh();
        browser_->Select(name);
    }
    if (const QString stem = StripExtensionFromFirstDot(name); stem.size() <= kLongestStem)
        edtTarget_->setText(stem);
    else
        ShowInfo(context_.prompts, "Can not use a file with a name longer than 50 characters", "FILE NAME > 50");
}

void TfrmFile::WatchTargetBox() {
    OnEdited(edtTarget_, [this] {
        refusedTyping_ = refusedTyping_ && !edtTarget_->text().isEmpty();
        FindTypedName();
    });
    WatchEvents(edtTarget_, [this](QEvent& event) {
        if (event.type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent&>(event).text();
            refusedTyping_ = refusedTyping_ || (!typed.isEmpty() && QString(kRefusedInName).contains(typed));
        }
        return false;
    });
}

void TfrmFile::FindTypedName() {
    QListWidget& list = browser_->FileList();
    const auto matches = list.findItems(edtTarget_->text(), Qt::MatchStartsWith);
    if (matches.isEmpty())
        return list.clearSelection();
    list.setCurrentItem(matches.front(), QItemSelectionModel::ClearAndSelect);
    list.scrollToItem(matches.front(), QListWidget::PositionAtTop);
}

void TfrmFile::Add() {
    const QString stem = edtTarget_->text().trimmed();
    if (!includeMode_ && (stem.isEmpty() || RefuseMangledName()))
        return;
    if (!includeMode_ && !IsBareFileName(stem)) {
        ShowInfo(context_.prompts, kNotBareName, "BAD FILE NAME");
        return;
    }
    chosen_ = {browser_->Folder(),
               includeMode_ ? browser_->SelectedFiles() : QStringList{StripExtensionFromFirstDot(stem) + ".job"},
               chkRestructure_->isChecked()};
    Finish(Answer::Ok);
}

// What is left of a path or of a name with its extension is not the name the user meant.
bool TfrmFile::RefuseMangledName() {
    if (!refusedTyping_)
        return false;
    ShowInfo(context_.prompts,
             "A job's name can not hold any of the characters / \\ * . ?\r\nType the name alone, without its folder or "
             "extension; choose the folder above, or with Browse.",
             "BAD FILE NAME");
    edtTarget_->clear();
    refusedTyping_ = false;
    edtTarget_->setFocus();
    return true;
}

// Under the folder that the user has highlighted, which need not be the one whose jobs are shown.
void TfrmFile::NewFolder() {
    const QString parent = browser_->HighlightedFolder();
    const QString name =
        context_.prompts.Input({"Add Folder", "Name of folder under " + ShownPath(parent)}).value_or("").trimmed();
    if (name.isEmpty())
        return;
    const QString folder = parent + name;
    if (!MakeFolder(folder)) {
        ShowInfo(context_.prompts,
                 "Folder could not be created:\r\n  " + ShownPath(folder) +
                     "\r\n(Be sure your entry does not include any of the characters: /\\*.?)",
                 "Error creating Folder");
        return;
    }
    browser_->Open(FullPath(folder), kJobMask);
    context_.folders.jobsFolder = browser_->Folder();
}

void TfrmFile::Browse() {
    const auto path = context_.windows.Open(ChooseFolder{
        .folder = browser_->Folder(), .fileFilter = JobFileFilter(context_.program.appTitle), .stripFileName = false});
    if (!path || path->isEmpty())
        return;
    browser_->GoTo(*path);
    if (!FolderExists(*path) && path->contains(".job", Qt::CaseInsensitive))
        edtTarget_->setText(ChangeFileExt(ExtractNamePart(*path), "")), refusedTyping_ = false;
}

void TfrmFile::ShowInfoButton() {
    btnView_->setVisible(context_.roles.HasRole() && browser_->FileList().selectedItems().size() == 1);
}

void TfrmFile::ShowSelectedJob() {
    if (const QString name = browser_->SelectedFiles().value(0); !HasExtraPeriod(name))
        ShowJobInfo(context_, browser_->Folder() + name);
}

// A job copied into the folder while the user was elsewhere, in this program or another, is listed on coming back.
void TfrmFile::RefreshOnReturn() {
    WatchEvents(this, [this](QEvent& event) {
        if (event.type() == QEvent::WindowActivate)
            RunGuarded([this] { browser_->Refresh(); });
        return false;
    });
}

// The hand is on the mouse to find a job, wherever the pointer happens to be: the folder list and the drive box
// would take the wheel for themselves.
void TfrmFile::SendWheelToJobs() {
    QListWidget* jobs = &browser_->FileList();
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control == jobs || jobs->isAncestorOf(control))
            continue;
        WatchEvents(control, [this](QEvent& event) {
            if (event.type() != QEvent::Wheel)
                return false;
            ScrollJobs(static_cast<QWheelEvent&>(event));
            return true;
        });
    }
}

void TfrmFile::ScrollJobs(const QWheelEvent& event) {
    QScrollBar* bar = browser_->FileList().verticalScrollBar();
    bar->setValue(bar->value() -
                  event.angleDelta().y() * QApplication::wheelScrollLines() / QWheelEvent::DefaultDeltasPerStep);
}

void TfrmFile::wheelEvent(QWheelEvent* event) {
    ScrollJobs(*event);
}

}  // namespace

ChooseJobFiles::Result ShowFileWindow(const Context& context, const ChooseJobFiles& request) {
    TfrmFile window(context, request.includeMode);
    return window.ShowModal() == Answer::Ok ? std::optional(window.Chosen()) : std::nullopt;
}

}  // namespace korvel
