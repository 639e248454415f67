/*
 * Checks the XML text of a quote, from single values up to the whole document. A QuoteDocument
 * takes its header first, then its lines, and Close() gives the finished bytes. One test compares
 * these with a full expected text, another takes values away from the same header to see which
 * elements go with them. The documents are also written to a scratch folder and put through an XML
 * checker, since matching text alone wouldn't show that they are well formed. Escaping, supplier
 * numbers and Eastern time are tested on their own.
 */
#include "reports/export/quote_document.h"

#include <gmock/gmock.h>

#include <QTimeZone>

#include "kit/outside_xml.h"
#include "kit/scratch_folder.h"
#include "kit/text_cases.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

QuoteHeader MillHeader() {
    return {.busNamespace = "http://bus.example/esb",
            .eastern = QDateTime(QDate(2026, 3, 2), QTime(9, 59, 30), Qt::OffsetFromUTC, -5 * 3600),
            .today = QDate(2026, 3, 2),
            .poNumber = "PO-77",
            .customerId = "C&1",
            .company = "Smith & Sons <East>",
            .supplierId = SupplierId("0012"),
            .supplierName = "DOZPMMS",
            .shipTo1 = "Gate 4",
            .shipTo3 = "Dock B",
            .city = "Albany",
            .state = "NY",
            .country = "US",
            .zip = "12207",
            .required = QDate(2026, 3, 20),
            .project = QString("Millbrook\u2019s \"B\"\nWing"),
            .release = "HL24117"};
}

