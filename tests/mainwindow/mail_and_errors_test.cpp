/*
 * Sends jobs by SMTP to a local mail server and checks what arrives, and throws exceptions at the
 * error filter to check its message boxes, log files and mail to support. Both fixtures get their
 * context, prompts and folder from Installation, and a case changes the context before it acts. A
 * mail case queues the boxes it expects, calls SendMail and then reads what the server wrote into
 * its own folder. A filter case throws inside Guard, so that ShowError runs in a catch block with
 * the exception still alive.
 */
#include <gmock/gmock.h>

#include <QUrlQuery>

#include "core/current_job.h"
#include "core/preferences.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "kit/installation.h"
#include "kit/secure_server.h"
#include "mainwindow/errors/error_filter.h"
#include "mainwindow/mail/sending_email.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

class MailTest : public testing::Test, public Installation {
protected:
    MailTest() : Installation(Files::None) {
        // Members are built before this body runs, so the server already has its port. Because
        // email is a reference into the context, filling it here sets what SendMail reads.
        email = {.address = "lister@acme.test",
                 .smtpUseCustom = true,
                 .smtpHost = "127.0.0.1",
                 .smtpPort = server.Port(),
                 .smtpSsl = true,
                 .smtpAuthorization = true,
                 .smtpAuthAccount = "lister",
                 .smtpAuthPassword = "hunter2"};
        context.job.mailSendTo = "plant@shop.test";
        // This trust is kept in the settings: once a case erases the section "Internet Settings",
        // the same send fails over the certificate.
        server.BeTrustedBy(settings);
    }

    // Expects a send to fail. No envelope may have reached the server, so a failure that still
    // delivered the mail is caught too.
    QString LogOfFailure() {
        prompts.Expect("NOT successfully sent");
        SendMail(context, {"Job", "Text"});
        EXPECT_FALSE(server.folder.Has("envelope"));
        return folder.Read("errorLog.xml");
    }

    SecureServer server{SecureServer::Kind::Mail};
    EmailPreferences& email = context.preferences.email;
};

TEST_F(MailTest, AJobArrivesWholeAfterStartTlsAndLogIn) {
    // The length 7 is needed because the bytes begin with a null, at which a plain C string would
    // end. Repeated 30000 times they make 210000 bytes, full of lines that hold a single dot,
    // which is how SMTP marks the end of a message.
    const QByteArray job = QByteArray("\0\r\n.\r\n\xFF", 7).repeated(30000);
    // The line break must stay part of the subject and not begin a Bcc header: the envelope below
    // lists the sender, the recipient and the trimmed CC address, but not this one.
    const QString subject = "Job to Fabricate: Café Ü.job\r\nBcc: spy@else.test";
    context.job.mailSendToCC = " office@shop.test ";
    prompts.Expect("Email was successful.");
    SendMail(context, {subject, "Rush ½\r\n.\r\nThanks", {}, folder.Write("Café Ü.job", job)});

    EXPECT_EQ(server.folder.Read("envelope"), "lister@acme.test plant@shop.test office@shop.test");
    EXPECT_EQ(server.folder.Read("subject"), subject.toUtf8());
    EXPECT_EQ(server.folder.Read("body"), "Rush ½\r\n.\r\nThanks");
    EXPECT_TRUE(server.folder.Read("Café Ü.job") == job);
}

TEST_F(MailTest, ADeliveredMailIsASuccessEvenIfTheServerHangsUp) {
    server.folder.Write("rude");
    // The unclean close is told in a box of its own, and the success still follows.
    prompts.Expect("not closed cleanly").Expect("Email was successful.");
    SendMail(context, {"Job", "Text"});
}

TEST_F(MailTest, AFailureLeavesItsReasonButNoPassword) {
    email.smtpAuthPassword = "wrong-word";
    const QString log = LogOfFailure();
    // 535 is the SMTP reply to a login that is refused. SMTP logins carry the password in Base64,
    // so the log is searched for that form as well as for the plain one.
    EXPECT_THAT(log, HasText("535"));
    EXPECT_FALSE(log.contains("wrong-word") || log.contains(QByteArray("wrong-word").toBase64()));

    // The right password comes back first, so that the next failure can stem from the certificate
    // alone.
    email.smtpAuthPassword = "hunter2";
    settings.EraseSection("Internet Settings");
    EXPECT_THAT(LogOfFailure(), HasText("certificate"));
    context.job.mailSendTo = "a@b.test>\r\nRCPT TO:<spy@else.test";
    EXPECT_THAT(LogOfFailure(), HasText("not an email address"));
    context.job.mailSendTo.clear();
    EXPECT_THAT(LogOfFailure(), HasText("no recipient"));
}

