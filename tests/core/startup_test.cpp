/*
 * Tests how a start fills its run context, how a later start passes its job to the one already
 * running, and when low disk space is warned of. StartupTest calls PrepareRun on an installation
 * of its own, and the checks read what that leaves in the shared context. SecondStartTest adds a
 * first instance that listens on a channel. A second channel on the same path plays the later
 * start, and what the first one's main window is asked to do is collected for comparison.
 */
#include "core/startup.h"

#include <QDir>

#include "core/disk_space.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "kit/installation.h"
#include "platform/system/files.h"
#include "platform/system/instance_channel.h"
#include "platform/system/scoped.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

using testing::ElementsAre;

struct StartupTest : testing::Test, Installation {
    StartupTest() : Installation(Files::None) {}

    // An empty exe stands for the installation's own folder. Temporary and local data lie under a
    // separate profile folder, so a check can tell which of the two a path came from.
    bool Start(const QStringList& arguments = {}, const QString& exe = {}) {
        return PrepareRun(context,
                          {exe.isEmpty() ? folder.Path() : exe, profile.Path("Temp\\"), profile.Path("Local\\"), {}},
                          arguments);
    }
};

TEST_F(StartupTest, KeepsUserDataBesideTheProgramUnlessTheInstallationIsShared) {
    folder.Write("Terminate.xxx");
    ASSERT_TRUE(Start()) << "only a shared installation is ever closed for an update";
    EXPECT_EQ(context.folders.userDataFolder, folder.Path());
    EXPECT_TRUE(FolderExists(profile.Path("Temp\\Korvel\\")));

    // The same folder, reached by a network path, counts as shared: Terminate.xxx, which did not
    // matter a moment ago, now stops the start. The folders are set even though the start is
    // refused.
    const MappedPaths network({{"\\\\server\\apps", folder.Local()}});
    EXPECT_FALSE(Start({}, "\\\\server\\apps\\"));
    EXPECT_EQ(context.folders.userDataFolder, profile.Path("Local\\Korvel\\"));
    EXPECT_FALSE(context.folders.virtualInstall);

    DeleteFile(folder.Path("Terminate.xxx"));
    folder.Write("VIRTUAL.XXX");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(context.folders.virtualInstall);
    EXPECT_EQ(context.folders.userDataFolder, profile.Path("Local\\Korvel\\"));
}

TEST_F(StartupTest, TracesOnlyWhenAskedToAtTheStartAndNeverForBundling) {
    Start();
    // Made after the start, so it has no effect yet: whether to trace is settled in PrepareRun.
    // The file stays in place for the starts that follow.
    CreateFlagFile(FlagFile::LogStartup);
    LogStartup(context, "too late");
    Start({"BUNDLING Weld", "1234"});
    LogStartup(context, "bundling");
    EXPECT_TRUE(context.flags.bundlingMode);
    EXPECT_FALSE(folder.Has("ListLog.txt"));

    folder.Write("ListLog.txt", "yesterday\r\n");
    // The word alone, with nothing after it, does not suppress tracing. The log begins anew,
    // without yesterday's line.
    Start({"BUNDLING"});
    TraceInitialization(context);
    EXPECT_THAT(ReadLines(folder.Path("ListLog.txt")),
                ElementsAre("Korvel creation", HasText("Splash shown. Version: "),
                            "Log of Korvel startup tracing  3/5/2024 2:07:09 PM", "ODBC checked", "Initialized"));
}

TEST_F(StartupTest, ReplacesARolePasswordTypedInClearWithItsHash) {
    folder.Write("Korvel.ini", "[Site]\r\nSupportEmail=help@shop.test\r\n[Passwords]\r\nAdmin=NewWord\r\nManager=\r\n");
    Start();
    EXPECT_EQ(context.site.supportEmail, "help@shop.test");
    EXPECT_FALSE(folder.Read("Korvel.ini").toLower().contains("newword"));
    // The first start has put a hash in place of the typed word, and this one reads it back.
    // Matching ignores case, as NewWord was typed and newword fits. The empty Manager entry does
    // not make an empty password match.
    Start();
    EXPECT_TRUE(PasswordMatches("newword", context.site.adminPasswordHash));
    EXPECT_FALSE(PasswordMatches("", context.site.managerPasswordHash));
}

