// The parts of a path as text. Nothing here looks at a disk.
#include "platform/system/paths.h"

namespace korvel {
namespace {

qsizetype NameStart(const QString& path) {
    // Without a separator both searches give -1, so the result is 0 and the whole text is the
    // name.
    return std::max(path.lastIndexOf('\\'), path.lastIndexOf('/')) + 1;
}

bool EndsInSeparator(const QString& path) {
    return path.endsWith('\\') || path.endsWith('/');
}

// Compares greedily and remembers only the latest star. On a mismatch that star takes one more
// character and the comparison resumes after it: for "ab1b" and "*b" the star first takes "a",
// then "ab1", and the last "b" fits.
bool MatchesWildcards(QStringView name, QStringView mask) {
    qsizetype inMask = 0;
    qsizetype afterStar = -1;
    qsizetype starReach = 0;
    for (qsizetype inName = 0; inName < name.size();) {
        const bool maskLeft = inMask < mask.size();
        if (maskLeft && mask[inMask] == '*') {
            afterStar = ++inMask;
            starReach = inName;
        } else if (maskLeft && (mask[inMask] == '?' || mask[inMask].toCaseFolded() == name[inName].toCaseFolded())) {
            ++inMask;
            ++inName;
        } else if (afterStar >= 0) {
            inMask = afterStar;
            inName = ++starReach;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the mask may only be stars.
    return std::all_of(mask.begin() + inMask, mask.end(), [](QChar c) { return c == '*'; });
}

}  // namespace

bool IsUncPath(const QString& path) {
    return path.startsWith(u"\\\\");
}

QString ExtractPathPart(const QString& path) {
    return path.left(NameStart(path));
}

QString ExtractNamePart(const QString& path) {
    return path.mid(NameStart(path));
}

QString ExtractFileExt(const QString& path) {
    const qsizetype dot = path.lastIndexOf('.');
    // A dot before the name belongs to a folder: in "C:\v1.2\Mill" it is at 5 and the name starts
    // at 8, so there is no extension.
    return dot >= NameStart(path) ? path.mid(dot) : QString();
}

QString ChangeFileExt(const QString& path, const QString& extension) {
    return path.chopped(ExtractFileExt(path).size()) + extension;
}

QString IncludeTrailingBackslash(const QString& path) {
    return path.isEmpty() || EndsInSeparator(path) ? path : path + '\\';
}

QString ExcludeTrailingBackslash(const QString& path) {
    return EndsInSeparator(path) ? path.chopped(1) : path;
}

bool MatchesMask(QStringView name, QStringView mask) {
    // "*.HPO;*.TXT" is either.
    for (const QStringView one : mask.split(u';')) {
        // The second try drops ".*", so "*.*" becomes "*" and matches "README".
        if (MatchesWildcards(name, one) || (one.endsWith(u".*") && MatchesWildcards(name, one.chopped(2))))
            return true;
    }
    return false;
}

}  // namespace korvel
