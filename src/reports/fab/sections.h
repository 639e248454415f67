// The sections of the fabrication report, each gathered in memory with one query before it is printed: the saw
// operator's cut lists of the branch lines and of the welded pieces and mains, and the non-welded mains.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "data/ordering/orderings.h"
#include "platform/db/row.h"

namespace korvel {

class Connection;
class TModDB;

/// In the order that they print. An entry-order run prints one list in place of the sections of lines.
enum class FabSection {
    Header,
    Lines,
    Vorlet,
    LineCutList,
    Nipple,
    Nip25,
    NippleGxG,
    WeldAndMain,
    Welded,
    OutletDetail,
    Outlet,
    MainNonWelded,
    MainCutList,
    Loose,
    LooseExtra,
    Hanger,
    HangerByFoot,
    Assembly,
    EntryOrder,
    EntryOrderNipples,          ///< After the entry-order list: its short nipples, added up.
    EntryOrderNipplesFittings,  ///< And the fittings on them.
    NonStock,
};

struct SectionChoices {
    bool header = false;
    bool fabLines = false;  ///< The branch lines' fabrication pages.
    bool lines = false;     ///< The branch lines' cut list.
    bool nipple = false;
    bool grvNipLoose = false;  ///< With the loose grooved nipples.
    bool nippleGxG = false;    ///< The stocked grooved nipples, on pages of their own.
    bool nip25 = false;        ///< The large non-stock nipples.
    bool welded = false;
    bool weldAndMain = false;  ///< The welded pieces and the mains in one section.
    bool outletDetail = false;
    bool outlet = false;
    bool loose = false;
    bool hanger = false;
    bool assembly = false;
    bool nonStock = false;
    bool weldsAndMains = false;    ///< The cut list of the welded pieces and mains.
    bool combineWeldMain = false;  ///< That cut list in one order, not the welds first.
    bool mainsNonWelded = false;
    bool combineFabWeldMain = false;  ///< The fabrication pages of the welds and the mains in one order.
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
struct SectionPass {
    FabSection section;
    bool nearEndWelds = false;
    Rows rows;                  ///< In cutting order. OldID is the job's line. The outlet section's rows are outlets.
    bool shortNipples = false;  ///< The threaded nipples of six inches or less, after the others.
    bool looseNipples = false;  ///< The nipples that ship loose, after the other loose material.
};

/// The pieces with outlets too near an end are cut apart where the branch keeps them six inches from the end.
bool HasNearEndPass(const TModDB& db, Connection& job, const SectionChoices& choices);

struct GatherOptions {
    bool nipple6Separate = false;
    bool looseEntryOrder = false;
};

/// Each chosen section, its passes in order. A pass without rows is left out, but a main section without any
/// keeps one, which prints that the job has no such data.
std::vector<SectionPass> GatherSections(const TModDB& db, Connection& job, const SectionChoices& choices,
                                        const GatherOptions& options = {});
/// "FabLines", as the trace and the time log name a section.
QString SectionName(FabSection section);
/// Outlets of welded lines with outlets too near an end are marked too, for the outlet section's second pass.
void MarkNearEndOutlets(Connection& job);
/// Outlets without a pipe size cannot be listed by size.
bool HasOutletsWithoutSize(Connection& job);

/// Cut lists record no page; the pages of the pieces go back to the job when the sections that record them print.
bool RecordsPages(const SectionChoices& choices);
/// The page of each line that was printed, by its ID, and none on the others, in one transaction.
void WritePageMarks(Connection& job, const std::map<int, int>& pages);

/// Every line is unmarked for the labels and keeps its own ID in OldID. The page marks are written when the run has
/// printed: one of the cut lists alone leaves those of the last fabrication report for the labels that follow it.
void ResetReportMarks(Connection& job);

}  // namespace korvel
