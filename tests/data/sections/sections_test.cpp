/*
 * Runs single lines and small work lists through the rules that choose a section, add scrap, sort
 * pieces, start pages and mark groups of loose picks. Rows are built in memory from the Line table
 * of JobInit.mdb, with the columns a case needs set by LineWith, With and Pipe. Rules are changed
 * in the Ordering and SizeNewPages tables of the sorting database, and flags in the context, after
 * which the same line is classified again.
 */
#include "core/current_job.h"
#include "core/report_options.h"
#include "data/catalogue/list_numbers.h"
#include "data/sections/define_sections.h"
#include "data/sections/scrap.h"
#include "data/sections/size_breaks.h"
#include "kit/shop.h"
#include "platform/db/data_set.h"
#include "schema/job.h"

namespace korvel {
namespace {

using Columns = std::vector<std::pair<const char*, Value>>;

class SectionsTest : public ShopTest {
protected:
    SectionsTest() { context.job.currentBranchIndex = 1; }

    Row LineWith(const Columns& columns) { return With(job.NewRow("Line"), columns); }
    // Takes the row by value and hands it back, so that calls can be nested inside the table of
    // cases.
    static Row With(Row line, const Columns& columns) {
        for (const auto& [column, value] : columns)
            line.Set(column, value);
        return line;
    }
    // `ends` has one letter for each end: "TT" sets EndOp1 and EndOp2 to "T", and an empty text
    // leaves both blank.
    Row Pipe(const char* size, double inches, const QString& ends = "TT") {
        return LineWith({{"Abbr", "NF"},
                         {"SizeP", size},
                         {"Inches", inches},
                         {"PipeFinish", "Black"},
                         {"EndOp", ends},
                         {"EndOp1", ends.left(1)},
                         {"EndOp2", ends.right(1)}});
    }
    SecType Section(const Row& line) const { return DefineSectionsDefault(db, line); }
    // `change` goes into the SQL as it is, so it must be a complete assignment such as "[Top] =
    // 0".
    void ChangeRule(const QString& rule, const QString& change) {
        db.Files().sorting->Execute("UPDATE Ordering SET " + change + " WHERE RegistryName = ?",
                                    {QString("SectionDefinition" + rule)});
    }
    QString ListNo(const QString& abbr, const QString& size1, const QString& size2 = {}) const {
        return db.ListNos().GetItemListNo({abbr, size1, size2, {}, {}, "Black"});
    }

