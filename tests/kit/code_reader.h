// Reads the barcodes and QR codes of a PDF as a scanner on the shop floor would: from its pages at 300 dpi.
#pragma once

#include <QFile>
#include <QStringList>

#include "platform/system/processes.h"

namespace korvel {

/// "CODE-128:text" and "QR-Code:text", page by page, each page's codes sorted.
inline QStringList CodesOfPdf(const QString& local, int dpi = 300) {
    const QString count = RunProcess({"pdfinfo", {local}}).output;
    const int pages = count.section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
    QStringList codes;
    for (int page = 1; page <= pages; ++page) {
        const QByteArray image = RunProcess({"pdftoppm",
                                             {"-r", QString::number(dpi), "-gray", "-f", QString::number(page), "-l",
                                              QString::number(page), local}})
                                     .output;
        const QString temp = local + QString(".%1.pgm").arg(page);
        QFile file(temp);
        file.open(QIODevice::WriteOnly);
        file.write(image);
        file.close();
        const QString output = RunProcess({"zbarimg", {"-q", temp}}).output;
        QFile::remove(temp);
        QStringList found = output.split('\n', Qt::SkipEmptyParts);
        found.sort();
        codes << found;
    }
    return codes;
}

}  // namespace korvel
