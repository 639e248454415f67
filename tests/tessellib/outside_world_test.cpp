#include <QCoreApplication>

#include "kit/test_services.h"
#include "kit/web_server.h"
#include "platform/net/host_address.h"
#include "platform/net/raw_printer.h"
#include "platform/system/scoped.h"
#include "tessellib/crash_log.h"
#include "tessellib/downloads.h"
#include "tessellib/file_attributes.h"
#include "tessellib/label_printer.h"
#include "tessellib/programs.h"
#include "tessellib/terminate_flag.h"
#include "tessellib/time_zones.h"
#include "tessellib/version_info.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class OutsideWorldTest : public testing::Test, protected TestServices {
protected:
    ScratchFolder folder;
    const QString download = folder.Path("Versions.ini");
};

TEST_F(OutsideWorldTest, ADownloadIsGoodOnlyWhenItIsWholeAndNoErrorPage) {
    const QByteArray list = "[ZipVersion]\r\nKorvel=4.0.1\r\n";
    const WebServer server({WebServer::Reply(200, list), WebServer::Reply(404, "<html>404</html>"),
                            WebServer::Reply(200, list).chopped(5)});
    progress.warning = "Check Firewall settings";
    EXPECT_TRUE(DownloadFile(services, server.Url(), download, list.size()));
    EXPECT_TRUE(IsVersionFile(download));
    EXPECT_FALSE(FileHas404(download));
    EXPECT_EQ(progress.bar, 100);
    EXPECT_EQ(progress.warning, "");

    EXPECT_FALSE(DownloadFileSimple(services, server.Url(), download));
    EXPECT_TRUE(FileHas404(download));
    EXPECT_FALSE(IsVersionFile(download));

    EXPECT_FALSE(DownloadFileSimple(services, server.Url(), download));
    EXPECT_EQ(folder.Read("Versions.ini"), list.chopped(5));
}

TEST_F(OutsideWorldTest, AbortEndsADownloadAndLeavesWhatArrived) {
    const int size = 20'000'000;
    const WebServer server({WebServer::Reply(200, QByteArray(size, 'x'))});
    progress.abortWhen = [&] { return progress.bar > 0; };
    EXPECT_FALSE(DownloadFile(services, server.Url(), download, size));
    EXPECT_LT(folder.Read("Versions.ini").size(), size);
}

TEST_F(OutsideWorldTest, AProxyIsAskedForOnceAndOnlyWhenTheSystemsOwnFails) {
    const QString deadUrl = "http://127.0.0.1:1/Versions.txt";
    folder.Write("Versions.ini", "[Version]");
    EXPECT_FALSE(DownloadFileSimple(services, deadUrl, download));
    EXPECT_FALSE(folder.Has("Versions.ini"));

    const QByteArray systemProxy = qgetenv("http_proxy");
    const QByteArray exempt = qgetenv("no_proxy");
    const Finally restore([&] {
        qputenv("http_proxy", systemProxy);
        qputenv("no_proxy", exempt);
    });
    qputenv("http_proxy", "127.0.0.1:2");
    qputenv("no_proxy", "none");
    const WebServer proxy({WebServer::Reply(200, "[Version]")});
    prompts.ExpectInput("Proxy info", proxy.Address());
    EXPECT_TRUE(DownloadFileSimple(services, deadUrl, download));
    EXPECT_TRUE(DownloadFileSimple(services, deadUrl, download));
    EXPECT_THAT(proxy.Requests().value(1), HasText("GET " + deadUrl.toUtf8()));
}

TEST_F(OutsideWorldTest, ReadsTheBrowsersProxy) {
    EXPECT_FALSE(GetIEProxy(settings));
    settings.WriteString("Internet Settings", "ProxyServer", "gate:x");
    EXPECT_THAT(*GetIEProxy(settings), testing::FieldsAre("gate", 80, true));
    settings.WriteString("Internet Settings", "ProxyEnable", "Disabled");
    EXPECT_FALSE(GetIEProxy(settings)->enabled);
}

