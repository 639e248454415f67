/*
 * Checks how the lines of a job become the rows of a work table: pipe, fittings, hanger parts,
 * rods and labour. SetInternalValues first stores derived values on the job's own lines;
 * population passes then add rows to a WorkTable, and consolidation merges like rows before they
 * are saved and read. Build runs that chain in order, while other tests call one pass on a job or
 * on hand-made rows. Many expectations are texts such as "2 x EC 1", so quantities and lengths can
 * be checked by arithmetic from the lines added. The job file and the context's settings are
 * shared by the steps of a test, and one WorkTable must be gone before the next is made.
 */
#include "data/worktable/work_table.h"

#include <gmock/gmock.h>

#include <QRegularExpression>
#include <random>

#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sec_type.h"
#include "core/time_logs.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/optimize.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/internal_values.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/stock_rods.h"
#include "data/worktable/work_rows.h"
#include "kit/failing_writes.h"
#include "kit/printers.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/error.h"
#include "schema/itf.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

// Gives each test an empty job in a file of its own and helpers that add lines to it in the form
// the passes expect.
class WorkTableTest : public ShopTest {
protected:
    // The branch is set in three places that have to agree: the job's header, the current
    // warehouse and its index, which is looked up from the same number.
    WorkTableTest() {
        job.Execute("INSERT INTO JobHeader (Warehouse) VALUES ('2567')");
        context.job.currentWarehouse = "2567";
        context.job.currentBranchIndex = db.Branches().BranchSortOrder("2567");
    }

    QString NewJobFile() {
        CopyDatabase(ShippedFolder() + "JobInit.mdb", folder.Path("Mill.job"));
        return folder.Path("Mill.job");
    }

    /// `AddItem(2, "TRC 2 2 1")`, with the columns that the line check would have filled.
    int AddItem(int qty, const QString& item, FieldValues more = {}) {
        // The row takes the Line table's layout, so columns that are not set here stay as a new
        // row has them.
        Row line = job.NewRow("Line");
        const QStringList words = item.split(' ');
        // The first word is the abbreviation; the rest become Size1, Size2 and so on. Finish and
        // PipeCode are defaults that a caller may replace through `more`.
        SetFields(line,
                  {{Line::Qty, qty}, {Line::Abbr, words[0]}, {Line::Finish, "Black"}, {Line::PipeCode, "PD4021"}});
        for (int i = 1; i < words.size(); ++i)
            line.Set("Size" + QString::number(i), words[i]);
        // The list number is looked up once the sizes are set, since they are part of the key. It
        // comes before `more`, so a caller who overrides the finish there keeps the list number
        // found for Black.
        SetFields(line, {{Line::ListNo, db.ListNos().GetItemListNo(ItemKey::Of(line))}, {Line::PipeFinish, "Black"}});
        SetFields(line, more);
        job.Insert("Line", line);
        // The ID was not set above; the insert puts the new number into the row.
        return line[Line::ID];
    }

    // Takes the length in whole inches and stores it both ways, split and as a total: 50 becomes 4
    // feet 2 inches with Inches 50. In these tests an item "NF" adds no row of its own to the
    // listing.
    int AddPipe(int qty, const char* size, int inches, const char* ends, const QString& item = "NF",
                const char* pipeCode = "PD4021") {
        return AddItem(qty, item,
                       {{Line::SizeP, size},
                        {Line::Feet, inches / 12},
                        {Line::sInch, inches % 12},
                        {Line::Inches, inches},
                        {Line::EndOp, ends},
                        {Line::PipeCode, pipeCode}});
    }

    // The Hanger and Assembly marks make the hanger pass replace the line with its parts; without
    // them it would be an ordinary item.
    int AddHanger(int qty, const QString& rodInches) {
        return AddItem(qty, "HRR 2 " + rodInches, {{Line::Hanger, true}, {Line::Assembly, true}});
    }

    // Links the two lines in both directions. A line has one AddFitFromID, so combining twice onto
    // the same line would overwrite the first link; a longer chain is built by passing the ID
    // returned here as the next `to`.
    int Combine(int to, int qty, const QString& item) {
        const int id = AddItem(qty, item, {{Line::AddFitToID, to}});
        job.Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {id, to});
        return id;
    }

    // Reads from the file, because SetInternalValues changes the stored lines and not the rows
    // that a test may still hold.
    Row Stored(int id) { return job.QueryFirst("SELECT * FROM Line WHERE ID = ?", {id}).value(); }

    /// "3 x EC 2", or "1 x PD4021 2 @360" with a length.
    static QStringList Texts(const Rows& rows) {
        // Blanks left by empty columns are squeezed out, so a row without an abbreviation reads "4
        // x 1". A length that is zero or absent is left off.
        QStringList texts;
        for (const Row& row : rows) {
            texts << (row.Get(Line::Qty).ToText() + " x " + row[Line::Abbr] + ' ' + row[Line::Size1] + ' ' +
                      row[Line::Size2] + (row[Line::Inches] > 0 ? " @" + row.Get(Line::Inches).ToText() : ""))
                         .simplified();
        }
        return texts;
    }

    /// As a report would find them in the file.
    QStringList Build() {
        // This comes first because the passes work on the lines as it leaves them. Consolidation
        // comes last, when every pass has added its rows.
        EXPECT_TRUE(SetInternalValues(db, job).completed);
        WorkTable table(db, job);
        EXPECT_TRUE(PopulateLaborITF(table, job, LaborOptions::Of(job)));
        UnlabelByTheFootLines(job);
        AddByTheFootMaterial(table, job, {});
        AddOutletMaterial(table, job);
        PopulateHangerITF(table, job, OtherAssemblies::Add);
        ConsolidateITF(db, table.items, {});
        // Texts come from the saved table and not from the rows in memory, so saving is tested
        // too. The work table goes out of scope here, which is what allows Build to be called
        // again.
        return Texts(table.Save().ReadTable("Line"));
    }

    // Makes rows in memory only; nothing is stored in the job. The list number and part name both
    // derive from the abbreviation, so rows of one abbreviation count as the same item unless a
    // test changes that.
    Rows Items(std::initializer_list<std::tuple<int, const char*, double, const char*>> items) {
        Rows rows;
        for (const auto& [qty, abbr, inches, pipeCode] : items) {
            SetFields(rows.emplace_back(job.TableLayout("Line")), {{Line::Qty, qty},
                                                                   {Line::Abbr, abbr},
                                                                   {Line::Inches, inches},
                                                                   {Line::PipeCode, pipeCode},
                                                                   {Line::ListNo, QString("no.") + abbr},
                                                                   {Line::BrennicPartName, abbr}});
        }
        return rows;
    }

    // The initializer runs before the constructor's body, which already writes to the job.
    // NewJobFile needs just the base class at that point.
    Connection job{NewJobFile()};
};

