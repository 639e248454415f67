/*
 * Pins down how pipe sizes are turned into texts, weights and spacings, and how labels are sorted,
 * stepped and coded. Most cases are tables of input and expected text run through a single
 * function, so a changed width, blank or rounding shows at once. Only the outlet codes keep state:
 * a NapCode gathers digits, lines and warnings over several calls. The last test feeds awkward
 * texts to the label functions and checks that results keep their width.
 */
#include "core/label_codes.h"
#include "core/label_texts.h"
#include "core/sizes.h"
#include "kit/text_cases.h"
#include "tessellib/range_error.h"

namespace korvel {
namespace {

TEST(Sizes, ShowFractionsAboveAnInchOnlyWhenAsked) {
    const auto threeForms = [](const QString& size) {
        return DecimalSizeToNominal(size, false) + "|" + DecimalSizeToNominal(size, true) + "|" +
               DecimalSizeToNominalBlank(size);
    };
    // Sizes are cut to short forms: .2 means 1/4, .7 means 3/4 and 1.2 means 1-1/4. Below an inch
    // the fraction is shown in all three forms, above it in the last two. Sizes such as 1.7 and
    // 12.5 have no fraction here and pass unchanged.
    ExpectGives(threeForms, {{".2", "1/4|1/4|1/4"},
                             {".38", "3/8|3/8|3/8"},
                             {" .5", "1/2|1/2|1/2"},
                             {".7", "3/4|3/4|3/4"},
                             {"1.2", "1.2|1-1/4|1 1/4"},
                             {"1.5", "1.5|1-1/2|1 1/2"},
                             {"2.5", "2.5|2-1/2|2 1/2"},
                             {"3.5", "3.5|3-1/2|3 1/2"},
                             {"12.5", "12.5|12.5|12.5"},
                             {"1.7", "1.7|1.7|1.7"},
                             {"6", "6|6|6"}});
    // Both 2.25 and the short 2.7 become fractions, while 2.1 stays decimal. Values within a
    // thousandth of a whole number become that number, so 2.9995 gives 3.
    ExpectGives([](const Value& x) { return FloatToSizeText(x.ToDouble()); }, {{"2.25", "2 1/4"},
                                                                               {"2.7", "2 3/4"},
                                                                               {"3", "3"},
                                                                               {"2.9995", "3"},
                                                                               {"0.0005", "0"},
                                                                               {"2.1", "2.1"},
                                                                               {"0.38", "0.38"}});
    // 2.25 is exact in binary, so rounding halves to even would give 2.2. The half must go up, and
    // a tiny negative value must not leave a minus sign.
    EXPECT_EQ(FloatToText1(2.25), "2.3");
    EXPECT_EQ(FloatToText1(-0.0005), "0");
    // A single zero goes, so "005" keeps its second one.
    ExpectGives(StripLeadingZero, {{"0.5", ".5"}, {"005", "05"}, {"5", "5"}});
}

TEST(Sizes, DescribeAFitting) {
    // The long form pads a size to three characters before the x, so that columns line up, and the
    // short form does not.
    EXPECT_EQ(PipeDescription("2", "1", {}, {}), "2   x 1");
    EXPECT_EQ(PipeDescriptionShort("2", "1", {}, {}), "2 x 1");
    EXPECT_EQ(PipeDescription("4", "4", "2", {}), "4   x 4   x 2");
    EXPECT_EQ(PipeDescriptionShort("4", "4", "2", {}), "4 x 4 x 2");
    // A second size of "0" is not printed but leaves a gap, so the third size cannot be taken for
    // the second.
    EXPECT_EQ(PipeDescriptionShort("4", "0", ".2", "BULL"), "4    x .2");
    EXPECT_EQ(ItemDescriptionShort("1.2", ".5", "", "", false), "1.2 x .5");
    EXPECT_EQ(ItemDescriptionShort("1.2", ".5", "", "", true), "1 1/4 x 1/2");
    EXPECT_EQ(ItemDescriptionInches("1.2", ".5", "", ""), "1 1/4 x 1/2\" ");
    // Without sizes the inch mark is left out too, and the text is empty.
    EXPECT_EQ(ItemDescriptionInches({}, {}, {}, {}), "");
    EXPECT_EQ(SizePairText("2", "1", false), "2   x");
    EXPECT_EQ(SizePairText(".5", "1", false), "1/2 x");
    // CLO is not a size, so no x follows the first one.
    EXPECT_EQ(SizePairText(".5", "CLO", false), "1/2");
}

TEST(Sizes, DecideRodsWeldsAndNipples) {
    // The sizes are in rising order, so each must lead to its neighbour. The last one, 12, has no
    // successor, and 3.5 is not in the row: both give an empty text.
    const QStringList sizes = QString(".2 .38 .5 .7 1 1.2 1.5 2 2.5 3 4 5 6 8 10 12").split(' ');
    for (qsizetype next = 1; next < sizes.size(); ++next)
        EXPECT_EQ(NextLargerPipeSize(sizes[next - 1]), sizes[next]);
    ExpectGives(NextLargerPipeSize, {{"12", ""}, {"3.5", ""}, {"", ""}});
    // The two functions draw their limits differently: a .5 rod comes with pipe size 8 in the
    // first and with size 3 in the second.
    ExpectGives(HangerRodSizeForPipe, {{"4", ".38"}, {"8", ".5"}, {"10", ".6"}});
    ExpectGives(HangerRodSizeForPipe2, {{"2", ".38"}, {"3", ".5"}, {"5", ".6"}, {"6", ".7"}});
    // The weight is worked out from the length in inches: 120 / 12 * 0.53 = 5.3. The last argument
    // is a weight already given: 0.3 is replaced at 120 inches but kept at 60 and 71, and 1.7 is
    // kept even at 120. With 0 given, the weight is worked out even for 10 inches.
    EXPECT_DOUBLE_EQ(ThreadedRodWeight(".5", 120, 0.3F), 5.3);
    EXPECT_DOUBLE_EQ(ThreadedRodWeight(".38", 10, 0), 0.25);
    EXPECT_DOUBLE_EQ(ThreadedRodWeight(".5", 60, 0.3F), 0.3F);
    const std::pair<const char*, double> perFoot[] = {{".2", 0.12}, {".38", 0.3},  {".5", 0.53}, {".6", 0.84},
                                                      {".7", 1.23}, {".88", 1.68}, {"1", 2.24},  {"1.2", 0}};
    // 120 inches are ten feet, hence ten times the weight per foot. Size 1.2 has no weight and
    // gives 0. The tolerance allows for float arithmetic.
    for (const auto& [rod, weight] : perFoot)
        EXPECT_NEAR(ThreadedRodWeight(rod, 120, 0), 10 * weight, 1e-5) << rod;
    EXPECT_EQ(ThreadedRodWeight(".5", 71, 0.3F), 0.3F);
    EXPECT_EQ(ThreadedRodWeight(".5", 120, 1.7F), 1.7F);
    const std::pair<float, float> spacings[] = {{0.48F, 2.27F},   {0.49F, 2.42F},  {0.69F, 2.525F},  {0.99F, 2.6575F},
                                                {1.19F, 2.83F},   {1.49F, 2.95F},  {1.99F, 3.1875F}, {2.49F, 3.4375F},
                                                {2.99F, 3.75F},   {3.99F, 4.25F},  {4.99F, 4.7815F}, {5.99F, 5.3125F},
                                                {7.99F, 6.3125F}, {9.99F, 7.375F}, {11.99F, 8.375F}, {14.98F, 8.375F}};
    // Compared exactly, so the spacings must stay float values. Neighbouring sizes such as 0.48
    // and 0.49 fall on different sides of a limit.
    for (const auto& [size, spacing] : spacings)
        EXPECT_EQ(WeldSpacingForSize(size, false), spacing) << size;
    EXPECT_EQ(WeldSpacingForSize(4, false), 4.25F);
    // The flag changes the result for the same size, from 4.25 to 6.
    EXPECT_EQ(WeldSpacingForSize(4, true), 6);
    // Size 16 lies beyond the table and follows a formula: 2 + 16 / 1.86, about 10.6.
    EXPECT_FLOAT_EQ(WeldSpacingForSize(16, false), 2 + 16 / 1.86F);
    // After the 0 the lengths run from 2 to 48 in steps of a half, which makes 93 + 1 = 94. Index
    // 8 is therefore 2 + 7 * 0.5 = 5.5.
    EXPECT_EQ(NippleLengthTable().size(), 94);
    EXPECT_EQ(NippleLengthTable().mid(0, 3), (QStringList{"0", "2", "2.5"}));
    EXPECT_EQ(NippleLengthTable().mid(8, 2), (QStringList{"5.5", "6"}));
    EXPECT_EQ(NippleLengthTable().last(), "48");
}

TEST(Labels, SortKeysAreThoseThatJobsHaveStored) {
    // Numbers are padded with zeros so that comparing texts gives number order: 00002 comes before
    // 00010. The letters fill fourteen places, so the blanks are part of the key. A longer number
    // keeps its last five digits: 1234567 sorts as 34567.
    ExpectGives([](const QString& label) { return LabelSortKey(label, false); },
                {
                    {" ", ""},
                    {"1", "00001.0.              .00000.000001.0"},
                    {"12", "00012.0.              .00000.000012.0"},
                    {"1.2", "00001.0000002.              .00002.000001.0000002"},
                    {"12A5", "00012.0.A             .00005.0002A5.0"},
                    {"A12", "9999999.A             .00012.000012.0"},
                    {"10.10", "00010.0000010.              .00010.000010.0000010"},
                    {"1234567", "34567.0.              .00000.034567.0"},
                });
    // A label that starts with a letter has no leading number. The flag decides what takes its
    // place: 9999999 puts it behind the numbers, 0000000 in front of them.
    EXPECT_EQ(LabelSortKey("A12", true), "0000000.A             .00012.000012.0");
    EXPECT_LT(LabelSortKey("A12", true), LabelSortKey("1", true));
    EXPECT_LT(LabelSortKey("2", false), LabelSortKey("10", false));
    EXPECT_LT(LabelSortKey("10", false), LabelSortKey("100", false));
    EXPECT_LT(LabelSortKey("100", false), LabelSortKey("A12", false));
}

TEST(Labels, StepUpAndDown) {
    const std::pair<QString, QString> neighbours[] = {
        {"99", "100"}, {"A99", "A100"}, {"A-9", "A-10"}, {"7.9", "7.10"}, {"12A", "12B"},   {"A1B2", "A1B3"},
        {"AB", "AC"},  {"A9", "A10"},   {"11", "12"},    {"Z", "AA"},     {"AZ", "BA"},     {"ZZ", "AAA"},
        {"1Z", "2A"},  {"12Z", "13A"},  {"9Z", "10A"},   {"3-Z", "3-AA"}, {"A1B9", "A1C0"}, {"A1A9", "A1B0"}};
    // Each pair must work both ways. A9 grows to A10, but in A1B9 the 9 turns to 0 and the letter
    // steps on, giving A1C0. A Z after a number carries into it, so 12Z gives 13A, while a hyphen
    // stops the carry: 3-Z gives 3-AA.
    for (const auto& [lower, higher] : neighbours) {
        EXPECT_EQ(NextLabel(lower), higher);
        EXPECT_EQ(PreviousLabel(higher), lower);
    }
    // Blanks are trimmed and letters made capitals. Stepping the 14-character label would need 15,
    // so the front is cut and the A is lost. A label that ends in a hyphen has nothing to step and
    // stays.
    ExpectGives(NextLabel,
                {{" a09 ", "A10"}, {"007", "008"}, {"A9999999999999", "10000000000000"}, {"A-", "A-"}, {"", ""}});
    // These do not lead back through NextLabel: A09 loses its zero and gives A8, and the hyphen of
    // -5 is dropped. The last four are already the lowest of their kind and stay as they are.
    ExpectGives(PreviousLabel, {{"A09", "A8"},
                                {"AB", "AA"},
                                {"1", "0"},
                                {"-5", "4"},
                                {"B0", "A9"},
                                {"0", "0"},
                                {"A", "A"},
                                {"A0", "A0"},
                                {"A-0", "A-0"}});
}

TEST(Labels, GroupAndTakeSubNumbersWithinFourteenCharacters) {
    EXPECT_EQ(LabelGroupText(" 12.3", true), "12");
    EXPECT_EQ(LabelGroupText(" 12.3", false), "12.3");
    // The point is left out when the label would pass 14 characters with it: 13 letters, a point
    // and the 2 make 15. The number itself is still added to a label of 14, which then has 15.
    ExpectGives([](const QString& label) { return LabelWithSubNumber(label, 2); },
                {{"12 ", "12.2"}, {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM2"}, {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN2"}});
}

TEST(LabelCodes, CountInQuarters) {
    const auto codes = [](const QString& size) {
        return TagCodeText(3, size) + " " + ItemCodeText(3, size) + " " + ItemCodeTextDecimal(3, size);
    };
    // The fraction is counted in quarters and rounded: .625 is 2.5 quarters and gives 3, .1 gives
    // 0. For 2.9 the count is 4, which is not carried into the whole number: the item code holds
    // 024, the tag shows .99 and the decimal code ends in 0.
    ExpectGives(codes, {{"1.25", "03.01.25D 03011000 030101"},
                        {"4", "03.04.00D 03040000 030400"},
                        {"3.1", "03.03.00D 03030000 030300"},
                        {"10.625", "03.10.75D 03103000 031003"},
                        {"2.9", "03.02.99D 03024000 030200"}});
    EXPECT_EQ(QuarterCode("1.25"), "011");
    EXPECT_EQ(QuarterCode("2.9"), "024");
    EXPECT_EQ(TagNumberText("3.9"), "03.99");
    EXPECT_EQ(PrefixedCode(3, "1.25"), "03011");
    EXPECT_EQ(ItemCodeTextDecimal(5, "1.25"), "050101");
    EXPECT_EQ(PointText3(1, 20, 300), "1,20,300");
    // Works on the short sizes, so .2, .5 and .7 give 1, 2 and 3, and any other case here gives 0.
    ExpectGives(QuarterSizeText, {{"", "0"}, {"3", "0"}, {"1.7", "3"}, {"1.5", "2"}, {"2.2", "1"}, {"1.38", "0"}});
    EXPECT_EQ(GrooveSizeForPipe("4.5"), "1");
    // The first digit comes from the size and the second from the wall.
    EXPECT_EQ(PipeSizeWallCode("2.5", PipeWall::Thin), "31");
    EXPECT_EQ(PipeSizeWallCode("2.5", PipeWall::Schedule80), "30");
    EXPECT_EQ(PipeSizeWallCode("2.5", PipeWall::Standard), "32");
    // size: thread, groove and wall-code digits
    const QStringList sizeCodes = QString(
                                      ".5:100 .7:200 1:300 1.2:420 1.5:531 1.7:040 2:652 2.5:763 2.7:070 3:804 "
                                      "3.5:080 4:905 4.5:010 5:006 6:007 8:008 10:009 12:000 .38:000")
                                      .split(' ');
    for (const QString& row : sizeCodes) {
        const QString size = row.section(':', 0, 0);
        // In 2.5:763 the thread is 7, the groove 6 and the size digit of the wall code 3. The
        // added 0 is the digit for Schedule80. A size without a code, such as .38, gives zeros, so
        // the width stays the same.
        EXPECT_EQ(ThreadSizeForPipe(size) + GrooveSizeForPipe(size) + PipeSizeWallCode(size, PipeWall::Schedule80),
                  row.section(':', 1) + "0")
            << size.toStdString();
    }
    // 10 - 15 falls below zero and is held at 0, while 20 + 5 gives 25.
    EXPECT_EQ(OffsetPointText(10, 20, {-15, 5}), "0,25");
}

TEST(LabelCodes, EachOutletAddsEightDigitsAndWarnsOfWhatIsNotStandard) {
    NapCode nap;
    // 5-6.75 gives 05 06 and three quarters, size 1 gives 3, PO gives 1 and orientation 2 gives 3:
    // 05063313. The second outlet appends 09150344 to it, so both calls need the same NapCode.
    CheckOutletSize(nap, {" 5-6.75", "1", "PO", "2"}, FractionMode::Quarter);
    CheckOutletSize(nap, {"915", "1", "MT", "2", true, "1.5"}, FractionMode::Quarter);
    EXPECT_EQ(nap.outletLines, (QStringList{"05063313 for: 5-6.75 1 PO 3", "0506331309150344 adding: 915 1 MT 4"}));
    EXPECT_TRUE(nap.warnings.isEmpty());

    // type letter and orientation, without and with the direction flag
    for (const auto& [abbr, orien, flipped, digits] : {std::tuple{"PO", "1", false, "11"},
                                                       {"GO", "3", false, "22"},
                                                       {"MO", "2", false, "33"},
                                                       {"PO", "2", true, "14"},
                                                       {"PO", "4", false, "14"},
                                                       {"PO", "4", true, "13"}}) {
        // A fresh object is needed because the code would otherwise grow from case to case. The
        // direction flag swaps orientations 2 and 4, whose digits are 3 and 4.
        NapCode one;
        CheckOutletSize(one, {"12", "1", abbr, orien, flipped}, FractionMode::Quarter);
        EXPECT_EQ(one.outletCode, QString("001203") + digits) << abbr << orien << flipped;
        EXPECT_TRUE(one.warnings.isEmpty());
    }

    CheckOutletSize(nap, {"10-0", "6", "XO", "12"}, FractionMode::Quarter);
    // Two outlets have already filled 16 digits, so the third starts there. Size, type and
    // orientation are unknown: each puts in a 0 to keep the width and adds a warning.
    EXPECT_EQ(nap.outletCode.mid(16), "10000000");
    EXPECT_EQ(nap.warnings, (QStringList{"Outlet size 6 not NAP standard", "Outlet type XO not NAP standard",
                                         "Outlet Orien 12 not NAP standard"}));
}

TEST(LabelCodes, KeepTheirWidthWhateverWasTyped) {
    for (const QString& text : AwkwardTexts(3000)) {
        SCOPED_TRACE(text.toStdString());
        // The results of these two are not checked: the calls just have to return for any text.
        LabelSortKey(text, false);
        LabelGroupText(text, true);
        // A label of 14 characters plus the two digits of 12 makes 16.
        ASSERT_LE(LabelWithSubNumber(text, 12).size(), 16);
        ASSERT_EQ((QuarterSizeText(text) + ThreadSizeForPipe(text) + GrooveSizeForPipe(text)).size(), 3);
        ASSERT_EQ(PrefixedCode(1, text).size(), 5);
        ASSERT_LE(std::max(NextLabel(text).size(), PreviousLabel(text).size()), 14);
        ASSERT_EQ((TagCodeText(1, text) + ItemCodeText(1, text) + ItemCodeTextDecimal(1, text)).size(), 9 + 8 + 6);
        try {
            // A RangeError is an accepted answer to such texts. When none is thrown, the one
            // outlet must fill its eight digits.
            NapCode nap;
            CheckOutletSize(nap, {text, text, text, text}, FractionMode::Eighth);
            ASSERT_EQ(nap.outletCode.size(), 8);
        } catch (const RangeError&) {
        }
    }
}

}  // namespace
}  // namespace korvel
