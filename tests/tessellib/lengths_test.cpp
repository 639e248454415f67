#include "kit/text_cases.h"
#include "platform/db/errors.h"
#include "tessellib/dates.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/range_error.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using enum FractionMode;
constexpr FractionMode kModes[] = {Half, Quarter, Eighth, Sixteenth};

/// The results in half, quarter, eighths and sixteenths mode, joined by "|".
template <class Function>
auto InEachMode(Function function) {
    return [function](const QString& text) {
        QStringList results;
        for (const FractionMode mode : kModes)
            results << function(text, mode);
        return results.join('|');
    };
}

template <class Function>
auto In(FractionMode mode, Function function) {
    return [=](const QString& text) { return function(text, mode); };
}

TEST(Inches, AreWrittenInTheStepsOfTheMode) {
    ExpectGives(InEachMode(InchTextNormalize), {
                                                   {"5", "5|5|5|5"},
                                                   {"5.06", "5|5|5|5.06"},
                                                   {"5 1/8", "5|5|5.12|5.12"},
                                                   {"5.2", "5.25|5.25|5.25|5.19"},
                                                   {"5.3", "5.25|5.25|5.25|5.31"},
                                                   {"5.375", "5.5|5.5|5.38|5.38"},
                                                   {"5.46", "5.5|5.5|5.50|5.44"},
                                                   {".7", "0.75|0.75|0.75|0.69"},
                                                   {"5.95", "6|6|6|6"},
                                                   {"100", "100|100|100|100"},
                                                   {"-5", "-5|-5|-5|-5"},
                                                   {"-0.5", "0|0|0|0"},
                                                   {"CLO", "CLO|CLO|CLO|CLO"},
                                               });
    EXPECT_EQ(RoundInchesToIncrement(5.2F, Eighth), 5.25F);
    EXPECT_EQ(RoundInchesToIncrement(5.46F, Eighth), 5.5F);
    EXPECT_EQ(RoundInchesToIncrement(5.95F, Eighth), 5.999F);
    EXPECT_EQ(RoundInchesToIncrement(5.95F, Half), 5.999F);
}

TEST(Inches, TypedInchesAreStoredWithTheEighthsWrittenOut) {
    ExpectGives(InEachMode(InchTextToFraction), {
                                                    {"5.13", "5|5.25|5.125|5.125"},
                                                    {"5.3", "5.5|5.25|5.25|5.31"},
                                                    {"5.4", "5.5|5.5|5.375|5.375"},
                                                    {"5.6", "5.5|5.5|5.625|5.625"},
                                                    {"5.8", "6|5.75|5.75|5.81"},
                                                    {"5.9", "6|6|5.875|5.875"},
                                                    {"5.75", "6|5.75|5.75|5.75"},
                                                    {"CLO", "0|CLO|CLO|CLO"},
                                                });
    ExpectGives(InEachMode(ExpandInchDecimals), {
                                                    {"5.13", "5.25|5.25|5.125|5.125"},
                                                    {"5.38", "5.5|5.5|5.375|5.375"},
                                                    {"5.62", "5.5|5.5|5.625|5.625"},
                                                    {"5.88", "6|6|5.875|5.875"},
                                                    {"5.06", "5|5|5|5.06"},
                                                    {"5.44", "5.5|5.5|5.375|5.44"},
                                                    {"CLO", "CLO|CLO|CLO|CLO"},
                                                });
}

