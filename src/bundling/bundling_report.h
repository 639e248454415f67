// What the bundling report lists and counts: its rows, their order, the bundles of each kind and the PDF's name.
#pragma once

#include <QString>
#include <vector>

#include "data/cutting/work_rows.h"

namespace korvel {

/// Distinct tags among the rows the report prints, in all and by kind of piece.
struct BundleCounts {
    int total = 0;
    int lines = 0;    ///< Line pipe.
    int nipples = 0;  ///< Nipples, short ones too.
    int welded = 0;
    int mains = 0;  ///< Non-welded pipe.
    int hangers = 0;
    int assemblies = 0;
    int linesOrNipples = 0;  ///< Tags on line pipe or nipples, each once.
    int weldedOrMains = 0;   ///< Tags on welded or non-welded pipe, each once.
    /// Some bundle holds both kinds, so the report must show them as one.
    bool LinesNipplesShared() const { return linesOrNipples != lines + nipples; }
    bool WeldedMainsShared() const { return weldedOrMains != welded + mains; }
};

BundleCounts CountBundles(const Rows& rows, const RowFilter& output);

/// The counts the totals lines and the cover sheet print: a combined kind counts each of its bundles once.
BundleCounts CombinedCounts(BundleCounts counts, bool combineLinesNipples, bool combineWeldMains);

struct ReportOrder {
    bool byKind = false;      ///< "Sort by Type"
    bool byBundle = false;    ///< "Order by Bundle"
    bool entryOrder = false;  ///< The grid shows the pieces in entry order.
    bool allByLabel = false;  ///< The window lists all pieces by label.
    bool pdfOnly = false;
};

/// The rows the report prints, in its order.
std::vector<const Row*> ReportRows(const Rows& rows, const RowFilter& output, const ReportOrder& order);

/// The PDF's name as first offered: "J100_Bundling_BDL3.pdf", "J100_Bundling_Welded.pdf". Characters that a file
/// name cannot hold become "_" in the tag.
QString ProposedPdfName(const QString& jobFileName, const QString& tagFilter, const QString& sectionName);
/// Only a plain file name ending in ".pdf" is written into the job's folder.
bool IsPlainPdfName(const QString& name);

struct BundleKind {
    QString title;       ///< The group's title when the report is sorted by kind.
    QString totalsText;  ///< The totals line, before its count.
    int count = 0;
    bool printed = false;  ///< The totals line prints.
};

/// The kind of a row's BundlingInfo code, with the combined kinds taken as one.
BundleKind KindOf(const QString& code, const BundleCounts& counts, bool combineLinesNipples, bool combineWeldMains);

/// The report ends a kind's group between these codes: a combined kind ends only after its last code.
bool KindEnds(const QString& code, const QString& nextCode, bool combineLinesNipples, bool combineWeldMains);

}  // namespace korvel
