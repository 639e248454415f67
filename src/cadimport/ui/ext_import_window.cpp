/*
 * Shows a modal dialog that picks a design program's file and a job name, has the pair converted
 * to a job, and returns the new job's path. The checked radio button selects a row of kTypes, and
 * ApplyType brings captions, file mask, folder and options into line with it. Two file browsers
 * and their edit boxes follow each other, with searching_ keeping a search from overwriting what
 * is being typed. Button, double click and Enter all lead to Convert, which stores the settings,
 * builds one request and hands it to ConvertToJob. An HLF file can be open in a viewer meanwhile,
 * and its edited working copy is then offered to the conversion.
 */
#include "cadimport/ui/ext_import_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/ui/hlf_view_window.h"
#include "core/context.h"
#include "core/file_selection/translation_file.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/requests/convert_cad_file.h"
#include "core/requests/material_table.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/file_browser.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tool_window.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// DAT listings are for staff, and for those whom the shop lets.
bool MayImportDat(const Context& context) {
    // Either condition is enough. LayOut uses the answer to show or hide the DAT button, and
    // LoadSettings reads that visibility later.
    return context.roles.HasRole() || HasFlagFile(context.folders, FlagFile::DatImporting);
}

// The settings section for all kinds of file, not for DAT alone; each kind keeps its own folder
// under its folderSetting.
constexpr char kSection[] = "DatSettings";

/// What each kind of file that the dialog converts shows.
struct TypeRow {
    // Stored as an integer by Convert, so a setting depends on the enumerator's value and not on
    // the row's place in kTypes.
    SourceType type;
    const char* title;
    // ApplyType also takes the first word for the list's heading: "TYL file to import" gives "TYL
    // files:". A label therefore has to begin with the name of the kind.
    const char* sourceLabel;
    const char* mask;
    const char* folderLabel;
    const char* folderSetting;
    // An empty text hides the combine check box for this kind; it must not be null, because
    // ApplyType reads its first character.
    const char* combineCaption;
    bool colors;
};

// Type() picks rows by position, so the order HLF, DAT, TYL, HPO must stay in step with the
// indexes 0 to 3 there.
constexpr TypeRow kTypes[] = {
    {SourceType::Hlf, "Import HLF using:", "HLF file to import", "*.HLF;*.HLO", "HLF File Directory: ", "ImportHLFDir",
     "", false},
    {SourceType::Dat, "Import DAT", "DAT file to import", "*.DAT", "DAT File Directory: ", "ImportDatDir",
     "Combine items in common PipeGroups", true},
    {SourceType::Tyl, "Import TYL", "TYL file to import", "*.TYL", "TYL File Directory: ", "ImportTYLDir",
     "Combine Qty of like items in PipeGroups", false},
    {SourceType::Hpo, "Import HPO", "HPO file to import", "*.HPO;*.TXT", "HPO File Directory: ", "ImportHPODir", "",
     false},
};
constexpr char kViewer[] = "NotePad.exe";

class TfrmExtImport : public ToolWindow {
public:
    // The order matters: LayOut decides whether DAT is shown, LoadSettings checks a radio button
    // with regard to that, and ApplyType then fills the dialog for the checked kind. The window is
    // not visible yet, so ApplyType leaves the focus alone and it can start in the job box.
    TfrmExtImport(TModDB& db) : ToolWindow("frmExtImport", "EXT Import", WindowKind::Resizable), db_(db) {
        LayOut();
        LoadSettings();
        ApplyType();
        setAcceptDrops(true);
        edtJob_->setFocus();
    }

    // Any way out other than a finished conversion gives an empty path, which callers can take as
    // "no job made".
    ConvertCadFile::Result Run() { return ShowModal() == Answer::Ok ? jobPath_ : QString(); }

protected:
    void FilesDropped(const QStringList& paths) override {
        // Only the first of several dropped files is used; the list must not be empty.
        const QString path = StoredPath(paths.front());
        const QString ending = path.right(3).toUpper();
        // The bars make the test match a whole ending: "C:\In\a.tyl" gives "TYL", and "|TYL|" is
        // found in the list. A file with another ending is ignored.
        if (QString("|HPO|HLF|TYL|DAT|").contains("|" + ending + "|")) {
            source_->GoTo(path);
            edtEXT_->setText(ExtractNamePart(path));
        } else if (ending == "JOB") {
            job_->GoTo(path);
            edtJob_->setText(ExtractNamePart(path));
        }
    }