TEST_F(WorkTableTest, ListsAWholeJobTheSameWayEachTime) {
    // The two lines of 1.5 pipe make 3 x 120 + 2 x 60 = 480 inches, listed as one row although
    // their fittings differ.
    AddPipe(3, "1.5", 120, "TT", "EC 1.5");
    Combine(AddPipe(2, "1.5", 60, "TT", "TRC 1.5 1.5 1"), 2, "PLUGC 1");
    const int main = AddPipe(2, "4", 200, "GG");
    job.Execute("UPDATE Line SET Welds = True WHERE ID = ?", {main});
    // The main has two outlets, one bare and one with a plug. Two mains with one plug each add 2
    // to the 2 combined plugs, giving "4 x 1".
    job.Execute("INSERT INTO Outlets (LineID, Outlet, Size) VALUES (?, 'P', '1')", {main});
    job.Execute("INSERT INTO Outlets (LineID, Outlet, Size, Abbr, Size1, ListNo) VALUES (?, 'P', '1', 'PLUGC', '1', ?)",
                {main, db.ListNos().GetItemListNo({.abbr = "PLUGC", .size1 = "1", .finish = "Black"})});
    // A 150-inch rod is longer than the stock, so it becomes 120 and 30. For two hangers that is
    // 240 and 60 inches, listed by the foot as 20 and 5.
    AddHanger(2, "150");
    job.Execute("UPDATE JobHeader SET PlasticForShipping = True");

    // The outlet's plugs are summed with the combined ones, into a row that has no abbreviation.
    const QStringList material{
        "1 x PD4021 1.5 @480", "1 x PD4021 4 @400",    "3 x EC 1.5",          "2 x TRC 1.5 1.5", "4 x 1",
        "4 x POL 4 1",         "20 x ATRF .38 12 @12", "5 x ATRF .38 12 @12", "2 x HSR 2",       "2 x HRC .38"};
    // Two mains grooved at both ends need 4 caps, and the five threaded pieces need one each for
    // the end without a fitting.
    const QStringList protectors{"5 x SHT 1.5", "4 x SHG 4", "5 x SHPL 1.5", "8 x SHPL 1"};
    // Two outlets on each of two mains give 4 x WPOL. The two hangers bring one rod cut each.
    const QStringList labor{"5 x CUT 1.5", "2 x CUT 4",   "5 x TBE 1.5",  "2 x GBE 4", "5 x FMO 1.5",
                            "2 x FMO 1",   "2 x FMOWP 1", "4 x WPOL 4 1", "2 x HASM",  "2 x CRD .38"};
    const QStringList rows = Build();
    EXPECT_THAT(rows, UnorderedElementsAreArray(material + protectors + labor));
    // The first build has already stored internal values in the job; a second must not add to them
    // or change the order of rows.
    EXPECT_EQ(Build(), rows);

    // Only the labour goes; the protectors count as material and stay.
    context.output.omitLaborLines = true;
    EXPECT_THAT(Build(), UnorderedElementsAreArray(material + protectors));
}

TEST_F(WorkTableTest, PairsPiecesThatUseUpAPreGroovedLength) {
    // 120 + 132 use up one 252-inch length, so that pair takes one cut and one groove on each
    // piece. The 252 piece is a whole length and needs neither. The second 120 stays alone, with a
    // cut and both ends counted, and the line with quantity 0 adds nothing.
    AddPipe(2, "4", 120, "GG", "NF", "PG1021");
    AddPipe(1, "4", 132, "GG", "NF", "PG1021");
    AddPipe(1, "4", 252, "GG", "NF", "PG1021");
    AddPipe(0, "4", 50, "GG", "NF", "PG1021");
    EXPECT_THAT(Build(), UnorderedElementsAre("1 x PG1021 4 @624", "2 x GOE 4", "1 x GBE 4", "2 x CUT 4"));
}

// Each pipe code's pieces lie together: only the pre-grooved pipe's are paired, and every piece of the other pipe,
// whichever line it comes of, has its grooving counted and not its length.
TEST_F(WorkTableTest, OnlyThePiecesOfThePreGroovedPipeArePaired) {
    AddPipe(3, "4", 120, "GG");
    AddPipe(2, "4", 120, "GG", "NF", "PG1021");
    AddPipe(2, "4", 132, "GG");
    AddPipe(1, "4", 132, "GG", "NF", "PG1021");
    // The five PD4021 pieces bring 5 cuts and 5 x GBE. Of the three PG1021 pieces, 120 + 132 are
    // paired for one cut and 2 x GOE, and the other 120 adds a cut and a GBE, so the sums are 7
    // and 6.
    EXPECT_THAT(Build(),
                UnorderedElementsAre("1 x PD4021 4 @624", "1 x PG1021 4 @372", "2 x GOE 4", "6 x GBE 4", "7 x CUT 4"));
}

TEST_F(WorkTableTest, ChargesWholeSticksWhenScrapIsOptimised) {
    // Two of the 100-inch pieces fit on a 252-inch stick and the third needs another, so 504
    // inches are charged for 300 used. The single 200-inch piece is charged a full 252.
    AddPipe(3, "1", 100, "TT");
    AddPipe(1, "4", 200, "GG");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    context.report.labelsOrdered = true;
    for (const bool racks : {false, true}) {
        context.report.labelRack = racks;
        // Declared inside the loop so that the table of the first pass is gone before the second
        // one is made.
        WorkTable table(db, job);
        PopulateLaborITF(table, job, {});
        for (const OrderingType type : {OrderingType::ReportWeld, OrderingType::ReportLine}) {
            // Both orderings work on the same rows one after the other, and the labelled marks are
            // reset in between. The expected totals show that the sticks are not charged a second
            // time.
            OptimizeLabels(db, table.items, type, {.racksAllowed = true});
            ResetLabeled(table.items, type);
        }
        ConsolidateITF(db, table.items, {});
        // NoScrap marks the rows that stand for whole sticks, so the other rows of the build are
        // left out of the comparison.
        EXPECT_THAT(Texts(table.Save().Query("SELECT * FROM Line WHERE NoScrap")),
                    UnorderedElementsAre("1 x PD4021 1 @504", "1 x PD4021 4 @252"));
    }
}

TEST_F(WorkTableTest, AStockedNippleIsNeitherCutNorThreaded) {
    // A 4-inch piece threaded at both ends is stocked as a nipple and listed as such, while the
    // 7-inch ones are made: 3 x 7 = 21 inches of pipe, 3 cuts and 3 threadings. The fittings are
    // made on for all five.
    AddPipe(2, "1", 4, "TT", "EC 1");
    AddPipe(3, "1", 7, "TT", "EC 1");
    EXPECT_THAT(Build(), UnorderedElementsAre("2 x NIP 1 0-4", "1 x PD4021 1 @21", "5 x EC 1", "3 x CUT 1", "3 x TBE 1",
                                              "5 x FMO 1"));
    EditCatalogue("UPDATE Branches SET OCTMcombined = True");
    // With the setting on, the three pieces that the shop cuts have their work joined into CTM.
    // The two stocked nipples have no cut to join with and keep FMO.
    EXPECT_THAT(Build(), testing::IsSupersetOf({"3 x CTM 1", "2 x FMO 1"}));
}

TEST_F(WorkTableTest, AnAdditionalItemThatIsLabourIsOmittedWithIt) {
    EditCatalogue("UPDATE Abbr SET AddAbbr = 'HASM' WHERE Abbr = 'EC'");
    AddPipe(2, "1", 60, "TT", "EC 1");
    // The row of an additional item reads as its list number and not as its abbreviation, so the
    // expected text is built from a lookup.
    const QString added = "2 x " + db.ListNos().GetItemListNo({.abbr = "HASM", .finish = "Black"});
    EXPECT_THAT(Build(), testing::Contains(added));
    context.output.omitLaborLines = true;
    // The added item belongs to a fitting, but what counts is that it is labour itself, so it goes
    // with the cuts and threads.
    EXPECT_THAT(Build(), UnorderedElementsAre("1 x PD4021 1 @120", "2 x EC 1"));
}

