#include "tessellib/version_info.h"

#include "build_version.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

// Lies in the program file as it stands here, so that another program's is found by its first line.
constexpr char kOwnBlock[] =
    "@(#)Korvel version block\n"
    "FileVersion=" KORVEL_FILE_VERSION
    "\n"
    "ProductName=Korvel\n"
    "ProductVersion=" KORVEL_PRODUCT_VERSION "\n";

QByteArray BlockOfFile(const QString& path) {
    if (!FileExists(path))
        return {};
    const QByteArray own = kOwnBlock;
    try {
        const QByteArray bytes = ReadFileBytes(path);
        const qsizetype start = bytes.indexOf(own.left(own.indexOf('\n') + 1));
        return start < 0 ? QByteArray() : QByteArray(bytes.constData() + start);
    } catch (const FileError&) {
        throw Error("Cannot retrieve Version Information for " + path);
    }
}

}  // namespace

TVersionInfo::TVersionInfo(const QString& fileName)
    : entries_(QString::fromUtf8(fileName.isEmpty() ? QByteArray(kOwnBlock) : BlockOfFile(fileName)).split('\n')) {}

QString TVersionInfo::GetValueByKey(const QString& key) const {
    for (const QString& entry : entries_) {
        if (entry.startsWith(key + '=', Qt::CaseInsensitive))
            return entry.mid(key.size() + 1);
    }
    return {};
}

QString TVersionInfo::GetValueByIndex(int index) const {
    static const QStringList kKeys = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                                      "LegalCopyRight", "OriginalFileName", "ProductName", "ProductVersion"};
    return GetValueByKey(kKeys.value(index - 1));
}

QString GetFileVersionText(const QString& path) {
    return TVersionInfo(path).GetValueByKey("FileVersion");
}

VersionTexts ReadProgramVersion(const TVersionInfo& info) {
    const QString version = info.GetValueByKey("FileVersion");
    const bool release = version.endsWith(".0");
    return {.programVersion = release ? version.chopped(2) : version,
            .betaVersion = !release,
            .programProductName = info.GetValueByKey("ProductName"),
            .programProductVersion = info.GetValueByKey("ProductVersion")};
}

}  // namespace korvel
