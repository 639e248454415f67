/*
 * Feeds pieces to the counters of DepthChecks and looks at which of them are marked for
 * inspection. Threads and grooves are counted apart, each with its own interval, and the counts
 * live in the DepthChecks object, so a test's calls build on one another and their order matters.
 */
#include "reports/fab/depth_checks.h"

#include <gmock/gmock.h>

#include "platform/db/row.h"
#include "schema/job.h"

namespace korvel {
namespace {

// The two letters of ends become the two end operations: "TP" gives T and P.
Row Piece(const char* size, const char* ends, int qty = 1) {
    Row piece(std::make_shared<Layout>(std::vector<ColumnInfo>{{.name = "SizeP", .type = ValueType::Text},
                                                               {.name = "EndOp1", .type = ValueType::Text},
                                                               {.name = "EndOp2", .type = ValueType::Text},
                                                               {.name = "Qty", .type = ValueType::Integer}}));
    piece.Set(Line::SizeP, size);
    piece.Set(Line::EndOp1, QString(ends).left(1));
    piece.Set(Line::EndOp2, QString(ends).mid(1, 1));
    piece.Set(Line::Qty, qty);
    return piece;
}

// Returns the positions, counted from 1 within this call, of the marked pieces. The counts in
// checks carry on from earlier calls.
std::vector<int> Marked(DepthChecks& checks, const Row& piece, int count, bool threads = true) {
    std::vector<int> marked;
    for (int i = 1; i <= count; ++i) {
        if ((threads ? checks.CountThread(piece) : checks.CountGroove(piece)).inspect)
            marked.push_back(i);
    }
    return marked;
}

TEST(DepthChecks, ChecksTheFirstPieceAndThenEveryTwentyFifth) {
    DepthChecks checks(25, 25, true);
    EXPECT_THAT(Marked(checks, Piece("1", "TT"), 60), testing::ElementsAre(1, 26, 51));
    // Each size class starts with a check of its own.
    EXPECT_THAT(Marked(checks, Piece("1.2", "TP"), 2), testing::ElementsAre(1));
    EXPECT_THAT(Marked(checks, Piece("2", "GG"), 2), testing::IsEmpty());
}

TEST(DepthChecks, AQuantityCanRunPastAnInterval) {
    DepthChecks checks(25, 25, true);
    const DepthCheck first = checks.CountThread(Piece("1", "TT", 30));
    EXPECT_TRUE(first.inspect && first.due);
    // The first 30 pieces took in the checks at 1 and 26. These 20 bring the count to 50, one
    // short of the next check at 51, which the single piece below reaches.
    EXPECT_FALSE(checks.CountThread(Piece("1", "TT", 20)).inspect);
    EXPECT_TRUE(checks.CountThread(Piece("1", "TT", 1)).inspect);
}

TEST(DepthChecks, GroovesAreEitherLetterAndCountAgainEachSection) {
    DepthChecks checks(25, 5, true);
    EXPECT_THAT(Marked(checks, Piece("4", "GP"), 7, false), testing::ElementsAre(1, 6));
    // Seven pieces are counted and the next check is at 11, so nothing is marked until the reset
    // starts the section again at 1.
    EXPECT_THAT(Marked(checks, Piece("4", "PX"), 1, false), testing::IsEmpty());
    checks.ResetGrooves();
    EXPECT_THAT(Marked(checks, Piece("4", "XX"), 1, false), testing::ElementsAre(1));
    EXPECT_THAT(Marked(checks, Piece("4", "TT"), 3, false), testing::IsEmpty());
}

TEST(DepthChecks, CountsWithoutMarksForOthersAndNotAtAllWithoutAnInterval) {
    DepthChecks others(25, 25, false);
    EXPECT_THAT(Marked(others, Piece("1", "TT"), 30), testing::IsEmpty());
    // An interval of 0 marks nothing, not even the first piece.
    DepthChecks off(0, 0, true);
    EXPECT_THAT(Marked(off, Piece("1", "TT"), 30), testing::IsEmpty());
    EXPECT_THAT(Marked(off, Piece("4", "GG"), 30, false), testing::IsEmpty());
}

}  // namespace
}  // namespace korvel
