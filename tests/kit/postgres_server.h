// A PostgreSQL server of the test's own, on loopback, reached through ODBC under the name of SQL Server's driver.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/db/peer_database.h"

namespace korvel {

class PostgresServer {
public:
    PostgresServer() {
        QFile::setPermissions(folder_.path(), QFile::Permissions(0x7777));
        Write(folder_, "password", login.password.toUtf8());
        RegisterDriver();
        Run("initdb", {"-N", "-E", "UTF8", "-A", "md5", "-U", login.user, "--pwfile", folder_.filePath("password")});
        Run("pg_ctl", {"start", "-w", "-l", folder_.filePath("log"), "-o",
                       "-F -h 127.0.0.1 -k '' -p " + login.server.section(',', 1)});
    }
    ~PostgresServer() { Run("pg_ctl", {"stop", "-m", "immediate"}); }

    /// Makes a table like that of a database file.
    void CopyTable(Connection& file, const QString& table) const {
        QStringList columns;
        for (const ColumnInfo& column : file.TableLayout(table)->Columns())
            columns << '"' + column.name.toLower() + "\" " + (column.isKey ? "serial" : TypeName(column.type));
        Execute("CREATE TABLE " + table + " (" + columns.join(", ") + ')');
    }
    void Execute(const QString& sql) const { PeerDatabase::OpenServer(login)->Execute(sql); }

    const ServerLogin login{"127.0.0.1," + QString::number(FreePort()), "postgres", "shop", "a;b}=c"};

private:
    static QString TypeName(ValueType type) {
        switch (type) {
            case ValueType::Integer: return "integer";
            case ValueType::Boolean: return "boolean";
            case ValueType::Date: return "timestamp";
            case ValueType::Text: return "varchar(255)";
            default: return "float8";
        }
    }

    static int FreePort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        close(probe);
        return ntohs(address.sin_port);
    }

    static void Write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The driver manager takes the folder of its driver list from the program's first connection, keeps what it
    // read for some twenty seconds and then reads it from that folder again: one folder serves every server of the
    // program, and lasts until the program ends.
    static void RegisterDriver() {
        static const QTemporaryDir folder;
        static const bool registered = [] {
            Write(folder, "odbcinst.ini", "[FreeTDS]\nDriver=psqlodbcw.so\nBoolsAsChar=0\n");
            return qputenv("ODBCSYSINI", folder.path().toUtf8());
        }();
        EXPECT_TRUE(registered);
    }

    void Run(const QString& tool, QStringList arguments) const {
        const QDir versions("/usr/lib/postgresql");
        arguments.prepend(versions.filePath(versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0)) + "/bin/" +
                          tool);
        arguments << "-D" << folder_.filePath("data");
        // The server refuses to run as root.
        if (geteuid() == 0)
            arguments = QStringList{"/usr/sbin/runuser", "-u", "postgres", "--"} + arguments;
        QProcess process;
        process.setWorkingDirectory(folder_.path());
        process.start(arguments.first(), arguments.mid(1));
        EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
            << process.readAllStandardError().toStdString();
    }

    QTemporaryDir folder_;
};

}  // namespace korvel
