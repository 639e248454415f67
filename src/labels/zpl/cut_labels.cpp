/*
 * Tells the saw operator how to cut each piece, either on labels of its own or in fields on the
 * piece's label. Both ways use run.stock as the account of the current pipe: a piece's length is
 * taken off, and CountCut then says whether it was a full length, the rest of a pipe or a real
 * cut. Just the last of these gets a saw code. The count label reads the totals from the same
 * account, so it has to come after the cuts it sums up.
 */
#include "labels/zpl/cut_labels.h"

#include "core/label_codes.h"
#include "core/sizes.h"
#include "data/ordering/orderings.h"
#include "labels/zpl/font_fit.h"
#include "labels/zpl/label_frame.h"
#include "labels/zpl/piece_fields.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

QString LengthText(const LabelRun& run, double inches) {
    return InchesToFeetInchesText(static_cast<float>(inches), run.fractionMode);
}

// Reads the number from the stock account, so CountCut must have run for this piece. A third cut
// reads "(Cut 3 from this pipe)".
void WriteCutNumber(LabelRun& run, QPoint at, Cut cut) {
    const QString what = cut == Cut::Rest ? "(Piece " : "(Cut ";
    run.zpl.Text(at, what + QString::number(run.stock.pipeCutCount) + " from this pipe)", kNarrowFont);
}

QString WriteSawCode(LabelRun& run, const Row& piece, QPoint at, QPoint captionAt) {
    // If the code starts at 90 and the barcode area at 25, the box below is 65 wider than the
    // code. A start left of the area adds nothing.
    const QString code = ItemCodeText(piece[Line::Feet], piece.Trimmed(Line::sInch));
    // The box is as wide as a code that starts at the barcode area's left: this one starts further right.
    run.zpl.ZplWhiteBox(at.y(), run.report.barcode2height,
                        Code128Width(code) + std::max(0, at.x() - run.zpl.BarcodeArea().left));
    run.zpl.Barcode(at, Symbology::Code128, run.report.barcode2height, code);
    run.WriteSimpleLine("Cut= " + LengthText(run, piece[Line::Inches]));
    if (run.report.bcShowCodeEnglish)
        run.zpl.Text(captionAt, "[Chop saw code]", kNarrowFont);
    return code;
}

void WriteFullLength(LabelRun& run, QPoint at) {
    run.zpl.Text(at, run.Translate("NO CUT"), kNarrowFont);
    run.WriteSimpleLine("NO CUT");
}

void WriteCut(LabelRun& run, const Row& piece) {
    const double inches = piece[Line::Inches];
    run.stock.Take(inches);
    const Cut cut = run.stock.CountCut(inches);
    // A full length leaves here, before any cut number or saw code is written.
    if (cut == Cut::FullLength)
        return WriteFullLength(run, {15, 180});
    const QString lead = cut == Cut::Rest ? run.Translate("NO CUT for") + " " : run.Translate("CUT=");
    run.zpl.Text({15, 180}, lead + LengthText(run, CutInches(run, piece)));
    WriteCutNumber(run, {510, 180}, cut);
    if (cut == Cut::Rest)
        run.WriteSimpleLine(lead + LengthText(run, inches));
    else
        WriteSawCode(run, piece, {90, 220}, {580, 230});
}

void WriteCutLabel(LabelRun& run, const Row& piece) {
    const QString pipe = PipeLabelDesc(run, piece);
    const QString finish = ShownFinishText(run, piece);
    // The stock length is kept in feet and LengthText takes inches: 21 feet go in as 252.
    const QString stock =
        DecimalSizeToNominalBlank(piece.Get(Line::SizeP)) + " X " + LengthText(run, run.stock.lengthFeet * 12);
    run.zpl.StartPieceLabel();
    ZplLabelHeader(run, HeaderTitle::None);
    run.zpl.Text({25, 92}, NameText(piece), {42, FitFontSize(piece[Line::Label], 36)});
    run.zpl.Text({320, 92}, pipe + " " + finish);
    run.zpl.Text({320, 135}, stock);
    run.WriteSimpleLine(NameText(piece) + "  " + pipe + "  " + finish);
    run.WriteSimpleLine(stock);
    WriteCut(run, piece);
    run.zpl.ZplEndLabel();
    run.WriteSimpleLine();
}

}  // namespace

