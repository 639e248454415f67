/*
 * Writes everything that belongs to one piece of weld or main pipe: its pipe label, the outlet
 * labels, and the hand-tight, combining and reminder labels that may follow. WriteWeldPiece fixes
 * the direction first and passes it on, so that the arrow, the dimensions and the outlets agree.
 * WritePipeLabel fills the ZPL label and a plain text version side by side, and takes the piece
 * off the run's stock on the way. Pieces therefore have to come in cut order, once for each label.
 */
#include "labels/zpl/weld_piece_label.h"

#include "core/label_codes.h"
#include "labels/zpl/cut_labels.h"
#include "labels/zpl/divider_labels.h"
#include "labels/zpl/font_fit.h"
#include "labels/zpl/label_frame.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr Font kFittingFont{42, 49};

// The welder's chuck takes the first six inches, so a pipe with an outlet there goes in by its other end.
bool MustBeTurned(const LabelRun& run, const Row& piece, OutletRows outlets) {
    if (!run.report.labelLBLNap || !run.report.reverse6inchOutlet || outlets.empty())
        return false;
    constexpr float kChuck = 6.01F;
    const auto position = [](const Row* outlet) { return FeetInchesTextToInches2(outlet->Trimmed(Outlets::Running)); };
    // The outlets must be sorted along the pipe, as only the first and last are looked at. On a
    // 120 inch pipe, outlets at 4 and 60 inches turn it, because the far end is free for 60
    // inches. With the last one at 116 just 4 inches are free there, so turning would not help and
    // the pipe stays as it is.
    return position(outlets.front()) < kChuck && CutInches(run, piece) - position(outlets.back()) > kChuck;
}

Direction DirectionOf(const LabelRun& run, const Row& piece, OutletRows outlets) {
    const bool right = run.options.leftToRight;
    const bool reverse = run.options.reverseWeldDims;
    const bool turned = MustBeTurned(run, piece, outlets);
    // The comparisons act as an exclusive or: turning flips the chosen side, and a turned pipe
    // with reversed dimensions is back to normal ones. With leftToRight on, reverseWeldDims off
    // and the pipe turned, the arrow points left and the dimensions are reversed.
    return {.arrowPointsRight = !reverse && right != turned,
            .arrowRightChosen = right != turned,
            .reverseDims = reverse != turned,
            .turned = turned};
}

bool HasBarcodeArea(const ReportOptions& report) {
    return report.barcodeInclude || report.chopSawReplacePipeLengthBC;
}

QString WritePipeLengthBarcode(LabelRun& run, const Row& piece) {
    const ReportOptions& report = run.report;
    QString code = LengthCode(piece, report.barcodeMainPipeCodedFrac);
    if (report.barcodeIncludePipeDiaLabel) {
        const int width = report.barcodeMaxLabelChars;
        // The label part is cut or filled to a fixed width, so the size and length after it start
        // at the same place in each code. The last character of the length code is dropped here.
        code = PadRight(Trim(StrRight(piece.Trimmed(Line::Label), width)), width) +
               TagNumberText(piece.Trimmed(Line::SizeP)) + code.chopped(1);
    }
    const bool code128 = report.barcodeIncludeCode128;
    // The box is as wide as the bars will be, so its width must come from the same symbology as
    // the barcode below.
    run.zpl.ZplWhiteBox(170, 44, code128 ? Code128Width(code) : Code39Width(code));
    run.zpl.Barcode({25, 174}, code128 ? Symbology::Code128 : Symbology::Code39, 44, code);
    if (report.bcShowCodeEnglish && run.heading.hybridMaker.isEmpty()) {
        if (report.barcodeIncludePipeDiaLabel)
            run.zpl.Text({580, 176}, "[Label+Dia+Len]", kNarrowFont);
        else
            run.zpl.Text({600, 176}, "[Length code]", kNarrowFont);
    }
    return code;
}

/// Returns the code that it wrote, if any.
QString TakeFromStockAndWriteBarcode(LabelRun& run, const Row& piece) {
    const ReportOptions& report = run.report;
    if (report.chopSawReplacePipeLengthBC && FitsChopSaw(run, piece))
        return WriteChopSawFields(run, piece);
    // The length is taken before the barcode is decided on, so a piece that gets no barcode still
    // uses up stock.
    run.stock.Take(piece[Line::Inches]);
    const bool lengthInQrCode = report.labelLBLNapQR && report.labelLBLNapQRPlusLength;
    // A piece that does not fit the chop saw gets no length barcode either while
    // chopSawReplacePipeLengthBC is on. The barcode is also left out when the QR code already
    // holds the length.
    if (report.barcodeInclude && !report.chopSawReplacePipeLengthBC && !lengthInQrCode)
        return WritePipeLengthBarcode(run, piece);
    return {};
}

/// A fitting's texts from the left edge up to the no-weld mark, narrowed where they need more.
Font FittingFontFor(const QString& text) {
    constexpr int kRowPixels = 106;
    // The fitted width can make the text narrower than the standard font but never wider.
    return {kFittingFont.height, std::min(kFittingFont.width, FitFontSize(text, kRowPixels))};
}

