/*
 * Asks for a folder and a workbook name and writes the job's input lines to that file. The folder
 * comes from the settings or the job's own path, and changes through the Folder button or a full
 * path typed as the name; both routes update folder_, its label and the settings together. Create
 * settles folder and name first, then rereads the lines, writes the workbook and shows it.
 */
#include "spreadsheets/ui/input_window.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/select_file.h"
#include "core/text_editor.h"
#include "core/window_directory.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/small_dialog.h"
#include "spreadsheets/input_workbook.h"

namespace korvel {
namespace {

constexpr char kSection[] = "XLSSettings";
constexpr char kFolderKey[] = "InputFolder";

class TfrmXLSinput final : public SmallDialog {
public:
    TfrmXLSinput(const Context& context, const ViewInputSpreadsheet& request)
        : SmallDialog("frmXLSinput", "Spreadsheet view of Input data"),
          context_(context),
          request_(request),
          lines_(request.job, "SELECT * FROM Line ORDER BY PipeSortOrder, ID") {
        // Until the user chooses a folder of their own, the workbook goes beside the job it shows.
        const QString jobFolder = ExtractPathPart(request.jobPath);
        // A stored folder wins; without one the job's folder is used, and for a job with no path
        // the user data folder.
        folder_ = context.settings.ReadString(kSection, kFolderKey,
                                              jobFolder.isEmpty() ? context.folders.userDataFolder : jobFolder);
        lblFolder_->setText(ShownPath(folder_));
        lblFolder_->setMinimumWidth(360);
        edtWorkbook_->setText(InputWorkbookName(request.jobPath));
        SetContent(
            Fields({{"Folder", Across({Grow(lblFolder_), NewButton("btnFolder", "Folder", [this] { Choose(); })})},
                    {"Spreadsheet", edtWorkbook_}}),
            {.ok = "Create", .cancel = "Close"});
        onAccept = [this] { return Create(); };
        SetHelpPage("Spreadsheets.htm");
    }

private:
    void Choose() {
        const SelectFile::Result chosen = context_.windows.Open(
            SelectFile{.mode = ImportMode::XLS_Input, .caption = "Select Spreadsheet folder", .folder = folder_});
        if (chosen.answer != Answer::Ok)
            return;
        // Create joins folder_ and the name with nothing between them, so the separator has to be
        // in folder_ already.
        folder_ = IncludeTrailingBackslash(chosen.folder);
        lblFolder_->setText(ShownPath(folder_));
        context_.settings.WriteString(kSection, kFolderKey, folder_);
    }

    /// A whole path typed or pasted in either form chooses the folder too.
    bool TakeTypedPath(QString& name) {
        // A bare name passes through unchanged and is checked by Create.
        if (!IsFullPath(name))
            return true;
        const QString path = StoredPath(name);
        if (!FolderExists(ExtractPathPart(path))) {
            context_.prompts.Tell("There is no folder " + ShownPath(ExtractPathPart(path)), "PROBLEM");
            return false;
        }
        folder_ = ExtractPathPart(path);
        lblFolder_->setText(ShownPath(folder_));
        context_.settings.WriteString(kSection, kFolderKey, folder_);
        // Cuts the caller's name down too, as Create would otherwise refuse its backslashes:
        // C:\Jobs\A12.xls leaves A12.xls.
        name = ExtractNamePart(path);
        edtWorkbook_->setText(name);
        return true;
    }

    bool Create() {
        QString name = edtWorkbook_->text().trimmed();
        if (!TakeTypedPath(name))
            return false;
        // Catches partial paths such as Jobs\A12, which are not full paths and so were not split
        // above.
        if (name.isEmpty() || name.contains('\\') || name.contains('/')) {
            context_.prompts.Tell("Give the spreadsheet a name, without a folder.", "PROBLEM");
            return false;
        }
        // A12 becomes A12.xls; a name with a dot in it, such as A12.xlsx, is kept as typed.
        if (!name.contains('.'))
            name += ".xls";
        const QString path = folder_ + name;
        // Runs the query again, so the workbook gets the lines as they stand now, not as they were
        // when the window was made.
        lines_.Requery();
        if (!WriteInputWorkbook(context_, path, request_.header, request_.other, lines_, request_.outlets))
            return false;
        ShowWrittenFile(context_, path);
        return true;
    }

    const Context& context_;
    const ViewInputSpreadsheet& request_;
    DataSet lines_;
    QString folder_;
    QLabel* lblFolder_ = NewLabel("lblFolder");
    QLineEdit* edtWorkbook_ = NewEdit("edtWorkbook");
};

}  // namespace

void ShowInputWindow(const Context& context, const ViewInputSpreadsheet& request) {
    TfrmXLSinput window(context, request);
    window.ShowModal();
}

}  // namespace korvel
