/*
 * Posts a saved quote to a local HTTPS server and checks the reply, the prompts and the files left
 * behind. The server's folder steers it: a test writes the answer into "reply" and finds the
 * request bodies as "body1", "body2" and so on. Prompts must be queued with Expect before the
 * post, since they come up while it runs. PostQuote gets paths for a copy of the response and may
 * repost an altered document, while PostExistingQuote takes just the document and does neither.
 */
#include "reports/export/quote_post.h"

#include "kit/scripted_prompts.h"
#include "kit/secure_server.h"
#include "kit/shop.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

// The blanks around B-4471 matter: PostQuote is expected to give "B-4471", but PostExistingQuote "
// B-4471 ".
constexpr char kBid[] =
    "<Reply><TransactionProcessed>true</TransactionProcessed><ResponseMessage> B-4471 </ResponseMessage></Reply>";
constexpr char kRejected[] =
    "<Reply><TransactionProcessed>false</TransactionProcessed><ResponseMessage>Unknown customer</ResponseMessage>"
    "</Reply>";
constexpr char kErrorPage[] = "500 <html>Error report: Error in line 7&lt;Description&gt; not allowed</html>";

class QuotePostTest : public ShopTest {
protected:
    // The paths are the same for each call, so a response copy from one post is still there at the
    // next unless the test deletes it.
    QuoteReply Post() {
        return PostQuote(context, service,
                         {.document = document,
                          .lastResponse = folder.Path("LastXMLResponse.HTM"),
                          .responseCopy = folder.Path("XML\\Mill-Response.TXT")});
    }
    // Bodies are numbered from 1 and reposts count too, so the first repost is Sent(2).
    QByteArray Sent(int n) const { return server.folder.Read("body" + QString::number(n)); }

    SecureServer server{SecureServer::Kind::Ordering};
    // Members are built in the order they are declared, so the server must stand above this one,
    // which needs its port and certificate. The short patience keeps the test of a hanging service
    // from taking long.
    QuoteService service{.url = "https://127.0.0.1:" + server.Port() + "/ESB/DocumentInterface",
                         .trustedRoots = server.folder.Path("cert.pem"),
                         .patienceSeconds = 3};
    // The CRLF line ends show that the file is sent byte for byte, and the Description element is
    // the one that a repost alters. It must stand above the document, whose initializer writes
    // these bytes to disk.
    const QByteArray bytes = "<a>\r\n  <Description>Tee</Description>\r\n</a>\r\n";
    QString document = folder.Write("XML\\Mill.XML", bytes);
};

