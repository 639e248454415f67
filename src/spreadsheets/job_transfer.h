// A job's row in its branch's own workbook: which header values go into which columns (the user's column map in
// KorvelXLS.mdb), the branch's workbook and sheet (the user's Locations.mdb), and the writing of that row.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <span>

#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;
struct Context;

struct TransferLocation {
    QString warehouse;
    QString name;       ///< The branch's
    QString workbook;   ///< Column XLS, in stored form; empty while none has been chosen
    QString worksheet;  ///< Column XLSworksheet
    bool colors = false;

    /// "2500 (Kentwood)"
    QString Caption() const { return warehouse + " (" + name + ")"; }
};

/// The location of that warehouse, or else the first; empty when the file holds none.
TransferLocation FindTransferLocation(const TModDB& db, const QString& warehouse);
/// Keeps the workbook and sheet with the location, for the next transfer.
void StoreTransferLocation(const TModDB& db, const TransferLocation& location);
/// "2500 (Kentwood)" for any warehouse, with the catalogue's name of the branch.
QString WarehouseCaption(const TModDB& db, const QString& warehouse);

/// What a job's row holds.
struct JobRowValues {
    QDate today;
    QString jobNumber;  ///< With its hybrid prefix
    QString companyName;
    QString projectName;
    QString jobSource;
    QString branchCode;
    QString colorText;
    QString fill = "NONE";  ///< The fill of the cells written, by colour name
};

/// One value of the row: its caption, the column map's switch and column letters, and where it comes from.
struct MappedValue {
    const char* caption;
    const char* name;  ///< Of its controls: "chk" and "edt" + name + "Column"
    ColumnName written;
    ColumnName letters;
    QString JobRowValues::*text;  ///< Null for today's date
};
/// What goes into a branch's own workbook (KorvelXLS.mdb), and into the pipe-products workbook (LoadXLS.mdb).
extern const std::array<MappedValue, 6> kJobTransferValues;
extern const std::array<MappedValue, 4> kPipeProductValues;

/// The user's column map of the branches' workbooks, with its one row made when it has none.
std::unique_ptr<Connection> OpenColumnMapFile(const Context& context);
/// The same of the pipe-products workbook; null when there is none and no template to make it from.
std::unique_ptr<Connection> OpenPipeProductsMap(const Context& context);

/// Writes the values into the sheet, in the row of the same job number from the map's TopSearchRow down, or
/// else the first row whose mapped cells are all empty, and saves. False when nothing was written; the user
/// has then been told why.
bool WriteJobRow(const Context& context, const QString& workbook, const QString& worksheet, const Row& map,
                 std::span<const MappedValue> mapped, const JobRowValues& values);

}  // namespace korvel