TEST_F(WorkTableTest, HangersTakeStockedCoachScrewsAndReadyCutRod) {
    // For HCR the second size is the whole length and the third the screw asked for. The rod gets
    // what the chosen screw leaves: 30 - 6 = 24, 5 - 4 = 1 and 30 - 12 = 18. For HRR the 72-inch
    // rod is taken ready cut and has no CRD, and 240 is joined from two 120s.
    const std::pair<const char*, const char*> hangers[] = {
        {"HCR 2 30 5", "1 x HCS .38 6, 1 x ATRF .38 24 @24, 1 x HRC .38, 1 x HSR 2, 1 x HASM, 1 x CRD .38"},
        {"HCR 2 5 8", "1 x HCS .38 4, 1 x ATRF .38 1 @1, 1 x HRC .38, 1 x HSR 2, 1 x HASM, 1 x CRD .38"},
        {"HCR 2 30 14",
         "1 x HCS .38 12, 1 x ATRF .38 18 @18, 1 x HRC .38, 1 x HSR 2, 1 x HASM, 1 x CRD .38, 1 x HRC .38"},
        {"HRR 2 72", "1 x ATR .38 72, 1 x HSR 2, 1 x HASM"},
        {"HRR 2 240", "1 x ATRF .38 120 @120, 1 x ATR .38 120, 1 x HSR 2, 1 x HASM, 1 x HRC .38"}};
    for (const auto& [hanger, parts] : hangers) {
        // Each case needs a job that holds its own hanger alone, because the pass goes through the
        // lines of the job.
        job.Execute("DELETE FROM Line");
        AddItem(1, hanger, {{Line::Hanger, true}, {Line::Assembly, true}});
        WorkTable table(db, job);
        PopulateHangerITF(table, job, OtherAssemblies::Leave);
        // Joined in row order, so the sequence of the parts is checked as well as their number.
        // The rows are not consolidated, and HRC may therefore appear twice.
        EXPECT_EQ(Texts(table.items).join(", "), parts);
    }
}

// Two hangers each time. The rod's part name says which stock it is cut from.
TEST_F(WorkTableTest, AHangersPartsFollowTheCallerTheLineAndTheShopsRodSettings) {
    const struct {
        const char* hanger;
        // Changes one thing for the case: the request itself, the stored line or the shop's
        // settings. It runs after the line has been added and before the parts are made.
        std::function<void(AssemblyRequest&)> setUp;
        const char* parts;
        // Empty where the case expects no rod row at all.
        const char* rodPart;
    } kCases[] = {
        // Without material, as a labour build may ask: the labour, and what the rod's cuts and joints need.
        {"HRR 2 150", [](AssemblyRequest& r) { r.includeMaterial = false; }, "2 x HASM, 2 x CRD .38, 2 x HRC .38", ""},
        {"HCR 2 30 14", [](AssemblyRequest& r) { r.includeMaterial = false; }, "2 x HASM, 2 x CRD .38", ""},
        // A size given by the caller stands for the parts' own, but the rod keeps the pipe's rod size.
        {"HRR 2 30", [](AssemblyRequest& r) { r.size1Override = ".5"; },
         "2 x ATRF .38 30 @30, 2 x HSR .5, 2 x HASM .5, 2 x CRD .38", "ATRF-04X0B"},
        // A line without labour keeps its material and coupling.
        {"HRR 2 150", [&](AssemblyRequest&) { job.Execute("UPDATE Line SET NoLabor = True"); },
         "2 x ATRF .38 120 @120, 2 x ATRF .38 30 @30, 2 x HSR 2, 2 x HRC .38", "ATRF-04Z0B"},
        // Loose hangers in full rod lengths are never cut.
        {"HRR 2 150",
         [&](AssemblyRequest&) { context.job.jobHangerAsLoose = context.job.jobHangerAsLooseFullRod = true; },
         "2 x ATRF .38 120 @120, 2 x ATRF .38 30 @30, 2 x HSR 2, 2 x HASM, 2 x HRC .38", "ATRF-04Z0B"},
        // Cut from the longer stock the shop names, unless a short rod can come from a 72" one.
        {"HRR 2 60",
         [&](AssemblyRequest&) {
             context.report.hangerRodCutOverride = true;
             context.report.hangerRodCutLength = "120";
         },
         "2 x ATRF .38 60 @60, 2 x HSR 2, 2 x HASM, 2 x CRD .38", "ATRF-04Z0B"},
        {"HRR 2 60",
         [&](AssemblyRequest&) {
             context.report.hangerRodCutOverride = context.report.hangerRodCutUnder72 = true;
             context.report.hangerRodCutLength = "120";
         },
         "2 x ATRF .38 60 @60, 2 x HSR 2, 2 x HASM, 2 x CRD .38", "ATRF-04X0B"},
    };
    // Kept so that the settings one case changes can be undone before the next case and again at
    // the end.
    const ReportOptions options = context.report;
    for (const auto& [hanger, setUp, parts, rodPart] : kCases) {
        job.Execute("DELETE FROM Line");
        context.job.jobHangerAsLoose = context.job.jobHangerAsLooseFullRod = false;
        context.report = options;
        const int id = AddItem(2, hanger, {{Line::Hanger, true}, {Line::Assembly, true}});
        AssemblyRequest request{.abbr = QString(hanger).section(' ', 0, 0), .secType = 6};
        // Has to come before Stored(id) is read below, since the case without labour changes the
        // line in the file.
        setUp(request);
        WorkTable table(db, job);
        AddAssemblyItems(db, request, table.hangerTakeouts, Stored(id), table.Columns(), table.items);
        EXPECT_EQ(Texts(table.items).join(", "), parts) << hanger;
        // Takes the first rod row. Where a rod is joined from two pieces only the first one's part
        // name is compared.
        const auto rod = std::ranges::find(table.items, "ATRF", [](const Row& row) { return row.Trimmed(Line::Abbr); });
        EXPECT_EQ(rod == table.items.end() ? "" : rod->Trimmed(Line::BrennicPartName), rodPart) << hanger;
    }
    context.job.jobHangerAsLoose = context.job.jobHangerAsLooseFullRod = false;
    context.report = options;
}

// Rod by the foot comes off a stocked rod only when the shop carries a rod of that very length. The line is as the
// listing stores it: the length in Size2, the rod mark not yet set.
TEST_F(WorkTableTest, RodByTheFootUsesStockOnlyWhereTheShopCarriesThatLength) {
    const struct {
        bool headerBox;
        int inches;
        bool fromStock;
    } cases[] = {{true, 120, true}, {true, 40, false}, {true, 144, false}, {false, 120, false}};
    // The box in the header and a carried length are both needed. 120 is carried, 40 and 144 are
    // not, and with the box off even 120 is left as rod by the foot.
    for (const auto& [headerBox, inches, fromStock] : cases) {
        job.Execute("DELETE FROM Line");
        // Set anew in each case, since the header outlives the deleted lines.
        job.Execute("UPDATE JobHeader SET ATRFtoATR = ?", {headerBox});
        const int id = AddItem(2, "ATRF .38 " + QString::number(inches),
                               {{Line::IsOrderByFoot, true},
                                {Line::FtInchEqualSize2, true},
                                {Line::Inches, inches},
                                {Line::PipeCode, "LOOSE PICKS"}});
        ASSERT_TRUE(SetInternalValues(db, job).completed);
        // The line was added without the rod mark; SetInternalValues has to recognise the rod by
        // itself before it can decide about stock.
        EXPECT_TRUE(Stored(id)[Line::Rod]) << inches;
        EXPECT_EQ(Stored(id)[Line::ATRFtoATR], fromStock) << headerBox << ' ' << inches;
    }
}

