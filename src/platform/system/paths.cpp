/*
 * Translates paths between the stored form, with drives and shares, and the names this machine
 * uses. The public functions sort out the form by its first characters and ask one table, shared
 * by the process and guarded by a mutex, when a drive, a share or an absolute local path has to be
 * translated. That table is built from the configured mappings and the mounted shares. On the way
 * to a local name, letter case is then matched against the disk; on the way back, the longest
 * mapped folder is replaced by its drive or share.
 */
#include "platform/system/paths.h"

#include <unistd.h>

#include <QDir>
#include <mutex>

#include "platform/system/posix.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

// Nothing can be found or made below a device, so a path that leads here fails wherever it is used.
constexpr QStringView kNowhere = u"/dev/null/";

QString WithSlashes(QString path) {
    return path.replace('\\', '/');
}

QString WithBackslashes(QString path) {
    return path.replace('/', '\\');
}

bool HasDriveLetter(const QString& path) {
    return path.size() >= 2 && path[1] == ':' && path[0].unicode() < 128 && path[0].isLetter();
}

bool NamesDriveOrShare(const QString& path) {
    return HasDriveLetter(path) || IsUncPath(path);
}

/// The longest mapping whose `side` is the path itself or a folder above it.
const PathMapping* BestMapping(const PathMappings& mappings, QString PathMapping::*side, const QString& path) {
    // The side searched decides the rules: stored names ignore case and use backslashes, local
    // names respect case and use slashes.
    const bool stored = side == &PathMapping::stored;
    const PathMapping* best = nullptr;
    for (const PathMapping& mapping : mappings) {
        const QString& root = mapping.*side;
        // The root must end where a path component ends, so "\\server\job" does not cover
        // "\\server\jobs\a". An empty local root, which is what "/" becomes in the table, covers
        // every path that starts with a slash.
        const bool covers = path.startsWith(root, stored ? Qt::CaseInsensitive : Qt::CaseSensitive) &&
                            (path.size() == root.size() || path[root.size()] == (stored ? '\\' : '/'));
        // Among equally long roots the first one stays, so the order in which the table is filled
        // decides.
        if (covers && (!best || root.size() > (best->*side).size()))
            best = &mapping;
    }
    return best;
}

PathMappings MountedShares() {
    QFile table("/proc/self/mounts");
    return table.open(QIODevice::ReadOnly) ? ParseMountTable(QFile::decodeName(table.readAll())) : PathMappings();
}

// The public methods take the lock; the private ones expect it to be held, since the mutex is not
// recursive. The drives and shares are derived lists that are always rebuilt together.
class PathTable {
public:
    static PathTable& OfProcess() {
        static PathTable table;
        return table;
    }

    PathMappings Configure(PathMappings mappings) {
        const std::lock_guard lock(mutex_);
        // After the swap the parameter holds the previous mappings, which are returned so that a
        // caller can restore them.
        std::swap(configured_, mappings);
        Rebuild();
        return mappings;
    }

    QStringList Roots() {
        const std::lock_guard lock(mutex_);
        QStringList roots;
        for (const PathMappings* mappings : {&drives_, &shares_}) {
            for (const PathMapping& mapping : *mappings)
                roots << mapping.stored + '\\';
        }
        roots.removeDuplicates();
        return roots;
    }

    QString ToLocal(QString stored) {
        const std::lock_guard lock(mutex_);
        // Drives go first because a drive may stand for a share: with J: as \\server\jobs and that
        // share at /mnt/jobs, "J:\a.job" becomes "\\server\jobs\a.job" and then "/mnt/jobs/a.job".
        if (HasDriveLetter(stored))
            stored = Replaced(drives_, stored);
        if (IsUncPath(stored)) {
            // The share may have been mounted since the table was read.
            if (!BestMapping(shares_, &PathMapping::stored, stored))
                Rebuild();
            stored = Replaced(shares_, stored);
        }
        // Still unmapped: "Q:\a.job" becomes "/dev/null/Q:/a.job", and ToStored can take the
        // prefix off again to recover the name.
        if (NamesDriveOrShare(stored))
            return kNowhere.toString() + WithSlashes(stored);
        // A bare "C:" that is mapped to "/" comes out empty here, because the table keeps that
        // root without its slash.
        return stored.isEmpty() ? "/" : WithSlashes(stored);
    }

