/*
 * Checks how pieces are tagged, counted, filtered by section and bundle, given weights and written
 * to the job. The fixtures share one path: AddLine puts lines into the job, Build turns them into
 * pieces, and the calls under test change those rows in memory until pieces.Write stores them.
 * Checks on pieces.All() therefore see a change at once, while checks by SQL on tags or sort keys
 * need the Write first. The section and keyword tests at the end need no built pieces.
 */
#include "bundling/pieces.h"

#include "bundling/bundling_job.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class AssignTest : public BundlingJobTest {
protected:
    // Makes count lines of one piece each. Labels are padded to two digits, 01, 02 and so on, so
    // that sorting them as text and as numbers agrees.
    void Job(int count) {
        for (int label = 1; label <= count; ++label)
            AddLine(SecType::LinePipe, QString::number(label).rightJustified(2, u'0'), 1);
        Build();
    }
    // Lists the tags in the order of pieces.All(), which need not be the order of the view handed
    // to Assign or AutoAssign.
    QStringList TagsOnly() const {
        QStringList tags;
        for (const Row& row : pieces.All())
            tags << row.Trimmed(BundlingLine::BundlingTag);
        return tags;
    }
};

TEST_F(AssignTest, AssignTagsThePiecesFromTheCurrentRowButNeverPastTheLast) {
    Job(5);
    const std::vector<int> view = Everything();
    // Starting at view position 1, three pieces are rows 1, 2 and 3, and the position of the last
    // one tagged is returned. The typed tag is stored in capitals.
    EXPECT_EQ(Assign(pieces, view, 1, {}, {"bdl4", "JS", "3"}), 3);
    // Five pieces are asked for but only row 4 is left, so one is tagged and 4 comes back.
    EXPECT_EQ(Assign(pieces, view, 4, {}, {"BDL5", "", "5"}), 4);
    EXPECT_THAT(TagsOnly(), ElementsAre("", "BDL4", "BDL4", "BDL4", "BDL5"));
    EXPECT_EQ(pieces.All()[1].Trimmed(BundlingLine::BinLoc), "JS");
    EXPECT_TRUE(pieces.changes.tagsChanged);

    // A selection of several rows is tagged whatever Pieces says; an empty tag clears tag and initials.
    const int ids[] = {pieces.All()[1][BundlingLine::ID], pieces.All()[4][BundlingLine::ID]};
    // With a selection, the rows are found by ID and the returned position is the current row
    // passed in, here 0.
    EXPECT_EQ(Assign(pieces, view, 0, {ids[0], ids[1]}, {"", "JS", "9"}), 0);
    EXPECT_THAT(TagsOnly(), ElementsAre("", "", "BDL4", "BDL4", ""));
    EXPECT_EQ(pieces.All()[1].Trimmed(BundlingLine::BinLoc), "");

    // Only the changed rows are written.
    const std::int64_t before = job.ChangeCount();
    pieces.Write(job);
    // Rows 1 to 4 were tagged at some point. Rows 1 and 4 have since been cleared and are still
    // written; row 0 was never touched and is not. That leaves rows 2 and 3 with BDL4 in the
    // table.
    EXPECT_EQ(job.ChangeCount() - before, 4);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine WHERE BundlingTag='BDL4'").ToInt(), 2);
}

