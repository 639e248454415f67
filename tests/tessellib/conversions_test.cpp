/*
 * Pins down, value by value, how loosely written input becomes numbers, dates and text. Several
 * functions look alike but differ in how they round, what they do with a sign and whether bad
 * input gives a default or throws, and the tables record those differences. Each pair in a table
 * is an input and the exact result expected for it. Functions that need the current day are given
 * a fixed one, so results do not change with the calendar.
 */
#include "kit/text_cases.h"
#include "platform/db/errors.h"
#include "tessellib/dates.h"
#include "tessellib/numbers.h"
#include "tessellib/range_error.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Stands in for the current day, so a date written without a year falls in 2024.
const QDate kToday(2024, 8, 20);
const DateTime kJune5 = DateTimeOf(QDate(2009, 6, 5));

TEST(Values, NullAndJunkGiveTheDefaults) {
    for (const Value& value : {Value(), Value("abc")}) {
        EXPECT_EQ(VarToIntDef(value), 0);
        EXPECT_EQ(VarToFloatDef(value), 0);
        EXPECT_FALSE(VarToBoolDef(value));
        EXPECT_EQ(VarToIntStr(value), "0");
        EXPECT_EQ(VarToWholeText(value), "0");
        EXPECT_TRUE(VarIsBlankDate(value));
        EXPECT_EQ(VarToHHNNSS(value), "");
    }
    // Null and junk part ways here: null still gives 0, but text that is no number throws. The
    // OrEmpty form gives empty text for zero, even when it is written 0.0.
    EXPECT_EQ(VarToNumText({}), "0");
    EXPECT_EQ(VarToNumTextOrEmpty("0.0"), "");
    EXPECT_THROW(VarToNumText("abc"), ConversionError);
    EXPECT_THROW(VarStrFrom({}, 1), ConversionError);
}

TEST(Values, AreWrittenAsText) {
    // The space after \x01 also ends the escape; without it the digits 12 would be read as part of
    // the character code. Control characters are trimmed along with blanks.
    EXPECT_EQ(VarToStrTrim("\x01 12\t"), "12");
    // A float is widened before it is written, so 0.1F shows its own error at 15 significant
    // digits.
    EXPECT_EQ(VarToStrTrim(0.1F), "0.100000001490116");
    EXPECT_EQ(VarToStrTrim(0.00001), "1E-5");
    // A value on day 0 is written as a time alone, with no date.
    EXPECT_EQ(VarToStrTrim(DateTime{0}), "12:00:00 AM");
    EXPECT_EQ(VarToStrTrim(DateTime{0.5}), "12:00:00 PM");
    EXPECT_EQ(VarToStrRaw(" 12 "), " 12 ");
    // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    EXPECT_EQ(VarToIntDef(2.5), 2);
    EXPECT_EQ(VarToIntDef(3.5), 4);
    EXPECT_EQ(VarFirstLine(" Mill St \r\nBay 4"), "Mill St");
    EXPECT_EQ(VarToNumTextOrEmpty2(2.5), "2");
    EXPECT_EQ(VarToWholeText(1234.5), "1,234");
    // Halves go toward zero here. Rounding to even would give -1,234,568, while 999.999 is past
    // the half and still goes up to 1,000.
    EXPECT_EQ(VarToWholeText(-1234567.5), "-1,234,567");
    EXPECT_EQ(VarToWholeText(999.999), "1,000");
    // Groups of four are counted from the left, so a ninth digit stands alone at the end.
    ExpectGives(VarToGroupedDigits, {{"12345678", "1234 5678"}, {"123456789", "1234 5678 9"}});
}