TEST_F(MailTest, ChoosesTheServerAndItsSecurity) {
    email.smtpPort = "465";
    EXPECT_EQ(MailServer(context).security, SmtpSecurity::ImplicitTls);
    email.smtpPort.clear();
    EXPECT_EQ(MailServer(context).port, 25);
    // Without a custom host the site's relay takes over, and the password meant for the custom
    // server does not go with it.
    email.smtpHost.clear();
    context.site.smtpRelay = "relay";
    EXPECT_EQ(MailServer(context).host, "relay");
    EXPECT_EQ(MailServer(context).password, "");
}

class ErrorFilterTest : public testing::Test, public Installation {
protected:
    ErrorFilterTest() : Installation(Files::None) {}

    void Guard(const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& error) {
            filter.ShowError(error);
        }
    }
    template <class Exception>
    void Raise(const QString& message) {
        Guard([&] { throw Exception(message); });
    }

    TExcDialogFilter filter{context};
};

// The job's folder on a share that is mapped here is named as the desktop knows it.
TEST_F(ErrorFilterTest, ANetworkErrorNamesTheJobsFolderAsTheDesktopKnowsIt) {
    const MappedPaths network({{"\\\\server\\jobs", folder.Local("Share/")}});
    context.job.jobFolder = "\\\\server\\jobs\\Acme\\";
    prompts.Expect("Network Error");
    Raise<MissingFileError>("Could not find file");
    EXPECT_THAT(prompts.shown.at(0).text, HasText(" at\r\n" + folder.Local("Share/Acme/") + "\r\n"));
}

TEST_F(ErrorFilterTest, AKnownErrorGetsAShortBoxUnlessBatchWorkIsRunning) {
    prompts.Expect("Data access Error")
        .Expect("Network Error")
        .Expect("12.5 is not a proper")
        .Expect("currently locked")
        .Expect("moved or deleted while it was open: " + folder.Path("Mill.job"));
    Raise<MissingFileError>("Could not find file");
    // The same exception as before now gives the network box, because the job's folder lies on a
    // share.
    context.job.jobFolder = "\\\\server\\jobs\\";
    Raise<MissingFileError>("Could not find file");
    Raise<Error>("'12.5' is not a valid integer value for field 'Qty'");
    Raise<LockedError>("The database is locked by another user");
    EXPECT_THAT(prompts.shown.back().text, HasText("locked by another user"));
    EXPECT_FALSE(prompts.shown.back().text.contains("***"));
    Raise<MissingFileError>("The file is no longer there, it was moved or deleted while it was open: " +
                            folder.Path("Mill.job"));

    context.flags.inBatchOperation = true;
    // "Unheard of" is an error that the filter does not know, yet during batch work no mail to
    // support is opened for it.
    Raise<Error>("Unheard of");
    EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(ErrorFilterTest, ACrashLeavesItsCallStackInTheLog) {
    // The signal is raised in a child process, which must write the log and still die of the
    // signal. The parent then reads the log from the shared folder. Renaming this source file
    // breaks the check of the call stack.
    EXPECT_EXIT(raise(SIGSEGV), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_THAT(QString(folder.Read("Error.log")), HasText("Segmentation fault"));
    EXPECT_THAT(QString(folder.Read("Error.log")), HasText("(mail_and_errors_test.cpp, line "));
}

TEST_F(ErrorFilterTest, TheFirstUnknownErrorIsLoggedAndMailedAndIsTheLastToBeTold) {
    context.site.supportEmail = "help@shop.test";
    // Unless they are encoded, & and = would add a query item to the mail link and # would cut it
    // off. The link must therefore still hold two items, the subject and the Body.
    context.job.jobFileName = "A&cc=spy#1.job";
    prompts.Expect("Future errors");
    Guard([] { Connection(kInMemory).Query("SELECT Qty FROM FROM"); });
    // A locked database has a box of its own in the case above, but no prompt is queued for it
    // here: after the first unknown error nothing more is told.
    Raise<LockedError>("Locked");

    EXPECT_THAT(QString(folder.Read("Error.log")), HasText("(mail_and_errors_test.cpp, line "));
    EXPECT_THAT(QString(folder.Read("03051407.LOG")), HasText("Job last opened: " + folder.Path("A&cc=spy#1.job")));
    ASSERT_EQ(launcher.opened.size(), 1);
    const QUrlQuery link{QUrl(launcher.opened.first())};
    EXPECT_EQ(link.queryItems().size(), 2);
    EXPECT_TRUE(link.queryItemValue("subject", QUrl::FullyDecoded).endsWith("A&cc=spy#1.job"));
    EXPECT_THAT(link.queryItemValue("Body", QUrl::FullyDecoded), HasText("*** SQL=SELECT Qty FROM FROM***"));
}

TEST_F(ErrorFilterTest, AReportFromTheSchedulersPdfRunSaysSo) {
    context.flags.bundlingMode = context.flags.bundlingPdfOnly = true;
    prompts.Expect("Future errors");
    Raise<Error>("Unheard of");
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_THAT(QUrlQuery(QUrl(launcher.opened.first())).queryItemValue("Body", QUrl::FullyDecoded),
                HasText(" (while Bundling) ( PDF only), and am sending"));
}

}  // namespace
}  // namespace korvel