TEST_F(OutsideWorldTest, ANewVersionCheckerTakesTheOldOnesPlaceAndCanBeStarted) {
    EXPECT_FALSE(ReplaceVersionChecker(prompts, folder.Path()));
    QFile::setPermissions(LocalPath(folder.Write("HalvVersionx.exe", "new")), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(ReplaceVersionChecker(prompts, folder.Path()));
    EXPECT_THAT(folder.Files(), ElementsAre("HalvVersion.exe"));
    EXPECT_TRUE(QFile::permissions(folder.Local("HalvVersion.exe")) & QFile::ExeOwner);
    EXPECT_EQ(UrlFileName("http://host/a/Versions.txt"), "Versions.txt");
    EXPECT_EQ(ShellExecuteErrorText(LaunchStatus{14}), "Undocumented error (14)");
}

TEST_F(OutsideWorldTest, FindsTheVersionInAProgramFile) {
    EXPECT_EQ(TVersionInfo().GetValueByIndex(7), "Korvel");
    EXPECT_EQ(TVersionInfo().GetValueByIndex(9), "");
    EXPECT_EQ(GetFileVersionText().count('.'), 3);
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), GetFileVersionText());
    EXPECT_EQ(GetFileVersionText(folder.Write("a.txt", "FileVersion=1")), "");

    const auto versionOf = [&](const QByteArray& version) {
        // Put together here, or this test program would hold a second block.
        const QByteArray block = QByteArray("@(#)Korvel") + " version block\nFileVersion=" + version + '\n';
        const VersionTexts texts = ReadProgramVersion(TVersionInfo(folder.Write("Korvel", "ELF" + block)));
        return std::pair(texts.programVersion, texts.betaVersion);
    };
    EXPECT_THAT(versionOf("2.5.0.0"), testing::Pair("2.5.0", false));
    EXPECT_THAT(versionOf("2.5.0.10"), testing::Pair("2.5.0.10", true));
}

TEST(TimeZoneTest, KnowsDaylightTimeNorthAndSouth) {
    const QTimeZone eastern = ReadTimeZone("Eastern Standard Time");
    const QTimeZone sydney = ReadTimeZone("AUS Eastern Standard Time");
    const QDateTime july(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC);
    EXPECT_TRUE(IsDaylightTime(eastern, july) && IsDaylightTime(sydney, july.addMonths(-6)));
    EXPECT_FALSE(IsDaylightTime(sydney, july) || IsDaylightTime(eastern, july.addMonths(-6)));
    EXPECT_DOUBLE_EQ(StandardBiasDays(eastern, 2024), 5.0 / 24);
    EXPECT_DOUBLE_EQ(DaylightBiasDays(eastern, 2024), 4.0 / 24);
    EXPECT_EQ(DaylightStart(eastern, 2024).toString("M/d h:mm"), "3/10 2:00");
    EXPECT_EQ(StandardStart(eastern, 2024).toString("M/d h:mm"), "11/3 2:00");
    EXPECT_THROW(DaylightStart(ReadTimeZone("America/Phoenix"), 2024), Error);
    EXPECT_THROW(ReadTimeZone("Mars"), Error);
}

struct Zebra : RawPrinter {
    void StartDocument(const QString&) override { received += '<'; }
    void Write(const QByteArray& bytes) override {
        if (failures-- > 0)
            throw TransferError("Offline");
        received += bytes;
    }
    void EndDocument() override { received += '>'; }

    int failures = 0;
    QByteArray received;
};