TEST_F(WorkTableTest, TakesALineByTheFootOncePerBuild) {
    context.report.rodAbbrIsHanger = true;
    AddItem(3, "ATRF .38 30", {{Line::IsOrderByFoot, true}, {Line::Rod, true}, {Line::Inches, 30}});
    WorkTable table(db, job);
    AddByTheFootMaterial(table, job, {});
    // The repeated call is the point of the test. 3 x 30 = 90 inches are 7.5 feet and list as 8;
    // taken twice, the line would come to 15 feet.
    AddByTheFootMaterial(table, job, {});
    ConsolidateITF(db, table.items, {});
    EXPECT_THAT(Texts(table.items), ElementsAre("8 x ATRF .38 12 @12"));
}

TEST_F(WorkTableTest, ALineOrderedByTheFootIsListedInWholeFeet) {
    // A part of a foot counts as a whole one; a tenth of an inch is no part of a foot.
    const struct {
        int feet;
        const char* inches;
        int qty;
    } cases[] = {{10, "6", 33}, {0, "6", 3}, {1, "0", 3}, {10, "0.1", 30}, {10, "0.2", 33}};
    // Each piece is rounded up before it is multiplied: 10'6" counts as 11 feet, so three make 33,
    // whereas rounding the sum of 31.5 would give 32. 0.1 inch still leaves 10 feet and 30 in
    // total, while 0.2 makes 33.
    for (const auto& piece : cases) {
        const int id = AddItem(3, "ATRF .38 12",
                               {{Line::IsOrderByFoot, true}, {Line::Feet, piece.feet}, {Line::sInch, piece.inches}});
        WorkTable table(db, job);
        AddLineToITF(table, Stored(id), {Stored(id)[Line::ListNo], SecType::Nipple});
        // Stops the test here if no row was added, because the checks below read the first one.
        ASSERT_FALSE(table.items.empty());
        EXPECT_EQ(table.items[0][Line::Qty], piece.qty) << piece.feet << "' " << piece.inches;
        EXPECT_EQ(table.items[0][Line::Inches], 12) << piece.feet << "' " << piece.inches;
    }
}

TEST_F(WorkTableTest, ProtectorsCapEveryOpeningButTheRunAFittingIsMadeOn) {
    AddPipe(1, "2", 60, "TT", "TRC 2 2 1");
    AddPipe(2, "2", 60, "TT", "TRC 2 2 2");
    // Each call builds the whole listing again, so it sees the header as last changed. The pattern
    // keeps the rows whose abbreviation starts with SH or MK, for shipping and for coating.
    const auto protectors = [&] { return Build().filter(QRegularExpression("^\\d+ x (SH|MK)")); };
    EXPECT_THAT(protectors(), ElementsAre());

    // Each outlet but the run takes a thread cap, and the far end of the piece one for its thread.
    job.Execute("UPDATE JobHeader SET PlasticForShipping = True");
    // The first tee is open at one 2 and one 1; each of the two others is open at two 2s. That
    // makes 1 + 2 x 2 = 5 caps of size 2 and one of size 1, besides a thread cap for each of the
    // three pieces.
    EXPECT_THAT(protectors(), UnorderedElementsAre("1 x SHPL 1", "5 x SHPL 2", "3 x SHT 2"));

    job.Execute("UPDATE JobHeader SET PlasticForShipping = False, PlasticForCoating = True");
    EXPECT_THAT(protectors(), UnorderedElementsAre("1 x MKPL 1", "5 x MKPL 2", "3 x MKT 2"));
}

TEST_F(WorkTableTest, OutletsOfOneListNumberAreSummedOnceTheirRunEnds) {
    const int main = AddPipe(4, "4", 200, "GG");
    const QString plug = db.ListNos().GetItemListNo({.abbr = "PLUGC", .size1 = "1", .finish = "Black"});
    // Two outlets with the same plug on a line of four pieces: the sum is 2 x 4 = 8.
    for (int i = 0; i < 2; ++i) {
        job.Execute(
            "INSERT INTO Outlets (LineID, Outlet, Size, Abbr, Size1, ListNo) "
            "VALUES (?, 'P', '1', 'PLUGC', '1', ?)",
            {main, plug});
    }
    WorkTable table(db, job);
    AddOutletMaterial(table, job);
    // The summed row has no abbreviation, so the list number checked next is what tells which item
    // it is.
    EXPECT_THAT(Texts(table.items), ElementsAre("8 x 1"));
    EXPECT_EQ(table.items[0][Line::ListNo], plug);
}

TEST_F(WorkTableTest, RodCutFromRodByTheFootIsOrderedAsSuch) {
    // With stock rod turned off, the ATR line has to be supplied from rod by the foot like the
    // ATRF one.
    context.report.hangerRodUseFromStock = false;
    AddItem(3, "ATR .38 30", {{Line::Rod, true}, {Line::Inches, 30}});
    AddItem(2, "ATRF .38 30", {{Line::Rod, true}, {Line::Inches, 30}});
    WorkTable table(db, job);
    AddByTheFootMaterial(table, job, {.addItems = true, .includeRod = true});
    // The first row has changed its abbreviation from ATR to ATRF, and the two remain separate
    // because nothing has consolidated them yet. CutRod marks both as pieces to be cut.
    ASSERT_THAT(Texts(table.items), ElementsAre("3 x ATRF .38 30 @30", "2 x ATRF .38 30 @30"));
    for (const Row& row : table.items) {
        EXPECT_TRUE(row[Line::CutRod]);
        EXPECT_EQ(row[Line::Desc], "3/8 x 72\" All Thread Rod by the Foot");
    }
}

TEST_F(WorkTableTest, TalliesHangerRodByLength) {
    // 50.5 fits into the stock, while 150.5 is split into 120 and 30.5, so three different lengths
    // are tallied.
    AddHanger(3, "50.5");
    AddHanger(1, "150.5");
    context.report.hangerRodUseFromStock = false;
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    for (const bool roundUp : {false, true}) {
        context.report.rodRoundupToWhole = roundUp;
        WorkTable table(db, job);
        PopulateHangerITF(table, job, OtherAssemblies::Leave);
        ConsolidateRods(table);
        // Rounding turns 50.5 into 51 and 30.5 into 31, in the length and in the size text alike.
        // The 120 is whole already and stays.
        EXPECT_THAT(
            Texts(table.SaveRods().ReadTable("Line")),
            UnorderedElementsAre(roundUp ? "3 x ATRF .38 51 @51" : "3 x ATRF .38 50.5 @50.5",
                                 roundUp ? "1 x ATRF .38 31 @31" : "1 x ATRF .38 30.5 @30.5", "1 x ATRF .38 120 @120"));
    }
}

TEST_F(WorkTableTest, JoinsRodThatIsLongerThanTheStock) {
    WorkTable table(db, job);
    // The job has no lines here. The pass finds this row among the items already in the table,
    // which is how rod from an earlier pass reaches it.
    SetFields(table.items.emplace_back(table.Columns()),
              {{Line::Abbr, "ATRF"}, {Line::Size1, ".38"}, {Line::Qty, 1}, {Line::Inches, 250}, {Line::CutRod, true}});
    PopulateHangerITF(table, job, OtherAssemblies::Leave);
    EXPECT_THAT(Texts(table.rods),
                ElementsAre("1 x ATRF .38 120 @120", "1 x ATRF .38 120 @120", "1 x ATRF .38 10 @10"));
    // The long row itself stays at 250 inches. 250 = 120 + 120 + 10 takes two couplings, and
    // TallyPcs records the three pieces.
    EXPECT_THAT(Texts(table.items),
                ElementsAre("1 x ATRF .38 @250", "1 x CRD .38 120", "1 x HRC .38", "1 x CRD .38 10", "1 x HRC .38"));
    EXPECT_EQ(table.items[0][Line::TallyPcs], 3);
}

