/*
 * Drives the fab export window through the hub's buttons against a local ordering server, and
 * checks what the user sees, what is posted and what the job keeps. A test sets the job, the
 * options and the server's reply first, then runs its steps in the modal export window, and
 * afterwards reads the job's header, the saved XML and the request bodies that the server kept.
 * The base class supplies the shared job, context, prompts and folder, so the order of edits
 * matters: a change to the job or catalogue has to be made before the hub opens. Expected message
 * boxes are queued before the click that raises them.
 */
#include "reports/ui/fab_export_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScreen>

#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/requests/branch_choices.h"
#include "core/requests/edit_header.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/outside_xml.h"
#include "kit/sample_job.h"
#include "kit/secure_server.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/web_server.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "reports/ui/hub_test.h"
#include "reports/ui/report_window.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// An accepted answer: the flag is true and the message carries the bid number, which the job's
// BidNumber takes over word for word.
constexpr char kBid[] =
    "<Reply><TransactionProcessed>true</TransactionProcessed><ResponseMessage>B-4471</ResponseMessage></Reply>";
// A refusal has the same shape, but here the message is the reason. Tests that use it expect the
// BidNumber already in the job to stay as it was.
constexpr char kRejected[] =
    "<Reply><TransactionProcessed>false</TransactionProcessed><ResponseMessage>Closed</ResponseMessage></Reply>";

// Holds the common start of the tests: a branch user, the real ordering address pointed at the
// local server, and a job that cannot be sent yet because its projected fab date is yesterday. A
// test that wants to press Proceed has to move that date on, either through the window with
// SetFabDate or in the job before the window opens.
class FabExportWindowTest : public HubTest {
protected:
    // The body can use the server's port and folder because members are constructed before it
    // runs. The accepted reply is the default; a test that wants another answer overwrites the
    // file "reply" before it exports.
    FabExportWindowTest() {
        context.roles.branchUserMode = true;
        context.report.xmlUrlReal = true;
        context.site.quoteUrl = "https://127.0.0.1:" + server.Port() + "/ESB/DocumentInterface";
        context.site.quoteNamespace = "http://bus.example/esb";
        server.BeTrustedBy(context.settings);
        server.folder.Write("reply", kBid);
        // The date is one day before the context's today, so Proceed starts out blocked. The
        // company name holds an ampersand, angle brackets and an accented letter, so that a quote
        // made from it shows both the XML escaping and the reduction to ASCII.
        job.Execute("UPDATE JobHeader SET ProjectedFabDate=?, CompanyName=?",
                    {Value(DateTimeOf(Today().addDays(-1))), QString("Lakeshore & <Sons> Caf\u00E9")});
    }

    // Taken from the context's clock and not from the machine's. A test that fixes the clock has
    // to do so before it works out a date from this, or the job's date and the window's idea of
    // today would differ.
    QDate Today() const { return context.clock.Now().date(); }

    /// What the listing asks of the hub for the job, which is kept in the jobs folder.
    OpenJobReports JobsHubRequest(Address<ListingMessage> owner = {}) {
        // The path given is the one under Jobs, where reports such as Mill_Pricing.pdf are
        // written. Nothing here creates that folder, so a test that needs a report in it makes the
        // folder first.
        OpenJobReports request = HubRequest();
        request.jobPath = folder.Path("Jobs\\Mill.job");
        request.owner = owner;
        return request;
    }

    /// Through the hub's button, as the user gets there.
    void Export(const std::function<void(QWidget&)>& work, Address<ListingMessage> owner = {}) {
        // ShowHub runs the first function on the hub window and opens it with the request passed
        // after it. The hub is closed again before Export returns, so a second Export starts from
        // a new hub and a new export window, and sees just what the job, the settings and the
        // context have kept.
        ShowHub(
            [&](QWidget& window) {
                // Set up before the click, because the click on btnExport does not return until
                // the modal export window has closed; the work has to run from inside that call.
                const WhenModal exporting("frmFabExport", [&](QWidget& export_) {
                    work(export_);
                    // Work may close the window itself, so it is closed here when it is still
                    // showing. This also covers a failed ASSERT inside work: that leaves the work
                    // function and nothing more, and an open modal window would otherwise hold up
                    // the hub's click.
                    if (export_.isVisible())
                        Click(export_, "btnAbort");
                });
                Click(window, "btnExport");
                Click(window, "btnAbort");
            },
            JobsHubRequest(owner));
    }

    /// The priced itemization through the hub's button, without prices; gives its text.
    QString Itemize() {
        // The PDF is written to the job's folder, which has to exist before the hub prices the
        // job.
        MakeFolder(folder.Path("Jobs"));
        ShowHub(
            [&](QWidget& window) {
                // The price button opens the book dialog as a modal window, so its answer is
                // arranged before the button is pressed. The dialog is reached through the
                // SelectFile request, for which a test has to provide a handler first.
                const WhenModal book("frmImport", [](QWidget& dialog) { Click(dialog, "btnNoPrices"); });
                Click(window, "btnPrice");
                Click(window, "btnAbort");
            },
            JobsHubRequest());
        // The "-" sends the text to standard output, and -layout keeps the columns in place, so
        // two itemizations can be compared as plain strings. If the PDF is missing the output is
        // empty, which is why the caller also looks for a known heading.
        return RunProcess({"pdftotext", {"-layout", folder.Local("Jobs/Mill_Pricing.pdf"), "-"}}).output;
    }

    // The tab at the end moves the focus out of the box, as a user does on finishing the entry.
    // The date is written month first, without leading zeros.
    void SetFabDate(QWidget& window, QDate date) { TypeInto(window, "cboFabDate", date.toString("M/d/yyyy") + "\t"); }
    // The column name is pasted into the statement, since a name cannot be bound as a parameter;
    // pass fixed column names. It reads the job database afresh at each call, so it shows what has
    // been stored and not what the window displays.
    QString Header(const char* column) { return job.Scalar(QString("SELECT ") + column + " FROM JobHeader").ToText(); }
    // Gives the path in the desktop's own form, as xmllint and the window's texts need it. The
    // same files are read elsewhere as "XML\\..." through the folder, which takes the program's
    // form.
    QString Xml(const QString& name) { return folder.Local("XML/" + name); }

