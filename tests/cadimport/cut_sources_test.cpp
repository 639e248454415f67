// A design program's file cut short, wherever the cut falls, never takes the place of a job.
#include "cadimport/import_host.h"
#include "core/roles.h"
#include "kit/shop.h"
#include "sample_sources.h"

namespace korvel {
namespace {

class CutSourcesTest : public ShopTest, public testing::WithParamInterface<Source> {
protected:
    CutSourcesTest() { context.roles.adminMode = true; }

    bool Convert(const QByteArray& bytes) {
        const QString name = QString(GetParam().sample).replace("Sample", "Cut");
        folder.Write(name, bytes);
        const ConvertRequest request{.type = GetParam().type,
                                     .jobFolder = folder.Path(),
                                     .jobName = "MILL",
                                     .sourceFolder = folder.Path(),
                                     .sourceName = name};
        return ConvertToJob(db, request, host, {.reader = GetParam().reader}).done;
    }

    PromptingHost host{context, {}};
};

TEST_P(CutSourcesTest, ACutFileIsRefusedAndTheJobItWouldReplaceStaysAsItWas) {
    const QByteArray sample = SampleBytes(GetParam().sample);
    ASSERT_FALSE(sample.isEmpty());
    // Every question is answered yes, the overwrite among them: only the reader can stop a cut file.
    prompts.Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(sample));
    const QByteArray job = folder.Read("MILL.job");

    std::vector<qsizetype> cuts;
    for (int tenth = 1; tenth < 10; ++tenth)
        cuts.push_back(sample.size() * tenth / 10);
    for (qsizetype at = sample.indexOf('\n'); GetParam().text && at >= 0 && at + 1 < sample.size();
         at = sample.indexOf('\n', at + 1))
        cuts.push_back(at + 1);
    for (const qsizetype cut : cuts) {
        EXPECT_FALSE(Convert(sample.left(cut))) << GetParam().sample << " cut at " << cut;
        EXPECT_TRUE(folder.Read("MILL.job") == job) << GetParam().sample << " cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(EachSample, CutSourcesTest, kEachSample, SampleTestName);

}  // namespace
}  // namespace korvel
