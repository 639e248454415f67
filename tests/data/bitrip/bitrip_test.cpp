#include <gmock/gmock.h>

#include "core/requests/clipboard.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_client.h"
#include "data/bitrip/bitrip_project.h"
#include "kit/installation.h"
#include "kit/secure_server.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

class BitRipTest : public testing::Test, public Installation {
protected:
    BitRipTest() : Installation(Files::None) {
        context.site.trackingHost = server.Address();
        server.BeTrustedBy(settings);
        settings.WriteString("Settings", "TrackingKey", "key-17");
        Serve("GET_v1_projects_p1", R"({"id":"p1","name":"Mill","Created":"1700000000","members":["/users/u1"]})");
        Serve("GET_v1_projects_p1_bits", R"([{"id":"a"},{"id":"b"},{"id":"c"}])");
    }
    void Serve(const QString& name, const QByteArray& answer) { server.folder.Write(name, answer); }
    std::string Requests() const { return server.folder.Read("requests").toStdString(); }

    SecureServer server{SecureServer::Kind::Https};
};

TEST_F(BitRipTest, LoadsAProjectWithItsFarthestAndLatestScan) {
    Serve("GET_v1_bits_a", R"({"name":"B1","latitude":"-0.5","longitude":"-80","location":"Shop","tags":["x","y"]})");
    Serve("GET_v1_bits_a_logs", R"([{"time":1700009000,"loggerName":"Ann"},{"time":"1700005400","loggerName":"Bo"}])");
    Serve("GET_v1_bits_b", R"({"name":"B2","latitude":"0.5","longitude":"-80","location":"Site"})");
    Serve("GET_v1_bits_b_logs", R"([{"time":"1700001000","loggerName":"Cy"}])");
    Serve("GET_v1_bits_c", R"({"name":"B3"})");
    Serve("GET_v1_users_u1", R"({"email":"ann@shop.test"})");
    BitRipClient client(context);
    BitRipTables tables;
    EXPECT_FALSE(BitRipLoadProject(context, client, "unknown", tables));
    EXPECT_TRUE(tables.projects.IsEmpty());

    ASSERT_TRUE(BitRipLoadProject(context, client, "p1", tables));
    const Row& project = tables.projects.Current();
    EXPECT_EQ(project.Get("Bundles"), 3);
    EXPECT_EQ(project.Get("FarthestScannedDistance"), 111);
    EXPECT_EQ(project.Trimmed("FarthestScannedLocation"), "Site");
    EXPECT_EQ(project.Trimmed("LastScannedName"), "Ann");
    EXPECT_EQ(project.Trimmed("LastScannedLocation"), "Shop");
    EXPECT_EQ(project.Trimmed("Members"), "ann@shop.test");
    EXPECT_EQ(tables.labels.RowAt(0).Get("Tags"), "x\r\ny\r\n");
    EXPECT_TRUE(tables.labels.RowAt(2).IsNull("ScannedDistance"));
}

TEST_F(BitRipTest, APlaceWithADegreeMarkIsReadAsItsNumber) {
    Serve("GET_v1_bits_a", R"({"name":"B1","latitude":"42.3781","longitude":"-87.9065","location":"Shop"})");
    Serve("GET_v1_bits_b", R"({"name":"B2","latitude":" 42.8781°","longitude":"-87.9065°","location":"Site"})");
    Serve("GET_v1_bits_c", R"({"name":"B3","latitude":"42.4781","longitude":"-87.9065","location":"Yard"})");
    BitRipClient client(context);
    BitRipTables tables;
    ASSERT_TRUE(BitRipLoadProject(context, client, "p1", tables));
    EXPECT_EQ(tables.labels.RowAt(1).Get("ScannedDistance").ToInt(), 55);
    EXPECT_EQ(tables.projects.Current().Get("FarthestScannedDistance").ToInt(), 55);
    EXPECT_EQ(tables.projects.Current().Trimmed("FarthestScannedLocation"), "Site");
}

// However a bundle's place is written, it is the same place, 55 km north of the shop.
TEST_F(BitRipTest, APlaceIsReadWithItsDecimalCommaAndItsSide) {
    Serve("GET_v1_bits_a", R"({"name":"B1","latitude":"42.3781","longitude":"-87.9065","location":"Shop"})");
    Serve("GET_v1_bits_c", R"({"name":"B3"})");
    const std::pair<const char*, const char*> places[] = {{"42,8781", "-87,9065"},
                                                          {"42.8781° N", "87.9065° W"},
                                                          {"N 42.8781", "W 87.9065"},
                                                          {"+42.8781", "\u221287.9065"}};
    for (const auto& [latitude, longitude] : places) {
        SCOPED_TRACE(latitude);
        Serve("GET_v1_bits_b", QString(R"({"name":"B2","latitude":"%1","longitude":"%2","location":"Site"})")
                                   .arg(latitude, longitude)
                                   .toUtf8());
        BitRipClient client(context);
        BitRipTables tables;
        ASSERT_TRUE(BitRipLoadProject(context, client, "p1", tables));
        EXPECT_EQ(tables.labels.RowAt(1).Get("ScannedDistance").ToInt(), 55);
        EXPECT_EQ(tables.projects.Current().Get("FarthestScannedDistance").ToInt(), 55);
    }
}

