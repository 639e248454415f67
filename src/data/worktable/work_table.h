// The job as a flat list of material and labour, from which reports, tallies, prices and exports are made.
#pragma once

#include <QStringList>
#include <functional>

#include "data/catalogue/takeouts.h"
#include "platform/db/row.h"
#include "platform/system/scoped.h"

namespace korvel {

class Connection;
class TModDB;

/// One build of the list. The passes work in memory, for the branch and header options of `context.job`; the hanger
/// rod is cut as the job itself says (`RodTakeoutsOfJob`), whichever window asks for the list.
/// The user's "ITF.mdb" has one owner at a time: making a second table while one exists throws `Error`.
///
///     WorkTable table(db, job);
///     PopulateLaborITF(table, job, LaborOptions::Of(job));
///     OptimizeLabels(db, table.items, OrderingType::ReportLine, {});  // When scrap is charged.
///     AddByTheFootMaterial(table, job, {});
///     PopulateHangerITF(table, job, OtherAssemblies::Leave);
///     ConsolidateITF(db, table.items, {});
///     Connection& itf = table.Save();
class WorkTable {
public:
    WorkTable(const TModDB& data, Connection& job);
    ~WorkTable();

    /// The columns that the passes write. The file has more, which keep their defaults.
    const LayoutPtr& Columns() const { return columns_; }
    /// Appends a row for a job line. The reference lasts until the next row is added.
    Row& Add(const Row& line);
    /// Leaves out the loose material.
    void DeleteLoose();

    /// Replace the table Line of "ITF.mdb" and of "RodITF.mdb", whole or not at all, and give the file to read from.
    Connection& Save();
    Connection& SaveRods();

    const TModDB& db;
    const int branch;
    const RodTakeouts hangerTakeouts;
    Rows items;  ///< In the order of the IDs that they will get.
    Rows rods;   ///< The pieces of hanger rod.
    /// What the passes could not charge, such as an outlet's weld labour that the branch does not offer; the export
    /// writes these lines into its error log.
    QStringList notices;

private:
    Scoped<bool> inUse_;
    std::unique_ptr<Connection> file_;
    std::unique_ptr<Connection> rodFile_;
    LayoutPtr columns_;
};

/// Applies a consolidation to the rows that `select` reads from the table Line of some other work file.
/// `change` may edit and remove rows, but not add any.
void RewriteLines(Connection& file, const QString& select, const std::function<void(Rows&)>& change);

}  // namespace korvel
