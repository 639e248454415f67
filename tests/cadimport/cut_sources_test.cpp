// A design program's file cut short, wherever the cut falls, never takes the place of a job.
#include <QFile>

#include "cadimport/dat/dat_import.h"
#include "cadimport/hlf/hlf_import.h"
#include "cadimport/hpo/hpo_import.h"
#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/roles.h"
#include "kit/shop.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

struct Source {
    const char* sample;
    SourceType type;
    ImportReader reader;
    bool text;  ///< Cut at each line's end too.
};

void PrintTo(const Source& source, std::ostream* out) {
    *out << source.sample;
}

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

QByteArray SampleBytes(const char* name) {
    const QString examples(KORVEL_EXAMPLES);
    const QString path = QFile::exists(examples + name) ? examples + name : ShippedFolder() + "examples\\" + name;
    return ReadFileBytes(path);
}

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

INSTANTIATE_TEST_SUITE_P(EachSample, CutSourcesTest,
                         testing::Values(Source{"Sample.DAT", SourceType::Dat, DatImport, true},
                                         Source{"Sample.TYL", SourceType::Tyl, TylImport, true},
                                         Source{"Sample.TYLX", SourceType::Tyl, TylImport, true},
                                         Source{"Sample.HPO", SourceType::Hpo, HpoImport, true},
                                         Source{"Sample.HLF", SourceType::Hlf, HlfImport, false}),
                         [](const testing::TestParamInfo<Source>& info) {
                             return QString(info.param.sample).remove("Sample.").toStdString();
                         });

}  // namespace
}  // namespace korvel
