/*
 * Runs the update check against a local HTTPS server and looks at what it leaves behind. The tests
 * put a version list and downloads into the server's folder, under names that begin with GET_, and
 * queue the expected prompts before the call that raises them. Then they read the program's
 * folder, the list of started programs and the version in the context. The first test needs no
 * server, as it hands version numbers straight to FindProgramUpdate.
 */
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "kit/secure_server.h"
#include "kit/shop.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "mainwindow/update/version_check.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

TEST(UpdateOfferTest, ChoosesTheSetupForTheBuild) {
    // Without an update, value_or puts in a default ProgramUpdate, so an empty ending below means
    // that nothing is offered.
    const auto setup = [](VersionList offered, InstalledVersion installed, bool jobsOpen = false) {
        return FindProgramUpdate(offered, installed, jobsOpen).value_or(ProgramUpdate{}).fileEnding;
    };
    EXPECT_EQ(setup({.program = 50313}, {50312}), "Setup.EXE");
    EXPECT_EQ(setup({.program = 50312}, {50312}), "");
    // The program number is the same, but external files 2 against the installed 1 are enough for
    // a whole setup.
    EXPECT_EQ(setup({.program = 50312, .externalFiles = 2}, {50312, false, 1}), "Setup.EXE");
    // With jobs open the list's own number for that case counts too: 50313 is newer than 50312,
    // yet nothing is offered while jobsOpen says 60000.
    EXPECT_EQ(setup({.program = 50313, .jobsOpen = 60000}, {50312}, true), "");
    // A beta number has two more digits. 5031204 begins with 50312, so the finished 50312 replaces
    // it, but the beta 5031205 on the next line goes before the finished one.
    EXPECT_EQ(setup({.program = 50312}, {5031204, true}), "Update.EXE");
    EXPECT_EQ(setup({.program = 50312, .beta = 5031205}, {5031204, true}), "BetaSetup.EXE");
}

class UpdateTest : public ShopTest {
protected:
    UpdateTest() {
        // Matches 50312 in the version list, two digits to a part after the first; 50313 is shown
        // in the prompts as 5.3.13.
        context.program.programVersion = "5.3.12";
        context.site.updateHost = server.Address();
        server.BeTrustedBy(settings);
    }

    void Offer(int program, int data) {
        server.folder.Write("GET_Versions.txt",
                            QString("[ZipVersion]\r\nKorvel=%1\r\nKorvelData=%2\r\n[Size]\r\nKorvel=50,000\r\n")
                                .arg(program)
                                .arg(data)
                                .toLatin1());
    }
    // Packs a copy of the material file with its AdminVersion changed, plus one more entry whose
    // name the caller may choose.
    void ServeCatalogue(int version, const QString& otherEntry = "Notes.txt") {
        const QString copy = server.folder.Path("Matl.mdb");
        CopyDatabase(folder.Path("Matl.mdb"), copy);
        // The temporary Connection is closed at the end of this statement, before the script packs
        // the file.
        Connection(copy).Execute("UPDATE System SET AdminVersion = ?", {version});
        const char* script =
            "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
            " z.write(sys.argv[2], 'Matl.mdb'); z.writestr(sys.argv[3], 'text')";
        RunProcess({"python3", {"-c", script, server.folder.Local("GET_HalvMatl.zip"), LocalPath(copy), otherEntry}});
    }

    // The order matters: check is built from desk, and the constructor's body already uses server.
    SecureServer server{SecureServer::Kind::Https};
    JobDesk desk{db};
    VersionCheck check{desk};
};

TEST_F(UpdateTest, TheCatalogueIsReplacedOnlyByAVerifiedOne) {
    const int installed = context.program.matlAdminVersion;
    Offer(50312, 900000);
    // The first archive holds 899999 where the list promised 900000; the second has the right
    // version but an entry that climbs out of the folder.
    for (const auto& [version, entry] : {std::pair{899999, "Notes.txt"}, {900000, "../Escaped.txt"}}) {
        ServeCatalogue(version, entry);
        prompts.Expect("Download failed").Expect("Data Version 900000 is available", Answer::No);
        EXPECT_TRUE(check.CheckForUpdates());
        EXPECT_EQ(context.program.matlAdminVersion, installed);
        EXPECT_TRUE(db.Files().matl && !folder.Has("Notes.txt") && !folder.Has("..\\Escaped.txt"));
    }
    // With the promised version and a plain second entry, the catalogue is replaced and no prompt
    // is queued.
    ServeCatalogue(900000);
    EXPECT_TRUE(check.CheckForUpdates());
    EXPECT_EQ(context.program.matlAdminVersion, 900000);
}

