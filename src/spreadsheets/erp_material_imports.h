// Workbooks that change the catalogue's items: Brennic names by Merrow number, Brennic renames from a
// cross-reference sheet, and weights by Brennic name. Each runs whole or not at all, without a window, and
// tells the user what it did; the change reports are in the user-data folder.
#pragma once

#include <QString>
#include <array>

namespace korvel {

class TModDB;

struct MaterialSheet {
    QString workbook;   ///< In stored form
    QString worksheet;  ///< Empty for the first
    int startRow = 1;   ///< Counted from 1, as the user sees it
    /// Set before every Brennic name read from the sheet; empty for none.
    QString prefix;
    /// Letters of the columns read, in the order that each import names them.
    std::array<QString, 3> columns;
};

struct MaterialImportCounts {
    bool done = false;  ///< The sheet was read to its end and what changed is stored; the user has been told
    int changed = 0;
    int added = 0;
    int skipped = 0;
};

/// Columns: the Merrow number and the Brennic name (the third is not read). Every item of a Merrow number
/// takes the name: added where it had none, changed where it had another. Report "Import.txt".
MaterialImportCounts ImportBrennicNamesFromXls(const TModDB& db, const MaterialSheet& sheet);

/// Columns: the current name, the new name and a description. Every item's name is first kept in
/// `BrennicOrig`, and each row renames the items whose name it was then, so that a chain of renames (A to B, B
/// to C) moves each item once. `changed` counts the names renamed. Report "Import.txt".
MaterialImportCounts ImportBrennicNameChangesFromXls(const TModDB& db, const MaterialSheet& sheet);

/// Columns: the warehouse, the Brennic name and the weight, read until a row has neither warehouse nor name.
/// Every item of the name takes the weight, rounded to hundredths: added where it had none. Report
/// "WeightImport.txt".
MaterialImportCounts ImportWeightsFromXls(const TModDB& db, const MaterialSheet& sheet);

}  // namespace korvel
