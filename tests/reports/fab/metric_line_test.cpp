/*
 * Checks the metric line printed with a piece: whether there is one, which columns it fills and
 * how a long rod is broken down into stock lengths. MetricLineOf takes the piece, the units wanted
 * and the kind of row, and returns nothing when there is no metric text to print.
 */
#include "reports/fab/metric_line.h"

#include <gmock/gmock.h>

#include "core/sec_type.h"
#include "schema/job.h"

namespace korvel {
namespace {

// The metric texts are given and not worked out from the inches, so a test can pair 120 inches
// with a rounded "3050" although the exact length is 3048.
Row Piece(double inches, const char* metLen, SecType secType = SecType::LinePipe, bool byFoot = false) {
    Row piece(std::make_shared<Layout>(std::vector<ColumnInfo>{{.name = "Inches", .type = ValueType::Double},
                                                               {.name = "MetLen", .type = ValueType::Text},
                                                               {.name = "MetSizeP", .type = ValueType::Text},
                                                               {.name = "MetSize1", .type = ValueType::Text},
                                                               {.name = "SecType", .type = ValueType::Integer},
                                                               {.name = "IsOrderByFoot", .type = ValueType::Boolean}}));
    piece.Set(Line::Inches, inches);
    piece.Set(Line::MetLen, metLen);
    piece.Set(Line::MetSizeP, "25");
    piece.Set(Line::MetSize1, "10");
    piece.Set(Line::SecType, static_cast<int>(secType));
    piece.Set(Line::IsOrderByFoot, byFoot);
    return piece;
}

constexpr MetricUnits kBoth{.lengths = true, .sizes = true};

TEST(MetricLine, ImperialOnlyOrNoLengthPrintsNothing) {
    // Empty units ask for neither lengths nor sizes. The next check asks for both, but the piece
    // has no length.
    EXPECT_FALSE(MetricLineOf(Piece(120, "3050"), {}, {}));
    EXPECT_FALSE(MetricLineOf(Piece(0, "0"), kBoth, {}));
}

TEST(MetricLine, FillsTheSizeAndLengthColumnsOfItsSection) {
    const auto pipe = MetricLineOf(Piece(120, "3050"), kBoth, {});
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->blankColumns, 2);
    EXPECT_EQ(pipe->size, "  [25]");
    EXPECT_EQ(pipe->length, "{3050}");
    // A rod takes its size from MetSize1 and a pipe from MetSizeP, with a different number of
    // blank columns before it. As lengths are not asked for, the length is empty but the line is
    // still there.
    const auto rod = MetricLineOf(Piece(120, "3050"), {.sizes = true}, {.rodSection = true});
    ASSERT_TRUE(rod);
    EXPECT_EQ(rod->blankColumns, 4);
    EXPECT_EQ(rod->size, "[10] x");
    EXPECT_EQ(rod->length, "");
}

TEST(MetricLine, ARodLongerThanItsStockShowsWhatItIsCutFrom) {
    struct Case {
        const char* name;
        Row piece;
        MetricLineRow kind;
        QString breakdown;
    };
    // The rest is taken from the metric length and not from the inches. Two stock rods of 120
    // inches are 2 * 3048 = 6096, and 6605 - 6096 leaves 509, whereas the 20 inches left over
    // would be 508.
    const RodStock twoAndABit{.stockLength = 120, .orderLength = 260, .stockCount = 2};
    const RodStock oneAndABit{.stockLength = 120, .orderLength = 150, .stockCount = 1};
    // The order is exactly as long as the stock, so nothing is joined and no breakdown is shown.
    const RodStock within{.stockLength = 120, .orderLength = 120, .stockCount = 1};
    // A breakdown needs a rod section, or entry order with a hanger, and a rod ordered by the foot
    // has none. The last case has the right lengths but neither kind of row.
    const std::vector<Case> cases{
        {"two stock rods",
         Piece(260, "6605", SecType::Hanger),
         {.rodSection = true, .stock = twoAndABit},
         " = {3048*2 + 509}"},
        {"one stock rod",
         Piece(150, "3810", SecType::Hanger),
         {.rodSection = true, .stock = oneAndABit},
         " = {3048 + 762}"},
        {"within one rod", Piece(120, "3050", SecType::Hanger), {.rodSection = true, .stock = within}, ""},
        {"ordered by the foot",
         Piece(260, "6605", SecType::ByTheFoot, true),
         {.rodSection = true, .stock = twoAndABit},
         ""},
        {"entry order, hanger",
         Piece(260, "6605", SecType::Hanger),
         {.entryOrder = true, .stock = twoAndABit},
         " = {3048*2 + 509}"},
        {"entry order, other section",
         Piece(260, "6605", SecType::MainPipe),
         {.entryOrder = true, .stock = twoAndABit},
         ""},
        {"not in entry order", Piece(260, "6605", SecType::Hanger), {.stock = twoAndABit}, ""},
    };
    for (const Case& test : cases) {
        const auto metric = MetricLineOf(test.piece, {.lengths = true}, test.kind);
        ASSERT_TRUE(metric) << test.name;
        EXPECT_EQ(metric->breakdown, test.breakdown) << test.name;
    }
}

}  // namespace
}  // namespace korvel
