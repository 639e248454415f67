/*
 * Runs the opening of the working databases against real files in a scratch folder. A typical test
 * alters or spoils one file with Change or folder.Write, queues the prompts it foresees with
 * prompts.Expect, then calls Start or a single opening step. It then checks the returned flag, the
 * messages shown, and what the files and settings hold. Expectations have to be queued before the
 * call that raises the prompt. The db, context, folder and prompts objects are shared by the steps
 * of a test, so later steps build on what earlier ones left.
 */
#include "core/outside_databases.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/catalogue/branches.h"
#include "data/open/install_files.h"
#include "data/open/job_template.h"
#include "data/open/listing_defaults.h"
#include "data/open/locations.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/open/own_file.h"
#include "data/open/repair.h"
#include "kit/failing_writes.h"
#include "kit/scratch_folder.h"
#include "platform/db/access_file.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "starting.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

class Opening : public Starting {
protected:
    // Makes the folder first, then returns its path with a closing backslash, the form in which
    // the tests assign paths to context.folders.
    QString Subfolder(const QString& name) {
        MakeFolder(folder.Path(name));
        return folder.Path(name + '\\');
    }
};

TEST_F(Opening, AFirstStartMakesEveryWorkingFileAndReadsTheSettings) {
    // Prepares what the checks below rely on: the warehouse renamed to CONT must be missing from
    // the Locations list, while the blank EndOpGroup and the null MechTeeKind must be read as "20"
    // and "Mech Tee".
    Change("Matl.mdb", R"(UPDATE Branches SET Warehouse = "CONT" WHERE Warehouse = "2640";
                          UPDATE System SET EndOpGroup = " ", MechTeeKind = Null)");
    ASSERT_TRUE(Start());
    EXPECT_THAT(folder.Files(), IsSupersetOf({"Files.mdb", "ListDef.mdb", "TenKey.mdb", "Locations.mdb",
                                              "KorvelXLS.mdb", "Sorting.mdb", "RodITF.mdb"}));
    EXPECT_EQ(Read("Locations.mdb", "SELECT Warehouse FROM Branches ORDER BY SortOrder"), "2567 2610 2588 NNA");
    EXPECT_EQ(db.Branches().GetBrennicAccountName("NNA"), "NNA");

    const MaterialSettings& material = db.Material();
    EXPECT_EQ(material.noFittingAbbr, "NF");
    EXPECT_EQ(material.endOpGroup, "20");
    EXPECT_EQ(material.mechTeeKind, "Mech Tee");
    EXPECT_EQ(material.defaultWarehouse, "2567");
    // Compared with the file rather than with a literal, so different catalogue data does not
    // break the test.
    EXPECT_EQ(material.ductileKindPN, Read("Matl.mdb", "SELECT PNKind FROM Abbr WHERE Abbr = 'ED'"));
    EXPECT_EQ(QString::number(db.Files().jobTemplateUpdateVersion),
              Read("JobInit.mdb", "SELECT UpdateVersion FROM System"));
    EXPECT_FALSE(db.Files().tenKeyMatl.All().empty());
    EXPECT_FALSE(progress.IsShown());

    // Windows normally refuses to delete a file that is still open, so deleting them all shows
    // that CloseDatabases left no connection behind.
    CloseDatabases(db);
    for (const QString& name : folder.Files())
        EXPECT_TRUE(DeleteFile(folder.Path(name))) << name;
}

TEST_F(Opening, AnOutdatedCatalogueOffersADownloadAndOpensNothingElse) {
    Change("Matl.mdb", "UPDATE System SET DBVersion = 15199");
    prompts.Expect("automatic download", Answer::Yes);
    EXPECT_FALSE(Start());
    EXPECT_TRUE(context.flags.materialDownloadRequested);
    // The job list is among the files a full start creates, so its absence shows that the start
    // stopped at the catalogue.
    EXPECT_FALSE(folder.Has("Files.mdb"));

    // DBVersion 15199 brought the download offer. With 15200 that offer is no longer expected, and
    // the low AdminVersion is reported instead, with startupVersionCheck switched on.
    Change("Matl.mdb", "UPDATE System SET DBVersion = 15200, AdminVersion = 3390");
    context.flags.startupVersionCheck = true;
    prompts.Expect("Please run a complete update.");
    EXPECT_FALSE(Start());
    EXPECT_EQ(prompts.shown.back().caption, "OUTDATED Matl.mdb");
}

