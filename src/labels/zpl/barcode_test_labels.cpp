/*
 * Writes one label for each non-empty text, with the text as Code 128 above and as Interleaved 2
 * of 5 below, then has the file printed and asks whether to open it.
 */
#include "labels/zpl/barcode_test_labels.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/report_options.h"
#include "labels/zpl/zpl_writer.h"
#include "platform/system/processes.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The gap is added to the bar height to place the second caption. With bars 100 high and a gap of
// 83, the first code covers 73 to 173, the caption starts at 183 and the second code at 206. A gap
// under 73 would put the caption into the first bars.
void WriteTestLabel(ZplWriter& zpl, int left, const QString& text, int secondCaptionGap) {
    constexpr Font kCaptionFont{20, 23};
    if (text.isEmpty())
        return;
    const int height = zpl.BarcodeArea().height;
    const int captionTop = height + secondCaptionGap;
    zpl.StartPieceLabel();
    zpl.Text({300, 25}, "Barcode label test", kCaptionFont);
    zpl.Text({left, 50}, "(Code 128) " + text, kCaptionFont);
    zpl.Code128({left, 73}, height, text);
    zpl.Text({left, captionTop}, "(Interleaved 2 of 5) " + text, kCaptionFont);
    zpl.ZplWhiteBox(captionTop + 23, height, zpl.NapBarcodeWidth());
    zpl.Barcode({left, captionTop + 23}, Symbology::Interleaved2of5, height, text);
    zpl.ZplEndLabel();
}

}  // namespace

void PrintBarcodeTest(const Context& context, const QString& firstText, const QString& secondText,
                      const LabelFilePrinter& print) {
    const QString path = context.folders.userDataFolder + "BarcodeOutput_Testing.LBL";
    ZplWriter zpl(context.report);
    zpl.Open(path);
    if (!firstText.isEmpty() || !secondText.isEmpty())
        zpl.Remark(FileHeading(context, "Label Barcode Test output") + "  " + NowText(context));
    WriteTestLabel(zpl, context.report.barcodeLeft, firstText, 83);
    WriteTestLabel(zpl, context.report.barcodeLeft, secondText, 76);
    // The file has to be closed before the printer or the editor reads it. Printing does not
    // depend on the answer to the question below.
    zpl.Close();

    print(path);
    if (MessageBoxTop(context.prompts, "File: \r\n" + ShownPath(path) + "\r\nhas been created\r\nOpen in NotePad?",
                      "FILE CREATED", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
        context.launcher.Open(path);
}

}  // namespace korvel
