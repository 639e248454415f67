#include "core/ui/fit_text.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// A character of this font is 0.6 of its size wide, and a line 1.133 high.
TEST(FitTextTest, TheTighterOfWidthAndHeightDecides) {
    const QFont font("Liberation Mono");
    EXPECT_EQ(FitTextToWidth("1234567890", font, 2.05, 1), 24);
    EXPECT_EQ(FitTextToWidth("12", font, 2, 0.5), 31);
    EXPECT_EQ(FitTextToWidth("", font, 0.505, 9), 58);
}

}  // namespace
}  // namespace korvel
