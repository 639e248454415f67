/*
 * Turns text, boxes and barcodes into ZPL II commands and passes them to `WriteLblLine`, which
 * drops them while no file is open. A label starts with `ZplStartLabel` or `StartPieceLabel`,
 * takes its fields and closes with `ZplEndLabel`. `Origin` and `FilledBox` add the user's
 * adjustment to the positions. Barcode width and ratio are fixed in the constructor, while other
 * options are read from `report_` at the time of the call, so the options must outlive the writer.
 */
#include "labels/zpl/zpl_writer.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/context.h"
#include "core/label_codes.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "platform/system/clock.h"
#include "tessellib/dates.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kLabelWidth = 850;
constexpr int kBandWidth = 770;

bool IsCommandCharacter(QChar c) {
    return c == u'^' || c == u'~' || c < u' ';
}

// A caret in a project's name must be printed, not obeyed.
QString FieldData(const QString& text) {
    if (std::ranges::none_of(text, IsCommandCharacter))
        return "^FD" + text + "^FS";
    // `^FH` makes the printer read an underscore and two hex digits as one character, so
    // underscores in the text must be coded too: "A^B_C" gives "^FH^FDA_5EB_5FC^FS". Without `^FH`
    // an underscore prints as it is.
    QString data = "^FH^FD";
    for (const QChar c : text) {
        if (IsCommandCharacter(c) || c == u'_')
            data += QString::asprintf("_%02X", c.unicode());
        else
            data += c;
    }
    return data + "^FS";
}

// A job brings these settings along, unchecked.
QString NumberOr(const QString& text, const QString& fallback) {
    // Digits with at most one point pass, as do blanks around them: "2.5" and ".5" are kept, "2,5"
    // and "" give the fallback. The text goes into `^BY` as it stands, where a comma would start
    // another parameter.
    static const QRegularExpression number(R"(\A *([0-9]+\.?[0-9]*|\.[0-9]+) *\z)");
    return number.match(text).hasMatch() ? text : fallback;
}

}  // namespace

int Code128Width(const QString& code) {
    return 22 * static_cast<int>(code.size()) + 122;
}

int Code39Width(const QString& code) {
    return 25 * static_cast<int>(code.size()) + 122;
}

QString FileHeading(const Context& context, const QString& title) {
    return title + "  " + context.program.appTitle + " Version: " + context.program.FullVersion();
}

QString NowText(const Context& context) {
    return Value(DateTimeOf(context.clock.Now())).ToText();
}

ZplWriter::ZplWriter(const ReportOptions& report)
    : report_(report),
      barWidth_(NumberOr(report.barcodebarwidth, ReportOptions().barcodebarwidth)),
      barRatio_(NumberOr(report.barcoderatio, ReportOptions().barcoderatio)) {}

void ZplWriter::Close() {
    if (file_)
        file_->Close();
    file_.reset();
}

void ZplWriter::WriteLblLine(const QString& line) {
    if (file_)
        file_->WriteLine(line);
}

void ZplWriter::Remark(QString text) {
    // Outside a field hex codes mean nothing, so the characters are replaced here, not coded as in
    // `FieldData`.
    std::ranges::replace_if(text, IsCommandCharacter, QChar(u'_'));
    WriteLblLine(text);
}

void ZplWriter::ZplStartLabel(bool inverse) {
    // So much black needs the slowest speed.
    WriteLblLine(report_.labelInverse ? "^XA^PRA^FS" : "^XA^PRD^FS");
    WriteLblLine("^XA^CFD^FS^FWN^LRY");
    // The box comes before the label's fields because `^LRY` reverses them where they cross the
    // black.
    if (inverse)
        ZplBox(0, 0, kLabelWidth, report_.barcode15 ? 309 : 412);
}

void ZplWriter::StartPieceLabel() {
    ZplStartLabel(report_.labelInverse);
}

void ZplWriter::ZplEndLabel() {
    WriteLblLine(kEndOfFormat);
    WriteLblLine(" ");
}

