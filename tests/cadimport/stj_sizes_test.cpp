/*
 * Checks how a size entry is chosen from a list and how an entry is split into four sizes. The
 * entries come from the program's own PipeDescription, so both checks follow the format that it
 * writes.
 */
#include "cadimport/translations/stj_sizes.h"

#include <gmock/gmock.h>

#include "core/sizes.h"
#include "platform/db/value.h"

namespace korvel {
namespace {

QString Entry(const QString& a, const QString& b = {}, const QString& c = {}) {
    return PipeDescription(a, b, c, QString());
}

TEST(StjSizesTest, TheEntryFoundDropsSizesFromTheEndUntilOneBeginsSo) {
    const QStringList entries{Entry("1", ".5"), Entry("2", "1"), Entry("2", ".5"), Entry("3")};
    EXPECT_EQ(StjSizeEntry(entries, {"2", ".5", "", ""}), 2);
    EXPECT_EQ(StjSizeEntry(entries, {"2", ".7", "", ""}), 1);  // no 2 x .7: the first that begins with 2
    EXPECT_EQ(StjSizeEntry(entries, {"3", "", "", ""}), 3);
    EXPECT_EQ(StjSizeEntry(entries, {"6", "", "", ""}), -1);
}

TEST(StjSizesTest, AnEntryGivesFourSizesAndKeepsABullEnd) {
    EXPECT_EQ(StjSplitSizes(Entry("2", ".5"), ""), (StjSizes{"2", ".5", "", ""}));
    EXPECT_EQ(StjSplitSizes(Entry("2", ".5"), "BULL"), (StjSizes{"2", ".5", "", "BULL"}));
    // Four sizes fill all four places, so the BULL asked for finds no room and the last size, 1,
    // stays.
    EXPECT_EQ(StjSplitSizes("4 x 4 x 2 x 1", "BULL"), (StjSizes{"4", "4", "2", "1"}));
}

}  // namespace
}  // namespace korvel
