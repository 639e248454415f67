/*
 * Fetches the rows for each section of labels, already filtered and sorted. Most sections are a
 * plain query on Line through SelectedLines, while weld pipe, main pipe and optimised branch lines
 * are prepared as work copies and arranged in memory. The scope given to the constructor decides
 * whether a reprint is limited to the selected lines and whether the report order replaces the
 * configured one. For work copies in a reprint, ShareOutPrintQuantities must run last, since it
 * depends on the final order of the rows.
 */
#include "labels/zpl/selections.h"

#include <QHash>

#include "core/context.h"
#include "core/report_options.h"
#include "data/cutting/label_data.h"
#include "data/cutting/report_data.h"
#include "data/line_queries.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

QString SqlIs(SecType type) {
    return "SecType=" + QString::number(static_cast<int>(type));
}

// LeftOut drops the pieces with BadNCOutlets and Only takes them. A row with AddFitToID set but
// without BadNCOutlets passes both, so it can turn up in either pass.
bool BelongsToPass(const Row& line, NearEndWelds pass) {
    if (pass == NearEndWelds::Only)
        return line[Line::BadNCOutlets] || line[Line::AddFitToID] != 0;
    return pass == NearEndWelds::Included || !line[Line::BadNCOutlets];
}

}  // namespace

bool WantsRackDividers(const ReportOptions& report) {
    return report.labelRack && report.labelOptimize && report.labelRackAmt >= 1;
}

bool ColorGroups(const TModDB& db, OrderingType type) {
    const ReportOptions& report = db.context.report;
    // Weld labels have an ignore option of their own; all other types share the second one. An
    // ignore option wins over the ordering's own colour setting.
    const bool ignored = type == OrderingType::LabelWeld ? report.colorTallyIgnoreWeld : report.colorTallyIgnore;
    return !ignored && db.Ordering().OrderingChecked(OrderingTypeName(type) + "OrderColor");
}

LabelSelections::LabelSelections(const TModDB& db, Connection& job, SelectionScope scope)
    : db_(db), job_(job), report_(db.context.report), scope_(scope) {}

Rows LabelSelections::OpenBranchlineLabelData() const {
    if (report_.labelOptimize)
        return OptimizedBranchlines();
    return SelectedLines(SqlIs(SecType::LinePipe) + (FabbedNipplesAreLines() ? " OR IsFabbedNipple" : ""),
                         "Labeled, " + OrderOf(OrderingType::LabelLine));
}

Rows LabelSelections::OpenVorletLabelData() const {
    // This query does not look at LabelSelect, so a reprint gets the same rows as a full run.
    return job_.Query("SELECT * FROM Line WHERE LEN(VorletListno)>0 ORDER BY VorletListno");
}

Rows LabelSelections::OpenNippleLabelData() const {
    QString nipples = SqlIs(SecType::Nipple) + " OR " + SqlIs(SecType::LooseGroovedNipple);
    if (!report_.nippleAbbrLoose)
        nipples += " OR " + SqlAbbrFilter(true, db_.Material().NippleAbbrs());
    // The inner brackets hold the OR terms together; without them AND would bind to the last term
    // alone and loose nipples would slip in through the others.
    return SelectedLines("(" + nipples + ") AND NOT IsLoose AND NOT IsGrvNipLoose" +
                             (FabbedNipplesAreLines() ? " AND NOT IsFabbedNipple" : ""),
                         "Labeled, (NOT IsGrvNip), " + OrderOf(OrderingType::LabelNipple));
}

Rows LabelSelections::OpenGxGNippleLabelData() const {
    return job_.Query("SELECT * FROM Line WHERE IsGrvNipLoose ORDER BY Labeled, " + OrderOf(OrderingType::LabelNipple));
}

Rows LabelSelections::OpenWeldMainLabelData(NearEndWelds nearEnd) const {
    const SectionSettings settings = SectionSettingsOf(db_);
    // The filter refers to the local settings, so it must not be kept beyond this call.
    return PipeCopy([&](const Row& line) { return SecType3Or4Filter(line, FabbedNipples::Exclude, settings); },
                    nearEnd);
}

Rows LabelSelections::OpenWeldLabelData(NearEndWelds nearEnd) const {
    return PipeCopy(SecType3, nearEnd);
}

Rows LabelSelections::OpenMainLabelData() const {
    const SectionSettings settings = SectionSettingsOf(db_);
    // Mains are not split by outlets near the end, so they come in a single pass.
    return PipeCopy([&](const Row& line) { return SecType4Filter(line, FabbedNipples::Exclude, settings); },
                    NearEndWelds::Included);
}

Rows LabelSelections::OpenHangerLabelData() const {
    return SelectedLines(
        "(" + SqlSecType6Or7Filter(SectionSettingsOf(db_)) + ") AND NOT IsOrderByFoot AND NOT PhantomAbbr",
        HangerOrder());
}

Rows LabelSelections::OpenHangerRodLabelData() const {
    return SelectedLines(SqlIs(SecType::ByTheFoot) + " AND NOT PhantomAbbr", HangerOrder());
}

