// Sends a file to a network label printer by the line printer daemon protocol (RFC 1179).
#pragma once

#include <QString>

namespace korvel {

struct LpdJob {
    QString host;
    QString queue;
    QString name;  ///< As the printer's queue shows it.
    QByteArray data;
    quint16 port = 515;
    int patienceMs = 30'000;  ///< For any one silence of the printer.
};

/// Returns once the printer has acknowledged all of the data, which it gets unchanged; else throws `TransferError`.
/// Windows are repainted meanwhile, but take no input.
void SendLpdJob(const LpdJob& job);

}  // namespace korvel
