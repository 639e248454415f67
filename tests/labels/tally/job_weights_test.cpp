#include "labels/tally/job_weights.h"

#include "core/folders.h"
#include "data/catalogue/list_numbers.h"
#include "data/worktable/internal_values.h"
#include "labels/zpl/label_test.h"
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

TEST_F(JobWeightsTest, WeighsCutMaterialByTheFoot) {
    EXPECT_EQ(WeighingQty(db, 2, 30, "no such item"), 5);
    EXPECT_EQ(WeighingQty(db, 2, 0, "no such item"), 2);
}

}  // namespace
}  // namespace korvel
