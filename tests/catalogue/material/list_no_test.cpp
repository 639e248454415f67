/*
 * Pins down how six code cells become one list number with parts of fixed width, and how a typed
 * code is padded.
 */
#include "catalogue/material/list_no.h"

#include <gtest/gtest.h>

#include "platform/db/row.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

Row Item(std::vector<Value> codes) {
    static const LayoutPtr layout = std::make_shared<Layout>(
        std::vector<ColumnInfo>{{"PNGroupName"}, {"PNKind"}, {"PNType"}, {"PNAbbr"}, {"PNFinish"}, {"PNSize"}});
    return Row(layout, std::move(codes));
}

TEST(ListNumbers, PadShortCodesAndKeepTheLastCharactersOfLongOnes) {
    EXPECT_EQ(ComposeListNo(Item({{}, {}, {}, {}, {}, {}})), "00-000-0-00-0-0000");
    EXPECT_EQ(ComposeListNo(Item({"5", "7", "1", "TX", " 2 ", "2010"})), "05-007-1-TX-2-2010");
    // Long codes lose their front: 1234 gives 234 and C0405 gives 0405, while the empty finish
    // gives 0.
    EXPECT_EQ(ComposeListNo(Item({"ABC", "1234", "12", "XYZ", "", "C0405"})), "BC-234-2-YZ-0-0405");
}

TEST(ListNumbers, TypedCodesArePaddedOnlyWhenShort) {
    EXPECT_EQ(PadTypedCode("7", 3), "007");
    EXPECT_EQ(PadTypedCode("5", 2), "05");
    // Nothing is cut here, unlike in a composed number.
    EXPECT_EQ(PadTypedCode("1234", 3), "1234");
}

}  // namespace
}  // namespace korvel
