// The Spanish texts' round trip through a workbook: the families' descriptions and the term dictionary are
// written out for a translator, and the filled-in workbook is read back, checked row by row against the
// catalogue, with a report of the rows skipped and one of the changes made. Runs with or without a window.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace korvel {

class TModDB;

enum class SpanishTable { AbbrDescriptions, Terms };

/// The workbook's name in the user-data folder.
QString SpanishWorkbookName(const TModDB& db, SpanishTable table);

/// The workbook to import, chosen in the user-data folder; the export's own file is offered first.
std::optional<QString> ChooseSpanishWorkbook(const TModDB& db, SpanishTable table);

/// Asks for the order first; false when the user cancelled or the file could not be written (the user has
/// been told either way).
bool ExportSpanishToXls(const TModDB& db, SpanishTable table);

struct SpanishImport {
    bool imported = false;  ///< The workbook was read to the end of its data.
    int skipped = 0;        ///< Lines of the error report.
    int changes = 0;        ///< Lines of the change report.
};

/// Reads the workbook back, stores the Spanish texts that differ, and offers the reports. `refresh` reads the
/// calling window's rows again once the texts are stored; it is empty when no window asked.
SpanishImport ImportSpanishFromXls(const TModDB& db, SpanishTable table, const QString& path,
                                   const std::function<void()>& refresh = {});

}  // namespace korvel
