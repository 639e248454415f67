/*
 * Drives ConvertToJob with the sample sources and checks the name it gives the job, the prompts
 * and status lines it shows, and what is left in the job folder afterwards. The fixture puts the
 * samples in the test folder, and Convert turns a typed job name and a source type into a request
 * for them. Expected or allowed prompts are set up before the conversion, and Verify follows it.
 * Tests that read status lines or name another source build their own host or request. The refusal
 * and failure tests also look at the disk, since a returned result alone would not show a damaged
 * old job or a leftover file.
 */
#include "cadimport/new_job.h"

#include <QFile>

#include "cadimport/import_host.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

using testing::HasSubstr;

// The open is checked with EXPECT because gtest's ASSERT macros need a function that returns void.
// A sample that cannot be opened therefore fails the test but still yields an empty array.
QByteArray SampleBytes(const QString& name) {
    QFile file(QString(KORVEL_EXAMPLES) + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class NewJobTest : public ShopTest {
protected:
    NewJobTest() {
        context.roles.adminMode = true;
        // The three samples share the base name "Sample", so the request's source type alone
        // decides which of them is converted.
        folder.Write("Sample.DAT", SampleBytes("Sample.DAT"));
        folder.Write("Sample.TYL", SampleBytes("Sample.TYL"));
        folder.Write("Sample.HPO", SampleBytes("Sample.HPO"));
    }

    // The Jobs folder is not made here; each test sets it up first, or leaves a folder out on
    // purpose.
    ConvertResult Convert(const QString& job, SourceType type = SourceType::Dat) {
        const ConvertRequest request{.type = type,
                                     .jobFolder = folder.Path("Jobs\\"),
                                     .jobName = job,
                                     .sourceFolder = folder.Path(),
                                     .sourceName = "Sample"};
        // The reader is derived from the same type as the request, so the two cannot disagree.
        return ConvertToJob(db, request, host, {.reader = ReaderOf(type)});
    }

    PromptingHost host{context, {}};
};

TEST_F(NewJobTest, AJobIsNamedAlikeWhateverItCameFromAndHoweverItWasTyped) {
    MakeFolder(folder.Path("Jobs\\"));
    // Yes has to be allowed because the fifth case, "milltyl.Job", gives the same MILLTYL.job that
    // "MillTyl" made three cases earlier, and so meets an existing job.
    prompts.Allow("", Answer::Yes);
    const std::pair<SourceType, QString> cases[] = {
        {SourceType::Dat, "millDAT.JOB"}, {SourceType::Tyl, "MillTyl"},     {SourceType::Hpo, "millhpo.job"},
        {SourceType::Dat, "Mill Dat"},    {SourceType::Tyl, "milltyl.Job"},
    };
    for (const auto& [type, typed] : cases) {
        const ConvertResult result = Convert(typed, type);
        ASSERT_TRUE(result.done) << typed.toStdString();
        // The expected name is the part before the first dot in capitals, with the extension in
        // small letters: "millDAT.JOB" gives "MILLDAT.job". A space is kept, so "Mill Dat" gives
        // "MILL DAT.job", a different job.
        const QString name = typed.section('.', 0, 0).toUpper() + ".job";
        EXPECT_EQ(result.jobName, name);
        EXPECT_EQ(result.jobPath, folder.Path("Jobs\\" + name));
        EXPECT_THAT(folder.Files("Jobs"), testing::Contains(name));
    }
}

TEST_F(NewJobTest, RefusesTheNamesThatTheFileListsAndOtherInstallationsCouldNotKeep) {
    MakeFolder(folder.Path("Jobs\\"));
    // One typed .JOB is accepted by the test above, but "mill.JOB.JOB" still has a dot once that
    // one is taken off. "con.x" breaks two rules, and the expected message is the one for the
    // reserved device name, not the one for the dot.
    const std::pair<QString, const char*> cases[] = {
        {"mill\tx", "Please do not use any of the characters"},
        {"mill\nx", "Please do not use any of the characters"},
        {"mill\rx", "Please do not use any of the characters"},
        {"mill\x1bx", "Please do not use any of the characters"},
        {"mi*ll", "Please do not use any of the characters"},
        {"mi?ll", "Please do not use any of the characters"},
        {"mi:ll", "Please do not use any of the characters"},
        {"mi\"ll", "Please do not use any of the characters"},
        {"mi|ll", "Please do not use any of the characters"},
        {"mill.PDF", "Please do not use a DOT in the file name."},
        {"mill.JOB.JOB", "Please do not use a DOT in the file name."},
        {"con.x", "Use of CON as a file name not allowed"},
    };
    for (const auto& [typed, told] : cases) {
        prompts.Expect(told);
        const ConvertResult result = Convert(typed);
        EXPECT_FALSE(result.done) << typed.toStdString();
        // The focus must point back to the job name, as that is the entry to be corrected.
        EXPECT_EQ(result.focus, ConvertFocus::Job);
        prompts.Verify();
    }
    // A name that is all extension would be a hidden file.
    EXPECT_FALSE(Convert(".JOB").done);
    // Each refusal has to come before the first write, so not even a working file may be in the
    // folder.
    EXPECT_TRUE(folder.Files("Jobs").isEmpty());
}

TEST_F(NewJobTest, AFullDiskIsToldAsSuchAndLeavesTheOldJob) {
    folder.Write("Jobs\\MILL.job", "the old job");
    prompts.Allow("", Answer::Yes);
    int refused = 0;
    // A conversion can fail in two ways here: by an exception, whose text is checked and which is
    // then passed on to FailEachWrite, or by returning without being done, which is counted. The
    // count is not reset, so a single refusal fails each later check too.
    FailEachWrite({.run =
                       [&] {
                           try {
                               if (!Convert("mill").done)
                                   ++refused;
                           } catch (const Error& error) {
                               // Either wording will do; the second is the system's standard text
                               // for ENOSPC.
                               EXPECT_THAT(
                                   QString(error.what()).toStdString(),
                                   testing::AnyOf(HasSubstr("The disk is full"), HasSubstr("No space left on device")));
                               throw;
                           }
                       },
                   .check =
                       [&] {
                           // The streamed text is evaluated only when the expectation fails, so
                           // the list of shown prompts is not touched while nothing was refused.
                           EXPECT_EQ(refused, 0) << "refused with: " << prompts.shown.back().text.toStdString();
                           EXPECT_EQ(folder.Read("Jobs\\MILL.job"), "the old job");
                           // A name beginning with '~' counts as a working file left over from the
                           // broken-off conversion.
                           for (const QString& name : folder.Files("Jobs"))
                               EXPECT_FALSE(name.startsWith('~')) << name.toStdString();
                       }});
    // Without this the checks above would also pass if the conversion never replaced the job at
    // all.
    EXPECT_NE(folder.Read("Jobs\\MILL.job"), "the old job");
}

// The status lines and the message name the source as the desktop's own windows know it.
TEST_F(NewJobTest, AMissingSourceIsNamedAsTheDesktopKnowsIt) {
    MakeFolder(folder.Path("Jobs\\"));
    // Declared before the host, whose callback holds a reference to it, so that the list outlives
    // the host.
    QStringList statuses;
    PromptingHost told(context, [&](const QString& text) { statuses << text; });
    // The request carries the folder as Path gives it, while the message must show the form that
    // Local gives.
    prompts.Expect("Can not find: " + folder.Local("Gone.DAT"), Answer::Ok);
    const ConvertRequest request{.type = SourceType::Dat,
                                 .jobFolder = folder.Path("Jobs\\"),
                                 .jobName = "mill",
                                 .sourceFolder = folder.Path(),
                                 .sourceName = "Gone"};
    EXPECT_FALSE(ConvertToJob(db, request, told, {.reader = ReaderOf(SourceType::Dat)}).done);
    prompts.Verify();
    EXPECT_THAT(statuses, testing::Contains("Initialize: Source file " + folder.Local("Gone.DAT")));
    EXPECT_EQ(statuses.back(), "Can not find: " + folder.Local("Gone.DAT"));
}

TEST_F(NewJobTest, WithoutASourceOfTheTypedNameTheFileChosenInTheListIsConverted) {
    MakeFolder(folder.Path("Jobs\\"));
    QStringList statuses;
    PromptingHost told(context, [&](const QString& text) { statuses << text; });
    // Only the typed name varies. The list's choice is present in both calls, which shows when it
    // is used and when it is not.
    const auto convert = [&](const QString& typed) {
        const ConvertRequest request{.type = SourceType::Dat,
                                     .jobFolder = folder.Path("Jobs\\"),
                                     .jobName = "mill",
                                     .sourceFolder = folder.Path(),
                                     .sourceName = typed,
                                     .listedSource = "Sample.DAT"};
        return ConvertToJob(db, request, told, {.reader = ReaderOf(SourceType::Dat)});
    };
    // A name of blanks is told as a missing selection, even though a file is chosen in the list.
    const ConvertResult empty = convert("  ");
    EXPECT_FALSE(empty.done);
    EXPECT_EQ(empty.focus, ConvertFocus::Source);
    EXPECT_EQ(statuses.back(), ".DAT file selection needed");

    prompts.Allow("", Answer::Yes);
    // There is no Sam.DAT, so the listed Sample.DAT is taken, and the result reports that name
    // instead of the typed one.
    const ConvertResult listed = convert("sam");
    ASSERT_TRUE(listed.done);
    EXPECT_EQ(listed.sourceName, "Sample.DAT");
    // Rows in Line show that the source was really read, since an empty job would pass the checks
    // above.
    EXPECT_GT(Connection(listed.jobPath, OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM Line").ToInt(), 0);
}

// A job typed with the whole path of a folder that is not there cannot be made, and nothing is left behind.
TEST_F(NewJobTest, AJobInAFolderThatIsNotThereIsToldAsNotCreated) {
    MakeFolder(folder.Path("Jobs\\"));
    const QString path = folder.Path("Gone\\MILL.job");
    prompts.Expect("Could not create file " + folder.Local("Gone\\MILL.job") + "\r\nYou may need close other jobs of " +
                   "the same name or restart " + context.program.appTitle + ".");
    // The typed path wins over the request's job folder, yet the result's job name comes back
    // without its folder. Jobs exists and must stay empty, which rules out falling back to it.
    const ConvertResult result = Convert(folder.Local("Gone\\mill"));
    prompts.Verify();
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.jobName, "MILL.job");
    EXPECT_EQ(prompts.shown.back().caption, "Problem Creating file");
    EXPECT_FALSE(FolderExists(folder.Path("Gone\\")));
    EXPECT_TRUE(folder.Files("Jobs").isEmpty());
    EXPECT_FALSE(FileExists(path));
}

// A folder that holds the job's name cannot be replaced by the job: it is told as not created and stays as it was.
TEST_F(NewJobTest, AFolderOfTheJobsNameIsToldAsNotCreated) {
    MakeFolder(folder.Path("Jobs\\MILL.job\\"));
    // The file inside lets the test see that the folder was neither emptied nor replaced.
    folder.Write("Jobs\\MILL.job\\kept.txt", "kept");
    // Two prompts come in turn: the question about the existing name, answered Yes, and then the
    // message that the file could not be created.
    prompts.Allow("already exists", Answer::Yes);
    prompts.Expect("Could not create file " + folder.Local("Jobs\\MILL.job") + "\r\nYou may need close other jobs of " +
                   "the same name or restart " + context.program.appTitle + ".");
    const ConvertResult result = Convert("mill");
    prompts.Verify();
    EXPECT_FALSE(result.done);
    EXPECT_EQ(prompts.shown.back().caption, "Problem Creating file");
    EXPECT_EQ(folder.Read("Jobs\\MILL.job\\kept.txt"), "kept");
    for (const QString& name : folder.Files("Jobs"))
        EXPECT_FALSE(name.startsWith('~')) << name.toStdString();
}

}  // namespace
}  // namespace korvel
