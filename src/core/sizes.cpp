#include "core/sizes.h"

#include <algorithm>
#include <cmath>

#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr QStringView kPipeSizes[] = {u".2",  u".38", u".5", u".7", u"1", u"1.2", u"1.5", u"2",
                                      u"2.5", u"3",   u"4",  u"5",  u"6", u"8",   u"10",  u"12"};

constexpr std::pair<QStringView, const char*> kSizesBelowOneInch[] = {
    {u".2", "1/4"}, {u".38", "3/8"}, {u".5", "1/2"}, {u".7", "3/4"}};

constexpr std::pair<QStringView, double> kRodPoundsPerInch[] = {{u".2", 0.01},    {u".38", 0.025}, {u".5", 0.53 / 12},
                                                                {u".6", 0.07},    {u".7", 0.1025}, {u".88", 0.14},
                                                                {u"1", 2.24 / 12}};

/// Two inches plus half the pipe's outside diameter.
struct WeldSpacing {
    float sizeBelow;
    float inches;
};
constexpr WeldSpacing kWeldSpacings[] = {{0.49F, 2.27F},   {0.69F, 2.42F},   {0.99F, 2.525F},  {1.19F, 2.6575F},
                                         {1.49F, 2.83F},   {1.99F, 2.95F},   {2.49F, 3.1875F}, {2.99F, 3.4375F},
                                         {3.99F, 3.75F},   {4.99F, 4.25F},   {5.99F, 4.7815F}, {7.99F, 5.3125F},
                                         {9.99F, 6.3125F}, {11.99F, 7.375F}, {14.99F, 8.375F}};

/// `joint` stands between the whole inches and the fraction; without one, sizes above an inch stay decimals.
QString Nominal(const Value& size, const char* joint) {
    const QString text = VarToStrTrim(size);
    for (const auto& [decimal, fraction] : kSizesBelowOneInch) {
        if (text == decimal)
            return fraction;
    }
    if (joint && text == u"1.2")
        return QString("1") + joint + "1/4";
    if (joint && text.size() == 3 && text.endsWith(u".5"))
        return text.first(1) + joint + "1/2";
    return text;
}

QString FillColumn(const QString& size) {
    return size.size() < 4 ? FixedWidthField(size, 3) : size;
}

enum class Filling { None, ToColumn };

QString JoinSizes(std::initializer_list<Value> sizes, Filling filling) {
    QString joined;
    for (const Value& size : sizes) {
        const QString text = VarToStrTrim(size);
        if (TextToIntParsed(text) == 0 && TextToFloatParsed(text) < 0.2)
            joined += "   ";
        else
            joined += (joined.isEmpty() ? "" : " x ") + (filling == Filling::ToColumn ? FillColumn(text) : text);
    }
    return Trim(joined);
}

}  // namespace

QString DecimalSizeToNominal(const Value& size, bool fracOver1) {
    return Nominal(size, fracOver1 ? "-" : nullptr);
}

QString DecimalSizeToNominalBlank(const Value& size) {
    return Nominal(size, " ");
}

QString SizePairText(const Value& size1, const Value& size2, bool fracOver1) {
    const QString second = VarToStrTrim(size2);
    return FillColumn(DecimalSizeToNominal(size1, fracOver1)) +
           (second.isEmpty() || StartsWithLetter(second) ? "" : " x");
}

QString PipeDescription(const Value& size1, const Value& size2, const Value& size3, const Value& size4) {
    return JoinSizes({size1, size2, size3, size4}, Filling::ToColumn);
}

QString PipeDescriptionShort(const Value& size1, const Value& size2, const Value& size3, const Value& size4) {
    return JoinSizes({size1, size2, size3, size4}, Filling::None);
}

QString ItemDescription(const Value& size1, const Value& size2, const Value& size3, const Value& size4) {
    return PipeDescriptionShort(DecimalSizeToNominalBlank(size1), DecimalSizeToNominalBlank(size2),
                                DecimalSizeToNominalBlank(size3), DecimalSizeToNominalBlank(size4));
}

QString ItemDescriptionShort(const Value& size1, const Value& size2, const Value& size3, const Value& size4,
                             bool fracOver1) {
    return fracOver1 ? ItemDescription(size1, size2, size3, size4) : PipeDescriptionShort(size1, size2, size3, size4);
}

QString ItemDescriptionInches(const Value& size1, const Value& size2, const Value& size3, const Value& size4) {
    const QString description = ItemDescription(size1, size2, size3, size4);
    return description.isEmpty() ? description : description + "\" ";
}

QString FloatToSizeText(double value) {
    if (std::abs(value) <= 0.001)
        return "0";
    const QString text = FloatToText(value + 0.001);
    const QString whole = StrBefore(text, ".");
    switch (TextToIntParsed(text.mid(whole.size() + 1, 1))) {
        case 0: return whole;
        case 2: return whole + " 1/4";
        case 5: return whole + " 1/2";
        case 7: return whole + " 3/4";
        default: return VarToFloatText(value, 3);
    }
}

QString FloatToText1(double value) {
    return std::abs(value) <= 0.001 ? "0" : FloatToTextDecimals(1, value + 0.001);
}

QString StripLeadingZero(const QString& text) {
    return text.startsWith(u'0') ? text.sliced(1) : text;
}

QString NextLargerPipeSize(const QString& size) {
    const QStringView* found = std::ranges::find(kPipeSizes, QStringView(size));
    return std::end(kPipeSizes) - found > 1 ? found[1].toString() : QString();
}

QString HangerRodSizeForPipe(const Value& size) {
    const double inches = VarToFloatParsed(size);
    return inches > 8 ? ".6" : inches > 4 ? ".5" : ".38";
}

QString HangerRodSizeForPipe2(const Value& size) {
    const double inches = VarToFloatParsed(size);
    return inches > 5 ? ".7" : inches > 3 ? ".6" : inches > 2 ? ".5" : ".38";
}

double ThreadedRodWeight(const QString& rodSize, int inches, float catalogueWeight) {
    if (catalogueWeight != 0 && (inches <= 71 || catalogueWeight >= 1.7F))
        return catalogueWeight;
    for (const auto& [size, poundsPerInch] : kRodPoundsPerInch) {
        if (rodSize == size)
            return inches * poundsPerInch;
    }
    return catalogueWeight;
}

float WeldSpacingForSize(float size, bool minWeld6) {
    if (minWeld6)
        return 6;
    for (const WeldSpacing& row : kWeldSpacings) {
        if (size < row.sizeBelow)
            return row.inches;
    }
    return 2 + size / 1.86F;
}

const QStringList& NippleLengthTable() {
    static const QStringList kLengths = [] {
        QStringList lengths{"0"};
        for (int halves = 4; halves <= 96; ++halves)
            lengths << FloatToText(halves / 2.0);
        return lengths;
    }();
    return kLengths;
}

}  // namespace korvel