TEST_F(WorkTableTest, RodsWithoutAStockLengthOrAPartNameAreCutAndKeptApart) {
    context.report.hangerRodCutOverride = true;
    // A length of 0 leaves the override without a usable stock length. A rod of 130 must still be
    // split, into 120 and 10, and shorter ones must be listed as they are.
    context.report.hangerRodCutLength = "0";
    WorkTable table(db, job);
    for (const auto& [size, inches] : {std::pair{".38", 30}, {".5", 30}, {".5", 130}}) {
        SetFields(table.items.emplace_back(table.Columns()), {{Line::Abbr, "ATRF"},
                                                              {Line::Size1, size},
                                                              {Line::ListNo, size},
                                                              {Line::Qty, 2},
                                                              {Line::Inches, inches},
                                                              {Line::CutRod, true}});
    }
    PopulateHangerITF(table, job, OtherAssemblies::Leave);
    ConsolidateRods(table);
    // The two 30-inch rods have no part name that could tell them apart; they differ by size and
    // must not be added together as 4.
    EXPECT_THAT(Texts(table.rods), UnorderedElementsAre("2 x ATRF .38 @30", "2 x ATRF .5 @30", "2 x ATRF .5 120 @120",
                                                        "2 x ATRF .5 10 @10"));
}

TEST_F(WorkTableTest, TalliesRodRoundedUpByTheLengthItIsCutTo) {
    context.report.rodRoundupToWhole = true;
    WorkTable table(db, job);
    // 30.25, 30.5 and 30.98 are cut to 31 just as 31.0 is, which makes four. 29.9 goes up to 30
    // and stays alone.
    for (const double inches : {30.25, 31.0, 30.5, 29.9, 30.98}) {
        SetFields(table.items.emplace_back(table.Columns()), {{Line::Abbr, "ATRF"},
                                                              {Line::Size1, ".38"},
                                                              {Line::ListNo, "R38"},
                                                              {Line::BrennicPartName, "ROD38"},
                                                              {Line::Qty, 1},
                                                              {Line::Inches, inches},
                                                              {Line::CutRod, true}});
    }
    PopulateHangerITF(table, job, OtherAssemblies::Leave);
    ConsolidateRods(table);
    // The piece entered first stands for all that are cut to the same whole inch.
    EXPECT_THAT(Texts(table.rods), UnorderedElementsAre("4 x ATRF .38 @30.25", "1 x ATRF .38 @29.9"));
}

TEST_F(WorkTableTest, RefusesASecondBuildWhileOneRuns) {
    {
        const WorkTable first(db, job);
        // Tried twice, since a refused attempt must not release the hold of the table that is
        // still alive. The extra parentheses keep the comma of the braces from splitting the
        // macro's argument.
        EXPECT_THROW((WorkTable{db, job}), Error);
        EXPECT_THROW((WorkTable{db, job}), Error);
    }
    // The first table was destroyed at the end of the block, and that alone makes room for
    // another.
    EXPECT_NO_THROW((WorkTable{db, job}));
}

TEST_F(WorkTableTest, ConsolidationKeepsEveryLengthAndQuantity) {
    const Rows items = Items({{1, "PD4021", 96, ""},
                              {2, "PD4021", 120, ""},
                              {3, "ATRF", 30, ""},
                              {2, "ATRF", 30, ""},
                              {2, "EC", 10, ""},
                              {1, "EC", 15, ""},
                              {1, "PD1021", 40, "EXTRA ITEMS"},
                              {2, "PD1021", 50, ""},
                              {4, "TC", 0, "EXTRA ITEMS"},
                              {5, "TC", 0, ""}});
    // Pipe: 96 + 2 x 120 = 336 as one row. Rod: 5 x 30 = 150 inches or 12.5 feet, listed as 13.
    // EC: 2 x 10 + 15 = 35. Extra items with a length stay apart, so the 50s are not merged and
    // keep quantity 2, while TC has no length and adds up to 9.
    const auto totals =
        ElementsAre("1 x PD4021 @336", "13 x ATRF 12 @12", "1 x EC @35", "1 x PD1021 @40", "2 x PD1021 @50", "9 x TC");
    // Works on a copy, since the same rows are needed again below.
    Rows byName = items;
    ConsolidateByBrennic(db, byName, false);
    EXPECT_THAT(Texts(byName), totals);

    Rows stored = items;
    // This consolidation is told by a mark on the row which items are ordered by the foot, so the
    // rod rows get it before they are stored.
    for (Row& row : stored)
        row.Set(Line::IsOrderByFoot, row[Line::Abbr] == "ATRF");
    job.InsertAll("Line", stored);
    // The lambda changes the rows in place, and the result is written back to the job's own table,
    // from which it is read again for the check.
    RewriteLines(job, "SELECT * FROM Line", [&](Rows& rows) { ConsolidateITF(db, rows, {}); });
    EXPECT_THAT(Texts(job.ReadTable("Line")), totals);
}

TEST_F(WorkTableTest, ConsolidationKeepsApartWhatIsNotOneItem) {
    // Rod counted piece by piece merges only pieces of one length.
    Rows rods = Items({{3, "ATRF", 30, ""}, {2, "ATRF", 18, ""}, {4, "ATRF", 18, ""}});
    for (Row& row : rods)
        SetFields(row, {{Line::Size2, row.Get(Line::Inches).ToText()}, {Line::IsOrderByFoot, true}});
    // With byFoot off, lengths are not turned into feet: 2 + 4 pieces of 18 make 6, and the three
    // of 30 are left alone.
    ConsolidateITF(db, rods, {.byFoot = false});
    EXPECT_THAT(Texts(rods), UnorderedElementsAre("3 x ATRF 30 @30", "6 x ATRF 18 @18"));

    // A list number of two characters names no item, and a nipple shipped loose keeps its own length.
    Rows rows = Items({{1, "PD4021", 96, ""}, {2, "PD4021", 120, ""}, {2, "EC", 0, ""}, {3, "EC", 0, ""}});
    rows[0].Set(Line::NippleAsLoose, true);
    rows[1].Set(Line::NippleAsLoose, true);
    rows[2].Set(Line::ListNo, "12");
    rows[3].Set(Line::ListNo, "12");
    ConsolidateITF(db, rows, {});
    // Had they been merged, the pipe would read 336 inches in one row and EC would be 5.
    EXPECT_THAT(Texts(rows), UnorderedElementsAre("1 x PD4021 @96", "2 x PD4021 @120", "2 x EC", "3 x EC"));
}

TEST_F(WorkTableTest, ConsolidatingARandomJobKeepsItsTotals) {
    // What has to stay the same for each list number is quantity times length, or the quantity
    // alone where there is no length. Rows may be merged in different ways without changing it.
    const auto totals = [](const Rows& rows) {
        QHash<QString, double> ofItem;
        for (const Row& row : rows)
            ofItem[row[Line::ListNo]] += row[Line::Qty] * (row[Line::Inches] > 0 ? row[Line::Inches] : 1);
        return ofItem;
    };
    // A fixed seed gives the same job in each run, so a failure can be repeated.
    std::mt19937 random(1);
    Rows rows;
    for (int line = 0; line < 400; ++line) {
        const char* abbr = std::array{"PD4021", "PD1021", "HSR", "EC", "TC"}[line % 5];
        // The first three abbreviations get a length and the last two none. Lengths are multiples
        // of a quarter inch, which doubles hold exactly, so the sums can be compared without a
        // tolerance.
        const double inches = line % 5 < 3 ? (random() % 1000 + 1) / 4.0 : 0;
        rows.push_back(Items({{random() % 5, abbr, inches, random() % 10 ? "" : "EXTRA ITEMS"}})[0]);
    }
    const auto before = totals(rows);
    ConsolidateITF(db, rows, {});
    // Shows that a good part of the 400 rows was really merged; totals alone would also match if
    // nothing had been done.
    EXPECT_LT(rows.size(), 100U);
    EXPECT_EQ(totals(rows), before);
    // Applied to the rows as the first consolidation left them, so merging what is already merged
    // must not lose anything either.
    ConsolidateByBrennic(db, rows, false);
    EXPECT_EQ(totals(rows), before);
}