// The leading number counts and the rest is dropped, so "12.7" gives 12 and not 13. A plus sign is
// not accepted. A number outside the 32-bit range gives 0 and is not clipped: 2147483648 is one
// too many, while -2147483648 just fits.
TEST(Values, ReadWhatShopStaffType) {
    // clang-format off
    ExpectGives<int>(VarToIntParsed, {
        {"12.7", 12}, {" -3 ft", -3}, {"12abc", 12}, {"-x", 0}, {"abc", 0}, {"+4", 0}, {"", 0},
        {"99999999999", 0}, {"2147483648", 0}, {"-2147483648", -2147483648}});
    // The result stays text, so 12345678901 keeps all its digits although it would not fit an int.
    ExpectGives<QString>([](const QString& text) { return TextToWholeNumberText(text); }, {
        {" 00123abc", "123"}, {"12345678901.5", "12345678901"}, {"-42", "-42"}, {"-0", "0"}, {"000", "0"},
        {"", "0"}, {"C77", "0"}, {"-", "0"}});
    // A whole number and its fraction are joined by a space: "12 3/16" gives 12.1875. The sign
    // covers both parts, even when the whole part is zero, so "-0 1/2" gives -0.5. A missing or
    // zero denominator drops the fraction and keeps the number before it: "5/0" gives 5 and "3
    // 1/0" gives 3. Exponents are not read in text, so "1E-5" gives 1.
    ExpectGives<double>(VarToFloatParsed, {
        {"12.5abc", 12.5}, {"1.2.3", 1.2}, {"5-3", 5}, {"-5", -5}, {".5", 0.5}, {".25", 0.25}, {"-.5", -0.5},
        {"1E-5", 1}, {"abc", 0}, {".", 0}, {"", 0}, {"11/16", 0.6875}, {"12 3/16", 12.1875},
        {"3/4", 0.75}, {"1.5/2", 0.5}, {"1-3/4", 0.25}, {"5/", 5}, {"5/0", 5}, {"12/30/1899", 12}, {"8/1234/5", 8.0 / 123},
        {"1 1/2", 1.5}, {"12 11/16", 12.6875}, {"-1 1/2", -1.5}, {"-0 1/2", -0.5}, {"3 1/0", 3}});
    // clang-format on
}

TEST(Values, RoundingResidueIsNotReadAsAnInch) {
    // A value that is already a number must not go through its text form. Text reading stops at
    // the E, so the tiny residue of a subtraction would come back as a 5.
    EXPECT_EQ(VarToFloatParsed(5.5e-17), 5.5e-17);
    EXPECT_EQ(VarToIntParsed(5.5e-17), 0);
    // Rounded and not cut, as cutting would turn a 3 with a tiny error into 2.
    EXPECT_EQ(VarToIntParsed(2.9999999999999996), 3);
}

TEST(Numbers, RoundHalvesToEvenWithANudge) {
    // Zero stays exactly zero, without the small amount added to the other results.
    EXPECT_EQ(RoundDecimals(2, 0), 0);
    // After rounding, a small amount is added: 0.00001 at two decimals and 0.001 at none. 0.125
    // goes to the even 0.12 and becomes 0.12001. The amount is added to negative numbers as well,
    // which moves them toward zero: -1.234 gives -1.22999.
    const struct {
        int decimals;
        double x, rounded;
    } cases[] = {{2, 1.234, 1.23001}, {2, 0.125, 0.12001},   {2, 0.05, 0.05001},
                 {0, 2.5, 2.001},     {2, -1.234, -1.22999}, {2, -0.123, -0.11999}};
    for (const auto& [decimals, x, rounded] : cases)
        EXPECT_DOUBLE_EQ(RoundDecimals(decimals, x), rounded) << decimals << " decimals of " << x;
    ExpectGives<int>([](const Value& x) { return RoundToInt(x.ToDouble()); }, {{"2.5", 2}, {"2.51", 3}, {"-2.6", -3}});
    // 22.5 lies midway between 20 and 25 and goes to 20, the even multiple of five.
    ExpectGives<int>([](const QString& x) { return RoundToFiveInt(x.toFloat()); },
                     {{"17", 15}, {"18", 20}, {"22.4", 20}, {"22.5", 20}, {"23", 25}});
    // Three thousand million is beyond a 32-bit int, so these throw and do not wrap around.
    EXPECT_THROW(RoundToInt(3e9), RangeError);
    EXPECT_THROW(CeilToInt(-3e9F), RangeError);
}

