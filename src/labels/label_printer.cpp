/*
 * Sends label files to a printer, either over the network by LPR or raw to a printer installed on
 * this computer, and keeps the user's choice between them. The constructor loads that choice from
 * the settings and lists the installed printers once. The Use and Ask methods change it, and those
 * that touch a network address end in VerifyPrinterIP, which may ask for an address, switch LPR
 * off or ping the printer. PrintLabelFile then takes one of two routes by the same flags. Except
 * for the installed printer's index, choices reach the settings only through StoreSettings.
 */
#include "labels/label_printer.h"

#include "core/context.h"
#include "core/options/option_table.h"
#include "core/report_options.h"
#include "platform/net/host_address.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Compared with the text that Ping returns, so it must match it exactly; any other text counts as
// a failure and is shown to the user as the reason.
constexpr char kPingAnswered[] = "Success";
constexpr char kConnected[] = "IP connection successful";

void TellNoAddress(Prompts& prompts) {
    ShowInfo(prompts, "Can not print via LPR without assigned IP address of the Label Printer",
             "Zebra IP not assigned");
}

}  // namespace

// The list is called through ports_, not the parameter, which has been moved from by then. This
// relies on ports_ being declared before installed_.
LabelPrinter::LabelPrinter(const Context& context, PrinterPorts ports)
    : context_(context),
      ports_(std::move(ports)),
      installed_(ports_.list()),
      printLpr_(context.settings.ReadBool(kSettingsSection, "PrintLPR")),
      zebraIP2Selected_(context.settings.ReadBool(kSettingsSection, "ZebraIP2Selected")),
      zebraIP_(context.settings.ReadString(kSettingsSection, "ZebraIP").trimmed()),
      zebraIP2_(context.settings.ReadString(kSettingsSection, "ZebraIP2").trimmed()),
      printerIndex_(context.settings.ReadInteger(kSettingsSection, "LabelPrinterIndex", -1)) {
    // An address kept under the "Labels" section serves when the usual section has none.
    if (zebraIP_.isEmpty())
        zebraIP_ = context.settings.ReadString("Labels", "ZebraIP").trimmed();
}

// The installed printer's index is missing here because UseInstalled writes it at once.
void LabelPrinter::StoreSettings() const {
    Settings& settings = context_.settings;
    settings.WriteBool(kSettingsSection, "PrintLPR", printLpr_);
    settings.WriteString(kSettingsSection, "ZebraIP", zebraIP_);
    settings.WriteString(kSettingsSection, "ZebraIP2", zebraIP2_);
    settings.WriteBool(kSettingsSection, "ZebraIP2Selected", zebraIP2Selected_);
}

// A saved index can outlive its printer: 4 with three names gives -1, and a stored -1 passes
// through unchanged.
int LabelPrinter::InstalledIndex() const {
    return printerIndex_ < installed_.names.size() ? printerIndex_ : -1;
}

QString LabelPrinter::Caption() const {
    return "  Label Printer (" + (printLpr_ ? zebraIP_ : LabelPrinterShown(installed_, printerIndex_)) + ")";
}

QString LabelPrinter::AlternateCaption() const {
    return "Printer 2 (" + (zebraIP2_.isEmpty() ? "Right Click" : zebraIP2_) + ")";
}

void LabelPrinter::WarnIfNoPrinter() const {
    // None chosen is no fault: the user is asked when the labels are printed.
    if (!printLpr_ && (installed_.names.isEmpty() || printerIndex_ >= installed_.names.size()))
        ShowInfo(context_.prompts,
                 "Check that you have at least one printer installed\r\n"
                 "(or untick \"Output to Printer\" to make the label file alone).",
                 "Printer error");
}

void LabelPrinter::UseInstalled(int index) {
    context_.report.labelPrinterIndex = printerIndex_ = index;
    context_.settings.WriteInteger(kSettingsSection, "LabelPrinterIndex", index);
}

// Turning LPR on may not last: if the user leaves the address empty, VerifyPrinterIP turns it off
// again, so read UsesLpr afterwards.
void LabelPrinter::UseLpr(bool on) {
    printLpr_ = on;
    if (on && zebraIP_.isEmpty())
        AskAddress();
}

void LabelPrinter::UseAlternate(bool on) {
    zebraIP2Selected_ = on;
    VerifyPrinterIP();
}

void LabelPrinter::AskAddress() {
    AskForAddress("Zebra Label Printer", zebraIP_);
    VerifyPrinterIP();
}

