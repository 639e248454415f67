#include "bundling/local_copy.h"

#include "core/local_copies.h"
#include "core/run_flags.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/system_info.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class LocalCopyTest : public ShopTest {
protected:
    LocalCopyTest() { server.Write("Mill.job", "the job"); }

    static QString Me() { return WindowsUserName() + " on " + ComputerName(); }
    void Mark(const QString& name, const QString& holder) const {
        server.Write(name, "The JOB file of this name is currently being utilized in a Local folder by\r\n" +
                               holder.toLatin1() + "\r\n");
    }
    JobCopy Copy() const { return {.jobPath = share + "Mill.job"}; }

    const ScratchFolder server;
    const MappedPaths network{{"\\\\server\\jobs", server.Local()}};
    const QString share = "\\\\server\\jobs\\";
    const QString local = context.folders.localWorkFolder + "Mill.job";
};

TEST_F(LocalCopyTest, TheJobGoesOutMarkedAndComesBackWithTheWork) {
    JobCopy copy = Copy();
    EXPECT_EQ(CheckOutJob(context, copy), CheckOut::Local);
    EXPECT_EQ(copy.localPath, local);
    EXPECT_EQ(ReadFileBytes(local), "the job");
    EXPECT_EQ(copy.marker, share + "Mill.Loc");
    EXPECT_EQ(
        server.Read("Mill.Loc"),
        "The JOB file of this name is currently being utilized in a Local folder by\r\n" + Me().toLatin1() + "\r\n");
    EXPECT_EQ(ReadHomeNote(local), share + "Mill.job");

    WriteFileBytes(local, "the work");
    context.flags.jobLocalNote.clear();
    EXPECT_TRUE(CheckInJob(context, copy));
    EXPECT_EQ(context.flags.jobLocalNote, ", Localized") << "error reports name the job as worked on locally";
    // The notice names both files as the desktop knows them.
    EXPECT_THAT(progress.statuses,
                testing::IsSupersetOf({"Copy: " + LocalPath(local), "To  : " + server.Local("Mill.job")}));
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
    EXPECT_EQ(server.Read("Mill.job"), "the work");
    EXPECT_FALSE(FileExists(local));
    EXPECT_FALSE(FileExists(HomeNotePath(local)));
}

TEST_F(LocalCopyTest, EveryMarkerIsReadSoOnesOwnStaleMarkerHidesNobody) {
    Mark("Mill.Loc", Me());
    Mark("Mill.Loc2", "sam on SHOP-9");
    EXPECT_THAT(MarkerHolders(share + "Mill.job"), ElementsAre(Me(), "sam on SHOP-9"));

    JobCopy declined = Copy();
    prompts.Expect("sam on SHOP-9", Answer::No);
    EXPECT_EQ(CheckOutJob(context, declined), CheckOut::Declined);
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job", "Mill.Loc", "Mill.Loc2"));
    EXPECT_FALSE(FileExists(local));

    JobCopy anyway = Copy();
    prompts.Expect("Networked job has already been opened by", Answer::Yes);
    EXPECT_EQ(CheckOutJob(context, anyway), CheckOut::Local);
    EXPECT_EQ(anyway.marker, share + "Mill.Loc3");
    EXPECT_TRUE(CheckInJob(context, anyway));
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job", "Mill.Loc", "Mill.Loc2")) << "others' markers stay";
}

TEST_F(LocalCopyTest, ALeftOverCopyIsNeverDeleted) {
    // This job's copy from a close that failed: it is kept under a new name, and the user told where.
    WriteFileBytes(local, "unsaved work");
    WriteHomeNote(local, share + "Mill.job");
    JobCopy copy = Copy();
    prompts.Expect("Mill_Saved1.job");
    EXPECT_EQ(CheckOutJob(context, copy), CheckOut::Local);
    EXPECT_EQ(ReadFileBytes(context.folders.localWorkFolder + "Mill_Saved1.job"), "unsaved work");
    EXPECT_EQ(ReadFileBytes(local), "the job");
    EXPECT_TRUE(CheckInJob(context, copy));

    // Another folder's job of that name has its copy here: it is left alone, and the job is worked on in place.
    WriteFileBytes(local, "another job");
    WriteHomeNote(local, "\\\\server\\other\\Mill.job");
    JobCopy beside = Copy();
    EXPECT_EQ(CheckOutJob(context, beside), CheckOut::Network);
    EXPECT_EQ(ReadFileBytes(local), "another job");
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
}

