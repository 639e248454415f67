// A design program's file cut short, wherever the cut falls, never takes the place of a job unseen: its reader refuses
// it, or the user is shown that it makes less than the job holds.
#include "cadimport/import_host.h"
#include "core/roles.h"
#include "kit/shop.h"
#include "platform/system/prompts.h"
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

TEST_P(CutSourcesTest, ACutFileNeverReplacesAJobUnseen) {
    const QByteArray sample = SampleBytes(GetParam().sample);
    ASSERT_FALSE(sample.isEmpty());
    // The other questions are answered yes: only the reader, or the user who sees what the file makes against what
    // the job holds, stops a cut file.
    prompts.Allow("already exists.  Overwrite?", Answer::No).Allow("", Answer::Yes);
    ASSERT_TRUE(Convert(sample));
    const QByteArray job = folder.Read("MILL.job");

    // A cut that the reader cannot tell from a whole file, as one at the end of a line, shows the user fewer rows or
    // notes than the job holds. Only a cut inside one of an order's notes, which are free text, may show none.
    std::vector<std::pair<qsizetype, bool>> cuts;  // where, and whether it falls at the end of a line
    for (int tenth = 1; tenth < 10; ++tenth)
        cuts.emplace_back(sample.size() * tenth / 10, false);
    for (qsizetype at = sample.indexOf('\n'); GetParam().text && at >= 0 && at + 1 < sample.size();
         at = sample.indexOf('\n', at + 1)) {
        const qsizetype end = sample[at - 1] == '\r' ? at - 1 : at;
        cuts.insert(cuts.end(), {{at + 1, true}, {end, true}, {end - 1, false}});
    }
    const qsizetype lastLine = sample.trimmed().lastIndexOf('\n') + 1;
    cuts.insert(cuts.end(), {{sample.trimmed().size() - 1, false}, {(lastLine + sample.trimmed().size()) / 2, false}});
    const qsizetype notes = GetParam().type == SourceType::Hpo ? sample.indexOf("\r\nNon-Stock") : sample.size();
    for (const auto& [cut, atLineEnd] : cuts) {
        const QByteArray cutFile = sample.left(cut);
        if (cutFile.trimmed() == sample.trimmed())
            continue;
        prompts.shown.clear();
        EXPECT_FALSE(Convert(cutFile)) << GetParam().sample << " cut at " << cut;
        EXPECT_TRUE(folder.Read("MILL.job") == job) << GetParam().sample << " cut at " << cut;
        const auto asked = std::ranges::find_if(
            prompts.shown, [](const MessageBox& box) { return box.text.contains("already exists.  Overwrite?"); });
        if (asked == prompts.shown.end())
            continue;
        const QString makes = asked->text.section(" makes ", 1).section("\r\n", 0, 0);
        const QString holds = asked->text.section(" holds ", 1);
        if (atLineEnd || cut < notes) {
            EXPECT_NE(makes, holds) << GetParam().sample << " cut at " << cut << ": " << asked->text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachSample, CutSourcesTest, kEachSample, SampleTestName);

}  // namespace
}  // namespace korvel