TEST(Inches, DecimalsAreCutNotRounded) {
    ExpectGives(InEachMode(VarInchesToFractionText), {{"5.00", "5|5|5|5"},
                                                      {"5.25", "5.25|5.25|5.25|5.25"},
                                                      {"5.50", "5.5|5.5|5.50|5.5"},
                                                      {"5.063", "5|5|5|5.063"},
                                                      {"5.500", "5.5|5.5|5.500|5.5"},
                                                      {"5.73", "5.75|5.75|5.73|5.73"},
                                                      {"5.0639", "5|5|5|5.063"},
                                                      {"5.01", "5|5|5|5"},
                                                      {"101", "101|101|101|101"}});
    ExpectGives(InEachMode(VarInchesToFractionText2), {{"5.500", "5.5|5.5|5.5|5.5"}, {"5.00", "5|5|5|5.0"}});
    ExpectGives(
        InEachMode([](const QString& text, FractionMode mode) { return DecimalSizeToFraction(text, true, mode); }),
        {{"1.5", "1 1/2|1 1/2|1 1/2|1 1/2"},
         {"12-5.50", "12-5 1/2|12-5 1/2|12-5 1/2|12-5 1/2"},
         {"1.063", "1|1|1|1 1/16"},
         {"1.25", "1 1/4|1 1/4|1 1/4|1 1/4"},
         {"1.313", "1.3|1.3|1.313|1 5/16"},
         {"1.375", "1.35|1.35|1 3/8|1 3/8"},
         {"1.625", "1.6|1.6|1 5/8|1 5/8"},
         {"1.688", "1.6|1.6|1.688|1 11/16"},
         {"1.75", "1 3/4|1 3/4|1 3/4|1 3/4"},
         {"1.938", "1.95|1.95|1.938|1 15/16"},
         {"1.125", "1.1|1.1|1 1/8|1 1/8"},
         {"1.19", "1.1|1.1|1.19|1 3/16"},
         {".7", " 3/4| 3/4| 3/4| 3/4"}});
    EXPECT_EQ(DecimalSizeToFraction("1.50", false, Eighth), "1.5");
    ExpectGives(In(Quarter, VarToQuarterText), {{"-05.2", "-5.25"}, {".04", "0"}, {"", "0"}});
}

TEST(Inches, TheModeIsNamedAsTheOptionsShowIt) {
    EXPECT_STREQ(FractionModeName(Half), "Half");
    EXPECT_STREQ(FractionModeName(Quarter), "Quarter");
    EXPECT_STREQ(FractionModeName(Eighth), "Eigth");
    EXPECT_STREQ(FractionModeName(Sixteenth), "Sixteenth");
    EXPECT_EQ(FractionModeOf(3), Sixteenth);
    EXPECT_EQ(FractionModeOf(4), Half);
}

TEST(Inches, SplitIntoFeetAndInches) {
    ExpectGives([](const QString& x) { return InchesToFeetInchesText(x.toFloat(), Quarter); }, {{"66.5", "5-6.5"},
                                                                                                {"11.5", "0-11.5"},
                                                                                                {"23.999", "2-0"},
                                                                                                {"23.9", "2-0"},
                                                                                                {"252", "21-0"},
                                                                                                {"12.25", "1-0.25"}});
    ExpectGives<double>(FeetInchesTextToInches, {{" 5-6.5", 66.5}, {"5-6 1/2", 66.5}, {"66.2", 66.2}, {"", 0}});
    ExpectGives<double>(FeetInchesTextToInches2,
                        {{"5.2", 5.25}, {"1-0.7", 12.75}, {"5.5", 5.5}, {"6", 6}, {"12", 12}, {"5.12", 5.12F}});
    EXPECT_EQ(InchesToWholeFeet(23.999F), 2);
    EXPECT_EQ(InchesRemainder(23.999F), 0) << "those inches went into the feet";
    EXPECT_FLOAT_EQ(InchesRemainder(66.5F), 6.5F);
    EXPECT_EQ(FeetInchesToFeet("5-14"), 6);
    EXPECT_EQ(FeetInchesTextToInchText("5-14.5", Half), "2.5");
    EXPECT_EQ(VarIntWithSuffix(5, ".5"), "5-0.5");
    EXPECT_EQ(VarIntWithSuffix(12, ""), "12");
    EXPECT_EQ(VarIntWithSuffix({}, " "), "0");
    EXPECT_EQ(CloseNippleLength({}, "CLO", Half), 2);
    EXPECT_THROW(InchesToWholeFeet(1e12F), RangeError);
}