    QString ToStored(const QString& local, bool nameShares) {
        const std::lock_guard lock(mutex_);
        // A share's name is preferred to a drive letter, unless the caller wants drives only.
        const PathMapping* mapping = nameShares ? BestMapping(shares_, &PathMapping::local, local) : nullptr;
        if (!mapping)
            mapping = BestMapping(drives_, &PathMapping::local, local);
        if (!mapping)
            return WithBackslashes(local);
        const QString stored = mapping->stored + WithBackslashes(local.mid(mapping->local.size()));
        // The mapped folder itself gives just "J:", which needs the backslash to mean the root of
        // the drive.
        return stored.endsWith(':') ? stored + '\\' : stored;
    }

private:
    PathTable() { Rebuild(); }

    static QString Replaced(const PathMappings& mappings, const QString& stored) {
        const PathMapping* mapping = BestMapping(mappings, &PathMapping::stored, stored);
        return mapping ? mapping->local + stored.mid(mapping->stored.size()) : stored;
    }

    void Add(const PathMapping& mapping) {
        // Both sides are kept without a trailing separator, as BestMapping looks for the separator
        // right after the root.
        const QString stored = ExcludeTrailingBackslash(WithBackslashes(mapping.stored));
        if (NamesDriveOrShare(stored) && !mapping.local.isEmpty())
            (IsUncPath(stored) ? shares_ : drives_).push_back({stored, ExcludeTrailingBackslash(mapping.local)});
    }

    void Rebuild() {
        drives_.clear();
        shares_.clear();
        // Configured mappings are added before mounted ones, so they win when both name the same
        // share.
        for (const PathMapping& mapping : configured_)
            Add(mapping);
        for (const PathMapping& mapping : MountedShares())
            Add(mapping);
        // This comes last, so that "/" serves as C: only when no setting has claimed the letter.
        if (!BestMapping(drives_, &PathMapping::stored, "C:"))
            Add({"C:", "/"});
    }

    std::mutex mutex_;
    PathMappings configured_;
    PathMappings drives_;
    PathMappings shares_;
};

bool Exists(const QString& local) {
    return access(QFile::encodeName(local), F_OK) == 0;
}

// Tries the path as given, and only on failure corrects the folder, then the name within it. With
// "/jobs/Mill.job" on disk, "/Jobs/mill.JOB" first gets its folder "/jobs/" and then the listed
// name. Parts that are not found keep their spelling, so a new file can be created under it.
QString WithCaseOnDisk(const QString& local) {
    if (local.isEmpty() || Exists(local))
        return local;
    // A path ending in a slash is its own path part, so without this step the recursion below
    // would never end.
    if (local.endsWith('/'))
        return WithCaseOnDisk(local.chopped(1)) + '/';
    const QString folder = WithCaseOnDisk(ExtractPathPart(local));
    const QString name = ExtractNamePart(local);
    // An exact name wins over entries that differ only in case.
    if (Exists(folder + name))
        return folder + name;
    for (const QString& entry : EntriesOfFolder(folder.isEmpty() ? "." : folder)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    }
    return folder + name;
}

QString ToStored(const QString& path, bool nameShares) {
    if (!path.startsWith('/'))
        return WithBackslashes(path);
    if (path.startsWith(kNowhere))
        return WithBackslashes(path.mid(kNowhere.size()));
    return PathTable::OfProcess().ToStored(WithSlashes(path), nameShares);
}