TEST_F(AssignTest, AutoAssignFollowsTheShownOrderToTheEnd) {
    Job(7);
    // Tracking starts before any tag is set, so the running counts have to follow each change
    // AutoAssign makes.
    pieces.TrackCounts(SectionFilter(BundlingSection::All, {}));
    // Shown newest label first, as a grid sorted by a header would: the next rows are the grid's.
    std::vector<int> view = Everything();
    std::ranges::reverse(view);
    // Seven pieces in threes: rows 6, 5, 4 get tag 1, rows 3, 2, 1 get tag 2, and row 0 alone gets
    // tag 3. The return value is the next unused tag, 4, even though the last bundle is not full.
    EXPECT_EQ(AutoAssign(pieces, view, 0, {"1", "", "3"}), "4");
    EXPECT_THAT(TagsOnly(), ElementsAre("3", "2", "2", "2", "1", "1", "1"));
    EXPECT_THAT(CountByTag(pieces, view).size(), 3);
    const std::vector<TagCount> counts = CountByTag(pieces, view);
    // Tag and count are joined as text: tag 1 with 3 pieces reads 13.
    EXPECT_EQ(counts[0].tag + QString::number(counts[0].count), "13");
    // The counts kept along the way are the same.
    const std::vector<TagCount> tracked = pieces.TrackedCounts();
    ASSERT_EQ(tracked.size(), counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(tracked[i].tag + QString::number(tracked[i].count), counts[i].tag + QString::number(counts[i].count));
}

TEST_F(AssignTest, PrefixButtonsOfferTheNumberAfterTheHighestInUse) {
    Job(3);
    EXPECT_EQ(NextTagForPrefix(pieces, "BAG"), "BAG1");
    // BAG9 and BAG10 show that the highest is found by number, since as text BAG9 would come last.
    // BOX4 has another prefix and must not matter.
    pieces.SetTag(0, "BAG9", "");
    pieces.SetTag(1, "BAG10", "");
    pieces.SetTag(2, "BOX4", "");
    EXPECT_EQ(NextTagForPrefix(pieces, "BAG"), "BAG11");
    // Text that is not a usable number of pieces falls back to 1.
    EXPECT_EQ(ValidPiecesText("-2"), "1");
    EXPECT_EQ(ValidPiecesText("x"), "1");
    EXPECT_EQ(ValidPiecesText("3"), "3");
}

TEST_F(AssignTest, AnAssemblysTagIsSavedButNotSentToTheScheduler) {
    AddLine(SecType::Assembly, "A", 1, {}, {{"Assembly", true}, {"SizeP", ""}, {"Abbr", "HA"}});
    Build();
    ASSERT_EQ(pieces.All().size(), 1u);
    pieces.SetTag(0, "BOX1", "JS");
    // Two separate questions: tagsChanged covers only tags that concern the scheduler, while
    // AnyToSave must still be true or the assembly's tag would be lost.
    EXPECT_FALSE(pieces.changes.tagsChanged);
    EXPECT_TRUE(pieces.changes.AnyToSave());
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

class OutputTest : public BundlingJobTest {};

TEST_F(OutputTest, TheBundleFilterIsComparedAsTypedAndTheKeysSortNaturally) {
    for (const char* label : {"1", "2", "3", "4"})
        AddLine(SecType::LinePipe, label, 1);
    Build();
    pieces.SetTag(0, "BDL10", "");
    pieces.SetTag(1, "BDL2", "");
    pieces.SetTag(2, "B\"D", "");
    const RowFilter all = SectionFilter(BundlingSection::All, {});
    const auto count = [&](const QString& filter) {
        return std::ranges::count_if(pieces.All(), OutputFilter(all, filter));
    };
    // ALL in any case takes every tagged piece; the fourth has no tag and is left out, hence 3 of
    // 4.
    EXPECT_EQ(count("all"), 3);
    EXPECT_EQ(count("bdl2"), 1);
    EXPECT_EQ(count("B\"D"), 1);
    // Quotes and operators in the filter are plain characters to compare, so this text matches no
    // tag.
    EXPECT_EQ(count("\" OR \"\"=\""), 0);

    RefreshBundleSortKeys(pieces, OutputFilter(all, "ALL"), false);
    pieces.Write(job);
    // The order is taken from the database, so the keys must be written first. Plain text order
    // would put BDL10 before BDL2; the sort key has to reverse that.
    const Rows sorted = job.Query(
        "SELECT BundlingTag FROM BundlingLine WHERE LEN(BundleSortedLabel)>0 AND BundlingTag LIKE 'BDL%' "
        "ORDER BY BundleSortedLabel");
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].Trimmed(BundlingLine::BundlingTag), "BDL2");
}