    void CloseRequested() override {
        // Also the handler of the Abort button, so size, folders and options are kept when the
        // user gives up.
        SaveSettings();
        Finish(Answer::Abort);
    }

private:
    const Context& Ctx() const { return db_.context; }

    void LayOut() {
        edtJob_->setToolTip("Name of the job file to create");
        btnView_->setToolTip("Open the selected file in your defined Viewer program");
        // There is nothing to view until a source file is selected; the source list's onChange
        // shows the button then.
        btnView_->hide();
        rdoHLF_->setToolTip("HydraList output from Hydratec CAD drawings");
        rdoDAT_->setToolTip("Veze ACad listing output file");
        lblAddTo_->setToolTip("Options to add .1, .2, etc to similar SectionID's in the HLF file");
        chkAddDotLinesM_->setToolTip("If checked, MainData will attempt to suffix the labels with numbers");
        chkAddDotLinesL_->setToolTip("If checked, LineData pipe will attempt to suffix the labels with numbers");
        chkAddDotLinesH_->setToolTip("If checked, Hangers will attempt to suffix the labels with numbers");
        rdoHPO_->setToolTip("Halvorsen Pricebook Output");
        // Hiding is what keeps the kind from being chosen, and LoadSettings relies on it when the
        // stored kind is DAT.
        rdoDAT_->setVisible(MayImportDat(Ctx()));
        job_->SetCaptions("JOB file Directory: ", "Job files:");
        // Both halves fit on a small screen; the split bar gives either more room.
        for (FileBrowser* browser : {job_, source_})
            for (QListWidget* list : browser->findChildren<QListWidget*>())
                list->setMinimumHeight(80);
        for (FileBrowser* browser : {job_, source_})
            if (auto* drives = browser->findChild<QWidget*>("cbxSourceDrive"))
                drives->setToolTip("Change the drive if the DAT file destination  is on a different drive");
        source_->FileList().setToolTip(
            "If you double click on a file above, it will be selected and the operation will proceed directly");
        job_->setToolTip(
            "Change the directory if the file destination  is in a different folder by double clicking "
            "entries");

        QWidget* jobSide =
            Panel("pnlJob", Stack({Across({"JOB file to create", Grow(edtJob_), btnNetworkJob_}), Grow(job_)}));
        QWidget* sourceSide = Panel(
            "pnlSource",
            Stack({Across({lblEXT_, Grow(edtEXT_), btnNetworkExt_}), Grow(source_),
                   Across({NewHint("lblDoubleClick", "Double Click to Select"), Spring()}),
                   Across({rdoHLF_, rdoDAT_, rdoTYL_, rdoHPO_, chkLabelColors_, chkCombinePG_, Spring()}),
                   Across({chkCutPipe_, lblAddTo_, chkAddDotLinesM_, chkAddDotLinesL_, chkAddDotLinesH_, Spring()})}));
        splitter_->setObjectName("pnlSplit");
        splitter_->setOrientation(Qt::Vertical);
        splitter_->addWidget(jobSide);
        splitter_->addWidget(sourceSide);
        splitter_->setChildrenCollapsible(false);
        SetBody(Stack({Across({lblCaption_, lblHTJname_, Spring()}), Grow(splitter_),
                       ButtonRow({btnView_}, {btnConvert_, btnAbort_})}));
        SetDefaultButton(btnConvert_);
        SetStatus({});
        SetHelpPage("Import_Data.htm");

        // A selection made by Search must not reach the box: typing "ab" may select "abc.job", and
        // copying that name back would replace the text under the user's cursor.
        job_->onChange = [this] {
            if (const QString name = job_->SelectedFiles().value(0); !name.isEmpty() && !searching_)
                edtJob_->setText(name);
        };
        source_->onChange = [this] {
            const QString name = source_->SelectedFiles().value(0);
            if (!name.isEmpty() && !searching_)
                edtEXT_->setText(name);
            // Outside the searching_ test on purpose of its effect: a row found by typing can be
            // viewed as well as one that was clicked.
            btnView_->setVisible(!name.isEmpty());
            // The folder is stored at once under the present kind's setting, so switching to
            // another kind and back returns to it.
            RememberSourceFolder();
        };
        OnDoubleClick(&source_->FileList(), [this] { Convert(); });
        OnDoubleClick(&job_->FileList(), [this] { Convert(); });
        OnEdited(edtJob_, [this] { Search(*job_, edtJob_->text()); });
        OnEdited(edtEXT_, [this] { Search(*source_, edtEXT_->text()); });
        // Up and Down move the selection in the source list while the cursor stays in the box.
        WatchEvents(edtEXT_, [this](QEvent& event) {
            const int key = event.type() == QEvent::KeyPress ? static_cast<QKeyEvent&>(event).key() : 0;
            if (key != Qt::Key_Up && key != Qt::Key_Down)
                return false;
            QListWidget& files = source_->FileList();
            // The range is clamped to the list: with five files, Down on row 4 stays at 4, and
            // with no current row (-1) either key gives row 0. The inner max keeps the upper bound
            // from falling below the lower one when the list is empty, which std::clamp does not
            // allow.
            files.setCurrentRow(
                std::clamp(files.currentRow() + (key == Qt::Key_Down ? 1 : -1), 0, std::max(0, files.count() - 1)));
            // Reports the key as handled, so that the edit box does not act on it too.
            return true;
        });
        for (QLineEdit* edit : {edtJob_, edtEXT_}) {
            OnValidated(edit, [this, edit] {
                // A full path must not go through SafeFileName, which is meant for bare names.
                // TakeTypedPath returns true even when the folder is missing, so the typed path
                // then stays as it is.
                if (!TakeTypedPath(edit))
                    edit->setText(SafeFileName(edit->text()));
                SetStatus({});
            });
        }
        // In the job box Enter or Tab goes on to the source until it has a name; Enter elsewhere is Convert's.
        WatchEvents(edtJob_, [this](QEvent& event) {
            const int key = event.type() == QEvent::KeyPress ? static_cast<QKeyEvent&>(event).key() : 0;
            if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
                return false;
            // With a source name present, Tab starts the conversion just as Enter does. The call
            // comes from inside Qt's event delivery, which exceptions must not cross, hence
            // RunGuarded.
            if (edtEXT_->text().trimmed().isEmpty())
                edtEXT_->setFocus();
            else
                RunGuarded([this] { Convert(); });
            return true;
        });
    }

