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
    ExpectGives(
        threeForms,
        {{".7", "3/4|3/4|3/4"}, {"1.2", "1.2|1-1/4|1 1/4"}, {"3.5", "3.5|3-1/2|3 1/2"}, {"12.5", "12.5|12.5|12.5"}});
    ExpectGives([](const Value& x) { return FloatToSizeText(x.ToDouble()); }, {{"2.25", "2 1/4"},
                                                                               {"2.7", "2 3/4"},
                                                                               {"3", "3"},
                                                                               {"2.9995", "3"},
                                                                               {"0.0005", "0"},
                                                                               {"2.1", "2.1"},
                                                                               {"0.38", "0.38"}});
    EXPECT_EQ(FloatToText1(2.25), "2.3");
}

TEST(Sizes, DescribeAFitting) {
    EXPECT_EQ(PipeDescription("4", "4", "2", {}), "4   x 4   x 2");
    EXPECT_EQ(PipeDescriptionShort("4", "0", ".2", "BULL"), "4    x .2");
    EXPECT_EQ(ItemDescriptionShort("1.2", ".5", "", "", false), "1.2 x .5");
    EXPECT_EQ(ItemDescriptionInches("1.2", ".5", "", ""), "1 1/4 x 1/2\" ");
    EXPECT_EQ(ItemDescriptionInches({}, {}, {}, {}), "");
    EXPECT_EQ(SizePairText("2", "1", false), "2   x");
    EXPECT_EQ(SizePairText(".5", "CLO", false), "1/2");
}

TEST(Sizes, DecideRodsWeldsAndNipples) {
    ExpectGives(NextLargerPipeSize, {{".7", "1"}, {"10", "12"}, {"12", ""}, {"3.5", ""}});
    ExpectGives(HangerRodSizeForPipe, {{"4", ".38"}, {"8", ".5"}, {"10", ".6"}});
    ExpectGives(HangerRodSizeForPipe2, {{"2", ".38"}, {"3", ".5"}, {"5", ".6"}, {"6", ".7"}});
    EXPECT_DOUBLE_EQ(ThreadedRodWeight(".5", 120, 0.3F), 5.3);
    EXPECT_DOUBLE_EQ(ThreadedRodWeight(".38", 10, 0), 0.25);
    EXPECT_EQ(ThreadedRodWeight(".5", 71, 0.3F), 0.3F);
    EXPECT_EQ(ThreadedRodWeight(".5", 120, 1.7F), 1.7F);
    EXPECT_EQ(WeldSpacingForSize(4, false), 4.25F);
    EXPECT_EQ(WeldSpacingForSize(4, true), 6);
    EXPECT_FLOAT_EQ(WeldSpacingForSize(16, false), 2 + 16 / 1.86F);
    EXPECT_EQ(NippleLengthTable().size(), 94);
    EXPECT_EQ(NippleLengthTable().mid(8, 2), (QStringList{"5.5", "6"}));
}

TEST(Labels, SortKeysAreThoseThatJobsHaveStored) {
    ExpectGives([](const QString& label) { return LabelSortKey(label, false); },
                {
                    {" ", ""},
                    {"12", "00012.0.              .00000.000012.0"},
                    {"1.2", "00001.0000002.              .00002.000001.0000002"},
                    {"12A5", "00012.0.A             .00005.0002A5.0"},
                    {"A12", "9999999.A             .00012.000012.0"},
                    {"10.10", "00010.0000010.              .00010.000010.0000010"},
                    {"1234567", "34567.0.              .00000.034567.0"},
                });
    EXPECT_LT(LabelSortKey("A12", true), LabelSortKey("1", true));
}