TEST_F(UpdateTest, AnUntrustedHostCostsNoCatalogue) {
    Offer(50312, 900000);
    // Takes away what BeTrustedBy stored in the settings, so the same server is no longer
    // accepted.
    settings.EraseSection("Internet Settings");
    prompts.Expect("replace your material file", Answer::Yes).Expect("Unable to determine", Answer::No);
    check.InstallOfficialMaterial();
    EXPECT_TRUE(db.Files().matl && folder.Has("Matl.mdb"));
    // The check by timer fails too, but no prompt is queued for it; it only sets the next try to
    // 120 minutes.
    EXPECT_TRUE(check.CheckForUpdates(CheckReason::Timer));
    EXPECT_EQ(check.MinutesToNextCheck(), 120);
}

TEST_F(UpdateTest, OnlyAWholeSetupIsHandedToTheUpdater) {
    Offer(50313, 900000);
    folder.Write("Updater.exe", "program");
    for (const char* fault : {"CUT", "OPEN"}) {
        server.folder.Write("GET_KorvelSetup.EXE", fault + QByteArray(40000, 'x'));
        prompts.Expect("Application Version 5.3.13 is available", Answer::No);
        EXPECT_TRUE(check.CheckForUpdates()) << fault;
        EXPECT_TRUE(launcher.started.empty() && !folder.Has("InstallTemp.exe"));
    }

    // The faulty first file is still there, so the whole one is found under the second name. Its
    // 50000 bytes are the size that Offer lists.
    server.folder.Write("GET_KorvelSetup_Alt.EXE", QByteArray(50000, 'x'));
    EXPECT_FALSE(check.CheckForUpdates());
    ASSERT_EQ(launcher.started.size(), 1);
    // Only Updater.exe was written, so the updater is started under another name than its own.
    EXPECT_EQ(launcher.started[0].program, folder.Path("UpdaterRun.exe"));
    // value(2) gives an empty text if there are fewer arguments, so a short list fails the
    // comparison instead of reading past its end.
    EXPECT_EQ(launcher.started[0].arguments.value(2), folder.Local("InstallTemp.exe"));
    EXPECT_THAT(progress.statuses, testing::IsSupersetOf({"Checking update file . .", "Executing update file . ."}));
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::Close));
}

TEST_F(UpdateTest, TheInitialFilesAreUnpackedBesideTheProgramAndTheArchiveGoes) {
    // An answer of 209 bytes stands in for an error page that came instead of the archive.
    server.folder.Write("GET_KorvelInit.zip", "Not Found" + QByteArray(200, ' '));
    prompts.Expect("FileSize too small").Expect("Init files could not be installed into folder:", Answer::No);
    EXPECT_FALSE(check.InstallInitFiles());
    EXPECT_FALSE(folder.Has("KorvelInit.zip") || context.flags.terminateDue);

    const char* script =
        "import sys, os, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        " z.writestr('Init/Start.txt', 'start'); z.writestr('Padding.bin', os.urandom(20000))";
    // The 20000 random bytes keep the archive far above the size that was refused before.
    RunProcess({"python3", {"-c", script, server.folder.Local("GET_KorvelInit.zip")}});
    EXPECT_TRUE(check.InstallInitFiles());
    EXPECT_EQ(folder.Read("Init\\Start.txt"), "start");
    EXPECT_TRUE(context.flags.initFilesDownloaded && !folder.Has("KorvelInit.zip"));
}

TEST_F(UpdateTest, TheVersionCheckerTakesOverWhenItIsInstalledAndTheAlternateHostStandsIn) {
    // The server's address moves to the alternate host, and the first host becomes a local port
    // where no answer is expected.
    context.site.alternateUpdateHost = std::exchange(context.site.updateHost, "127.0.0.1:1");
    Offer(50313, 0);
    folder.Write("HalvVersion.exe");
    prompts.Expect("Version 5.3.13 is available", Answer::Yes);
    check.CheckForUpdates();
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].arguments, QStringList{"Korvel"});
}

}  // namespace
}  // namespace korvel
