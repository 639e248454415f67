// Pieces per hour from a workbook: each row names an operation item by its family, sizes and finish, and its
// pieces per hour, which go into the chosen warehouses' columns of `PPH`.
#pragma once

#include <QStringList>
#include <array>

namespace korvel {

class TModDB;

struct PiecesPerHourSheet {
    QString workbook;
    QString worksheet;
    int startRow = 4;  ///< From 1, as the user counts.
    /// Letters of the family, size 1, size 2, finish and pieces-per-hour columns.
    std::array<QString, 5> columns = {"A", "C", "D", "E", "H"};
    QStringList warehouses;  ///< Whose columns take the values.
};

struct PiecesPerHourCounts {
    int changed = 0;
    int unchanged = 0;
    int skipped = 0;
};

/// One transaction: a failure stores nothing. The report "OperPerHoureXLSimportReport.txt" is written and shown.
PiecesPerHourCounts ImportPiecesPerHour(const TModDB& db, const PiecesPerHourSheet& sheet);

}  // namespace korvel
