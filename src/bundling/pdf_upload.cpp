/*
 * Reads the BitRip settings and sends a bundling PDF to the FTP account they give.
 * UploadBundlingPdf gets the account from BitRipFtpAccount and gives up before opening the notice
 * when no host is set.
 */
#include "bundling/pdf_upload.h"

#include "core/context.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

constexpr char kSection[] = "BitRip";
constexpr char kPassword[] = "FtpPassword";

}  // namespace

QString BitRipProjectId(const Context& context) {
    return context.settings.ReadString(kSection, "pid").trimmed();
}

FtpAccount BitRipFtpAccount(const Context& context) {
    const QString stored = context.settings.ReadString(kSection, kPassword);
    // Encrypting in place is a side task: if it fails, the clear value stays and the next call
    // tries again. `stored` is not read again afterwards, so Reveal must accept clear text as
    // well.
    if (!stored.isEmpty() && !Secrets::IsProtected(stored)) {
        try {
            context.settings.WriteString(kSection, kPassword, context.secrets.Protect(stored));
        } catch (const Error&) {
        }
    }
    return {.host = context.settings.ReadString(kSection, "FtpHost").trimmed(),
            .port = context.settings.ReadInteger(kSection, "FtpPort", 21),
            .user = context.settings.ReadString(kSection, "FtpUser", "halvors4"),
            .password = context.secrets.Reveal(stored)};
}

QString UploadBundlingPdf(const Context& context, const QString& pdfPath, const QString& fileName) {
    const FtpAccount account = BitRipFtpAccount(context);
    if (account.host.isEmpty())
        return "No FTP server is set for BitRip";
    // The notice offers Abort and keeps the window painted while a slow server takes the file.
    const ProgressScope notice(context.progress, "Sending PDF to BitRip", true);
    // Returning false once Abort is pressed tells the upload to stop.
    return UploadByFtp(account, pdfPath, "BitRip/PDF/" + fileName, [&context](qint64 sent, qint64 total) {
        context.progress.SetStatus(QString("Sent %1 bytes of %2").arg(sent).arg(total));
        return !context.progress.Aborted();
    });
}

}  // namespace korvel
