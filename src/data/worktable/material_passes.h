// The material that the labour pass leaves out of the work table. Each pass appends its rows.
#pragma once

#include "core/sec_type.h"
#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;
class WorkTable;

struct LineItem {
    QString listNo;
    SecType secType;
    bool loose = false;
    bool keepLineForm = false;  ///< A pipe that ships as a loose nipple is not listed as that nipple.
};

/// The row of one job line, and that of the item that goes with it.
void AddLineToITF(WorkTable& table, const Row& line, const LineItem& item);
/// The fitting typed on a line whose grooved nipple is taken from stock; nothing for a bare nipple.
void AddFittingOfStockedNipple(WorkTable& table, const Row& line);

struct ByTheFootOptions {
    bool addItems = true;  ///< The item that goes with each line, such as its cut.
    bool includeRod = true;
};

/// Takes only the job's lines that are not marked `Labeled`, and marks them. `UnlabelByTheFootLines` undoes that.
void AddByTheFootMaterial(WorkTable& table, Connection& job, ByTheFootOptions options);
void UnlabelByTheFootLines(Connection& job);

/// Assemblies that are neither hangers nor on a pipe, nor marked `Labeled`.
void AddAssemblyMaterial(WorkTable& table, Connection& job);
/// Only with the option `nipplesAsFab`.
void AddFabbedNipples(WorkTable& table, Connection& job);
/// Only at a branch that ships grooved nipples loose: each stocked nipple and the fitting typed on it.
void AddSectionNipples(WorkTable& table, Connection& job);
/// The items that outlets carry.
void AddOutletMaterial(WorkTable& table, Connection& job);

/// Whether the abbreviation is welding labour.
bool IsWeldedKind(const TModDB& db, const QString& abbr);

}  // namespace korvel