    Connection job{folder.Path("JobInit.mdb")};
};

TEST_F(SectionsTest, PutsEachKindOfLineInItsSection) {
    // Carries both the Hanger and Assembly flags, to show that Hanger wins; the last case clears
    // Hanger, and Assembly decides.
    const Row hanger = LineWith({{"Abbr", "HRR"}, {"Hanger", true}, {"Assembly", true}, {"Inches", 24}});
    // Several cases differ from a neighbour in one respect, to show which rule outranks which.
    // Welds turns both a 4 inch main and a 6 inch long nipple into a welded piece, MainFab lifts a
    // short 1 inch piece to main pipe, and being sold by the foot beats the Hanger flag.
    const std::pair<Row, SecType> cases[] = {
        {Pipe("", 0, ""), SecType::NoFitting},
        {Pipe("1", 120), SecType::LinePipe},
        {Pipe("1", 6), SecType::Nipple},
        {Pipe("2.5", 120), SecType::MainPipe},
        {Pipe("4", 120, "PP"), SecType::MainPipe},
        {With(Pipe("4", 120, "PP"), {{"Welds", true}}), SecType::WeldedPiece},
        {With(Pipe("1", 6), {{"MainFab", true}, {"EndOp", "GP"}}), SecType::MainPipe},
        {With(Pipe("1", 6), {{"Welds", true}}), SecType::WeldedPiece},
        {With(Pipe("4", 120), {{"PipeCode", "EXTRA ITEMS"}}), SecType::Loose},
        {LineWith({{"Abbr", "EC"}}), SecType::Loose},
        {LineWith({{"Abbr", "EC"}, {"AddFitToID", 3}, {"SecType", 3}}), SecType::WeldedPiece},
        {LineWith({{"Abbr", "PD4021"}, {"Size1", "4"}, {"IsAbbrPipe", true}}), SecType::MainPipe},
        {LineWith({{"Abbr", "ATRF"}, {"IsOrderByFoot", true}, {"Hanger", true}}), SecType::ByTheFoot},
        {LineWith({{"Abbr", "TBE"}}), SecType::Labor},
        {hanger, SecType::Hanger},
        {With(hanger, {{"Hanger", false}}), SecType::Assembly},
    };
    // The loop must bind by reference: the case number is the distance of `entry` from the start
    // of the array, which a copy would not give.
    for (const auto& entry : cases)
        EXPECT_EQ(Section(entry.first), entry.second) << "case " << &entry - cases;
    context.job.jobHangerAsLoose = true;
    EXPECT_EQ(Section(hanger), SecType::Loose);
}

TEST_F(SectionsTest, LetsTheUserRankTheRules) {
    context.report.exportNippleIfAvail = false;
    // Top 0 puts this rule in front, so the "TT" ends make a 4 inch pipe line pipe before its size
    // is considered. "PP" ends do not match the rule, and that pipe stays main.
    ChangeRule("BranchlineEndop", "[Top] = 0");
    EXPECT_EQ(Section(Pipe("4", 120)), SecType::LinePipe);
    EXPECT_EQ(Section(Pipe("4", 120, "PP")), SecType::MainPipe);
    EXPECT_EQ(Section(Pipe("1", 6)), SecType::LinePipe);
    // The changes add up from here on, so the order of the steps matters: the same 6 inch piece is
    // a nipple once MainSize is off, and line pipe again once NippleLength is off too.
    ChangeRule("MainSize", "Checked = False");
    EXPECT_EQ(Section(Pipe("1", 6)), SecType::Nipple);
    ChangeRule("NippleLength", "Checked = False");
    EXPECT_EQ(Section(Pipe("1", 6)), SecType::LinePipe);
}

TEST_F(SectionsTest, CallsAPieceANippleByWhatTheBranchStocks) {
    EXPECT_EQ(Section(Pipe("3", 6)), SecType::Nipple);
    EXPECT_EQ(Section(Pipe("1", 4.25)), SecType::Nipple);
    context.report.fabbedNippleAsLine = true;
    // The flag moves the 4.25 inch piece to line pipe, while the 4 inch piece below remains a
    // nipple.
    EXPECT_EQ(Section(Pipe("1", 4.25)), SecType::LinePipe);
    EXPECT_EQ(Section(Pipe("1", 4)), SecType::Nipple);

    // A satellite may use any item, but no nipple is ten feet long.
    context.report.fabbedNippleAsLine = false;
    context.job.currentBranchIndex = 4;
    EXPECT_EQ(Section(Pipe("1", 120)), SecType::LinePipe);
}

TEST_F(SectionsTest, AddsScrapOnlyToPipeThatLeavesSome) {
    const auto lengths = [this](const ScrapAllowance& scrap) {
        // Builds the rows anew for each call, because AddScrapLines changes and reorders the list
        // it is given.
        const auto line = [this](const QString& listNo, int inches, bool noScrap = false) {
            return LineWith({{"ListNo", listNo}, {"Inches", inches}, {"EndOp", "TT"}, {"NoScrap", noScrap}});
        };
        const QString small = ListNo("PD4021", "1");
        Rows work{line(ListNo("ATRF", ".38", "120"), 100), line(ListNo("PD4021", "4"), 200), line(small, 120),
                  line(small, 6), line(small, 140, true)};
        AddScrapLines(db, work, scrap);
        std::vector<int> inches;
        for (const Row& row : work)
            inches.push_back(row.Get(Line::Inches).ToInt());
        return inches;
    };
    using testing::ElementsAre;
    // A factor below 1 changes neither the lengths nor the order.
    EXPECT_THAT(lengths({0.9999999F}), ElementsAre(100, 200, 120, 6, 140));
    // With 1.05, 120 becomes 126 and 200 becomes 210. The 140 has NoScrap set and the 100 is ATRF,
    // so both stay. The list is now grouped by item, shorter pieces first.
    EXPECT_THAT(lengths({1.05F, true, true}), ElementsAre(6, 126, 140, 210, 100));
    context.report.optimizeOverride = true;
    EXPECT_THAT(lengths({1.05F, true, true}), ElementsAre(6, 120, 140, 200, 100));
    context.report.includeOptimizedScrap = true;
    // The third flag is off here: the 4 inch pipe gets its scrap back, 200 to 210, but the 1 inch
    // pipe stays at 120.
    EXPECT_THAT(lengths({1.05F, true, false}), ElementsAre(6, 120, 140, 210, 100));

    const QString pipe = ListNo("PD4021", "1"), nipple = ListNo("NIP", "1", "4");
    EXPECT_EQ(ScrapAdjustedInches(db, 0, nipple, {1.05F}, "TT"), 4);
    // Pipe counts in whole feet, rounded up: 3 * 50 = 150 inches are 12.5 feet, giving 13, and 2 *
    // 60 = 120 inches are exactly 10. A nipple counts in pieces, so 5 stays 5.
    EXPECT_EQ(GetMatlSize2Num(db, 3, 50, pipe), 13);
    EXPECT_EQ(GetMatlSize2Num(db, 2, 60, pipe), 10);
    EXPECT_EQ(GetMatlSize2Num(db, 5, 4, nipple), 5);
}

TEST_F(SectionsTest, KeepsLikePiecesOfAnItemInTheOrderTheyCame) {
    const QString small = ListNo("PD4021", "1"), large = ListNo("PD4021", "4");
    const auto piece = [this](const QString& listNo, int inches, const char* label) {
        return LineWith({{"ListNo", listNo}, {"Inches", inches}, {"Label", label}});
    };
    // The pairs a, c and b, e are alike but for their labels, so an unstable sort could swap them.
    // d comes before b because 63 is shorter than 126.
    Rows work{piece(large, 100, "a"), piece(small, 120, "b"), piece(large, 100, "c"), piece(small, 60, "d"),
              piece(small, 120, "e")};
    AddScrapLines(db, work, {1.05F});
    std::vector<std::pair<QString, int>> pieces;
    for (const Row& row : work)
        pieces.emplace_back(row.Trimmed(Line::Label), row.Get(Line::Inches).ToInt());
    using Piece = std::pair<QString, int>;
    EXPECT_THAT(pieces, testing::ElementsAre(Piece("d", 63), Piece("b", 126), Piece("e", 126), Piece("a", 105),
                                             Piece("c", 105)));
}

TEST_F(SectionsTest, StartsAPageWhenTheSizeCrossesAMarkedOne) {
    // Assigns the result of the comparison, so size 2 ends up as the one checked row.
    db.Files().sorting->Execute("UPDATE SizeNewPages SET Checked = (SizeBreak = '2')");
    SizeBreaks breaks(db, "1");
    // With the option off the answer is false and the 4 is not remembered; otherwise the "1" that
    // follows would count as crossing 2.
    EXPECT_FALSE(breaks.SizeBreakPages("4"));
    context.report.useSizeNewPage = true;
    // Each call compares with the size of the call before, so the order of the list matters. A
    // size equal to the mark belongs to the upper side: 3 to 2 starts no page, but 2 to 1.5 does.
    for (const auto& [size, newPage] :
         {std::pair{"1", false}, {"1.2", false}, {"3", true}, {"2", false}, {"1.5", true}, {"99", true}, {"98", false}})
        EXPECT_EQ(breaks.SizeBreakPages(size), newPage) << size;
}

TEST_F(SectionsTest, MarksGroupsWithoutPipeAsLoosePicks) {
    job.ExecuteScript(
        "INSERT INTO PipeGroup (ID, PipeCode) VALUES (1, 'A');"
        "INSERT INTO PipeGroup (ID, PipeCode) VALUES (2, 'B');"
        "INSERT INTO PipeGroup (ID, PipeCode) VALUES (3, 'C');"
        "INSERT INTO Line (PipeID) VALUES (1); INSERT INTO Line (PipeID) VALUES (2);"
        "INSERT INTO Line (PipeID, Feet, FtInchEqualSize2) VALUES (1, 2, True);"
        "INSERT INTO Line (PipeID, sInchCC) VALUES (2, 'CLO')");
    DataSet groups(job, "SELECT * FROM PipeGroup");
    // Group 1 has Feet 2 only on a line flagged FtInchEqualSize2, and becomes loose picks. Group 2
    // has a line with sInchCC 'CLO' and keeps its code, as does group 3, which has no lines at
    // all.
    SetFeetInchText(db, groups, DataSet(job, "SELECT * FROM Line"));
    QStringList codes;
    // Reads the table again instead of `groups`, which proves that the new code was written to the
    // database.
    for (const Row& group : job.ReadTable("PipeGroup"))
        codes << group[PipeGroup::PipeCode];
    EXPECT_EQ(codes, QStringList({"LOOSE PICKS", "B", "C"}));
}

}  // namespace
}  // namespace korvel