TEST_F(LocalCopyTest, ACopyThatAnotherOpenWindowWorksInIsUsedAndLeftToIt) {
    WriteFileBytes(local, "the listing's work");
    WriteHomeNote(local, share + "Mill.job");
    const FileHold listing(local);
    JobCopy copy = Copy();
    EXPECT_EQ(CheckOutJob(context, copy), CheckOut::Local);
    EXPECT_FALSE(copy.made);
    EXPECT_EQ(copy.marker, share + "Mill.Loc");
    EXPECT_TRUE(CheckInJob(context, copy));
    EXPECT_EQ(server.Read("Mill.job"), "the listing's work");
    EXPECT_EQ(ReadFileBytes(local), "the listing's work") << "the other window's copy stays";
    EXPECT_EQ(ReadHomeNote(local), share + "Mill.job");
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
}

// A job that cannot be copied is worked on where it is, and the user is told why: nothing is left beside it or in
// the local folder.
TEST_F(LocalCopyTest, AJobThatCannotBeCopiedIsToldAndWorkedOnWhereItIsMarkedForNobody) {
    DeleteFile(server.Local("Mill.job"));
    JobCopy copy = Copy();
    prompts.Expect("The job could not be copied to the local folder:\r\nCould not open source file: " +
                   server.Local("Mill.job"));
    EXPECT_EQ(CheckOutJob(context, copy), CheckOut::Network);
    EXPECT_TRUE(copy.marker.isEmpty());
    EXPECT_THAT(server.Files(), testing::IsEmpty());
    EXPECT_FALSE(FileExists(local));
    EXPECT_FALSE(FileExists(HomeNotePath(local)));
}

// Whichever write to the local folder or beside the job fails, the user who asked for a local copy either works in
// one or is told that the work goes straight into the network job, and nothing of the attempt is left behind.
TEST_F(LocalCopyTest, ALocalFolderThatTakesNoWriteIsToldAndLeavesNothingBehind) {
    prompts.Allow("");
    JobCopy copy;
    CheckOut where = CheckOut::Declined;
    FailEachWrite({.prepare =
                       [&] {
                           prompts.shown.clear();
                           for (const QString& path : {local, HomeNotePath(local), server.Local("Mill.Loc")})
                               DeleteFile(path);
                       },
                   .run =
                       [&] {
                           copy = Copy();
                           where = CheckOutJob(context, copy);
                       },
                   .check =
                       [&] {
                           if (where == CheckOut::Local) {
                               EXPECT_EQ(ReadFileBytes(local), "the job");
                               return;
                           }
                           EXPECT_EQ(where, CheckOut::Network);
                           ASSERT_FALSE(prompts.shown.empty()) << "the user is told";
                           EXPECT_EQ(prompts.shown.back().caption, "No local copy");
                           EXPECT_FALSE(FileExists(local));
                           EXPECT_FALSE(FileExists(HomeNotePath(local)));
                           EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
                       }});
}

TEST_F(LocalCopyTest, ANetworkThatStaysAwayKeepsTheCopyAndTheMarker) {
    JobCopy copy = Copy();
    ASSERT_EQ(CheckOutJob(context, copy), CheckOut::Local);
    {
        const MappedPaths gone({});
        prompts.Expect("Continue trying?", Answer::Yes)
            .Expect("Continue trying?", Answer::No)
            .Expect("Work is saved in a local file:\r\n" + LocalPath(local));
        EXPECT_FALSE(CheckInJob(context, copy));
    }
    EXPECT_EQ(context.flags.jobLocalNote, "");
    EXPECT_TRUE(progress.statuses.contains("Attempt: 10"));
    EXPECT_FALSE(progress.statuses.contains("Attempt: 11"));
    EXPECT_TRUE(FileExists(local));
    EXPECT_TRUE(server.Files().contains("Mill.Loc"));

    // A window that never opened the job takes back what it made, as long as nothing changed in it.
    AbandonJobCopy(copy);
    EXPECT_FALSE(FileExists(local));
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
}

}  // namespace
}  // namespace korvel
