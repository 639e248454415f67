/*
 * Gathers lines in memory while a source is read and turns them into text files beside the new job
 * at the end. Both classes work in the same two steps: Write collects, then Finish decides from
 * the collected lines and the stopped flag what happens on disk. Each holds a reference to the run
 * and works out its path from it, so the run must outlive them.
 */
#include "cadimport/side_files.h"

#include "cadimport/import_run.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"
#include "tessellib/files.h"

namespace korvel {

ImportErrors::ImportErrors(ImportRun& run) : run_(run) {}

QString ImportErrors::PathOf(const ImportRun& run) {
    return run.importJobFolder + StripExtensionFromFirstDot(run.jobName) + "_Errors.txt";
}

void ImportErrors::Write(const QString& line) {
    lines_ << line;
    // Set with the line itself and not in Finish, so it holds even for a run that is stopped later
    // and leaves no error file.
    run_.errorsWritten = true;
}

void ImportErrors::Finish(ImportHost& host, bool stopped) {
    const QString path = PathOf(run_);
    if (lines_.isEmpty() || stopped) {
        // An old file would tell of problems that do not belong to this run. A source that itself
        // bears this name is left alone.
        if (FileExists(path) && !IsSameFile(path, run_.SourcePath()))
            DeleteFile(path);
        return;
    }
    const QStringList heading = !heading_.isEmpty() ? heading_
                                                    : QStringList{
                                                          "The following problems were encountered when "
                                                          "trying to create " +
                                                              run_.jobName + " from " + run_.importFileName,
                                                          ""};
    const QStringList advice = run_.errorAdvice.isEmpty() ? QStringList() : QStringList{"", run_.errorAdvice};
    WriteUtf8Lines(path, heading + lines_ + advice);
    host.Show(path);
}

ImportInformation::ImportInformation(const ImportRun& run) : run_(run) {}

QString ImportInformation::PathOf(const ImportRun& run) {
    // Only three characters go, so the point stays: "A12.XYZ" gives "A12.TXT". The minimum keeps
    // the cut within the name when it is shorter than three.
    return run.importJobFolder + run.jobName.chopped(std::min<qsizetype>(3, run.jobName.size())) + "TXT";
}

void ImportInformation::Write(const QString& line) {
    lines_ << line;
}

void ImportInformation::Finish(ImportHost& host, bool stopped) {
    const QString path = PathOf(run_);
    // Its lines repeat the sketch notes that the lines carry already, so a source of that name loses nothing.
    if (lines_.isEmpty() || IsSameFile(path, run_.SourcePath()))
        return;
    // Unlike the error file, this one is written for a stopped run too; it is just not shown then.
    WriteUtf8Lines(path, QStringList{"Other information found during import of DAT file", ""} + lines_);
    if (!stopped)
        host.Show(path);
}

}  // namespace korvel
