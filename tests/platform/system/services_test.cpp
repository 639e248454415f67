/*
 * Checks settings and ini files, the message queue, secrets, password hashes, program launching,
 * the channel between instances, error call stacks and the test kit's own prompts. Most tests take
 * ready-made services and a scratch profile folder from their fixture, and prove that something
 * was saved by opening a second object on the same file. The launch tests run real programs from
 * the search path, so they depend on ordinary Unix tools. Where another process or the event loop
 * must act first, a test waits for the visible result.
 */
#include <gtest/gtest-spi.h>

#include <QTimer>

#include "kit/test_services.h"
#include "platform/system/call_stack.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/instance_channel.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class ServicesTest : public testing::Test, protected TestServices {};

TEST_F(ServicesTest, SettingsKeepAnyNameAndValue) {
    // The name and value hold what gives a settings file its structure: brackets, an equals sign,
    // a percent sign, outer spaces and a line break followed by a false section header. They must
    // come back unchanged.
    const QString name = "[\\\\fab\\jobs\\Größe=2.job]";
    const QString value = "  100%25 a=b\r\n[Next] ";
    settings.WriteString("Recent ]", name, value);
    settings.WriteString("Listing", "Qty", "many");
    settings.WriteString("Listing", "Color", "$00FF00");
    settings.WriteInteger("LISTING", "Snap", -1);
    ASSERT_TRUE(settings.Flush());

    const Settings again(profile.Path("Korvel.conf"));
    EXPECT_THAT(again.Sections(), ElementsAre("Listing", "Recent ]"));
    EXPECT_EQ(again.ReadString("recent ]", name.toLower()), value);
    // "many" is not a number, so the given default of 7 is returned.
    EXPECT_EQ(again.ReadInteger("Listing", "qty", 7), 7);
    // The dollar sign marks a hexadecimal number, so $00FF00 reads as 0xFF00. Below, the stored -1
    // reads as true, and LISTING and Listing are one section.
    EXPECT_EQ(again.ReadInteger("Listing", "Color"), 0xFF00);
    EXPECT_TRUE(again.ReadBool("Listing", "Snap"));
}

TEST_F(ServicesTest, TwoInstancesKeepEachOthersSettingsAndAFailedSaveIsMadeUpFor) {
    settings.WriteString("Settings", "Old", "1");
    settings.Flush();
    // No Flush is called: the temporary ends with this statement, and its value has to be in the
    // file by then. The first object was loaded earlier and knows nothing of it.
    Settings(profile.Path("Korvel.conf")).WriteString("Settings", "Theirs", "2");

    settings.DeleteValue("Settings", "Old");
    settings.WriteString("Settings", "Mine", "3");
    // One write fails, so the first Flush reports false and must keep its changes for the second.
    // That one has to merge the deletion and the new value into the file, since writing out its
    // own state alone would lose "Theirs".
    const WriteFaults faults(1);
    EXPECT_FALSE(settings.Flush());
    EXPECT_TRUE(settings.Flush());
    EXPECT_THAT(Settings(profile.Path("Korvel.conf")).Names("Settings"), ElementsAre("Mine", "Theirs"));
}

TEST_F(ServicesTest, AnIniFileKeepsItsOrderCommentsAndForeignSections) {
    IniFile ini(
        profile.Write("a.ini", "; note\n[Label]\nZ = \" x \"\nZ=2\nGone=1\n\n; theirs\n[Other]\nk=\xE9\n[Old]\na=1"));
    // Of two equal keys the first counts, and its quotes protect the outer spaces.
    EXPECT_EQ(ini.ReadString("label", "z"), " x ");
    EXPECT_EQ(ini.Find("Label", "k"), std::nullopt);

    // Only the first Z changes, and it keeps its spelling "Z =" while the second stays as it was.
    ini.WriteBool("LABEL", "z", true);
    ini.DeleteValue("Label", "Gone");
    // The line break becomes a single space, since otherwise "[lines]" would start a section. The
    // new key goes before the blank line that ends its section.
    ini.WriteString("Label", "A", "two\r\n[lines]");
    ini.EraseSection("old");
    ini.WriteInteger("Tally", "Racks", 4);
    ini.Save();
    EXPECT_EQ(profile.Read("a.ini"),
              "; note\r\n[Label]\r\nZ =1\r\nZ=2\r\nA=two [lines]\r\n\r\n; theirs\r\n[Other]\r\nk=\xE9\r\n"
              "[Tally]\r\nRacks=4\r\n");
}

