/*
 * Draws one group's barcode, or the limit notice in its place, and then repeats the result as
 * plain text lines. WriteBarcodeBlock settles first whether the group is within the limit and
 * which warnings go with it, and the helpers draw from that decision. They write to whichever
 * label is open: StartOwnLabel ends that one and leaves a new one open, so on return the open
 * label may not be the one the caller started.
 */
#include "labels/zpl/barcode_block.h"

#include "data/catalogue/pipe_lookups.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kDigitsPerOutlet = 8;
constexpr int kQrRaise = 105;
constexpr char kLimitNotice[] = "NAP Limit of 10 outlets exceeded";

// The outlets are padded with zeros, or cut, to a fixed number of digits. Outside QR mode that is
// 5 * 8 = 40, an even count, as Interleaved 2 of 5 needs because it encodes digits in pairs.
QString CompleteCode(const LabelRun& run, const Row& piece, const QString& outlets) {
    const int digits = NapOutletsPerBarcode(run) * kDigitsPerOutlet;
    QString code = outlets.leftJustified(digits, u'0', true);
    if (!run.qrMode)
        return code;
    const QString length = PrefixedCode(piece[Line::Feet], piece.Trimmed(Line::sInch));
    // A branch line drops the outlet digits. With two outlets per barcode, 16 + 7 = 23 zeros stand
    // before the length.
    if (run.section == LabelSection::Lines)
        return StrRepeat("0", digits + 7) + length;
    // The length option brings the size and wall code with it, so the length follows that code and
    // not the outlets directly.
    if (run.report.labelLBLNapAddDia || run.report.labelLBLNapQRPlusLength)
        code += run.db.Pipes().SizeWallCode(piece);
    if (run.report.labelLBLNapQRPlusLength)
        code += length + "0";
    return code;
}

QString Caption(const LabelRun& run, const NapGroup& group) {
    if (run.section == LabelSection::Lines)
        return "[Length code]";
    return group.hasOutlets && run.section != LabelSection::Mains ? "[NAP code]" : "[Pipe code]";
}

// The older welders take two barcodes to a pipe.
bool WithinLimit(const LabelRun& run, const NapGroup& group) {
    // Groups 1 and 2 pass under any setting: outside QR mode they hold 2 * 5 = 10 outlets, the
    // figure in the notice.
    return group.number < 3 || !run.report.labelLBLNaplimit10 || run.qrMode;
}

// The notice stands where the barcode would: lower down, the large stock would cut it off.
int LimitNoticeTop(const LabelRun& run) {
    return run.report.barcode15 ? 140 : run.zpl.BarcodeArea().top + 15;
}

void StartOwnLabel(LabelRun& run, const QString& title, const QStringList& warnings) {
    run.zpl.ZplEndLabel();
    run.zpl.StartPieceLabel();
    run.zpl.Text({25, 45}, title, kOutletFont);
    for (int row = 0; row < warnings.size(); ++row)
        run.zpl.Text({40, kOutletFirstRowY + row * kOutletRowStep}, warnings[row], kOutletFont);
}

void WriteBarcode(LabelRun& run, const Row& piece, const NapGroup& group) {
    const bool small = run.report.barcode15;
    const BarcodePlace place = run.zpl.BarcodeArea();
    if (group.metric)
        run.zpl.Text({place.left + 10, place.top - 11}, "Metric barcode", {10, 16});
    run.zpl.ZplWhiteBox(place.top, place.height, run.zpl.NapBarcodeWidth());
    // On the large stock a QR code starts 5 + 105 = 110 dots above the barcode area's top, on the
    // small stock 20.
    const int raise = !run.qrMode ? 0 : small ? 20 : 5 + kQrRaise;
    run.zpl.Barcode({place.left, place.top - raise}, run.qrMode ? Symbology::Qr : Symbology::Interleaved2of5,
                    run.report.barcode2height, CompleteCode(run, piece, group.code.outletCode));
    if (run.report.bcShowCodeEnglish)
        run.zpl.Text({600, small ? place.top + 20 : 340}, Caption(run, group), kNarrowFont);
}

void WriteAccount(LabelRun& run, const NapGroup& group, const QStringList& lines) {
    QString title = QString("%1NAP Barcode label %2 output").arg(group.metric ? "Metric " : "").arg(group.number);
    if (group.number < 3)
        title += QString(" components (%1 max per barcode)").arg(NapOutletsPerBarcode(run));
    run.WriteSimpleLine(title + ":");
    for (const QString& line : lines)
        run.WriteSimpleLine(line);
    run.WriteSimpleLine();
}

}  // namespace

// The lower bound of 1 matters: a setting of 0 would make CompleteCode cut the outlets to no
// digits at all.
int NapOutletsPerBarcode(const LabelRun& run) {
    return run.qrMode ? std::max(run.report.labelLBLNapAddDiaOutlets, 1) : 5;
}

void WriteBarcodeBlock(LabelRun& run, const Row& piece, const NapGroup& group) {
    if (group.code.outletCode.isEmpty())
        return;
    const bool small = run.report.barcode15;
    const bool written = WithinLimit(run, group);
    // Small stock ignores the option to omit warnings. A group over the limit gets none, as its
    // outlets are not encoded.
    const bool warn = written && (small || !run.report.barcodeOmitWarnings);
    const QStringList warnings = warn ? group.code.warnings : QStringList();

    if (small)
        StartOwnLabel(run, run.section == LabelSection::Welds && group.hasOutlets ? "NAP Barcode" : "Pipe Barcode", {});
    if (written)
        WriteBarcode(run, piece, group);
    else
        run.zpl.Text({10, LimitNoticeTop(run)}, kLimitNotice, {21, 30});
    // A small label has no room for the warnings above its barcode, and a row over the bars spoils the code: the
    // warnings follow on a label of their own on either stock.
    if (!warnings.isEmpty())
        StartOwnLabel(run, "NAP Barcode Warnings", warnings);
    WriteAccount(run, group, written ? warnings + group.code.outletLines : QStringList{kLimitNotice});
}

// The lone "0" gets past the check for an empty code and is padded to zeros. The group number
// stays 1, so the limit cannot apply.
void WriteBarcodeBlock(LabelRun& run, const Row& piece) {
    WriteBarcodeBlock(run, piece, {.code = {"0", {}, {}}});
}

}  // namespace korvel
