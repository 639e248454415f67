// Filling a shop's workbook of Merrow numbers with the Brennic part names that the catalogue gives them.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

struct PopulateSource {
    QString workbook;   ///< In stored form
    QString worksheet;  ///< Empty for the first
    int startRow = 1;   ///< Counted from 1, as the user sees it
};

struct PopulateCounts {
    bool done = false;  ///< False when the workbook could not be read or written; the user has then been told
    int filled = 0;     ///< Rows whose Brennic cell now differs from what it held
    int unchanged = 0;  ///< Rows whose Brennic cell already held the name
    int notFound = 0;   ///< Merrow numbers that no item has, or whose item has no Brennic name
};

/// Column A holds the Merrow numbers and column C receives the names; every other cell, sheet and record
/// stays as it was. The workbook is replaced only when a cell changed.
PopulateCounts PopulateBrennicColumn(const TModDB& db, const PopulateSource& source);

}  // namespace korvel
