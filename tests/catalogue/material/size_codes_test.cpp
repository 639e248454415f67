/*
 * Checks how up to four sizes, given as text, become a size code: the rules build a code,
 * StoredSizeCode brings it to the stored form, and text that is no usable number throws.
 */
#include "catalogue/material/size_codes.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

struct Sized {
    // Sizes a case doesn't name stay null pointers, while the check after the table passes empty
    // strings.
    const char* sizes[4];
    const char* code;
};

TEST(SizeCodes, FollowTheShopsRulesToTheLetter) {
    // A lone size is stored in tenths, rounded half up: 1.25 is 12.5 tenths and gives 0013. Two
    // sizes share the four characters, so 12 beside 4 becomes C0.
    const Sized cases[] = {
        {{"2"}, "0020"},           {{"1.5"}, "0015"},
        {{".5"}, "0005"},          {{".75"}, "0008"},
        {{"12"}, "0120"},          {{"1.25"}, "0013"},
        {{"2", "1"}, "2010"},      {{"4", "2.5"}, "4025"},
        {{"12", "4"}, "C040"},     {{"2", "22"}, "20N0"},
        {{"2", "10.5"}, "20A5"},   {{"2", "144"}, "20ZQ"},
        {{"2", "1", "1"}, "20AA"}, {{"2", "2", "1", "1"}, "DDAA"},
        {{"2", "2", "7"}, "020D"}, {{"2", "2", "12"}, "20DN"},
        {{"2", ".31"}, "2030"},    {{"2", "2", ".5"}, "20D5"},
    };
    for (const Sized& sized : cases) {
        const QString code = SizeCodeByRules(sized.sizes[0], sized.sizes[1], sized.sizes[2], sized.sizes[3]);
        EXPECT_EQ(StoredSizeCode(code), sized.code) << sized.sizes[0] << " " << sized.sizes[1];
    }
    EXPECT_EQ(SizeCodeByRules("", "", "", ""), "");
    EXPECT_EQ(StoredSizeCode("12345"), "12345");
}

TEST(SizeCodes, ASizeThatIsNoNumberStopsTheRules) {
    EXPECT_THROW(SizeCodeByRules("2", "abc", "", ""), SizeTextError);
    // Numbers that no size code can be made of stop the rules too, instead of giving a code of nonsense.
    for (const char* size : {"inf", "nan", "1e30"}) {
        EXPECT_THROW(SizeCodeByRules(size, "", "", ""), SizeTextError) << size;
        EXPECT_THROW(SizeCodeByRules("2", size, "", ""), SizeTextError) << size;
    }
}

}  // namespace
}  // namespace korvel
