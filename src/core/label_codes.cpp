#include "core/label_codes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kNoCode = '0';

struct SizeDigits {
    QStringView size;
    char thread;
    char groove;
    char pipe;
};
// clang-format off
constexpr SizeDigits kSizeDigits[] = {
    {u".5",  '1', '0', '0'}, {u".7",  '2', '0', '0'}, {u"1",   '3', '0', '0'}, {u"1.2", '4', '2', '0'},
    {u"1.5", '5', '3', '1'}, {u"1.7", '0', '4', '0'}, {u"2",   '6', '5', '2'}, {u"2.5", '7', '6', '3'},
    {u"2.7", '0', '7', '0'}, {u"3",   '8', '0', '4'}, {u"3.5", '0', '8', '0'}, {u"4",   '9', '0', '5'},
    {u"4.5", '0', '1', '0'}, {u"5",   '0', '0', '6'}, {u"6",   '0', '0', '7'}, {u"8",   '0', '0', '8'},
    {u"10",  '0', '0', '9'},
};
// clang-format on

QString SizeDigit(const Value& size, char SizeDigits::*column) {
    const QString text = VarToStrTrim(size);
    const SizeDigits* row = std::ranges::find(kSizeDigits, QStringView(text), &SizeDigits::size);
    return QChar(row == std::end(kSizeDigits) ? kNoCode : row->*column);
}

QString TwoDigits(const QString& number) {
    return PadLeft(number, 2, "0");
}

QString TwoDigits(int number) {
    return TwoDigits(QString::number(number));
}

/// The nearest number of quarters in the size's fraction, from 0 to 4.
int Quarters(const QString& size) {
    const auto inches = static_cast<float>(TextToFloatParsed(size));
    const float fraction = inches - std::trunc(inches);
    return fraction > 0 ? static_cast<int>(fraction * 4.0 + 0.5) : 0;
}

QString WholeInches(const QString& size) {
    return TwoDigits(VarToIntParsed(TextToFloatParsed(size)));
}

QString NapPosition(const QString& position, FractionMode mode) {
    if (!position.contains(u'-'))
        return PadLeft(Trim(position), 4, "0") + kNoCode;
    const QString inches = FeetInchesTextToInchText(position, mode);
    return TwoDigits(FeetInchesToFeet(position)) + TwoDigits(StrBefore(inches, ".")) + QuarterSizeText(inches);
}

/// The place, from 1, of the text's first character among the choices; 0 when it is none of them.
QString PlaceOfFirst(const QString& text, QStringView choices) {
    return QString::number(text.isEmpty() ? 0 : choices.indexOf(text[0]) + 1);
}

QString NapOrientation(const NapOutlet& outlet) {
    return PlaceOfFirst(outlet.orientation.size() == 1 ? outlet.orientation : "", outlet.swapSides ? u"1342" : u"1324");
}

}  // namespace

QString OffsetPointText(int x, int y, QPoint labelOffset) {
    return QString::number(std::max(x + labelOffset.x(), 0)) + "," + QString::number(std::max(y + labelOffset.y(), 0));
}

QString PointText3(int a, int b, int c) {
    return QString::number(a) + "," + QString::number(b) + "," + QString::number(c);
}

QString QuarterCode(const QString& size) {
    return WholeInches(size) + QString::number(Quarters(size));
}

QString TagNumberText(const QString& size) {
    constexpr std::array kFractions{".00", ".25", ".50", ".75", ".99"};
    return WholeInches(size) + kFractions[Quarters(size)];
}

QString TagCodeText(int number, const QString& size) {
    return TwoDigits(number) + "." + TagNumberText(size) + "D";
}

QString PrefixedCode(int number, const QString& size) {
    return TwoDigits(number) + QuarterCode(size);
}

QString ItemCodeText(int number, const QString& size) {
    return PrefixedCode(number, size) + "000";
}

QString ItemCodeTextDecimal(int number, const QString& size) {
    return TwoDigits(number) + TwoDigits(StrBefore(size, ".")) +
           TwoDigits(size.contains(u'.') ? Quarters(size) % 4 : 0);
}

QString QuarterSizeText(const Value& size) {
    const QString text = VarToStrTrim(size);
    return PlaceOfFirst(text.mid(StrBefore(text, ".").size() + 1), u"257");
}

QString ThreadSizeForPipe(const Value& size) {
    return SizeDigit(size, &SizeDigits::thread);
}

QString GrooveSizeForPipe(const Value& size) {
    return SizeDigit(size, &SizeDigits::groove);
}

QString PipeSizeWallCode(const Value& pipeSize, PipeWall wall) {
    return SizeDigit(pipeSize, &SizeDigits::pipe) + QString::number(static_cast<int>(wall));
}

void CheckOutletSize(NapCode& nap, const NapOutlet& outlet, FractionMode mode) {
    const QString size = outlet.mechTeeHole ? GrooveSizeForPipe(*outlet.mechTeeHole) : ThreadSizeForPipe(outlet.size);
    const QString type = outlet.mechTeeHole ? "4" : PlaceOfFirst(outlet.abbr, u"PGM");
    const QString orientation = NapOrientation(outlet);

    const auto warnIfNone = [&](const QString& digit, const QString& what) {
        if (digit[0] == kNoCode)
            nap.warnings << what + " not NAP standard";
    };
    warnIfNone(size, "Outlet size " + outlet.size);
    warnIfNone(type, "Outlet type " + outlet.abbr);
    warnIfNone(orientation, "Outlet Orien " + outlet.orientation);

    const char* joint = nap.outletCode.isEmpty() ? " for: " : " adding: ";
    nap.outletCode += NapPosition(outlet.position, mode) + size + type + orientation;
    nap.outletLines << nap.outletCode + joint +
                           QStringList{Trim(outlet.position), outlet.size, outlet.abbr, orientation}.join(u' ');
}

}  // namespace korvel
