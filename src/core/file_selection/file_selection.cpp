/*
 * Carries out what the file-selection dialog decides, with the mode's row from InfoOf as its
 * guide. The constructor puts the request's folder and file into the shared Folders,
 * SettleStartFolder and PreferredFile then say where the dialog opens, and Choose writes the
 * user's choice back there. Since results live in the shared context and not in this object, the
 * methods can be const. Folder arguments must end in a backslash, because file names are appended
 * to them directly.
 */
#include "core/file_selection/file_selection.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kFileViewer[] = "NotePad.exe";

// Returns a reference to the shared field itself, so that SettleStartFolder can replace a folder
// that is gone.
QString& FolderOf(const Context& context, StartFolder start) {
    Folders& folders = context.folders;
    switch (start) {
        // Leaves the switch for the common return below, which also gives the function a result
        // after the last case.
        case StartFolder::Import: break;
        case StartFolder::UserData: return folders.userDataFolder;
        case StartFolder::Data: return folders.dataFolder;
        case StartFolder::Htj: return folders.htjFolder;
        case StartFolder::Stj: return folders.stjFolder;
        case StartFolder::PriceBook: return context.output.price.priceBookFolder;
        case StartFolder::Xls: return folders.xlsFolder;
        case StartFolder::Options: return folders.optFolder;
    }
    return folders.importFolder;
}

}  // namespace

FileSelection::FileSelection(const Context& context, const SelectFile& request)
    : context_(context), mode_(InfoOf(request.mode)) {
    // Has to happen before SettleStartFolder, so that a mode that starts at the import folder
    // opens in the requested one. An empty folder or name leaves the remembered one in place.
    if (!request.folder.isEmpty())
        context.folders.importFolder = request.folder;
    if (!request.fileName.isEmpty())
        context.folders.importFileName = request.fileName;
}

QString FileSelection::SettleStartFolder() const {
    const Folders& folders = context_.folders;
    QString& folder = FolderOf(context_, mode_.start);
    if (FolderExists(folder))
        return folder;
    const QString fallback = FolderExists(folders.userDataFolder) ? folders.userDataFolder : folders.dataFolder;
    // The user data and data folders are themselves the fallbacks, so their settings are never
    // overwritten here; the caller just gets the other place to start from.
    if (mode_.start != StartFolder::UserData && mode_.start != StartFolder::Data)
        folder = fallback;
    return fallback;
}

QString FileSelection::PreferredFile() const {
    switch (mode_.mode) {
        case ImportMode::HTJselect: return context_.folders.htjFileName;
        case ImportMode::STJselect: return context_.folders.stjFileName;
        case ImportMode::PRBselect: return context_.output.price.priceBookFileName;
        case ImportMode::XLS_Transfer:
        case ImportMode::XLS_LoadTransfer:
        case ImportMode::XLSbrennic: return context_.folders.importFileName;
        default: return {};
    }
}

FileSelection::Outcome FileSelection::Choose(const QString& folder, const QStringList& fileNames) const {
    // Modes that want just a folder accept an empty list and go on with an empty file name.
    if (fileNames.isEmpty() && !mode_.Has(ImportTrait::FolderOnly)) {
        ShowInfo(context_.prompts, "No file selected", "Select File");
        return {};
    }
    // Gives an empty string for an empty list. Of several chosen files, the first becomes the
    // current one.
    const QString fileName = fileNames.value(0);
    context_.folders.importFolder = folder;
    context_.folders.importFileName = fileName;
    MakeCurrent(folder, fileName);
    return mode_.Has(ImportTrait::ChecksFile) ? CheckFile(folder, fileName) : Outcome{true};
}

