// The warehouse lists of the DAT translation file: which warehouses have their own names for materials, pipe
// and weld outlets, each in a slot whose suffix names the override columns.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace korvel {

class Connection;
class TModDB;

enum class DtjList { Material, Pipe, Outlet };

struct DtjWarehouse {
    QString suffix;
    QString code;
};

/// "MaterialBranch", "PipeBranch" or "OutletBranch".
QString DtjListColumn(DtjList list);
/// The table whose rows carry the list's override columns.
QString DtjListTable(DtjList list);
/// The override columns of a slot: "abbr2" and "CadAbbr2" for materials.
QStringList DtjOverrideColumns(DtjList list, const QString& suffix);
/// The warehouses of a list, in the order of their codes.
std::vector<DtjWarehouse> DtjWarehouses(Connection& file, DtjList list);
/// The catalogue's branches whose warehouse the list lacks: "2567: Mill Road", the code cut or filled to four.
QStringList DtjWarehouseChoices(const TModDB& db, Connection& file, DtjList list);
/// Puts the warehouse in the lowest free slot, in suffix order; false when every slot of the list is taken.
bool AddDtjWarehouse(Connection& file, DtjList list, const QString& code);
/// Empties the slot's override columns in every row, then the slot, in one transaction.
void RemoveDtjWarehouse(Connection& file, DtjList list, const QString& suffix);

}  // namespace korvel
