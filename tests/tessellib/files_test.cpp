#include "tessellib/files.h"

#include "kit/failing_writes.h"
#include "kit/test_services.h"
#include "platform/db/database_file.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tessellib/locate.h"
#include "tessellib/range_error.h"

namespace korvel {
namespace {

using testing::IsEmpty;

class CarefulFilesTest : public testing::Test, protected TestServices {
protected:
    ScratchFolder folder;
};

TEST(FileNameTest, JudgesNames) {
    EXPECT_EQ(StripExtensionFromFirstDot("Mill.2.job"), "Mill");
    EXPECT_FALSE(IsValidFileName("job.1"));
    EXPECT_TRUE(IsValidName(" AB "));
    EXPECT_FALSE(IsValidName("A B"));
    EXPECT_FALSE(HasNonTwoDecimals("12.01") || HasNonTwoDecimals("12"));
    EXPECT_TRUE(HasNonTwoDecimals("12.1"));
}

TEST_F(CarefulFilesTest, MakesLocalFoldersButNoNetworkOnes) {
    const QString local = folder.Path("A\\B\\C\\");
    const MappedPaths network({{"\\\\fab\\jobs", folder.Local()}});
    EXPECT_TRUE(ForceFolder(local));
    EXPECT_TRUE(ForceFolder("\\\\fab\\jobs\\A\\B"));
    EXPECT_FALSE(ForceFolder("\\\\fab\\jobs\\New"));
    EXPECT_FALSE(ForceFolder("Relative"));

    EXPECT_TRUE(CanWriteToFolder(local));
    EXPECT_THAT(ListFiles(local), IsEmpty());
    EXPECT_FALSE(CanWriteToFolder(local + "Missing"));
}

TEST_F(CarefulFilesTest, MeasuresFilesAndDisks) {
    const QString job = folder.Write("Mill.job", "12345");
    QFile::setPermissions(LocalPath(job), QFile::ReadOwner);
    EXPECT_EQ(FileSizeOf(job), 5);
    EXPECT_FALSE(FactsOfFile(job)->readOnly);
    EXPECT_EQ(FileSizeOf(job + "x"), -1);

    EXPECT_GT(DiskFreeMB(folder.Path("Not\\Yet\\")), 1);
    EXPECT_EQ(DiskFreeMB("\\\\fab\\jobs\\"), 0);
    EXPECT_GT(DriveFreeBytes('c'), 0);
    EXPECT_EQ(DriveFreeBytes('Q'), -1);
    EXPECT_THROW(DiskFreeMB("1:\\"), RangeError);
}

TEST_F(CarefulFilesTest, TheLastFolderWithAMatchWinsUnlessTheSearchIsCancelled) {
    folder.Write("A\\Sched\\Job.sch");
    folder.Write("B\\Deep\\SCHED\\job.SCH");
    QFile::link(folder.Local(), folder.Local("Loop"));
    EXPECT_EQ(SearchFiles(folder.Path(), "Sched\\Job.sch", true).foundFolder, folder.Path("B\\Deep\\"));
    EXPECT_EQ(SearchFiles(folder.Path(), "*.sch", false).foundFolder, "");

    int folders = 0;
    EXPECT_THAT(SearchFiles(folder.Path(), "Sched\\Job.sch", true, [&] { return ++folders == 3; }),
                testing::FieldsAre(folder.Path("A\\"), true));
}

TEST_F(CarefulFilesTest, TellsTheUserOfAFileThatIsInTheWay) {
    const QString pdf = folder.Write("Mill.pdf");
    const QString other = folder.Write("Mill.tmp");
    {
        const FileHold viewer(pdf);
        prompts.Expect(LocalPath(pdf) + " currently open by another application!")
            .Expect("Please close application using: " + LocalPath(pdf));
        EXPECT_TRUE(DeleteFileChecked(prompts, pdf));
        QString status;
        EXPECT_FALSE(DeleteFileOrWarn(prompts, other, pdf, [&](const QString& text) { status = text; }));
        EXPECT_EQ(status, "  PDF report open");
    }
    EXPECT_FALSE(DeleteFileChecked(prompts, pdf));
    EXPECT_THAT(folder.Files(), IsEmpty());
}

TEST_F(CarefulFilesTest, AFailedCopyNamesItsStepAndLosesNothing) {
    const QString source = folder.Write("New.job", "new");
    const QString target = folder.Write("Mill.job", "old");
    QFile::link(LocalPath(target), folder.Local("Link.job"));

    EXPECT_EQ(CopyFileChecked(prompts, source + "x", target).copyFileError,
              "Could not open source file: " + LocalPath(source + "x"));
    EXPECT_THAT(CopyFileChecked(prompts, source, folder.Path("No\\Mill.job")).copyFileError,
                HasText("Could not create destination file: "));
    for (const QString& sameFile : {target.toUpper(), folder.Path("Link.job"), folder.Path()}) {
        prompts.Expect("Copy Request Error");
        EXPECT_FALSE(ReplaceFile(prompts, target, sameFile));
    }
    FailEachWrite({.run = [&] { ReplaceFile(prompts, source, target); },
                   .check = [&] { EXPECT_EQ(folder.Read("Mill.job") + folder.Read("New.job"), "oldnew"); }});
    EXPECT_EQ(folder.Read("Mill.job"), "new");
    EXPECT_FALSE(folder.Has("New.job"));
}

TEST_F(CarefulFilesTest, RefreshesACopyOnlyWhenSizeOrTimeDiffer) {
    const QString source = folder.Write("ITF.mdb", "new");
    const QString copy = folder.Write("User\\ITF.mdb", "old");
    SetFileChangeTime(source, clock.now);
    SetFileChangeTime(copy, clock.now);
    EXPECT_TRUE(RefreshFileCopy(prompts, source, copy));
    EXPECT_EQ(ReadFileBytes(copy), "old");

    SetFileChangeTime(copy, clock.now.addSecs(60));
    EXPECT_TRUE(RefreshFileCopy(prompts, source, copy));
    EXPECT_EQ(ReadFileBytes(copy), "new");
}

TEST_F(CarefulFilesTest, AnOpenJobIsCopiedWholeAndNeverOverwritten) {
    const QString job = folder.Path("Mill.job");
    CreateDatabase(job);
    Connection open(job);
    open.ExecuteNative("CREATE TABLE Cust (Name TEXT); INSERT INTO Cust VALUES ('Acme')");
    MakeFolder(folder.Path("Backup"));

    ASSERT_TRUE(CopyFileChecked(prompts, job, folder.Path("Backup")));
    ASSERT_TRUE(CopyFileChecked(prompts, folder.Write("Empty.txt", ""), folder.Path("Backup\\")));
    EXPECT_EQ(folder.Read("Backup\\Empty.txt"), "");
    EXPECT_EQ(Connection(folder.Path("Backup\\Mill.job")).Scalar("SELECT Name FROM Cust").ToText(), "Acme");
    EXPECT_THAT(CopyFileChecked(prompts, folder.Path("Backup\\Mill.job"), job).copyFileError, HasText("may be open"));
}

TEST_F(CarefulFilesTest, TheFolderBrowserStaysInsideItsRoot) {
    prompts.ExpectFile("Target", folder.Path("Jobs2")).ExpectFile("Target", folder.Local("Jobs/Acme/"));
    EXPECT_EQ(BrowseForFolderRooted(prompts, "", "Target", folder.Path("Jobs")), folder.Path("Jobs\\Acme"));
    prompts.ExpectFile("Target", std::nullopt);
    EXPECT_EQ(BrowseForFolder(prompts, "Target"), "");
}

TEST(LocateTest, ComparesTrimmedTextsWithOrWithoutCase) {
    Connection files(kInMemory);
    files.ExecuteNative("CREATE TABLE Cust (Name TEXT); INSERT INTO Cust VALUES ('Dock'), (' abc'), ('Mill')");
    DataSet customers(files, "SELECT * FROM Cust");
    EXPECT_FALSE(LocateInDataSet(customers, "Name", "ABC", Qt::CaseSensitive));
    EXPECT_TRUE(customers.Eof());
    EXPECT_TRUE(LocateInDataSet(customers, "Name", "ABC ", Qt::CaseInsensitive));
    EXPECT_EQ(customers.Position(), 1);
}

}  // namespace
}  // namespace korvel
