// A ZIP archive that is gathered in memory and appears on the disk whole. Failures throw `Error`.
#pragma once

#include <QDateTime>
#include <deque>

struct zip;
struct zip_source;

namespace korvel {

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    /// The entry is named by `path` without its drive.
    void Add(const QString& path, QByteArray bytes, const QDateTime& changed);
    /// Only once, and only when something was added.
    void Save(const QString& target);

private:
    zip_source* buffer_;
    zip* archive_;
    std::deque<QByteArray> contents_;  ///< The library reads them when it saves.
};

}  // namespace korvel
