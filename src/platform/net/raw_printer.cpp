#include "platform/net/raw_printer.h"

#include <cups/cups.h>

#include <QDeadlineTimer>

#include "platform/net/host_address.h"

namespace korvel {
namespace {

QByteArray QueueNamed(const QString& name) {
    if (!name.isEmpty())
        return name.toUtf8();
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!destination)
        throw TransferError("There is no default printer");
    const QByteArray queue = destination->name;
    cupsFreeDests(1, destination);
    return queue;
}

class CupsPrinter final : public RawPrinter {
public:
    explicit CupsPrinter(QString name) : name_(std::move(name)) {}
    ~CupsPrinter() override { Cancel(); }

    void StartDocument(const QString& title) override {
        Cancel();
        hasData_ = false;
        lostReason_.clear();
        queue_ = QueueNamed(name_);
        job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, queue_, title.toUtf8(), 0, nullptr);
        Check(job_ != 0);
        Check(cupsStartDocument(CUPS_HTTP_DEFAULT, queue_, job_, title.toUtf8(), CUPS_FORMAT_RAW, true) ==
              HTTP_STATUS_CONTINUE);
    }

    void Write(const QByteArray& bytes) override {
        // An empty block would end the document.
        if (bytes.isEmpty())
            return;
        hasData_ = true;
        // Once the print system has dropped the document, the library still takes what follows into its buffer,
        // but none of it is printed: every later line is as lost as the one that failed.
        if (!lostReason_.isEmpty())
            throw TransferError(lostReason_);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), bytes.size()) != HTTP_STATUS_CONTINUE) {
            lostReason_ = cupsLastErrorString();
            throw TransferError(lostReason_);
        }
    }

    void EndDocument() override {
        const bool accepted = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        // The print system refuses a document without data, but having nothing to print is no failure.
        if (!hasData_)
            return Cancel();
        Check(accepted);
        job_ = 0;
    }

private:
    static void Check(bool succeeded) {
        if (!succeeded)
            throw TransferError(cupsLastErrorString());
    }

    void Cancel() {
        if (job_ != 0)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_, std::exchange(job_, 0), false);
    }

    QString name_;
    QByteArray queue_;
    int job_ = 0;
    bool hasData_ = false;
    QString lostReason_;
};

}  // namespace

std::unique_ptr<RawPrinter> OpenRawPrinter(const QString& name) {
    return std::make_unique<CupsPrinter>(name);
}

InstalledPrinters ListPrinters() {
    // The windows that offer printers ask while they open. The library's shared connection waits minutes on a print
    // server that has hung, and the program would freeze with it; this one gives the whole listing some seconds, and
    // then there is no printer to offer.
    QDeadlineTimer patience(3000);
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  static_cast<int>(patience.remainingTime()), nullptr);
    if (!server)
        return {};
    httpSetTimeout(
        server, 0.25, [](http_t*, void* limit) { return int(!static_cast<QDeadlineTimer*>(limit)->hasExpired()); },
        &patience);
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(server, &destinations);
    httpClose(server);
    InstalledPrinters printers;
    for (int i = 0; i < count; ++i) {
        if (destinations[i].is_default)
            printers.defaultIndex = i;
        printers.names << QString::fromUtf8(destinations[i].name);
    }
    cupsFreeDests(count, destinations);
    return printers;
}

}  // namespace korvel
