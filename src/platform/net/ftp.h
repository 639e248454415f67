// Sending one file to an FTP server, as an 8-bit image: the bundling PDF goes to the label service this way.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;
    int patienceSeconds = 30;  ///< For connecting, for each answer, and for any stall of the file.
    int limitSeconds = 120;    ///< For the whole upload, however slowly the server takes the file.
};

/// Told the bytes of the file sent so far and its size, several times a second however quiet the line is, so that a
/// window can be painted and an Abort button heard meanwhile. Answers false to stop.
using FtpProgress = std::function<bool(qint64 sent, qint64 total)>;

/// `remotePath` is below the account's home, "BitRip/PDF/J100_Bundling.pdf"; folders that are missing are made.
/// Returns what went wrong, or "" when the server took the whole file. The password is never part of the text.
QString UploadByFtp(const FtpAccount& account, const QString& localPath, const QString& remotePath,
                    const FtpProgress& proceed = {});

}  // namespace korvel
