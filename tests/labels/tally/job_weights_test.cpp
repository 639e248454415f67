#include "labels/tally/job_weights.h"

#include <QFile>

#include "core/folders.h"
#include "data/catalogue/list_numbers.h"
#include "data/worktable/internal_values.h"
#include "labels/zpl/label_test.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

class JobWeightsTest : public LabelTest {
protected:
    void Prepare() { EXPECT_TRUE(SetInternalValues(db, job).completed); }
    double LineWeight(int id) { return job.Scalar("SELECT Weight FROM Line WHERE ID=?", {id}).ToDouble(); }
    void WeighPipeAt(const QString& weight) {
        EditCatalogue("UPDATE Matl SET Weight='" + weight + "' WHERE Abbr='PD4021' AND Size1='1.2'");
    }
    QString MissingList() const { return folder.Path("MissingWeight.txt"); }
};

TEST_F(JobWeightsTest, APipeWeighsItsFeetAndTheJobItsLines) {
    const int pipe = AddBranchline("1A", "10-0", {{"Qty", 3}});
    Prepare();
    WeighPipeAt("2");
    const JobWeights weights = ComputeJobWeights(db, job, {});
    // The line carries the weight of its pieces; a line's weight is that of one unit for bundling.
    EXPECT_NEAR(LineWeight(pipe), 3 * 20, 0.01);
    EXPECT_GE(weights.jobWeight, 60);

    const JobWeights single = ComputeJobWeights(db, job, {.singlePieces = true});
    EXPECT_NEAR(LineWeight(pipe), 20, 0.01);
    EXPECT_LE(single.jobWeight, weights.jobWeight);
}

// The job weighs its pipe by the whole feet of each size, each foot at the catalogue's weight for a foot.
TEST_F(JobWeightsTest, TheJobWeighsEachFootOfItsPipeOnce) {
    struct Case {
        const char* length;
        int qty;
        double weight;
    };
    // 2,500 pieces of 126.5 inches are 26,354 feet and 2 inches, not 2,500 times 11 feet.
    for (const Case& test :
         {Case{"10-0", 3, 60}, Case{"21-0", 1, 42}, Case{"5-6", 2, 22}, Case{"10-6.5", 2500, 26355 * 2}}) {
        job.Execute("DELETE FROM Line");
        AddBranchline("1A", test.length, {{"Qty", test.qty}});
        Prepare();
        WeighPipeAt("2");
        EXPECT_NEAR(ComputeJobWeights(db, job, {}).jobWeight, test.weight, 0.01) << test.length;
    }
}

TEST_F(JobWeightsTest, ItemsWithoutWeightAreListedOnlyForATransfer) {
    const int pipe = AddBranchline("1A", "10-0");
    Prepare();
    WeighPipeAt("0");
    EXPECT_EQ(ComputeJobWeights(db, job, {}).missingCount, 0);
    EXPECT_FALSE(FileExists(MissingList()));

    const JobWeights weights = ComputeJobWeights(db, job, {.listMissing = true, .jobFileName = "Mill.job"});
    EXPECT_GE(weights.missingCount, 1);
    const QStringList lines = ReadTextFile(MissingList()).split("\r\n");
    EXPECT_EQ(lines[0], "Missing weights discovered in: Mill.job");
    EXPECT_EQ(lines[2], "     Qty   Item Abbr & Sizes");
    EXPECT_THAT(lines[3], HasText("       1   "));
    EXPECT_EQ(LineWeight(pipe), 0);
}

