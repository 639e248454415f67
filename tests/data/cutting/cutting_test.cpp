/*
 * Checks how a job's pipe is divided into pieces, packed onto stock sticks, tallied, labelled,
 * racked, charged for scrap and measured along its outlets. Tests add lines to a scratch job, turn
 * them into work rows, let the cutting code write its numbers into those rows, and compare the
 * columns. Jobs made from random numbers are compared with a plain packing written out here, while
 * the named cases each pin down one rule. Report options and flags travel through the shared
 * context, so a test must set them before it calls the code that reads them.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/header_flags.h"
#include "data/cutting/label_data.h"
#include "data/cutting/link_checks.h"
#include "data/cutting/optimize.h"
#include "data/cutting/report_data.h"
#include "data/cutting/running_lengths.h"
#include "data/cutting/size_groups.h"
#include "data/cutting/work_file.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/db/data_set.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::Each;
using testing::ElementsAre;
using Fields = std::vector<std::pair<ColumnName, Value>>;

// Copies one column in the order of the rows. Expected lists therefore follow whatever order the
// rows have at that moment, and tests that expect the cutting order arrange the rows first.
template <class T>
std::vector<T> ColumnOf(const Rows& rows, const Column<T>& column) {
    std::vector<T> values;
    for (const Row& row : rows)
        values.push_back(row[column]);
    return values;
}

// Holds one scratch job per test. The line counter is not set back when a test empties the Line
// table, so SortOrder and OldID go on rising from case to case.
class CuttingTest : public ShopTest {
protected:
    // Starts from the table's default row, so only the fields that matter need naming. The ID is
    // read after the insert, which is what fills it in, and tests use it to link rows.
    int Add(const QString& table, const Fields& fields) {
        Row row = job->NewRow(table);
        for (const auto& [column, value] : fields)
            row.Set(column, value);
        job->Insert(table, row);
        return row[Line::ID];
    }
    int AddPipe(const Value& qty, const Value& inches, const Fields& more = {}) {
        ++lines;
        Fields fields{{"Qty", qty},   {"Inches", inches},   {"SecType", 1},  {"PipeCode", "PD4021"},
                      {"SizeP", "1"}, {"SortOrder", lines}, {"OldID", lines}};
        // The extra fields are set after the usual ones and so replace them: a PipeCode of PD1021
        // here wins over the PD4021 above.
        fields.insert(fields.end(), more.begin(), more.end());
        return Add("Line", fields);
    }
    Rows Labels(const LabelRequest& request = {}) {
        Rows rows = LineOptSortOrder(db, *job, request).rows;
        // Puts the labels in the order in which they are to be cut, which is how the tests read
        // them.
        ArrangeRows(rows, {}, "OptSortOrder");
        return rows;
    }
    // Makes 40 lines of 0 to 4 pieces, each 0.25 to 250 inches long in quarter-inch steps. No
    // piece is longer than a 252-inch stick, and quarters add up without rounding. Labels such as
    // L7.12 share the part before the period among at most 25 values, while the line number after
    // it keeps them apart.
    void AddRandomJob(unsigned seed) {
        std::mt19937 random(seed);
        job->Execute("DELETE FROM Line");
        for (int line = 0; line < 40; ++line)
            AddPipe(static_cast<int>(random() % 5), (random() % 1000 + 1) / 4.0,
                    {{"SizeP", random() % 2 ? "1" : "2"},
                     {"PipeCode", random() % 2 ? "PD4021" : "PD1021"},
                     {"Label", QString("L%1.%2").arg(random() % 25).arg(line)}});
        // Pipe code and size together make the list number, so two pieces may share a stick
        // exactly when their list numbers are equal.
        job->Execute("UPDATE Line SET ListNo=PipeCode+SizeP");
    }

    // Built from the context and folder of the base class, which exist before this member does.
    std::unique_ptr<Connection> job = ClearTemporaryFile(context, folder.Path("Mill.job"));
    int lines = 0;
};

// One piece as the packing by hand sees it. Group and stick stay 0 until PackByHand gives the
// piece its place.
struct Cut {
    int id;
    double inches;
    QString pipe;
    int group = 0;
    int stick = 0;  ///< Within its group.
};

std::vector<Cut> CutsOf(Rows& work, const QString& order) {
    std::vector<Cut> cuts;
    // The rows are read through pointers in sorted order, and the cuts are copies, so later
    // changes to the work rows do not reach them. The list number serves as the identity of the
    // pipe.
    for (const Row* row : SelectRows(work, {}, order))
        cuts.push_back({(*row)[Line::ID], (*row)[Line::Inches], (*row)[Line::ListNo]});
    return cuts;
}

// The saw operator's way, a step at a time. Where sticks are counted, another pipe at the head of the list ends
// the group; for labels the stick is filled first.
std::vector<Cut> PackByHand(std::vector<Cut> waiting, float cutWidth, bool countsSticks = true) {
    // A thousandth over the stock length, so that a piece that exactly uses up the stick is not
    // refused for a rounding error.
    constexpr float kStock = 252.001F;
    std::vector<Cut> done;
    // No piece has an empty pipe, so the first one never fits and opens the first stick.
    Cut last{};
    float left = 0;
    const auto fits = [&](const Cut& cut) { return cut.pipe == last.pipe && cut.inches <= left; };
    // Goes back to the head of the list, because a new stick is offered the waiting pieces from
    // the start again.
    const auto startStick = [&] {
        left = kStock;
        ++last.stick;
        return waiting.begin();
    };
    // Lengths 150, 100 and 50 of one pipe, without a cut width: 150 leaves 102.001, 100 leaves
    // 2.001, 50 does not fit and no other piece waits, so it opens stick 2.
    for (auto next = waiting.begin(); !waiting.empty();) {
        if (!fits(*next)) {
            // The piece whose turn it is does not fit, so the first one from the head that has the
            // same pipe and is short enough goes instead.
            next = std::ranges::find_if(waiting, fits);
            // When sticks are counted, a different pipe at the head closes the group even if a
            // fitting piece was found further down. The stick count starts at 0 again, and
            // startStick makes it 1.
            if (countsSticks && waiting.front().pipe != last.pipe) {
                last = {.id = 0, .inches = 0, .pipe = {}, .group = last.group + 1};
                next = waiting.end();
            }
            // The piece at the head goes on the new stick without being measured. That way a piece
            // longer than a stick is still placed, and the loop comes to an end.
            if (next == waiting.end())
                next = startStick();
        }
        done.push_back(last = {next->id, next->inches, next->pipe, last.group, last.stick});
        // Each cut costs its width, including the last one on a stick. What is left may fall below
        // zero, and then nothing more fits.
        left = static_cast<float>(left - last.inches - cutWidth);
        next = waiting.erase(next);
        // Past the end of the list the search goes on from the head with the same stick. Otherwise
        // less than an inch left ends the stick, so 251.5 is not followed by 0.4.
        if (next == waiting.end())
            next = waiting.begin();
        else if (left < 1)
            next = startStick();
    }
    return done;
}

std::vector<int> IdsOf(const std::vector<Cut>& cuts) {
    std::vector<int> ids;
    std::ranges::transform(cuts, std::back_inserter(ids), &Cut::id);
    return ids;
}

/// The work rows' IDs in the order that `order` sorts them.
std::vector<int> IdsInOrder(Rows& work, const QString& order) {
    std::vector<int> found;
    for (const Row* row : SelectRows(work, {}, order))
        found.push_back((*row)[Line::ID]);
    return found;
}

// Runs a check over twenty jobs made from the seeds 0 to 19, each with its work rows laid out one
// per piece.
class RandomJobTest : public CuttingTest {
protected:
    // The pieces are handed over by value, so a check may sort and change them. A failed ASSERT
    // inside a check leaves only that check, and the next seed still runs.
    void ForEachJob(const std::function<void(Rows pieces, float cutWidth)>& check) {
        for (unsigned seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE(seed);
            // Even seeds cut without loss, odd ones lose a quarter inch per cut.
            context.report.fabCutWidth = seed % 2 * 0.25F;
            AddRandomJob(seed);
            const Rows pieces = PrepareTempStorage(db, *job, {});
            // Without grouping each row is one piece, so there are as many rows as the quantities
            // add up to. Lines with quantity 0 leave none.
            ASSERT_EQ(std::ssize(pieces), job->Scalar("SELECT SUM(Qty) FROM Line").ToInt());
            check(pieces, context.report.fabCutWidth);
        }
    }
};

TEST_F(RandomJobTest, TalliesCountSticksAsTheSawOperatorWould) {
    // The first order keeps pieces of one pipe together. The second mixes the pipes, so groups end
    // often and the rule for the head of the list is put to work.
    for (const QString order : {"PipeCode, SizeP, Inches DESC", "Label"}) {
        ForEachJob([&](Rows work, float cutWidth) {
            // Packed before the optimizer runs, since that changes the work rows.
            const std::vector<Cut> cuts = PackByHand(CutsOf(work, order), cutWidth);
            // Sticks are numbered upward within a group, so the last number written for it is its
            // count.
            std::map<int, int> sticks;
            for (const Cut& cut : cuts)
                sticks[cut.group] = cut.stick;

            ASSERT_EQ(OptimizeLabelsByPipe(db, work, {{}, order}), std::ssize(cuts));
            ArrangeRows(work, {}, "SortOrder");
            ASSERT_EQ(ColumnOf(work, Line::ID), IdsOf(cuts));
            // A tally shows the sticks of the whole group on each of its pieces, not the stick
            // that the piece itself is cut from.
            for (std::size_t place = 0; place < cuts.size(); ++place)
                ASSERT_EQ(work[place][Line::TallyPcs], sticks[cuts[place].group]) << place;
        });
    }
}

TEST_F(RandomJobTest, LabelsComeInTheSawOperatorsOrder) {
    ForEachJob([&](const Rows&, float cutWidth) {
        // The labels are built afresh from the job, so the pieces passed to the check are not
        // needed. They are then sorted by length for the packing by hand, which must give back the
        // order the labels already had.
        Rows labels = Labels();
        EXPECT_EQ(ColumnOf(labels, Line::ID), IdsOf(PackByHand(CutsOf(labels, "Inches DESC, ID"), cutWidth, false)));
    });
}

TEST_F(RandomJobTest, ScrapMakesUpWholeSticksAndNoneIsOverfilled) {
    ForEachJob([&](Rows work, float cutWidth) {
        const std::vector<Cut> cuts = PackByHand(CutsOf(work, "ListNo, Inches DESC"), cutWidth);
        // AddPipe leaves Abbr unset, so each row gets its pipe code there before the scrap is
        // worked out.
        for (Row& row : work)
            row.Set(Line::Abbr, row[Line::PipeCode]);
        OptimizeLabels(db, work, OrderingType::ReportLine, {});
        ArrangeRows(work, {}, "SortOrder");
        ASSERT_EQ(ColumnOf(work, Line::ID), IdsOf(cuts));
        std::map<std::pair<int, int>, double> cutFromStick;
        double charged = 0;
        for (std::size_t place = 0; place < cuts.size(); ++place) {
            const Row& row = work[place];
            // On a material report TallyPcs is the stick that the piece is cut from, unlike on a
            // tally.
            ASSERT_EQ(row[Line::TallyPcs], cuts[place].stick);
            // TempID and TallyPcs together name one real stick. The pieces on it must add up to no
            // more than 252 inches even before the cuts are counted.
            ASSERT_LE((cutFromStick[{row[Line::TempID], row[Line::TallyPcs]}] += cuts[place].inches), 252);
            charged += row[Line::Inches];
        }
        // Scrap is added to the lengths, so the whole job is charged as full sticks. The sums can
        // be compared exactly because all lengths are quarter inches.
        EXPECT_EQ(charged, cutFromStick.size() * 252);
    });
}

TEST_F(RandomJobTest, GroupingLikeItemsKeepsEveryPieceAndInch) {
    for (const bool optimize : {false, true}) {
        ForEachJob([&](const Rows&, float) {
            const Rows grouped = PrepareTempStorage(db, *job, {.optimize = optimize, .groupLikeItems = true});
            // Collects pieces and inches under OldID, which in the work rows names the line they
            // came from. A line that left no row reads as zero here, and that matches its quantity
            // of 0.
            std::map<int, std::pair<int, double>> lines;
            for (const Row& row : grouped) {
                lines[row[Line::OldID]].first += row[Line::Qty];
                lines[row[Line::OldID]].second += row[Line::Qty] * row[Line::Inches];
            }
            for (const Row& line : job->ReadTable("Line")) {
                ASSERT_EQ(lines[line[Line::ID]].first, line[Line::Qty]) << line[Line::ID];
                ASSERT_DOUBLE_EQ(lines[line[Line::ID]].second, line[Line::Qty] * line[Line::Inches]);
            }
        });
    }
}

// Groups are compared with TempID and sticks with TallyPcs, each in the order in which the pieces
// were added.
struct StickCase {
    const char* name;
    std::vector<std::pair<double, Fields>> pieces;  ///< In the order in which they are tried.
    float cutWidth = 0;
    bool byColor = false;
    std::vector<int> groups;  ///< Of each piece, by ID.
    std::vector<int> sticks;
};

// Pieces of one line lie side by side; labels that differ only in case sort as ties, which keep their order.
TEST_F(CuttingTest, PiecesThatTieKeepTheirOrderInTheWorkData) {
    const std::vector<std::pair<QString, QString>> pieces{{"2", "a"}, {"1", "B"}, {"1", "B"},
                                                          {"1", "b"}, {"2", "A"}, {"1", "B"}};
    Rows work;
    for (const auto& [size, label] : pieces) {
        Row piece = job->NewRow("Line");
        piece.Set(Line::SizeP, size);
        piece.Set(Line::Label, label);
        // The copies are numbered from 1 as they are appended, so an ID also tells where the row
        // stood.
        AppendCopy(work, piece);
    }
    std::vector<int> ids;
    for (const Row* row : SelectRows(work, {}, "SizeP, Label"))
        ids.push_back((*row)[Line::ID]);
    // Size 1 comes first with B, B, b and B in row order, then size 2 with a and A.
    EXPECT_THAT(ids, ElementsAre(2, 3, 4, 6, 1, 5));
    ids.clear();
    // Descending turns the sizes round but not the ties: rows 1 and 5 still stand in their order.
    for (const Row* row : SelectRows(work, {}, "SizeP DESC"))
        ids.push_back((*row)[Line::ID]);
    EXPECT_THAT(ids, ElementsAre(1, 5, 2, 3, 4, 6));
}

// An order of plain columns is sorted without the database, which must come to the same order: a column in
// parentheses is an expression, which only the database sorts.
TEST_F(CuttingTest, WorkDataGoesInTheDatabasesOrderWhicheverSortsIt) {
    // The values bring in what the two ways of sorting could treat differently: case, accents,
    // blanks before and after, an empty text, a negative length and a Null.
    const struct {
        Value abbr, sizeP, inches, addFitToId;
    } lines[] = {{"tee", "10", 12.5, 0}, {"TEE  ", "2", 12.5, 4}, {"Tee", "1", -3, 0},    {"", "2", 0, Value()},
                 {"éL", "10", 7, 2},     {"EL", "1", 0.25, 0},    {"tea", " 2", 12.5, 0}, {"Él", "2", 7, 2}};
    Rows work;
    for (const auto& line : lines) {
        Row piece = job->NewRow("Line");
        piece.Set(Line::Abbr, line.abbr);
        piece.Set(Line::SizeP, line.sizeP);
        piece.Set(Line::Inches, line.inches);
        piece.Set(Line::AddFitToID, line.addFitToId);
        AppendCopy(work, piece);
    }
    const auto ids = [&](const QString& order) { return IdsInOrder(work, order); };
    // Each pair writes the same order twice, once as plain columns and once as expressions, and
    // both must give the same IDs.
    for (const auto& [plain, expression] : {std::pair{"Abbr, Inches DESC", "(Abbr), (Inches) DESC"},
                                            {"[AddFitToID], SizeP DESC", "(AddFitToID), (SizeP) DESC"},
                                            {"Inches, Abbr desc, ID", "(Inches), (Abbr) DESC, (ID)"},
                                            {"SizeP", "(SizeP)"},
                                            {"Abbr DESC, SizeP", "(Abbr) DESC, (SizeP)"}})
        EXPECT_EQ(ids(plain), ids(expression)) << plain;
    // Sizes compare as text, so the one with a leading blank comes first and 10 stands before 2.
    // Accented letters sort after the plain ones, which puts tee before éL within size 10.
    EXPECT_THAT(ids("SizeP, Abbr"), ElementsAre(7, 6, 3, 1, 5, 4, 2, 8)) << "without case or trailing blanks";
}

// A long order of columns with many values each is sorted by their ranks side by side, and a short one by a single
// number: both as the database sorts them, ties in row order.
TEST_F(CuttingTest, ManyPiecesGoInTheDatabasesOrderHoweverManyValuesTheirColumnsHold) {
    std::mt19937 random(7);
    const auto any = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // Without case and trailing blanks these five labels are three and the two abbreviations below
    // are one. The short order therefore leaves long runs of ties among 400 rows, and those must
    // keep their row order.
    const QString labels[] = {"a", "A ", "b", "B", "c  "};
    Rows work;
    for (int piece = 0; piece < 400; ++piece) {
        Row row = job->NewRow("Line");
        row.Set(Line::Abbr, any(2) ? "PIPE" : "pipe ");
        row.Set(Line::Label, labels[any(5)]);
        row.Set(Line::Inches, any(300) / 4.0);
        // Up to 400 values in each of six columns give the long order many more combinations than
        // there are rows.
        for (const ColumnName column :
             {Line::SortOrder, Line::OptSortOrder, Line::TempID, Line::LabelOptID, Line::TallyPcs, Line::LabelRackID})
            row.Set(column, any(400));
        AppendCopy(work, row);
    }
    const auto ids = [&](const QString& order) { return IdsInOrder(work, order); };
    for (const auto& [plain, expression] :
         {std::pair{"Abbr, Label DESC", "(Abbr), (Label) DESC"},
          {"Abbr, Inches DESC, SortOrder, OptSortOrder, Label, TempID DESC, LabelOptID, TallyPcs, LabelRackID",
           "(Abbr), (Inches) DESC, (SortOrder), (OptSortOrder), (Label), (TempID) DESC, (LabelOptID), (TallyPcs), "
           "(LabelRackID)"}})
        EXPECT_EQ(ids(plain), ids(expression)) << plain;
}

// A piece's copy holds only what differs from the defaults, and must still read as the line in every column: a Null
// where the default is 0 or "", a blank text, a zero that is a number of another type.
TEST_F(CuttingTest, ACompactCopyReadsAsTheLineInEveryColumn) {
    job->Execute(
        "INSERT INTO Line (Qty, Inches, OldID, Label, SizeP, PipeCode, Desc, InchesCC) "
        "VALUES (3, 0, NULL, NULL, ' ', 'PD4021', '', 12.5)");
    Row line = job->Query("SELECT * FROM Line").front();
    // Leaves one column of the line marked as assigned. The copy must take over the value but not
    // the mark, as the loop checks.
    line.Set(Line::Qty, 1);
    const Row copy = CompactCopy(line);
    // The loop reads both rows by the same index, which means something only if they share their
    // columns.
    ASSERT_EQ(copy.Columns(), line.Columns());
    EXPECT_EQ(copy.Record(), line.Record());
    for (int index = 0; index < line.Columns()->Count(); ++index) {
        SCOPED_TRACE(line.Columns()->Columns()[index].name.toStdString());
        // Equal values need not have the same type, so the type is compared on its own.
        EXPECT_EQ(copy.At(index).Type(), line.At(index).Type());
        EXPECT_EQ(copy.At(index), line.At(index));
        EXPECT_FALSE(copy.IsAssigned(index));
    }
    EXPECT_TRUE(copy.IsNull(Line::OldID));
    EXPECT_EQ(copy.Get(Line::SizeP).ToText(), " ");
}

TEST_F(CuttingTest, TalliesFillEachStickInTurn) {
    const Fields red{{"ColorCode", "RED"}};
    const Fields other{{"PipeCode", "PD1021"}};
    // An abbreviation equal to the pipe code marks a full length here. Size1 then decides the
    // group, as the case with another first size shows.
    const Fields whole{{"Abbr", "PD4021"}, {"Size1", "1"}};
    const Fields wholeOfSize2{{"Abbr", "PD4021"}, {"Size1", "2"}};
    // A piece of 100 and a cut of 0.125 leave 151.875 of the 252 inches. A second piece of 151.875
    // fits, and so does 151.877, but 151.9 takes another stick. In the case with 251.5 and 0.4
    // both pieces show 2, because a tally gives the count of the whole group.
    const std::vector<StickCase> cases{
        {"pieces that fit share a stick", {{100, {}}, {100, {}}, {40, {}}}, 0, false, {1, 1, 1}, {1, 1, 1}},
        {"less than an inch left ends the stick", {{251.5, {}}, {0.4, {}}}, 0, false, {1, 1}, {2, 2}},
        {"the last cut may take what is left", {{100, {}}, {151.875, {}}}, 0.125F, false, {1, 1}, {1, 1}},
        {"one piece too long takes another stick", {{100, {}}, {151.9, {}}}, 0.125F, false, {1, 1}, {2, 2}},
        {"what is left is measured to the hundredth", {{100, {}}, {151.877, {}}}, 0.125F, false, {1, 1}, {1, 1}},
        {"colour counts only when grouped by it", {{100, {}}, {100, red}}, 0, false, {1, 1}, {1, 1}},
        {"each colour its own sticks", {{100, {}}, {100, red}}, 0, true, {1, 2}, {1, 1}},
        {"a combined fitting at the head starts no stick",
         {{0, {{"AddFitToID", 1}}}, {100, {}}},
         0,
         false,
         {0, 1},
         {0, 1}},
        {"each full length is a stick of the group", {{252, whole}, {252, whole}}, 0, false, {1, 1}, {2, 2}},
        {"another first size is another group", {{252, whole}, {252, wholeOfSize2}}, 0, false, {1, 2}, {1, 1}},
        {"a full length after a cut of its pipe is a stick of its own",
         {{100, {}}, {100, whole}},
         0,
         false,
         {1, 2},
         {1, 1}},
        {"a combined fitting goes with the piece before it",
         {{100, {}}, {100, other}, {0, {{"AddFitToID", 1}}}},
         0,
         false,
         {1, 2, 2},
         {1, 1, 1}},
    };
    for (const StickCase& test : cases) {
        SCOPED_TRACE(test.name);
        job->Execute("DELETE FROM Line");
        for (const auto& [inches, fields] : test.pieces)
            AddPipe(1, inches, fields);
        // Set for each case, also when it is 0, so that no case inherits the width of the one
        // before.
        context.report.fabCutWidth = test.cutWidth;
        Rows work = job->ReadTable("Line");
        // SortOrder is the order of adding, so the pieces are tried as the case lists them. The
        // rows themselves are not rearranged, which keeps the expected lists in step with them.
        OptimizeLabelsByPipe(db, work, {{}, "SortOrder", test.byColor});
        EXPECT_EQ(ColumnOf(work, Line::TempID), test.groups);
        EXPECT_EQ(ColumnOf(work, Line::TallyPcs), test.sticks);
    }
}

TEST_F(CuttingTest, RacksHoldEveryPieceOnceAndKeepTheirLimit) {
    context.roles.adminMode = context.report.labelRack = true;
    context.report.labelRackAmt = 4;
    for (unsigned seed = 0; seed < 10; ++seed) {
        AddRandomJob(seed);
        const Rows rows = Labels();
        ASSERT_EQ(std::ssize(rows), job->Scalar("SELECT SUM(Qty) FROM Line").ToInt());
        // Collects the different label beginnings on each rack. L7.12 and L7.30 both count as L7,
        // so a rack may hold many pieces and still only four labels.
        std::map<int, QSet<QString>> racks;
        int cutOrder = 0;
        for (const Row& row : rows) {
            // The cutting order must run from 1 without gaps or repeats.
            ASSERT_EQ(row[Line::OptSortOrder], ++cutOrder);
            racks[row[Line::LabelRackID]] << row[Line::Label].section('.', 0, 0);
        }
        // A rack number of 0 would mean a piece that was left off the racks.
        for (const auto& [rack, labels] : racks)
            EXPECT_TRUE(rack > 0 && labels.size() <= 4) << rack;
    }
}

struct RackCase {
    const char* name;
    int limit;
    bool beforePeriod;
    std::vector<std::pair<QString, QString>> pieces;  ///< Label and pipe code, in the order of the racks.
    std::vector<int> racks;
};

TEST_F(CuttingTest, RacksTakeTheirCountOfLabelsOfOnePipe) {
    context.report.labelRack = true;
    // Two digits with a leading zero make the labels sort as text in the order of their numbers;
    // otherwise L10 would come before L2.
    std::vector<std::pair<QString, QString>> sixteen;
    for (int label = 1; label <= 16; ++label)
        sixteen.emplace_back(QString("L%1").arg(label, 2, 10, QChar('0')), "PD4021");
    std::vector<int> sixteenth(15, 1);
    sixteenth.push_back(2);
    // In the last case the limit is 2. B starts rack 2 because its pipe differs, but the count of
    // labels goes on: A and B make two, so C starts rack 3 although rack 2 holds only B.
    const std::vector<RackCase> cases{
        {"the sixteenth label starts a rack", 15, true, sixteen, sixteenth},
        {"a limit below one is taken as fifteen", 0, true, sixteen, sixteenth},
        {"labels are counted by what comes before the period",
         1,
         true,
         {{"A.1", "PD4021"}, {"A.2", "PD4021"}, {"B.1", "PD4021"}},
         {1, 1, 2}},
        {"or whole", 1, false, {{"A.1", "PD4021"}, {"A.2", "PD4021"}, {"B.1", "PD4021"}}, {1, 2, 3}},
        {"another pipe within the first label stays on the rack",
         15,
         true,
         {{"A.1", "PD1021"}, {"A.2", "PD4021"}},
         {1, 1}},
        {"another pipe after it starts a rack", 15, true, {{"A", "PD1021"}, {"B", "PD4021"}}, {1, 2}},
        {"and keeps the count of labels", 2, true, {{"A", "PD1021"}, {"B", "PD4021"}, {"C", "PD4021"}}, {1, 2, 3}},
    };
    for (const RackCase& test : cases) {
        SCOPED_TRACE(test.name);
        job->Execute("DELETE FROM Line");
        context.report.labelRackAmt = test.limit;
        context.report.labelGroupingBeforePeriod = test.beforePeriod;
        for (const auto& [label, pipe] : test.pieces)
            AddPipe(1, 100, {{"Label", label}, {"SortedLabel", label}, {"PipeCode", pipe}});
        // Labels come in cutting order, not in the order of the case, so the racks are looked up
        // by label and read back in the case's order.
        std::map<QString, int> rackOfLabel;
        for (const Row& row : Labels())
            rackOfLabel[row[Line::Label]] = row[Line::LabelRackID];
        std::vector<int> racks;
        for (const auto& [label, pipe] : test.pieces)
            racks.push_back(rackOfLabel[label]);
        EXPECT_EQ(racks, test.racks);
    }
}

struct PieceCase {
    const char* name;
    Fields fields;
    std::vector<QString> tags;
};

TEST_F(CuttingTest, LabelsGiveEachPieceItsBundle) {
    // BundlingInfo is a list of count and tag, parted by bars. Of three pieces, 2:BDL1|1:BDL2
    // gives the first two BDL1 and the third BDL2. Where the counts add up to less, the pieces
    // left over get an empty tag.
    const std::vector<PieceCase> cases{
        {"pieces follow the counts", {{"BundlingInfo", "2:BDL1|1:BDL2"}}, {"BDL1", "BDL1", "BDL2"}},
        {"pieces beyond them have no bundle", {{"BundlingInfo", "2:BDL1"}}, {"BDL1", "BDL1", ""}},
    };
    for (const PieceCase& test : cases) {
        SCOPED_TRACE(test.name);
        job->Execute("DELETE FROM Line");
        AddPipe(3, 100, test.fields);
        EXPECT_EQ(ColumnOf(Labels({.bundlingTags = true}), Line::BundlingTag), test.tags);
    }
}

TEST_F(CuttingTest, LabelsOfAJobWithoutPipeAreNone) {
    // The other section type takes the line out of the cut pipe, so no label is made in spite of
    // its quantity.
    AddPipe(2, 100, {{"SecType", 2}});
    const LabelData data = LineOptSortOrder(db, *job, {});
    EXPECT_TRUE(data.rows.empty());
    EXPECT_EQ(data.pieces, 0);
}

TEST_F(CuttingTest, AShortGroovedNippleIsLabelledAtTheShortestLength) {
    // The length is held in three fields, and each of them must be raised from 1.25 to 1.5, or the
    // label would contradict itself.
    AddPipe(1, 1.25, {{"IsGrvNip", true}, {"InchesInternal", 1.25}, {"sInch", "1.25"}});
    const Row row = Labels().at(0);
    EXPECT_EQ(row[Line::Inches], 1.5);
    EXPECT_EQ(row[Line::InchesInternal], 1.5);
    EXPECT_EQ(row.Trimmed(Line::sInch), "1.5");
}

TEST_F(CuttingTest, LabelsFillEachStickAndKeepAFittingWithItsPipe) {
    AddPipe(1, 450);
    AddPipe(2, 200, {{"AddFitFromID", 3}, {"BundlingInfo", "1:A`bin"}});
    AddPipe(2, 0, {{"AddFitToID", 2}});
    AddPipe(1, 100);
    AddPipe(1, 50);
    AddPipe(1, 40);
    const Rows rows = Labels({.bundlingTags = true});
    // The 450 is longer than a stick and stands alone. The first 200 with its fitting leaves 52
    // inches, which take the 50; the second leaves 52 again, where only the 40 fits, and the 100
    // goes on a stick of its own.
    EXPECT_THAT(ColumnOf(rows, Line::Inches), ElementsAre(450, 200, 0, 50, 200, 0, 40, 100));
    // The backtick parts the tag from the bin, so the first piece has tag A and bin bin. The count
    // is 1, which leaves the second piece of the line without a tag.
    EXPECT_EQ(rows[1][Line::BundlingTag] + rows[1][Line::BinLoc], "Abin");
    EXPECT_EQ(rows[4][Line::BundlingTag], "");
}

TEST_F(CuttingTest, EachPieceOfALineTakesItsFittingOntoItsRack) {
    context.report.labelRack = true;
    // With one label to a rack, the rack number shows directly where a label's pieces went.
    context.report.labelRackAmt = 1;
    AddPipe(1, 100, {{"Label", "A"}, {"SortedLabel", "A"}});
    AddPipe(2, 120, {{"Label", "B"}, {"SortedLabel", "B"}, {"AddFitFromID", 3}});
    AddPipe(2, 0, {{"Label", "B"}, {"SortedLabel", "B"}, {"AddFitToID", 2}});
    AddPipe(1, 90, {{"Label", "C"}, {"SortedLabel", "C"}});
    std::vector<std::tuple<QString, double, int>> cuts;
    for (const Row& row : Labels())
        cuts.emplace_back(row.Trimmed(Line::Label), row[Line::Inches], row[Line::LabelRackID]);
    // The two pieces of B are each followed at once by a fitting, and all four rows stay on rack
    // 2. The fitting does not wait until both pipes are cut.
    EXPECT_THAT(cuts, ElementsAre(std::tuple("A", 100, 1), std::tuple("B", 120, 2), std::tuple("B", 0, 2),
                                  std::tuple("B", 120, 2), std::tuple("B", 0, 2), std::tuple("C", 90, 3)));
}

TEST_F(CuttingTest, ShortPipeComesAfterItsRackOrAfterThemAll) {
    context.report.labelRack = context.report.labelRack4omit = true;
    context.report.labelRackAmt = 1;
    for (const auto& [label, inches] : {std::pair{"A", 20}, {"A", 100}, {"B", 30}, {"B", 90}})
        AddPipe(1, inches, {{"Label", label}, {"SortedLabel", label}});
    // The 20 and the 30 count as short. Each follows the long pipe of its own label, though both
    // were entered before it.
    EXPECT_THAT(ColumnOf(Labels(), Line::Inches), ElementsAre(100, 20, 90, 30));
    // The labels are built anew from the job at each call, so the option can be changed between
    // two calls. Now both long pieces come first.
    context.report.rackShortPipeGrouped = false;
    EXPECT_THAT(ColumnOf(Labels(), Line::Inches), ElementsAre(100, 90, 20, 30));
}

TEST_F(CuttingTest, ShortPipeIsNumberedOnFromTheLongPipeOfItsRack) {
    context.report.labelRack = context.report.labelRack4omit = true;
    context.report.labelRackAmt = 1;
    // Pipe and fitting are linked by their places in this list: the fifth piece names the seventh
    // as its fitting, and the seventh names the fifth.
    const std::vector<std::tuple<QString, double, Fields>> pieces{{"A", 20, {}},
                                                                  {"A", 100, {}},
                                                                  {"B", 30, {}},
                                                                  {"B", 90, {}},
                                                                  {"Z", 100, {{"AddFitFromID", 7}}},
                                                                  {"Z", 20, {}},
                                                                  {"Z", 0, {{"AddFitToID", 5}}},
                                                                  {"C", 10, {}}};
    for (const auto& [label, inches, fields] : pieces) {
        Fields more{{"Label", label}, {"SortedLabel", label}};
        more.insert(more.end(), fields.begin(), fields.end());
        AddPipe(1, inches, more);
    }
    std::map<QString, int> cutOrder;
    for (const Row& row : Labels())
        cutOrder[row[Line::Label] + QString::number(row[Line::Inches])] = row[Line::OptSortOrder];
    // Short pipe takes the number after the long pipe of its label, as A20 with 103 after A100
    // with 102. C has no long pipe, and its only piece still gets a number. On Z the short pipe
    // comes before the fitting that belongs to the long one.
    EXPECT_EQ(cutOrder, (std::map<QString, int>{{"A100", 102},
                                                {"A20", 103},
                                                {"B90", 304},
                                                {"B30", 305},
                                                {"C10", 605},
                                                {"Z100", 706},
                                                {"Z20", 707},
                                                {"Z0", 708}}));
}

TEST_F(CuttingTest, ScrapOfShortPipeLeftOffTheRacksIsCountedApart) {
    context.report.labelRack = context.report.labelRack4omit = true;
    context.report.rackShortPipeGrouped = false;
    for (const int inches : {100, 20, 90})
        AddPipe(1, inches, {{"Abbr", "PD4021"}, {"ListNo", "1"}, {"Label", "A"}, {"SortedLabel", "A"}});
    Rows work = job->ReadTable("Line");
    OptimizeLabels(db, work, OrderingType::ReportLine, {.racksAllowed = true});
    // The 100 and the 90 share a stick in group 1, while the short 20 is a group of its own.
    EXPECT_THAT(ColumnOf(work, Line::TempID), ElementsAre(1, 2, 1));
    // The long pieces use 190 inches and leave 62, which go on the first line: 100 and 62 make
    // 162, or 252 less 90. The short piece is charged a whole stick.
    EXPECT_THAT(ColumnOf(work, Line::Inches), ElementsAre(252 - 90, 252, 90));
}

struct CopyCase {
    const char* name;
    bool groupLikeItems;
    std::size_t rows;
};

// Piece by piece, a quantity of 0 comes to no rows. Grouped by line, the line itself is kept as
// one row.
TEST_F(CuttingTest, ALineWithoutQuantityIsListedOnlyWhenLikeItemsAreGrouped) {
    AddPipe(0, 100);
    for (const CopyCase& test : {CopyCase{"piece by piece", false, 0}, {"like items grouped", true, 1}}) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PrepareTempStorage(db, *job, {.groupLikeItems = test.groupLikeItems}).size(), test.rows);
    }
}

struct OrderCase {
    const char* name;
    bool tallying;
    bool entryOrder;
    std::vector<QString> labels;
};

TEST_F(CuttingTest, ThreadedPipeIsListedFirstAndWeldedPipeBeforeTheRest) {
    context.report.groupThreadedWeld = true;
    // Entered in the reverse of the expected order, so a list that was never sorted would fail the
    // first two cases.
    for (const auto& [label, threaded, welded] :
         {std::tuple{"plain", "", false}, {"welded", "", true}, {"threaded", "T", false}, {"both", "T", true}})
        AddPipe(1, 100, {{"Label", label}, {"EndOp1", threaded}, {"Welds", welded}});
    // The first case turns the order of entry on as well and shows that labels take no notice of
    // it; only the tally does.
    const std::vector<OrderCase> cases{
        {"on labels", false, true, {"both", "threaded", "welded", "plain"}},
        {"on the tally", true, false, {"both", "threaded", "welded", "plain"}},
        {"but the tally may keep the order of entry", true, true, {"plain", "welded", "threaded", "both"}},
    };
    for (const OrderCase& test : cases) {
        SCOPED_TRACE(test.name);
        context.report.weldTallyEntryOrder = test.entryOrder;
        EXPECT_EQ(ColumnOf(PrepareTempStorage(db, *job, {.tallying = test.tallying}), Line::Label), test.labels);
    }
}

TEST_F(CuttingTest, GroupedPiecesTakeTheMostSticksAfterTheFirst) {
    // The first row's own count is left out of the maximum: 4, 3, 1 gives 3 and not 4.
    for (const auto& [sticks, most] : {std::pair{std::vector{2, 3, 1}, 3}, {std::vector{4, 3, 1}, 3}}) {
        Rows work;
        for (const int count : sticks) {
            Row& piece = AppendCopy(work, job->NewRow("Line"));
            // The same OldID makes the rows like items, which fold into one row with their
            // quantities added.
            for (const auto& [column, value] : Fields{{"OldID", 7}, {"Qty", 1}, {"TallyPcs", count}})
                piece.Set(column, value);
        }
        GroupLikeItems(context, work, false);
        ASSERT_EQ(work.size(), 1U);
        EXPECT_EQ(work[0][Line::Qty], 3);
        EXPECT_EQ(work[0][Line::TallyPcs], most);
    }
}

TEST_F(CuttingTest, MissingQuantitiesLengthsAndStockLengthsComeToAnEnd) {
    EditCatalogue("UPDATE Pipe SET MaxLen=0; UPDATE Pipe SET MaxLen=NULL WHERE Abbr='PD1021'");
    // Two pipes with three quantities and three lengths make 18 lines. Only the six lines with
    // quantity 2 give pieces, two each, hence the twelve rows below.
    for (const char* pipe : {"PD4021", "PD1021"})
        for (const Value& qty : {Value(), Value(0), Value(2)})
            for (const Value& inches : {Value(), Value(0), Value(900)})
                AddPipe(qty, inches, {{"AddFitFromID", 9}, {"PipeCode", pipe}, {"Abbr", pipe}});
    // A limit of 0 is tried along with the missing stock lengths, with racks off and on.
    context.report.labelRackAmt = 0;
    for (const bool racks : {false, true}) {
        context.report.labelRack = racks;
        EXPECT_THAT(ColumnOf(Labels(), Line::Labeled), testing::AllOf(testing::SizeIs(12), Each(true)));
        EXPECT_EQ(PrepareTempStorage(db, *job, {.optimize = true}).size(), 12U);
        Rows material = job->ReadTable("Line");
        OptimizeLabels(db, material, OrderingType::ReportLine, {.racksAllowed = true});
        // Dividing by a stock length of 0 would leave an infinite or undefined length here.
        for (const double inches : ColumnOf(material, Line::Inches))
            EXPECT_TRUE(std::isfinite(inches));
    }
}

TEST_F(CuttingTest, WeldsAreCountedApartFromMainsAndGroupedByLine) {
    AddPipe(5, 100, {{"Welds", true}});
    AddPipe(1, 40);
    const Rows rows = PrepareTempStorage(db, *job, {.optimize = true, .groupLikeItems = true});
    // Five welded pieces of 100 go two to a stick and need three sticks. The 40 would fit beside
    // them, but it is not welded and so is tallied apart with one stick of its own.
    EXPECT_THAT(ColumnOf(rows, Line::Qty), ElementsAre(5, 1));
    EXPECT_THAT(ColumnOf(rows, Line::TallyPcs), ElementsAre(3, 1));
}

TEST_F(CuttingTest, TalliesGiveFullLengthPipeItsStockLength) {
    // Entered without a length, so the tally has to fill in 252 inches, written as 21 feet and 0
    // inches. The size comes from Size1 and replaces the usual 1, and the end code PG comes out as
    // GP.
    AddPipe(3, 0, {{"IsAbbrPipe", true}, {"Abbr", "PD1021"}, {"Size1", "4"}, {"EndOp", "PG"}});
    const Row row = PrepareTempStorage(db, *job, {.tallying = true}).at(0);
    EXPECT_EQ(row[Line::Inches], 252);
    EXPECT_THAT((QStringList{row.Trimmed(Line::Feet), row[Line::sInch], row[Line::SizeP], row[Line::EndOp]}),
                ElementsAre("21", "0", "4", "GP"));
}

TEST_F(CuttingTest, EachFullLengthIsOneStick) {
    AddPipe(3, 0, {{"IsAbbrPipe", true}, {"Abbr", "PD1021"}, {"Size1", "4"}});
    // Three full lengths make three rows, and each row shows the three sticks of the group.
    EXPECT_THAT(ColumnOf(PrepareTempStorage(db, *job, {.optimize = true}), Line::TallyPcs), ElementsAre(3, 3, 3));
}

TEST_F(CuttingTest, ScrapGoesOnTheFirstLineOfEachItem) {
    for (const int inches : {100, 200, 50})
        AddPipe(1, inches, {{"Abbr", "PD4021"}, {"ListNo", "1"}});
    for (const bool racks : {false, true}) {
        context.report.labelRack = racks;
        Rows work = job->ReadTable("Line");
        OptimizeLabels(db, work, OrderingType::ReportLine, {.racksAllowed = true});
        ResetLabeled(work, OrderingType::ReportLine);
        // The pieces add up to 350 inches on two sticks of 252, which leaves 154. The first line
        // carries it all: 100 and 154 make 254. Racks make no difference to these lengths.
        EXPECT_THAT(ColumnOf(work, Line::Inches), ElementsAre(254, 200, 50));
        EXPECT_THAT(ColumnOf(work, Line::NoScrap), Each(true));
    }
}

// The export's actual scrap: 25 feet take two 21-foot sticks and the 6 feet a third, 756 inches of which 384 are left.
TEST_F(CuttingTest, APieceLongerThanAStickIsChargedTheSticksItRunsOver) {
    for (const int inches : {300, 72})
        AddPipe(1, inches, {{"Abbr", "PD4021"}, {"ListNo", "1"}});
    Rows work = job->ReadTable("Line");
    OptimizeLabels(db, work, OrderingType::ReportLine, {});
    // The first line keeps its own 300 inches and takes all 384 of the scrap, which makes 684; the
    // second stays at 72.
    EXPECT_THAT(ColumnOf(work, Line::Inches), ElementsAre(684, 72));
}

// Without a stock length of its own (none set, or 0) a pipe has no stick to run over: each piece is one, as it was.
TEST_F(CuttingTest, APipeWithoutAStockLengthCountsAStickAPiece) {
    EditCatalogue("UPDATE Pipe SET MaxLen=0 WHERE Abbr='PD4021'; UPDATE Pipe SET MaxLen=NULL WHERE Abbr='PD1021'");
    for (const char* pipe : {"PD4021", "PD1021"})
        AddPipe(1, 900, {{"PipeCode", pipe}, {"Abbr", pipe}});
    EXPECT_THAT(ColumnOf(PrepareTempStorage(db, *job, {.optimize = true}), Line::TallyPcs), ElementsAre(1, 1));
}

TEST_F(CuttingTest, LinkChecksDropOnlyOrphansAndCarryWeldsToFittings) {
    const int group = Add("PipeGroup", {{"PipeCode", "PD1021"}, {"Color", "RED"}});
    // No pipe group has this ID, so the line is an orphan. It is the only one to be dropped, which
    // leaves four lines for the checks below.
    AddPipe(1, 10, {{"PipeID", 99}});
    const int main = AddPipe(1, 10, {{"PipeID", group}, {"AddFitFromID", 3}});
    AddPipe(1, 0, {{"PipeID", group}, {"AddFitToID", main}});
    AddPipe(1, 10, {{"PipeID", group}, {"Welds", true}});
    AddPipe(1, 0, {{"PipeID", group}, {"Welds", true}, {"AddFitToID", main}, {"AddFitFromID", 99}});
    Add("Outlets", {{"LineID", main}});
    // Opened after the rows are in place. Both checks and the last one work on this same data set.
    DataSet all(*job, "SELECT * FROM Line");
    LabelAbbrMismatch(db, all, DataSet(*job, "SELECT * FROM PipeGroup"));
    RelinkAddFit(db, all, DataSet(*job, "SELECT * FROM Outlets"));
    EXPECT_THAT(ColumnOf(job->ReadTable("Line"), Line::ColorCode), Each("RED"));
    // The main has an outlet and so counts as welded, and both fittings take that from it. The
    // third line was marked as welded but has no outlet, so it loses the mark.
    EXPECT_THAT(ColumnOf(job->ReadTable("Line"), Line::Welds), ElementsAre(true, true, false, true));
    EXPECT_TRUE(CheckLineSizes(all));
}

TEST_F(CuttingTest, ProblemFlagsGoToTheJobAndBack) {
    context.job.jobBadFlags.badOutletsFound = true;
    ClearHeaderBadFlags(context, *job);
    // After this call the context holds no problem flags, but the job has kept the mark: reading
    // again with false brings it back.
    ReadHeaderFlags(context, *job, true);
    EXPECT_EQ(context.job.jobBadFlags, JobBadFlags());
    ReadHeaderFlags(context, *job, false);
    EXPECT_EQ(context.job.jobBadFlags, JobBadFlags{.badOutletsFound = true});
}

TEST_F(CuttingTest, AJobWithoutAMainSizeIsGivenTheUsualOneNotTheLastJobs) {
    // A size left over from the job before. It must not be written into this one, whose own size
    // is emptied next.
    context.job.jobWeldSize = "3";
    job->Execute("UPDATE JobHeader SET WeldSize = ''");
    ReadHeaderFlags(context, *job, true);
    // The usual size goes both into the context and into the job's header, so the two agree from
    // then on.
    EXPECT_EQ(context.job.jobWeldSize, "2.5");
    EXPECT_EQ(job->Scalar("SELECT WeldSize FROM JobHeader").ToText(), "2.5");
}

TEST_F(CuttingTest, MarkedSizesBeginGroups) {
    db.Files().sorting->Execute("UPDATE SizeNewPages SET Checked=(SizeBreak='2' OR SizeBreak='4')");
    const SizeGroups groups = SizeBreakCaption(db);
    EXPECT_THAT(groups.captions, ElementsAre(testing::_, testing::_, "4 and larger"));
    // A marked size begins a group and belongs to it. With 2 and 4 marked, 1.5 is in group 0, 2
    // and 3 are in group 1, and 6 is in group 2.
    for (const auto& [size, group] : {std::pair{"1.5", 0}, {"2", 1}, {"3", 1}, {"6", 2}})
        EXPECT_EQ(groups.IsSizeBreak(size), group) << size;
}

TEST_F(CuttingTest, OutletsAreMeasuredFromTheStartOfThePipe) {
    AddPipe(1, 240, {{"Welds", true}, {"Feet", 20}, {"sInch", "0"}, {"MetLen", "6095"}});
    // Each distance is taken from the outlet before it, so the running length is the sum so far:
    // 2-6, then 7-6, then 11-6.
    for (const auto& [feet, inches, millimetres] : {std::tuple{2, "6", "760"}, {5, "0", "1525"}, {4, "0", "1220"}})
        Add("Outlets", {{"Feet", feet}, {"sInch", inches}, {"MetLen", millimetres}});
    DataSet outlets(*job, "SELECT * FROM Outlets");
    // The second pass works out the same texts that are already stored, so it must not report a
    // change.
    for (const bool changes : {true, false}) {
        context.flags.reportDataChanged = false;
        CalcRunningLengths(context, job->ReadTable("Line")[0], outlets);
        EXPECT_EQ(context.flags.reportDataChanged, changes);
    }
    const Rows stored = job->ReadTable("Outlets");
    EXPECT_THAT(ColumnOf(stored, Outlets::Running), ElementsAre(" 2-6", " 7-6", "11-6"));
    // Only the last outlet tells what remains: 20 feet less 11-6 is 8-6. In millimetres, 6095 less
    // 3505 is 2590.
    EXPECT_THAT(ColumnOf(stored, Outlets::Comment), ElementsAre("", "", "To end:  8-6"));
    EXPECT_EQ(stored[2][Outlets::MetComment], "To end: 2590");
}

TEST_F(CuttingTest, EveryWeldedPieceIsMeasuredAlongItsOwnOutletsInTheirOrder) {
    const int first = AddPipe(1, 240, {{"Welds", true}, {"Feet", 20}, {"sInch", "0"}});
    const int plain = AddPipe(1, 240, {{"Feet", 20}, {"sInch", "0"}});
    const int second = AddPipe(1, 120, {{"Welds", true}, {"Feet", 10}, {"sInch", "0"}});
    // Entered out of their order along the pipes, and mixed between them.
    for (const auto& [line, place, feet] :
         {std::tuple{second, 2, 3}, {first, 2, 5}, {plain, 1, 1}, {first, 1, 2}, {second, 1, 4}})
        Add("Outlets", {{"LineID", line}, {"SortOrder", place}, {"Feet", feet}, {"sInch", "0"}});
    const Rows pieces = job->Query("SELECT * FROM Line ORDER BY ID");
    // The third piece is listed twice, as happens with a line of several pieces, and the list is
    // not in line order. Its outlets must still be added up only once.
    CalcRunningLengthsOfPieces(context, *job, {pieces[2], pieces[0], pieces[1], pieces[2]}, Line::ID);
    const auto stored = [&](int line, const Column<QString>& column) {
        return ColumnOf(job->Query("SELECT * FROM Outlets WHERE LineID = ? ORDER BY SortOrder", {line}), column);
    };
    // Taken by SortOrder, the first pipe's outlets lie 2 and 5 feet on, which gives 2-0 and 7-0
    // and leaves 13 of its 20 feet. The last pipe has 4 and 3, which leaves 3 of its 10.
    EXPECT_THAT(stored(first, Outlets::Running), ElementsAre(" 2-0", " 7-0"));
    EXPECT_THAT(stored(first, Outlets::Comment), ElementsAre("", "To end: 13-0"));
    EXPECT_THAT(stored(second, Outlets::Running), ElementsAre(" 4-0", " 7-0"));
    EXPECT_THAT(stored(second, Outlets::Comment), ElementsAre("", "To end:  3-0"));
    // This pipe is not welded, so its outlet gets no running length although the pipe is in the
    // list.
    EXPECT_THAT(stored(plain, Outlets::Running), ElementsAre(""));
}

TEST_F(CuttingTest, AnOutletThatCannotBeSavedLeavesNoEndAndIsReported) {
    AddPipe(1, 240, {{"Welds", true}, {"Feet", 20}, {"sInch", "0"}});
    for (const int feet : {2, 5, 4})
        Add("Outlets", {{"Feet", feet}, {"sInch", "0"}});
    prompts.Allow("could not be saved");
    // The flag is cleared before each run, so a true afterwards could come only from the run that
    // failed.
    FailEachWrite({.prepare = [&] { context.flags.reportDataChanged = false; },
                   .run =
                       [&] {
                           // Opened anew in each run, so that it starts from the stored rows and
                           // not from values left by the failed run before.
                           DataSet outlets(*job, "SELECT * FROM Outlets");
                           CalcRunningLengths(context, job->ReadTable("Line")[0], outlets);
                       },
                   .check =
                       [&] {
                           // A comment with the distance to the end would vouch for a sum that was
                           // not saved in full.
                           EXPECT_THAT(ColumnOf(job->ReadTable("Outlets"), Outlets::Comment), Each(""));
                           EXPECT_FALSE(context.flags.reportDataChanged);
                       }});
    EXPECT_TRUE(prompts.shown.back().text.contains("could not be saved"));
}

}  // namespace
}  // namespace korvel
