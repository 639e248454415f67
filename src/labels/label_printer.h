// The user's label printer: one on the network, reached by LPR, or one that is installed on this computer.
#pragma once

#include "platform/net/lpd.h"
#include "platform/net/raw_printer.h"
#include "tessellib/label_printer.h"

namespace korvel {

struct Context;

/// The ways to the printers. Tests put their own in.
struct PrinterPorts {
    std::function<InstalledPrinters()> list = ListPrinters;
    std::function<std::unique_ptr<RawPrinter>(const QString& name)> openRaw = OpenRawPrinter;
    EchoSender echo = SendEcho;
    std::function<void(const LpdJob&)> sendLpd = SendLpdJob;
};

/// Every failure is told to the user.
class LabelPrinter {
public:
    LabelPrinter(const Context& context, PrinterPorts ports);

    /// Gets the status bar's lines, and an empty one at the end.
    std::function<void(const QString&)> showStatus = [](const QString&) {};
    /// Asked when labels are to go to a printer of this computer and the user has chosen none yet; true once one is
    /// chosen. The default printer is never taken for them: it is the office's, and would print pages of codes.
    std::function<bool()> askForPrinter = [] { return false; };

    bool UsesLpr() const { return printLpr_; }
    bool UsesAlternate() const { return zebraIP2Selected_; }
    QString Caption() const;
    QString AlternateCaption() const;
    const QStringList& InstalledNames() const { return installed_.names; }
    /// -1 when none is chosen, or the chosen one is gone.
    int InstalledIndex() const;
    void WarnIfNoPrinter() const;

    void UseLpr(bool on);
    void UseAlternate(bool on);
    void AskAddress();
    void AskAlternateAddress();
    void UseInstalled(int index);
    void StoreSettings() const;

    void PrintLabelFile(const QString& path) const;

private:
    void VerifyPrinterIP();
    void CheckConnection(const QString& address) const;
    void AskForAddress(const QString& caption, QString& address) const;
    QString Ping(const QString& address) const;
    void PrintLPRFile(const QString& path, const QString& address) const;
    void PrintToInstalled(const QString& path) const;

    const Context& context_;
    const PrinterPorts ports_;
    const InstalledPrinters installed_;
    bool printLpr_;
    bool zebraIP2Selected_;
    QString zebraIP_;
    QString zebraIP2_;
    int printerIndex_;  ///< Below 0 while none is chosen.
};

}  // namespace korvel
