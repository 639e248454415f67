/*
 * Checks what applying the current customer does to the shared context, and how the start of the
 * program reads its arguments, install markers, network name, screen scale and identifier. The
 * customer tests insert rows straight into Cust, call ApplyCurrentCustomer through one helper,
 * then read the context or the table back. The startup tests need no desk and call the free
 * functions on a bare Installation. In both groups the boxes and inputs that a call will raise are
 * queued on prompts before that call, and state set by one call carries over to the next within a
 * test.
 */
#include "core/current_customer.h"

#include <gmock/gmock.h>

#include "core/current_job.h"
#include "core/listing_options.h"
#include "core/locate_job_file.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/requests/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "data/open/open_databases.h"
#include "data/ordering/orderings.h"
#include "kit/printers.h"
#include "kit/shop.h"
#include "mainwindow/customers/current_customer_settings.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "mainwindow/options/identifier.h"
#include "mainwindow/options/option_commands.h"
#include "mainwindow/startup/startup_steps.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

class CurrentCustomerTest : public ShopTest {
protected:
    CurrentCustomerTest() { desk.list.Open(); }

    void AddCustomer(const QString& columns, const Params& values) {
        // One question mark stands outside the repeat, so three values give "?, ?, ?". The values
        // must not be empty, and columns must name as many columns as there are values.
        Files().Execute(
            "INSERT INTO Cust (" + columns + ") VALUES (?" + QString(", ?").repeated(values.size() - 1) + ")", values);
        // The new row is taken to be the one with the highest CustID. Making it current lets the
        // next Apply work on it.
        context.customer.currentCustID = Files().Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    }
    QString Apply() {
        // The callback only counts its calls, so a test can tell how often applying the customer
        // reported an edit.
        return ApplyCurrentCustomer(
            desk, [this] { ++edits; }, false);
    }
    Connection& Files() { return *db.Files().files; }

    JobDesk desk{db};
    int edits = 0;
};

TEST_F(CurrentCustomerTest, MakesAFirstCustomerOnceAndFallsBackToIt) {
    EXPECT_EQ(Apply(), "Your Company Name");
    // Keeps the id of the customer just made and puts in one that no row has, so the second Apply
    // must find its way back to the existing customer.
    const int custID = std::exchange(context.customer.currentCustID, 999);
    Apply();
    EXPECT_EQ(context.customer.currentCustID, custID);
    // One edit over both calls: falling back to an existing customer does not make a second one.
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Files().Scalar("SELECT ShipVia FROM Cust").ToText(), "Best Way");
}

TEST_F(CurrentCustomerTest, StoresANameAsItsFirstPlainLine) {
    // In the rich text, \'fc is the letter ü, the escaped braces are plain characters, and \par
    // ends the first line, so "2nd" is dropped. The second value is plain text with blanks around
    // its first line.
    AddCustomer(
        "Name, CustomerName",
        {R"({\rtf1\ansi{\fonttbl{\f0\fnil Arial;}}{\*\generator x;}\pard\f0\fs16 M\'fcller \{Fire\}\par 2nd\par})",
         " Acme \r\nAttn: Pat"});
    EXPECT_EQ(Apply(), "Müller {Fire}");
    // Reads the table, not the return value: both columns are rewritten in their plain form, with
    // the blanks round "Acme" gone.
    EXPECT_EQ(Files().Scalar("SELECT Name + '|' + CustomerName FROM Cust").ToText(), "Müller {Fire}|Acme");
}

TEST_F(CurrentCustomerTest, TakesTheCustomersFolderWarehouseAndTranslationFile) {
    AddCustomer("Name, Warehouse, SetAddFolder, AddFolder, HTJfile",
                {"Acme", "2610", true, folder.Path("Acme"), "Own"});
    // Own.htj does not exist yet, so the user is told and the general file is used instead.
    prompts.Expect("The Customer specific HTJ file");
    Apply();
    EXPECT_EQ(context.folders.htjFileName, "Korvel.htj");

    folder.Write("Own.htj");
    Apply();
    EXPECT_EQ(context.folders.htjFileName, "Own.HTJ");
    // The row holds the folder without a closing backslash; the context gets it with one, ready
    // for a file name to be appended.
    EXPECT_EQ(context.folders.jobsFolder, folder.Path("Acme\\"));
    EXPECT_EQ(context.job.currentWarehouse, "2610");
}

TEST_F(CurrentCustomerTest, OnlyShopStaffGetTheCustomersOptionsAndTheInboxNoDefaults) {
    QStringList applied;
    context.windows.Provide<ApplyOptionsFile>([&](const ApplyOptionsFile& file) { applied << file.path; });
    const QString acme = folder.Path("Opts\\Acme.OPT");
    AddCustomer("Name, UseOptions, OptFile", {"Acme", true, acme});
    // The defaults name an options file too, so the unchanged count for the InBox customer below
    // shows that this one was not applied in its place.
    db.Defaults().useOptFile = true;
    db.Defaults().optFile = "Usual.OPT";
    prompts.Expect("INVALID OPTIONS FILE");
    Apply();
    EXPECT_TRUE(applied.isEmpty());

    // Same customer, same row: only the role differs, and now the customer's file is applied and
    // its folder remembered.
    context.roles.managerMode = true;
    Apply();
    EXPECT_EQ(applied, QStringList{acme});
    EXPECT_EQ(context.folders.optFolder, folder.Path("Opts\\"));

    // The manager role is still on here, so it is the customer InBox alone that keeps the count at
    // one.
    AddCustomer("Name", {"InBox"});
    Apply();
    EXPECT_EQ(applied.size(), 1);
}

