// A real line printer daemon on loopback, whose one queue prints into a file of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "kit/loopback_port.h"

namespace korvel {

/// The daemon reads its settings only from /etc/lprng, so it gets a folder of its own there, seen by it alone.
/// That takes root; without it, or without the daemon, `Started` is false.
class LinePrinterDaemon {
public:
    enum class Jobs { Accepted, Refused };

    explicit LinePrinterDaemon(Jobs jobs = Jobs::Accepted) {
        if (geteuid() != 0 || !QFile::exists(kDaemon))
            return;
        // The daemon works as another user.
        QFile::setPermissions(folder_.path(), QFile::Permissions(0x7777));
        QDir(folder_.path()).mkpath("spool");
        QFile::setPermissions(folder_.filePath("spool"), QFile::Permissions(0x7777));
        Write("lpd.conf",
              "printcap_path=/etc/lprng/printcap\nlpd_printcap_path=/etc/lprng/lpd_printcap\n"
              "perms_path=/etc/lprng/lpd.perms\nlockfile=/etc/lprng/lpd.lock\nunix_socket_path=off\n"
              "lpd_listen_port=127.0.0.1%" +
                  QByteArray::number(port));
        // A job for a queue that the daemon does not have is refused at once.
        Write("printcap", (jobs == Jobs::Accepted ? "queue" : "other") +
                              QByteArray(":sd=/etc/lprng/spool:lp=/etc/lprng/printed:sh:mx=0\n"));
        Write("lpd.perms", "DEFAULT ACCEPT\n");
        for (const char* name : {"lpd_printcap", "printed", "log"})
            Write(name, {});
        daemon_.start("unshare", {"--mount", "sh", "-c",
                                  "mount --bind \"$0\" /etc/lprng && exec " + QString(kDaemon) + " -F -L \"$0/log\"",
                                  folder_.path()});
        started_ = daemon_.waitForStarted() && WaitUntilListening(daemon_, port);
    }
    ~LinePrinterDaemon() { Stop(); }

    bool Started() const { return started_; }
    QString Log() const { return Read("log"); }

    void Stop() { StopServer(daemon_); }

    /// What the printer has been given, once it is at least `size` bytes or some seconds have passed.
    QByteArray Printed(qsizetype size) const {
        const QDeadlineTimer patience(10'000);
        QByteArray printed = Read("printed");
        while (printed.size() < size && !patience.hasExpired()) {
            QThread::msleep(50);
            printed = Read("printed");
        }
        return printed;
    }

    const quint16 port = FreeLoopbackPort();

private:
    static constexpr char kDaemon[] = "/usr/sbin/lpd";

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.setPermissions(QFile::Permissions(0x6666));
    }

    QByteArray Read(const QString& name) const {
        QFile file(folder_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
    QProcess daemon_;
    bool started_ = false;
};

}  // namespace korvel