TEST_F(Opening, ACatalogueThatCannotBeUsedSaysWhy) {
    // The connection is a temporary that closes at the end of the statement, so the test holds
    // nothing open when the catalogue is opened next.
    const auto alter = [&](const char* sql) { Connection(folder.Path("Matl.mdb")).ExecuteNative(sql); };
    // A missing Pipe column is survivable: the user is warned and the main window is told to
    // close, yet the call still returns true. The missing Abbr column further down makes it return
    // false.
    alter("ALTER TABLE Pipe DROP COLUMN PipeCode_Cust");
    prompts.Expect("file is out of date");
    EXPECT_TRUE(OpenMaterialDatabase(db));
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::Close));

    alter("ALTER TABLE Abbr DROP COLUMN [Desc]");
    prompts.Expect("BAD Matl.mdb");
    EXPECT_FALSE(OpenMaterialDatabase(db));

    folder.Write("Matl.mdb", QByteArray(5000, 'x'));
    // Two prompts are queued because two calls follow, and each reports the unreadable file once.
    prompts.Expect("PROBLEM OPENING FILE").Expect("PROBLEM OPENING FILE");
    EXPECT_FALSE(OpenMaterialDatabase(db));
    EXPECT_FALSE(OpenMaterialConnection(db));
    // After the failed openings the admin version stands at 999999 instead of a number read from
    // the file.
    EXPECT_EQ(context.program.matlAdminVersion, 999999);
    // The shipped settings name no download site.
    EXPECT_THAT(prompts.shown.back().text.toStdString(), HasSubstr("\r\n\r\nReinstalling Korvel can replace"));

    DeleteFile(folder.Path("Matl.mdb"));
    prompts.Expect("Reinstallation required.");
    EXPECT_FALSE(OpenMaterialDatabase(db));
}

TEST_F(Opening, AWrongOrDamagedCatalogueIsNamedAtStartUp) {
    const QString path = folder.Path("Matl.mdb");
    const QByteArray sound = folder.Read("Matl.mdb");
    const auto overwritePageOf = [&](const char* condition) {
        // The condition is captured by value because it is a parameter of the outer lambda, which
        // has returned by the time the inner one runs. The other captures refer to locals of the
        // test, which live long enough.
        return [&, condition] {
            // SQLite keeps the first page of a table or index in rootpage, so overwriting that
            // page damages one object and leaves the file header intact.
            const int page =
                Connection(path).Scalar(QString("SELECT rootpage FROM sqlite_master WHERE ") + condition).ToInt();
            folder.Write("Matl.mdb", WithPageOverwritten(sound, page));
        };
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no such table: Branches", [&] { Connection(path).ExecuteNative("DROP TABLE Branches"); }},
        {"damaged", overwritePageOf("name = 'Branches'")},
        {"damaged", overwritePageOf("name = 'MatlByAbbr'")},
        {"not a material file", [&] { folder.Write("Matl.mdb", folder.Read("JobInit.mdb")); }},
    };
    for (const auto& [why, spoil] : cases) {
        // Each round starts from the sound bytes, otherwise the damage of one case would carry
        // over into the next.
        folder.Write("Matl.mdb", sound);
        spoil();
        prompts.Expect(ShownPath(path));
        EXPECT_FALSE(Start()) << why;
        prompts.Verify();
        // The queued expectation covers only the path; the reason has to stand in the same
        // message.
        EXPECT_TRUE(prompts.shown.back().text.contains(why)) << prompts.shown.back().text.toStdString();
    }
}

