/*
 * Builds a ZIP archive in a memory buffer and then writes it to the target through a PendingFile.
 * Add only registers entries; the library packs them when Save closes the archive, after which the
 * finished buffer is read out in blocks.
 */
#include "mainwindow/backup/zip_writer.h"

#include <zip.h>

#include <QRegularExpression>
#include <array>

#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"

namespace korvel {
namespace {

QByteArray EntryName(QString path) {
    static const QRegularExpression kRoot("^(.:)?/*");
    // Slashes are turned first, since the pattern looks for forward ones: "C:\Jobs\A.JOB" becomes
    // "Jobs/A.JOB".
    return path.replace('\\', '/').remove(kRoot).toUtf8();
}

}  // namespace

ZipWriter::ZipWriter()
    : buffer_(zip_source_buffer_create(nullptr, 0, 0, nullptr)),
      archive_(zip_open_from_source(buffer_, ZIP_TRUNCATE, nullptr)) {
    if (!archive_) {
        zip_source_free(buffer_);
        throw Error("A ZIP archive could not be started.");
    }
    // The archive releases one reference when it closes; this second one keeps the buffer for Save
    // to read.
    zip_source_keep(buffer_);
}

ZipWriter::~ZipWriter() {
    zip_discard(archive_);
    zip_source_free(buffer_);
}

void ZipWriter::Add(const QString& path, QByteArray bytes, const QDateTime& changed) {
    // The source refers to these bytes without copying them, so they must outlive zip_close.
    const QByteArray& kept = contents_.emplace_back(std::move(bytes));
    zip_source_t* source = zip_source_buffer(archive_, kept.constData(), kept.size(), 0);
    const zip_int64_t index = zip_file_add(archive_, EntryName(path).constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw Error(zip_strerror(archive_));
    }
    zip_file_set_mtime(archive_, index, changed.toSecsSinceEpoch(), 0);
}

void ZipWriter::Save(const QString& target) {
    if (zip_close(archive_) != 0)
        throw Error(zip_strerror(archive_));
    // A successful close has freed the archive, so the destructor must not discard it again.
    archive_ = nullptr;

    PendingFile file(target);
    zip_source_open(buffer_);
    const Finally close([this] { zip_source_close(buffer_); });
    std::array<char, 1 << 16> block;
    while (const zip_int64_t count = zip_source_read(buffer_, block.data(), block.size())) {
        if (count < 0)
            throw Error(zip_error_strerror(zip_source_error(buffer_)));
        file.Write({block.data(), count});
    }
    file.Commit();
}

}  // namespace korvel
