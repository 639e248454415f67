// A real print server on loopback with one PDF printer, which prints into a file of the test's own, and on request a
// label printer that keeps what it is sent as it came.
#pragma once

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "kit/loopback_port.h"

namespace korvel {

/// While it lives, the program looks for the print server at that place: "host:port", or the path of a socket.
class PrintServerAt {
public:
    explicit PrintServerAt(const QByteArray& where) {
        qputenv("CUPS_SERVER", where);
        cupsSetServer(nullptr);
    }
    ~PrintServerAt() {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    PrintServerAt(const PrintServerAt&) = delete;
    PrintServerAt& operator=(const PrintServerAt&) = delete;
};

/// While it lives, the program finds no printer: it looks for the print server where there is none.
class NoPrinters : public PrintServerAt {
public:
    NoPrinters() : PrintServerAt("/nonexistent/cups.sock") {}
};

/// The server reads its settings from /etc/cups, so it gets a folder of its own there, seen by it alone. That takes
/// root; without it, or without the server, `Started` is false. While it runs, the program's printing goes to it,
/// and its printer is the default. It is set up over IPP, as the administration commands would.
class CupsServer {
public:
    static constexpr char kPrinter[] = "TallyPDF";
    static constexpr char kLabelPrinter[] = "Zebra";

    CupsServer() {
        if (geteuid() != 0 || !QFile::exists(kDaemon) || !QFile::exists(kPdfModel))
            return;
        QFile::setPermissions(folder_.path(), QFile::Permissions(0x7777));
        for (const char* name : {"spool", "cache", "state", "tmp", "log", "ppd", "out"}) {
            QDir(folder_.path()).mkpath(name);
            QFile::setPermissions(folder_.filePath(name), QFile::Permissions(0x7777));
        }
        Write("cupsd.conf", "Listen 127.0.0.1:" + QByteArray::number(port) +
                                "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\nLogLevel warn\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n");
        Write("cups-files.conf",
              "ServerRoot /etc/cups\nRequestRoot /etc/cups/spool\nCacheDir /etc/cups/cache\nStateDir "
              "/etc/cups/state\nTempDir /etc/cups/tmp\nAccessLog /etc/cups/log/access_log\nErrorLog "
              "/etc/cups/log/error_log\nPageLog /etc/cups/log/page_log\nServerBin /usr/lib/cups\n"
              "DataDir /usr/share/cups\nUser lp\nGroup lp\nFileDevice Yes\n");
        daemon_.start("unshare", {"--mount", "sh", "-c",
                                  "mount --bind \"$0\" /etc/cups && exec " + QString(kDaemon) +
                                      " -f -c /etc/cups/cupsd.conf -s /etc/cups/cups-files.conf",
                                  folder_.path()});
        started_ = daemon_.waitForStarted() && WaitUntilListening(daemon_, port) && AddPrinter() &&
                   Ask(IPP_OP_CUPS_SET_DEFAULT);
        if (started_) {
            qputenv("CUPS_SERVER", Host().toUtf8());
            cupsSetServer(nullptr);
        }
    }
    ~CupsServer() {
        if (started_) {
            qunsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
        }
        Stop();
    }

    bool Started() const { return started_; }
    QString Host() const { return "127.0.0.1:" + QString::number(port); }

    /// A stopped queue takes no jobs.
    bool StopQueue() { return Ask(IPP_OP_PAUSE_PRINTER); }

