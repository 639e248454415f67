// Turns a design program's file into a new job: checks the names, fills a fresh copy of the job template
// through a reader, stamps it, and only then puts it in the place of any old job of that name.
#pragma once

#include <QString>
#include <functional>

#include "cadimport/import_run.h"

namespace korvel {

struct ConvertRequest {
    SourceType type = SourceType::Dat;
    QString jobFolder;  ///< With its backslash.
    QString jobName;    ///< As typed: a name, or a path in full that names its own folder.
    QString sourceFolder;
    QString sourceName;         ///< As typed, like the job's name.
    QString listedSource = {};  ///< The file chosen in the list, taken when the typed one is missing.
    /// Gives the path of a copy to read in place of the chosen source: the one that the HLF viewer edited.
    std::function<QString(const QString& source)> workingCopy = {};
    ImportOptions options = {};
};

enum class ConvertFocus { None, Job, Source };

struct ConvertResult {
    bool done = false;
    ConvertFocus focus = ConvertFocus::None;  ///< Where the user must put things right.
    QString jobName;                          ///< As it was made: upper case, with its extension.
    QString sourceFolder;                     ///< Where the source was found, with its backslash.
    QString sourceName;
    QString jobPath;  ///< Of the new job.
};

/// What the conversion needs of its surroundings.
struct ConvertHooks {
    ImportReader reader;
    std::function<bool(const QString& jobPath)> isOpen = {};  ///< Whether a listing has the job open.
};

/// The program's own combine settings for the job that opens next.
void LeaveCombineSettings(const TModDB& db, SourceType type, const ImportOptions& options);

/// One conversion, told step by step through the host's status. A refusal or failure leaves any old job as
/// it was, and the user has been told why. A full disk throws `DiskError`, for the program's error filter to tell.
ConvertResult ConvertToJob(TModDB& db, const ConvertRequest& request, ImportHost& host, const ConvertHooks& hooks);

/// The reader of each source kind; nullptr for one that this program cannot read.
ImportReader ReaderOf(SourceType type);

}  // namespace korvel
