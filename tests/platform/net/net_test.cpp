/*
 * Checks the HTTP, FTP, LPD, ping and raw printing clients by running them, mostly against servers
 * on the local machine, and comparing what the client reports with what the server received. A
 * test sets up its server first, because the client needs the port or address that comes from it.
 * Failures arrive in different forms: HTTP puts them in the response, FTP returns an error text
 * that is empty on success, ping gives a status, and LPD and raw printing throw TransferError. The
 * tests of slow transfers pass a progress callback that both measures the silence between calls
 * and can end the transfer.
 */
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include "kit/cups_server.h"
#include "kit/ftp_server.h"
#include "kit/scratch_folder.h"
#include "kit/secure_server.h"
#include "kit/web_server.h"
#include "platform/net/ftp.h"
#include "platform/net/host_address.h"
#include "platform/net/http.h"
#include "platform/net/lpd.h"
#include "platform/net/ping.h"
#include "platform/net/raw_printer.h"
#include "platform/system/processes.h"
#include "platform/system/scoped.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::FieldsAre;

TEST(HttpTest, PostsHeadersAndBodyAndFollowsNoRedirection) {
    // The client should hand the 302 back as it came. It counts as no transfer failure, so failure
    // is None and the error is empty, yet Succeeded is still false.
    const WebServer server({WebServer::Reply(302, "moved", "Location: /elsewhere\r\n")});
    const HttpResponse response = SendHttp(
        {.url = server.Url("/tags"), .method = "POST", .headers = {{"x-api-key", "k\r\nEvil: 1"}}, .body = "{}"});

    // The line break inside the header value must vanish: "k\r\nEvil: 1" arrives as "kEvil: 1" on
    // one line, so a value cannot start a header of its own.
    EXPECT_THAT(server.Requests(),
                ElementsAre(AllOf(HasText("POST /tags "), HasText("x-api-key: kEvil: 1\r\n"), HasText("\r\n\r\n{}"))));
    EXPECT_THAT(response, FieldsAre(HttpFailure::None, "", 302, "moved", false));
    EXPECT_FALSE(response.Succeeded());
}

TEST(HttpTest, ADownloadFollowsRedirectionsButNeverToALocalFile) {
    const ScratchFolder folder;
    // The replies are used up in order. The first download takes two of them, the redirection and
    // the file, which leaves the redirection to a local file for the second download.
    const WebServer server({WebServer::Reply(302, "", "Location: /new\r\n"), WebServer::Reply(200, "[Version]"),
                            WebServer::Reply(302, "", "Location: file:///etc/passwd\r\n")});
    EXPECT_TRUE(DownloadToFile({server.Url("/Korvel Setup.exe")}, folder.Path("a")).Succeeded());
    EXPECT_EQ(folder.Read("a"), "[Version]");
    EXPECT_THAT(server.Requests()[0], AllOf(HasText("GET /Korvel%20Setup.exe "), HasText("no-cache")));

    EXPECT_FALSE(DownloadToFile({server.Url()}, folder.Path("b")).Succeeded());
    // The same address is refused when it is asked for directly, and neither failure may leave a
    // file behind.
    EXPECT_FALSE(DownloadToFile({"file:///etc/passwd"}, folder.Path("b")).Succeeded());
    EXPECT_FALSE(folder.Has("b"));
}

TEST(HttpTest, ADownloadThatCannotBeStoredFails) {
    const ScratchFolder folder;
    const WebServer server({WebServer::Reply(200, "[Version]")});
    EXPECT_FALSE(DownloadToFile({server.Url()}, folder.Path("Missing\\a")).Succeeded());
    // Created only after the first check, so that the missing folder alone accounts for that
    // failure.
    const WriteFaults faults(1);
    EXPECT_FALSE(DownloadToFile({server.Url()}, folder.Path("a")).Succeeded());
}