    /// A path typed or pasted in full, in either form, moves its list to the folder and leaves the name in the box.
    /// A folder that is not there stays in the box, so that Convert can say what it could not find.
    bool TakeTypedPath(QLineEdit* edit) {
        // The result says whether the text was a full path, not whether the folder was found. For
        // "C:\Jobs\A.job" with an existing folder, the list goes there and the box keeps "A.job";
        // a bare "A.job" returns false and changes nothing.
        const QString typed = edit->text().trimmed();
        if (!IsFullPath(typed))
            return false;
        const QString path = StoredPath(typed);
        if (FolderExists(ExtractPathPart(path))) {
            (edit == edtJob_ ? job_ : source_)->GoTo(path);
            edit->setText(ExtractNamePart(path));
        }
        return true;
    }

    void LoadSettings() {
        const Settings& settings = Ctx().settings;
        const Folders& folders = Ctx().folders;
        // The jobs folder may be missing, for instance on a drive that is not connected; the
        // user's data folder stands in for it.
        const QString start = FolderExists(folders.jobsFolder) ? folders.jobsFolder : folders.userDataFolder;
        resize(settings.ReadInteger(kSection, "MainWidth", 553), settings.ReadInteger(kSection, "MainHeight", 500));
        // QSplitter treats these sizes as proportions when they do not add up to its own height.
        // The second value uses height(), so the resize has to come first.
        splitter_->setSizes({settings.ReadInteger(kSection, "SplitTop", 200), height()});
        chkCombinePG_->setChecked(settings.ReadBool(kSection, "CombinePG", false));
        chkCutPipe_->setChecked(settings.ReadBool(kSection, "ImportCutPipe", true));
        // Kept for the kind of file that this program no longer offers, so that it is not lost.
        gtrFolder_ = settings.ReadString(kSection, "ImportGTRDir", Ctx().folders.dataFolder);
        chkAddDotLinesM_->setChecked(settings.ReadBool(kSection, "AddDotLinesM", false));
        chkAddDotLinesL_->setChecked(settings.ReadBool(kSection, "AddDotLinesL", false));
        chkAddDotLinesH_->setChecked(settings.ReadBool(kSection, "AddDotLinesH", false));
        job_->Open(start, "*.job");
        // A kind that this user may not convert, or that the program does not read, opens on HPO.
        const int kind = settings.ReadInteger(kSection, "ImportDatRdo", 1);
        (kind == 1 && IsShown(rdoDAT_) ? rdoDAT_
         : kind == 4                   ? rdoTYL_
         : kind == 0                   ? rdoHLF_
                                       : rdoHPO_)
            ->setChecked(true);
    }

