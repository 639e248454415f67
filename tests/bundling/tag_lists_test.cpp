/*
 * Checks the text form of a tag list and the stepping of tags. A list is a run of entries, each a
 * count, a colon, the tag, a backtick, the initials and a closing bar.
 */
#include "bundling/tag_lists.h"

#include <gmock/gmock.h>

namespace korvel {
namespace {

TEST(TagListTest, APieceJoinsItsEntryOrStartsANewOne) {
    struct Case {
        const char* list;
        const char* tag;
        const char* initials;
        const char* result;
    };
    // An entry is matched by tag and initials together: adding BDL3 by JS to a list holding
    // 1:BDL3`JS| raises that count to 2, and untagged pieces are counted under the empty pair.
    const Case cases[] = {
        {"", "BDL1", "AB", "1:BDL1`AB|"},
        {"1:`|", "", "", "2:`|"},
        {"1:`|1:BDL1`AB|", "BDL3", "JS", "1:`|1:BDL1`AB|1:BDL3`JS|"},
        {"9:`|1:BDL3`JS|", "BDL3", "JS", "9:`|2:BDL3`JS|"},
        // Another person's pieces of the same bundle are an entry of their own.
        {"1:BDL3`JS|", "BDL3", "AB", "1:BDL3`JS|1:BDL3`AB|"},
        // The tag must match whole: "1:BDL3`" is not part of "1:XBDL3`".
        {"12:XBDL3`|", "BDL3", "", "12:XBDL3`|1:BDL3`|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddTagToList(c.list, c.tag, c.initials), c.result) << c.list << " + " << c.tag;
}

TEST(TagListTest, TheListsOwnMarksCannotBeTyped) {
    EXPECT_TRUE(TagTextAllowed("BDL-1"));
    for (const char* tag : {"B|1", "B`1", "B:1"})
        EXPECT_FALSE(TagTextAllowed(tag)) << tag;
    // A colon only ends the count, so it is barred from tags but harmless in initials, which
    // follow the backtick.
    EXPECT_TRUE(InitialsTextAllowed("J:S"));
    EXPECT_FALSE(InitialsTextAllowed("J|S"));
    EXPECT_FALSE(InitialsTextAllowed("J`"));
}

TEST(TagListTest, TagsStepByTheirNumberOrLastLetter) {
    EXPECT_EQ(TagUp(" bdl9"), "BDL10");
    EXPECT_EQ(TagUp("009"), "010");
    EXPECT_EQ(TagDown("BDL10"), "BDL9");
    EXPECT_EQ(TagUp("A"), "B");
    EXPECT_EQ(TagUp("A99"), "A100");
    EXPECT_EQ(TagUp("z"), "AA");
    // Stepping up keeps leading zeros, 009 to 010, but stepping down drops them.
    EXPECT_EQ(TagDown("010"), "9");
    EXPECT_EQ(TagDown("B"), "A");
    EXPECT_EQ(LeadingWholeNumber(" 12x"), 12);
    EXPECT_EQ(LeadingWholeNumber("x"), 0);
}

}  // namespace
}  // namespace korvel