TEST(Numbers, RoundToHalvesAndTenths) {
    // The results fit rounding to a tenth first and then going up to the next half. 1.51 becomes
    // 1.5 and stays, 1.6 goes up to 2, and 0.01 becomes 0.
    ExpectGives<double>([](const QString& x) { return RoundToHalfTenth(x.toFloat()); }, {{"0", 0},
                                                                                         {"0.01", 0},
                                                                                         {"0.1", 0.5},
                                                                                         {"1.23", 1.5},
                                                                                         {"1.5", 1.5},
                                                                                         {"1.51", 1.5},
                                                                                         {"1.6", 2},
                                                                                         {"2.1", 2.5},
                                                                                         {"1.99", 2}});
    ExpectGives<float>([](const QString& x) { return CeilToTenth(x.toFloat()); },
                       {{"1.23", 1.3F}, {"1.2", 1.2F}, {"1.3", 1.3F}, {"1.201", 1.2F}, {"-1.23", -1.1F}});
    // This one goes to the nearest half, so 5.7 comes down to 5.5. The midway 5.25 goes up.
    ExpectGives(
        VarToHalfText,
        {{"5.2", "5"}, {"5.25", "5.5"}, {"5.3", "5.5"}, {"5.7", "5.5"}, {"5.8", "6"}, {"-5.8", "-6"}, {"", "0"}});
    // Goes up to the next half like RoundToHalfTenth, but leaves negative numbers as they are and
    // passes a word through trimmed. A mixed fraction is neither, and throws.
    ExpectGives(VarToHalfTenthText, {{"5.1", "5.5"}, {"5.6", "6"}, {" CLO ", "CLO"}, {"-2.1", "-2.1"}});
    EXPECT_THROW(VarToHalfTenthText("5 1/2"), ConversionError);
}

TEST(Numbers, AreWrittenWithFixedDecimals) {
    // 1.005 and 1.015 are held in binary slightly below what is written, so both come down. A
    // negative number that rounds to zero keeps its sign here, but loses it in RoundTo2Text below.
    ExpectGives([](const Value& x) { return FloatToTextDecimals(2, x.ToDouble()); },
                {{"1.005", "1.00"}, {"1.015", "1.01"}, {"7", "7.00"}, {"0.004", "0.00"}, {"-0.0001", "-0.00"}});
    ExpectGives([](const Value& x) { return FloatToTextDecimals(0, x.ToDouble()); },
                {{"2.5", "2"}, {"3.5", "4"}, {"0", "0"}});
    // 5.125 is held exactly, so it is a true half and goes to the even 5.12.
    ExpectGives([](const QString& x) { return RoundTo2Text(x.toFloat()); },
                {{"5", "5.00"}, {"5.5", "5.50"}, {"1.005", "1.00"}, {"5.125", "5.12"}, {"-0.001", "0.00"}});
    // Halves go up here, and a value that rounds to nothing is written as 0 and not as 0.0.
    ExpectGives(VarToFloat1Text, {{"2.25", "2.3"}, {"2.24", "2.2"}, {"2", "2.0"}, {"0.0005", "0"}});
    // Digits past the second decimal are cut, not rounded: 3.459 gives 3.45.
    ExpectGives([](const Value& x) { return VarToFixedDecimalsText(x, 2); },
                {{"3", "3.00"}, {"3.459", "3.45"}, {"2.5e-9", "0.00"}});
    // Unlike FloatToTextDecimals, 1.005 goes up to $1.01. Negative amounts are put in brackets.
    ExpectGives(VarToCurrencyText, {{"1234.5", "$1,234.50"}, {"1.005", "$1.01"}, {"-123", "($123.00)"}, {"", "$0.00"}});
    EXPECT_EQ(VarTo2DecimalsPadded(3.1, 6), "  3.10");
}

TEST(Numbers, TextsAreTidied) {
    // The second argument decides what zero becomes: empty text when true, "0" when false.
    ExpectGives([](const QString& x) { return TrimDecimalText(x, true); },
                {{"10.50", "10.5"}, {"10.0", "10"}, {"3.456", "3.46"}, {"0.0", ""}});
    EXPECT_EQ(TrimDecimalText("10.0", false), "10");
    EXPECT_EQ(TrimDecimalText("0.0", false), "0");
    ExpectGives(TrimDecimalZeros, {{" 5.500", "5.5"}, {"5.000", "5"}, {"100", "100"}});
    ExpectGives(TrimLeadingZeros, {{"007", "7"}, {"000", "0"}});
    // Besides rounding to four decimals, a 99 in the third and fourth place is rounded away:
    // 2.1299 gives 2.13. A 99 in the first two places stays, as in 2.99.
    ExpectGives([](const QString& x) { return LimitDecimals4(x, false); }, {{"1.23456", "1.2346"},
                                                                            {"2.129901", "2.13"},
                                                                            {"2.1299", "2.13"},
                                                                            {"1.0099", "1.01"},
                                                                            {"1.9999", "2"},
                                                                            {"2.99000001", "2.99"},
                                                                            {"100", "100"},
                                                                            {"5.00", "5"},
                                                                            {"1.5E-10", "0"}});
    // Larger lengths keep fewer decimals: one for 123.456, two for 12.346 and 1.234, four for
    // 0.00345.
    ExpectGives(LengthTextNormalize,
                {{"123.456", "123.5"}, {"12.346", "12.35"}, {"1.234", "1.23"}, {"0.00345", "0.0034"}, {"7.0", "7"}});
    // The first point and a leading minus are kept, and later ones are dropped.
    ExpectGives(VarTrimLeadingZeros, {{"007", "7"}, {"000", "0"}, {"0.5.1", ".51"}, {"5-3", "53"}, {"-5-3", "-53"}});
    // Compared as numbers but returned as text. Equal values give the first one as it was written,
    // and " 10" beats "9" although it sorts lower as text.
    EXPECT_EQ(VarMaxText("1.50", "1 1/2"), "1.50");
    EXPECT_EQ(VarMaxText("9", " 10"), "10");
}