TEST(HttpTest, TrustsOnlyACertificateThatItCanVerify) {
    const ScratchFolder folder;
    const QString key = folder.Local("key.pem");
    const QString certificate = folder.Local("cert.pem");
    // Makes a self-signed certificate whose only subject alternative name is the address
    // 127.0.0.1. The checks below depend on that: the certificate can be its own trusted root, and
    // it does not cover the name localhost.
    ASSERT_TRUE(RunProcess({"openssl",
                            {"req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=shop", "-addext",
                             "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate}})
                    .Succeeded());
    QProcess server;
    // Port 0 lets the system pick a free port, which s_server then prints in its ACCEPT line.
    server.start("openssl", {"s_server", "-www", "-accept", "127.0.0.1:0", "-key", key, "-cert", certificate});
    // Declared after the process, so it runs before the process object is destroyed, also when a
    // check ends the test early.
    const Finally stop([&] {
        server.kill();
        server.waitForFinished();
    });
    QString output;
    while (!output.contains("ACCEPT ") && server.waitForReadyRead())
        output += server.readAll();
    const QString port = output.section(':', -1).trimmed();

    EXPECT_TRUE(SendHttp({.url = "https://127.0.0.1:" + port, .trustedRoots = certificate}).Succeeded());
    EXPECT_THAT(SendHttp({"https://127.0.0.1:" + port}).error, HasText("certificate"));
    // The same server and the same trusted root as in the first request, but reached by a name
    // that the certificate does not carry.
    EXPECT_THAT(SendHttp({.url = "https://localhost:" + port, .trustedRoots = certificate}).error,
                HasText("host name"));
}

/// Times a transfer, and the longest that its caller was kept waiting for a word from it.
struct Watch {
    // The clock runs from construction, so a Watch belongs right before the transfer that it
    // times. The wait for the first call then counts as silence too.
    Watch() { clock.start(); }
    /// Goes on until `stopAfterMs`, when that is given.
    bool Heard(qint64 stopAfterMs = -1) {
        // Calls at 100 and 350 ms give a longest silence of 250. The time after the last call is
        // not counted, which is why the tests also check the whole duration.
        longestSilence = std::max(longestSilence, clock.elapsed() - last);
        last = clock.elapsed();
        return stopAfterMs < 0 || last < stopAfterMs;
    }
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestSilence = 0;
};

/// Long enough to be going on still when the transfer is given up, whether at its limit or by its caller.
constexpr qint64 kStalledMs = 4000;

TEST(HttpTest, AnAnswerThatTricklesInEndsAtTheTimeLimitAndTheCallerHearsFromItThroughoutAndMayStopIt) {
    const SecureServer server(SecureServer::Kind::Https);
    // The answer is still coming in when the limit of two seconds is reached, so the overall limit
    // has to end it, not a lack of data.
    server.folder.Write("GET_quote", "TRICKLE" + QByteArray(600, 'x'));
    HttpRequest request{.url = "https://" + server.Address() + "/quote",
                        .trustedRoots = server.folder.Path("cert.pem"),
                        .patienceSeconds = 1,
                        .limitSeconds = 2};
    Watch limited;
    request.proceed = [&](qint64) { return limited.Heard(); };
    const HttpResponse late = SendHttp(request);
    // A time limit is reported as Other and a stop by the caller as Aborted, so the two can be
    // told apart without reading the text.
    EXPECT_EQ(late.failure, HttpFailure::Other);
    EXPECT_THAT(late.error, HasText("timed out"));
    EXPECT_LT(limited.clock.elapsed(), kStalledMs);
    EXPECT_LT(limited.longestSilence, 500);

    // With the limit far away, only the callback can end this transfer. It returns false from 500
    // ms on, which leaves the client about a second to react.
    request.limitSeconds = 60;
    Watch stopped;
    request.proceed = [&](qint64) { return stopped.Heard(500); };
    const HttpResponse cancelled = SendHttp(request);
    EXPECT_EQ(cancelled.failure, HttpFailure::Aborted);
    EXPECT_EQ(cancelled.error, "The transfer was cancelled.");
    EXPECT_LT(stopped.clock.elapsed(), 1500);
}

TEST(FtpTest, AServerThatStopsTakingTheFileEndsTheUploadAtTheTimeLimitAndTheCallerMayStopIt) {
    const FtpServer server("halvors4", "Pump-77", 2000);
    const ScratchFolder local;
    QFile file(local.Local("J100_Bundling.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four mebibytes, 4,194,304 bytes. The checks on sent and total below need a file too large to
    // be taken whole before the limit.
    file.write(QByteArray(4 << 20, 'p'));
    file.close();
    FtpAccount account{
        .host = "127.0.0.1", .port = server.port, .user = "halvors4", .password = "Pump-77", .limitSeconds = 2};
    Watch limited;
    qint64 sent = 0, total = 0;
    const QString late =
        UploadByFtp(account, local.Path("J100_Bundling.pdf"), "BitRip/PDF/J100_Bundling.pdf", [&](qint64 s, qint64 t) {
            // Keeps the latest progress report, so after the upload the two numbers tell how far
            // it came. A value of sent between 0 and total shows that the transfer had begun and
            // was cut off midway.
            std::tie(sent, total) = std::pair(s, t);
            return limited.Heard();
        });
    EXPECT_THAT(late, HasText("timed out"));
    EXPECT_LT(limited.clock.elapsed(), kStalledMs);
    EXPECT_LT(limited.longestSilence, 500);
    EXPECT_EQ(total, 4 << 20);
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, total);

    account.limitSeconds = 60;
    Watch stopped;
    EXPECT_EQ(UploadByFtp(account, local.Path("J100_Bundling.pdf"), "BitRip/PDF/J100_Bundling.pdf",
                          [&](qint64, qint64) { return stopped.Heard(500); }),
              "The upload was cancelled.");
    EXPECT_LT(stopped.clock.elapsed(), 1500);
}

TEST(FtpTest, UploadsTheFileWhole_IntoMissingFolders_AndTellsAWrongPasswordWithoutShowingIt) {
    const FtpServer server("halvors4", "s3cr\"t");
    const ScratchFolder local;
    QByteArray content(70000, '\0');
    // Since 7 and 256 share no factor, each run of 256 bytes holds every byte value once. Byte 38
    // is a line feed (266 - 256 = 10) and byte 75 a carriage return (525 - 512 = 13), which a
    // transfer as text could change.
    for (int at = 0; at < content.size(); ++at)
        content[at] = static_cast<char>(at * 7);
    QFile file(local.Local("J100_Bundling.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    FtpAccount account{.host = "127.0.0.1", .port = server.port, .user = "halvors4", .password = "s3cr\"t"};
    EXPECT_EQ(UploadByFtp(account, local.Path("J100_Bundling.pdf"), "BitRip/PDF/J100_Bundling.pdf"), "");
    QFile uploaded(server.folder.Local("BitRip/PDF/J100_Bundling.pdf"));
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), content) << "sent as an 8-bit image, not as text";

    account.password = "wrong-one";
    const QString error = UploadByFtp(account, local.Path("J100_Bundling.pdf"), "BitRip/PDF/J100_Bundling.pdf");
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains("wrong-one"));
}

TEST(PingTest, TakesOnlyAHostNameOrAddress) {
    for (const char* good : {"10.0.0.7", "zebra-2.shop", "fe80::1%eth0", "::1"})
        EXPECT_TRUE(IsHostAddress(good)) << good;
    // A leading dash would look like an option to the ping program, and a line break at the end is
    // easily missed by a pattern. A port is refused, although colons are accepted within an IPv6
    // address.
    for (const char* bad : {"", "-f", "a b", "a;id", "x' OR '1", "zebra\n", "10.0.0.7:515"})
        EXPECT_EQ(SendEcho(bad, 32).status, PingStatus::BadDestination) << bad;
}

TEST(PingTest, ReadsTheAnswerOfTheRealProgram) {
    EXPECT_THAT(SendEcho("127.0.0.1", 32), FieldsAre(PingStatus::Success, "127.0.0.1", 32, testing::_, testing::Gt(0)));
    // The fraction is dropped, not rounded: 12.7 becomes 12.
    EXPECT_EQ(ParsePingOutput("40 bytes from ::1: icmp_seq=1 ttl=64 time=12.7 ms").milliseconds, 12);
    EXPECT_EQ(ParsePingOutput("1 packets transmitted, 0 received, 100% packet loss").status, PingStatus::TimedOut);
    // This output also says "0 received", so the unreachable host must take precedence over the
    // timeout of the check above.
    EXPECT_EQ(
        ParsePingOutput("From 10.0.0.2 icmp_seq=1 Destination Host Unreachable\n1 packets transmitted, 0 received")
            .status,
        PingStatus::HostUnreachable);
    // Output with neither an answer nor a summary yields no status at all.
    EXPECT_EQ(ParsePingOutput("ping: zebra: Name or service not known").status, std::nullopt);
}

/// The printer's side of a job: five steps, each of which it acknowledges.
class LpdTest : public testing::Test {
protected:
    // Refuses answers with a 1 instead of a 0, HangsUp closes the connection, and FallsSilent
    // sends nothing and leaves it open.
    enum class Fault { Refuses, HangsUp, FallsSilent };

    // The printer lives in the test's own thread, so its handlers run only if SendLpdJob lets this
    // thread process events while it waits. Clearing the steps at each connection makes faultyStep
    // count from the start of each job.
    LpdTest() {
        server.listen(QHostAddress::LocalHost);
        job.port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            steps.clear();
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Receive(*socket); });
        });
    }

    // Takes at most one step per call and returns early until that step is there in full, since a
    // later readyRead calls it again. Steps 1, 2 and 4 are command lines. Steps 3 and 5 are files,
    // whose length stands in the line before them.
    void Receive(QTcpSocket& socket) {
        const bool fileFollows = steps.size() == 2 || steps.size() == 4;
        // Skips the command byte and reads up to the blank. The job's data is 10 bytes repeated
        // 50,000 times, so its line announces 500000, and 500,001 bytes are awaited, the last
        // being the zero that closes the file.
        const qint64 length = fileFollows ? steps.last().mid(1).split(' ')[0].toInt() + 1 : 0;
        if (fileFollows ? socket.bytesAvailable() < length : !socket.canReadLine())
            return;
        steps << (fileFollows ? socket.read(length) : socket.readLine());
        // The step has just been added, so faultyStep counts from 1, and its default of 0 matches
        // none.
        if (steps.size() != faultyStep)
            socket.putChar(0);
        else if (fault == Fault::Refuses)
            socket.putChar(1);
        else if (fault == Fault::HangsUp)
            socket.close();
    }

    QTcpServer server;
    QByteArrayList steps;
    int faultyStep = 0;
    Fault fault = Fault::Refuses;
    LpdJob job{"127.0.0.1", "queue", "Mill\nU.LBL", QByteArray("^XA\0\xBD^XZ\r\n", 10).repeated(50'000)};
};

TEST_F(LpdTest, TheLabelsArriveUnchanged) {
    SendLpdJob(job);
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps[0], "\2queue\n");
    // The second part of step 4's line still ends in its line feed, so the whole "l" line of the
    // control file must match it. The line break in the job's name has to become an underscore, or
    // the name would spill into a line of its own.
    EXPECT_THAT(steps[2], AllOf(HasText("\nl" + steps[3].split(' ')[1]), HasText("\nJMill_U.LBL\n")));
    EXPECT_TRUE(steps[4] == job.data + '\0');
}