TEST_F(OutputTest, WeightsComeFromTheLinesAndUsersRegisterOnce) {
    const int line = AddLine(SecType::LinePipe, "1", 2);
    Build();
    // The line has no weight yet, so there is nothing to copy and the result is false.
    EXPECT_FALSE(CopyWeightsToBundling(job, pieces, false, progress));
    job.Execute("UPDATE Line SET Weight=12.5 WHERE ID=?", {line});
    EXPECT_TRUE(CopyWeightsToBundling(job, pieces, false, progress));
    EXPECT_EQ(progress.captions.back(), "Adding weights");
    EXPECT_TRUE(progress.statuses.contains("of 2 entries."));
    // Each of the line's two pieces gets the full 12.5, not a share of it.
    EXPECT_EQ(job.Scalar("SELECT SUM(Weight) FROM BundlingLine").ToDouble(), 25);
    job.Execute("UPDATE Line SET Weight=1");
    CopyWeightsToBundling(job, pieces, false, progress);
    EXPECT_EQ(job.Scalar("SELECT SUM(Weight) FROM BundlingLine").ToDouble(), 25) << "weights are kept unless forced";

    const int first = RegisterBundlingUser(job, "js on SHOP1");
    // A new name gets the next ID, and a known name gets its old one back, so three calls leave
    // two users.
    EXPECT_EQ(RegisterBundlingUser(job, "ab on SHOP2"), first + 1);
    EXPECT_EQ(RegisterBundlingUser(job, "js on SHOP1"), first);
    EXPECT_EQ(BundlingUserCount(job), 2);
    // Comes last because nothing can register once the table is gone; the failure must be thrown,
    // not returned as an ID.
    job.Execute("DROP TABLE BundlingUsers");
    EXPECT_THROW(RegisterBundlingUser(job, "js on SHOP1"), Error);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

class SectionTest : public BundlingJobTest {};

// Each section of the scheduler takes its kinds of piece, and none takes a fitting combined into another piece.
TEST_F(SectionTest, EachSectionTakesItsKindsOfPiece) {
    struct Kind {
        const char* label;
        SecType type;
        bool fabbedNipple = false;
        int addedTo = 0;
    };
    // The order matters: labels are collected in this order, so the expected strings below must
    // follow it. F and N share a SecType and differ only in the fabricated flag, and X is a line
    // pipe with a nonzero AddFitToID.
    const Kind kinds[] = {{"L", SecType::LinePipe},
                          {"F", SecType::Nipple, true},
                          {"N", SecType::Nipple},
                          {"G", SecType::LooseGroovedNipple},
                          {"W", SecType::WeldedPiece},
                          {"M", SecType::MainPipe},
                          {"H", SecType::Hanger},
                          {"A", SecType::Assembly},
                          {"X", SecType::LinePipe, false, 5}};
    Rows rows;
    for (const Kind& kind : kinds) {
        Row row = job.NewRow("BundlingLine");
        row.Set(BundlingLine::Label, kind.label);
        row.Set(BundlingLine::SecType, kind.type);
        row.Set(BundlingLine::IsFabbedNipple, kind.fabbedNipple);
        row.Set(BundlingLine::AddFitToID, kind.addedTo);
        row.Set(BundlingLine::SizeP, "1.2");
        rows.push_back(row);
    }
    using enum BundlingSection;
    // F goes with the lines in Lines, yet AllButNipples leaves it out along with N and G. X
    // appears in no string, not even under All.
    const std::pair<BundlingSection, const char*> sections[] = {{Lines, "LF"},
                                                                {Nipples, "NG"},
                                                                {LinesAndNipples, "LFNG"},
                                                                {Welded, "W"},
                                                                {NonWelded, "M"},
                                                                {WeldedAndNonWelded, "WM"},
                                                                {AllButNipples, "LWMHA"},
                                                                {Hangers, "H"},
                                                                {Assemblies, "A"},
                                                                {AllPipe, "LFNGWMA"},
                                                                {AllButHangersNipples, "LWMA"},
                                                                {All, "LFNGWMHA"},
                                                                {AllByLabel, "LFNGWMHA"}};
    for (const auto& [section, taken] : sections) {
        const RowFilter filter = SectionFilter(section, {});
        QString labels;
        for (const Row& row : rows)
            if (filter(row))
                labels += row.Trimmed(BundlingLine::Label);
        EXPECT_EQ(labels, QString(taken)) << SectionCaption(section).toStdString();
    }
}

// The scheduler's keyword picks the section: the longer keywords that share a start are tried first, a prefix
// keyword takes what follows it, case counts, and an unknown keyword leaves every piece shown under no name.
TEST(SectionKeywordTest, TheKeywordPicksTheSectionLongestFirstAndAnUnknownOneShowsAll) {
    struct Case {
        const char* keyword;
        BundlingSection section;
        const char* name;
        bool pdfOnly;
    };
    // ALLBUTNIPPLES and ALLBUTNIPPLE_X share a start but mean different sections, so trying the
    // shorter keyword first would pick the wrong one. WELDS_PDF shows that the ending does not set
    // pdfOnly when the keyword is unknown.
    const Case cases[] = {
        {"LINES", BundlingSection::Lines, "Lines", false},
        {"LINEANDNIPPLE", BundlingSection::LinesAndNipples, "LineAndNipple", false},
        {"WELDANDMAIN", BundlingSection::WeldedAndNonWelded, "WeldAndNonWeld", false},
        {"ALLBUTNIPPLES", BundlingSection::AllButNipples, "AllButNipple", false},
        {"ALLBUTNIPPLE_X", BundlingSection::AllButHangersNipples, "AllButHangerNipple", false},
        {"ALLANDHANGERLABEL_PDF", BundlingSection::AllByLabel, "AllLabel", true},
        {"ALLANDHANGER_PDF", BundlingSection::All, "All", true},
        {"ALLBUTHANGER", BundlingSection::AllPipe, "AllButHanger", false},
        {"ALLX_PDF", BundlingSection::AllPipe, "AllButHanger", true},
        {"lines", BundlingSection::All, "", false},
        {"WELDS_PDF", BundlingSection::All, "", false},
    };
    for (const Case& test : cases) {
        const SectionStart start = SectionOfKeyword(test.keyword);
        EXPECT_EQ(start.section, test.section) << test.keyword;
        EXPECT_EQ(start.name, test.name) << test.keyword;
        EXPECT_EQ(start.pdfOnly, test.pdfOnly) << test.keyword;
    }
}

}  // namespace
}  // namespace korvel
