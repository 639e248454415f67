/*
 * Goes through the lines once, in the order given, and puts dividers and stock labels between the
 * piece labels wherever rack, colour, pipe or remaining length changes. RackDividers looks at a
 * line first, then WriteHeadersDue, then WriteCopy writes the piece and takes its length off the
 * stock. They work together through run.stock: a new rack overwrites the last pipe there, which
 * makes WriteHeadersDue announce the stock again. The rack check must therefore stay ahead of the
 * headers.
 */
#include "labels/zpl/branchline_labels.h"

#include "data/ordering/orderings.h"
#include "labels/zpl/barcode_block.h"
#include "labels/zpl/divider_labels.h"
#include "labels/zpl/fitting_labels.h"
#include "labels/zpl/label_frame.h"
#include "labels/zpl/piece_fields.h"
#include "labels/zpl/selections.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

/// Tells where each rack begins, and where its short pipe does.
class RackDividers {
public:
    explicit RackDividers(LabelRun& run) : run_(run) {}

    void Before(const Row& line, bool first) {
        // currentRack_ starts at 0, which is also a real rack value. Without the test for the
        // first line, a list that opens with rack 0 would get no divider.
        if (!first && line[Line::LabelRackID] == currentRack_) {
            if (!shortPipeDividerDone_ && BeginsShortPipe(line)) {
                WriteDivider(ShortPipeText());
                shortPipeDividerDone_ = true;
            }
            return;
        }
        // A line with AddFitToID set gets no label of its own and so opens no rack. currentRack_
        // keeps its old value, and the next line without it still begins the rack.
        if (line[Line::AddFitToID] == 0)
            BeginRack(line[Line::LabelRackID], first);
        // This text takes the place of a pipe's key, so the next comparison in WriteHeadersDue
        // fails and a stock label follows the divider even when the pipe is the same.
        run_.stock.lastPipe.key = run_.Translate("FIRST LABEL AFTER RACK");
    }

private:
    // With a limit of 12 inches, a piece of 12 counts as short, while one of 12.5 does not, nor
    // one of 0.1 or less.
    bool BeginsShortPipe(const Row& line) const {
        const ReportOptions& report = run_.report;
        const double inches = line[Line::Inches];
        return report.labelRack4omit && report.rackShortPipeGrouped && line[Line::AddFitFromID] == 0 && inches > 0.1 &&
               inches <= report.rackShortPipeLen;
    }

    // Rack 0 holds the pieces that are too short to be racked.
    void BeginRack(int rack, bool first) {
        currentRack_ = rack;
        if (rack > 0) {
            WriteDivider(run_.Translate("BEGIN RACK") + "  " + QString::number(rack), true);
            shortPipeDividerDone_ = false;
        } else {
            WriteDivider(run_.report.labelRack4omit ? ShortPipeText() : QString());
            // When the list opens with rack 0, the divider above has already announced the short
            // pipe, so a second one is held back.
            shortPipeDividerDone_ = shortPipeDividerDone_ || first;
        }
    }

    QString ShortPipeText() const {
        return run_.Translate("PIPE") +
               " <= " + InchesToFeetInchesText(run_.report.rackShortPipeLen, run_.fractionMode);
    }

    // An empty text still gives a divider label, while the plain text gets just a blank line.
    void WriteDivider(const QString& text, bool banded = false) {
        run_.zpl.ZplStartLabel();
        if (banded)
            run_.zpl.ZplHorizontalRule(125, 52);
        if (!text.isEmpty()) {
            run_.zpl.Text({50, 135}, text);
            run_.WriteSimpleLine(text);
        }
        run_.WriteSimpleLine();
        FinishLabel(run_);
    }

    LabelRun& run_;
    int currentRack_ = 0;
    bool shortPipeDividerDone_ = false;
};

void WriteHeadersDue(LabelRun& run, const Row& piece, bool byColor) {
    StockAccount& stock = run.stock;
    const bool newColor = byColor && run.IsNewColor(piece);
    const bool labelEachLength = run.report.labelOptimize && run.report.extraLabelAfterCut;
    // Asked twice, with different meanings. Before the refill it compares the piece with what is
    // left, afterwards with a whole pipe. With 40 inches left of 252, a piece of 60 brings a new
    // stock label without a warning; a piece of 300 still does not fit and is marked as too long.
    const auto tooLong = [&] { return labelEachLength && !stock.Fits(piece[Line::Inches]); };
    if (run.PipeOf(piece) == stock.lastPipe && !newColor && !tooLong())
        return;
    run.MeasureStock(piece);
    if (labelEachLength)
        stock.Refill();
    if (newColor)
        WriteColorDivider(run, piece);
    stock.lastPipe = run.PipeOf(piece);
    WriteStockLabel(run, piece, tooLong() ? run.Translate(kPipeTooLong) : QString());
}

