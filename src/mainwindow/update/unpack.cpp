#include "mainwindow/update/unpack.h"

#include <zip.h>

#include <QFile>
#include <list>

#include "data/open/material_file.h"
#include "data/open/working_copy.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

QString SafeName(const char* stored) {
    QString name = QString::fromUtf8(stored).replace('/', '\\');
    QStringList parts = name.split('\\');
    if (name.isEmpty() || name.startsWith('\\') || name.contains(':') || parts.contains(".."))
        throw Error("The archive holds a file that would lie outside its folder: " + name);
    parts.removeAll(".");
    return parts.join('\\');
}

/// The library checks an entry's checksum as it reads the end.
void Extract(zip_t* archive, zip_int64_t index, PendingFile& file) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive, index, 0), zip_fclose);
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    zip_int64_t count = -1;
    while (entry && (count = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0)
        file.Write(QByteArrayView(buffer).first(count));
    if (count < 0)
        throw Error("The archive is damaged.");
}

}  // namespace

bool UnpackUpdate(const QString& archivePath, const QString& folder, int leastDataVersion) {
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(LocalPath(archivePath)), ZIP_RDONLY, nullptr), zip_discard);
    if (!archive)
        throw Error("The download is not a ZIP archive.");

    std::list<PendingFile> files;
    bool hasCatalogue = false;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        const QString name = SafeName(zip_get_name(archive.get(), index, 0));
        MakeFolder(folder + ExtractPathPart(name));
        if (ExtractNamePart(name).isEmpty())
            continue;
        // The catalogue goes first: if another program holds it, all else stays as it is too.
        const bool isCatalogue = name.compare(kMaterialFileName, Qt::CaseInsensitive) == 0;
        PendingFile& file = isCatalogue ? files.emplace_front(folder + name) : files.emplace_back(folder + name);
        Extract(archive.get(), index, file);
        if (isCatalogue && SystemNumberOf(file.Path(), "AdminVersion") < leastDataVersion)
            throw Error("The downloaded material file is older than the version on offer.");
        hasCatalogue |= isCatalogue;
    }
    for (PendingFile& file : files)
        file.Commit();
    return hasCatalogue;
}

}  // namespace korvel