TEST_F(ServicesTest, MessagesRunInOrderBeforeIdleWorkAndDieWithTheirReceiver) {
    enum class Note { First, Second, FollowUp };
    QString log;
    Mailbox<Note> listing(messages, [&](Note note, const MessageArgs&) {
        log += QString::number(static_cast<int>(note));
        if (note == Note::First)
            listing.Post(Note::FollowUp);
    });
    int idleTurns = 2;
    // Returning true asks for another turn: the counter goes from 2 to 1 and then to 0, so 'i' is
    // logged twice. The inner Drain must not start idle work again, or the handler would call
    // itself.
    messages.SetIdleHandler([&] {
        log += 'i';
        messages.Drain();  // As a dialog opened by idle work would.
        return --idleTurns > 0;
    });
    listing.Post(Note::First);
    // This mailbox is gone at the end of the statement, before anything is drained, so its message
    // is dropped.
    Mailbox<Note>(messages, [&](Note, const MessageArgs&) { log += "closed"; }).Post(Note::First);
    listing.Post(Note::Second);
    Drain();
    // First logs 0 and posts FollowUp behind the waiting Second, which gives 0, 1, 2 before the
    // two idle turns.
    EXPECT_EQ(log, "012ii");
}

TEST_F(ServicesTest, AMessageThatThrowsIsNotRunAgain) {
    // Held here so that the message has a living receiver and is really run.
    const auto receiver = std::make_shared<int>();
    messages.Post(receiver, [] { throw Error("bad line"); });
    EXPECT_THROW(messages.RunOne(), Error);
    EXPECT_FALSE(messages.RunOne());
}

TEST_F(ServicesTest, OnlyItsOwnUserReadsASecret) {
    const QString stored = secrets.Protect("pässword");
    // Looks for the plain ASCII tail only, because the ä could be encoded differently and hide a
    // match.
    EXPECT_FALSE(stored.contains("ssword"));
    // Text that is already protected is returned as it is, so saving twice does not wrap it twice.
    EXPECT_EQ(secrets.Protect(stored), stored);
    EXPECT_EQ(Secrets(profile.Path("secrets.key")).Reveal(stored), "pässword");
    EXPECT_EQ(secrets.Reveal("from an older file"), "from an older file");
    // A damaged secret gives an empty text, while one that was never protected, as above, passes
    // through.
    EXPECT_EQ(secrets.Reveal(stored.chopped(4)), "");
    EXPECT_FALSE(QFile::permissions(profile.Local("secrets.key")) & (QFile::ReadGroup | QFile::ReadOther));

    const Secrets colleague(profile.Path("Other\\secrets.key"));
    colleague.Protect("x");
    EXPECT_EQ(colleague.Reveal(stored), "");
}

TEST(PasswordTest, HashesAreSalted) {
    const QString hash = HashPassword("foreman");
    EXPECT_TRUE(IsPasswordHash(hash));
    // Equal passwords give different hashes, so two hashes cannot be compared as text;
    // PasswordMatches has to do it. An empty hash matches no password, not even the empty one.
    EXPECT_NE(hash, HashPassword("foreman"));
    EXPECT_TRUE(PasswordMatches("foreman", hash));
    EXPECT_FALSE(PasswordMatches("Foreman", hash));
    EXPECT_FALSE(PasswordMatches("", ""));
}

TEST_F(ServicesTest, ProgramsGetTheirArgumentsAsDataAndFailuresAreTold) {
    // The printf program repeats its format for the arguments left over, so two arguments give two
    // bars. No shell sees them, and $(id) stays text.
    EXPECT_EQ(RunProcess({"printf", {"%s|", "a b", "$(id); \""}}).output, "a b|$(id); \"|");
    EXPECT_FALSE(RunProcess({"false"}).Succeeded());
    EXPECT_EQ(RunProcess({"no-such-program"}).status, LaunchStatus::NotFound);
    // The file exists but may not be executed, which is told apart from a program that is not
    // found.
    EXPECT_EQ(RunProcess({profile.Write("Mill.job")}).status, LaunchStatus::AccessDenied);

    const ProcessResult hung = RunProcess({"sleep", {"30"}, 20});
    EXPECT_TRUE(hung.timedOut);
    EXPECT_FALSE(hung.Succeeded());
}

TEST_F(ServicesTest, TheWindowsStayAliveWhileAProgramIsWaitedFor) {
    SystemLauncher real;
    bool alive = false;
    // This can fire only if Run lets the event loop turn while it waits, because nothing else here
    // does.
    QTimer::singleShot(0, [&] { alive = true; });
    EXPECT_TRUE(real.Run({"sleep", {"0.2"}}).Succeeded());
    EXPECT_TRUE(alive);

    EXPECT_EQ(real.Start({"touch", {profile.Local("started")}}), LaunchStatus::Started);
    EXPECT_TRUE(WaitUntil([&] { return profile.Has("started"); }));
    EXPECT_EQ(real.Open(profile.Path("Missing.pdf")), LaunchStatus::NotFound);
}

