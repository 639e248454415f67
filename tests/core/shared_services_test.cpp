/*
 * Tests small services: waiting for network folders, asking for the network name, check-out
 * markers, time logs, access to outside databases, job numbers, bundling tags, dates and address
 * lines. The tests on the fixture share its context, queued prompts, a clock that adds up the time
 * slept and a share mapped to the test folder. The others call plain functions or use a database
 * in memory.
 */
#include "core/address_line.h"
#include "core/bundling_tags.h"
#include "core/field_texts.h"
#include "core/job_numbers.h"
#include "core/network_folders.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "kit/installation.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

using testing::ElementsAre;

struct SharedServicesTest : testing::Test, Installation {
    SharedServicesTest() : Installation(Files::None) {}

    // As a member it is built after the Installation base, whose folder it needs, and is gone
    // before that base is destroyed.
    const MappedPaths network{{"\\\\server\\c", folder.Local()}};
};

TEST_F(SharedServicesTest, WaitsForASleepingServerButNotForALocalFolder) {
    // Neither call may wait: the first path is local, and the second has a single try, with
    // nothing to wait for after it.
    EXPECT_FALSE(ReconnectNetworkFolder(context, profile.Path("Jobs\\"), 5));
    EXPECT_FALSE(ReconnectNetworkFolder(context, "\\\\server\\c\\Jobs\\", 1));
    EXPECT_EQ(clock.slept, 0);

    // Five tries have four pauses of 1000 between them, so 4000 in all.
    EXPECT_FALSE(ReconnectNetworkFolder(context, "\\\\server\\c\\Jobs\\", 5));
    EXPECT_EQ(clock.slept, 4000);
    EXPECT_THAT(progress.status,
                ElementsAre("Network connection is unavailable to:", "\\\\server\\", "Attempt to connect.  Retry: 5"));

    // The folder appears during the first pause, so the second try succeeds. The clock keeps its
    // total, which makes 4000 + 1000 = 5000.
    clock.onSleep = [&] { MakeFolder(folder.Path("Jobs")); };
    EXPECT_TRUE(ReconnectNetworkFolder(context, "\\\\server\\c\\Jobs\\", 5));
    EXPECT_EQ(clock.slept, 5000);
    EXPECT_FALSE(progress.IsShown());
}

TEST_F(SharedServicesTest, AsksForTheNetworkNameUntilItCanBeReached) {
    // Cancelling ends the first call with a message. In the second call, Yes after a failed name
    // leads to the next prompt.
    prompts.ExpectInput("Network Name", std::nullopt).Expect("Network Name still missing");
    AskNetworkName(context);
    prompts.ExpectInput("Network Name", "nowhere\\c").Expect("\\\\nowhere\\c\\", Answer::Yes);
    // A share that is mapped here is named as the desktop knows it.
    prompts.ExpectInput("Network Name", "server\\c\\Gone")
        .Expect("The folder could not be found:\r\n" + folder.Local("Gone/"), Answer::Yes);
    // Blanks around the name are dropped, and the leading and closing backslashes are added before
    // it is stored.
    prompts.ExpectInput("Network Name", " server\\c ");
    AskNetworkName(context);
    EXPECT_EQ(context.preferences.networkName, "\\\\server\\c\\");
}

TEST_F(SharedServicesTest, ReadsWhoHasAJobCheckedOut) {
    EXPECT_FALSE(ReadCheckOutMarker(folder.Path("MillLoc")));
    // The first line is a heading. The second says who has the job, and the computer is what
    // follows "on" in it.
    const auto marker = ReadCheckOutMarker(folder.Write("MillLoc", "Checked out\r\npat on SHOP-2\r\n"));
    EXPECT_EQ(marker.value().line, "pat on SHOP-2");
    EXPECT_EQ(marker.value().computer, "SHOP-2");
}

TEST_F(SharedServicesTest, ATimeLogThatFailsDoesNotStopTheOther) {
    // Without the flag file no log is started, so the same call is repeated below once the flag
    // exists.
    StartJobTimeLog(context, folder.Path("Mill.job"));
    EXPECT_FALSE(folder.Has("Mill.log"));

    CreateFlagFile(FlagFile::TimeLog);
    StartJobTimeLog(context, folder.Path("Mill.job"));
    ASSERT_TRUE(StartUserTimeLog(context));
    WriteTimeLog(context, "both");
    // The folder Gone does not exist, so writing the job log fails from here on. The second
    // message must still reach the user log, while the job log keeps just the first.
    context.timeLogs.jobTimeLogPath = folder.Path("Gone\\Mill.log");
    WriteTimeLog(context, "one");
    EXPECT_THAT(folder.Read("Mill.log"), HasText("Mill.log  Korvel Version: 1.0.0\r\n\r\nboth\r\n"));
    EXPECT_EQ(folder.Read("Korvel_TimeLog_20240305_140709.log"),
              "2:07:09 PM  Logging data for Korvel Version: 1.0.0\r\n\r\nboth\r\none\r\n");
}

