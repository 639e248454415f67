#include "bundling/line_build.h"

#include "bundling/bundling_job.h"
#include "bundling/tag_lists.h"
#include "kit/failing_writes.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class LineBuildTest : public BundlingJobTest {};

TEST_F(LineBuildTest, EachPieceTakesTheNextTagOfItsLinesList) {
    const int line = AddLine(SecType::LinePipe, "1", 3, "2:`|1:BDL3`JS|");
    AddLine(SecType::LinePipe, "2", 2, "1:BDL1`AB|");
    AddLine(SecType::LinePipe, "3", 0, "1:BDL1`AB|");
    AddLine(SecType::LinePipe, "4", 1, {}, {{"AddFitToID", line}});
    const BuildResult result = Build();
    ASSERT_TRUE(result.built);
    EXPECT_THAT(Tags(), ElementsAre("1::", "1::", "1:BDL3:JS", "2:BDL1:AB", "2::"));
    EXPECT_EQ(result.lastTag, "BDL1");
    EXPECT_FALSE(BundlingLinesStale(job));

    // The first piece goes into BDL1; the list keeps its pieces in tag order, untagged first.
    const std::vector<int> view = Everything();
    pieces.SetTag(view[0], "BDL1", "AB", {});
    pieces.Write(job);
    SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::All, {}));
    EXPECT_EQ(ListOf(line), "1:`|1:BDL1`AB|1:BDL3`JS|");

    // A rebuild gives the line's pieces their tags back in that order.
    job.Execute("UPDATE System SET CkBundling=True");
    Build();
    EXPECT_THAT(Tags().mid(0, 3), ElementsAre("1::", "1:BDL1:AB", "1:BDL3:JS"));
}

TEST_F(LineBuildTest, GroupsComeInTheirOrderAndOnlyTaggedPiecesCountAsSent) {
    AddLine(SecType::Assembly, "A", 1, "1:BOX1`|", {{"Assembly", true}, {"SizeP", ""}, {"Abbr", "HA"}});
    AddLine(SecType::Hanger, "H", 1, "1:BAG1`|", {{"Hanger", true}, {"Abbr", "RH"}});
    AddLine(SecType::Nipple, "N", 1, {}, {{"Inches", 3}});
    AddLine(SecType::LinePipe, "L", 1, "1:BDL1`|");
    Build();
    QStringList groups;
    for (const Row& row : pieces.All())
        groups << row.Trimmed(BundlingLine::BundlingInfo) + '=' + row.Trimmed(BundlingLine::Label) +
                      (row[BundlingLine::SentToZazAdizi] ? "+" : "");
    EXPECT_THAT(groups, ElementsAre("1=L+", "2=N", "7=H+", "99=A"));
    // Hangers and assemblies show their item in place of the pipe.
    EXPECT_EQ(pieces.All()[2].Trimmed(BundlingLine::PipeCode), "RH");
    EXPECT_EQ(pieces.All()[2].Trimmed(BundlingLine::PipeCode_Cust), "PD4021");
}

TEST_F(LineBuildTest, AFailedBuildLeavesTheTableAndItsTags) {
    AddLine(SecType::LinePipe, "1", 2, "1:BDL1`|");
    Build();
    job.Execute("UPDATE System SET CkBundling=True");
    AddLine(SecType::LinePipe, "2", 1);
    const auto table = [&] {
        QStringList rows;
        for (const Row& row : job.Query("SELECT Label, BundlingTag FROM BundlingLine ORDER BY ID"))
            rows << row.Trimmed(BundlingLine::Label) + row.Trimmed(BundlingLine::BundlingTag);
        return rows.join(',');
    };
    const QString before = table();
    prompts.Allow("Orphans");
    const int writes = FailEachWrite({.run = [&] { BuildBundlingLines(db, job, {}); },
                                      .check =
                                          [&] {
                                              EXPECT_EQ(table(), before);
                                              EXPECT_TRUE(BundlingLinesStale(job));
                                          }});
    EXPECT_GT(writes, 1);
    EXPECT_EQ(table(), "1BDL1,1,2");
}

TEST_F(LineBuildTest, SavingTheTagsWritesOnlyTheLinesOfTheSectionThatChanged) {
    const int pipe = AddLine(SecType::LinePipe, "1", 1);
    const int nipple = AddLine(SecType::Nipple, "2", 1, "1:OLD`|", {{"Inches", 3}});
    Build();
    pieces.SetTag(Everything()[0], "BDL2", "JS", {});
    pieces.SetTag(Everything()[1], "BDL9", "JS", {});
    pieces.Write(job);
    const std::int64_t before = job.ChangeCount();
    SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::Lines, {}));
    EXPECT_EQ(job.ChangeCount() - before, 1);
    EXPECT_EQ(ListOf(pipe), "1:BDL2`JS|");
    EXPECT_EQ(ListOf(nipple), "1:OLD`|");

    const int writes =
        FailEachWrite({.prepare = [&] { job.Execute("UPDATE Line SET BundlingInfo='1:OLD`|'"); },
                       .run = [&] { SaveTagsToLines(job, pieces.All(), SectionFilter(BundlingSection::All, {})); },
                       .check = [&] { EXPECT_EQ(ListOf(pipe) + ListOf(nipple), "1:OLD`|1:OLD`|"); }});
    EXPECT_GE(writes, 2);
}

}  // namespace
}  // namespace korvel