FileSelection::Outcome FileSelection::CheckFile(const QString& folder, const QString& fileName) const {
    // Written before the check, so the folder is remembered even if the file turns out to be
    // missing.
    context_.settings.WriteString("Settings", "ImportSourceDir", ExcludeTrailingBackslash(folder));
    if (FileExists(folder + fileName))
        return {true, "Import Completed.  "};
    const QString problem = "Unable to locate file: " + ShownPath(folder + fileName);
    ShowInfo(context_.prompts, problem, "File Problem");
    return {false, problem};
}

// Only the two translation-file modes have a current file of their own; in other modes this
// changes nothing.
void FileSelection::MakeCurrent(const QString& folder, const QString& fileName) const {
    Folders& folders = context_.folders;
    if (mode_.mode == ImportMode::HTJselect)
        std::tie(folders.htjFolder, folders.htjFileName) = std::tie(folder, fileName);
    else if (mode_.mode == ImportMode::STJselect)
        std::tie(folders.stjFolder, folders.stjFileName) = std::tie(folder, fileName);
}

// Without its extension the copy would not show in the list.
QString FileSelection::NameOfCopy(const QString& original) const {
    // A cancelled prompt gives no value, which ends as an empty name and makes Copy stop without a
    // message.
    const auto typed = context_.prompts.Input({"New File Name", "Enter name of new file to be created", "Custom"});
    // Keeps what stands before the first dot: "Shop.v2.txt" becomes "Shop", and then gets the
    // original's extension in lower case.
    const QString stem = typed.value_or("").section('.', 0, 0);
    return stem.trimmed().isEmpty() ? QString() : stem + ExtractFileExt(original).toLower();
}

void FileSelection::Copy(const QString& folder, const QString& fileName) const {
    Prompts& prompts = context_.prompts;
    const QString copy = NameOfCopy(fileName);
    if (copy.isEmpty())
        return;
    // The question comes up only if the target exists, and a "no" leaves both files as they are.
    if (FileExists(folder + copy) &&
        !prompts.Confirm("File: " + ShownPath(folder + copy) + " already exists.\r\nReplace with selected file?",
                         "Overwrite?"))
        return;

    // A typed name that carries a folder, such as "Old\Shop", would put the copy outside the
    // folder that MakeCurrent records. It is not copied and ends in the problem message.
    const bool staysInFolder = ExtractNamePart(copy) == copy;
    if (staysInFolder && CopyFileChecked(prompts, folder + fileName, folder + copy)) {
        MakeCurrent(folder, copy);
        // Posted after MakeCurrent, so that the current translation file is already the copy.
        context_.mainWindow.Post(MainMessage::EditHlfConversionTable);
    } else {
        ShowInfo(prompts,
                 "There was a problem trying copy the file\r\n" + ShownPath(folder + fileName) +
                     "\r\n that may be opened elsewhere.\r\n\r\nSuggestion is to close " + context_.program.appTitle +
                     " and try again.",
                 "Copy Problem");
    }
}

void FileSelection::Delete(const QString& path) const {
    // Deletion is tried only after a "yes", and the message appears only if it then fails.
    if (context_.prompts.Confirm("Are you sure you want to delete " + ShownPath(path) + " ?", "Confirmation") &&
        !DeleteFile(path))
        ShowInfo(context_.prompts, "Unable to delete file: " + ShownPath(path), "File Problem");
}

void FileSelection::View(const QString& path) const {
    const auto endsIn = [&path](const char* ending) { return path.endsWith(ending, Qt::CaseInsensitive); };
    const bool hasOwnProgram = mode_.mode == ImportMode::XLS_Transfer || mode_.mode == ImportMode::XLS_LoadTransfer ||
                               endsIn("xls") || endsIn("xlsx") || endsIn("pdf");
    // Spreadsheets and PDFs go straight to Open. Other files, such as an .OPT, are tried in the
    // viewer first and fall back to Open if it does not start.
    if (hasOwnProgram || context_.launcher.Start({kFileViewer, {LocalPath(path)}}) != LaunchStatus::Started)
        context_.launcher.Open(path);
}

}  // namespace korvel