TEST_F(WorkTableTest, ExpandsOnlyPipeAndRoundsCutRodUp) {
    Rows rows = Items({{2, "PD4021", 96, ""}, {0, "PD4021", 50, ""}, {3, "EC", 0, ""}});
    // Pipe of quantity 2 becomes two rows of one piece, pipe of quantity 0 disappears, and the
    // fitting keeps its quantity of 3.
    ExpandQuantities(db, rows);
    EXPECT_THAT(Texts(rows), ElementsAre("1 x PD4021 @96", "1 x PD4021 @96", "3 x EC"));

    context.job.jobHangerAsLoose = context.job.jobHangerAsLooseFullRod = true;
    // Feet of rod by the foot go up to whole 10-foot sticks; stocked 10-foot rods sold by the piece stay as counted.
    rows = Items({{10, "ATRF", 0, ""}, {25, "ATRF", 0, ""}, {100, "ATRF", 0, ""}, {3, "ATR", 0, ""}});
    for (Row& row : rows) {
        const QString abbr = row.Trimmed(Line::Abbr);
        // The list number is that of a 120-inch rod of the row's own abbreviation, so it has to be
        // looked up row by row.
        SetFields(row, {{Line::CutRod, true},
                        {Line::ListNo, db.ListNos().GetItemListNo({abbr, ".38", "120", "", "", "Black"})}});
    }
    RoundCutRodToStockLengths(db, rows);
    EXPECT_THAT(Texts(rows), ElementsAre("20 x ATRF", "30 x ATRF", "110 x ATRF", "3 x ATR"));
}

TEST_F(WorkTableTest, AWeldedFittingTakesItsWholePieceToTheWelders) {
    const int pipe = AddPipe(2, "2", 60, "PP");
    const int elbow = Combine(pipe, 5, "WE 2");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    // Both lines are checked because the weld has to be passed along the link: the fitting takes
    // the section, the mark and the pipe's length of 60, though it has no length itself. 36
    // characters are a GUID written without braces.
    for (const int id : {pipe, elbow}) {
        EXPECT_EQ(Stored(id)[Line::SecType], SecType::WeldedPiece);
        EXPECT_TRUE(Stored(id)[Line::Welds]);
        EXPECT_EQ(Stored(id)[Line::InchesInternal], 60);
        EXPECT_EQ(Stored(id)[Line::LineID].size(), 36);
    }
    // Five elbows on two pipes: the ratio is stored as a whole number, 2.
    EXPECT_EQ(Stored(elbow)[Line::CombineRatio], 2);
}

TEST_F(WorkTableTest, TheWeldOfAFittingOnAnotherLineIsDescribedByTheFittingsSize) {
    Combine(AddPipe(2, "2", 60, "PP"), 2, "WE 2");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    WorkTable table(db, job);
    ASSERT_TRUE(PopulateLaborITF(table, job, LaborOptions::Of(job)));
    ConsolidateITF(db, table.items, {});
    // The abbreviation WSO picks the weld out of the labour rows. Its quantity is 2, one fitting
    // for each of the two pipes.
    const Rows welds = table.Save().Query("SELECT Qty, Size1, Desc FROM Line WHERE Abbr = 'WSO'");
    ASSERT_EQ(welds.size(), 1);
    EXPECT_EQ(welds[0][Line::Qty], 2);
    EXPECT_EQ(welds[0][Line::Size1], "2");
    EXPECT_EQ(welds[0].Trimmed(Line::Desc), "Weld Fitting or Flange 2\"");
}

// A job of many more lines than the pass reads at once is listed row for row as when its lines are handed over
// whole, and each combined fitting finds its pipe, however far apart the two lie.
TEST_F(WorkTableTest, ALongJobIsListedAsAWholeAndEachCombinedFittingFindsItsPipe) {
    constexpr int kPipes = 300;
    std::vector<int> pipes;
    // Lengths and quantities vary from pipe to pipe so that a fitting matched with the wrong one
    // changes the listing.
    for (int piece = 0; piece < kPipes; ++piece)
        pipes.push_back(AddPipe(1 + piece % 3, "1", 30 + piece % 50, "TT", "TC 1 1 1"));
    for (const int pipe : pipes)
        Combine(pipe, 1, "PLUGC 1");
    // The fittings come before their pipes, and the pipes last to first.
    job.Execute("UPDATE Line SET SortOrder = ? - ID", {10 * kPipes});
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    // Read after the internal values are set, since PipeSortOrder and LineID must be those the
    // pass itself would see.
    const Rows lines = job.Query("SELECT * FROM Line ORDER BY PipeSortOrder, SortOrder, ID");

    // Lists the job once with the rows handed over and once with the pass reading them itself. The
    // LineID in front of each text ties a row to its line, so swapped rows show even where their
    // texts are equal.
    const auto listed = [&](bool whole) {
        WorkTable table(db, job);
        EXPECT_TRUE(whole ? PopulateLaborITF(table, lines, job, LaborOptions::Of(job))
                          : PopulateLaborITF(table, job, LaborOptions::Of(job)));
        const QStringList texts = Texts(table.items);
        QStringList rows;
        for (std::size_t index = 0; index < table.items.size(); ++index)
            rows << table.items[index][Line::LineID] + ' ' + texts[static_cast<qsizetype>(index)];
        return rows;
    };
    const QStringList rows = listed(false);
    EXPECT_EQ(rows, listed(true));
    // There is one plug for each pipe, so a fitting that missed its pipe would lower the count
    // below 300.
    EXPECT_EQ(rows.filter(" 1 x PLUGC 1").size(), kPipes);
}

TEST_F(WorkTableTest, AThreadedWeldIsNotedOnlyWhileSuchPipeIsGroupedFirst) {
    // A weld on pipe that is grooved at both ends must not raise the flag.
    Combine(AddPipe(1, "2", 60, "GG"), 1, "WE 2");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    EXPECT_FALSE(context.flags.threadedWeldSeen);

    // This pipe has a threaded end and a weld, but the flag stays down until the report setting is
    // on as well.
    Combine(AddPipe(1, "2", 60, "TP"), 1, "WE 2");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    EXPECT_FALSE(context.flags.threadedWeldSeen);
    context.report.groupThreadedWeld = true;
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    EXPECT_TRUE(context.flags.threadedWeldSeen);

    // Once met, it stays for the rest of the run, whatever the next job holds.
    job.Execute("DELETE FROM Line");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    EXPECT_TRUE(context.flags.threadedWeldSeen);
}