TEST_F(BitRipTest, WritesLabelsAndKeepsIdsAndTheKeyInTheirPlace) {
    BitRipClient client(context);
    EXPECT_EQ(client.BitRipCreateLabel("p1", "B1"), "");
    Serve("POST_v1_bits", R"({"id":"new"})");
    Serve("POST_v1_bits_new_attachments", "12345678901the-id1234567890");
    EXPECT_EQ(client.BitRipCreateLabel("p1", "B1"), "new");
    EXPECT_EQ(client.BitRipAddTextAttachment("new", "Pipe", "4 x 21"), "the-id");
    client.BitRipDeleteLabel("../projects/p1?");
    EXPECT_THAT(Requests(), HasSubstr(R"(POST /v1/bits key-17 {"name":"B1","projectIds":["p1"]})"));
    EXPECT_THAT(Requests(), HasSubstr("DELETE /v1/bits/..%2Fprojects%2Fp1%3F "));
    EXPECT_FALSE(settings.ReadString("Settings", "TrackingKey").contains("key-17"));
}

TEST_F(BitRipTest, AUserWithoutAKeyOfHisOwnSendsTheOneThatTheInstallationShipsWith) {
    folder.Write("Korvel.ini", ReadFileBytes(ShippedFolder() + "Korvel.ini"));
    LoadSiteSettings(context);
    context.site.trackingHost = server.Address();
    settings.DeleteValue("Settings", "TrackingKey");
    BitRipClient(context).BitRipGetOrganization();
    EXPECT_THAT(Requests(), HasSubstr("GET /v1/organizations 7c1e0d42-9b3a-4f6e-a5d8-e21f4c90b7a3"));
}

TEST_F(BitRipTest, UnderTheJsonFlagWhatIsSentAndWhatTheServerRefusesGoesToTheClipboard) {
    QStringList copied;
    context.windows.Provide<CopyToClipboard>([&](const CopyToClipboard& request) { copied << request.text; });
    BitRipClient client(context);
    EXPECT_EQ(client.BitRipCreateLabel("p1", "B1"), "");
    EXPECT_TRUE(copied.isEmpty()) << "a refusal is silent without the flag";

    context.flags.showJson = true;
    prompts.Expect("Error from server: BitRipLabelCreate");
    EXPECT_EQ(client.BitRipCreateLabel("p1", "B1"), "");
    Serve("PUT_v1_bits_a_attachments_t", "{}");
    EXPECT_TRUE(client.BitRipUpdateAttachment("a", "t", "Pipe", "4 x 21"));
    EXPECT_THAT(copied, ElementsAre(R"({"name":"B1","projectIds":["p1"]})", "404",
                                    R"({"text":"4 x 21","title":"Pipe","type":"TEXT"})"));
    EXPECT_EQ(prompts.shown.at(0).text.left(5), "404: ");
}

TEST_F(BitRipTest, RemovalStopsAtTheFirstLabelThatIsRefused) {
    Serve("DELETE_v1_bits_a", "");
    prompts.Expect("Unable to remove project");
    EXPECT_FALSE(BitRipClient(context).BitRipRemoveProject("p1"));
    EXPECT_THAT(Requests(), Not(testing::AnyOf(HasSubstr("DELETE /v1/bits/c"), HasSubstr("DELETE /v1/projects"))));
}

TEST_F(BitRipTest, ASlowBrokenOrUntrustedServerIsAnError) {
    BitRipClient client(context);
    client.patienceSeconds = 1;
    const auto ask = [&] { client.BitRipGetOrganization(); };
    for (const char* answer : {"SLOW", "CUT in the middle", "<html>"}) {
        Serve("GET_v1_organizations", answer);
        EXPECT_THAT(ask, ThrowsMessage<Error>(HasSubstr("Connection failure"))) << answer;
    }
    settings.EraseSection("Internet Settings");
    EXPECT_THAT(ask, ThrowsMessage<Error>(HasSubstr("certificate")));
    EXPECT_FALSE(context.flags.inBatchOperation);
}

}  // namespace
}  // namespace korvel
