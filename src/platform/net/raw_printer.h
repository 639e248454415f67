// A printer of this computer that is given its own language (ZPL, for labels), untouched by any driver.
#pragma once

#include <QStringList>
#include <memory>

namespace korvel {

/// One document at a time. Failures throw `TransferError`. A document that is not ended is cancelled.
class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    virtual void StartDocument(const QString& title) = 0;
    virtual void Write(const QByteArray& bytes) = 0;
    virtual void EndDocument() = 0;
};

/// The print system's queue of that name; an empty name is the user's default printer.
std::unique_ptr<RawPrinter> OpenRawPrinter(const QString& name);

struct InstalledPrinters {
    QStringList names;
    int defaultIndex = -1;  ///< -1 when there is no default printer.
};
InstalledPrinters ListPrinters();

}  // namespace korvel