TEST_F(WorkTableTest, InternalValuesSurviveBrokenLines) {
    const int noLength = AddPipe(1, "1", 0, "TT");
    const int noSize = AddItem(1, "EC 1", {{Line::EndOp, "TT"}});
    // The second plug is linked back to the first, which closes a ring; following the links must
    // still come to an end. The pipe has quantity 0, so it cannot serve as a divisor either, and
    // the ratio is expected to be 1.
    const int first = Combine(AddPipe(0, "1", 60, "TT", "TC 1 1 1"), 3, "PLUGC 1");
    job.Execute("UPDATE Line SET AddFitFromID = ? WHERE ID = ?", {first, Combine(first, 1, "PLUGC 1")});

    const InternalValuesResult result = SetInternalValues(db, job);
    // Broken lines do not stop the pass: it completes and reports what it had to change.
    EXPECT_TRUE(result.completed && result.endOpRemoved);
    // A pipe without length is marked on its line, in the job's flags and in the run's flags.
    EXPECT_TRUE(Stored(noLength)[Line::BadLength]);
    EXPECT_TRUE(context.job.jobBadFlags.badItemsFound);
    EXPECT_TRUE(context.flags.badLengthSeen);
    // End work needs a pipe size; this line has none, so its EndOp is emptied, which is what
    // endOpRemoved reports.
    EXPECT_EQ(Stored(noSize)[Line::EndOp], "");
    EXPECT_EQ(Stored(first)[Line::CombineRatio], 1);
}

TEST_F(WorkTableTest, InternalValuesSortByPipeSizeAndSpareAFullLengthTheScrap) {
    context.report.fullLengthPipeNoScrap = true;
    // The catalogue gives the length in feet, the lines hold inches.
    const double stock = db.Pipes().GetPipeMaxLen("PD4021") * 12;
    // Sizes sort into three groups, with 1.25 in the first, 1.5 in the second, 2.5 and 4 in the
    // third, and 0 where there is no pipe. A length counts as full when it is less than 0.05 inch
    // from the stock length: 0.04 under and 0.049 over pass, exactly 0.05 does not.
    const struct {
        const char* size;
        double inches;
        int sizeSort;
        bool noScrap;
    } lines[] = {{"1.25", stock - 0.04, 1, true},
                 {"1.5", stock + 0.049, 2, true},
                 {"2.5", stock - 0.05, 3, false},
                 {"4", 60, 3, false},
                 {"", 0, 0, false}};
    std::vector<int> ids;
    for (const auto& line : lines) {
        ids.push_back(AddItem(1, "EC 1", {{Line::SizeP, line.size}, {Line::Inches, line.inches}}));
    }
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(lines[i].inches);
        EXPECT_EQ(Stored(ids[i])[Line::PipeSizeSort], lines[i].sizeSort);
        EXPECT_EQ(Stored(ids[i])[Line::NoScrap], lines[i].noScrap);
    }
}

TEST_F(WorkTableTest, InternalValuesTellAStockNippleFromOneTheShopMustMake) {
    // Takes the 4-inch nipple of size 3 out of the branch's stock and leaves the 5-inch one there,
    // so equal threading leads to different treatment.
    EditCatalogue("UPDATE Matl SET Branch1 = False WHERE Abbr = 'NIP' AND Size1 = '3' AND Size2 = '4'");
    const int unstocked = AddPipe(3, "3", 4, "TT");
    const int welded = AddPipe(3, "3", 4, "TT");
    job.Execute("UPDATE Line SET Welds = True WHERE ID = ?", {welded});
    const int stocked = AddPipe(2, "3", 5, "TT");
    // The expected values by line. A weld outranks the nipple rules: the welded piece has the same
    // size as the unstocked one but is neither marked Is25Nip nor sent with the main pipe.
    const struct {
        int id;
        bool is25Nip;
        bool asLoose;
        SecType section;
        SecType shortLoose;
    } lines[] = {{unstocked, true, false, SecType::MainPipe, SecType::MainPipe},
                 {welded, false, false, SecType::WeldedPiece, SecType::WeldedPiece},
                 {stocked, false, true, SecType::Nipple, SecType::Loose}};
    // The internal values are set again on the same lines, so the second round also checks that
    // those of the first are replaced. Only the stocked nipple changes its section, to Loose.
    for (const bool shortNipplesLoose : {false, true}) {
        context.report.nippleShortLoose = shortNipplesLoose;
        ASSERT_TRUE(SetInternalValues(db, job).completed);
        for (const auto& line : lines) {
            SCOPED_TRACE(testing::Message() << line.id << (shortNipplesLoose ? " short ones loose" : ""));
            EXPECT_EQ(Stored(line.id)[Line::Is25Nip], line.is25Nip);
            EXPECT_EQ(Stored(line.id)[Line::NippleAsLoose], line.asLoose);
            EXPECT_EQ(Stored(line.id)[Line::SecType], shortNipplesLoose ? line.shortLoose : line.section);
        }
    }
}

TEST_F(WorkTableTest, AChainThatNamesADeletedLineEndsThereAndTheRestOfTheJobIsSet) {
    const int head = AddPipe(2, "1", 30, "TT", "TC 1 1 1");
    const int plug = Combine(head, 4, "PLUGC 1");
    // The plug's link names a line that does not exist, and following it has to stop there.
    job.Execute("UPDATE Line SET AddFitFromID = 999 WHERE ID = ?", {plug});
    const int after = AddPipe(1, "1.5", 90, "TT", "EC 1.5");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    // What could be worked out before the broken link is kept: 4 plugs on 2 pieces give 2, and the
    // length of 30 comes from the head. The line added afterwards gets its values as usual.
    EXPECT_EQ(Stored(plug)[Line::CombineRatio], 2);
    EXPECT_EQ(Stored(plug)[Line::InchesInternal], 30);
    EXPECT_EQ(Stored(after)[Line::InchesInternal], 90);
    EXPECT_EQ(Stored(after)[Line::PipeSizeSort], 2);
}

TEST_F(WorkTableTest, ThePhantomFittingOfAPieceHasNoRowsAndEachLineIsTimed) {
    {
        // A job without lines is no failure: the pass returns true and adds nothing. The block
        // ends this table before the next one is made.
        WorkTable table(db, job);
        EXPECT_TRUE(PopulateLaborITF(table, job, LaborOptions::Of(job)));
        EXPECT_TRUE(table.items.empty());
    }
    const int head = AddPipe(2, "1.5", 60, "TT", "TRC 1.5 1.5 1");
    const int plug = Combine(head, 2, "PLUGC 1");
    job.Execute("UPDATE Line SET PhantomAbbr = True WHERE ID = ?", {plug});
    // Inserted with an ID of its own choosing, because five digits are needed to see how the log
    // handles an ID wider than its column.
    job.Execute(
        "INSERT INTO Line (ID, Qty, Abbr, Size1, Finish, PipeCode, PipeFinish, SizeP, Feet, sInch, Inches, EndOp) "
        "VALUES (12345, 1, 'EC', '1', 'Black', 'PD4021', 'Black', '1', 2, '6', 30, 'TT')");
    context.timeLogs.jobTimeLogOn = true;
    context.timeLogs.jobTimeLogPath = folder.Path("Mill.log");
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    WorkTable table(db, job);
    EXPECT_TRUE(PopulateLaborITF(table, job, LaborOptions::Of(job)));

    // LineID exists only since SetInternalValues ran, so the line is read from the file at this
    // point. It is what links the rows of the table to the plug.
    const QString plugLine = Stored(plug)[Line::LineID];
    EXPECT_FALSE(table.items.empty());
    EXPECT_TRUE(std::ranges::none_of(table.items, [&](const Row& row) { return row[Line::LineID] == plugLine; }));
    // The log's columns stay in line: an ID takes four places.
    const QString log = QString::fromLatin1(folder.Read("Mill.log"));
    // ID 1 is padded to four places and 12345 is cut to 1234. ID 2 is the phantom plug, which has
    // no entry.
    EXPECT_THAT(log, HasText("done working on adsLineITF ID 1    "));
    EXPECT_THAT(log, HasText("done working on adsLineITF ID 1234 "));
    EXPECT_THAT(log, testing::Not(HasText("done working on adsLineITF ID 2 ")));
}