TEST(Numbers, LooseReadingKeepsOnlyDigitsPointsAndSlashes) {
    // A plain number gets 0.00001 added, but a fraction does not. The minus is dropped, so "-4"
    // gives 4.00001, and a dash between a whole number and a fraction works like a space. "11/2"
    // is eleven halves, not one and a half.
    ExpectGives<double>(StrToFloatLoose, {{"1.25", 1.25001},
                                          {"-4", 4.00001},
                                          {"abc", 0},
                                          {"3/32", 0.09375},
                                          {"-3/4\"", 0.75},
                                          {"1 1/2", 1.5},
                                          {"1-1/2", 1.5},
                                          {"11/2", 5.5},
                                          {"1/0", 0}});
}

TEST(Numbers, VersionsBecomeNumbersAndBack) {
    ExpectGives<int>(VersionTextToNumber, {{"5.1.2.3", 5010203},
                                           {"v5.1.2", 50102},
                                           {"5.1.0", 50100},
                                           {"5.1", 5},
                                           {"5", 0},
                                           {"4.2.0.0", 40200},
                                           {"5.1.2.3.4", 5010203}});
    ExpectGives([](const QString& x) { return VersionNumberToText(x.toInt()); }, {{"40200", "4.2.0"},
                                                                                  {"4020017", "4.2.0.17"},
                                                                                  {"50102", "5.1.2"},
                                                                                  {"5010203", "5.1.2.3"},
                                                                                  {"5010200", "5.1.2"}});
    EXPECT_EQ(VersionNumberToText(VersionTextToNumber("4.2.0.17")), "4.2.0.17");
}

TEST(Dates, ATimeWithoutADateIsBlank) {
    for (const Value& value :
         {Value(), Value("12:00:00 AM"), Value("12:00:00 PM"), Value(DateTime{0}), Value(DateTime{0.5})})
        EXPECT_EQ(VarToDateDef(value), kNoDate);
    // Day 1 still counts as blank, and 1/1/1900, day 2, is the first real date.
    EXPECT_TRUE(VarIsBlankDate(DateTimeOf(QDate(1899, 12, 31))));
    EXPECT_FALSE(VarIsBlankDate("1/1/1900"));
    EXPECT_EQ(VarToDateStr({}), "0/0/0000");
    EXPECT_EQ(VarToYYYYMMDD({}), 0);
    EXPECT_EQ(VarToYYYYMMDDNum({}), "0");
    EXPECT_EQ(VarToMonthDay({}), "");
    // Noon without a date counts as blank, so its time is not written either.
    EXPECT_EQ(VarToHHNN(0.5), "0000");
    EXPECT_EQ(DateDiffHours(kJune5, {}), 0);
    for (const char* text : {"", "12/30/1899 12:00:00 AM", "-700000", "12:00:00 on the dot"})
        EXPECT_EQ(VarToTimeValue(text).days, 0) << text;
}

