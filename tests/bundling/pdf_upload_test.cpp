/*
 * Uploads a scratch PDF to an FTP server run for the test and checks the returned text, the stored
 * password and the progress notice. Host, port and password reach UploadBundlingPdf through
 * context.settings, so a test writes them before the call that should connect. An empty return
 * value means success; otherwise it is the message saying why not.
 */
#include "bundling/pdf_upload.h"

#include <QElapsedTimer>
#include <QFile>

#include "kit/ftp_server.h"
#include "kit/shop.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

class PdfUploadTest : public ShopTest {};

TEST_F(PdfUploadTest, ThePdfReachesTheServicesFolderAndAPasswordTypedInClearIsEncrypted) {
    const FtpServer server("halvors4", "Pump-77");
    const ScratchFolder local;
    QFile pdf(local.Local("J100_Bundling.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 bundles");
    pdf.close();
    // No host is written yet, so the same call that succeeds below must return a message here.
    EXPECT_EQ(UploadBundlingPdf(context, local.Path("J100_Bundling.pdf"), "J100_Bundling.pdf"),
              "No FTP server is set for BitRip");

    context.settings.WriteString("BitRip", "FtpHost", "127.0.0.1");
    context.settings.WriteInteger("BitRip", "FtpPort", server.port);
    context.settings.WriteString("BitRip", "FtpPassword", "Pump-77");
    EXPECT_EQ(UploadBundlingPdf(context, local.Path("J100_Bundling.pdf"), "J100_Bundling.pdf"), "");
    QFile uploaded(server.folder.Local("BitRip/PDF/J100_Bundling.pdf"));
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), "%PDF-1.4 bundles");
    // Read only after the upload, because the upload is what replaces the clear text in the
    // settings.
    const QString stored = context.settings.ReadString("BitRip", "FtpPassword");
    EXPECT_TRUE(Secrets::IsProtected(stored));
    EXPECT_FALSE(stored.contains("Pump-77"));
    EXPECT_EQ(BitRipFtpAccount(context).password, "Pump-77");
    EXPECT_EQ(BitRipFtpAccount(context).user, "halvors4");
}

TEST_F(PdfUploadTest, AServerThatStopsTakingThePdfCanBeAbortedFromTheNoticeWhichTellsHowMuchHasGone) {
    const FtpServer server("halvors4", "Pump-77", 2000);
    const ScratchFolder local;
    QFile pdf(local.Local("J100_Bundling.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(QByteArray(4 << 20, 'p'));
    pdf.close();
    context.settings.WriteString("BitRip", "FtpHost", "127.0.0.1");
    context.settings.WriteInteger("BitRip", "FtpPort", server.port);
    context.settings.WriteString("BitRip", "FtpPassword", "Pump-77");
    QElapsedTimer clock;
    clock.start();
    bool offered = false;
    // Asked repeatedly during the upload. Each asking overwrites offered, so it ends with the
    // notice's state when the abort was granted, just past 500 ms.
    progress.abortWhen = [&] {
        offered = progress.IsShown() && progress.abortOffered;
        return clock.elapsed() > 500;
    };
    EXPECT_EQ(UploadBundlingPdf(context, local.Path("J100_Bundling.pdf"), "J100_Bundling.pdf"),
              "The upload was cancelled.");
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_TRUE(offered);
    EXPECT_FALSE(progress.IsShown());
    ASSERT_FALSE(progress.statuses.isEmpty());
    // 4 << 20 is the 4194304 of the total, and [1-9] demands that some bytes had gone before the
    // abort.
    EXPECT_THAT(progress.statuses.last().toStdString(), testing::MatchesRegex("Sent [1-9][0-9]* bytes of 4194304"));
}

}  // namespace
}  // namespace korvel