/// The mount table writes a blank, a tab or a backslash in a name as three octal digits.
QString Unescaped(QString field) {
    // The backslash is restored last; done earlier, "\134040" would turn into "\040" and then
    // wrongly into a blank.
    return field.replace("\\040", " ").replace("\\011", "\t").replace("\\134", "\\");
}

}  // namespace

QString LocalPath(const QString& path) {
    if (!NamesDriveOrShare(path))
        return WithCaseOnDisk(WithSlashes(path));
    return WithCaseOnDisk(PathTable::OfProcess().ToLocal(WithBackslashes(path)));
}

QString StoredPath(const QString& path) {
    return ToStored(path, true);
}

QString StoredDrivePath(const QString& path) {
    return ToStored(path, false);
}

QString FullPath(const QString& path) {
    const bool relative = !NamesDriveOrShare(path) && !path.startsWith('/') && !path.startsWith('\\');
    const QString stored = StoredPath(relative ? QDir::currentPath() + '/' + path : path);
    // The drive's two characters, or one backslash of a share, stay out of the cleaning, which
    // would otherwise merge the share's two leading separators.
    const qsizetype root = HasDriveLetter(stored) ? 2 : IsUncPath(stored) ? 1 : 0;
    const QString full = stored.left(root) + WithBackslashes(QDir::cleanPath('/' + WithSlashes(stored.mid(root))));
    // Cleaning drops a trailing separator, so it is put back for a path that came with one.
    return stored.endsWith('\\') ? IncludeTrailingBackslash(full) : full;
}

QString ShownPath(const QString& path) {
    if (path.isEmpty())
        return path;
    const QString local = LocalPath(path);
    // An unmapped path is shown as it was given, not as the unusable place it leads to.
    return local.startsWith(kNowhere) ? WithBackslashes(path) : local;
}

QString TypedPath(const QString& text) {
    const QString typed = text.trimmed();
    // Two slashes typed at the start mean a share here, while the other functions would take them
    // for a local path.
    if (typed.startsWith("//"))
        return WithBackslashes(typed);
    return typed.startsWith('/') ? StoredPath(typed) : typed;
}

bool IsFullPath(const QString& path) {
    // "C:a.job" has no separator after the colon, so it is not a full path.
    const bool fromDrive = HasDriveLetter(path) && (path.mid(2, 1) == "\\" || path.mid(2, 1) == "/");
    return fromDrive || IsUncPath(path) || path.startsWith('/');
}

bool IsNetworkPath(const QString& path) {
    // The round trip through the local form exposes a drive letter or mount folder that lies on a
    // share.
    return IsUncPath(path) || IsUncPath(StoredPath(LocalPath(path)));
}

QStringList DrivesAndShares() {
    return PathTable::OfProcess().Roots();
}

PathMappings ReadPathMappings(const Settings& settings) {
    PathMappings mappings;
    for (const QString& name : settings.Names("Paths"))
        mappings.push_back({name.trimmed(), settings.ReadString("Paths", name).trimmed()});
    return mappings;
}

PathMappings ParseMountTable(const QString& table) {
    PathMappings shares;
    for (const QString& line : table.split('\n')) {
        const QStringList fields = line.split(' ');
        // A computer that boots from the network still has local files.
        if (fields.size() < 3 || fields[1] == "/")
            continue;
        // Names are unescaped only after the split, as a real blank would have cut the field in
        // two.
        QString source = Unescaped(fields[0]);
        const QString& type = fields[2];
        if (type == "cifs" || type == "smb3")
            shares.push_back({WithBackslashes(source), Unescaped(fields[1])});
        else if (type == "nfs" || type == "nfs4")
            shares.push_back({WithBackslashes("//" + source.replace(":/", "/")), Unescaped(fields[1])});
    }
    return shares;
}

PathMappings SetPathMappings(PathMappings mappings) {
    return PathTable::OfProcess().Configure(std::move(mappings));
}

}  // namespace korvel
