/*
 * Runs CreateBitRipLabel against a local HTTPS server and checks the BundlingLabel rows, the
 * prompts and the logged requests. Replies are files named by method and path, so a test lets a
 * request succeed by writing its file and fail by removing it. The fixture stores a label row for
 * another pid, and Label() sends the same bundle under p2 each time, so repeated calls differ only
 * in what the table and the reply files hold.
 */
#include "bundling/bitrip_labels.h"

#include <QFile>

#include "bundling/bundling_job.h"
#include "bundling/id_sheets.h"
#include "core/site_settings.h"
#include "data/bitrip/bitrip_client.h"
#include "kit/secure_server.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

class BitRipLabelsTest : public BundlingJobTest {
protected:
    BitRipLabelsTest() {
        context.site.trackingHost = server.Address();
        server.BeTrustedBy(settings);
        settings.WriteString("Settings", "TrackingKey", "key-17");
        server.folder.Write("POST_v1_bits", R"({"id":"L9"})");
        server.folder.Write("POST_v1_bits_L9_attachments", "xxxxxxxxxxxAT1yyyyyyyyyy");
        // Same tag as the bundle but another pid: a lookup by tag alone would find this row and
        // make no label for p2.
        Insert("BundlingLabel", {{"BundlingTag", "BDL1"}, {"pid", "old"}, {"lid", "L1"}, {"attachmentBundleid", "X"}});
    }
    // Counts a piece of text over the whole log, so the numbers add up through a test.
    int Requests(const QString& line) const { return QString(server.folder.Read("requests")).count(line); }
    void Label() {
        BitRipClient client(context);
        CreateBitRipLabel({context, job, client, "p2", "GR (Grand Rapids), by JS"}, bundle);
    }

    SecureServer server{SecureServer::Kind::Https};
    TagSummary bundle{.tag = "BDL1", .pieces = 2, .weight = 12.5, .labels = {{"A1", 2, ""}}};
};

TEST_F(BitRipLabelsTest, ABundleOfAnOlderProjectGetsANewLabel_ThenOnlyItsContentsAreUpdated_AndAFailureIsTold) {
    Label();
    const auto current = job.QueryFirst("SELECT * FROM BundlingLabel WHERE pid='p2'");
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->Trimmed(BundlingLabel::lid), "L9");
    EXPECT_EQ(current->Trimmed(BundlingLabel::attachmentBundleid), "AT1");
    EXPECT_EQ(current->Trimmed(BundlingLabel::attachmentBundle), "12.5 lbs, PCS=2:  A1 (2)");
    EXPECT_EQ(current->Trimmed(BundlingLabel::attachment), "GR (Grand Rapids), by JS");
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLabel").ToInt(), 2);

    server.folder.Write("PUT_v1_bits_L9_attachments_AT1", R"({"ok":true})");
    Label();
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLabel").ToInt(), 2) << "found by tag and project";
    // The space after the path keeps the POST to /v1/bits/L9/attachments out of the count.
    EXPECT_EQ(Requests("POST /v1/bits "), 1);
    EXPECT_EQ(Requests("PUT /v1/bits/L9/attachments/AT1"), 1);

    QFile::remove(server.folder.Local("PUT_v1_bits_L9_attachments_AT1"));
    prompts.Expect("There was a problem when updating a BitRip attachment for Tag:BDL1", Answer::Yes);
    prompts.Expect("There was a problem when updating a BitRip attachment for Tag:BDL1", Answer::No);
    Label();
    // One PUT succeeded earlier; the failing call adds its first try and the retry after Yes, and
    // No ends it: 1 + 2 = 3.
    EXPECT_EQ(Requests("PUT /v1/bits/L9/attachments/AT1"), 3);
}

// A label the service will not make is asked about until the user gives up; the bundle then keeps no label row and
// sends no attachment, and the user hears how to make it later.
TEST_F(BitRipLabelsTest, ALabelThatCannotBeMadeIsRetriedAsAskedThenLeftForLater) {
    QFile::remove(server.folder.Local("POST_v1_bits"));
    prompts.Expect("There was a problem when creating a BitRip label for Tag:BDL1", Answer::Yes);
    prompts.Expect("There was a problem when creating a BitRip label for Tag:BDL1", Answer::No);
    prompts.Expect("You can attempt to make a BitRip label with the \"BitRip Only\" option");
    Label();
    EXPECT_EQ(Requests("POST /v1/bits "), 2);
    // The bare word matches a POST as well as a PUT of an attachment, so neither was sent.
    EXPECT_EQ(Requests("attachments"), 0);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLabel").ToInt(), 1) << "only the older project's";
}

}  // namespace
}  // namespace korvel