    const TypeRow& Type() const {
        // HPO is the fallback, so a valid row comes back even when no button is checked.
        return kTypes[rdoHLF_->isChecked() ? 0 : rdoDAT_->isChecked() ? 1 : rdoTYL_->isChecked() ? 2 : 3];
    }

    void OpenSourceFolder() {
        const Folders& folders = Ctx().folders;
        // Without a stored folder for this kind, the data folder is used.
        QString folder = Ctx().settings.ReadString(kSection, Type().folderSetting, folders.dataFolder);
        if (!FolderExists(folder)) {
            Ctx().prompts.Tell("Tried to set " + ShownPath(folder) + " as the DAT file Directory",
                               "ERROR loading default folders");
            // The replacement only applies to this opening of the list; the user has already been
            // told which folder was not found.
            folder = FolderExists(folders.jobsFolder) ? folders.jobsFolder : folders.userDataFolder;
        }
        source_->Open(folder, WithXml() ? "*.TYL;*.TYLX" : Type().mask);
    }

    void SaveSettings() {
        Settings& settings = Ctx().settings;
        // The kind of file and the three "Add .1" choices are not stored here but in Convert, so
        // changing them and then aborting does not alter what the next dialog starts with.
        settings.WriteInteger(kSection, "MainHeight", height());
        settings.WriteInteger(kSection, "MainWidth", width());
        settings.WriteInteger(kSection, "SplitTop", splitter_->sizes().value(0));
        settings.WriteString(kSection, "ImportJobDir", job_->Folder());
        settings.WriteBool(kSection, "CombinePG", chkCombinePG_->isChecked());
        settings.WriteBool(kSection, "ImportCutPipe", chkCutPipe_->isChecked());
        settings.WriteString(kSection, "ImportGTRDir", gtrFolder_);
        RememberSourceFolder();
    }

    void RememberSourceFolder() {
        // A folder that has vanished is not stored, so the last usable one stays in the settings.
        if (FolderExists(source_->Folder()))
            Ctx().settings.WriteString(kSection, Type().folderSetting, source_->Folder());
    }

    /// An administrator's TYL files may be of the XML form too.
    bool WithXml() const { return Type().type == SourceType::Tyl && Ctx().roles.adminMode; }

    QString HtjPath() const { return Ctx().folders.htjFolder + Ctx().folders.htjFileName; }

