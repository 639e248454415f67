// An imported job is brought into step once; every later resynchronisation leaves its rows as they are.
#include "cadimport/import_host.h"
#include "core/roles.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "listing/job/job_session.h"
#include "listing/job/open/define_job.h"
#include "listing/job/synch/resynch.h"
#include "sample_sources.h"

namespace korvel {
namespace {

class ResynchSourcesTest : public ShopTest, public testing::WithParamInterface<Source> {
protected:
    ResynchSourcesTest() { context.roles.adminMode = true; }

    // Keeps the sample's extension in the source name, so "Sample.TYLX" becomes "Mill.TYLX". The
    // type could not tell it from "Sample.TYL", as both are SourceType::Tyl.
    QString Convert() {
        const QString name = QString(GetParam().sample).replace("Sample", "Mill");
        folder.Write(name, SampleBytes(GetParam().sample));
        const ConvertRequest request{.type = GetParam().type,
                                     .jobFolder = folder.Path(),
                                     .jobName = "MILL",
                                     .sourceFolder = folder.Path(),
                                     .sourceName = name};
        prompts.Allow("", Answer::Yes);
        EXPECT_TRUE(ConvertToJob(db, request, host, {.reader = GetParam().reader}).done);
        return folder.Path("MILL.job");
    }

    PromptingHost host{context, {}};
};

TEST_P(ResynchSourcesTest, ASecondRunAndAReopenedRunChangeNothing) {
    const QString path = Convert();
    // The inner scope ends the first session before the job is opened again, so the third dump
    // comes from a job read afresh from its file.
    QStringList first, second;
    {
        OpenedJob opened = DefineJob(db, {.path = path});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(ReSynch(*opened.job));
        // The dump after the first run is the baseline, because that run may still change rows.
        // GUIDs are left out of the comparison.
        first = DumpWithoutGuidsOf(path);
        ASSERT_TRUE(ReSynch(*opened.job));
        second = DumpWithoutGuidsOf(path);
    }
    OpenedJob opened = DefineJob(db, {.path = path});
    ASSERT_TRUE(opened);
    // The reopened job goes through ReSynchAll, so the wider run is held to the same baseline as
    // ReSynch.
    ASSERT_TRUE(ReSynchAll(*opened.job));
    const QStringList third = DumpWithoutGuidsOf(path);
    for (const auto& [name, later] :
         {std::pair<const char*, const QStringList*>{"second", &second}, {"reopened", &third}}) {
        // The sizes must match before the loop, which indexes the later dump by the first one's
        // row count and would run past the end of a shorter one.
        ASSERT_EQ(later->size(), first.size()) << name;
        for (int row = 0; row < first.size(); ++row)
            EXPECT_EQ(later->at(row).toStdString(), first.at(row).toStdString()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(EachSample, ResynchSourcesTest, kEachSample, SampleTestName);

}  // namespace
}  // namespace korvel