void WritePieceLabel(LabelRun& run, const Row& piece) {
    constexpr Font kFittingFont{42, 49};
    const QString pipe = PipeLabelDesc(run, piece);
    const QString finish = FinishText(run, piece);
    const std::optional<FittingTexts> fitting = LineFittingOf(run, piece);
    StartPiece(run, piece, pipe, finish);
    if (fitting) {
        run.zpl.Text({205, 185}, fitting->SizesAndOrientation(), kFittingFont);
        run.zpl.Text({205, 222}, fitting->description, kFittingFont);
    }
    if (run.qrMode) {
        // On small stock this ends the piece's label and opens another for the code. FinishLabel
        // then closes whichever is open.
        WriteBarcodeBlock(run, piece);
        FinishLabel(run, {.page = piece[Line::FabPage], .ofPiece = true});
    } else {
        FinishLinePiece(run, piece);
    }
    // The fitting is told once, under the piece's own colour and name.
    WritePieceText(run, piece, pipe, finish);
    WriteFittingText(run, fitting);
    run.WriteSimpleLine();
}

// Nearly all branch lines are threaded at both ends, so any other gets a label that cannot be missed.
void WriteEndOpLabel(LabelRun& run, const Row& piece) {
    const QString endOp = piece.Trimmed(Line::EndOp);
    if (!run.report.labelShowLineEndop || endOp == "TT" || !run.options.allPiecesMode)
        return;
    // Letters 252 dots high from 100 down would run off the small stock's 309: there they stand higher.
    run.zpl.ZplStartLabel();
    run.zpl.Text({200, run.report.barcode15 ? 28 : 100}, endOp, {252, 356});
    run.zpl.ZplEndLabel();
    run.WriteSimpleLabel({endOp});
}

void WriteCopy(LabelRun& run, const Row& piece, const CombinedFittings& links) {
    WritePieceLabel(run, piece);
    WriteEndOpLabel(run, piece);
    WriteHandTightLabel(run, piece);
    WriteCombineLabels(run, piece, links);
    // Taken for each copy: three copies of a 60 inch piece use 180 inches of stock.
    run.stock.Take(piece[Line::Inches]);
    if (run.reminders.ThreadDepthDue(piece))
        WriteReminderLabel(run, "CHECK THREAD DEPTH");
    if (run.reminders.CountGroovedPiece(piece))
        WriteReminderLabel(run, "CHECK GROOVE DEPTH");
}

}  // namespace

void WriteBranchlineLabels(LabelRun& run, const Rows& lines) {
    if (lines.empty())
        return;
    const bool allPieces = run.options.allPiecesMode;
    const bool byColor = run.db.Ordering().OrderingChecked("LabelLineOrderColor");
    const bool racked = allPieces && WantsRackDividers(run.report);
    const CombinedFittings links(lines, run.report.labelOptimize ? Line::OldID : Line::ID);
    RackDividers racks(run);
    // A colour left over from an earlier section must not make the first line look like a
    // continuation.
    run.lastColor = kNoColor;
    run.MeasureStock(lines.front());
    run.stock.Refill();

    for (const Row& line : lines) {
        // The dividers also see the lines skipped just below, so a skipped line can mark a change
        // of rack.
        if (racked)
            racks.Before(line, &line == &lines.front());
        if (line[Line::AddFitToID] != 0 || line[Line::IsAbbrPipe])
            continue;
        if (run.sectionLabelCount == 0)
            ZplSectionLabel(run, "BEGIN LINE LABELS");
        // The section count is raised inside this status text. Without it the count would stay 0
        // and the section label would come before every piece.
        run.SetStatus("Label " + QString::number(++run.sectionLabelCount) + ", Name: " + line.Trimmed(Line::Label), 3);
        if (allPieces)
            WriteHeadersDue(run, line, byColor);
        run.ReachPiece(line);
        for (int copy = run.CopiesOf(line); copy > 0; --copy)
            WriteCopy(run, line, links);
    }
}

}  // namespace korvel