    /// HLF files need a translation file, and are converted by the shop unless the user may do it himself.
    bool PrepareHlf() {
        // Returns true if the HLF kind may stay selected. On false it has already checked HPO and
        // stored that kind, and the caller has to set the dialog up again.
        if (!FileExists(HtjPath())) {
            Ctx().prompts.Tell("Could not find the conversion file:\r\n" + ShownPath(HtjPath()) +
                                   "\r\n\r\nPlease select a conversion file in the next step.",
                               "File not found");
            if (Ctx().windows.Offers<SelectFile>())
                ChooseTranslationFile(Ctx(), ImportMode::HTJselect);
        }
        if (Ctx().roles.HasRole() || HasFlagFile(Ctx().folders, FlagFile::HlfAllowed))
            return true;
        Ctx().prompts.Tell(
            "Please send the HLF file you want to Import to Halvorsen..\r\nYou may also need to submit "
            "your HydraList Fitting.mdb that contains customization to the data.",
            "Halvorsen Option");
        rdoHPO_->setChecked(true);
        Ctx().settings.WriteInteger(kSection, "ImportDatRdo", static_cast<int>(SourceType::Hpo));
        return false;
    }

    void ApplyType() {
        if (rdoHLF_->isChecked() && !PrepareHlf()) {
            // PrepareHlf has moved the check mark to HPO, and the radio buttons exclude each
            // other, so the second pass skips this branch and the recursion ends after one step.
            ApplyType();
            return;
        }
        const TypeRow& type = Type();
        const bool hlf = type.type == SourceType::Hlf;
        for (QWidget* option : std::initializer_list<QWidget*>{chkCutPipe_, lblAddTo_, chkAddDotLinesM_,
                                                               chkAddDotLinesL_, chkAddDotLinesH_, lblHTJname_})
            option->setVisible(hlf);
        lblHTJname_->setText(FileExists(HtjPath()) ? ShownPath(HtjPath()) : QString("HTJ file not found"));
        lblCaption_->setText(type.title);
        lblEXT_->setText(WithXml() ? "TYL/TYLX file to import" : type.sourceLabel);
        source_->SetCaptions(WithXml() ? "TYL/TYLX File Directory: " : type.folderLabel,
                             QString(type.sourceLabel).section(' ', 0, 0) + " files:");
        chkCombinePG_->setText(type.combineCaption);
        chkCombinePG_->setVisible(*type.combineCaption != '\0');
        chkLabelColors_->setVisible(type.colors);
        // Comes after the captions but before the box is cleared, so a name that the newly opened
        // list might put there does not remain.
        OpenSourceFolder();
        // Only HLF needs the translation file. Convert tests this button's state itself, so
        // disabling it also blocks double click and Enter.
        btnConvert_->setEnabled(!hlf || FileExists(HtjPath()));
        btnView_->hide();
        edtEXT_->clear();
        // The constructor calls this before the window is shown and then puts the focus in the job
        // box; later calls come from the user changing the kind.
        if (isVisible())
            edtEXT_->setFocus();
    }

    void EnableInputs(bool enabled) {
        for (QWidget* control : std::initializer_list<QWidget*>{splitter_, btnConvert_, btnView_, btnAbort_})
            control->setEnabled(enabled);
    }

