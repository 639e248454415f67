// A real FTP server on loopback for the life of the object, serving a scratch folder to one user.
#pragma once

#include <QProcess>

#include "kit/loopback_port.h"
#include "kit/scratch_folder.h"

namespace korvel {

class FtpServer {
public:
    /// With `bytesPerSecond` the server takes an upload no faster than that, as one on a choked line would.
    FtpServer(const QString& user, const QString& password, int bytesPerSecond = 0) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3", {"-c", kScript, folder.Local(""), QString::number(port), user, password,
                                            QString::number(bytesPerSecond)});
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
    static constexpr char kScript[] = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
home, port, user, password, limit = sys.argv[1:]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
FTPHandler.authorizer = authorizer
if int(limit):
    ThrottledDTPHandler.read_limit = int(limit)
    FTPHandler.dtp_handler = ThrottledDTPHandler
server = FTPServer(("127.0.0.1", int(port)), FTPHandler)
print("starting FTP", flush=True)
server.serve_forever()
)";

    QProcess process_;
};

}  // namespace korvel
