// The error file and the information file that a reader leaves beside the new job. People read them in the
// desktop's text editor, so they are UTF-8, whatever the source was written in.
#pragma once

#include <QStringList>

namespace korvel {

struct ImportRun;
class ImportHost;

/// Named after the job up to its first point, with "_Errors.txt". The lines are kept until the end, so a
/// conversion without problems leaves no file, and one that is stopped none either.
class ImportErrors {
public:
    explicit ImportErrors(ImportRun& run);

    static QString PathOf(const ImportRun& run);
    /// In place of the usual first lines, which name the job and the source.
    void Heading(QStringList lines) { heading_ = std::move(lines); }
    void Write(const QString& line);
    int Count() const { return static_cast<int>(lines_.size()); }
    const QStringList& Lines() const { return lines_; }
    /// Writes and shows the file when it holds problems and the user went on; otherwise removes an old one.
    void Finish(ImportHost& host, bool stopped);

private:
    ImportRun& run_;
    QStringList heading_;
    QStringList lines_;
};

/// Other things that a DAT listing tells, in the job's name with "TXT" for its last three characters.
class ImportInformation {
public:
    explicit ImportInformation(const ImportRun& run);

    static QString PathOf(const ImportRun& run);
    void Write(const QString& line);
    /// Written only when there is something to tell, and never over the source itself.
    void Finish(ImportHost& host, bool stopped);

private:
    const ImportRun& run_;
    QStringList lines_;
};

}  // namespace korvel
