// What the listing's drop-down lists offer. All come from the catalogue in memory, so ask each time a list opens,
// and keep no row across a change of the catalogue.
#pragma once

#include <QStringList>
#include <vector>

namespace korvel {

class JobSession;
class Row;
class TModDB;

using PickRows = std::vector<const Row*>;

/// Lists that are the same for every job. The others (kinds, types, finishes, orientations, abbreviations, ten-key
/// outlets) are whole tables: `db.Tables().Table(...)`.
QStringList GroupChoices(const TModDB& db);  ///< "All" first.
PickRows PipeFinishChoices(const TModDB& db);
QStringList ColorChoices(const TModDB& db);
PickRows EndOpChoices(const TModDB& db);
QStringList GroupOutletSizeChoices(const TModDB& db, bool metric);
PickRows TakeoutSizeChoices(const TModDB& db);
/// The types that suit an end; all of them for an empty one.
PickRows LoadTakeoutTypes(const TModDB& db, const QString& endOp);
/// The second type that suits a threaded end; the first is "None".
QString UsualThreadedTakeout(const TModDB& db);

/// The items of the item selection, by list number.
PickRows SelectMaterialQuery(const JobSession& job);
PickRows TenKeyKindChoices(const JobSession& job);
PickRows LoadWeldOutletList(const JobSession& job);
/// Pipe rows, by the shop's codes and by the customer's. An empty finish is black.
PickRows SetPipeDropDown(const JobSession& job, const QString& finish);
PickRows SetPipeDropDownCust(const JobSession& job, const QString& finish);
QStringList LoadPipeSizesForAbbr(const JobSession& job, const QString& pipeCode, const QString& finish, bool metric);

struct OutletSizeRequest {
    QString outlet = {};
    QString pipeSize = {};
    QString pipeFinish = {};
    bool metric = false;
    bool forOutletPopup = true;  ///< Only then does the branch limit apply.
};
QStringList LoadBranchSizes(const JobSession& job, const OutletSizeRequest& request);

}  // namespace korvel