// Sizes, orientation and name each need their own room: one printed over another, or over the bars of the length
// code, cannot be read at the welding table.
void WriteFittingFields(LabelRun& run, const FittingTexts& fitting) {
    if (run.report.labelLBLNapQR) {
        run.zpl.Text({205, 180}, fitting.SizesAndOrientation(), kFittingFont);
        run.zpl.Text({205, 225}, fitting.description, kFittingFont);
    } else if (HasBarcodeArea(run.report)) {
        // Below the length code one row is left above the footer.
        const QString line = fitting.SizesAndOrientation() + "   " + fitting.description;
        run.zpl.Text({25, 225}, line, FittingFontFor(line));
    } else {
        run.zpl.Text({25, 180}, fitting.SizesAndOrientation(), FittingFontFor(fitting.SizesAndOrientation()));
        run.zpl.Text({205, 225}, fitting.description, kFittingFont);
    }
}

bool HasNoWelds(const LabelRun& run, const Row& piece) {
    // Mains are marked without a look at the piece. In the combined section a piece is marked only
    // if it has neither welds nor a welded fitting.
    return run.section == LabelSection::Mains ||
           (run.section == LabelSection::CutList && !piece[Line::Welds] && !piece[Line::FitWelded]);
}

void WriteNoWeldMark(LabelRun& run, const Row& piece) {
    const QString name = piece.Trimmed(Line::Label);
    // Counts the characters of the shortened name beyond the digits of the full one. With a limit
    // of 14, ABCDEFGHIJKL1 gives 13 - 1 = 12, so the mark moves right to 630 and the star gets
    // narrower.
    const bool longBarcode = Trim(StrLeft(name, run.report.barcodeMaxLabelChars)).size() - DigitsOnly(name).size() > 10;
    const bool belowCaption = HasBarcodeArea(run.report) && run.report.bcShowCodeEnglish;
    const QPoint at(longBarcode ? 630 : 600, belowCaption ? 230 : 180);
    if (run.options.noWeldSymbol) {
        const Font star{99, longBarcode ? 360 : 461};
        // Below the barcode's caption the small stock has room only for a smaller star, above the footer.
        if (belowCaption && run.report.barcode15)
            run.zpl.Text({at.x(), 215}, "*", {60, star.width * 60 / star.height});
        else
            run.zpl.Text(at, "*", star);
        run.WriteSimpleLine("      ****");
    } else {
        run.zpl.Text(at + QPoint(15, 0), run.Translate("NO WELD"), kNarrowFont);
        run.WriteSimpleLine(Blanks(6) + run.Translate("NO WELD"));
    }
}

void WritePipeLabel(LabelRun& run, const Row& piece, OutletRows outlets, const Direction& direction,
                    const std::optional<FittingTexts>& fitting) {
    const QString pipe = PipeLabelDesc(run, piece);
    const QString finish = ShownFinishText(run, piece);
    StartPiece(run, piece, pipe, finish, direction);
    const QString code = TakeFromStockAndWriteBarcode(run, piece);
    if (fitting)
        WriteFittingFields(run, *fitting);

    WritePieceText(run, piece, pipe, finish, direction);
    WriteFittingText(run, fitting);
    if (run.report.barcodeInclude)
        run.WriteSimpleLine("Pipe length bar code: " + code);
    if (HasNoWelds(run, piece))
        WriteNoWeldMark(run, piece);

    ZplLabelFooter(run, {.page = piece[Line::FabPage], .ofPiece = true});
    // The label is still open at this point. With labelLBLNap its ending is left to
    // WriteOutletLabels; otherwise it is ended here.
    if (run.report.labelLBLNap)
        WriteOutletLabels(run, piece, outlets, direction, OutletWalk::NapCodes);
    else
        run.zpl.ZplEndLabel();
    run.WriteSimpleLine();
}

}  // namespace

void WriteWeldPiece(LabelRun& run, const Row& piece, OutletRows outlets, const CombinedFittings& links) {
    const Direction direction = DirectionOf(run, piece, outlets);
    const bool fittingsOnLabel = FittingAllowed(run, piece, piece[Line::Welds]);
    // The fitting goes by the chosen side and not by the printed arrow; the two differ when
    // reverseWeldDims holds the arrow to the left.
    WritePipeLabel(run, piece, outlets, direction,
                   fittingsOnLabel ? FittingOf(run, piece, direction.arrowRightChosen) : std::nullopt);
    if (run.options.outletDetail && !run.report.labelLBLNapQR)
        WriteOutletLabels(run, piece, outlets, direction, OutletWalk::Details);
    if (fittingsOnLabel)
        WriteHandTightLabel(run, piece);
    WriteCombineLabels(run, piece, links, direction.arrowPointsRight);
    // The call also does the counting, so it has to be made for each piece, whether or not a
    // reminder is due.
    if (run.reminders.CountGroovedPiece(piece))
        WriteReminderLabel(run, "CHECK GROOVE DEPTH");
}

}  // namespace korvel
