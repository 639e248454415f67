// Which jobs have changed since they were last archived. Files here have no archive attribute, so the time of
// each archived job is kept in a list: a job is marked while its time is not the listed one.
#pragma once

#include <QDateTime>
#include <QMap>

namespace korvel {

class ArchiveMarks {
public:
    explicit ArchiveMarks(const QString& listPath);

    bool IsMarked(const QString& path, const QDateTime& changed) const;
    void Clear(const QString& path, const QDateTime& changed);
    /// When it fails, the jobs are only archived once more.
    void Save() const;

private:
    QString listPath_;
    QMap<QString, qint64> archived_;
};

}  // namespace korvel