void LabelPrinter::AskAlternateAddress() {
    AskForAddress("Zebra Label Alternate Printer", zebraIP2_);
    // Clearing the second address also deselects it, but typing one does not select it.
    zebraIP2Selected_ &= !zebraIP2_.isEmpty();
    VerifyPrinterIP();
}

void LabelPrinter::AskForAddress(const QString& caption, QString& address) const {
    // Cancelling keeps the old address, and an empty entry clears it. An entry that is neither an
    // address nor a host name is reported and the old one stays.
    const QString typed =
        context_.prompts.Input({caption, "IP address of Label Printer", address}).value_or(address).trimmed();
    if (typed.isEmpty() || IsHostAddress(typed))
        address = typed;
    else
        ShowInfo(context_.prompts, '"' + typed + "\" is not an IP address or a host name.", caption);
}

// Relies on the flags being set already, and may change them.
void LabelPrinter::VerifyPrinterIP() {
    if (printLpr_ && zebraIP2Selected_ && zebraIP2_.isEmpty()) {
        AskForAddress("Zebra Label Printer 2", zebraIP2_);
        zebraIP2Selected_ = !zebraIP2_.isEmpty();
        if (!zebraIP2Selected_)
            TellNoAddress(context_.prompts);
    } else if (zebraIP_.isEmpty()) {
        printLpr_ = false;
        TellNoAddress(context_.prompts);
    } else {
        CheckConnection(zebraIP2Selected_ && !zebraIP2_.isEmpty() ? zebraIP2_ : zebraIP_);
    }
}

QString LabelPrinter::Ping(const QString& address) const {
    return PingHost(address, 3, 32, showStatus, ports_.echo);
}

void LabelPrinter::CheckConnection(const QString& address) const {
    // Clears the status bar on both ways out, the early return included.
    const Finally done([this] { showStatus({}); });
    const QString status = Ping(address);
    if (status != kPingAnswered) {
        // A failed ping only informs; the address and the choice of printer stay as they were.
        ShowInfo(context_.prompts, "Communication with the printer " + address + " could not be verified:\r\n" + status,
                 "Ping unsuccessful");
        return;
    }
    showStatus(kConnected);
    TimedMessageSeconds(context_.prompts, kConnected, "Printer connection established", 3);
}

void LabelPrinter::PrintLabelFile(const QString& path) const {
    if (printLpr_)
        PrintLPRFile(path, zebraIP2Selected_ ? zebraIP2_ : zebraIP_);
    else
        PrintToInstalled(path);
}

void LabelPrinter::PrintLPRFile(const QString& path, const QString& address) const {
    // Checked again here because an address read from the settings was only trimmed, never
    // validated.
    if (!IsHostAddress(address))
        return TellNoAddress(context_.prompts);
    const Finally done([this] { showStatus({}); });
    // Some networks let no ping through.
    if (const QString status = Ping(address);
        status != kPingAnswered &&
        MessageBoxTop(context_.prompts,
                      "Ping to printer at " + address + " was unsuccessful.\r\n(" + status + ")\r\n\r\nTry anyway?",
                      "Possible Network Error", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
        return;

    showStatus("Printing: " + ShownPath(path));
    const QString name = ExtractNamePart(path);
    // Reading the file is inside the try as well, so an Error from it gets the same message as a
    // failed transfer.
    try {
        ports_.sendLpd({.host = address, .queue = "queue", .name = name, .data = ReadFileBytes(path)});
    } catch (const Error& error) {
        ShowInfo(context_.prompts,
                 "The labels could not be printed.\r\n" + MessageOf(error) + "\r\n\r\n" + name +
                     " has been kept, and can be sent again with Print LBL.",
                 "Printing failed");
    }
}

void LabelPrinter::PrintToInstalled(const QString& path) const {
    try {
        // If the chosen printer is gone, the default one would only turn out pages of codes.
        if (printerIndex_ < 0 && !installed_.names.isEmpty() && !askForPrinter())
            return;
        // Looked up again because askForPrinter may have changed the choice. An empty list or an
        // outdated index also ends here, and the throw leads to the message below.
        if (InstalledIndex() < 0)
            throw TransferError("No printer is chosen");
        // The opened printer is a temporary that lives until PrintFileRaw returns, and is released
        // straight after.
        PrintFileRaw(context_, *ports_.openRaw(installed_.names[InstalledIndex()]), path);
    } catch (const Error&) {
        ShowInfo(context_.prompts, "Label printer not available", "Select Label Printer in upper left corner");
    }
}

}  // namespace korvel
