/*
 * Runs the system's ping program once and reads its printed output, both streams together. A reply
 * line gives a full EchoReply; otherwise the first known failure phrase gives just a status, and
 * with neither the status stays empty.
 */
#include "platform/net/ping.h"

#include <QRegularExpression>

#include "platform/net/host_address.h"
#include "platform/system/processes.h"

namespace korvel {
namespace {

constexpr int kEchoHeaderBytes = 8;
constexpr int kTimeLimitMs = 10'000;  // Takes in the look-up of a name.

// Tried in order. " 0 received" comes last because ping's summary also says so after a more exact
// error. Its leading blank keeps "10 received" from matching.
constexpr std::pair<const char*, PingStatus> kFailures[] = {
    {"Net Unreachable", PingStatus::NetUnreachable},
    {"Network is unreachable", PingStatus::NetUnreachable},
    {"Host Unreachable", PingStatus::HostUnreachable},
    {"No route to host", PingStatus::HostUnreachable},
    {"Protocol Unreachable", PingStatus::ProtocolUnreachable},
    {"Port Unreachable", PingStatus::PortUnreachable},
    {"Frag needed", PingStatus::PacketTooBig},
    {"Time to live exceeded", PingStatus::TimeToLiveExpired},
    {" 0 received", PingStatus::TimedOut},
};

}  // namespace

EchoReply SendEcho(const QString& host, int bytes) {
    if (!IsHostAddress(host))
        return {PingStatus::BadDestination};
    const ProcessResult ping =
        RunProcess({"ping", {"-n", "-c", "1", "-W", "2", "-s", QString::number(bytes), "--", host}, kTimeLimitMs});
    return ping.timedOut ? EchoReply{PingStatus::TimedOut} : ParsePingOutput(ping.output + ping.errors);
}

EchoReply ParsePingOutput(const QString& output) {
    // The time is optional and cut to whole milliseconds: "time=12.7" gives 12, and a missing time
    // gives 0.
    static const QRegularExpression kReply(R"((\d+) bytes from (\S+): icmp_seq=\d+ ttl=(\d+)(?: time=(\d+))?)");
    if (const auto reply = kReply.match(output); reply.hasMatch()) {
        return {.status = PingStatus::Success,
                .address = reply.captured(2),
                .bytes = reply.captured(1).toInt() - kEchoHeaderBytes,
                .milliseconds = reply.captured(4).toInt(),
                .timeToLive = reply.captured(3).toInt()};
    }
    for (const auto& [words, status] : kFailures) {
        if (output.contains(words))
            return {status};
    }
    return {};
}

}  // namespace korvel
