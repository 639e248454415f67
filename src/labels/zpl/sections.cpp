/*
 * Writes the roll of labels for one run by going through the chosen sections in a fixed order and
 * closing the roll at the end. WriteSections builds a Roll, whose constructor settles three
 * questions before anything is written: whether mains are mixed with welds, whether welds with
 * outlets near the end come apart, and how many coupons are due. A section opens with BeginSection
 * on the shared run, takes its rows from the selections and hands them to its label writer. The
 * stock counts and flags in the run carry over from section to section, so the order of the calls
 * matters.
 */
#include "labels/zpl/sections.h"

#include "core/context.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/branches.h"
#include "data/line_queries.h"
#include "labels/zpl/branchline_labels.h"
#include "labels/zpl/cut_labels.h"
#include "labels/zpl/divider_labels.h"
#include "labels/zpl/hanger_labels.h"
#include "labels/zpl/nipple_labels.h"
#include "labels/zpl/saw_csv.h"
#include "labels/zpl/selections.h"
#include "labels/zpl/weld_main_labels.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"

namespace korvel {
namespace {

constexpr char kNearEndTitle[] = "BEGIN WELDS w/Outlets";

bool HasNearEndWelds(const LabelRun& run) {
    return HasNearEndWelds(run.db, run.job, run.options.branch, run.options.kinds.weld);
}

// The members are initialised in the order of their declaration: combined_ reads kinds_, and
// select_ and coupons_ read allPieces_, so these must stay declared first.
class Roll {
public:
    explicit Roll(LabelRun& run)
        : run_(run),
          kinds_(run.options.kinds),
          allPieces_(run.options.allPiecesMode),
          combined_(kinds_.weld && kinds_.nonWeldMain && run.options.combineWeldMain),
          select_(run.db, run.job,
                  {.allPiecesMode = allPieces_,
                   .combineWeldMain = run.options.combineWeldMain,
                   .showStatus = run.options.showStatus}),
          nearEnd_(HasNearEndWelds(run) ? NearEndWelds::LeftOut : NearEndWelds::Included),
          coupons_(allPieces_ ? CouponsWanted(run) : 0) {}

    void Write(const QString& sawFile) {
        if (kinds_.branchline)
            Branchlines(sawFile);
        ShortPieces();
        WeldsAndMains();
        if (kinds_.hanger)
            Hangers();
        // A reprint takes the assemblies that were ticked for it, as the window counted them.
        if (kinds_.assembly)
            Assemblies();
        // These welds were left out of WeldsAndMains through the same nearEnd_ value, so the two
        // places must be changed together or pieces are lost or labelled twice.
        if (nearEnd_ == NearEndWelds::LeftOut)
            WeldsWithOutletsNearTheEnd();
        End();
    }

private:
    void Branchlines(const QString& sawFile) {
        const Rows lines = select_.OpenBranchlineLabelData();
        // The saw's list is written for a full run and not for a reprint. Writing it changes the
        // progress caption, which is therefore set again afterwards.
        if (run_.options.napSawCsv && allPieces_) {
            WriteNapSawCsv(run_, lines, sawFile);
            run_.db.context.progress.SetCaption("Creating Labels");
        }
        run_.BeginSection(LabelSection::Lines, "Branchline labels", run_.report.labelLBLLineQR);
        WriteBranchlineLabels(run_, lines);
    }

    void ShortPieces() {
        if (kinds_.vorlet) {
            run_.BeginSection(LabelSection::Vorlet, "Vorlet labels");
            WriteVorletLabels(run_, select_.OpenVorletLabelData());
        }
        if (kinds_.nipple) {
            run_.BeginSection(LabelSection::Nipples, "Nipple labels");
            WriteNippleLabels(run_, select_.OpenNippleLabelData());
        }
        if (kinds_.nippleGxG) {
            run_.BeginSection(LabelSection::NipplesGxG, "Nipple labels");
            WriteGxGNippleLabels(run_, select_.OpenGxGNippleLabelData());
        }
    }

    void WeldsAndMains() {
        if (combined_)
            WeldsWithMains();
        else if (kinds_.weld)
            Welds();
        // Coupons stand between welds and mains. In a reprint coupons_ is 0.
        WriteWeldCoupons(run_, coupons_);
        // When combined_ is set, the mains have already been written among the welds.
        if (kinds_.nonWeldMain && !combined_)
            Mains();
    }

    void WeldsWithMains() {
        run_.BeginSection(LabelSection::CutList, "Welds and Main labels", run_.report.labelLBLNapQR);
        const Rows pieces = select_.OpenWeldMainLabelData(nearEnd_);
        CutLabels(pieces);
        if (!pieces.empty())
            ZplSectionLabel(run_, "BEGIN WELD/MAIN", {75, 135}, "LABELS");
        WriteWeldMainLabels(run_, pieces);
    }