TEST_F(Opening, ACatalogueThatAnotherProgramHasLockedIsNotCalledDamaged) {
    Connection pricing(folder.Path("Matl.mdb"));
    // The exclusive transaction lasts until the connection goes out of scope at the end of the
    // test, so the catalogue stays locked during the call below.
    pricing.ExecuteNative("BEGIN EXCLUSIVE");
    prompts.Expect("FILE ALEADY IN USE");
    EXPECT_FALSE(OpenMaterialDatabase(db));
}

TEST_F(Opening, AShutdownRequestOpensNothingMore) {
    context.flags.terminateDue = true;
    // True here does not mean that the databases are open: with a shutdown due, the call succeeds
    // without creating the files.
    EXPECT_TRUE(OpenDatabases(db));
    EXPECT_FALSE(folder.Has("Files.mdb") || folder.Has("RodITF.mdb"));
}

TEST_F(Opening, TheFirstInstallStopsAtWhatItCannotMoveAndSaysWhat) {
    // Blocked is an ordinary file, so no folder can exist or be made beneath it.
    const QString blocked = folder.Write("Blocked", "a file, not a folder") + "\\Below\\";
    Folders& folders = context.folders;

    folders.dataFolder = blocked;
    prompts.Expect("Folder not available");
    EXPECT_FALSE(MoveInstallFiles(context));

    folders.dataFolder = Subfolder("Data");
    folder.Write("Data\\Matl.mdb", QByteArray(5000, 'x'));
    prompts.Expect("PROBLEM MOVING Matl.mdb");
    EXPECT_FALSE(MoveInstallFiles(context));
    // The move goes file by file and is not undone: FilesInit.mdb had already arrived when
    // Matl.mdb failed, and AbbrAltInit.mdb had not yet had its turn.
    EXPECT_TRUE(folder.Has("Data\\FilesInit.mdb"));
    EXPECT_FALSE(folder.Has("Data\\AbbrAltInit.mdb"));

    // Clears the previous obstacle, so that the next failure can come only from the user's folder.
    DeleteFile(folder.Path("Data\\Matl.mdb"));
    folders.userDataFolder = blocked;
    prompts.Expect("Folder lock problem");
    EXPECT_FALSE(MoveInstallFiles(context));
}

TEST_F(Opening, AnAccessFileIsConvertedOnlyWhenTheUserAgrees) {
    // The length is given because the text begins with a zero byte and would otherwise count as
    // empty: 4 leading bytes and 15 letters and spaces make 19. Zeros then pad it to 4096 bytes.
    const QByteArray access = QByteArray("\0\1\0\0Standard Jet DB", 19).leftJustified(4096, '\0');
    const QString job = folder.Write("Mill.job", access);
    prompts.Expect("Convert it now?", Answer::No);
    // Declining is reported by an exception, not by a return value, and the file must keep its
    // bytes.
    EXPECT_THROW(OpenOwnFile(prompts, job), ConversionDeclined);
    EXPECT_TRUE(folder.Read("Mill.job") == access);

    const QString samples = qEnvironmentVariable("KORVEL_ACCESS_SAMPLES");
    if (samples.isEmpty())
        GTEST_SKIP() << "KORVEL_ACCESS_SAMPLES names no folder of Access files";
    const QString catalogue = folder.Write("Matl.mdb", ReadFileBytes(samples + "/jet4-unicode.mdb"));
    // The sample is an Access file but no catalogue: once converted, the user is told why it cannot be used.
    prompts.Expect("Convert it now?", Answer::Yes).Expect("it has no Matl table");
    EXPECT_FALSE(OpenMaterialDatabase(db));
    EXPECT_FALSE(IsAccessFile(catalogue));
    // The conversion takes over the original name and keeps the Access file beside it with .access
    // added.
    EXPECT_TRUE(IsAccessFile(catalogue + ".access"));
}

