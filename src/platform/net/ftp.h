// Sending one file to an FTP server, as an 8-bit image: the bundling PDF goes to the label service this way.
#pragma once

#include <QString>

namespace korvel {

struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;
    int patienceSeconds = 30;
};

/// `remotePath` is below the account's home, "BitRip/PDF/J100_Bundling.pdf"; folders that are missing are made.
/// Returns what went wrong, or "" when the server took the whole file. The password is never part of the text.
QString UploadByFtp(const FtpAccount& account, const QString& localPath, const QString& remotePath);

}  // namespace korvel