TEST_F(WorkTableTest, FailedInternalValuesLeaveTheJobAsItWas) {
    const int pipe = AddPipe(1, "1", 60, "TT");
    // Asks for an abort at the first opportunity. The LineID must still be empty afterwards, so
    // nothing was stored by halves.
    progress.abortWhen = [] { return true; };
    EXPECT_FALSE(SetInternalValues(db, job).completed);
    EXPECT_EQ(Stored(pipe)[Line::LineID], "");
    progress.abortWhen = {};

    AddPipe(1, "1", 70, "TT");
    prompts.Allow("PROBLEM SETTING INTERNAL VALUES");
    bool completed = true;
    int failed = 0;
    // Puts the length back to 0 before each run; otherwise a value from an earlier run could pass
    // for one that this run stored.
    FailEachWrite({.prepare = [&] { job.Execute("UPDATE Line SET InchesInternal = 0"); },
                   .run = [&] { completed = SetInternalValues(db, job).completed; },
                   .check =
                       [&] {
                           failed += !completed;
                           // Either the whole result is stored or none of it: 60 after a completed
                           // run, 0 after a failed one.
                           EXPECT_EQ(Stored(pipe)[Line::InchesInternal], completed ? 60 : 0);
                       },
                   .kind = WriteFaults::Kind::FromThenOn});
    // Without one failed run the check above would have tested only the successful outcome.
    EXPECT_GT(failed, 0);
}

TEST(StockRodsTest, FillsEachRodWithTheLongestPieceThatFits) {
    // Each number is the rod, counted from 1, that the piece at that place is cut from. 50 + 50
    // leave 20, too little for 30, so a second rod is started.
    EXPECT_THAT(PackStockRods({50, 50, 30}, 120).rodOfPiece, ElementsAre(1, 1, 2));
    // 100 leaves 20, which 60 and 50 do not fit but 15 does; those two share the second rod.
    EXPECT_THAT(PackStockRods({100, 60, 50, 15}, 120).rodOfPiece, ElementsAre(1, 2, 2, 1));
    // A piece of 130 is longer than the stock and still gets a rod number to itself.
    EXPECT_THAT(PackStockRods({130, 120, 60, 60}, 120).rodOfPiece, ElementsAre(1, 2, 3, 3));
    EXPECT_EQ(PackStockRods({}, 120).rods, 0);
}

// The fabrication report merges the nipples of the job's lines as its query ordered them.
TEST_F(WorkTableTest, LikeNipplesThatFollowEachOtherMergeIntoTheLast) {
    // Holds just the columns that decide whether two nipples are alike; the defaults let most
    // entries name only what differs.
    struct Nipple {
        int id;
        int qty;
        QString size;
        QString finish;
        double inches;
        bool sch80 = false;
        QString pipeCode = "PD4021";
    };
    const Nipple nipples[] = {
        {1, 2, "1", "Black", 4.5},       {2, 3, "1 ", "Black ", 4.5},  // compared trimmed: merges into this row
        {3, 1, "1", "Black", 4.5, true}, {4, 1, "1", "Galv", 4.5},
        {5, 4, "1", "Black", 4.5},  // like the first two, but not next to them
        {6, 1, "1", "Black", 6},         {7, 7, "1", "Black", 6, false, QString(kExtraItems)},
    };
    Rows rows;
    for (const Nipple& nipple : nipples) {
        Row line = job.NewRow("Line");
        SetFields(line, {{Line::ID, nipple.id},
                         {Line::Qty, nipple.qty},
                         {Line::Abbr, "NIP"},
                         {Line::SizeN, nipple.size},
                         {Line::NippleFinish, nipple.finish},
                         {Line::NippleInches, nipple.inches},
                         {Line::IsPipeSch80, nipple.sch80},
                         {Line::PipeCode, nipple.pipeCode}});
        rows.push_back(std::move(line));
    }
    ConsolidateNipples(db, rows);
    // Only ID and quantity are compared. They show which row of a merged pair remains, the later
    // one with 2 + 3 = 5, and that the rest are unchanged.
    std::vector<std::pair<int, int>> left;
    for (const Row& row : rows)
        left.emplace_back(row[Line::ID], row[Line::Qty]);
    EXPECT_THAT(left, ElementsAre(std::pair(2, 5), std::pair(3, 1), std::pair(4, 1), std::pair(5, 4), std::pair(6, 1),
                                  std::pair(7, 7)));
}

/// One row for each list number, in the order given.
Rows RowsOfListNos(const QString& listNos) {
    // A layout with a single column is enough, and the rows share it, so no database is needed for
    // these tests.
    const auto layout = std::make_shared<Layout>(std::vector<ColumnInfo>{{.name = "ListNo", .type = ValueType::Text}});
    Rows rows;
    for (const QString& listNo : listNos.split(' ')) {
        Row& row = rows.emplace_back(layout);
        row.Set(Line::ListNo, listNo);
    }
    return rows;
}

// Takes a span, so it accepts both a whole table's rows and a vector of copies.
QString ListNosOf(std::span<const Row> rows) {
    QStringList listNos;
    for (const Row& row : rows)
        listNos << row.Trimmed(Line::ListNo);
    return listNos.join(' ');
}

// A large job erases most of its pieces after a merge, wherever they lie, and the rows that stay keep their order.
TEST(WorkRowsTest, ErasingRowsKeepsTheOthersInTheirOrder) {
    // The positions cover nothing, either end, a scattered set given out of order, and everything.
    const struct {
        std::vector<int> erased;
        QString left;
    } cases[] = {
        {{}, "A B C D E F G H I J K L"},
        {{0}, "B C D E F G H I J K L"},
        {{11}, "A B C D E F G H I J K"},
        {{10, 2, 3, 4}, "A B F G H I J L"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, ""},
    };
    for (const auto& [erased, left] : cases) {
        Rows rows = RowsOfListNos("A B C D E F G H I J K L");
        // Holds pointers into `rows`, so they must be taken once the rows are complete, and they
        // are not to be used after EraseRows has moved or removed rows.
        std::vector<Row*> doomed;
        for (const int at : erased)
            doomed.push_back(&rows[static_cast<std::size_t>(at)]);
        EraseRows(rows, doomed);
        EXPECT_EQ(ListNosOf(rows), left);
    }
}

TEST(WorkRowsTest, RunsOfOrderedRowsSplitWhereTheValueChanges) {
    Rows rows = RowsOfListNos("A A B C C C A");
    // Sorting goes through pointers: the last A is brought next to the first two while `rows`
    // keeps its own order. `rows` has to outlive the result.
    const std::vector<Row*> ordered = OrderedRows(rows, {Line::ListNo});
    std::vector<QString> runs;
    for (const auto run : RunsOf(ordered, Line::ListNo)) {
        // A run consists of pointers, while ListNosOf wants rows that lie side by side, hence the
        // copies.
        std::vector<Row> copies;
        for (const Row* row : run)
            copies.push_back(*row);
        runs.push_back(ListNosOf(copies));
    }
    EXPECT_THAT(runs, ElementsAre("A A A", "B", "C C C"));
    // No rows give no runs, not one empty run.
    EXPECT_TRUE(RunsOf({}, Line::ListNo).empty());
}

}  // namespace
}  // namespace korvel