// The comparison is byte for byte, so the CRLF line ends and the uneven indentation of some
// elements, such as Process and the end of QuoteHeader, are part of what is expected; tidying them
// breaks the test. TimeToLive is one minute after the Timestamp, and 09:59:30 was picked so that
// the minute carries into the next hour. The line break inside the project name vanishes without
// leaving a space, giving "B" directly followed by Wing.
constexpr char kMillDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<esb:Envelope xmlns:esb=\"http://bus.example/esb\">\r\n"
    "  <esb:Header>\r\n"
    "    <esb:PartyInfo>\r\n"
    "      <esb:PartyId type=\"NETWORK_ALIAS\">QLB_BRANCH</esb:PartyId>\r\n"
    "      <esb:PartyRole>originator</esb:PartyRole>\r\n"
    "    </esb:PartyInfo>\r\n"
    "    <esb:PartyInfo>\r\n"
    "      <esb:PartyId type=\"NETWORK_ALIAS\">KORVEL</esb:PartyId>\r\n"
    "      <esb:PartyRole>client</esb:PartyRole>\r\n"
    "    </esb:PartyInfo>\r\n"
    "    <esb:Timestamp>2026-03-02T09:59:30-05:00</esb:Timestamp>\r\n"
    "    <esb:TimeToLive>2026-03-02T10:00:30-05:00</esb:TimeToLive>\r\n"
    "  </esb:Header>\r\n"
    "  <esb:Body>\r\n"
    "    <ProcessQuote xmlns=\"http://www.openapplications.org/oagis/9\" releaseID=\"normalizedString\">\r\n"
    "      <ApplicationArea>\r\n"
    "        <CreationDateTime>2026-03-02</CreationDateTime>\r\n"
    "      </ApplicationArea>\r\n"
    "      <DataArea>\r\n"
    "      <Process/>\r\n"
    "        <Quote>\r\n"
    "          <QuoteHeader>\r\n"
    "            <DocumentID>\r\n"
    "              <ID>PO-77</ID>\r\n"
    "            </DocumentID>\r\n"
    "            <CustomerParty>\r\n"
    "              <PartyIDs>\r\n"
    "                <ID>C&amp;1</ID>\r\n"
    "              </PartyIDs>\r\n"
    "              <Name>Smith &amp; Sons &lt;East&gt;</Name>\r\n"
    "            </CustomerParty>\r\n"
    "            <SupplierParty>\r\n"
    "              <PartyIDs>\r\n"
    "                <ID>12</ID>\r\n"
    "              </PartyIDs>\r\n"
    "              <Name>DOZPMMS</Name>\r\n"
    "            </SupplierParty>\r\n"
    "            <ShipToParty>\r\n"
    "              <Location>\r\n"
    "              <Name>Gate 4</Name>\r\n"
    "                <Address>\r\n"
    "                  <AddressLine sequence=\"2\">Dock B</AddressLine>\r\n"
    "                  <CityName>Albany</CityName>\r\n"
    "                  <CountrySubDivisionCode>NY</CountrySubDivisionCode>\r\n"
    "                  <CountryCode>US</CountryCode>\r\n"
    "                  <PostalCode>12207</PostalCode>\r\n"
    "                </Address>\r\n"
    "              </Location>\r\n"
    "            </ShipToParty>\r\n"
    "            <PaymentTerm>\r\n"
    "              <Term>\r\n"
    "                <DueDateTime>2026-03-20</DueDateTime>\r\n"
    "              </Term>\r\n"
    "            </PaymentTerm>\r\n"
    "            <RFQReference>\r\n"
    "              <Description languageID=\"en-us\">Millbrook&apos;s &quot;B&quot;Wing</Description>\r\n"
    "              <ReleaseNumber>HL24117</ReleaseNumber>\r\n"
    "            </RFQReference>\r\n"
    "           </QuoteHeader>\r\n"
    "          <QuoteLine>\r\n"
    "            <Item>\r\n"
    "              <ItemID>\r\n"
    "                <ID>KVTC</ID>\r\n"
    "              </ItemID>\r\n"
    "              <ServiceIndicator>false</ServiceIndicator>\r\n"
    "              <Description>Korvel Tracking Code</Description>\r\n"
    "            </Item>\r\n"
    "            <Quantity>1</Quantity>\r\n"
    "          </QuoteLine>\r\n"
    "          <QuoteLine>\r\n"
    "            <Item>\r\n"
    "              <CustomerItemID>\r\n"
    "                <ID>P&lt;9</ID>\r\n"
    "              </CustomerItemID>\r\n"
    "              <ServiceIndicator>false</ServiceIndicator>\r\n"
    "              <Description>Tee 90 deg</Description>\r\n"
    "              <Classification>\r\n"
    "                <Codes>\r\n"
    "                  <Code sequence=\"1\">LOOSE</Code>\r\n"
    "                </Codes>\r\n"
    "              </Classification>\r\n"
    "            </Item>\r\n"
    "            <Quantity>63</Quantity>\r\n"
    "          </QuoteLine>\r\n"
    "          <QuoteLine>\r\n"
    "            <Item>\r\n"
    "              <ItemID>\r\n"
    "                <ID>M=45ABC</ID>\r\n"
    "              </ItemID>\r\n"
    "              <ServiceIndicator>true</ServiceIndicator>\r\n"
    "              <Description>Cut &amp; groove</Description>\r\n"
    "            </Item>\r\n"
    "            <Quantity>4</Quantity>\r\n"
    "          </QuoteLine>\r\n"
    "        </Quote>\r\n"
    "      </DataArea>\r\n"
    "    </ProcessQuote>\r\n"
    "  </esb:Body>\r\n"
    "</esb:Envelope>\r\n";

TEST(QuoteDocumentTest, WritesTheQuoteToTheByteWithLabourLastAndEveryValueEscaped) {
    QuoteDocument document;
    document.AddHeader(MillHeader());
    document.AddLine({.itemId = "KVTC", .description = "Korvel Tracking Code", .qty = 1}, false);
    // The labour line, marked by the second argument, is added before the last material line but
    // must come out after it.
    document.AddLine({.itemId = "M=45ABC", .service = true, .description = "Cut & groove", .qty = 4}, true);
    // A line with a part number in place of an item ID is written under CustomerItemID. The degree
    // sign is dropped from the description, and the loose mark becomes a LOOSE classification
    // code.
    document.AddLine({.partNo = "P<9", .description = "Tee 90\u00B0 deg", .loose = true, .qty = 63}, false);
    const QByteArray bytes = document.Close();
    EXPECT_EQ(bytes, QByteArray(kMillDocument));

    const ScratchFolder folder;
    // The checker is given the desktop's form of the path, so only the file name is taken from
    // what Write returns and put behind the local folder.
    EXPECT_EQ(XmlLintErrors(folder.Local(ExtractNamePart(folder.Write("Mill.XML", bytes)))), "");
}

