#include "labels/zpl/label_frame.h"

namespace korvel {
namespace {

constexpr Font kFooterFont{30, 35};
constexpr Font kPageFont{23, 26};
/// A 1.5 inch label is 305 dots high: the footer's line ends 3 dots above its edge, where the 2 inch stock's
/// would run off it. The 2 inch stock keeps its footer in the middle, above the room for a barcode.
constexpr int kSmallStockFooterTop = 305 - 3 - kFooterFont.height;
constexpr int kLargeStockFooterTop = 288;
// A piece's label has its fittings where other labels name a hybrid job's plastic, so there the maker stands in
// the header, between the job number and the colour, a little narrower to fit.
constexpr QPoint kPieceMakerLine{330, 26};
constexpr QPoint kMakerLine{400, 100};
constexpr Font kPieceMakerFont{30, 30};

int LengthOf(const QString& text) {
    return static_cast<int>(text.size());
}

void WriteColorTitle(LabelRun& run) {
    const int letters = run.lastColor.size() >= 7 ? LengthOf(run.Translate(run.lastColor)) : 0;
    run.zpl.Text({585, 26}, run.Translate(run.lastColor.toUpper()), {42, letters > 0 ? 360 / letters : 59});
}

bool LengthBarcodeWanted(const LabelRun& run) {
    const bool napTakesItsPlace = run.report.labelLBLNap && run.InPipeSection();
    return (run.report.barcodeInclude && !napTakesItsPlace) ||
           (run.report.labelLBLLineQR && run.section == LabelSection::Lines);
}

void WriteLengthBarcode(LabelRun& run, const QString& code) {
    const BarcodePlace place = run.zpl.BarcodeArea();
    // The small stock has no room beneath the footer.
    if (run.report.barcode15) {
        run.zpl.ZplEndLabel();
        run.zpl.StartPieceLabel();
    }
    run.zpl.Code128({place.left, place.top}, place.height, code);
    if (run.report.bcShowCodeEnglish)
        run.zpl.Text({600, run.report.barcode15 ? place.top + 10 : 340}, "[Length code]", kNarrowFont);
}

}  // namespace

int FooterTop(const LabelRun& run) {
    return run.report.barcode15 ? kSmallStockFooterTop : kLargeStockFooterTop;
}

void ZplLabelHeader(LabelRun& run, HeaderTitle title) {
    const JobHeading& job = run.heading;
    run.zpl.Text({25, 26}, job.jobNumber);
    run.zpl.Text({300 - 6 * LengthOf(job.companyName), 63}, job.companyName, {30, 32});
    if (title == HeaderTitle::Color)
        WriteColorTitle(run);
}

void ZplLabelFooter(LabelRun& run, Footer footer) {
    const JobHeading& job = run.heading;
    if (!job.hybridMaker.isEmpty())
        run.zpl.Text(footer.ofPiece ? kPieceMakerLine : kMakerLine, "HYBRID - " + job.hybridMaker,
                     footer.ofPiece ? kPieceMakerFont : kFooterFont);
    if (run.report.barcode15 && run.qrMode)
        return;

    // A QR code takes the lower left corner.
    const QPoint corner = run.qrMode ? QPoint(205, 305) : QPoint(25, FooterTop(run));
    run.zpl.Text(corner, job.identifier, kFooterFont);
    run.zpl.Text(corner + QPoint(17 * LengthOf(job.identifier) + (run.qrMode ? 10 : 30), 0), job.projectName,
                 kFooterFont);
    if (run.options.trackPages && footer.page > 0) {
        // The number stands on the footer's line; on the 2 inch stock it goes to the foot, below the barcode.
        const int top = run.report.barcode15 ? FooterTop(run) + kFooterFont.height - kPageFont.height
                        : run.qrMode         ? 286
                                             : 388;
        run.zpl.Text({720, top}, " " + QString::number(footer.page), kPageFont);
    }
}

void ZplBarcodeField(LabelRun& run, const QString& code, Footer footer) {
    ZplLabelFooter(run, footer);
    if (!code.isEmpty() && LengthBarcodeWanted(run))
        WriteLengthBarcode(run, code);
    run.zpl.ZplEndLabel();
}

void FinishLabel(LabelRun& run, Footer footer) {
    ZplBarcodeField(run, {}, footer);
}

}  // namespace korvel