TEST_F(Opening, AMissingTemplateIsReportedOnlyOnceTheDownloadWasTried) {
    DeleteFile(folder.Path("TenKeyInit.mdb"));
    // No prompt is queued here: the first failure is silent, and only initFilesDownloaded turns
    // the same failure into a message.
    EXPECT_FALSE(Start());
    EXPECT_FALSE(folder.Has("Locations.mdb"));
    context.flags.initFilesDownloaded = true;
    prompts.Expect("TenKeyInit.mdb\r\nPlease reinstall the application");
    EXPECT_FALSE(Start());
}

TEST_F(Opening, TheShopsCatalogueGivesWayOnlyToAHigherVersion) {
    context.folders.dataFolder = Subfolder("Data");
    context.folders.userDataFolder = Subfolder("User");
    ASSERT_TRUE(MoveInstallFiles(context) && Start());
    // Edits the copy in the data folder without raising its version, so the next move and start
    // have no reason to replace it.
    Change("Data\\Matl.mdb", "UPDATE System SET NoFittingAbbr = 'OURS'");
    ASSERT_TRUE(MoveInstallFiles(db) && Start());
    EXPECT_EQ(db.Material().noFittingAbbr, "OURS");

    // One step above the shop's copy is enough: the start brings in the installed catalogue, and
    // the shop's edit is lost.
    Change("Matl.mdb", "UPDATE System SET AdminVersion = AdminVersion + 1");
    ASSERT_TRUE(Start());
    EXPECT_EQ(db.Material().noFittingAbbr, "NF");
}

TEST_F(Opening, AVirtualInstallationEditsTheUsersCopyAndRaisesItsVersionOnce) {
    context.folders.virtualInstall = context.folders.sharedExe = true;
    context.folders.userDataFolder = Subfolder("User");
    Change("Matl.mdb", "UPDATE System SET AdminVersion = 4000");
    ASSERT_TRUE(MoveInstallFiles(context) && Start());
    // Without the admin role the call changes nothing, so the version stays at 4000.
    BumpMatlAdminVersion(db);
    EXPECT_EQ(context.program.matlAdminVersion, 4000);
    context.roles.adminMode = true;
    BumpMatlAdminVersion(db);
    // The second call must not count again: 4000 becomes 4001, not 4002, and only in UserMatl.mdb.
    BumpMatlAdminVersion(db);
    EXPECT_EQ(Read("User\\UserMatl.mdb", "SELECT AdminVersion FROM System"), "4001");
    EXPECT_EQ(Read("Matl.mdb", "SELECT AdminVersion FROM System"), "4000");

    // 4002 is above the user's 4001, so the installed catalogue wins at the next start.
    Change("Matl.mdb", "UPDATE System SET AdminVersion = 4002");
    ASSERT_TRUE(Start());
    EXPECT_EQ(context.program.matlAdminVersion, 4002);
}

TEST_F(Opening, AnEmptyJobListOffersTheOneInTheDataFolder) {
    ASSERT_TRUE(OpenFilesDatabase(db));
    db.Files().files->Execute("INSERT INTO File (Name) VALUES ('Mill')");
    context.folders.userDataFolder = Subfolder("User");
    // The order matters: after No the user's list is still empty, so the offer comes again and can
    // be accepted. After Yes it would hold Mill.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        prompts.Expect("There are 1 jobs", answer);
        // Both lists are one page long, and written within the same tick of the file system's clock.
        if (FileExists(folder.Path("User\\Files.mdb")))
            SetFileChangeTime(folder.Path("User\\Files.mdb"), GetFileChangeTime(folder.Path("Files.mdb")));
        ASSERT_TRUE(OpenFilesDatabase(db));
        EXPECT_EQ(Read("User\\Files.mdb", "SELECT Name FROM File"), answer == Answer::Yes ? "Mill" : "");
    }
}

