// The stages that the item reports share: which lines ship loose, their material, the printed columns of an
// item, and the non-stock text. Where the reports differ a little, the difference is an option of the stage.
#pragma once

#include <QStringList>

#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;
struct Context;
class WorkTable;

struct LooseFilter {
    QString orderPrefix = {};         ///< Put before the sort keys, such as "BinLoc,".
    bool excludeGrvNipLoose = false;  ///< Grooved nipples that ship loose are never loose material here.
    bool excludeFtInchEqualSize2 = true;
};

/// The job's lines that ship as loose material, for the job's hanger options and the report options.
Rows LooseLines(const TModDB& db, Connection& job, const LooseFilter& filter);

enum class LooseNipple {
    LineNipple,  ///< Looked up by the line's nipple columns.
    LineItself,  ///< Looked up by the line's own finish and sizes.
};

struct LooseMaterialOptions {
    LooseNipple nipple = LooseNipple::LineNipple;
    bool skipGrvNipLoose = true;
    bool extraItemNamedByDesc = false;  ///< An extra item's part name is its own description.
};

/// Appends a work row for each of the lines, and the parts of the hanger assemblies among them.
void AddLooseMaterial(WorkTable& table, const Rows& lines, const LooseMaterialOptions& options);

struct UnlistedItems {
    bool byNormalAbbr = true;  ///< Else by the abbreviation as it is stored.
    bool keepExtraItems = false;
    bool endOperations = true;  ///< The labour items of the end-operation group are left out too.
};

/// Which pipe a priced or ordering report packs into stock lengths. It is worked out for the run and handed down,
/// so that the options in force, which the labels and tallies read, stay as the user set them.
struct ScrapOptimization {
    bool lines = false;
    bool welds = false;
    bool racks = false;  ///< The optimised branch lines go by racks.
};

/// From the report options or, for actual scrap by the tallies' orderings, from the labels' own.
ScrapOptimization ScrapOptimizationOf(const Context& context, bool actualScrap, bool reportKinds);

/// How a report counts pipe scrap: the actual scrap of optimised pipe, and a percentage on the rest.
struct ScrapPlan {
    ScrapOptimization optimization;
    bool optimized = false;   ///< The optimised pipe is packed, and carries its actual scrap.
    bool actual = false;      ///< All pipe is packed, whatever the options optimise.
    bool tallyKinds = false;  ///< Actual scrap is packed by the tallies' orderings rather than the reports'.
    bool racks = false;
    bool resetMarks = false;  ///< The packed rows are left unmarked, as the labels need them.
    int percent = 0;
    bool noPercent = false;
};

/// Before the labour pass: expands and packs the pipe that the plan optimises.
void AddPackedScrap(WorkTable& table, const ScrapPlan& plan);
/// After the loose material: lengthens by the percentage the pipe that carries no actual scrap.
void AddPercentScrap(WorkTable& table, const ScrapPlan& plan);

/// Whether an item report leaves the row out: the stand-in for no fitting and the end operations.
bool IsUnlistedItem(const TModDB& db, const Row& item, UnlistedItems rule);

/// The texts of an item in the shared columns of the item reports.
struct ItemColumns {
    int qty = 0;      ///< In whole feet for cut material, else pieces.
    QString qtyText;  ///< With "-0" for what is ordered by length.
    QString partName;
    QString sizes[4];
    QString description;
    QString finish;  ///< Translated; empty when the finish is not shown.
};

enum class RodSizes {
    AsListed,
    StockOfCutRod,   ///< A cut rod shows the stocked rod that it is cut from; by the foot, no second size.
    StockOfFootRod,  ///< Rod by the foot shows its stock length; anything else by the foot, no second size.
};

/// A rod's second size, as `sizes` chooses, is written into the row.
ItemColumns ColumnsOfItem(const TModDB& db, Row& item, RodSizes sizes);

/// The quantity in whole feet of a row with a length that is no nipple; a count otherwise.
int QtyInWholeFeet(const TModDB& db, const Row& item);

}  // namespace korvel
