/*
 * Prints label files through a line printer daemon started by the test and compares what arrives
 * with the file on disk. The fixture's constructor prepares the job and asks for an auto-rolled
 * print; PrintTo then runs CreateLabels with a LabelPrinter as its print callback. Prompts must be
 * expected before that call, because they appear during it.
 */
#include "core/context.h"
#include "kit/line_printer_daemon.h"
#include "label_test.h"
#include "labels/label_printer.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

class LabelPrintingTest : public LabelTest {
protected:
    LabelPrintingTest() {
        settings.WriteBool("Settings", "PrintLPR", true);
        settings.WriteString("Settings", "ZebraIP", "127.0.0.1");
        ports.list = [] { return InstalledPrinters{}; };
        AddBranchline("L1", "5-0");
        AddBranchline("L2", "4-0");
        AddWeld("W", "8-0", {"2-0"});
        options.showFile = false;
        options.printerOutput = true;
        report.autoRoll = true;
    }

    /// The labels go to the daemon's port, which only a test knows.
    void PrintTo(const LinePrinterDaemon& daemon, bool fails = false) {
        // Only the port number is captured, by value, so the function holds no reference to a
        // daemon that a test destroys before starting the next.
        ports.sendLpd = [port = daemon.port](LpdJob job) {
            job.port = port;
            job.patienceMs = 5000;
            SendLpdJob(job);
        };
        const LabelPrinter printer(context, ports);
        job.Execute("UPDATE Line SET OldID=ID");
        DepthReminders reminders(report);
        prompts.Expect("has been created");
        if (fails)
            prompts.Expect("has been kept");
        CreateLabels(db, job, options, reminders, [&](const QString& file) { printer.PrintLabelFile(file); });
    }

    PrinterPorts ports;
};

TEST_F(LabelPrintingTest, TheReversedFileArrivesUnchangedAtARealPrinter) {
    const LinePrinterDaemon daemon;
    if (!daemon.Started())
        GTEST_SKIP() << "No line printer daemon could be started here. " << daemon.Log().toStdString();
    PrintTo(daemon);
    const QByteArray reversed = ReadFileBytes(folder.Path("Mill_Reverse.LBL"));
    // An empty file would equal an empty printout, so the reversal is confirmed before the bytes
    // are compared.
    ASSERT_TRUE(reversed.contains("^POI"));
    EXPECT_EQ(daemon.Printed(reversed.size()), reversed);
}

TEST_F(LabelPrintingTest, APrinterThatIsDownOrRefusesIsToldAndTheFileKept) {
    for (const auto jobs : {LinePrinterDaemon::Jobs::Refused, LinePrinterDaemon::Jobs::Accepted}) {
        LinePrinterDaemon daemon(jobs);
        if (!daemon.Started())
            GTEST_SKIP() << "No line printer daemon could be started here. " << daemon.Log().toStdString();
        // Stopping an accepting daemon leaves its port with no listener, while the refusing one
        // stays up and turns the job down.
        if (jobs == LinePrinterDaemon::Jobs::Accepted)
            daemon.Stop();
        PrintTo(daemon, true);
        EXPECT_TRUE(FileExists(folder.Path("Mill_Reverse.LBL")));
        EXPECT_TRUE(daemon.Printed(0).isEmpty());
    }
}

}  // namespace
}  // namespace korvel
