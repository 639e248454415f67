// Reaching the label printer: sending it a file raw, and finding out whether it answers.
#pragma once

#include <functional>

#include "platform/net/ping.h"

namespace korvel {

class RawPrinter;
struct InstalledPrinters;
struct Services;

/// The name of the printer that the user chose for labels by its place in the list. Labels never go to the default
/// printer unasked, so without a choice that still stands this says why there is none.
QString LabelPrinterShown(const InstalledPrinters& printers, int index);

/// Sends the file's lines without their line breaks. The user is told of each line that is lost, and the tenth
/// ends the printing. True when all of it went. Throws `Error` when the file or the printer cannot be opened.
bool PrintFileRaw(const Services& services, RawPrinter& printer, const QString& path);

QString PingStatusText(int code);

using EchoSender = std::function<EchoReply(const QString& host, int bytes)>;
/// "Success" when any request was answered, else the status of the last. `show` gets the status bar's lines.
QString PingHost(const QString& address, int count, int bufferSize,
                 const std::function<void(const QString&)>& show = {}, const EchoSender& send = SendEcho);

}  // namespace korvel