TEST(Labels, StepUpAndDown) {
    const std::pair<QString, QString> neighbours[] = {
        {"99", "100"},    {"A99", "A100"}, {"A-9", "A-10"}, {"7.9", "7.10"}, {"12A", "12B"},
        {"A1B2", "A1B3"}, {"Z", "AA"},     {"AZ", "BA"},    {"ZZ", "AAA"},   {"1Z", "2A"},
        {"12Z", "13A"},   {"9Z", "10A"},   {"3-Z", "3-AA"}, {"A1B9", "A1C0"}};
    for (const auto& [lower, higher] : neighbours) {
        EXPECT_EQ(NextLabel(lower), higher);
        EXPECT_EQ(PreviousLabel(higher), lower);
    }
    ExpectGives(NextLabel,
                {{" a09 ", "A10"}, {"007", "008"}, {"A9999999999999", "10000000000000"}, {"A-", "A-"}, {"", ""}});
    ExpectGives(
        PreviousLabel,
        {{"A09", "A8"}, {"1", "0"}, {"-5", "4"}, {"B0", "A9"}, {"0", "0"}, {"A", "A"}, {"A0", "A0"}, {"A-0", "A-0"}});
}

TEST(Labels, GroupAndTakeSubNumbersWithinFourteenCharacters) {
    EXPECT_EQ(LabelGroupText(" 12.3", true), "12");
    EXPECT_EQ(LabelGroupText(" 12.3", false), "12.3");
    ExpectGives([](const QString& label) { return LabelWithSubNumber(label, 2); },
                {{"12 ", "12.2"}, {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM2"}, {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"}});
}

TEST(LabelCodes, CountInQuarters) {
    const auto codes = [](const QString& size) {
        return TagCodeText(3, size) + " " + ItemCodeText(3, size) + " " + ItemCodeTextDecimal(3, size);
    };
    ExpectGives(codes, {{"1.25", "03.01.25D 03011000 030101"},
                        {"4", "03.04.00D 03040000 030400"},
                        {"3.1", "03.03.00D 03030000 030300"},
                        {"10.625", "03.10.75D 03103000 031003"},
                        {"2.9", "03.02.99D 03024000 030200"}});
    EXPECT_EQ(GrooveSizeForPipe("4.5"), "1");
    EXPECT_EQ(PipeSizeWallCode("2.5", PipeWall::Thin), "31");
    EXPECT_EQ(OffsetPointText(10, 20, {-15, 5}), "0,25");
}

TEST(LabelCodes, EachOutletAddsEightDigitsAndWarnsOfWhatIsNotStandard) {
    NapCode nap;
    CheckOutletSize(nap, {" 5-6.75", "1", "PO", "2"}, FractionMode::Quarter);
    CheckOutletSize(nap, {"915", "1", "MT", "2", true, "1.5"}, FractionMode::Quarter);
    EXPECT_EQ(nap.outletLines, (QStringList{"05063313 for: 5-6.75 1 PO 3", "0506331309150344 adding: 915 1 MT 4"}));
    EXPECT_TRUE(nap.warnings.isEmpty());

    CheckOutletSize(nap, {"10-0", "6", "XO", "12"}, FractionMode::Quarter);
    EXPECT_EQ(nap.outletCode.mid(16), "10000000");
    EXPECT_EQ(nap.warnings, (QStringList{"Outlet size 6 not NAP standard", "Outlet type XO not NAP standard",
                                         "Outlet Orien 12 not NAP standard"}));
}

TEST(LabelCodes, KeepTheirWidthWhateverWasTyped) {
    for (const QString& text : AwkwardTexts(3000)) {
        SCOPED_TRACE(text.toStdString());
        LabelSortKey(text, false);
        LabelGroupText(text, true);
        ASSERT_LE(LabelWithSubNumber(text, 12).size(), 14);
        ASSERT_EQ((QuarterSizeText(text) + ThreadSizeForPipe(text) + GrooveSizeForPipe(text)).size(), 3);
        ASSERT_EQ(PrefixedCode(1, text).size(), 5);
        ASSERT_LE(std::max(NextLabel(text).size(), PreviousLabel(text).size()), 14);
        ASSERT_EQ((TagCodeText(1, text) + ItemCodeText(1, text) + ItemCodeTextDecimal(1, text)).size(), 9 + 8 + 6);
        try {
            NapCode nap;
            CheckOutletSize(nap, {text, text, text, text}, FractionMode::Eighth);
            ASSERT_EQ(nap.outletCode.size(), 8);
        } catch (const RangeError&) {
        }
    }
}

}  // namespace
}  // namespace korvel
