// Writes the options in force as an options file (".OPT"): a text that people read, and that is read back to
// give another computer, customer or job the same options.
#pragma once

#include <QStringList>
#include <optional>

#include "core/report_options.h"

namespace korvel {

class TModDB;

/// The job whose options window wrote the file.
struct OptionFileJob {
    QString listedFolder;  ///< As the file list shows it; empty unless the window came from the reports.
    QString fileName;
    QString weldSize;
};

/// Every line, in order. The orderings and size breaks are those stored now.
QStringList OptionFileLines(const TModDB& db, const ReportOptions& options, const std::optional<OptionFileJob>& job);

/// Asks before it replaces a file, writes the whole file or nothing, and tells how it went.
void WriteOptionsLog(const TModDB& db, const QString& path, const ReportOptions& options,
                     const std::optional<OptionFileJob>& job);

/// "Save to File": asks for a name, and writes that file into the options-file folder.
void SaveOptionsFile(const TModDB& db, const ReportOptions& options, const std::optional<OptionFileJob>& job);

}  // namespace korvel