    /// A label printer, which takes its own language: the bytes it is given go to its file untouched. (A queue
    /// without any driver would take the jobs and write nothing, so its driver passes them through as they are.)
    bool AddLabelPrinter() {
        if (!QFile::exists(kPassThrough))
            return false;
        Write("labels.ppd",
              "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
              "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"LABELS.PPD\"\n"
              "*Manufacturer: \"Shop\"\n*Product: \"(Label printer)\"\n*ModelName: \"Label printer\"\n"
              "*ShortNickName: \"Label printer\"\n*NickName: \"Label printer\"\n"
              "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
              "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
              "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n"
              "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Label\n"
              "*PageSize Label: \"<</PageSize[306 216]>>setpagedevice\"\n*CloseUI: *PageSize\n"
              "*DefaultImageableArea: Label\n*ImageableArea Label: \"0 0 306 216\"\n"
              "*DefaultPaperDimension: Label\n*PaperDimension Label: \"306 216\"\n");
        ipp_t* request = Request(IPP_OP_CUPS_ADD_MODIFY_PRINTER, kLabelPrinter);
        const QByteArray device = "file://" + LabelOutputPath().toUtf8();
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.constData());
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        const QByteArray driver = folder_.filePath("labels.ppd").toUtf8();
        return Send(request, driver.constData()) && Ask(IPP_OP_CUPS_ACCEPT_JOBS, kLabelPrinter) &&
               Ask(IPP_OP_RESUME_PRINTER, kLabelPrinter);
    }
    /// The label printer turns every new job away.
    bool RefuseLabels() { return Ask(IPP_OP_CUPS_REJECT_JOBS, kLabelPrinter); }
    /// What the label printer has been given, once it has finished its jobs or some seconds have passed.
    QByteArray LabelsPrinted() const {
        WaitWhileBusy(kLabelPrinter);
        QFile file(LabelOutputPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int LabelJobsTaken() const {
        WaitWhileBusy(kLabelPrinter);
        return CountJobs(CUPS_WHICHJOBS_ALL, kLabelPrinter);
    }
    QString LabelOutputPath() const { return folder_.filePath("out/labels.zpl"); }

    /// The server goes away, as when the print spooler is stopped.
    void Stop() { StopServer(daemon_); }

    /// What the printer has been given, once it has finished its jobs or some seconds have passed.
    QByteArray Printed() const {
        WaitWhileBusy();
        QFile file(OutputPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// How many print jobs it has been given, done or not, once it has finished them or some seconds have passed.
    int JobsTaken() const {
        WaitWhileBusy();
        return CountJobs(CUPS_WHICHJOBS_ALL);
    }
    QString OutputPath() const { return folder_.filePath("out/printed.pdf"); }

    const quint16 port = FreeLoopbackPort();

private:
    static constexpr char kDaemon[] = "/usr/sbin/cupsd";
    static constexpr char kPdfModel[] = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
    static constexpr char kPassThrough[] = "/usr/lib/cups/filter/gziptoany";

    http_t* Connect() const {
        return httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 10'000, nullptr);
    }

    ipp_t* Request(ipp_op_t operation, const char* printer = kPrinter) const {
        ipp_t* request = ippNewRequest(operation);
        const QByteArray uri = "ipp://localhost/printers/" + QByteArray(printer);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "root");
        return request;
    }

    bool Send(ipp_t* request, const char* file = nullptr) const {
        http_t* http = Connect();
        if (!http) {
            ippDelete(request);
            return false;
        }
        ippDelete(cupsDoFileRequest(http, request, "/admin/", file));
        const bool done = cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
        httpClose(http);
        return done;
    }

    bool Ask(ipp_op_t operation, const char* printer = kPrinter) const { return Send(Request(operation, printer)); }

    bool AddPrinter() const {
        ipp_t* request = Request(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        const QByteArray device = "file://" + OutputPath().toUtf8();
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.constData());
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        return Send(request, kPdfModel);
    }

    int CountJobs(int which, const char* printer = kPrinter) const {
        http_t* http = Connect();
        if (!http)
            return 0;
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(http, &jobs, printer, 0, which);
        cupsFreeJobs(count, jobs);
        httpClose(http);
        return std::max(count, 0);
    }
    bool Busy(const char* printer) const { return CountJobs(CUPS_WHICHJOBS_ACTIVE, printer) > 0; }
    void WaitWhileBusy(const char* printer = kPrinter) const {
        const QDeadlineTimer patience(20'000);
        while (Busy(printer) && !patience.hasExpired())
            QThread::msleep(100);
    }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.setPermissions(QFile::Permissions(0x6666));
    }

    QTemporaryDir folder_;
    QProcess daemon_;
    bool started_ = false;
};

}  // namespace korvel
