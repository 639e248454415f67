#include "tessellib/files.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"
#include "platform/system/text_file.h"
#include "tessellib/range_error.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

bool HasAnyOf(const QString& text, QStringView characters) {
    return std::ranges::any_of(characters, [&](QChar c) { return text.contains(c); });
}

bool BeginsWithDrive(const QString& stored) {
    return stored.mid(1, 2) == ":\\";
}

bool LiesWithin(const QString& folder, const QString& root) {
    const auto comparable = [](const QString& path) { return FullPath(LocalPath(IncludeTrailingBackslash(path))); };
    return comparable(folder).startsWith(comparable(root));
}

void Search(const QString& folder, const QString& mask, bool recurse, const std::function<bool()>& cancel,
            FileSearch& search) {
    search.cancelled = search.cancelled || (cancel && cancel());
    if (search.cancelled)
        return;
    if (!ListFiles(folder + ExtractPathPart(mask), ExtractNamePart(mask)).isEmpty())
        search.foundFolder = folder;
    if (!recurse)
        return;
    for (const QString& name : ListFolders(folder)) {
        // A link may lead back up the tree.
        if (!IsSymbolicLink(folder + name))
            Search(folder + name + '\\', mask, recurse, cancel, search);
    }
}

}  // namespace

QString StripExtensionFromFirstDot(const QString& text) {
    return StrBefore(text, ".");
}

bool IsValidFileName(const QString& name) {
    return !HasAnyOf(name, u"/\\*.?");
}

bool IsValidName(const QString& name) {
    return !HasAnyOf(Trim(name), u"*@/\\? ");
}

bool HasNonTwoDecimals(const QString& text) {
    return text.contains('.') && text.size() != PosOf(text, ".") + 2;
}

qint64 FileSizeOf(const QString& path) {
    const auto facts = FactsOfFile(path);
    if (!facts || facts->isFolder)
        return -1;
    ClearReadOnly(path);
    return facts->size;
}

qint64 DriveFreeBytes(QChar drive) {
    if (drive < u'@')
        throw RangeError();
    return FreeBytes(drive == u'@' ? QString(".") : drive + QString(":\\"));
}

int DiskFreeMB(const QString& path) {
    QString folder = StoredPath(path);
    if (folder.startsWith('\\'))
        return 0;
    if (folder.isEmpty() || folder[0] < u'@')
        throw RangeError();
    // One drive letter may span several disks here, so the nearest folder that exists is asked.
    while (!folder.isEmpty() && !FileOrFolderExists(folder))
        folder = ExtractPathPart(ExcludeTrailingBackslash(folder));
    const qint64 bytes = folder.isEmpty() ? DriveFreeBytes(path[0]) : FreeBytes(folder);
    return static_cast<int>(std::min<qint64>(bytes / 1024 / 1024 + 1, INT_MAX));
}

bool ForceFolder(const QString& path) {
    return FolderExists(path) || ((path.startsWith('/') || BeginsWithDrive(path)) && MakeFolder(path));
}

bool CanWriteToFolder(const QString& folder) {
    const QString probe = IncludeTrailingBackslash(folder) + "~Error.txt";
    bool written = true;
    try {
        AppendLine(probe, "Test of Write Access");
    } catch (const FileError&) {
        written = false;
    }
    DeleteFile(probe);
    return written;
}

FileSearch SearchFiles(const QString& folder, const QString& mask, bool recurse, const std::function<bool()>& cancel) {
    FileSearch search;
    if (FolderExists(folder))
        Search(IncludeTrailingBackslash(folder), mask, recurse, cancel, search);
    return search;
}

QString BrowseForFolder(Prompts& prompts, const QString& title) {
    return BrowseForFolderRooted(prompts, {}, title).value_or(QString());
}

std::optional<QString> BrowseForFolderRooted(Prompts& prompts, const QString& folder, const QString& title,
                                             const QString& root) {
    const auto allowed = [&](const QString& path) { return root.isEmpty() || LiesWithin(path, root); };
    const FileBox box{FileBox::Kind::Folder, title, allowed(folder) ? folder : root};
    // The folder dialog cannot be fenced in, so it comes back when the choice lies outside the root.
    while (const auto chosen = prompts.ChooseFile(box)) {
        const QString stored = StoredPath(*chosen);
        if (allowed(stored))
            return stored.endsWith(":\\") ? stored : ExcludeTrailingBackslash(stored);
    }
    return std::nullopt;
}

}  // namespace korvel
