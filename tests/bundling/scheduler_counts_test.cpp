#include "bundling/scheduler_counts.h"

#include "bundling/bundling_job.h"

namespace korvel {
namespace {

class SchedulerCountsTest : public BundlingJobTest {
protected:
    SectionChanges Count() {
        const KindReader kinds(db, job);
        return CountSectionChanges(pieces, Everything(), kinds);
    }
    bool Sent(int index) const { return pieces.All()[index][BundlingLine::SentToZazAdizi]; }
};

TEST(MessageCodeTest, TheKeyFollowsTheCode) {
    EXPECT_EQ(MessageCode(21, 345), 21345);
    EXPECT_EQ(MessageCode(99, 7), 997);
    EXPECT_EQ(SchedulerSectionName(SchedulerCode::Welded), "Weld pipe");
}

TEST_F(SchedulerCountsTest, NewTagsCountUpAndTakenTagsDownByKind) {
    AddLine(SecType::LinePipe, "1", 2, "1:BDL1`|");
    AddLine(SecType::Nipple, "2", 1, {}, {{"Inches", 3}});
    AddLine(SecType::Hanger, "3", 1, {}, {{"Hanger", true}, {"Abbr", "RH"}});
    Build();
    // The built piece of BDL1 counts as reported; its neighbour and the nipple and hanger are newly tagged.
    pieces.SetTag(0, "", "");
    pieces.SetTag(1, "BDL2", "");
    pieces.SetTag(2, "BDL2", "");
    pieces.SetTag(3, "BAG1", "");
    const SectionChanges changes = Count();
    EXPECT_EQ(changes.counts.at(SchedulerCode::Lines), 0) << "one piece in, one out: nothing to send";
    EXPECT_EQ(changes.counts.at(SchedulerCode::Nipples), 1);
    EXPECT_EQ(changes.counts.at(SchedulerCode::Hangers), 1);

    // The lines' code was not sent, so those two pieces stay due.
    const std::vector<Resend> resends =
        ApplyConfirmations(pieces, changes, {{SchedulerCode::Nipples, true}, {SchedulerCode::Hangers, true}});
    EXPECT_TRUE(resends.empty());
    EXPECT_TRUE(Sent(0));
    EXPECT_FALSE(Sent(1));
    EXPECT_TRUE(Sent(2));
    EXPECT_TRUE(Sent(3));
}

TEST_F(SchedulerCountsTest, AWeldedPieceIsReportedOnlyWhenItsOutletsAndItsKindWereConfirmed) {
    const int weld = AddLine(SecType::WeldedPiece, "W", 1, {}, {{"SizeP", "4"}});
    Build();
    for (int outlet = 0; outlet < 2; ++outlet)
        Insert("Outlets", {{"LineID", weld}, {"Outlet", "P"}, {"Size", "1"}});
    pieces.SetTag(0, "BDL1", "");
    const SectionChanges changes = Count();
    EXPECT_EQ(changes.counts.at(SchedulerCode::Welded), 1);
    EXPECT_EQ(changes.counts.at(SchedulerCode::Outlets), 2);

    // The outlets went through and the welded count failed: the outlets are taken back, and the piece stays due.
    const std::map<SchedulerCode, bool> half = {{SchedulerCode::Outlets, true}, {SchedulerCode::Welded, false}};
    const std::vector<Resend> resends = ApplyConfirmations(pieces, changes, half);
    ASSERT_EQ(resends.size(), 1u);
    EXPECT_EQ(resends[0].code, SchedulerCode::Outlets);
    EXPECT_EQ(resends[0].change, -2);
    EXPECT_FALSE(Sent(0));
    EXPECT_EQ(Count().counts.at(SchedulerCode::Outlets), 2) << "wholly due at the next send";

    // When the taking back is not confirmed either, the outlets stand as reported.
    MarkPartlyConfirmed(pieces, changes, half, {{SchedulerCode::Outlets, false}});
    EXPECT_TRUE(Sent(0));
    pieces.Write(job);
    EXPECT_TRUE(job.Scalar("SELECT SentToZazAdizi FROM BundlingLine").ToBool());
}

TEST_F(SchedulerCountsTest, OnlyAPieceWhoseTakingBackFailedStandsAsReported) {
    // A line and a nipple, each a slip-on flange: each counts once under its kind and once among the outlets.
    AddLine(SecType::LinePipe, "1", 1, {}, {{"Abbr", "SOF"}});
    AddLine(SecType::Nipple, "2", 1, {}, {{"Abbr", "SOF"}, {"Inches", 3}});
    Build();
    pieces.SetTag(0, "BDL1", "");
    pieces.SetTag(1, "BDL1", "");
    const SectionChanges changes = Count();
    ASSERT_EQ(changes.counts.at(SchedulerCode::Outlets), 2);

    // Lines and nipples went through, the outlets were refused: both kinds are taken back.
    const std::map<SchedulerCode, bool> confirmed = {
        {SchedulerCode::Lines, true}, {SchedulerCode::Nipples, true}, {SchedulerCode::Outlets, false}};
    const std::vector<Resend> resends = ApplyConfirmations(pieces, changes, confirmed);
    ASSERT_EQ(resends.size(), 2u);
    EXPECT_EQ(resends[0].code, SchedulerCode::Lines);
    EXPECT_EQ(resends[0].change, -1);
    EXPECT_EQ(resends[1].code, SchedulerCode::Nipples);

    // The line's taking back went through, so it is wholly due; the nipple's did not, so it stays as reported.
    MarkPartlyConfirmed(pieces, changes, confirmed, {{SchedulerCode::Lines, true}, {SchedulerCode::Nipples, false}});
    EXPECT_FALSE(Sent(0));
    EXPECT_TRUE(Sent(1));
}

// A main counts as non-welded pipe, an assembly not at all; the slip-on flanges combined into a piece count among its
// outlets two steps along their chain, no further.
TEST_F(SchedulerCountsTest, AMainCountsAsNonWeldedWithTheFlangesCombinedIntoItAndAnAssemblyNotAtAll) {
    const auto flange = [this](int next) {
        return Insert("Line", {{"SecType", SecType::Loose}, {"Abbr", "SOF"}, {"Qty", 1}, {"AddFitFromID", next}});
    };
    const int third = flange(0);
    const int first = flange(flange(third));
    AddLine(SecType::MainPipe, "M", 1, {}, {{"SizeP", "4"}, {"AddFitFromID", first}});
    AddLine(SecType::Assembly, "A", 1, {}, {{"Assembly", true}, {"SizeP", ""}, {"Abbr", "HA"}});
    Build();
    ASSERT_EQ(pieces.All().size(), 2u);
    for (int index = 0; index < 2; ++index)
        pieces.SetTag(index, "BDL1", "");
    const SectionChanges changes = Count();
    const std::map<SchedulerCode, int> expected = {{SchedulerCode::Lines, 0},   {SchedulerCode::Nipples, 0},
                                                   {SchedulerCode::Welded, 0},  {SchedulerCode::NonWelded, 1},
                                                   {SchedulerCode::Outlets, 2}, {SchedulerCode::Hangers, 0}};
    EXPECT_EQ(changes.counts, expected);
    EXPECT_EQ(changes.marks.size(), 1u) << "the assembly is not reported";
}

TEST_F(SchedulerCountsTest, TotalsCountEveryTaggedPieceByTheSectionsKindsAndMarkThemAllReported) {
    const int weld = AddLine(SecType::WeldedPiece, "W", 1, {}, {{"SizeP", "4"}});
    AddLine(SecType::LinePipe, "1", 1);
    AddLine(SecType::Nipple, "2", 1, {}, {{"Inches", 3}});
    AddLine(SecType::LinePipe, "3", 1);
    Build();
    Insert("Outlets", {{"LineID", weld}, {"Outlet", "P"}, {"Size", "1"}});
    int cleared = 0;
    for (int index = 0; index < 4; ++index) {
        if (pieces.All()[index].Trimmed(BundlingLine::Label) != "3")
            pieces.SetTag(index, "BDL1", "");
        else
            cleared = index;
    }
    pieces.All()[cleared].Set(BundlingLine::SentToZazAdizi, true);  // reported once, its tag since taken away

    struct Case {
        int sectionType;
        std::vector<std::pair<int, int>> sent;  // code, total
    };
    const Case cases[] = {
        {0, {{11, 3}}},
        {1, {{12, 3}}},
        {2, {{11, 1}, {12, 2}}},  // only SecType 1 and fabricated nipples count as lines
        {7, {{16, 0}}},
        // The combined sections count lines and nipples as non-welded pieces.
        {5, {{13, 1}, {15, 1}, {14, 2}, {16, 0}}},
    };
    for (const Case& test : cases) {
        const KindReader kinds(db, job);
        std::vector<std::pair<int, int>> sent;
        for (const SchedulerTotal& total : CountSectionTotals(pieces, Everything(), kinds, test.sectionType))
            sent.emplace_back(total.code, total.total);
        EXPECT_EQ(sent, test.sent) << test.sectionType;
    }
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(Sent(index), index != cleared);
}

}  // namespace
}  // namespace korvel
