// Applies an options file: the report options that a customer wants, as a text of one option a line.
#pragma once

#include <QString>
#include <optional>

#include "core/report_options.h"

namespace korvel {

class TModDB;

/// What a file is read into, and what it may change.
struct OptionsRetrieval {
    ReportOptions options;            ///< As the user sees them before the file is read.
    std::optional<QString> weldSize;  ///< The job's main size, when there is a job.
    bool labelDots = false;           ///< The file's label offsets are taken too.
};

enum class RetrievalResult {
    Refused,  ///< The user has been told why; nothing changed.
    Partial,  ///< A line could not be applied; the ones before it were.
    Complete,
};

/// The file is looked for in `Folders::optFolder`, whatever folder `path` names. What it does not mention keeps
/// its value, but for the combining of welds and mains, which files from before those options turn on.
/// Orderings, size breaks, listing defaults and listing options are stored at once; the report options only
/// land in `into`, for the caller to store.
RetrievalResult ReadOptionsFile(const TModDB& db, const QString& path, OptionsRetrieval& into);

/// How a retrieval went, when the user wants to know.
void TellRetrieval(const TModDB& db, RetrievalResult result, const QString& shownName);

/// Reads the file over the stored options and puts them in force, as a selected customer's file is applied.
/// A file that cannot be used is always reported; how the reading went only `withMessages`.
void RetrieveOptionsFile(const TModDB& db, const QString& path, const QString& shownName, bool withMessages);

}  // namespace korvel
