// Filling the stock-list translation file (.stj) from the stock-list program's own parts database: its parts
// become the Item table, and its pipe definitions are checked against the Pipe table.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace korvel {

class Connection;
class DataSet;
class Row;
class TModDB;

inline constexpr char kMasterDbProName[] = "MasterDBPro.mdb";

/// A part's size in the catalogue's notation; `nippleLength` for the second size, which a nipple gives in feet.
QString StjSizeText(const QString& size, const QString& abbr, bool nippleLength, const TModDB& db);
/// The finish that the catalogue calls the part's code by.
QString StjFinishOf(const QString& code);

/// The parts database is missing, or cannot be opened (a wrong password or a damaged file).
struct StjPartsProblem {
    QString text;
    QString caption;
};
/// Nothing when the folder's parts database can be read with the password.
std::optional<StjPartsProblem> CheckStjParts(const QString& folder, const QString& password);

/// Empties Item and fills it from the parts, in one transaction on the file of `items`: a failure leaves the
/// table as it was. Rows are saved through `items`, whose `beforePost` completes them. `dtjAbbrs` is the DAT
/// translation's Abbr table, or none. `progress` gets each part's number and description.
int PopulateStjItems(const TModDB& db, DataSet& items, Connection& parts, const std::vector<Row>* dtjAbbrs,
                     const std::function<void(const QString&)>& progress);
/// Marks every pipe code that the parts database no longer defines, adds the ones it lacks and fills their
/// example descriptions, in one transaction.
void CheckStjPipes(DataSet& pipes, Connection& parts);

}  // namespace korvel
