// The reports of the per-branch value grids: the pieces per hour and the labour prices as workbooks and as PDF
// pages, for one location or several.
#pragma once

#include <vector>

#include "platform/db/row.h"
#include "platform/report/report.h"

namespace korvel {

class TModDB;

/// What the export panel asks for.
struct ShopExport {
    std::vector<Row> locations;  ///< `Branches` rows, in branch order
    bool oneLocation = true;     ///< Chosen as "One Location", not as several
    int sort = 0;                ///< List number, abbreviation, description, Brennic
    QString file;
    // The pieces per hour:
    bool exportChecked = false;  ///< Only the operations marked for export
    bool labourCost = false;     ///< With a cost per piece from the burden rates
    double factor = 1;           ///< Of the one location's cost; several take each one's own mark-up
    // The labour prices:
    bool costsShown = false;
};

/// A report with one location prints its name; "Multiple Locations" with one marked location is one too.
inline bool SingleLocation(const ShopExport& choice) {
    return choice.locations.size() == 1;
}

/// Both write the file and tell the user whether it was saved.
bool WritePiecesPerHourWorkbook(const TModDB& db, const ShopExport& choice);
/// Like the labour report, a new report: the first cell that it has to cut is warned of again.
ReportDefinition PiecesPerHourReport(const TModDB& db, const ShopExport& choice);

bool WriteLabourWorkbook(const TModDB& db, const ShopExport& choice);
ReportDefinition LabourReport(const TModDB& db, const ShopExport& choice);

}  // namespace korvel