    // Keeps the requests it receives as body1, body2 and so on in its folder. The second request
    // is answered from "reply2" when a test writes one, and otherwise from "reply".
    SecureServer server{SecureServer::Kind::Ordering};
};

TEST_F(FabExportWindowTest, APastFabDateBlocksProceedAndAnAcceptedQuoteGivesTheJobItsBid) {
    Export([&](QWidget& window) {
        EXPECT_TRUE(IsWholeAndReadable(window));
        // The address part makes the window taller. The checks that follow make sure that it still
        // fits between the top and bottom of the usable screen and that the Abort button stays in
        // reach.
        Click(window, "btnAddressInfo");
        Screenshot(window, "fab_export_address");
        EXPECT_TRUE(IsWholeAndReadable(window)) << "the address fits a small screen";
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_LE(window.geometry().bottom(), screen.bottom()) << "and stays on it";
        EXPECT_GE(window.y(), screen.top());
        EXPECT_TRUE(CanSee(window, "btnAbort"));
        Click(window, "btnAddrDone");
        // Nothing has been typed yet, so the block comes from yesterday's date alone. Moving it to
        // three days ahead is enough to free the button, as the assertion after SetFabDate shows.
        EXPECT_FALSE(CanUse(window, "btnProceed"));
        EXPECT_EQ(TextOf(window, "StatusBar"), "  Improper Date: Projected Fab must be today or later");
        SetFabDate(window, Today().addDays(3));
        ASSERT_TRUE(CanUse(window, "btnProceed"));
        // The box comes up while the click on Proceed is still running, so it has to be expected
        // beforehand. The same order holds for the other prompts in these tests.
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
        Screenshot(window, "fab_export");
        EXPECT_TRUE(IsWholeAndReadable(window)) << "the reply fits a small screen too";
        EXPECT_TRUE(CanSee(window, "grbXML"));
        EXPECT_THAT(TextOf(window, "MemoXML").toStdString(), testing::HasSubstr("Returned Bid number: B-4471"));
        // Once an answer is in, the button that would abandon the export just leaves the window,
        // and its caption changes to say so. Its name stays btnAbort, so Export can still close
        // the window with it.
        EXPECT_EQ(TextOf(window, "btnAbort"), "Exit");
    });
    EXPECT_EQ(Header("BidNumber"), "B-4471");
    // The posted bytes and the saved file have to be identical, so checks made on either one hold
    // for both. The XML is then parsed once from disk to show that it is well formed.
    const QByteArray sent = server.folder.Read("body1");
    EXPECT_EQ(sent, folder.Read("XML\\Mill.XML"));
    EXPECT_EQ(XmlLintErrors(Xml("Mill.XML")), "");
    // The ordering system takes plain ASCII: an accented letter goes as its plain letter.
    EXPECT_TRUE(sent.contains("<Name>Lakeshore &amp; &lt;Sons&gt; Cafe</Name>"));
    // Labour goes last: no material follows the first labour line.
    const qsizetype firstLabor = sent.indexOf("<ServiceIndicator>true</ServiceIndicator>");
    // Guards the next check: without a labour line the index would be -1, and there would be no
    // first labour line to search from.
    ASSERT_GT(firstLabor, 0);
    EXPECT_FALSE(sent.mid(firstLabor).contains("<ServiceIndicator>false</ServiceIndicator>"));

    // Replaces the reply for the second export of the same job. No date is typed this time, so
    // Proceed works only because the date entered in the first export was kept in the job.
    server.folder.Write("reply", kRejected);
    Export([&](QWidget& window) {
        prompts.Expect("The XML was NOT successfully posted.");
        Click(window, "btnProceed");
        EXPECT_THAT(TextOf(window, "MemoXML").toStdString(), testing::HasSubstr("The transaction Failed"));
        EXPECT_EQ(TextOf(window, "StatusBar"), "  The XML was NOT successfully posted.");
    });
    // The refusal leaves the earlier bid in place. The quote from the first export is kept as
    // Mill_Previous1.XML when the new one is written, and the server's answer is saved as
    // received, with a line end added.
    EXPECT_EQ(Header("BidNumber"), "B-4471");
    EXPECT_EQ(folder.Read("XML\\Mill_Previous1.XML"), sent);
    EXPECT_EQ(folder.Read("XML\\Mill-Response.TXT"), QByteArray(kRejected) + "\r\n");
}