    void Convert() {
        // Double click and the job box's keys call this directly, without passing the button. The
        // test also turns away a second call while a conversion runs, because the inputs are
        // disabled until it ends.
        if (!btnConvert_->isEnabled())
            return;
        EnableInputs(false);
        // An exception that a reader lets go is shown by the error filter; the dialog stays usable.
        const struct Enable {
            // Restored on every way out, including exceptions. The button was enabled on entry, so
            // enabling it again brings back the state from before.
            TfrmExtImport* window;
            ~Enable() { window->EnableInputs(true); }
        } enable{this};
        const WaitCursor waiting;
        // Typed and then converted with Enter, a path has not left its box yet.
        TakeTypedPath(edtJob_);
        TakeTypedPath(edtEXT_);
        Settings& settings = Ctx().settings;
        SetStatus("Initialize: Set Registry");
        settings.WriteString(kSection, "ImportJobDir", job_->Folder());
        settings.WriteInteger(kSection, "ImportDatRdo", static_cast<int>(Type().type));
        settings.WriteBool(kSection, "AddDotLinesM", chkAddDotLinesM_->isChecked());
        settings.WriteBool(kSection, "AddDotLinesL", chkAddDotLinesL_->isChecked());
        settings.WriteBool(kSection, "AddDotLinesH", chkAddDotLinesH_->isChecked());
        RememberSourceFolder();
        // The request carries both the name in the box and the list's selection, as Search may
        // have selected a longer name than was typed. One check box serves two options:
        // combinePipeGroups for DAT and combineQty for TYL. The working copy is asked for through
        // a callback, so it reflects the viewer at the moment of the call.
        const ConvertRequest request{
            .type = Type().type,
            .jobFolder = job_->Folder(),
            .jobName = edtJob_->text(),
            .sourceFolder = source_->Folder(),
            .sourceName = edtEXT_->text(),
            .listedSource = source_->SelectedFiles().value(0),
            .workingCopy = [this](const QString& source) { return HlfViewCopyOf(viewer_.get(), source); },
            .options = {.labelColors = IsCheckedAndShown(chkLabelColors_),
                        .combinePipeGroups = Type().type == SourceType::Dat && IsCheckedAndShown(chkCombinePG_),
                        .combineQty = Type().type == SourceType::Tyl && IsCheckedAndShown(chkCombinePG_),
                        .cutLongPipe = chkCutPipe_->isChecked(),
                        .addDotMains = chkAddDotLinesM_->isChecked(),
                        .addDotLines = chkAddDotLinesL_->isChecked(),
                        .addDotHangers = chkAddDotLinesH_->isChecked()}};
        // Progress texts go through ShowStatus, which lets the window repaint while this function
        // is still running.
        PromptingHost host(Ctx(), [this](const QString& text) { ShowStatus(text); });
        const ConvertResult result = ConvertToJob(
            db_, request, host,
            {.reader = ReaderOf(Type().type), .isOpen = [this](const QString& path) { return IsOpen(path); }});
        // The list shows the new job, and keeps its choice; the box keeps the name that was converted or is to be
        // put right, not the job chosen in the list before it was typed over.
        job_->Refresh();
        edtJob_->setText(result.jobName);
        // An empty name in the result means there is nothing to replace, so the typed source
        // stays.
        if (!result.sourceName.isEmpty())
            edtEXT_->setText(result.sourceName);
        if (result.done) {
            // Set before Finish, because Run reads it as soon as the modal loop ends with Ok.
            jobPath_ = result.jobPath;
            SaveSettings();
            Finish(Answer::Ok);
            return;
        }
        if (result.focus == ConvertFocus::Job)
            edtJob_->setFocus();
        else if (result.focus == ConvertFocus::Source)
            edtEXT_->setFocus();
    }

    /// The first file whose name begins with what is typed, without taking the typing away.
    void Search(FileBrowser& browser, const QString& text) {
        QListWidget& files = browser.FileList();
        // Every name starts with an empty text, so without the second condition clearing the box
        // would select the first file. If nothing matches, the earlier selection stays.
        for (int row = 0; row < files.count() && !text.isEmpty(); ++row) {
            if (files.item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
                // Lasts until the return, so the onChange handlers called by setCurrentRow see it
                // and leave the box alone.
                const Scoped searching(searching_, true);
                files.setCurrentRow(row);
                return;
            }
        }
    }

    void ShowStatus(const QString& text) {
        SetStatus(text);
        // Runs on the same thread as the conversion, so pending paint events need a turn here.
        // Keys and clicks are left waiting, so the user cannot start something in the middle of
        // it.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    bool IsOpen(const QString& path) const {
        // If nobody offers the list of open jobs, no job counts as open.
        if (!Ctx().windows.Offers<ListOpenJobs>())
            return false;
        // The text comparison settles the usual case; IsSameFile catches one file reached by two
        // different paths.
        for (const ListOpenJobs::Job& open : Ctx().windows.Open(ListOpenJobs{}))
            if (open.jobPath.compare(path, Qt::CaseInsensitive) == 0 || IsSameFile(open.jobPath, path))
                return true;
        return false;
    }