Rows LabelSelections::OpenAssemblyLabelData() const {
    return SelectedLines(SqlHangerAssemblyFilter(), "SortedLabel, PipeSortOrder, SortOrder, ID");
}

Rows LabelSelections::SelectedLines(const QString& condition, const QString& order) const {
    // The brackets let callers pass conditions with OR without upsetting the LabelSelect test that
    // a reprint appends.
    return job_.Query("SELECT * FROM Line WHERE (" + condition + ")" +
                      (scope_.allPiecesMode ? "" : " AND LabelSelect") + " ORDER BY " + order);
}

Rows LabelSelections::OptimizedBranchlines() const {
    QString order = "OptSortOrder";
    // In report order the optimiser's sequence is dropped; with rack dividers, AddFitToID and the
    // rack come first so that each rack's rows stay together.
    if (scope_.reportOrder)
        order = (WantsRackDividers(report_) ? "AddFitToID, LabelRackID, " : "") + ReportTail(OrderingType::LabelLine);
    Rows copies = PrepareLabelsData(db_, job_, {.showStatus = scope_.showStatus}).rows;
    if (scope_.showStatus)
        scope_.showStatus("  Processing   Output");
    ArrangeRows(copies, Selected(), "Labeled, " + order);
    ShareOutPrintQuantities(copies);
    return copies;
}

Rows LabelSelections::PipeCopy(const RowFilter& kind, NearEndWelds nearEnd) const {
    // Weld ordering is used for mains too. The near-end pass is applied to the section filter
    // alone, while the result filter tests just the kind of pipe.
    Rows copies = PrepareTempStorage(
        db_, job_,
        {.type = OrderingType::LabelWeld,
         .sectionFilter = [&](const Row& line) { return kind(line) && BelongsToPass(line, nearEnd); },
         .resultFilter = kind,
         .optimize = report_.fabOptimizeWelds,
         .colorGrouping = ColorGroups(db_, OrderingType::LabelWeld),
         .weldAndMainTogether = scope_.combineWeldMain});
    // Otherwise the optimiser's order is kept and unselected rows remain in a reprint. They are
    // then given a quantity of 0, and the weld and main pass skips them by LabelSelect.
    if (scope_.reportOrder)
        ArrangeRows(copies, Selected(), ReportTail(OrderingType::LabelWeld));
    ShareOutPrintQuantities(copies);
    return copies;
}

// One label for each copy while the print quantity lasts; the last copy takes what is over.
void LabelSelections::ShareOutPrintQuantities(Rows& copies) const {
    if (scope_.allPiecesMode)
        return;
    QHash<int, int> wanted;
    for (const Row& line : job_.Query("SELECT ID, LabelSelectQty FROM Line WHERE LabelSelect"))
        wanted.insert(line[Line::ID], line[Line::LabelSelectQty]);
    // Inserting again replaces the earlier entry, which leaves the last copy of each line. The
    // pointers lead into `copies`, so no row may be added, removed or moved before the next loop
    // ends.
    QHash<int, const Row*> lastCopy;
    for (const Row& copy : copies)
        lastCopy.insert(copy[Line::OldID], &copy);
    for (Row& copy : copies) {
        const int lineId = copy[Line::OldID];
        int& left = wanted[lineId];
        // A quantity of 5 over three copies gives 1, 1 and 3; a quantity of 2 gives 1, 1 and 0. A
        // line that is not selected has no entry, so its copies get 0.
        const int share = &copy == lastCopy[lineId] ? left : std::min(left, 1);
        copy.Set(Line::LabelSelectQty, share);
        left -= share;
    }
}

RowFilter LabelSelections::Selected() const {
    // The flag is captured by value, so the filter does not depend on this object staying alive.
    return [all = scope_.allPiecesMode](const Row& line) { return all || line[Line::LabelSelect]; };
}

bool LabelSelections::FabbedNipplesAreLines() const {
    return report_.fabbedNippleAsLine || scope_.scheduleMode;
}

QString LabelSelections::OrderOf(OrderingType type) const {
    return scope_.reportOrder ? ReportTail(type) : db_.Ordering().OrderByClause(type, false);
}

QString LabelSelections::ReportTail(OrderingType type) const {
    // ID comes last to settle ties, which gives the same order on each run.
    return db_.Ordering().PipeSizeSortClause(type) + "PipeFinish, " + (ColorGroups(db_, type) ? "ColorCode, " : "") +
           "SizeP, PipeCode, SortOrder, ID";
}

QString LabelSelections::HangerOrder() const {
    const QString byLabel = "SortedLabel, ";
    // The minus sign puts the longest rods first within a size. VAL makes the text compare as a
    // number, so 100 counts as longer than 20.
    const QString byRod = report_.hangerSortLongest ? "SizeN, -VAL(Size2), " : "";
    return (report_.hangerSortLabel ? byLabel + byRod : byRod + byLabel) + "PipeSortOrder, SortOrder, ID";
}

}  // namespace korvel