TEST_F(FabExportWindowTest, LoosePipeIsQuotedInSticksOfItsOwnStockLength) {
    // Both settings are needed: the option lets loose pipe into the quote, and the helper puts
    // three sticks of it into the job. The quantity is in feet: 3 sticks x 21 feet = 63.
    context.report.looseOption = true;
    AddLoosePipe(job, 3);
    Export([&](QWidget& window) {
        // Today is the earliest date that the window accepts, so this also covers the edge of the
        // date rule.
        SetFabDate(window, Today());
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    EXPECT_EQ(XmlLintErrors(Xml("Mill.XML")), "");
    // Three sticks of a 21-foot pipe, marked as loose.
    EXPECT_EQ(QuotedQuantity(Xml("Mill.XML"), "PD4021-0025B"), "63");
    // The pattern ties the LOOSE code to this very item. [^Q]* cannot pass a capital Q, so the
    // match stops before the next QuoteLine and cannot borrow the code of a later item.
    EXPECT_TRUE(QRegularExpression("<ID>PD4021-0025B</ID>[^Q]*<Code sequence=\"1\">LOOSE</Code>")
                    .match(folder.Read("XML\\Mill.XML"))
                    .hasMatch());
}

// A piece at exactly the longest nipple length is still a nipple: with short nipples loose, the loose half quotes
// the stock 1" x 6" nipple for the job's 6" pieces under their elbows.
TEST_F(FabExportWindowTest, ANippleAtTheLongestNippleLengthIsQuotedAsANipple) {
    // Together with a length of exactly 6", this picks the edge of the rule: the limit is
    // inclusive, so the pieces are quoted as six NIP-1060B and not as 6" cuts of pipe.
    context.report.nippleShortLoose = true;
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    Export([&](QWidget& window) {
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    EXPECT_EQ(XmlLintErrors(Xml("Mill.XML")), "");
    // Six pieces of 1" pipe at 6", the longest nipple of the default options.
    EXPECT_EQ(QuotedQuantity(Xml("Mill.XML"), "NIP-1060B"), "6");
    EXPECT_TRUE(QRegularExpression("<ID>NIP-1060B</ID>[^Q]*<Code sequence=\"1\">LOOSE</Code>")
                    .match(folder.Read("XML\\Mill.XML"))
                    .hasMatch());
}

// The envelope's times say which moment they mean: a receiver that reads them by the dateTime rules of its schema
// finds the moment of the export, and the quote living for a minute after it.
TEST_F(FabExportWindowTest, TheQuotesTimesGiveTheMomentOfTheExportWithTheirOffset) {
    // Fixed before Today() is used below, so that the job's date belongs to the same day. 18:14:48
    // UTC is 13:14:48 in the shop's time, five hours behind, and both fall on 29 December.
    clock.now = QDateTime(QDate(2026, 12, 29), QTime(18, 14, 48), Qt::UTC);
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    Export([&](QWidget& window) {
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    // A small schema that is strict about the two times alone. Envelope and Header accept any
    // content, and "lax" checks an element only where a declaration is found: Timestamp and
    // TimeToLive are declared as xs:dateTime and get checked, while the rest of the quote passes
    // through unchecked.
    folder.Write("bus.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:esb="http://bus.example/esb"
        targetNamespace="http://bus.example/esb" elementFormDefault="qualified">
      <xs:complexType name="Open"><xs:sequence>
        <xs:any processContents="lax" namespace="##any" minOccurs="0" maxOccurs="unbounded"/>
      </xs:sequence></xs:complexType>
      <xs:element name="Envelope" type="esb:Open"/>
      <xs:element name="Header" type="esb:Open"/>
      <xs:element name="Timestamp" type="xs:dateTime"/>
      <xs:element name="TimeToLive" type="xs:dateTime"/>
    </xs:schema>)");
    const ProcessResult valid =
        RunProcess({"xmllint", {"--noout", "--schema", folder.Local("bus.xsd"), Xml("Mill.XML")}});
    EXPECT_TRUE(valid.Succeeded()) << valid.errors.toStdString();
    // Reads one time back out of the saved quote. Matching on local-name() avoids having to
    // register the esb prefix with xmllint, and the trim removes the line end that it prints after
    // the text.
    const auto stamp = [&](const char* element) {
        const QString path = QString("//*[local-name()='%1']/text()").arg(element);
        const QString text = QString::fromUtf8(RunProcess({"xmllint", {"--xpath", path, Xml("Mill.XML")}}).output);
        return QDateTime::fromString(text.trimmed(), Qt::ISODate);
    };
    // These two compare moments, so any correct offset would pass: 18:14:48 UTC for the stamp and
    // 18:15:48 for the end of the quote's life. The literal check after them settles which offset
    // is written.
    EXPECT_EQ(stamp("Timestamp").toUTC(), clock.now);
    EXPECT_EQ(stamp("TimeToLive").toUTC(), clock.now.addSecs(60));
    // In the shop's own time, as the ordering system has always read it.
    EXPECT_TRUE(folder.Read("XML\\Mill.XML").contains("<esb:Timestamp>2026-12-29T13:14:48-05:00</esb:Timestamp>"));
}

// A service that gives no length and hangs up where it likes can end its answer anywhere: one that ends inside the
// bid, or before the document closes, has not named a bid; one that closes its document has.
TEST_F(FabExportWindowTest, AnAnswerCutShortIsNoBid) {
    // B-1 is a bid from before the export, so a refused answer can be told from an accepted one by
    // what the header holds afterwards.
    job.Execute("UPDATE JobHeader SET BidNumber='B-1', ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    // With HTTP/1.0 and no Content-Length the end of the connection is the only sign that the body
    // is over, so a broken answer looks complete to the transport. The XML itself has to show
    // whether it was.
    const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n";
    const QByteArray accepted = "<Reply><TransactionProcessed>true</TransactionProcessed><ResponseMessage>BID-CUT";
    // The cases run from most to least cut, and the order matters because they share one job. The
    // first ends inside the bid and the second after ResponseMessage but before Reply closes; both
    // must leave B-1. The third closes the document, with a line end after it, and replaces the
    // bid with BID-CUT, so it has to come last.
    const struct {
        QByteArray body;
        const char* box;
        const char* bid;
    } cases[] = {
        {accepted, "The XML was NOT successfully posted.", "B-1"},
        {accepted + "</ResponseMessage>", "The XML was NOT successfully posted.", "B-1"},
        {accepted + "</ResponseMessage></Reply>\r\n", "The XML was posted.", "BID-CUT"},
    };
    for (const auto& c : cases) {
        // Lives for one case and serves its single answer, so the address has to be set anew each
        // time round the loop.
        const WebServer service({head + c.body});
        context.site.quoteUrl = service.Url("/ESB/DocumentInterface");
        Export([&](QWidget& window) {
            prompts.Expect(c.box);
            Click(window, "btnProceed");
            if (QString(c.box).contains("NOT")) {
                EXPECT_THAT(TextOf(window, "MemoXML").toStdString(), testing::HasSubstr("cut short"));
            }
        });
        EXPECT_EQ(Header("BidNumber"), c.bid) << c.body.toStdString();
        // Shows that the export did reach this server; without it, the two failing cases could
        // pass on a post that was never made.
        EXPECT_FALSE(service.Requests().isEmpty());
    }
}

// Counted in the times the notice is asked, not in milliseconds, which a busy machine stretches.
TEST_F(FabExportWindowTest, AServiceThatNeverFinishesItsReplyIsGivenUpAtTheTimeLimitOrWhenTheUserAborts) {
    context.site.quoteTimeLimit = 2;
    job.Execute("UPDATE JobHeader SET BidNumber='B-1', ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    // The text behind the marker is the accepted answer ten times over. The job must still hold
    // B-1 afterwards, so a bid seen in an unfinished reply does not count.
    server.folder.Write("reply", "TRICKLE" + QByteArray(kBid).repeated(10));
    int asked = 0;
    Export([&](QWidget& window) {
        // The notice is asked several times a second, so it keeps the window painted and its Abort button heard.
        progress.abortWhen = [&] {
            ++asked;
            return false;
        };
        prompts.Expect("The XML was NOT successfully posted.");
        Click(window, "btnProceed");
        // Four questions in two seconds is a low bar: one every half second would meet it. The
        // count is taken after the click returns, when the transfer has already been given up.
        EXPECT_GE(asked, 4) << "in the two seconds that the service is given";
        EXPECT_TRUE(progress.abortOffered);
        EXPECT_THAT(TextOf(window, "MemoXML").toStdString(), testing::HasSubstr("timed out"));
        EXPECT_EQ(TextOf(window, "btnAbort"), "Exit");
    });
    EXPECT_EQ(Header("BidNumber"), "B-1");

    // The limit is raised well beyond what the test should take, so that the abort comes first.
    // The counter starts again from 0, and the new function answers yes at the third question,
    // which cancels the transfer.
    context.site.quoteTimeLimit = 60;
    asked = 0;
    Export([&](QWidget& window) {
        progress.abortWhen = [&] { return ++asked >= 3; };
        prompts.Expect("The XML was NOT successfully posted.");
        // Not the minute's limit: only the Abort ends it so.
        Click(window, "btnProceed");
        EXPECT_THAT(TextOf(window, "MemoXML").toStdString(), testing::HasSubstr("The transfer was cancelled."));
    });
    EXPECT_EQ(Header("BidNumber"), "B-1");
}

TEST_F(FabExportWindowTest, WithoutTheServicesAddressTheQuoteIsSavedAndTheUserToldThatItWasNotSent) {
    // An empty address is a valid setup and not an error: the quote is still built and written,
    // and only the posting is skipped.
    context.site.quoteUrl.clear();
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    Export([&](QWidget& window) {
        // The folder is shown and told as the desktop knows it.
        EXPECT_EQ(TextOf(window, "lbxSaveDir"), folder.Local("XML"));
        prompts.Expect("The quote was saved and not sent.");
        Click(window, "btnProceed");
        EXPECT_EQ(TextOf(window, "MemoXML"), "The quote was saved as " + Xml("Mill.XML") +
                                                 " and not sent: the address of the ordering service is not set.");
        EXPECT_EQ(TextOf(window, "StatusBar"), "  The quote was saved and not sent.");
        Screenshot(window, "fab_export_not_sent");
    });
    // The two tests that press btnPostExisting both set this role before they open the window.
    context.roles.adminMode = true;
    Export([&](QWidget& window) {
        // The file dialog is answered with the quote saved by the first export. As nothing new is
        // saved here, the message says just that the XML was not sent.
        prompts.ExpectFile("Post Existing", folder.Path("XML\\Mill.XML")).Expect("The XML was not sent.");
        Click(window, "btnPostExisting");
        EXPECT_EQ(TextOf(window, "StatusBar"), "  The XML was not sent.");
    });
    EXPECT_EQ(XmlLintErrors(Xml("Mill.XML")), "");
    // No request has come in after either export, so the server folder holds no body at all.
    EXPECT_FALSE(server.folder.Has("body1"));

    // A folder chosen for the quote is shown the same way, and the quote goes there.
    Export([&](QWidget& window) {
        prompts.ExpectFile("Save in Folder", folder.Path("Quotes\\")).Expect("The quote was saved and not sent.");
        // The double click opens the folder dialog, and the point close to the top left corner
        // lands on the first row. The folder is given with a closing backslash but is shown
        // without one and in the desktop's form.
        DoubleClickAt(Find(window, "lbxSaveDir"), {4, 4});
        EXPECT_EQ(TextOf(window, "lbxSaveDir"), folder.Local("Quotes"));
        Click(window, "btnProceed");
        EXPECT_THAT(TextOf(window, "MemoXML").toStdString(),
                    testing::HasSubstr(("saved as " + folder.Local("Quotes/Mill.XML") + " and").toStdString()));
    });
    EXPECT_EQ(XmlLintErrors(folder.Local("Quotes/Mill.XML")), "");
}

// The fixed lines of the quote: the tracking code of a fab location that asks for it, the daywork code and the APA
// line, each once and at quantity 1; to the testing address the supplier goes by the name the options give.
TEST_F(FabExportWindowTest, TheTrackingDayworkAndApaLinesOpenTheQuoteAndTheTestingAddressNamesItsOwnSupplier) {
    // Both flags are set on 2567, the job's fab location, before the hub reads the catalogue.
    EditCatalogue("UPDATE Branches SET IncludeKVTC = True, APA = True WHERE Warehouse = '2567'");
    context.report.xmlUrlReal = false;
    // The working address is copied to the test setting before the real one is overwritten. The
    // real one then points to a port where this server does not listen, so a quote sent to the
    // wrong address would fail and not pass unseen.
    context.report.xmlUrlTest = context.site.quoteUrl;
    context.site.quoteUrl = "https://127.0.0.1:1/ESB/DocumentInterface";
    context.report.xmlSupplierPartyName = "DOZPMMS";
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?, BrennicCustomerID='4471&B'", {Value(DateTimeOf(Today()))});
    job.Execute("UPDATE JobOther SET Daywork=True");
    Export([&](QWidget& window) {
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    const QString xml = Xml("Mill.XML");
    EXPECT_EQ(XmlLintErrors(xml), "");
    EXPECT_EQ(QuotedQuantity(xml, "KVTC"), "1");
    // The daywork code is the tracking word, the fab location and a D: KVTC + 2567 + D. The
    // tracking and APA codes stand without a location here, as no order location has been picked.
    EXPECT_EQ(QuotedQuantity(xml, "KVTC2567D"), "1");
    EXPECT_EQ(QuotedQuantity(xml, "APA"), "1");
    const QByteArray sent = server.folder.Read("body1");
    EXPECT_EQ(sent, folder.Read("XML\\Mill.XML"));
    EXPECT_TRUE(sent.contains("<Name>DOZPMMS</Name>")) << sent.toStdString();
    // An ampersand in the customer's number would leave a document that no reader takes.
    EXPECT_TRUE(sent.contains("<ID>4471&amp;B</ID>"));
    // The fixed lines come first, in this order, before the job's own items.
    const qsizetype tracking = sent.indexOf("<ID>KVTC</ID>"), daywork = sent.indexOf("<ID>KVTC2567D</ID>"),
                    apa = sent.indexOf("<ID>APA</ID>");
    EXPECT_LT(tracking, daywork);
    EXPECT_LT(daywork, apa);
    // Looks backwards from the tracking code to the QuoteLine that holds it, and requires that to
    // be the first one in the document. With the two comparisons before it, this fixes the start
    // of the quote as tracking, daywork, APA.
    EXPECT_EQ(sent.indexOf("<QuoteLine>"), sent.lastIndexOf("<QuoteLine>", tracking));
    EXPECT_TRUE(sent.contains("<Description>Korvel Daywork Code</Description>"));
}

// Under the Pellmar title the tracking word is KVPTC, and an order location names itself after the tracking and APA
// codes; the daywork code keeps the fab location's.
TEST_F(FabExportWindowTest, AnOrderLocationSuffixesTheTrackingAndApaCodesOfAPellmarQuote) {
    EditCatalogue("UPDATE Branches SET IncludeKVTC = True, APA = True WHERE Warehouse = '2567'");
    // Set before the window opens, as the title decides the tracking word that the quote is built
    // with.
    context.program.appTitle = "Pellmar";
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    job.Execute("UPDATE JobOther SET Daywork=True");
    Export([&](QWidget& window) {
        auto& order = Find<QComboBox>(window, "cboOrderBranches");
        // The entry starts with the warehouse code and goes on with other text, hence the match on
        // the beginning. findText gives -1 when there is no such entry, and the assertion also
        // rules out index 0, so a real choice has been made.
        order.setCurrentIndex(order.findText("2610", Qt::MatchStartsWith));
        ASSERT_GT(order.currentIndex(), 0);
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    const QString xml = Xml("Mill.XML");
    EXPECT_EQ(XmlLintErrors(xml), "");
    // The suffixes come from two places: 2610, the order location, gives KVPTC2610 and APA2610,
    // while 2567, the fab location, gives KVPTC2567D.
    EXPECT_EQ(QuotedQuantity(xml, "KVPTC2610"), "1");
    EXPECT_EQ(QuotedQuantity(xml, "KVPTC2567D"), "1");
    EXPECT_EQ(QuotedQuantity(xml, "APA2610"), "1");
    EXPECT_FALSE(folder.Read("XML\\Mill.XML").contains("<ID>KVTC"));
}

TEST_F(FabExportWindowTest, TheListsOfSpecialPricedItemsAndOfItemsWithoutAPartNumberAreNamedWhenNoProgramCanShowThem) {
    // An item the user typed in goes to the special-priced list, one the catalogue does not know to the log.
    job.Execute(
        "INSERT INTO PipeGroup (ID, SortOrder, PipeCode, PipeCode0, Finish, Color) "
        "VALUES (99, 99, 'EXTRA ITEMS', 'EXTRA ITEMS', 'Black', 'NONE')");
    // The first line is the typed-in item: it has a description and no list number, and belongs to
    // the new group 99. The second has a list number that the catalogue lacks and no description,
    // and goes into group 7. Their sort orders become 159 and 67.
    for (const auto& [group, abbr, listNo, desc] :
         {std::tuple{99, "*HPO*", "", "PAINT CAN"}, {7, "EC", "01-001-1-01-1-9999", ""}}) {
        InsertLine(job, {{"PipeID", group},
                         {"SortOrder", 60 + group},
                         {"PipeSortOrder", group},
                         {"Qty", 3},
                         {"Abbr", abbr},
                         {"Abbr0", abbr},
                         {"Size1", "1"},
                         {"Finish", "Black"},
                         {"ListNo", listNo},
                         {"Desc", desc}});
    }
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    // Makes opening a file fail for want of a program. That is what turns the display of the two
    // lists into a message naming the file.
    launcher.status = LaunchStatus::NoAssociation;
    const QString special = context.folders.userDataFolder + "SpecialPricedItems.txt";
    const QString missing = context.folders.userDataFolder + "Error.txt";
    // Allowed and not expected, because the test does not depend on whether this warning comes up.
    prompts.Allow("Availability Problem");
    Export([&](QWidget& window) {
        Click(window, "chkAllowNonAvailable");
        // The order is part of the check: the special-priced list is announced and named first,
        // then the question about items without a part number is asked, and the Yes leads to the
        // second file being named.
        prompts.Expect("The XML was posted.")
            .Expect("Special Priced Items report will be displayed next.")
            .Expect("FILE CREATED")
            .Expect("Some items had no Part #", Answer::Yes)
            .Expect("FILE CREATED");
        Click(window, "btnProceed");
    });
    // Gathers the texts of the boxes with this caption from all that were shown, in their order.
    // The paths are given in the desktop's form, though the program keeps its data folder in its
    // own.
    QStringList named;
    for (const MessageBox& box : prompts.shown)
        if (box.caption == "FILE CREATED")
            named << box.text;
    EXPECT_EQ(named, QStringList({"File: \r\n" + LocalPath(special) + "\r\nhas been created",
                                  "File: \r\n" + LocalPath(missing) + "\r\nhas been created"}));
    EXPECT_TRUE(folder.Read("SpecialPricedItems.txt").contains("PAINT CAN"));
    EXPECT_TRUE(folder.Read("Error.txt").contains("01-001-1-01-1-9999"));
}

TEST_F(FabExportWindowTest, TheHubLogsEachStepOfTheExportWindow) {
    // Logging has to be on, with its path set, before the hub opens, as the first step recorded is
    // the hub's own button click.
    context.timeLogs.jobTimeLogOn = true;
    context.timeLogs.jobTimeLogPath = folder.Path("Mill.log");
    // The empty work leaves the closing to Export, so the log holds an export window that is
    // opened and left with nothing sent.
    Export([](QWidget&) {});
    QStringList steps;
    for (const QString& line : QString::fromLatin1(folder.Read("Mill.log")).split("\r\n")) {
        // Other steps of the hub may be logged too, so just the lines about this button and window
        // are kept. section("  ", 1) then drops everything up to the first double space, which
        // leaves the step without what is written before it.
        if (line.contains("btnExportClick") || line.contains("frmFabExport"))
            steps << line.section("  ", 1);
    }
    EXPECT_EQ(steps, QStringList({"frmReport.btnExportClick", "frmReport frmFabExport.Create",
                                  "frmReport frmFabExport.SetJobFileName", "frmReport frmFabExport.ShowModal",
                                  "frmReport frmFabExport.ShowModal completed", "frmReport.btnExportClick completed"}));
}

TEST_F(FabExportWindowTest, ASplitJobSendsEachHalfToItsOwnLocationAndBid) {
    // The flag and a loose location other than the fab one make this a split job: 2567 gets the
    // fabricated half and 2610 the loose half, and each half has its own bid column in the header.
    job.Execute("UPDATE JobHeader SET UseLooseWarehouse=True, LooseWarehouse='2610', ProjectedFabDate=?",
                {Value(DateTimeOf(Today()))});
    // The answer for the second post, with a different bid, so that a mix-up of the two halves
    // would show. The bid is found even though these two elements have no common parent.
    server.folder.Write("reply2",
                        "<TransactionProcessed>true</TransactionProcessed><ResponseMessage>L-9</ResponseMessage>");
    Export([&](QWidget& window) {
        EXPECT_TRUE(Find<QCheckBox>(window, "chkAccuNonLoose").isChecked());
        EXPECT_FALSE(Find<QCheckBox>(window, "chkAccuLoose").isChecked());
        EXPECT_TRUE(CanSee(window, "cboFabBranches"));
        EXPECT_FALSE(CanSee(window, "cboLooseBranches"));
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
        // The two boxes exclude each other: ticking the loose half clears the other and swaps the
        // location list. Proceed has to be usable again after the first post, since both halves go
        // out from the same window.
        Click(window, "chkAccuLoose");
        EXPECT_FALSE(Find<QCheckBox>(window, "chkAccuNonLoose").isChecked());
        EXPECT_TRUE(CanSee(window, "cboLooseBranches"));
        ASSERT_TRUE(CanUse(window, "btnProceed"));
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    EXPECT_EQ(Header("BidNumber"), "B-4471");
    EXPECT_EQ(Header("LooseBidNumber"), "L-9");
    // Bodies are numbered in the order of posting, so body1 is the fabricated half and body2 the
    // loose one. That order follows from the clicks above.
    const QByteArray fabHalf = server.folder.Read("body1"), looseHalf = server.folder.Read("body2");
    EXPECT_TRUE(fabHalf.contains("<ID>2567</ID>"));
    EXPECT_TRUE(looseHalf.contains("<ID>2610</ID>"));
    EXPECT_TRUE(looseHalf.contains("LOOSE")) << looseHalf.toStdString();
    EXPECT_EQ(XmlLintErrors(server.folder.Local("body2")), "");
}

// The labour goes under the code of the labour location that the user picks, or under "CFL" when asked to.
TEST_F(FabExportWindowTest, TheLabourIsQuotedUnderTheLabourLocationPickedOrCfl) {
    // Gives the fab location a second place that may do its labour, which is what makes the list
    // worth choosing from. The list starts on the fab location itself.
    EditCatalogue("UPDATE Branches SET AltLaborLocation='2610' WHERE Warehouse='2567'");
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    Export([&](QWidget& window) {
        ASSERT_TRUE(CanUse(window, "cboLaborBranches"));
        auto& labour = Find<QComboBox>(window, "cboLaborBranches");
        EXPECT_EQ(labour.currentText(), "2567 : Main Shop");
        labour.setCurrentIndex(labour.findText("2610 : North Shop"));
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    Export([&](QWidget& window) {
        // Ticking the box overrides any choice of location, so the list is locked. This is a
        // second export of the same job, and its quote arrives as body2.
        Click(window, "chkLaborCodeCFL");
        EXPECT_FALSE(CanUse(window, "cboLaborBranches"));
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    for (const auto& [body, code] : {std::pair{"body1", "M=2610"}, {"body2", "M=CFL"}}) {
        // Cutting the quote at each <ID> leaves pieces that start with a code, so those beginning
        // with "M=" are the labour codes. The size check comes first because an empty list would
        // satisfy the comparison after it: all of the codes have to carry the expected location.
        const QStringList labour = QString(server.folder.Read(body)).split("<ID>").filter(QRegularExpression("^M="));
        EXPECT_GT(labour.size(), 5) << body;
        EXPECT_EQ(labour.filter(QRegularExpression(QString("^") + code + "[A-Z]+-\\w+</ID>")).size(), labour.size())
            << labour.join(" ").toStdString();
    }
}

TEST_F(FabExportWindowTest, TransferToRezUreOpensTheHeaderOnTheJobLogAndTheListingRenamesTheJobAfterwards) {
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?", {Value(DateTimeOf(Today()))});
    context.roles.rezUreAllowed = true;
    // The transfer needs a database file in the location's folder, so an empty RezUre.mdb is put
    // there and the branches are pointed at it. The network warning is allowed and answered with
    // No in case it comes.
    prompts.Allow("Network Destination not found", Answer::No);
    folder.Write("RezUre.mdb", "");
    db.Files().locations->Execute("UPDATE Branches SET RezUreFolder = ?", {folder.Path()});
    std::vector<EditHeader> opened;
    // Stands in for the header window: it records the request, posts two messages to the owner
    // named in it and returns a new file name and job number. The two messages differ in what
    // should become of them, as only the first may reach the listing.
    context.windows.Provide<EditHeader>([&](const EditHeader& request) {
        opened.push_back(request);
        request.owner.Post(ListingMessage::JobDataChanged, {1});
        request.owner.Post(ListingMessage::HeaderClosed);
        return EditHeader::Result{.newFileName = "2567-00012 Mill.job", .rezUreJobID = "J7"};
    });
    std::vector<MessageArgs> renames;
    std::vector<ListingMessage> told;
    // Plays the listing that opened the hub. It is declared after the two lists that its handler
    // fills, so it is destroyed before them.
    Mailbox<ListingMessage> listing(context.messages, [&](ListingMessage message, const MessageArgs& args) {
        told.push_back(message);
        if (message == ListingMessage::RenamePending)
            renames.push_back(args);
    });
    Export(
        [&](QWidget& window) {
            ASSERT_TRUE(CanUse(window, "chkTransferToRezUre"));
            Click(window, "chkTransferToRezUre");
            EXPECT_TRUE(IsWholeAndReadable(window));
            Screenshot(window, "fab_export_job_log");
            prompts.Expect("The XML was posted.");
            Click(window, "btnProceed");
            // The transfer has been made, so the box can no longer be used in this window.
            EXPECT_FALSE(CanUse(window, "chkTransferToRezUre"));
        },
        listing);
    // Posted messages wait until they are handled. Without this step the lists could still be
    // incomplete when they are checked.
    Drain();
    // Has to stop the test when it fails, as the next lines index the first element. The path
    // checked below is that of the working copy and not the one under Jobs that the hub was given.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].showJobLog);
    EXPECT_EQ(opened[0].workingPath, folder.Path("Mill.job"));
    EXPECT_EQ(job.Scalar("SELECT RezUre_Format FROM JobOther").ToText(), "Korvel");
    // The listing hears that the job changed, but not that its header closed, which would bring it forward.
    EXPECT_THAT(told, testing::Contains(ListingMessage::JobDataChanged));
    EXPECT_THAT(told, testing::Not(testing::Contains(ListingMessage::HeaderClosed)));
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0].first, 0);
    // A single text carries both results of the header window: the new file name, a line break,
    // then the job number.
    EXPECT_EQ(renames[0].text, "2567-00012 Mill.job\nJ7");
    // The tick is remembered in the settings, so a later export can start with the box already
    // ticked.
    EXPECT_TRUE(context.settings.ReadBool("Settings", "ExportRezUre"));
}

// The non-stock list goes with the quote: where it cannot be written, neither transfer runs after it, so the
// quote tracking and the job log never hear of an export that the shop still has to price by hand.
TEST_F(FabExportWindowTest, ANonStockListThatCannotBeWrittenStopsBothTransfers) {
    // The non-stock text is what causes a list to be written at all, so both exports in this test
    // have to produce Mill_NonStock.pdf.
    job.Execute("UPDATE JobHeader SET ProjectedFabDate=?, NonStock='Tamper switch'", {Value(DateTimeOf(Today()))});
    context.roles.rezUreAllowed = context.roles.velmostAllowed = true;
    prompts.Allow("Network Destination not found", Answer::No);
    folder.Write("RezUre.mdb", "");
    folder.Write("Velmost.mdb", "");
    db.Files().locations->Execute("UPDATE Branches SET RezUreFolder = ?, VelmostFolder = ?",
                                  {folder.Path(), folder.Path()});
    int headers = 0, tracking = 0;
    context.windows.Provide<EditHeader>([&](const EditHeader&) {
        ++headers;
        return EditHeader::Result{};
    });
    context.windows.Provide<EditQuoteTracking>([&](const EditQuoteTracking&) { ++tracking; });
    // Ticks each box only if it is still clear. The choice can carry over from one export to the
    // next, and a plain click would then turn the transfer off in the second one.
    const auto transfers = [](QWidget& window) {
        for (const char* box : {"chkTransferToRezUre", "chkTransferToVelmost"})
            if (!Find<QCheckBox>(window, box).isChecked())
                Click(window, box);
    };
    // A file where the job's folder should be: the list has nowhere to go.
    folder.Write("Jobs", "");
    Export([&](QWidget& window) {
        ASSERT_TRUE(CanUse(window, "chkTransferToRezUre"));
        ASSERT_TRUE(CanUse(window, "chkTransferToVelmost"));
        transfers(window);
        // The quote itself has gone out by now, so the success message comes first; the message
        // that names the PDF follows when the list cannot be written.
        prompts.Expect("The XML was posted.").Expect("Mill_NonStock.pdf");
        Click(window, "btnProceed");
    });
    EXPECT_EQ(headers, 0);
    EXPECT_EQ(tracking, 0);
    EXPECT_NE(job.Scalar("SELECT RezUre_Format FROM JobOther").ToText(), "Korvel");

    // The file in the way has to go before a folder can take its name.
    DeleteFile(folder.Path("Jobs"));
    MakeFolder(folder.Path("Jobs"));
    Export([&](QWidget& window) {
        transfers(window);
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    EXPECT_TRUE(FileExists(folder.Path("Jobs\\Mill_NonStock.pdf")));
    // The counters were not reset, so one call each means that the second export did both
    // transfers and the first did neither.
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(tracking, 1);
}

TEST_F(FabExportWindowTest, TypicalWeldLaborTickedForOneExportIsLeftOutOfTheNextExportAndTheItemization) {
    context.windows.Provide<SelectFile>(
        [this](const SelectFile& request) { return ShowImportWindow(context, request); });
    // Taken before any export as the measure for the one at the end. Both are made without prices,
    // so a difference would have to come from the export in between.
    const QString before = Itemize();
    Export([&](QWidget& window) {
        EXPECT_FALSE(Find<QCheckBox>(window, "chkTypicalLabor").isChecked());
        ASSERT_TRUE(CanUse(window, "chkTypicalLabor"));
        Click(window, "chkTypicalLabor");
        SetFabDate(window, Today());
        prompts.Expect("The XML was posted.");
        Click(window, "btnProceed");
    });
    // A new window starts with the box clear and usable again: the tick belonged to one export and
    // was not stored with the job or the price options.
    Export([&](QWidget& window) {
        EXPECT_FALSE(Find<QCheckBox>(window, "chkTypicalLabor").isChecked());
        EXPECT_TRUE(CanUse(window, "chkTypicalLabor"));
    });
    EXPECT_FALSE(context.output.price.priceTypicalWelds);
    EXPECT_EQ(Itemize(), before) << "the itemization prices by the options of its own book dialog";
    // Rules out that the two texts are equal merely because both are empty.
    EXPECT_TRUE(before.contains("Price Report")) << before.toStdString();
}

TEST_F(FabExportWindowTest, TypicalWeldLaborChosenWithThePriceBookHoldsForTheExport) {
    // Here the option comes from the price book and not from the window, so the box shows it
    // ticked and locked, and closing the window must not reset it.
    context.output.price.priceTypicalWelds = true;
    Export([&](QWidget& window) {
        EXPECT_TRUE(Find<QCheckBox>(window, "chkTypicalLabor").isChecked());
        EXPECT_FALSE(CanUse(window, "chkTypicalLabor"));
    });
    EXPECT_TRUE(context.output.price.priceTypicalWelds);
}

// The ordering system's numbers can be longer than a whole number of the program.
TEST_F(FabExportWindowTest, ACustomerIdLongerThanAWholeNumberIsTheJobsOwn) {
    // Eleven digits, well above 2147483647, the largest 32-bit whole number. Read as such a number
    // the ID would be lost and reported as missing, so it has to be handled as text from the job
    // to the window and back.
    job.Execute("UPDATE JobHeader SET BrennicCustomerID = '12345678901', Warehouse = '2567'");
    Export([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "edtCustomerID"), "12345678901");
        EXPECT_NE(TextOf(window, "StatusBar"), "  Missing Customer ID");
    });
    EXPECT_EQ(Header("BrennicCustomerID"), "12345678901");
}

TEST_F(FabExportWindowTest, ACustomerIdAndALocationInTheOrderingSystemAreNeededAndPostExistingKeepsTheBid) {
    context.roles.adminMode = true;
    // Sets two obstacles that show up one after the other: the missing customer ID blocks Proceed,
    // and once that is typed in, the location is refused when Proceed is pressed.
    job.Execute("UPDATE JobHeader SET BrennicCustomerID='', Warehouse='2588', BidNumber='B-1', ProjectedFabDate=?",
                {Value(DateTimeOf(Today()))});
    const QString saved = folder.Write("XML\\Old.XML", "<old/>\r\n");
    server.folder.Write("reply", kRejected);
    Export([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "StatusBar"), "  Missing Customer ID");
        EXPECT_FALSE(CanUse(window, "btnProceed"));
        TypeInto(window, "edtCustomerID", "100003");
        ASSERT_TRUE(CanUse(window, "btnProceed"));
        // This message comes in place of a post. The proof is at the end of the test, where the
        // first body that the server received is the old file and not a quote for this job.
        prompts.Expect("Please select an Order Location that is in the Brennic system.");
        Click(window, "btnProceed");
        prompts.ExpectFile("Post Existing", saved).Expect("The XML was NOT successfully posted.");
        Click(window, "btnPostExisting");
        EXPECT_THAT(TextOf(window, "MemoXML").toStdString(), testing::HasSubstr("Closed"));
        EXPECT_EQ(TextOf(window, "StatusBar"), "  The XML was NOT successfully posted.");
    });
    EXPECT_EQ(Header("BidNumber"), "B-1");
    // An existing file goes out byte for byte as it was saved, line end included.
    EXPECT_EQ(server.folder.Read("body1"), "<old/>\r\n");
}

// The export may send the job out from another shop. The reports made after it in the same hub are that shop's:
// they name the parts as it orders them.
TEST_F(FabExportWindowTest, AReportAfterTheExportMovedTheJobToAnotherShopNamesThePartsAsThatShopOrdersThem) {
    // Gives shop 2610 a part number of its own for an item that otherwise goes by GCR-0060B. A
    // change of shop then shows up as a change of name in the report.
    EditCatalogue(
        "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic, CustomerSpecialOnly) "
        "VALUES ('03-001-1-01-1-0060', '2610', 'NORTH-GCR6', False)");
    WriteFileBytes(context.folders.userDataFolder + "BrennicReport.txt", "");
    MakeFolder(folder.Path("Jobs"));
    // Runs the report and returns its text. It is called twice on the same hub, and both runs are
    // read from the same PDF name, so the text has to be taken before the next run.
    const auto codes = [this](QWidget& hub) {
        prompts.Expect("Generate the Brennic report?", Answer::Yes);
        Click(hub, "btnBrennic");
        return RunProcess({"pdftotext", {"-layout", folder.Local("Jobs/Mill_Brennic.pdf"), "-"}}).output;
    };
    // ShowHub is called directly because Export would close the hub after the export window. The
    // point of the test is that this same hub notices the new shop.
    ShowHub(
        [&](QWidget& window) {
            const QString before = codes(window);
            EXPECT_TRUE(before.contains("GCR-0060B")) << before.toStdString();
            const WhenModal exporting("frmFabExport", [](QWidget& export_) {
                TypeInto(export_, "cboFabBranches", "2610\t");
                Click(export_, "btnAbort");
            });
            Click(window, "btnExport");
            // The new location is stored in the job although the export window was left with Abort
            // and nothing was sent. The second report depends on it, so the test goes no further
            // if it is missing.
            ASSERT_EQ(Header("Warehouse"), "2610");
            const QString after = codes(window);
            EXPECT_TRUE(after.contains("NORTH-GCR6")) << after.toStdString();
            EXPECT_FALSE(after.contains("GCR-0060B"));
            Click(window, "btnAbort");
        },
        JobsHubRequest());
}

// North welds no grooved outlets. Typing its code into the location box tells so once, not at every key; choosing
// another location and then North again tells it again.
TEST_F(FabExportWindowTest, ALocationTypedInWarnsOnceOfWhatItCannotMake) {
    // Takes grooved outlets away from the North shop, the 2610 entry, before the window opens.
    EditCatalogue("UPDATE Outlets SET Branch3=False WHERE WeldOutlet='G'");
    Export([&](QWidget& window) {
        // The date is made good first, so that from here on the state of Proceed depends on the
        // location alone.
        SetFabDate(window, Today().addDays(3));
        prompts.Expect("Some Outlets for this Location have an Availability Problem.");
        TypeInto(window, "cboFabBranches", "2610\t");
        // Checks at this point that the one expected warning has come, before the next is queued.
        // A warning at each key, or one delayed until later, would otherwise be harder to tell
        // from the second.
        prompts.Verify();
        EXPECT_EQ(TextOf(window, "StatusBar"), "  Non Available Outlets");
        EXPECT_FALSE(CanUse(window, "btnProceed"));
        // Going back to a shop that can make the outlets frees Proceed again. It also ends the
        // first warning's effect, so the return to 2610 counts as a new choice and warns once
        // more.
        TypeInto(window, "cboFabBranches", "2567\t");
        EXPECT_TRUE(CanUse(window, "btnProceed"));
        prompts.Expect("Some Outlets for this Location have an Availability Problem.");
        TypeInto(window, "cboFabBranches", "2610\t");
    });
}

}  // namespace
}  // namespace korvel