/// Puts a desktop's opener in front of the search path: one that has no program for any file, one that hands the
/// file to a program and ends, or one that shows the file itself until the user closes it.
class DesktopOpener {
public:
    // The old search path is saved before it is changed and put back by the destructor. The
    // variable belongs to the whole process, and the programs started from it inherit the change.
    DesktopOpener(const ScratchFolder& folder, const QByteArray& script) : path_(qgetenv("PATH")) {
        const QString opener = folder.Write("desktop\\xdg-open", "#!/bin/sh\n" + script);
        QFile::setPermissions(LocalPath(opener), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", folder.Local("desktop").toUtf8() + ":" + path_);
    }
    ~DesktopOpener() { qputenv("PATH", path_); }

private:
    QByteArray path_;
};

TEST_F(ServicesTest, AFileIsOpenedOnlyWhenTheDesktopHasAProgramThatTakesIt) {
    SystemLauncher real;
    const QString report = profile.Write("Mill_Tally.pdf", "%PDF-1.4");
    const QByteArray handedTo = profile.Local("handed").toUtf8();
    const QByteArray closed = profile.Local("closed").toUtf8();
    const QByteArray folder = profile.Local().toUtf8();
    const struct {
        const char* desktop;
        QByteArray script;
        LaunchStatus status;
    } cases[] = {
        {"no program for it", "echo \"no method available for opening '$1'\" >&2\nexit 3\n",
         LaunchStatus::NoAssociation},
        {"a program that took it", "echo \"$1\" > " + handedTo + "\n", LaunchStatus::Started},
        {"a program that still shows it",
         "echo \"$1\" > " + handedTo + "\nwhile [ -d " + folder + " ] && [ ! -e " + closed + " ]; do sleep 0.1; done\n",
         LaunchStatus::Started},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        const DesktopOpener desktop(profile, c.script);
        // Removes the note of the previous case, which would otherwise pass for this one's.
        QFile::remove(handedTo);
        EXPECT_EQ(real.Open(report), c.status);
        if (c.status == LaunchStatus::Started) {
            // The opener writes from its own process, possibly after Open has returned. The
            // comparison is repeated until the whole path is there, and trimming drops the line
            // end that echo adds.
            EXPECT_TRUE(WaitUntil(
                [&] { return profile.Has("handed") && profile.Read("handed").trimmed() == LocalPath(report); }));
        }
    }
    // Lets the last opener leave its loop.
    profile.Write("closed");
}

TEST_F(ServicesTest, ASecondStartHandsItsJobToTheFirstEvenWhileThatIsBusy) {
    const QString socket = profile.Local("socket");
    profile.Write("socket");  // As a killed instance leaves it.
    auto first = std::make_unique<InstanceChannel>(socket);
    ASSERT_TRUE(first->Claim());

    InstanceChannel second(socket);
    EXPECT_FALSE(second.Claim());
    // The first instance is not listening yet, so a successful Send means that the text waits for
    // it. The empty text must arrive as a message of its own.
    EXPECT_TRUE(second.Send("C:\\Jobs\\Größe.job"));
    EXPECT_TRUE(second.Send(""));

    QStringList received;
    first->Listen([&](const QString& text) { received << text; });
    WaitUntil([&] { return received.size() == 2; });
    EXPECT_THAT(received, testing::UnorderedElementsAre("C:\\Jobs\\Größe.job", ""));

    // With the first channel gone, an instance that was refused earlier can take its place.
    first.reset();
    EXPECT_TRUE(second.Claim());
}

TEST_F(ServicesTest, TheCallStackNamesWhereTheErrorWasThrown) {
    try {
        ReadFileBytes(profile.Path("Missing.job"));
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_EQ(ExceptionClassName(error), "FileError");
        const auto stack = CallStackOfLastThrow();
        ASSERT_GE(stack.size(), 2);
        // The innermost frame is the function that threw, not the machinery of throwing, and the
        // next one is its caller in this test.
        EXPECT_THAT(stack[0].ToText(), HasText("[platform_system_tests] ReadFileBytes (files.cpp, line "));
        EXPECT_EQ(stack[1].file, "services_test.cpp");
    }
}

TEST_F(ServicesTest, ABoxThatNobodyExpectedOrThatNeverComesFailsTheTest) {
    // This macro passes only if the statement causes exactly one non-fatal failure containing the
    // text, so the expected failure does not fail this test.
    EXPECT_NONFATAL_FAILURE(prompts.Tell("Disk full", "PROBLEM"), "Disk full");
    // Two boxes are announced and one comes. "Delete" is matched as part of the longer question,
    // which leaves "Sure" for Verify to complain about.
    prompts.Expect("Delete", Answer::Yes).Expect("Sure");
    EXPECT_TRUE(prompts.Confirm("Delete the line?", "Confirmation"));
    EXPECT_NONFATAL_FAILURE(prompts.Verify(), "Sure");
}

}  // namespace
}  // namespace korvel