TEST(QuoteDocumentTest, LeavesOutWhatTheJobLacksAndAnAddressThatIsIncomplete) {
    QuoteHeader header = MillHeader();
    // A company of nothing but white space counts as missing, so its Name element must go too.
    header.company = " \t";
    header.shipTo1.clear();
    // The missing zip alone makes the address incomplete: city, state and country are still set,
    // but the whole Address element is left out.
    header.zip.clear();
    header.required = {};
    // The projected fab date is written as an EffectiveTimePeriod at the end of the header; the
    // required date, now null, takes PaymentTerm with it.
    header.projectedFab = QDate(2026, 3, 9);
    QuoteDocument document;
    document.AddHeader(header);
    const QString text = QString::fromLatin1(document.Close());
    // The names are searched with the start of their value, because the supplier's own Name
    // element stays in the document.
    for (const char* gone : {"<Name>Smith", "<Name>Gate", "<Address>", "CityName", "<PaymentTerm>"})
        EXPECT_FALSE(text.contains(gone)) << gone;
    // Location is kept even when it has neither a name nor an address to hold.
    EXPECT_TRUE(text.contains("              <Location>\r\n              </Location>\r\n"));
    EXPECT_TRUE(
        text.contains("            <EffectiveTimePeriod>\r\n"
                      "              <StartDateTime>2026-03-09</StartDateTime>\r\n"
                      "            </EffectiveTimePeriod>\r\n"
                      "           </QuoteHeader>\r\n"));
    const ScratchFolder folder;
    // Close() is called a second time here and must again give a complete document, or the checker
    // would report errors.
    EXPECT_EQ(XmlLintErrors(folder.Local(ExtractNamePart(folder.Write("Mill.XML", document.Close())))), "");
}

TEST(QuoteDocumentTest, EscapesAsTheOrderingSystemReads) {
    // Values must come in raw: text that is already escaped is escaped again, "&amp;" becoming
    // "&amp;amp;". Outer spaces are trimmed, curly quotes turn into plain ones before they are
    // escaped, and accented letters lose their accent. Tabs, line breaks and the degree sign are
    // removed with nothing in their place, so words on both sides of a line break run together.
    ExpectGives(XMLEscape, {
                               {"  A&B  ", "A&amp;B"},
                               {"<x>", "&lt;x&gt;"},
                               {"it's \u2019 \u201D\"", "it&apos;s &apos; &quot;&quot;"},
                               {"&amp;", "&amp;amp;"},
                               {"caf\u00E9\tline\r\nnext \u00B0C", "cafelinenext C"},
                               {"Armar Conexi\u00F3n \u00D1and\u00FA", "Armar Conexion Nandu"},
                           });
    EXPECT_EQ(SupplierId("0012"), "12");
    // Only leading zeros go; the one inside the number stays.
    EXPECT_EQ(SupplierId("0102"), "102");
}

TEST(QuoteDocumentTest, StampsTheQuoteInEasternTime) {
    // The same 17:00 UTC is used in January and July, so the hour between the two results, 12:00
    // and 13:00, comes from daylight saving time alone.
    const QDateTime winter(QDate(2026, 1, 15), QTime(17, 0), Qt::UTC);
    const QDateTime summer(QDate(2026, 7, 15), QTime(17, 0), Qt::UTC);
    EXPECT_EQ(EasternTime(winter).time(), QTime(12, 0));
    EXPECT_EQ(EasternTime(summer).time(), QTime(13, 0));
    EXPECT_EQ(EasternTime(winter).offsetFromUtc(), -5 * 3600);
    EXPECT_EQ(EasternTime(summer).offsetFromUtc(), -4 * 3600);
    // QDateTime compares moments and not clock readings, so 13:00 at four hours behind UTC equals
    // 17:00 UTC.
    EXPECT_EQ(EasternTime(summer), summer) << "the same moment";
}

}  // namespace
}  // namespace korvel