TEST(Dates, AreReadAndWrittenMonthFirst) {
    const QString text = "6/5/2009 2:05:09 PM";
    const DateTime moment = VarToDateDef(text);
    EXPECT_EQ(kJune5.days, 39969);
    EXPECT_EQ(VarToDateDef(kJune5), kJune5);
    // Times are fractions of a day and not exact in binary. The tolerance of 1e-9 days is under a
    // tenth of a millisecond.
    EXPECT_NEAR(moment.days, DateTimeOf(QDateTime({2009, 6, 5}, {14, 5, 9})).days, 1e-9);
    EXPECT_EQ(VarToDateStr(moment), "6/5/2009");
    EXPECT_EQ(VarToYYYYMMDD(moment), 20090605);
    EXPECT_EQ(VarToMonthDay(moment), "6/5");
    EXPECT_EQ(VarToHHNNSS(moment), "14:05:09");
    EXPECT_EQ(VarToHHNN(moment), "1405");
    EXPECT_EQ(DateTextToShort(text), "06/05/09 14:05");
    EXPECT_EQ(DateDiffHours("6/6/2009", kJune5), 24);

    const QDateTime utc({2009, 6, 5}, {23, 30}, Qt::UTC);
    // The expected value is worked out with the machine's own time zone, so the test holds in any
    // zone. A blank date is not shifted.
    EXPECT_EQ(UtcToLocalDateTime(DateTimeOf(utc)), DateTimeOf(utc.toLocalTime()));
    EXPECT_EQ(UtcToLocalDateTime(kNoDate), kNoDate);
}

TEST(Dates, LooseReadingTakesWhatCustomersWrite) {
    const auto read = [](const QString& text) { return VarToDateStr(VarToDateLoose(text, kToday)); };
    for (const char* text :
         {"6/5/2009 noon", "6-5-09", "6.5.2009", "060509", "June 5 2009", "5 June 2009", "June 05, 2009"})
        EXPECT_EQ(read(text), "6/5/2009") << text;
    // A missing year is taken from the given day. Two-digit years fall within about fifty years of
    // 2024: 73 gives 2073, but 74 gives 1974. Words that are no date give the given day, and so
    // does 2/30/2009.
    ExpectGives(read, {{"6/5", "6/5/2024"},
                       {"May 15", "5/15/2024"},
                       {"1/2/73", "1/2/2073"},
                       {"1/2/74", "1/2/1974"},
                       {"ASAP", "8/20/2024"},
                       {"URGENT", "8/20/2024"},
                       {"2/30/2009", "8/20/2024"}});
    EXPECT_EQ(VarToDateLoose({}, kToday).days, 0);
    // Month 13 in a six-digit date throws and does not fall back to the given day; June 31 with
    // the month spelled out does the same.
    EXPECT_THROW(read("133109"), ConversionError);
    EXPECT_THROW(read("June 31 2009"), ConversionError);
}

TEST(Dates, ClockTimesBecomeHoursAndBack) {
    // The result is a fraction of a day: 1:30 PM is 13.5 / 24 = 0.5625. Without AM or PM the text
    // gives 0.
    ExpectGives<double>(VarToTimeOfDay, {{"1:30:00 PM", 0.5625},
                                         {"12:30:00 PM", 12.5 / 24},
                                         {"12:30:00 AM", 0.5 / 24},
                                         {"1:00:00 PM", 13.0 / 24},
                                         {"12:00:00 am", 0},
                                         {"1:30", 0}});
    // Digits after the colon are minutes, so "1:6" is 1 + 6/60 = 1.1, while "1.5" has no colon and
    // is already in hours.
    ExpectGives<double>(HHMMToHours, {{"12:30 AM", 0.5},
                                      {"12:00 AM", 0},
                                      {"12:00 PM", 12},
                                      {"2:15 PM", 14.25},
                                      {"14:30", 14.5},
                                      {"1:6", 1.1},
                                      {"1:5", 1 + 5 / 60.0},
                                      {"1.5", 1.5}});
    // Seconds count too: 30 minutes and 36 seconds are 0.5 + 0.01 hours, giving 13.51.
    ExpectGives<double>(TimeTextToHours, {{"13:30:36", 13.51},
                                          {"1:30:36 PM", 13.51},
                                          {"13:05:30", 13 + 5.5 / 60},
                                          {"1:05:30 PM", 13 + 5.5 / 60},
                                          {"2:15", 2.25}});
    // Minutes are rounded before the hours are split off, so 0.9999 hours, or 59.994 minutes,
    // gives 1:00 and not 0:60. The minus is kept even when the hour is 0.
    ExpectGives([](const QString& x) { return HoursToHHMM(x.toFloat()); }, {{"0", "0:00"},
                                                                            {"0.1", "0:06"},
                                                                            {"1.5", "1:30"},
                                                                            {"2", "2:00"},
                                                                            {"0.9999", "1:00"},
                                                                            {"1.999", "2:00"},
                                                                            {"1.0001", "1:00"},
                                                                            {"1234.5", "1,234:30"},
                                                                            {"-1.5", "-1:30"},
                                                                            {"-0.1", "-0:06"}});
}

}  // namespace
}  // namespace korvel
