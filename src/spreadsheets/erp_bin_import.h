// The bins that each warehouse keeps its stock in, read from a workbook of the ordering system: warehouse,
// part name, bin and alternate bin per row. The whole workbook is stored in one go, or nothing of it.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

struct BinSheet {
    QString workbook;   ///< In stored form
    QString worksheet;  ///< Empty for the first
    int startRow = 2;   ///< Counted from 1
    QString warehouseColumn = "A";
    QString nameColumn = "C";
    QString binColumn = "E";
    QString altBinColumn = "F";  ///< Empty: no alternate bins are read.
    bool dropShortBins = false;  ///< A bin of one character or less is not taken.
};

struct BinImportCounts {
    bool done = false;
    int set = 0;
    int skipped = 0;
};

/// Each warehouse's bins are cleared at its first section and then set for every item of the row's part name
/// (an item that the warehouse orders by another part name gets "Alt Bren." instead), and for the items that the
/// warehouse's alternate part names list under it. Sections of unknown warehouses and satellites are skipped and
/// reported in an error file beside the workbook.
BinImportCounts ImportBinsFromXls(const TModDB& db, const BinSheet& sheet);

}  // namespace korvel