void WriteBeginCutLabel(LabelRun& run) {
    if (!run.options.allPiecesMode)
        return;
    const QString title = run.Translate("BEGIN CUT LABELS");
    run.zpl.ZplStartLabel();
    ZplLabelHeader(run, HeaderTitle::None);
    // The second band undoes the first: this title is black on white.
    run.zpl.ZplHorizontalRule(125, 52);
    run.zpl.ZplHorizontalRule(125, 52);
    run.zpl.Text({75, 135}, title);
    run.zpl.ZplEndLabel();
    run.WriteSimpleLabel({title});
}

void WriteCutListLabels(LabelRun& run, const Rows& pieces) {
    if (!run.options.allPiecesMode || !run.report.chopSawInclude)
        return;
    const bool byColor = run.db.Ordering().OrderingChecked("LabelWeldOrderColor");
    StockAccount& stock = run.stock;
    // Empty at first, and so unequal to any pipe. The first piece therefore starts a new length,
    // whatever an earlier section left in the stock account.
    std::optional<StockPipe> onSaw;
    for (const Row& piece : pieces) {
        // Pieces that are not for the saw are passed over before they can touch the stock account.
        if (!IsCutFromStock(run, piece) || !FitsChopSaw(run, piece))
            continue;
        run.SetStatus("Label: " + piece.Trimmed(Line::Label), 3);
        // A new length starts for another pipe, for another colour when sorted by colour, or when
        // the piece is longer than what is left. With 40 inches left, a piece of 60 starts one
        // even from the same pipe.
        if (run.PipeOf(piece) != onSaw || (byColor && piece.Trimmed(Line::ColorCode) != run.lastColor) ||
            !stock.Fits(piece[Line::Inches])) {
            // The pipe must be measured before a length of it is started.
            run.MeasureStock(piece);
            stock.StartLength();
            onSaw = run.PipeOf(piece);
        }
        run.ReachPiece(piece);
        WriteCutLabel(run, piece);
    }
}

void WriteCutCountLabel(LabelRun& run) {
    if (!run.options.allPiecesMode)
        return;
    constexpr Font kCountFont{20, 23};
    const QString title = run.Translate(run.report.chopSawReplacePipeLengthBC ? "CUT COUNT" : "END CUT LABELS");
    const QString cuts = run.Translate("Total Cuts") + " = " + QString::number(run.stock.totalCuts);
    const QString lengths = run.Translate("Total Pipe Lengths") + " = " + QString::number(run.stock.pipeLengthCount);
    run.zpl.ZplStartLabel();
    ZplLabelHeader(run, HeaderTitle::None);
    run.zpl.Text({75, 135}, title);
    run.zpl.Text({25, 191}, cuts, kCountFont);
    run.zpl.Text({25, 235}, lengths, kCountFont);
    run.zpl.ZplEndLabel();
    run.WriteSimpleLabel({title, cuts, lengths});
}

// An abbreviated pipe still counts as cut from stock unless the loose option is on.
bool IsCutFromStock(const LabelRun& run, const Row& line) {
    return line[Line::AddFitToID] == 0 && !(line[Line::IsAbbrPipe] && run.report.looseOption);
}

// With the option on, size 4 still goes to the saw and size 6 does not. Without it every size
// does.
bool FitsChopSaw(const LabelRun& run, const Row& piece) {
    return !run.report.chopSawInclude4orLess || VarToIntParsed(piece.Get(Line::SizeP)) <= 4;
}

// Returns the saw code, or an empty text when the piece needs no cut.
QString WriteChopSawFields(LabelRun& run, const Row& piece) {
    StockAccount& stock = run.stock;
    const double inches = piece[Line::Inches];
    // A piece longer than a whole pipe does not fit an untouched one either, and another fresh
    // length would not help. The second test keeps such a piece on the length already started.
    if (!stock.Fits(inches) && !stock.IsUntouched())
        stock.StartLength();
    stock.Take(inches);
    const Cut cut = stock.CountCut(inches);
    if (cut == Cut::Sawn) {
        WriteCutNumber(run, {310, 186}, cut);
        return WriteSawCode(run, piece, {25, 176}, {600, 180});
    }
    if (cut == Cut::Rest) {
        run.zpl.Text({15, 186}, run.Translate("NO CUT"));
        WriteCutNumber(run, {310, 186}, cut);
        run.WriteSimpleLine(run.Translate("NO CUT"));
    } else {
        WriteFullLength(run, {15, 186});
    }
    // Reached only for a rest or a full length, since a sawn piece has returned above. The pipe is
    // used up, so the next piece is measured against a whole one.
    stock.Refill();
    return {};
}

}  // namespace korvel
