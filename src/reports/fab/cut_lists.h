// The rows of the two cut lists of the fabrication report, gathered in memory: the saw operator's list of the
// branch lines, and that of the welded pieces and mains.
#pragma once

#include <QString>
#include <vector>

#include "data/ordering/orderings.h"
#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;

enum class CutList { Lines, WeldsAndMains };

struct CutListChoices {
    bool lines = false;
    bool weldsAndMains = false;
    bool combineWeldMain = false;  ///< Welded pieces and mains in one order, not the welds first.
};

/// Which order each list follows: that of the labels, or that of the fabrication report.
struct CutListOrdering {
    OrderingType lineType = OrderingType::ReportWeld;
    bool optimizeLines = false;
    OrderingType weldType = OrderingType::ReportWeld;
    bool optimizeWelds = false;
    bool ignoreWeldColor = true;

    static CutListOrdering Of(const TModDB& db);
};

/// One list, or one pass of it: pieces with an outlet too near an end come in a pass of their own.
struct CutListPass {
    CutList list;
    bool nearEndWelds = false;
    Rows rows;  ///< In cutting order. OldID is the job's line.
};

/// The pieces with outlets too near an end are cut apart where the branch keeps them six inches from the end.
bool HasNearEndPass(const TModDB& db, Connection& job, const CutListChoices& choices);

/// Each chosen list, its passes in order; a pass without rows is left out.
std::vector<CutListPass> GatherCutLists(const TModDB& db, Connection& job, const CutListChoices& choices);

/// Every line is unmarked for the labels and keeps its own ID in OldID. A run that prints only cut lists records
/// no page, so it leaves the page marks of the last fabrication report for the labels that follow it.
void ResetReportMarks(Connection& job, bool clearPages);

}  // namespace korvel