TEST(Inches, NoLengthDriftsOnItsWayThroughTheStoredTexts) {
    for (const auto& [mode, steps] : {std::pair{Quarter, 4}, {Eighth, 8}, {Sixteenth, 16}}) {
        for (int step = 0; step <= 42 * 12 * steps; ++step) {
            const float inches = static_cast<float>(step) / steps;
            const QString inchText = InchTextToFraction(InchesToText(InchesRemainder(inches), mode), mode);
            ASSERT_NEAR(CloseNippleLength(InchesToWholeFeet(inches), inchText, mode), inches, 0.006) << steps;
            const QString typed = QString("%1 %2/%3").arg(step / steps % 12).arg(step % steps).arg(steps);
            ASSERT_NEAR(CloseNippleLength(InchesToWholeFeet(inches), typed, mode), inches, 0.006) << steps;
            ASSERT_NEAR(FeetInchesTextToInches2(InchesToFeetInchesText(inches, mode)), inches, 0.006) << steps;
        }
    }
}

TEST(Inches, BecomeMillimetresAndBack) {
    EXPECT_EQ(InchesToMmText(8.5, Quarter), "215");
    EXPECT_EQ(InchesToMmText(8.5, Sixteenth), "216");
    EXPECT_EQ(InchesToMmText(5, Sixteenth), "127");
    EXPECT_EQ(VarFeetInchesToMmText(21, "", Half), "6400");
    EXPECT_EQ(MmToFeet("304"), 1);
    EXPECT_EQ(MmToInchRemainderText("304", Quarter), "0");
    EXPECT_EQ(MmToInchRemainderText("1690", Quarter), "6.5");
    EXPECT_EQ(MmToInchText(215, Quarter), "8.5");
}

TEST(PipeSizes, EveryNominalSizeSurvivesTheTripToMetric) {
    for (const FractionMode mode : kModes) {
        for (const QString& size :
             QString(".1 .2 .38 .5 .6 .7 .88 1 1.2 1.5 1.7 2 2.5 2.7 3 3.5 4 4.5 5 6 8 10 BULL").split(' '))
            EXPECT_EQ(VarMetricSizeToInch(VarInchSizeToMetric(size, mode), mode), size);
    }
    const QStringList table = QString(
                                  ".1 3 .2 5 .38 10 .5 12 .6 15 .7 20 .88 22 1 25 1.2 32 1.5 40 1.7 45 2 50 2.5 65 "
                                  "2.7 70 3 75 3.5 90 4 100 4.5 115 5 125 6 150 8 200 10 250")
                                  .split(' ');
    for (qsizetype row = 0; row < table.size(); row += 2) {
        EXPECT_EQ(VarInchSizeToMetric(table[row], Half), table[row + 1]);
        EXPECT_EQ(VarMetricSizeToInch(table[row + 1], Half), table[row]);
    }
    ExpectGives(In(Half, VarInchSizeToMetric),
                {{".5", "12"}, {"0.50", "12"}, {"1.2", "32"}, {"3", "75"}, {"12", "300"}, {"14", "360"}, {"0", ""}});
    ExpectGives(In(Half, VarMetricSizeToInch), {{"30", "1.2"}, {"51", "2"}, {"300", "11.75"}, {"0", ""}});
}