    // The saw cuts the mains in one go with the welds.
    void Welds() {
        run_.BeginSection(LabelSection::Welds, "Weld labels", run_.report.labelLBLNapQR);
        const Rows pieces = select_.OpenWeldLabelData(nearEnd_);
        // With welds and mains both chosen but not combined, the cut labels of the mains are
        // written here, ahead of the weld labels. Mains() then leaves them out because kinds_.weld
        // is set.
        CutLabels(pieces, WantsCutLabels() && kinds_.nonWeldMain ? select_.OpenMainLabelData() : Rows());
        if (!pieces.empty() && allPieces_) {
            ZplSectionLabel(run_, "BEGIN WELD LABELS");
            WriteWelderRecordLabels(run_);
        }
        WriteWeldMainLabels(run_, pieces);
    }

    void Mains() {
        run_.BeginSection(LabelSection::Mains, "Main labels", run_.report.labelLBLNapQR);
        const Rows pieces = select_.OpenMainLabelData();
        if (!kinds_.weld)
            CutLabels(pieces);
        if (!pieces.empty())
            ZplSectionLabel(run_, "BEGIN MAIN LABELS");
        WriteWeldMainLabels(run_, pieces);
    }

    bool WantsCutLabels() const { return allPieces_ && run_.report.chopSawInclude; }

    void CutLabels(const Rows& pieces, const Rows& morePieces = {}) {
        if (!WantsCutLabels())
            return;
        if (!pieces.empty())
            WriteBeginCutLabel(run_);
        WriteCutListLabels(run_, pieces);
        WriteCutListLabels(run_, morePieces);
        // Without a counted stock length there is nothing to sum up.
        if (run_.stock.pipeLengthCount > 0)
            WriteCutCountLabel(run_);
    }

    void Hangers() {
        run_.BeginSection(LabelSection::Hangers, "Hanger labels");
        const Rows hangers = select_.OpenHangerLabelData();
        const Rows rods = select_.OpenHangerRodLabelData();
        // Hangers and rods share one heading, so either of them is enough to call for it.
        if (!hangers.empty() || !rods.empty())
            ZplSectionLabel(run_, "BEGIN HANGER LABELS");
        WriteHangerAssemblyLabels(run_, hangers);
        WriteHangerAssemblyLabels(run_, rods);
    }

    void Assemblies() {
        run_.BeginSection(LabelSection::Assemblies, "Assembly labels");
        const Rows assemblies = select_.OpenAssemblyLabelData();
        if (!assemblies.empty())
            ZplSectionLabel(run_, "BEGIN ASSEMBLY LABELS");
        WriteHangerAssemblyLabels(run_, assemblies);
    }

    void WeldsWithOutletsNearTheEnd() {
        // The section is the same as in the first weld pass, because the piece labels depend on
        // it: in CutList each piece is checked for welds before it gets the no-weld mark, while in
        // Welds none gets it.
        if (combined_)
            run_.BeginSection(LabelSection::CutList, "Welds and Main labels");
        else
            run_.BeginSection(LabelSection::Welds, "Weld labels");
        const Rows pieces = combined_ ? select_.OpenWeldMainLabelData(NearEndWelds::Only)
                                      : select_.OpenWeldLabelData(NearEndWelds::Only);
        if (!pieces.empty() && allPieces_) {
            ZplSectionLabel(run_, kNearEndTitle, {75, 135}, combined_ ? "< 6\" from end" : " < 6\" from end");
            if (!combined_)
                WriteWelderRecordLabels(run_);
        }
        WriteWeldMainLabels(run_, pieces);
    }

    void End() {
        // A run that wrote no piece label gets neither an end label nor a closing line.
        if (!run_.pieceLabelWritten)
            return;
        // QR mode may still be on from the last section and must be off before the end label is
        // written.
        run_.qrMode = false;
        if (allPieces_)
            WriteEndOfLabels(run_);
        run_.zpl.WriteLblLine("}$");
    }

    LabelRun& run_;
    const LabelKinds& kinds_;
    const bool allPieces_;
    const bool combined_;
    const LabelSelections select_;
    const NearEndWelds nearEnd_;
    const int coupons_;
};

}  // namespace

bool HasNearEndWelds(const TModDB& db, Connection& job, int branch, bool weldLabels) {
    // The job is queried last: if weld labels are not wanted or the warehouse lacks the flag, the
    // query is not run.
    const QString warehouse = db.Branches().WarehouseOfSortOrder(branch);
    return weldLabels && db.BranchFlags().BranchMinWeld6(warehouse) &&
           job.QueryFirst("SELECT ID FROM Line WHERE Welds AND BadNCOutlets").has_value();
}

int CouponsWanted(const LabelRun& run) {
    // HasOutlets is asked only for a positive count; a count of zero or less gives 0.
    return run.options.couponCount > 0 && LineQueries(run.db, run.job).HasOutlets() ? run.options.couponCount : 0;
}

void WriteSections(LabelRun& run, const QString& sawFile) {
    Roll(run).Write(sawFile);
}

}  // namespace korvel