    void View() {
        const QString path = source_->Folder() + source_->SelectedFiles().value(0);
        if (Type().type == SourceType::Hlf) {
            // The old viewer goes first, because its destructor posts its edits and keeps its
            // changes; the new one then opens the file with them settled. ShowHlfView may return
            // null, which leaves no viewer.
            viewer_.reset();
            viewer_ = ShowHlfView(db_, path, this);
            return;
        }
        // If the viewer program does not start, the file is opened through the launcher's general
        // Open instead.
        if (Ctx().launcher.Start({kViewer, {LocalPath(path)}}) != LaunchStatus::Started)
            Ctx().launcher.Open(path);
    }

    void Browse(FileBrowser* browser, QLineEdit* edit) {
        // Cancelling leaves list and box untouched. The name is the part after the last backslash:
        // "N:\Jobs\A.job" gives "A.job".
        if (const auto path =
                Ctx().prompts.ChooseFile({FileBox::Kind::Open, Caption(), browser->Folder(), "All Files (*)"})) {
            browser->GoTo(*path);
            edit->setText(path->section('\\', -1));
        }
    }

    // Held by reference, so it must outlive the dialog.
    TModDB& db_;
    std::unique_ptr<QWidget> viewer_;  ///< One at a time, and gone with the dialog.
    QString gtrFolder_;
    // Empty until a conversion succeeds; it is what Run returns.
    QString jobPath_;
    // True only while Search sets the current row.
    bool searching_ = false;
    QLabel* lblCaption_ = NewHeading("lblTitle");
    QLabel* lblEXT_ = NewLabel("lblEXT");
    QLineEdit* edtJob_ = NewEdit("edtJob");
    QLineEdit* edtEXT_ = NewEdit("edtEXT");
    FileBrowser* job_ = Named("lbxJob", new FileBrowser);
    FileBrowser* source_ = Named("lbxEXT", new FileBrowser);
    QSplitter* splitter_ = new QSplitter;
    // Each of the four buttons runs the same ApplyType, which finds out for itself which one is
    // checked.
    QRadioButton* rdoHLF_ = NewRadio("rdoHLF", "HLF", [this] { ApplyType(); });
    QRadioButton* rdoDAT_ = NewRadio("rdoDAT", "DAT", [this] { ApplyType(); });
    QRadioButton* rdoTYL_ = NewRadio("rdoTYL", "TYL", [this] { ApplyType(); });
    QRadioButton* rdoHPO_ = NewRadio("rdoHPO", "HPO", [this] { ApplyType(); });
    QCheckBox* chkLabelColors_ = NewCheckBox("chkLabelColors", "Use colors in labels");
    QCheckBox* chkCombinePG_ = NewCheckBox("chkCombinePG", "Combine items in common PipeGroups");
    QCheckBox* chkCutPipe_ = NewCheckBox("chkCutPipe", "Cut Long Pipe");
    QLabel* lblAddTo_ = NewLabel("lblAddTo", "Add .1 to:");
    QCheckBox* chkAddDotLinesM_ = NewCheckBox("chkAddDotLinesM", "Mains");
    QCheckBox* chkAddDotLinesL_ = NewCheckBox("chkAddDotLinesL", "Lines");
    QCheckBox* chkAddDotLinesH_ = NewCheckBox("chkAddDotLinesH", "Hangers");
    QLabel* lblHTJname_ = NewLabel("lblHTJname", "HTJ file not found");
    QPushButton* btnNetworkJob_ = NewButton("btnNetworkJob", "Network", [this] { Browse(job_, edtJob_); });
    QPushButton* btnNetworkExt_ = NewButton("btnNetworkExt", "Network", [this] { Browse(source_, edtEXT_); });
    QPushButton* btnView_ = NewButton("btnView", "View", [this] { View(); });
    QPushButton* btnConvert_ = NewButton("btnConvert", "Convert", [this] { Convert(); });
    QPushButton* btnAbort_ = NewButton("btnAbort", "Abort", [this] { CloseRequested(); });
};

}  // namespace

void ProvideCadImport(TModDB& db) {
    const Context& context = db.context;
    // Each request builds a new dialog and blocks until it closes. The handler keeps a reference
    // to db, so db has to live as long as requests can arrive.
    context.windows.Provide<ConvertCadFile>([&db](const ConvertCadFile&) { return TfrmExtImport(db).Run(); });
}

}  // namespace korvel
