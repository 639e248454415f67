// One echo request to a host, through the system's ping program.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

/// The numbers are those that `PingStatusText` explains.
enum class PingStatus {
    Success = 0,
    NetUnreachable = 11002,
    HostUnreachable = 11003,
    ProtocolUnreachable = 11004,
    PortUnreachable = 11005,
    PacketTooBig = 11009,
    TimedOut = 11010,
    TimeToLiveExpired = 11013,
    BadDestination = 11018,
};

struct EchoReply {
    std::optional<PingStatus> status;  ///< None when no request could be sent, as for an unknown name.
    QString address = {};
    int bytes = 0;
    int milliseconds = 0;
    int timeToLive = 0;
};

/// Waits two seconds at most for the answer. A text that is no host address is a `BadDestination`.
EchoReply SendEcho(const QString& host, int bytes);

EchoReply ParsePingOutput(const QString& output);

}  // namespace korvel