struct StartupTest : testing::Test, Installation {
    StartupTest() : Installation(Files::None) {}
};

TEST_F(StartupTest, FindsTheJobOnTheCommandLine) {
    // Arguments are joined with blanks and a backtick becomes a blank, so "Mill`" and "2.job" end
    // up two blanks apart. A switch with a slash gives no path, and words up to ParamBeforeJob are
    // not part of it.
    const std::pair<QStringList, QString> cases[] = {
        {{}, ""},
        {{"/verysilent"}, ""},
        {{"C:\\Jobs\\Old", "Mill`", "2.job"}, "C:\\Jobs\\Old Mill  2.job"},
        {{"REZURECK", "77", "ID-1", "ParamBeforeJob", "C:\\Jobs\\Old", "Mill.job"}, "C:\\Jobs\\Old Mill.job"},
    };
    for (const auto& [arguments, path] : cases)
        EXPECT_EQ(ReadCommandLine(context, arguments).jobPath, path);
    // Set by the last case; the context is shared by the whole loop.
    EXPECT_TRUE(context.flags.rezUreCheckMode);

    prompts.Expect("Korvel version is out of date");
    EXPECT_FALSE(PrepareMainWindow(context, {"REZURECK", "77", "ID-1", "C:\\Jobs\\Mill.job"}));
    EXPECT_TRUE(context.flags.startupAbandoned);
}

TEST_F(StartupTest, TheSchedulerNamesTheSectionAndTheJob) {
    context.flags.bundlingMode = true;
    // The keyword is what follows "BUNDLING_" in the first argument. The peer stays text, while 9
    // and 3 arrive as numbers, and the path begins after ParamBeforeJob.
    const StartRequest request =
        ReadCommandLine(context, {"BUNDLING_WELD", "4711", "20", "9", "3", "ParamBeforeJob", "C:\\Jobs\\Mill.job"});
    EXPECT_EQ(request.bundlingKeyword, "WELD");
    EXPECT_EQ(request.schedulerPeer, "4711");
    EXPECT_EQ(request.schedulerKey, 9);
    EXPECT_EQ(request.sectionId, 3);
    EXPECT_EQ(request.jobPath, "C:\\Jobs\\Mill.job");
}

TEST_F(StartupTest, ReportsAnInstallationThatBrokeOffOnce) {
    folder.Write("aaFirstInstallFile.txt");
    folder.Write("zzLastInstallFile.txt");
    CheckInstallation(context);
    // Only the first marker is written again. That counts as broken off because the check before
    // it did away with both, and the last call stays silent because the report used this one up.
    folder.Write("aaFirstInstallFile.txt");
    prompts.Expect("Installation Problem");
    CheckInstallation(context);
    CheckInstallation(context);
}

TEST_F(StartupTest, LearnsTheNetworkNameFromAJobFoundOnAShare) {
    const ScratchFolder share;
    share.Write("Jobs\\Smith\\A.job");
    const MappedPaths network({{"\\\\SRV\\Data", share.Local()}});
    prompts.ExpectFile("Locate: A.job", "\\\\SRV\\Data\\Jobs\\Smith\\A.job").ExpectFile("Locate: B.job", std::nullopt);
    LocateJobFile(context, "J:\\Jobs\\Smith\\A.job");
    LocateJobFile(context, "J:\\Jobs\\Other\\B.job");
    EXPECT_EQ(context.preferences.networkName, "\\\\SRV\\Data\\");
    EXPECT_EQ(prompts.fileBoxes.back().path, "\\\\SRV\\Data\\Jobs\\Other\\");
}

TEST_F(StartupTest, KeepsTheScaleAndTheIdentifierWhenAnAnswerIsOfNoUse) {
    // Three clicks ask twice: the first takes 50, the second switches off, the third asks again.
    // "abc" reads as 0 and is refused, leaving 50 in force.
    prompts.ExpectInput("Enter DPI:", "50").ExpectInput("Enter DPI:", "abc").Expect("Value of 0 not accepted");
    for (int click = 0; click < 3; ++click)
        ToggleScaleScreens(context);
    EXPECT_EQ(ScaleScreensCaption(context), "Scale Screens (50%)");
    // Each second click switches it on again and asks; the bounds themselves are allowed.
    prompts.ExpectInput("Enter DPI:", "500")
        .ExpectInput("Enter DPI:", "501")
        .Expect("Value of 501 not accepted")
        .ExpectInput("Enter DPI:", "49")
        .Expect("Value of 49 not accepted")
        .ExpectInput("Enter DPI:", "125 %");
    for (int click = 0; click < 8; ++click)
        ToggleScaleScreens(context);
    EXPECT_EQ(ScaleScreensCaption(context), "Scale Screens (125%)");

    // The first answer is stored without its blanks; the second is nothing but blanks and leaves
    // the name alone.
    prompts.ExpectInput("Identifier Name", " Dallas ").ExpectInput("Identifier Name", "  ");
    AskIdentifierText(context);
    AskIdentifierText(context);
    EXPECT_EQ(ReadIdentifier(context).caption, "Dallas");

    // Everybody on the data folder shares the file, so one that cannot be written stays as it was.
    {
        // Every write from the first one on fails while this object lives; the block ends the
        // faults before the identifier is read back.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        prompts.ExpectInput("Identifier Name", "Austin")
            .Expect("IDname.ini\r\nwas not able to be successfully created.");
        AskIdentifierText(context);
    }
    EXPECT_EQ(ReadIdentifier(context).caption, "Dallas");
}

}  // namespace
}  // namespace korvel
