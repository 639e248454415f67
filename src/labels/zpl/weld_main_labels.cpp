/*
 * Walks once through weld or main pipe and writes the labels of each piece, putting stock, colour
 * and outlet group labels in front where a new group begins. For each copy WritePiece asks
 * ContinuesStock whether the current length goes on, calls BeginGroup if not, and then writes the
 * piece. The account of the stock lives in the run and outlasts the pass, so later sections and
 * the closing cut count build on it.
 */
#include "labels/zpl/weld_main_labels.h"

#include "core/context.h"
#include "core/outside_databases.h"
#include "data/cutting/running_lengths.h"
#include "data/ordering/orderings.h"
#include "labels/outlet_counts.h"
#include "labels/zpl/cut_labels.h"
#include "labels/zpl/divider_labels.h"
#include "labels/zpl/label_frame.h"
#include "labels/zpl/weld_piece_label.h"
#include "platform/db/connection.h"

namespace korvel {
namespace {

constexpr const char* kOutletGroupNames[] = {"1 1/4\" to 2\" pipe", "2 1/2\" to 4\" pipe", "5\" to 8\" pipe"};

/// The job's outlets, those of these pieces with their positions brought up to date. None unless labels show them.
Rows ReadOutlets(const LabelRun& run, const Rows& pieces) {
    if (!run.report.labelLBLNap && !run.options.outletDetail)
        return {};
    // The positions must be calculated before the query, or the labels would show old ones.
    CalcRunningLengthsOfPieces(run.db.context, run.job, pieces, Line::OldID);
    return run.job.Query("SELECT * FROM Outlets ORDER BY SortOrder, ID");
}

// The outlets are declared before the index built over them and must stay so. `pieces` is held by
// reference and has to outlive the pass.
class WeldMainPass {
public:
    WeldMainPass(LabelRun& run, const Rows& pieces)
        : run_(run),
          stock_(run.stock),
          pieces_(pieces),
          links_(pieces, Line::OldID),
          outlets_(ReadOutlets(run, pieces)),
          outletsByLine_(outlets_, {Outlets::LineID}),
          byColor_(run.db.Ordering().OrderingChecked("LabelWeldOrderColor")) {
        // Without this option the counts stay zero, and CheckOutletGroup writes nothing.
        if (run.db.context.outside.schedOutletsGroupsShow)
            outletCounts_ = CountOutletPieces(run.db, run.job);
    }

    void Write() {
        // The last colour and the rest of the stock belong to an earlier section and must not
        // carry over into this one.
        run_.lastColor = kNoColor;
        // This needs at least one piece, which WriteWeldMainLabels makes sure of. Refill works
        // from the stock's length, so the measuring comes first.
        run_.MeasureStock(pieces_.front());
        stock_.Refill();
        stock_.pipeCutCount = 0;
        for (const Row& piece : pieces_) {
            if (!IsCutFromStock(run_, piece))
                continue;
            // In a full run each row is one piece. In a reprint an unselected row gives no label
            // and a selected one as many as its copies.
            const int copies = run_.options.allPiecesMode ? 1 : piece[Line::LabelSelect] ? run_.CopiesOf(piece) : 0;
            for (int copy = 0; copy < copies; ++copy)
                WritePiece(piece);
        }
    }

private:
    void WritePiece(const Row& piece) {
        const QString name = piece.Trimmed(Line::Label);
        // This has to be asked before BeginGroup, which changes the stock's last pipe.
        const bool sameStock = ContinuesStock(piece);
        // Three pieces named A1 in a row from the same stock show as "A1", "A1  2" and "A1  3" in
        // the status; a new group starts again at 1.
        repeats_ = sameStock && name == lastName_ ? repeats_ + 1 : 1;
        lastName_ = name;
        run_.SetStatus("Label " + QString::number(++run_.sectionLabelCount) + ", Name: " + name +
                           (repeats_ > 1 ? "  " + QString::number(repeats_) : QString()),
                       3);
        if (!sameStock)
            BeginGroup(piece);
        run_.ReachPiece(piece);
        WriteWeldPiece(run_, piece, outletsByLine_.All({piece[Line::OldID]}), links_);
    }

