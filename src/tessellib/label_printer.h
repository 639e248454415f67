// Reaching the label printer: sending it a file raw, and finding out whether it answers.
#pragma once

#include <functional>

#include "platform/net/ping.h"

namespace korvel {

class RawPrinter;
struct Services;

/// Sends the file's lines without their line breaks. The user is told of each line that is lost, and the tenth
/// ends the printing. True when all of it went. Throws `Error` when the file or the printer cannot be opened.
bool PrintFileRaw(const Services& services, RawPrinter& printer, const QString& path);

QString PingStatusText(int code);

using EchoSender = std::function<EchoReply(const QString& host, int bytes)>;
/// "Success" when any request was answered, else the status of the last. `show` gets the status bar's lines.
QString PingHost(const QString& address, int count, int bufferSize,
                 const std::function<void(const QString&)>& show = {}, const EchoSender& send = SendEcho);

}  // namespace korvel