TEST_F(Opening, AFileListThatIsLockedOrDamagedIsNotBlamedOnPermissions) {
    ASSERT_TRUE(OpenFilesDatabase(db));
    // Drops the test's own connection, so that the lock taken below is the only thing in the way.
    db.Files().files.reset();
    const QString list = folder.Path("Files.mdb");
    {
        // The inner scope ends this connection and its lock before the file is read and
        // overwritten below.
        Connection elsewhere(list);
        elsewhere.ExecuteNative("BEGIN EXCLUSIVE");
        prompts.Expect("locked by another user");
        EXPECT_FALSE(OpenFilesDatabase(db));
    }
    const QByteArray sound = folder.Read("Files.mdb");
    const int page = Connection(list).Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'FileByJobID'").ToInt();
    folder.Write("Files.mdb", WithPageOverwritten(sound, page));
    prompts.Expect("The database is damaged: " + ShownPath(list));
    EXPECT_FALSE(OpenFilesDatabase(db));
    // Without a database header the file counts as an unknown format, which is worded differently
    // from the damaged page above.
    folder.Write("Files.mdb", QByteArray(sound.size(), 'x'));
    prompts.Expect("Unrecognized database format: " + ShownPath(list));
    EXPECT_FALSE(OpenFilesDatabase(db));
    for (const MessageBox& box : prompts.shown)
        EXPECT_FALSE(box.text.contains("permission")) << box.text.toStdString();
}

TEST_F(Opening, EmptyListingDefaultsAreFilledInButAnOddKindIsLeftInTheFile) {
    // The template is altered before the first start because ListDef.mdb is made from it. Blank,
    // null and zero values are filled in within the file, and the path in OptFile is reduced to
    // its file name.
    Change("ListDefInit.mdb", R"(UPDATE System SET Kind = "Odd", Finish = " ", Endop = Null, MinOutletDist = 0,
                                                   OptFile = "C:\Old\Shop.OPT")");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Read("ListDef.mdb", "SELECT Kind, Finish, Endop, MinOutletDist FROM System"), "Odd|Black|TT|6");
    // The unknown kind is replaced only in memory; the query above still finds "Odd" in the file.
    EXPECT_EQ(db.Defaults().listDefKind, "Cast Iron");
    EXPECT_EQ(db.Defaults().minOutletDist, 6);
    EXPECT_EQ(db.Defaults().optFile, "Shop.OPT");
}

TEST_F(Opening, AJobTemplateThatGrowsOlderIsRefused) {
    ASSERT_TRUE(CheckJobTemplate(db));
    Change("JobInit.mdb", "UPDATE System SET UpdateVersion = 20000");
    EXPECT_TRUE(CheckJobInitExists(db));
    // Only one lower than the version just accepted, which is enough for a refusal.
    Change("JobInit.mdb", "UPDATE System SET UpdateVersion = 19999");
    prompts.Expect("Incorrect File: JobInit.mdb");
    EXPECT_FALSE(CheckJobInitExists(db));
    DeleteFile(folder.Path("JobInit.mdb"));
    prompts.Expect("Missing file problem");
    EXPECT_FALSE(CheckJobInitExists(db));
}

// Before the download the main window tries again quietly; after it, the start must not end without a word.
TEST_F(Opening, AJobTemplateThatCannotBeReadIsNamedOnceTheDownloadWasTried) {
    const QString path = folder.Path("JobInit.mdb");
    const QByteArray sound = folder.Read("JobInit.mdb");
    const auto damage = [&] { folder.Write("JobInit.mdb", QByteArray(sound.size(), 'x')); };
    damage();
    EXPECT_FALSE(Start());
    EXPECT_TRUE(prompts.shown.empty());

    // Declared outside the loop so that the lock outlasts the lambda that takes it. The locked
    // case comes last, as the next round would have to overwrite a locked file.
    std::optional<Connection> newJob;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"damaged", damage},
        {"locked",
         [&] {
             newJob.emplace(path);
             newJob->ExecuteNative("BEGIN EXCLUSIVE");
         }},
    };
    context.flags.initFilesDownloaded = true;
    for (const auto& [why, spoil] : cases) {
        folder.Write("JobInit.mdb", sound);
        spoil();
        prompts.Expect("Could not open " + ShownPath(path));
        EXPECT_FALSE(Start()) << why;
        prompts.Verify();
        EXPECT_EQ(prompts.shown.back().caption, "OPEN ERROR") << why;
    }
    // Releases the lock; the file underneath is sound, so the start now succeeds.
    newJob.reset();
    EXPECT_TRUE(Start());
}