TEST_F(SharedServicesTest, AnOutsideDatabaseTakesTheRightAndAFileOrAServer) {
    // The right alone is not enough for a database kept in files: JOB.SCH must also be in the
    // folder.
    context.outside.schedulerLocation.folder = folder.Path();
    context.roles.branchUserMode = true;
    EXPECT_FALSE(ZazAdiziAvailable(context));
    folder.Write("JOB.SCH");
    EXPECT_TRUE(ZazAdiziAvailable(context));

    // Both locations now use a server and need no file, so the right alone makes the difference
    // between them.
    context.outside.velmostLocation.useSql = context.outside.rezUreLocation.useSql = true;
    context.roles.velmostAllowed = true;
    EXPECT_TRUE(VelmostDatabaseAvailable(context));
    EXPECT_FALSE(RezUreDatabaseAvailable(context));
    // While the bundling window is open, neither database counts as available, though the rights
    // and locations are unchanged.
    context.flags.bundlingWindowOpen = true;
    EXPECT_FALSE(ZazAdiziAvailable(context) || VelmostDatabaseAvailable(context));

    // The name goes in as a parameter, so its apostrophe cannot end the SQL text early.
    SetWarehouseFilters(context.outside, "O'K");
    EXPECT_EQ(context.outside.velmostWhse.Where(), " WHERE Warehouse=?");
    EXPECT_EQ(context.outside.velmostWhse.Params(), Params{"O'K"});
    EXPECT_EQ(context.outside.zazAdiziWhse.And() + context.outside.rezUreWhse.And(), "");
}

TEST(JobNumberTest, TheHybridPrefixIsShownButNotStored) {
    Connection job(kInMemory);
    job.ExecuteScript(
        "CREATE TABLE JobHeader (ID COUNTER, JobNumber TEXT(20)); INSERT INTO JobHeader VALUES (1, 'HL1234')");
    DataSet header(job, "SELECT * FROM JobHeader");
    const Row hybrid = job.QueryFirst("SELECT True AS Hybrid, 1 AS HybridType").value();
    // The stored number still has a prefix, so no second one is put in front, not even the HS that
    // this hybrid type would give.
    EXPECT_EQ(JobNumberWithHybrid(header.Current(), hybrid), "HL1234");

    // The prefix is cut off in the table itself, as the query shows. HS then comes from the hybrid
    // row, and an empty row adds nothing.
    JobNumberHybridPrefix(header);
    EXPECT_EQ(job.Scalar("SELECT JobNumber FROM JobHeader").ToText(), "1234");
    EXPECT_EQ(JobNumberWithHybrid(header.Current(), hybrid), "HS1234");
    EXPECT_EQ(JobNumberWithHybrid(header.Current(), Row()), "1234");
}

TEST(BundlingTagsTest, GivesEachPieceItsBundle) {
    const auto pieces = [](const QString& list) {
        BundlingTags tags(list);
        QString all;
        for (int piece = 0; piece < 6; ++piece) {
            // The tag must be fetched first, because this call moves on to the next piece and the
            // extra text belongs to the piece just reached.
            all += tags.NextBundlingTag();
            all += tags.BundlingInfoExtra() + ",";
        }
        return all;
    };
    // An entry is a count, a colon and a tag, with extra text after a backquote. The counts 3 and
    // 2 cover five pieces, so the sixth stays blank.
    EXPECT_EQ(pieces("3:B1|2:B2`late"), "B1,B1,B1,B2late,B2late,,");
    // A count of zero ends the list: B3 is not reached, although pieces are left.
    EXPECT_EQ(pieces("1:B1|0:B2|1:B3"), "B1,,,,,,");
    EXPECT_EQ(pieces(""), ",,,,,,");
}

TEST(FieldTextsTest, LetterCodesCarryAndWeeksEndOnSunday) {
    // Z turns into A and carries to the left. When no letter is left to take the carry, the code
    // grows by one.
    for (const auto& [code, next] :
         {std::pair{" ", "A"}, {"Z", "AA"}, {"AC", "AD"}, {"AZ", "BA"}, {"ZZ", "AAA"}, {"AZZ", "BAA"}})
        EXPECT_EQ(NextLetterCode(code), next);

    // Wednesday 6 March at 15:30 moves on to Sunday the 10th and loses its time. A Sunday stays
    // put.
    const Value sunday = DateTimeOf(QDate(2024, 3, 10));
    EXPECT_EQ(VarToRoundedDate(DateTimeOf(QDateTime({2024, 3, 6}, {15, 30}))), sunday);
    EXPECT_EQ(VarToRoundedDate(sunday), sunday);
    EXPECT_TRUE(VarToRoundedDate({}).IsNull());
}

TEST(AddressLineTest, FindsCityStateAndPostalCode) {
    // Knows one city, so the two lines without a postal code show both outcomes: it is filled in,
    // or the line is refused.
    const auto zipOf = [](const QString& city, const QString& state) {
        return city == "Boise" && state == "ID" ? std::optional<QString>("83702") : std::nullopt;
    };
    const std::pair<const char*, const char*> cases[] = {
        {"Grand Rapids,  MI 49503", "Grand Rapids|MI|49503"},
        {"Concord New Hampshire 03301-1234", "Concord|NH|03301-1234"},
        {"Charleston, West Virginia 25301", "Charleston|WV|25301"},
        {"Washington, District of Columbia 20001", "Washington|DC|20001"},
        {"Calgary, AB T2P 1J9", "Calgary|AB|T2P 1J9"},
        {"Boise, ID", "Boise|ID|83702"},
        {"Nowhere, ID", ""},
        {"PO Box 12345", ""},
        {"Lot XX 12345", ""},
        {"Flint, MI 123456", ""},
        {"49503", ""},
    };
    for (const auto& [line, expected] : cases) {
        const auto address = ParseAddressLine(line, zipOf);
        // An empty text in the table means that no address may be found, as with an unknown state,
        // six digits or a postal code alone.
        EXPECT_EQ(address ? address->city + "|" + address->state + "|" + address->zip : "", expected) << line;
    }
}

}  // namespace
}  // namespace korvel
