// Applies an options file: the report options that a customer wants, as a text of one option a line.
#pragma once

#include <QStringList>
#include <optional>

#include "core/report_options.h"

namespace korvel {

class TModDB;

/// What a file is read into, and what it may change.
struct OptionsRetrieval {
    ReportOptions options;            ///< As the user sees them before the file is read.
    std::optional<QString> weldSize;  ///< The job's main size, when there is a job.
    bool labelDots = false;           ///< The file's label offsets are taken too.
    QStringList refused = {};         ///< After reading: the lines whose values could not be used.
};

enum class RetrievalResult {
    Refused,  ///< The user has been told why; nothing changed.
    Partial,  ///< Some lines could not be used, and keep their options as they were; the rest were.
    Complete,
};

/// The file is looked for in `Folders::optFolder`, whatever folder `path` names. What it does not mention keeps
/// its value, but for the combining of welds and mains, which files from before those options turn on.
/// The whole file is checked first. Orderings, size breaks, listing defaults and listing options are then stored
/// in one go, or not at all; the report options only land in `into`, for the caller to store.
RetrievalResult ReadOptionsFile(const TModDB& db, const QString& path, OptionsRetrieval& into);

/// How a retrieval went, when the user wants to know.
void TellRetrieval(const TModDB& db, RetrievalResult result, const QString& shownName, const QStringList& refused);

/// Reads the file over the stored options and puts them in force, as a selected customer's file is applied.
/// A file that cannot be used is always reported; how the reading went only `withMessages`.
void RetrieveOptionsFile(const TModDB& db, const QString& path, const QString& shownName, bool withMessages);

}  // namespace korvel
