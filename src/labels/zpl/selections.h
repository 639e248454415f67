// Which pieces each section of the labels takes, and in what order they come off the roll.
#pragma once

#include "data/cutting/racks.h"
#include "data/cutting/work_rows.h"

namespace korvel {

class Connection;
class TModDB;
enum class OrderingType;
struct ReportOptions;

/// Where a shop's welder cannot reach the last six inches of a pipe, pipes with outlets there are labelled apart.
enum class NearEndWelds { Included, LeftOut, Only };

struct SelectionScope {
    bool allPiecesMode = true;
    bool combineWeldMain = false;
    bool reportOrder = false;   ///< Grouped by pipe, for a list of the labels that does not follow the roll.
    bool scheduleMode = false;  ///< The job schedule counts fabricated nipples as branch lines.
    StatusText showStatus = {};
};

bool WantsRackDividers(const ReportOptions& report);
/// Whether pieces of this kind are grouped by their colour code.
bool ColorGroups(const TModDB& db, OrderingType type);

/// Weld pipe, main pipe and optimised branch lines come as a work copy with one row for each piece. In a reprint,
/// the `LabelSelectQty` of a line's copies add up to the line's.
class LabelSelections {
public:
    LabelSelections(const TModDB& db, Connection& job, SelectionScope scope);

    Rows OpenBranchlineLabelData() const;
    Rows OpenVorletLabelData() const;
    Rows OpenNippleLabelData() const;
    Rows OpenGxGNippleLabelData() const;
    Rows OpenWeldMainLabelData(NearEndWelds nearEnd) const;
    Rows OpenWeldLabelData(NearEndWelds nearEnd) const;
    Rows OpenMainLabelData() const;
    Rows OpenHangerLabelData() const;
    Rows OpenHangerRodLabelData() const;
    Rows OpenAssemblyLabelData() const;

private:
    Rows SelectedLines(const QString& condition, const QString& order) const;
    Rows OptimizedBranchlines() const;
    Rows PipeCopy(const RowFilter& kind, NearEndWelds nearEnd) const;
    void ShareOutPrintQuantities(Rows& copies) const;
    RowFilter Selected() const;
    bool FabbedNipplesAreLines() const;
    QString OrderOf(OrderingType type) const;
    QString ReportTail(OrderingType type) const;
    QString HangerOrder() const;

    const TModDB& db_;
    Connection& job_;
    const ReportOptions& report_;
    const SelectionScope scope_;
};

}  // namespace korvel
