/*
 * Sends a text file to a raw printer line by line and, separately, asks a host for echoes and
 * words the answers. PrintFileRaw reads the whole file before it starts the document, so an
 * unreadable file starts no print job. SendLine retries each line, ReportLostLine tells the user
 * of a lost one, and the document is ended even after the printing was stopped. PingHost words
 * each reply through StatusText and ReplyLine and sums up the times of the answered ones.
 */
#include "tessellib/label_printer.h"

#include <numeric>

#include "platform/net/host_address.h"
#include "platform/net/raw_printer.h"
#include "platform/system/clock.h"
#include "platform/system/services.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// A pause follows each failure, the last one too, so a lost line costs at least five seconds and
// the ten that end the printing cost fifty.
constexpr int kAttemptsPerLine = 10;
constexpr int kPauseMs = 500;
constexpr int kMostLostLines = 10;

constexpr std::pair<int, const char*> kPingStatusTexts[] = {
    {0, "Success"},
    {11001, "Buffer Too Small"},
    {11002, "Destination Net Unreachable"},
    {11003, "Destination Host Unreachable"},
    {11004, "Destination Protocol Unreachable"},
    {11005, "Destination Port Unreachable"},
    {11006, "No Resources"},
    {11007, "Bad Option"},
    {11008, "Hardware Error"},
    {11009, "Packet Too Big"},
    {11010, "Request Timed Out"},
    {11011, "Bad Request"},
    {11012, "Bad Route"},
    {11013, "TimeToLive Expired Transit"},
    {11014, "TimeToLive Expired Reassembly"},
    {11015, "Parameter Problem"},
    {11016, "Source Quench"},
    {11017, "Option Too Big"},
    {11018, "Bad Destination"},
    {11032, "Negotiating IPSEC"},
    {11050, "General Failure"},
};

/// Answers the last error when every attempt failed.
std::optional<QString> SendLine(RawPrinter& printer, Clock& clock, const QString& line) {
    QString reason;
    for (int attempt = 0; attempt < kAttemptsPerLine; ++attempt) {
        // Only a TransferError leads to another attempt; other exceptions leave the function and
        // end the printing. The full line is sent again each time.
        try {
            printer.Write(ToWindows1252(line));
            return std::nullopt;
        } catch (const TransferError& error) {
            reason = MessageOf(error);
            clock.Sleep(kPauseMs);
        }
    }
    return reason;
}

// `lost` already includes this line. At the limit the wording changes from going on to stopping,
// in step with the loop in PrintFileRaw.
void ReportLostLine(Prompts& prompts, const QString& path, const QString& reason, int lost) {
    const bool last = lost == kMostLostLines;
    ShowInfo(prompts,
             QString("Error: %1.\r\n%2 failed attempt%3 to print data.\r\n\r\n%4")
                 .arg(reason, QString::number(lost), lost > 1 ? "s" : "",
                      last ? "PRINTING TERMINATED" : "Printout will continue without the line data at this point."),
             last ? "PRINTING ABORTED" : "Problem printing file: " + ShownPath(path));
}

QString StatusText(const EchoReply& reply) {
    return reply.status ? PingStatusText(static_cast<int>(*reply.status)) : "Error processing request";
}

QString ReplyLine(const QString& address, const EchoReply& reply) {
    // An empty status differs from Success too, so a request that could not be processed also ends
    // here.
    if (reply.status != PingStatus::Success)
        return QString("Reply from %1: %2").arg(address, StatusText(reply));
    const QString time = reply.milliseconds > 0 ? QString::number(reply.milliseconds) : "<1";
    return QString("Reply from %1: bytes=%2 time=%3ms TTL=%4")
        .arg(reply.address, QString::number(reply.bytes), time, QString::number(reply.timeToLive));
}

// `times` must not be empty. The sum starts at 0.0 to keep the division from cutting: 1, 2 and 2
// ms average 1.67 and show as 2. The address stays outside the chained arg calls, which would fill
// in a place marker inside it.
QString ResultLine(const QString& address, const std::vector<int>& times) {
    const auto [least, most] = std::ranges::minmax(times);
    const double average = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
    return "Result from " + address +
           QString(": Minimum = %1ms, Maximum = %2ms, Average = %3ms").arg(least).arg(most).arg(std::lrint(average));
}

}  // namespace

bool PrintFileRaw(const Services& services, RawPrinter& printer, const QString& path) {
    const QStringList lines = ReadLines(path);
    printer.StartDocument(path);
    int lost = 0;
    for (const QString& line : lines) {
        if (const auto reason = SendLine(printer, services.clock, line))
            ReportLostLine(services.prompts, path, *reason, ++lost);
        if (lost == kMostLostLines)
            break;
    }
    bool incomplete = lost == kMostLostLines;
    try {
        printer.EndDocument();
    } catch (const TransferError&) {
        incomplete = true;
    }
    // After one to nine lost lines and a good end of the document this box is skipped, since each
    // loss was reported, but the answer is still false.
    if (incomplete) {
        ShowInfo(services.prompts,
                 "Printing was not able to be successful.\r\nPlease check the output and possibly try again.",
                 "INCOMPLETE OUTPUT");
    }
    return lost == 0 && !incomplete;
}

QString LabelPrinterShown(const InstalledPrinters& printers, int index) {
    if (printers.names.isEmpty())
        return "no printer installed";
    return index >= 0 && index < printers.names.size() ? printers.names[index] : "none chosen";
}

QString PingStatusText(int code) {
    const auto found = std::ranges::find(kPingStatusTexts, code, &std::pair<int, const char*>::first);
    return found == std::end(kPingStatusTexts) ? "Unknown" : found->second;
}

QString PingHost(const QString& address, int count, int bufferSize, const std::function<void(const QString&)>& show,
                 const EchoSender& send) {
    const auto report = [&](const QString& line) {
        if (show)
            show(line);
    };
    report(QString("Pinging %1 with %2 bytes of data:").arg(address, QString::number(bufferSize)));
    QString status;
    std::vector<int> times;
    // Requests follow each other with no pause here. A count of 0 sends none, and the answer is
    // then an empty text.
    for (int request = 0; request < count; ++request) {
        const EchoReply reply = send(address, bufferSize);
        status = StatusText(reply);
        report(ReplyLine(address, reply));
        if (reply.status == PingStatus::Success)
            times.push_back(reply.milliseconds);
    }
    if (times.empty())
        return status;
    report(ResultLine(address, times));
    return "Success";
}

}  // namespace korvel