TEST_F(LpdTest, APrinterThatFailsAtAnyStepIsReported) {
    // Keeps the five attempts with a silent printer short.
    job.patienceMs = 50;
    for (const Fault kind : {Fault::Refuses, Fault::HangsUp, Fault::FallsSilent}) {
        fault = kind;
        for (faultyStep = 1; faultyStep <= 5; ++faultyStep)
            EXPECT_THROW(SendLpdJob(job), TransferError) << "step " << faultyStep;
    }
    // With the listener closed, the connection itself fails, before any step.
    server.close();
    EXPECT_THROW(SendLpdJob(job), TransferError);
}

TEST(RawPrinterTest, AnUnknownPrinterIsReported) {
    EXPECT_THROW(OpenRawPrinter("no-such-zebra")->StartDocument("Mill.LBL"), TransferError);
}

TEST(RawPrinterTest, APrintServerThatNeverAnswersListsNoPrinterWithinSeconds) {
    // The system takes the connections on the listener's behalf; nobody ever reads or answers them.
    QTcpServer hung;
    ASSERT_TRUE(hung.listen(QHostAddress::LocalHost));
    // Must outlive the call to ListPrinters, which is to ask this listener.
    const PrintServerAt server("127.0.0.1:" + QByteArray::number(hung.serverPort()));
    QElapsedTimer clock;
    clock.start();
    const InstalledPrinters printers = ListPrinters();
    EXPECT_LT(clock.elapsed(), 10'000);
    EXPECT_THAT(printers.names, testing::IsEmpty());
    EXPECT_EQ(printers.defaultIndex, -1);
}

TEST(RawPrinterTest, AWorkingPrintServerListsItsPrintersAndTheDefault) {
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    ASSERT_TRUE(cups.AddLabelPrinter());
    const InstalledPrinters printers = ListPrinters();
    EXPECT_THAT(printers.names, testing::UnorderedElementsAre(CupsServer::kPrinter, CupsServer::kLabelPrinter));
    // Stops the test here on -1, which would otherwise be used as an index below.
    ASSERT_GE(printers.defaultIndex, 0);
    EXPECT_EQ(printers.names[printers.defaultIndex], CupsServer::kPrinter);
}

}  // namespace
}  // namespace korvel