TEST_F(QuotePostTest, AnAcceptedQuoteGivesItsBidAndTheFileArrivesAsSaved) {
    server.folder.Write("reply", kBid);
    std::vector<std::pair<qint64, qint64>> sending;
    service.sending = [&](qint64 sent, qint64 total) { sending.emplace_back(sent, total); };
    prompts.Expect("The XML was posted.");
    const QuoteReply reply = Post();
    EXPECT_EQ(reply.bid, "B-4471");
    EXPECT_THAT(reply.memo.toStdString(), testing::HasSubstr("Returned Bid number: B-4471"));
    EXPECT_EQ(Sent(1), bytes);
    // Stops the test here, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(sending.empty());
    EXPECT_EQ(sending.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    // The saved response is the body with one CRLF added at its end.
    EXPECT_EQ(folder.Read("LastXMLResponse.HTM"), QByteArray(kBid) + "\r\n");
    // This copy is kept for a post that gave no bid, so a successful one must not leave it.
    EXPECT_FALSE(FileExists(folder.Path("XML\\Mill-Response.TXT")));
}

TEST_F(QuotePostTest, NothingButTheTrueMarkerGivesABidOrSuccess) {
    const struct {
        const char* reply;
        const char* memo;
    } cases[] = {
        {kRejected, "The transaction Failed\r\n\r\nUnknown customer"},
        {"<html>Service unavailable</html>", "The transaction Failed"},
        {"500 <html>Internal trouble</html>", "The transaction Failed"},
        {"<TransactionProcessed>true</TransactionProcessed><ResponseMessage> </ResponseMessage>",
         "But the Bid Number was not able to be retreived"},
        {"<TransactionProcessed>true</TransactionProcessed>", "But the Bid Number was not able to be retreived"},
    };
    for (const auto& c : cases) {
        server.folder.Write("reply", c.reply);
        // The box follows the marker and not the bid: the last two replies say true but hold no
        // usable number, so they count as posted while the bid stays empty.
        prompts.Expect(QString(c.reply).contains("true") ? "The XML was posted."
                                                         : "The XML was NOT successfully posted.");
        const QuoteReply reply = Post();
        EXPECT_EQ(reply.bid, std::nullopt) << c.reply;
        EXPECT_THAT(reply.memo.toStdString(), testing::HasSubstr(c.memo));
        EXPECT_TRUE(FileExists(folder.Path("XML\\Mill-Response.TXT"))) << c.reply;
        // Without this the next case would find the old copy, and its check would pass even if
        // nothing new was written.
        DeleteFile(folder.Path("XML\\Mill-Response.TXT"));
    }
}

TEST_F(QuotePostTest, AnErrorStatusIsNoAcceptanceAndOnlyABidThatReadsAsOneIsTaken) {
    const auto accepted = [](const QByteArray& bid) {
        return "<TransactionProcessed>true</TransactionProcessed><ResponseMessage>" + bid + "</ResponseMessage>";
    };
    const struct {
        // A QByteArray, because one reply holds a null byte, at which a plain C string would end.
        // That literal is split after \0, as "\071" would be read as the single character 9, and
        // its length is given as 7: four characters, the null and two more.
        QByteArray reply;
        const char* box;
        const char* memo;
    } cases[] = {
        {"500 " + accepted("B-4471"), "The XML was NOT successfully posted.",
         "The transaction Failed\r\n\r\nThe service answered with HTTP status 500."},
        {accepted("B-4471\r\nB-4472"), "The XML was posted.", "But the Bid Number was not able to be retreived"},
        {accepted(QByteArray("B-44\0"
                             "71",
                             7)),
         "The XML was posted.", "not able to be retreived"},
        {accepted("<b>B-4471</b>"), "The XML was posted.", "not able to be retreived"},
    };
    for (const auto& c : cases) {
        server.folder.Write("reply", c.reply);
        prompts.Expect(c.box);
        const QuoteReply reply = Post();
        EXPECT_EQ(reply.bid, std::nullopt) << c.reply.toStdString();
        // Acceptance and bid are separate results. "B-4471\r\nB-4472" is accepted yet gives no
        // bid, while the reply with status 500 is not accepted even though its body says true.
        EXPECT_EQ(reply.accepted, QString(c.box) == "The XML was posted.");
        EXPECT_THAT(reply.memo.toStdString(), testing::HasSubstr(c.memo));
        EXPECT_TRUE(FileExists(folder.Path("XML\\Mill-Response.TXT"))) << c.reply.toStdString();
        DeleteFile(folder.Path("XML\\Mill-Response.TXT"));
    }
    // The status outweighs the marker in PostExistingQuote as well.
    server.folder.Write("reply", "500 " + accepted("B-4471"));
    prompts.Expect("The XML was NOT successfully posted.");
    EXPECT_EQ(PostExistingQuote(context, service, document).bid, std::nullopt);
}

TEST_F(QuotePostTest, AfterAnErrorPageAnAlteredCopyGoesAgainAndTheFourthRepostsAnswerIsRead) {
    server.folder.Write("reply", kErrorPage);
    // A numbered reply file answers the request of that number, and "reply" serves the others. So
    // requests 1 to 4 get the error page and the fifth, which is the fourth repost, gets the bid.
    server.folder.Write("reply5", kBid);
    for (int n = 0; n < 4; ++n)
        prompts.Expect("Making a modification and will try another attempt.");
    prompts.Expect("The XML was posted.");
    const QuoteReply reply = Post();
    EXPECT_EQ(reply.bid, "B-4471");
    EXPECT_EQ(reply.reposts, 4);
    // Each repost has one more blank before the closing tag: one in the second body, four in the
    // fifth.
    EXPECT_EQ(Sent(2), "<a>\r\n  <Description>Tee </Description>\r\n</a>\r\n");
    EXPECT_EQ(Sent(5), "<a>\r\n  <Description>Tee    </Description>\r\n</a>\r\n");
    // The altered copy is a new file beside the document with one tilde for each repost, so four
    // tildes here.
    EXPECT_EQ(folder.Read("XML\\Mill~~~~.xml"), Sent(5));
}

TEST_F(QuotePostTest, AFifthErrorPageIsNotPostedAgainAndItsErrorIsShown) {
    server.folder.Write("reply", kErrorPage);
    // Four reposts are the limit, so the server sees five bodies and a sixth would mean one try
    // too many.
    for (int n = 0; n < 4; ++n)
        prompts.Expect("another attempt");
    prompts.Expect("The XML was NOT successfully posted.", Answer::Ok);
    const QuoteReply reply = Post();
    EXPECT_EQ(reply.bid, std::nullopt);
    EXPECT_EQ(reply.memo, "Error in line 7");
    EXPECT_FALSE(FileExists(server.folder.Path("body6")));
}

// A copy for the repost that cannot be written is an exception of the post: it is told in the memo, and nothing more
// is sent.
TEST_F(QuotePostTest, ARepostThatCannotBeWrittenIsToldInTheMemoAndNotSent) {
    server.folder.Write("reply", kErrorPage);
    ASSERT_TRUE(MakeFolder(folder.Path("XML\\Mill~.xml")));  // Where the altered copy would go.
    // This prompt is shown before the copy is written, so it is expected even though the write
    // then fails.
    prompts.Expect("Making a modification and will try another attempt.");
    prompts.Expect("The XML was NOT successfully posted.");
    const QuoteReply reply = Post();
    EXPECT_THAT(reply.memo.toStdString(), testing::StartsWith("Exception Class name = Error\r\nException message = "));
    EXPECT_EQ(reply.bid, std::nullopt);
    EXPECT_FALSE(reply.accepted);
    EXPECT_FALSE(FileExists(server.folder.Path("body2")));
}

TEST_F(QuotePostTest, AServiceThatHangsIsToldInTheMemo) {
    // Makes the server hold back its answer for longer than the service's patience, which ends the
    // post with an HttpError.
    server.folder.Write("reply", "SLOW");
    prompts.Expect("The XML was NOT successfully posted.");
    EXPECT_THAT(Post().memo.toStdString(),
                testing::StartsWith("Exception Class name = HttpError\r\nException message = "));
}

TEST_F(QuotePostTest, WithoutTheServicesAddressTheQuoteIsSavedAndNotSentAndNoFailureIsTold) {
    service.url.clear();
    prompts.Expect("The quote was saved and not sent.\r\nThe address of the ordering service is not set.");
    // PostQuote names the saved file in its memo, and its prompt differs from the one that
    // PostExistingQuote gives below for the same missing address.
    const QuoteReply reply = Post();
    EXPECT_EQ(reply.memo, "The quote was saved as " + folder.Local("XML/Mill.XML") +
                              " and not sent: the address of the ordering service is not set.");
    EXPECT_EQ(reply.bid, std::nullopt);
    EXPECT_EQ(folder.Read("XML\\Mill.XML"), bytes);

    prompts.Expect("The XML was not sent.");
    EXPECT_THAT(PostExistingQuote(context, service, document).memo.toStdString(), testing::HasSubstr("not set"));
}

TEST_F(QuotePostTest, InDeveloperModeTheQuoteIsNeverPostedButTheTestAddressIsFetchedOnItsOwnPort) {
    // The server would accept a post, so the missing body1 shows that none was made.
    server.folder.Write("reply", kBid);
    service.fetchOnly = true;
    prompts.Expect("The XML was NOT successfully posted.");
    EXPECT_THAT(Post().memo.toStdString(), testing::StartsWith("Exception Class name = HttpError"));
    EXPECT_FALSE(FileExists(server.folder.Path("body1")));

    // With fetchOnly still set, the memo now tells of the missing address, so that takes
    // precedence over the fetch.
    service.url.clear();
    prompts.Expect("The XML was not sent.");
    EXPECT_THAT(PostExistingQuote(context, service, document).memo.toStdString(), testing::HasSubstr("not set"));
}

TEST_F(QuotePostTest, PostingAnExistingFileKeepsNoCopyAndTakesTheBidAsItStands) {
    server.folder.Write("reply", kBid);
    prompts.Expect("The XML was posted.");
    EXPECT_EQ(PostExistingQuote(context, service, document).bid, " B-4471 ");
    EXPECT_FALSE(FileExists(folder.Path("LastXMLResponse.HTM")));

    server.folder.Write("reply", kErrorPage);
    prompts.Expect("The XML was NOT successfully posted.");
    const QuoteReply reply = PostExistingQuote(context, service, document);
    EXPECT_EQ(reply.memo, "Error in line 7");
    // PostExistingQuote does not repost after an error page, so a single prompt is queued for it.
    EXPECT_EQ(reply.reposts, 0);
}

TEST_F(QuotePostTest, AQuoteFileThatIsGoneIsToldAsNotPostedAndNothingIsSent) {
    // A reply is ready, so the FileError must come from reading the document, before anything is
    // sent.
    server.folder.Write("reply", kBid);
    prompts.Expect("The XML was NOT successfully posted.");
    const QuoteReply reply = PostExistingQuote(context, service, folder.Path("XML\\Gone.XML"));
    EXPECT_THAT(reply.memo.toStdString(), testing::StartsWith("Exception Class name = FileError\r\n"));
    EXPECT_FALSE(reply.accepted);
    EXPECT_FALSE(FileExists(server.folder.Path("body1")));
}

}  // namespace
}  // namespace korvel
