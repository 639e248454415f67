// The bundling PDF's way to the label service: the service's project that the window works with, and the FTP
// account that takes the PDF.
#pragma once

#include <QString>

#include "platform/net/ftp.h"

namespace korvel {

struct Context;

/// The service's project of the scheduler's current job; "" when there is none.
QString BitRipProjectId(const Context& context);

/// The account that the installation gives in its settings. The password is kept encrypted for the user; one
/// typed in clear is read, and encrypted in its place.
FtpAccount BitRipFtpAccount(const Context& context);

/// Sends the PDF into the service's PDF folder, under a notice that tells how much has gone and offers Abort.
/// Returns what went wrong, or "".
QString UploadBundlingPdf(const Context& context, const QString& pdfPath, const QString& fileName);

}  // namespace korvel