struct SecondStartTest : StartupTest {
    SecondStartTest() {
        // False means that nobody took the job, so this start becomes the running one. It has to
        // come first, because StartAgain counts on an instance that already holds the channel.
        EXPECT_FALSE(HandOverToRunningInstance(first, prompts, {}));
        context.mainWindow = mainWindow;
        ListenForLaterStarts(first, context);
    }

    /// What the first instance's main window is asked to do.
    QStringList StartAgain(const QStringList& arguments) {
        InstanceChannel second(profile.Local("socket"));
        EXPECT_TRUE(HandOverToRunningInstance(second, prompts, arguments));
        // The first instance's messages wait in a queue that the test drains itself. The exchange
        // below empties the list, so that the next call starts from nothing.
        EXPECT_TRUE(WaitUntil([&] {
            Drain();
            return !asked.isEmpty();
        }));
        return std::exchange(asked, {});
    }

    InstanceChannel first{profile.Local("socket")};
    QStringList asked;
    Mailbox<MainMessage> mainWindow{messages, [this](MainMessage message, const MessageArgs& args) {
                                        asked << (message == MainMessage::ComeToFront ? "front" : args.text);
                                    }};
};

TEST_F(SecondStartTest, BringsTheFirstToTheFrontAndHandsItTheJob) {
    EXPECT_THAT(StartAgain({}), ElementsAre("front"));
    EXPECT_THAT(StartAgain({"/verysilent"}), ElementsAre("front"));
    EXPECT_THAT(StartAgain({folder.Local("Café Müller.job")}), ElementsAre("front", folder.Path("Café Müller.job")));
    EXPECT_THAT(StartAgain({"\\\\server\\jobs\\Mill.job"}), ElementsAre("front", "\\\\server\\jobs\\Mill.job"));
    // Unquoted, as the first start gets it: a blank splits the path, and a back-quote marks a double blank.
    EXPECT_THAT(StartAgain({folder.Local("Mill"), "Job.job"}), ElementsAre("front", folder.Path("Mill Job.job")));
    EXPECT_THAT(StartAgain({folder.Local("Two`"), "Blanks.job"}), ElementsAre("front", folder.Path("Two  Blanks.job")));
    prompts.Expect("Korvel or Bundling already running.");
    EXPECT_THAT(StartAgain({"BUNDLING", "x"}), ElementsAre("front"));
}

TEST_F(SecondStartTest, MindsItsOwnWorkingFolder) {
    const QString previous = QDir::currentPath();
    // Set up before the folder changes, so the process gets its old working folder back whichever
    // way the test ends.
    const Finally back([&] { QDir::setCurrent(previous); });
    QDir::setCurrent(folder.Local());
    EXPECT_THAT(StartAgain({"Mill.job"}), ElementsAre("front", folder.Path("Mill.job")));

    // With this file present the second start keeps its job and runs by itself, although the first
    // is still listening.
    folder.Write("MultiInstance.xxx");
    InstanceChannel second(profile.Local("socket"));
    EXPECT_FALSE(HandOverToRunningInstance(second, prompts, {"Mill.job"}));
}

TEST(DiskSpaceTest, NamesTheDriveThatIsRunningOut) {
    // 1000 is just enough and 999 is not. With 999, 999, 5 the warning names D:, although the last
    // number, that of C:, is lower; with 5000, 5000, 999 it names C:.
    EXPECT_EQ(DescribeFreeSpace("d:\\Korvel\\", {1000, 1000, 1000}).stats, "D: hard disk space = 1000 Meg free");
    EXPECT_EQ(DescribeFreeSpace("d:\\Korvel\\", {1000, 1000, 1000}).warning, "");
    EXPECT_THAT(DescribeFreeSpace("d:\\Korvel\\", {999, 999, 5}).warning, HasText("on D: (Click here"));
    EXPECT_THAT(DescribeFreeSpace("d:\\Korvel\\", {5000, 5000, 999}).warning, HasText("on C: (Click here"));
    EXPECT_EQ(DescribeFreeSpace("\\\\server\\apps\\", {0, 0, 5}).warning, "");
}

}  // namespace
}  // namespace korvel
