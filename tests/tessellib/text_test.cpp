#include "tessellib/text.h"

#include "kit/text_cases.h"
#include "tessellib/message_boxes.h"
#include "tessellib/range_error.h"
#include "tessellib/shorthands.h"
#include "tessellib/states.h"

namespace korvel {
namespace {

/// Every piece that a caller's loop would get, joined by "|".
template <class Next>
QString Walk(const QString& text, Next next) {
    QStringList pieces;
    for (int position = 1; position <= text.size();) {
        const int before = position;
        pieces << next(text, position);
        if (position <= before)
            return "stuck";
    }
    return pieces.join('|');
}

QString Tokens(const QString& text) {
    return Walk(text, [](const QString& all, int& position) { return NextToken(all, ",", position); });
}

QString Fields(const QString& line) {
    return Walk(line, [](const QString& all, int& position) { return NextCsvField(all, ',', position); });
}

TEST(Text, CutsNeverReachOutsideTheText) {
    EXPECT_EQ(StrMid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(StrMid("abcdef", -3, 2), "de");
    EXPECT_EQ(StrMid("abc", -5, 2), "ab");
    EXPECT_EQ(StrFrom("abc", -1), "abc");
    EXPECT_EQ(StrRight("abc", 5), "abc");
    for (const QString& cut : {StrMid("abc", 0, 2), StrMid("abc", 5, 2), StrMid("abc", 1, -1), StrFrom("abc", 4),
                               StrLeft("abc", -1), StrRight("abc", -1), Blanks(-1)})
        EXPECT_EQ(cut, "");
}

TEST(Text, PaddingGivesExactlyTheWidth) {
    ExpectGives([](const QString& text) { return PadLeft(text, 3, "0"); }, {{"7", "007"}, {"12345", "345"}});
    ExpectGives([](const QString& text) { return PadRight(text, 3); }, {{"7", "7  "}, {"abcdef", "abc"}});
    ExpectGives([](const QString& text) { return FixedWidthField(text, 3); }, {{"7", "7  "}, {"a\r\nbcd", "abc"}});
    EXPECT_EQ(PadLeft("7", 4, "ab"), "bab7");
}

TEST(Text, SearchesAndReplaces) {
    EXPECT_FALSE(Contains("abc", "") || ContainsText("abc", "", false) || ContainsText("abc", "B", true));
    EXPECT_TRUE(ContainsText("abc", "B", false));
    EXPECT_EQ(LastPos("aa", "aaa"), 2);
    EXPECT_EQ(CountOf("a,b,c", ","), 2);
    EXPECT_EQ(ReplaceAllText("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAllText("aaa", "", "x"), "aaa");
    EXPECT_EQ(ReplaceFromRight("aaaaa", "aa", "aab"), "aaabaab");
    EXPECT_EQ(RemoveAll(" aabb c ", "ab"), "c");
    EXPECT_EQ(RemoveRepeatedChars("1.2.33", "."), "1.233");
    EXPECT_EQ(RemoveRepeatedChars("1.2.3", "."), "1.23");
    EXPECT_EQ(DoubleQuotes(R"(say "12" twice)"), R"(say ""12"" twice)");
    ExpectGives([](const QString& text) { return RemoveBetween('(', ')', text); },
                {{"a(b)c(d)e", "ace"}, {"a)b", "b"}, {"a)b(c)", "a)b(c)"}});
}

TEST(Text, FiltersKeepTheirOwnCharacters) {
    const QString text = "1.5/a_é \"(B)\"~-3";
    EXPECT_EQ(LeadingNumber(text), "1.5/");
    EXPECT_EQ(TrailingNumber(text), "-3");
    EXPECT_EQ(KeepNumberChars(text), "1.5/-3");
    EXPECT_EQ(KeepNumberChars("ab12.5cd-3"), "12.5-3");
    EXPECT_EQ(KeepNumberChars("12 ft-3.5 in"), "12-3.5");
    EXPECT_EQ(KeepPrintable(text), "1.5/a (B)-3");
    EXPECT_EQ(KeepAsciiPrintable(text), "1.5/a_ \"(B)\"~-3");
    EXPECT_EQ(KeepAlphaNumeric(text), "15aB3");
    ExpectGives(
        SafeFileName,
        {{"a/b:c*d.txt", "abcd.txt"}, {"my job_1.job", "my job_1.job"}, {"plan 2.rev-b.txt", "plan 2.revbtxt"}});
    EXPECT_THROW(FirstChar(""), RangeError);
}

TEST(Text, WalkingTokensAlwaysComesToAnEnd) {
    ExpectGives(Tokens, {{"a,,b,c", "a|b|c"}, {"a,b,", "a|b"}, {",a", "|a"}, {",", ""}});
    ExpectGives(Fields, {{"\"a\",\"b,c\",,d", "\"a\"|\"b,c\"||d"}, {"\"a,b", "\"a,b"}});
    ExpectGives([](const QString& text) { return TokenBefore(text, ","); }, {{"a,b", "a"}, {"a,", "a,"}, {",ab", ""}});
    for (const QString& text : AwkwardTexts(1000))
        ASSERT_TRUE(Tokens(text) != "stuck" && Fields(text) != "stuck") << text.toStdString();

    int position = 1;
    EXPECT_EQ(NextCsvField("", ',', position), "");
    EXPECT_EQ(position, 1);

    position = 4;
    EXPECT_EQ(NextTokenAt("a,b,c", ",", position), "a");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(NextTokenAt("a,b,c", ",", position), "");
    EXPECT_EQ(position, 0);
    position = 5;
    EXPECT_EQ(NextTokenAt("a,b,c", ",", position), "a,b,c");
    EXPECT_EQ(position, 6);
}

TEST(Shorthands, SortOnlyTheGivenStretch) {
    std::vector numbers{9, 3, 2, 1, 0};
    QuickSortInts(numbers, 1, 3);
    EXPECT_EQ(numbers, (std::vector{9, 1, 2, 3, 0}));
}

TEST(States, MatchWholeCodesAndNames) {
    ExpectGives<bool>(
        IsUSStateCode,
        {{" TX", true}, {"ON", true}, {"YT", true}, {"XX", false}, {"N", false}, {"L|A", false}, {"", false}});
    ExpectGives(CountryOfState, {{"QC", "CAN"}, {"NU", "CAN"}, {"TX", "US"}, {"N", "US"}, {"", "US"}});
    ExpectGives(StateNameToCode, {{"maine", "ME"},
                                  {"Virginia", "VA"},
                                  {"West Virginia", "WV"},
                                  {"Ontario", "ON"},
                                  {"Newfoundland and Labrador", "NL"},
                                  {"Yukon", "YUKON"},
                                  {"ny", "NY"},
                                  {"", ""}});
}

TEST(MessageBoxes, StayOnTopAndOnlyTimedOnesCloseThemselves) {
    struct Recorder : Prompts {
        Answer Show(const MessageBox& box) override {
            EXPECT_TRUE(box.topMost);
            timeOuts.push_back(box.closeAfterMs);
            return Answer::TimedOut;
        }
        std::optional<QString> Input(const InputBox&) override { return {}; }
        std::optional<QString> ChooseFile(const FileBox&) override { return {}; }
        std::vector<int> timeOuts;
    } prompts;
    ShowInfo(prompts, "Saved", "Job");
    TimedInfo(prompts, "Saved", "Job");
    TimedMessageSeconds(prompts, "Saved", "Job", 5);
    EXPECT_EQ(prompts.timeOuts, (std::vector{0, 8000, 5000}));
}

}  // namespace
}  // namespace korvel