TEST_F(Opening, MarksAJobThatIsNotOpen) {
    const QString job = folder.Write("Mill.job", folder.Read("JobInit.mdb"));
    Change("Mill.job", "UPDATE System SET PreviouslyOpened = True");
    context.program.matlAdminVersion = 4100;
    StampJobAdminVersion(context, job);
    // The prompts follow the order of the paths below: a good job, a missing one, and one that is
    // no database.
    prompts.Expect("JOB is now considered").Expect("Could not find job file.").Expect("Failed to set");
    for (const QString& path : {job, folder.Path("Gone.job"), folder.Write("Bad.job", "text")})
        SetUnopenedExternalJob(context, path);
    // The WHERE clause also tests the flag: had PreviouslyOpened stayed set, no row would come
    // back.
    EXPECT_EQ(Read("Mill.job", "SELECT AdminVersion, CreationApp FROM System WHERE NOT PreviouslyOpened"),
              "4100|External Application");
}

TEST_F(Opening, ARepairThatFailsLeavesTheBytesAlone) {
    EXPECT_FALSE(RepairDatabase(context, folder.Write("Bad.job", "no database")));
    EXPECT_EQ(folder.Read("Bad.job"), "no database");

    const QByteArray whole = folder.Read("TenKeyInit.mdb");
    bool repaired = false;
    // After a failed write the repair must both report false and leave the file byte for byte as
    // it was. The final check asks that a run did succeed in the end.
    FailEachWrite({.run = [&] { repaired = RepairDatabase(context, folder.Path("TenKeyInit.mdb")); },
                   .check = [&] { EXPECT_TRUE(!repaired && folder.Read("TenKeyInit.mdb") == whole); }});
    EXPECT_TRUE(repaired);
}

TEST_F(Opening, EachTargetTakesItsFoldersFromTheUserOrFromTheMaker) {
    Change("Matl.mdb", "UPDATE Branches SET JobSchFolder = 'Maker'");
    ASSERT_TRUE(Start());
    context.outside.folderLocationsZazAdizi = true;
    // Both targets are asked about the same catalogue, but only the one whose outside flag is set
    // gets the folder entered in Branches.
    EXPECT_EQ(ConnectLocations(db, LocationTarget::ZazAdizi).front().Trimmed("JobSchFolder"), "Maker");
    EXPECT_EQ(ConnectLocations(db, LocationTarget::RezUre).front().Trimmed("JobSchFolder"), "");
}

TEST_F(Opening, TheSchedulersSwitchesAreCopiedOnlyFromItsOwnFolder) {
    Change("MenPerArea.mdb", "UPDATE System SET CombineLineNipple = True");
    Connection crews(folder.Path("MenPerArea.mdb"));
    const auto combines = [&](const QString& schedulerFolder) {
        context.outside.schedulerLocation.folder = context.outside.menPerAreaFolder = schedulerFolder;
        LoadSchedulerSettings(context, [&](const QString& sql) { return crews.QueryFirst(sql); });
        return settings.ReadBool("Settings", "SchedCombineLinesNipples", false);
    };
    // Must run before the true case, because a switch once copied into the settings would still be
    // found there.
    EXPECT_FALSE(combines(context.folders.dataFolder));
    EXPECT_TRUE(combines("S:\\Schedule\\"));

    // Makes the settings query fail. The user is told which folder is concerned, and the
    // scheduler's location falls back to the user's data folder.
    crews.ExecuteNative("DROP TABLE System");
    const QString schedulerFolder = folder.Path("Schedule\\");
    prompts.Expect("There is a problem with a Database file at " + ShownPath(schedulerFolder) + "\r\n");
    combines(schedulerFolder);
    EXPECT_EQ(context.outside.schedulerLocation.folder, context.folders.userDataFolder);
}

}  // namespace
}  // namespace korvel
