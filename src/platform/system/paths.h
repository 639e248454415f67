// Paths as other installations store them ("C:\Jobs\", "\\server\share\Mill.job"), and their way to this machine.
// Every function that takes a path accepts the stored form, the local form, or a mix of the two.
#pragma once

#include <QStringList>
#include <vector>

namespace korvel {

class Settings;

/// The name to give the operating system. Letter case is put right for as much of the path as exists.
/// A share or drive that is not mapped gives a path that neither exists nor can be created.
QString LocalPath(const QString& path);
/// The form with backslashes. A folder on a network share gets the share's name.
QString StoredPath(const QString& path);
/// The same without share names, for the user's own folders, which count as local wherever they are kept.
QString StoredDrivePath(const QString& path);
/// A relative path is taken from the working folder; "." and ".." are resolved.
QString FullPath(const QString& path);

/// Begins with two backslashes.
bool IsUncPath(const QString& path);
/// Begins at a drive, a share or this machine's root, in either form: a path typed or pasted whole.
bool IsFullPath(const QString& path);
/// Lies on a share, whether it is named by the share, a drive letter or the folder it is mounted on.
bool IsNetworkPath(const QString& path);

/// Up to and including the last backslash; empty when there is none.
QString ExtractPathPart(const QString& path);
/// After the last backslash.
QString ExtractNamePart(const QString& path);
/// From the name's last dot on (".job"); empty when there is none.
QString ExtractFileExt(const QString& path);
/// `extension` includes its dot; an empty one removes the extension.
QString ChangeFileExt(const QString& path, const QString& extension);
/// An empty text stays empty in both.
QString IncludeTrailingBackslash(const QString& path);
QString ExcludeTrailingBackslash(const QString& path);

/// "*" and "?", without regard to case. "*.*" also matches a name without a dot; "*.A;*.B" matches either.
bool MatchesMask(QStringView name, QStringView mask);

struct PathMapping {
    QString stored;  ///< "J:" or "\\server\share"
    QString local;   ///< A folder of this machine or, for a drive, a share.
};
using PathMappings = std::vector<PathMapping>;

/// The section "Paths" of the settings, with lines such as `J:=\\server\jobs` and `\\server\jobs=/mnt/jobs`.
PathMappings ReadPathMappings(const Settings& settings);
/// The SMB and NFS shares of a mount table.
PathMappings ParseMountTable(const QString& table);
/// Sets the mappings of the whole process and returns the previous ones. The mounted shares always
/// follow them, and "C:\" is "/" unless it is mapped.
PathMappings SetPathMappings(PathMappings mappings);

/// The roots that are mapped now, in stored form: the drives, then the shares.
QStringList DrivesAndShares();

}  // namespace korvel