// The list is of what the catalogue has no weight for, whatever the weighing makes of an item's length.
TEST_F(JobWeightsTest, ListsTheItemsThatTheCatalogueGivesNoWeight) {
    const WeighingOptions listing{.listMissing = true, .jobFileName = "Mill.job"};
    // Loose pipe comes without a length, and so weighs nothing, though the catalogue knows its weight.
    AddLine(SecType::NoFitting, "", {{"Abbr", "PD4021"}, {"Size1", "1.2"}, {"ListNo", "12-001-1-01-1-0012"}});
    Prepare();
    job.Execute("UPDATE Line SET SecType=?, IsAbbrPipe=False, Merrow='102000'", {SecType::Loose});
    WeighPipeAt("2");
    EXPECT_EQ(ComputeJobWeights(db, job, listing).missingCount, 0);
    EXPECT_FALSE(FileExists(MissingList()));

    // The sample's hangers are cut from rod that the catalogue gives no weight; the rod's size still weighs it.
    Connection shipped(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
    CopyDatabase(shipped, folder.Path("Sample.job"));
    Connection sample(folder.Path("Sample.job"));
    ASSERT_TRUE(SetInternalValues(db, sample).completed);
    EditCatalogue("UPDATE Matl SET Weight='0' WHERE ListNo='14-004-1-02-1-04X0'");
    const JobWeights weights = ComputeJobWeights(db, sample, listing);
    EXPECT_GT(weights.jobWeight, 0);
    EXPECT_THAT(ReadTextFile(MissingList()), HasText("   ATRF : "));
}

// The sample's hangers are cut from 3/8" rod by the foot, of which the job takes 143 feet: a hanger carries the
// length of its own rod and the job each foot of it, at the catalogue's weight for a foot, or else that of its size.
TEST_F(JobWeightsTest, CutRodWeighsItsLengthAtTheWeightOfAFoot) {
    Connection shipped(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
    CopyDatabase(shipped, folder.Path("Sample.job"));
    Connection sample(folder.Path("Sample.job"));
    ASSERT_TRUE(SetInternalValues(db, sample).completed);
    const int hanger = sample.Scalar("SELECT ID FROM Line WHERE Abbr='HBR' AND Size1='4'").ToInt();
    const auto weigh = [&](const QString& foot) {
        EditCatalogue("UPDATE Matl SET Weight='" + foot + "' WHERE ListNo='14-004-1-02-1-04X0'");
        const double jobWeight = ComputeJobWeights(db, sample, {}).jobWeight;
        return std::pair{jobWeight, sample.Scalar("SELECT Weight FROM Line WHERE ID=?", {hanger}).ToDouble()};
    };
    const auto [job, line] = weigh("0.29");
    const auto [heavierJob, heavierLine] = weigh("1.29");
    EXPECT_NEAR(heavierJob - job, 143, 0.01);
    EXPECT_NEAR(heavierLine - line, 28.0 / 12, 0.001);
    // 3/8" rod weighs 0.3 pounds a foot.
    const auto [sizedJob, sizedLine] = weigh("0");
    EXPECT_NEAR(sizedJob - job, 143 * 0.01, 0.001);
    EXPECT_NEAR(sizedLine - line, 28.0 / 12 * 0.01, 0.0001);

    // Rod picked loose is sold by the stick, at the catalogue's weight for a 6-foot stick.
    Row loose = sample.Query("SELECT * FROM Line WHERE Abbr='GCR' AND Size1='6'").at(0);
    loose.Set(Line::ID, Value());
    for (const auto& [column, value] : {std::pair<ColumnName, Value>{Line::Abbr, "ATR"},
                                        {Line::Size1, ".38"},
                                        {Line::Size2, "72"},
                                        {Line::Qty, 10},
                                        {Line::ListNo, "14-004-1-01-1-04X0"}})
        loose.Set(column, value);
    sample.Insert("Line", loose);
    ASSERT_TRUE(SetInternalValues(db, sample).completed);
    EXPECT_NEAR(ComputeJobWeights(db, sample, {}).jobWeight - sizedJob, 10 * 1.74, 0.01);
}

TEST_F(JobWeightsTest, AListThatCannotBeCreatedIsToldOfAndTheWeighingGoesOn) {
    const int pipe = AddBranchline("1A", "10-0");
    Prepare();
    WeighPipeAt("0");
    job.Execute("UPDATE Line SET Weight=99");
    // The list's name leads into a folder that is not there.
    ASSERT_TRUE(QFile::link(folder.Local("Gone/MissingWeight.txt"), folder.Local("MissingWeight.txt")));
    prompts.Expect("There was a problem trying to create the Missing Weight report.\r\nPlease close the file: " +
                   MissingList() + " and reproduce the reports.");
    const JobWeights weights = ComputeJobWeights(db, job, {.listMissing = true, .jobFileName = "Mill.job"});
    EXPECT_EQ(weights.missingCount, 0);
    EXPECT_TRUE(weights.missingFile.isEmpty());
    EXPECT_EQ(LineWeight(pipe), 0);
}

// Pipe ordered by its abbreviation among the loose material is weighed once, as the whole lengths it is shipped in.
TEST_F(JobWeightsTest, LoosePipeInWholeLengthsWeighsItsLengthsOnce) {
    const int pipe = AddLine(SecType::LinePipe, "VALVES",
                             {{"Qty", 2},
                              {"Abbr", "PD4021"},
                              {"Size1", "1.2"},
                              {"ListNo", "12-001-1-01-1-0012"},
                              {"Merrow", "104556"},
                              {"PipeCode", "LOOSE PICKS"}});
    Prepare();
    ASSERT_TRUE(job.Scalar("SELECT IsAbbrPipe FROM Line WHERE ID=?", {pipe}).ToBool());
    WeighPipeAt("2");
    // Two lengths of 21 feet at 2 a foot.
    EXPECT_NEAR(ComputeJobWeights(db, job, {}).jobWeight, 2 * 21 * 2, 0.01);
}

// Loose material that ships from another warehouse than the job's is no part of what the job's warehouse ships.
TEST_F(JobWeightsTest, LooseMaterialFromAnotherWarehouseIsNotWeighed) {
    AddLine(SecType::LinePipe, "VALVES",
            {{"Qty", 10},
             {"Abbr", "EC"},
             {"Size1", "1"},
             {"ListNo", "01-001-1-01-1-0010"},
             {"Merrow", "100004"},
             {"PipeCode", "LOOSE PICKS"}});
    Prepare();
    EditCatalogue("UPDATE Matl SET Weight='0.5' WHERE ListNo='01-001-1-01-1-0010'");
    const struct {
        bool useLoose;
        int looseWarehouse;
        double weight;
    } kCases[] = {{false, 2, 5}, {true, 2, 0}, {true, 1, 5}};
    for (const auto& test : kCases) {
        job.Execute("UPDATE JobHeader SET Warehouse=1, UseLooseWarehouse=?, LooseWarehouse=?",
                    {test.useLoose, test.looseWarehouse});
        EXPECT_NEAR(ComputeJobWeights(db, job, {}).jobWeight, test.weight, 0.01)
            << test.useLoose << " " << test.looseWarehouse;
    }
}

// The weighing keeps the whole job in memory while it reads it, and gives the caller's connection back as it was.
TEST_F(JobWeightsTest, LeavesTheJobsCacheAsTheCallerHadIt) {
    AddBranchline("1A", "10-0", {{"Qty", 3}});
    Prepare();
    job.SetCacheSize(-3000);
    ComputeJobWeights(db, job, {});
    EXPECT_EQ(job.CacheSize(), -3000);
}

TEST_F(JobWeightsTest, WeighsCutMaterialByTheFoot) {
    EXPECT_EQ(WeighingQty(db, 2, 30, "no such item"), 5);
    EXPECT_EQ(WeighingQty(db, 2, 0, "no such item"), 2);
}

}  // namespace
}  // namespace korvel
