// A real FTP server on loopback for the life of the object, serving a scratch folder to one user.
#pragma once

#include <QProcess>

#include "kit/loopback_port.h"
#include "kit/scratch_folder.h"

namespace korvel {

class FtpServer {
public:
    FtpServer(const QString& user, const QString& password) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3", {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-w",
                                            "-d", folder.Local(""), "-u", user, "-P", password});
        QString output;
        while (!output.contains("starting FTP") && process_.waitForReadyRead(10000))
            output += process_.readAll();
    }
    ~FtpServer() {
        process_.kill();
        process_.waitForFinished();
    }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    const ScratchFolder folder;  ///< The user's home.
    const quint16 port = FreeLoopbackPort();

private:
    QProcess process_;
};

}  // namespace korvel
