#include "labels/zpl/label_frame.h"

namespace korvel {
namespace {

constexpr Font kFooterFont{30, 35};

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
        run.zpl.Text({400, footer.ofPiece ? kHybridLineTop : 100}, "HYBRID - " + job.hybridMaker, kFooterFont);
    if (run.report.barcode15 && run.qrMode)
        return;

    // A QR code takes the lower left corner.
    const QPoint corner = run.qrMode ? QPoint(205, 305) : QPoint(25, kFooterTop);
    run.zpl.Text(corner, job.identifier, kFooterFont);
    run.zpl.Text(corner + QPoint(17 * LengthOf(job.identifier) + (run.qrMode ? 10 : 30), 0), job.projectName,
                 kFooterFont);
    if (run.options.trackPages && footer.page > 0) {
        const bool atFoot = !run.qrMode && !run.report.barcode15;
        run.zpl.Text({720, atFoot ? 388 : 286}, " " + QString::number(footer.page), {23, 26});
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