TEST(PipeSizes, AreFractionsBelowAnInch) {
    ExpectGives(In(Half, SizeTextUsualForm),
                {{".38", "3/8"},  {".7", "3/4"},  {".1", "1/8"},    {".125", "1/8"},  {".2", "1/4"},
                 {".375", "3/8"}, {".5", "1/2"},  {".625", "5/8"},  {".75", "3/4"},   {".88", "7/8"},
                 {"1.5", "1.5"},  {"3/4", "3/4"}, {"0.25", "1/4"},  {"3/32", "3/32"}, {".9", ".9"},
                 {"", "0"},       {"2.0", "2"},   {"1 1/2", "1.5"}, {"1-1/2", "1.5"}, {"BULL", "BULL"}});
    ExpectGives(FractionToDecimalText, {{"1/16", ".063"},
                                        {"1/8", ".125"},
                                        {"1/4", ".2"},
                                        {"3/32", ".09"},
                                        {"5/16", ".31"},
                                        {"3/8", ".38"},
                                        {"1/2", ".5"},
                                        {"5/8", ".6"},
                                        {"7/8", ".88"},
                                        {" 3/4", ".7"},
                                        {"17/32", ".53"},
                                        {"9/16", "0.56"},
                                        {"1 1/2", "1.50"},
                                        {" 2 ", "2"}});
}

TEST(Conversions, NoTextCrashesThemOrGivesANumberThatIsNone) {
    const auto mayRefuse = [](auto convert) {
        try {
            convert();
        } catch (const RangeError&) {
        } catch (const ConversionError&) {
        }
    };
    int turn = 0;
    for (const QString& text : AwkwardTexts(4000)) {
        SCOPED_TRACE(text.toStdString());
        const FractionMode mode = kModes[turn++ % 4];
        for (const auto read : {StrToFloatLoose, HHMMToHours, TimeTextToHours, FeetInchesTextToInches})
            ASSERT_TRUE(std::isfinite(read(text)));
        ASSERT_TRUE(std::isfinite(VarToFloatParsed(text) + VarToDateDef(text).days + VarRoundTo2(text)));
        for (const auto write : {VarToWholeText, VarToGroupedDigits, VarToFloat1Text, VarToCurrencyText, VarToHalfText,
                                 VarToDateStr, VarToYYYYMMDDNum, VarToMonthDay, VarToHHNN, VarToHHNNSS})
            write(text);
        for (const auto write : {InchTextToFraction, SizeTextUsualForm, FeetInchesTextToInchText})
            write(text, mode);
        for (const auto write : {VarToQuarterText, VarInchSizeToMetric, VarMetricSizeToInch})
            write(text, mode);
        for (const auto write : {LengthTextNormalize, FractionToDecimalText, DateTextToShort})
            write(text);
        LimitDecimals4(text, true);
        TrimDecimalText(text, true);
        DecimalSizeToFraction(text, true, mode);
        VersionNumberToText(VersionTextToNumber(text));
        HoursToHHMM(FeetInchesTextToInches2(text));
        mayRefuse([&] { VarToDateLoose(text, {2024, 8, 20}); });
        mayRefuse([&] { VarToFixedDecimalsText(text, 2); });
        mayRefuse([&] { VarToHalfTenthText(text); });
        mayRefuse([&] { VarFeetInchesToMmText(text, text, mode); });
        mayRefuse([&] { MmToInchRemainderText(text, mode); });
        mayRefuse([&] { FeetInchesToFeet(text); });
        ASSERT_TRUE(std::isfinite(VarToTimeValue(text).days + VarToTimeOfDay(text) + DateDiffHours(text, text) +
                                  VarRoundTo(text, 3) + FeetInchesToInchRemainder(text)));
        VarIsBlankDate(text);
        VarToYYYYMMDD(text);
        VarToIntParsed(text);
        VarMaxText(text, text);
        for (const auto write : {ExpandInchDecimals, InchTextNormalize})
            write(text, mode);
        for (const auto write : {VarInchesToFractionText, VarInchesToFractionText2, VarToSignedTrimmedText})
            write(text, mode);
        for (const auto write : {TrimDecimalZeros, TrimLeadingZeros})
            write(text);
        for (const auto write : {VarDropPointZero, VarToLeadingZeroText, VarTrimLeadingZeros})
            write(text);
        mayRefuse([&] { MmToFeet(text); });
        mayRefuse([&] { VarCeilToInchText(text, mode); });
    }
}

}  // namespace
}  // namespace korvel