    bool ContinuesStock(const Row& piece) const {
        const bool newColor = byColor_ && piece.Trimmed(Line::ColorCode) != run_.lastColor;
        // Running out of stock counts only when welds are optimised; otherwise just a change of
        // pipe or colour starts a group.
        const bool usedUp = run_.report.fabOptimizeWelds && !stock_.Fits(piece[Line::Inches]);
        return run_.PipeOf(piece) == stock_.lastPipe && !newColor && !usedUp;
    }

    void BeginGroup(const Row& piece) {
        const bool allPieces = run_.options.allPiecesMode;
        const double inches = piece[Line::Inches];
        const bool labelEachLength = run_.report.fabOptimizeWelds && run_.report.extraLabelAfterCut;
        run_.MeasureStock(piece);
        if (labelEachLength)
            stock_.Refill();
        if (byColor_ && allPieces && run_.IsNewColor(piece))
            WriteColorDivider(run_, piece);
        CheckOutletGroup(piece);

        const StockPipe pipe = run_.PipeOf(piece);
        // A same-pipe piece that would use up the whole length gets no stock label of its own.
        // With 21 feet freshly refilled, the tolerance cancels out and the limit is 251.981
        // inches, so a 252 inch piece is passed over.
        if (allPieces && (pipe != stock_.lastPipe || stock_.FitsWithRest(inches))) {
            WriteStockLabel(run_, piece, labelEachLength && !stock_.Fits(inches) ? kPipeTooLong : "",
                            piece[Line::FabPage]);
            stock_.StartLength();
        }
        // Set only after the comparison above. It is also set in a reprint, where no stock label
        // is written, since ContinuesStock relies on it.
        stock_.lastPipe = pipe;
    }

    void CheckOutletGroup(const Row& piece) {
        const auto group = static_cast<std::size_t>(OutletGroupOf(piece));
        // The mark is kept in the run, so a group is announced once even when several passes meet
        // it. An empty group returns before it is marked.
        if (outletCounts_[group] <= 0 || std::exchange(run_.outletGroupDone[group], true))
            return;
        WriteOutletGroupLabel(kOutletGroupNames[group], outletCounts_[group]);
    }

    void WriteOutletGroupLabel(const QString& sizes, int count) {
        const QString plc = "PLC # " + run_.heading.plcNumber;
        const QString title = "Outlets group: " + sizes;
        const QString pieces = QString::number(count) + " pieces";
        run_.zpl.ZplStartLabel();
        run_.zpl.Text({25, 40}, plc);
        run_.zpl.Text({25, 121}, title);
        run_.zpl.Text({250, 191}, pieces);
        run_.WriteSimpleLabel({plc, title, QString(10, u' ') + pieces});
        FinishLabel(run_);
    }

    LabelRun& run_;
    StockAccount& stock_;
    const Rows& pieces_;
    const CombinedFittings links_;
    const Rows outlets_;
    const RowIndex outletsByLine_;
    const bool byColor_;
    OutletCounts outletCounts_{};
    QString lastName_;
    int repeats_ = 0;
};

}  // namespace

void WriteWeldMainLabels(LabelRun& run, const Rows& pieces) {
    if (!pieces.empty())
        WeldMainPass(run, pieces).Write();
    // After welds with mains still to come, the cut count is held back so that it covers both.
    // This part also runs when there are no pieces.
    const bool mainsFollow = run.section == LabelSection::Welds && run.options.kinds.nonWeldMain;
    if (run.report.chopSawReplacePipeLengthBC && run.stock.totalCuts > 0 && !mainsFollow)
        WriteCutCountLabel(run);
}

}  // namespace korvel