TEST_F(OutsideWorldTest, ALineIsTriedTenTimesAndThenReportedLost) {
    const QString labels = folder.Write("Mill.LBL", "^XA\r\n1\xBD\r\n^XZ\r\n");
    Zebra zebra;
    zebra.failures = 9;
    EXPECT_TRUE(PrintFileRaw(services, zebra, labels));
    EXPECT_EQ(clock.slept, 4500);

    zebra.failures = 10;
    prompts.Expect("Error: Offline.\r\n1 failed attempt to print data.\r\n\r\nPrintout will continue");
    EXPECT_FALSE(PrintFileRaw(services, zebra, labels));
    EXPECT_EQ(zebra.received, "<^XA1\xBD^XZ><1\xBD^XZ>");

    // An empty file is still one document, and nothing went wrong with it.
    zebra.received.clear();
    prompts.shown.clear();
    EXPECT_TRUE(PrintFileRaw(services, zebra, folder.Write("Empty.LBL", "")));
    EXPECT_EQ(zebra.received, "<>");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(OutsideWorldTest, TheTenthLostLineEndsThePrinting) {
    Zebra zebra;
    zebra.failures = 100;
    prompts.Allow("Problem printing file: ")
        .Expect("10 failed attempts to print data.\r\n\r\nPRINTING TERMINATED")
        .Expect("INCOMPLETE OUTPUT");
    EXPECT_FALSE(PrintFileRaw(services, zebra, folder.Write("Mill.LBL", QByteArray("^XA\r\n").repeated(12))));
    EXPECT_EQ(prompts.shown.size(), 11);
    EXPECT_EQ(zebra.received, "<>");
}

TEST(PingHostTest, OneAnswerIsSuccess) {
    QList<EchoReply> replies = {
        {PingStatus::Success, "10.0.0.7", 32, 0, 64}, {PingStatus::Success, "10.0.0.7", 32, 5, 64}, {}};
    const auto send = [&](const QString&, int) {
        return replies.isEmpty() ? EchoReply{PingStatus::TimedOut} : replies.takeFirst();
    };
    QStringList bar;
    const auto show = [&](const QString& line) { bar << line; };
    EXPECT_EQ(PingHost("zebra", 3, 32, show, send), "Success");
    EXPECT_THAT(
        bar, ElementsAre("Pinging zebra with 32 bytes of data:", "Reply from 10.0.0.7: bytes=32 time=<1ms TTL=64",
                         "Reply from 10.0.0.7: bytes=32 time=5ms TTL=64", "Reply from zebra: Error processing request",
                         "Result from zebra: Minimum = 0ms, Maximum = 5ms, Average = 2ms"));
    EXPECT_EQ(PingHost("zebra", 3, 32, {}, send), "Request Timed Out");
}

TEST_F(OutsideWorldTest, TheTerminateFlagIsWrittenWaitedForAndRemoved) {
    EXPECT_TRUE(SetTerminateFlag(services, true, folder.Path()));
    EXPECT_TRUE(SetTerminateFlag(services, true, folder.Path()));
    EXPECT_EQ(folder.Read("Terminate.xxx"),
              "\r\nApplication update in progress.\r\nAll users terminated from program.\r\n");
    EXPECT_EQ(clock.slept, 12'000);
    EXPECT_TRUE(SetTerminateFlag(services, false, folder.Path()));
    EXPECT_FALSE(folder.Has("Terminate.xxx"));

    EXPECT_FALSE(SetTerminateFlag(services, true, "\\\\gone\\korvel\\"));
    folder.Write("Terminate.xxx\\undeletable");
    EXPECT_FALSE(SetTerminateFlag(services, false, folder.Path()));
}

TEST_F(OutsideWorldTest, UsersAreWarnedTwiceAndThenPutOut) {
    const std::tuple<QByteArray, QString, QString, int> cases[] = {
        {"120", "within 120 seconds", "in 60 seconds", 12},
        {"", "within 60 seconds", "in 30 seconds", 6},
        {"5", "within 5 seconds", "in 10 seconds", 1},
    };
    TerminateCountdown countdown;
    for (const auto& [firstLine, firstWarning, secondWarning, checksGiven] : cases) {
        folder.Write("Terminate.xxx", firstLine + "\r\n");
        prompts.Expect(firstWarning).Expect("Termination " + secondWarning);
        int checks = 0;
        bool terminateDue = false;
        while (!countdown.CheckTerminateFlag(prompts, folder.Path(), terminateDue) && checks < 20) {
            EXPECT_FALSE(terminateDue);
            ++checks;
        }
        EXPECT_EQ(checks, checksGiven);
        // The program is ending from now on, before its windows have closed.
        EXPECT_TRUE(terminateDue);

        SetTerminateFlag(services, false, folder.Path());
        bool labelShown = true;
        terminateDue = false;
        EXPECT_FALSE(countdown.CheckTerminateFlag(prompts, folder.Path(), terminateDue,
                                                  [&](bool shown) { labelShown = shown; }));
        EXPECT_FALSE(labelShown || terminateDue);
    }
}

TEST_F(OutsideWorldTest, CondensesTheErrorLogIntoOneLine) {
    const CondensedLog log = ReadExceptionLogText(folder.Write("Error.log", R"(----- 3/5/2024 2:07:09 PM -----
Exception 'RangeError' in module Korvel at 0001A2B4
Range check error

Call stack:
:0001A2B4 [Korvel] CutPipe (cut.cpp, line 52)
:0001A2B4 [Korvel] CutPipe (cut.cpp, line 52)
:0001B000 [Korvel] TControl.Click (Controls.cpp, line 9)
Main Thread ID = 1, Current Thread ID = 1
Registers:)"));
    EXPECT_EQ(log.crashLogLine3, "Range check error");
    EXPECT_EQ(log.crashLogStack, "(cut.cpp, line 52)");
    EXPECT_EQ(log.text,
              "Exception RangeError: Range check error CutPipe (cut:52) ***  CutPipe (cut:52) CutPipe (cut:52) "
              "TControl.Click (Controls:9)");
    EXPECT_EQ(StripLibraryEntries("a (forms.x, 1) b (cxGrid) c (DB. Main Thread ID = 1)"), "a b c (DB. ");
}

TEST(FileAttributes, AllOfTheMaskMustBeSet) {
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(HasAttr(folder, kFolderAttribute));
    EXPECT_FALSE(HasAttr(folder, kFolderAttribute | kReadOnlyAttribute));
    EXPECT_FALSE(HasAttr(folder + "/missing", kFolderAttribute));
    EXPECT_TRUE(HasAttr(folder + "/missing", 0));
}

}  // namespace
}  // namespace korvel