void ZplWriter::Text(QPoint at, const QString& text, Font font) {
    WriteLblLine(TextLine(at, text, font));
}

QString ZplWriter::TextLine(QPoint at, const QString& text, Font font) const {
    return "^A0N," + QString::number(font.height) + u',' + QString::number(font.width) + Origin(at) + FieldData(text);
}

void ZplWriter::Barcode(QPoint at, Symbology symbology, int height, const QString& code) {
    WriteLblLine(Origin(at) + "^BY" + barWidth_ + u',' + barRatio_ + BarcodeCommand(symbology, height) +
                 FieldData(symbology == Symbology::Qr ? "M," + code : code));
}

void ZplWriter::Code128(QPoint at, int height, const QString& code) {
    ZplWhiteBox(at.y(), height, Code128Width(code));
    Barcode(at, Symbology::Code128, height, code);
}

void ZplWriter::Frame(QPoint at, int width, int height, int thickness) {
    WriteLblLine(Origin(at) + "^GB" + PointText3(width, height, thickness) + "^FS");
}

void ZplWriter::ZplBox(int x, int y, int width, int height) {
    WriteLblLine(FilledBox(x, y, width, height) + "^FS");
}

void ZplWriter::ZplWhiteBox(int y, int height, int width) {
    if (!report_.labelInverse)
        return;
    const int left = std::min(BarcodeArea().left - 5, 0);
    // A width of 0 or less takes the full band, and a longer one is cut to it: 40 characters in
    // Code 128 ask for 22 * 40 + 122 = 1002 dots and get 770.
    WriteLblLine(FilledBox(left, y, width > 0 ? std::min(width, kBandWidth) : kBandWidth, height) + ",W^FS");
}

void ZplWriter::ZplHorizontalRule(int y, int height) {
    if (report_.labelNonPipeBlack)
        ZplBox(std::min(report_.labelHorAdjust + 20, BarcodeArea().left - 5), y, kBandWidth, height);
}

BarcodePlace ZplWriter::BarcodeArea() const {
    if (report_.barcode15)
        return {report_.barcodeLeft, report_.barcodetop, report_.barcodeheight};
    return {report_.barcode2Left, report_.barcode2top, report_.barcode2height};
}

int ZplWriter::NapBarcodeWidth() const {
    // With width 2 and ratio 3 this is (1.5 + 0.78) * 320 = 729.6, so 789 dots in all. The cap
    // applies before the 60 are added, so the result can reach 910.
    const double bars = (TextToFloatParsed(barRatio_) * 0.5 + 0.78) * (TextToIntParsed(barWidth_) * 160.0);
    return static_cast<int>(std::min<double>(bars, kLabelWidth)) + 60;
}

QString ZplWriter::Origin(QPoint at) const {
    return "^FO" + OffsetPointText(at.x(), at.y(), {report_.labelHorAdjust, report_.labelVerAdjust});
}

QString ZplWriter::FilledBox(int x, int y, int width, int height) const {
    // A border as thick as the box is high leaves no hollow, so `^GB` prints it solid.
    return QString("^FO%1,%2,^GB").arg(x + report_.labelHorAdjust).arg(y + report_.labelVerAdjust) +
           PointText3(width, height, height);
}

QString ZplWriter::BarcodeCommand(Symbology symbology, int height) const {
    if (symbology == Symbology::Qr)
        return "^BQN,2,5";
    const char* kind = symbology == Symbology::Code128 ? "^BCN," : symbology == Symbology::Code39 ? "^B3N,N," : "^B2N,";
    // The second flag asks for the text above the bars, hence N for a line below. Code 128 at
    // height 100 with its text below gives "^BCN,100,Y,N,N".
    return kind + QString::number(height) + (report_.barcodeInterpLine ? ",Y" : ",N") +
           (report_.barcodeLineBelow ? ",N" : ",Y") + ",N";
}

}  // namespace korvel
