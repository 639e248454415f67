/*
 * Builds the quote as one XML text, an envelope around a ProcessQuote, and returns it as bytes.
 * AddHeader writes the opening tags and the header, and must run once before any line that is not
 * labour, because both append to the same list. AddLine puts labour into a second list, so that it
 * follows the other lines whatever the order of the calls; Close joins the two and ends the
 * elements that AddHeader left open. Texts arrive raw, and XMLEscape escapes them and reduces them
 * to ASCII where they are written.
 */
#include "reports/export/quote_document.h"

#include "core/sizes.h"
#include "platform/system/error.h"
#include "tessellib/time_zones.h"

namespace korvel {
namespace {

constexpr char kOagis[] = "http://www.openapplications.org/oagis/9";
const QString P = "    ";  // Every line of the quote itself is indented so, the envelope's are not.

// Adds the quotes only. Changeable text must pass through XMLEscape first, as busNamespace does,
// or a quote mark in it would end the attribute.
QString Q(const QString& text) {
    return '"' + text + '"';
}

QString IsoDate(const QDate& date) {
    return date.toString("yyyy-MM-dd");
}

/// In the shop's own time with its offset from UTC, "2026-12-29T13:14:48-05:00", which a receiver that reads
/// dateTimes finds to be the moment meant, and one that reads only the clock finds in its own time as before.
QString Stamp(const QDateTime& time) {
    // Qt appends the offset only to a time that carries one, as the result of EasternTime does; a
    // plain local time would be printed without it.
    return time.toString(Qt::ISODate);
}

QString Element(const QString& indent, const QString& name, const QString& text) {
    return P + indent + "<" + name + ">" + text + "</" + name + ">";
}

// Leaves Envelope, Body, ProcessQuote, DataArea and Quote open. Close ends them in reverse order,
// so a level added here needs its end there.
void AddEnvelopeHead(QStringList& lines, const QuoteHeader& h) {
    lines << "<?xml version=" + Q("1.0") + " encoding=" + Q("UTF-8") + "?>"
          << "<esb:Envelope xmlns:esb=" + Q(XMLEscape(h.busNamespace)) + ">"
          << "  <esb:Header>"
          << "    <esb:PartyInfo>"
          << "      <esb:PartyId type=" + Q("NETWORK_ALIAS") + ">QLB_BRANCH</esb:PartyId>"
          << "      <esb:PartyRole>originator</esb:PartyRole>"
          << "    </esb:PartyInfo>"
          << "    <esb:PartyInfo>"
          << "      <esb:PartyId type=" + Q("NETWORK_ALIAS") + ">KORVEL</esb:PartyId>"
          << "      <esb:PartyRole>client</esb:PartyRole>"
          << "    </esb:PartyInfo>"
          << "    <esb:Timestamp>" + Stamp(h.eastern) + "</esb:Timestamp>"
          << "    <esb:TimeToLive>" + Stamp(h.eastern.addSecs(60)) + "</esb:TimeToLive>"
          << "  </esb:Header>"
          << "  <esb:Body>" << P + "<ProcessQuote xmlns=" + Q(kOagis) + " releaseID=" + Q("normalizedString") + ">"
          << P + "  <ApplicationArea>" << Element("    ", "CreationDateTime", IsoDate(h.today))
          << P + "  </ApplicationArea>" << P + "  <DataArea>" << P + "  <Process/>" << P + "    <Quote>";
}

void AddParties(QStringList& lines, const QuoteHeader& h) {
    lines << P + "      <QuoteHeader>" << P + "        <DocumentID>"
          << Element("          ", "ID", XMLEscape(h.poNumber)) << P + "        </DocumentID>"
          << P + "        <CustomerParty>" << P + "          <PartyIDs>"
          << Element("            ", "ID", XMLEscape(h.customerId)) << P + "          </PartyIDs>";
    // Tested after escaping, since a name of blanks or of characters that cannot be kept becomes
    // empty and would otherwise leave an empty Name.
    if (!XMLEscape(h.company).isEmpty())
        lines << Element("          ", "Name", XMLEscape(h.company));
    lines << P + "        </CustomerParty>" << P + "        <SupplierParty>" << P + "          <PartyIDs>"
          << Element("            ", "ID", XMLEscape(h.supplierId)) << P + "          </PartyIDs>"
          << Element("          ", "Name", XMLEscape(h.supplierName)) << P + "        </SupplierParty>";
}

void AddShipTo(QStringList& lines, const QuoteHeader& h) {
    lines << P + "        <ShipToParty>" << P + "          <Location>";
    if (!XMLEscape(h.shipTo1).isEmpty())
        lines << Element("          ", "Name", XMLEscape(h.shipTo1));
    const QString city = XMLEscape(h.city), state = XMLEscape(h.state), country = XMLEscape(h.country),
                  zip = XMLEscape(h.zip);
    // All four or no address: without a zip the lines from shipTo2 and shipTo3 are left out too,
    // and Location holds at most the name.
    if (!city.isEmpty() && !state.isEmpty() && !country.isEmpty() && !zip.isEmpty()) {
        lines << P + "            <Address>";
        if (!XMLEscape(h.shipTo2).isEmpty())
            lines << P + "              <AddressLine sequence=" + Q("1") + ">" + XMLEscape(h.shipTo2) +
                         "</AddressLine>";
        if (!XMLEscape(h.shipTo3).isEmpty())
            lines << P + "              <AddressLine sequence=" + Q("2") + ">" + XMLEscape(h.shipTo3) +
                         "</AddressLine>";
        lines << Element("              ", "CityName", city)
              << Element("              ", "CountrySubDivisionCode", state)
              << Element("              ", "CountryCode", country) << Element("              ", "PostalCode", zip)
              << P + "            </Address>";
    }
    lines << P + "          </Location>" << P + "        </ShipToParty>";
}

void AddDatesAndProject(QStringList& lines, const QuoteHeader& h) {
    if (h.required.isValid())
        lines << P + "        <PaymentTerm>" << P + "          <Term>"
              << Element("            ", "DueDateTime", IsoDate(h.required)) << P + "          </Term>"
              << P + "        </PaymentTerm>";
    lines << P + "        <RFQReference>"
          << P + "          <Description languageID=" + Q("en-us") + ">" + XMLEscape(h.project) + "</Description>"
          << Element("          ", "ReleaseNumber", XMLEscape(h.release)) << P + "        </RFQReference>";
    if (h.projectedFab.isValid())
        lines << P + "        <EffectiveTimePeriod>" << Element("          ", "StartDateTime", IsoDate(h.projectedFab))
              << P + "        </EffectiveTimePeriod>";
    // Ends the element that AddParties opened; AddShipTo writes inside it as well, so AddHeader
    // must keep their order.
    lines << P + "       </QuoteHeader>";
}

// PlainLetters lets these marks through and XMLEscape turns them into entities. A mark added here
// needs its own case in that switch, for the default writes an apostrophe.
bool IsEntityMark(QChar c) {
    return c == u'&' || c == u'<' || c == u'>' || c == u'\'' || c == u'"' || c == QChar(0x2019) || c == QChar(0x201D);
}

/// "Conexión" as "Conexion": the ordering system takes only ASCII, and a word is better read without its accents
/// than without its accented letters.
QString PlainLetters(const QString& text) {
    QString plain;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 || IsEntityMark(c)) {
            plain += c;
            continue;
        }
        // Form D splits "ó" into "o" and a combining accent, and the accent is dropped. A letter
        // with no such split, like "ø", stays and is removed later by XMLEscape.
        for (const QChar part : QString(c).normalized(QString::NormalizationForm_D))
            if (part.category() != QChar::Mark_NonSpacing)
                plain += part;
    }
    return plain;
}

}  // namespace

// Expects raw text. Every "&" is escaped, even one that already begins an entity, so a second pass
// over the result would change it.
QString XMLEscape(const QString& value) {
    QString escaped;
    for (const QChar c : PlainLetters(value.trimmed())) {
        if (!IsEntityMark(c)) {
            if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
                escaped += c;
            continue;
        }
        switch (c.unicode()) {
            case u'&': escaped += "&amp;"; break;
            case u'<': escaped += "&lt;"; break;
            case u'>': escaped += "&gt;"; break;
            case u'"':
            case 0x201D: escaped += "&quot;"; break;
            default: escaped += "&apos;"; break;
        }
    }
    return escaped;
}

void QuoteDocument::AddHeader(const QuoteHeader& header) {
    AddEnvelopeHead(main_, header);
    AddParties(main_, header);
    AddShipTo(main_, header);
    AddDatesAndProject(main_, header);
}

void QuoteDocument::AddLine(const QuoteLine& line, bool labor) {
    QStringList& lines = labor ? labor_ : main_;
    lines << P + "      <QuoteLine>" << P + "        <Item>";
    const QString itemId = XMLEscape(line.itemId);
    // Without an item id the part number stands in, and the service mark is then false even when
    // line.service is set.
    if (!itemId.isEmpty())
        lines << P + "          <ItemID>" << Element("            ", "ID", itemId) << P + "          </ItemID>"
              << Element("          ", "ServiceIndicator", line.service ? "true" : "false");
    else
        lines << P + "          <CustomerItemID>" << Element("            ", "ID", XMLEscape(line.partNo))
              << P + "          </CustomerItemID>" << Element("          ", "ServiceIndicator", "false");
    lines << Element("          ", "Description", XMLEscape(line.description));
    if (line.loose)
        lines << P + "          <Classification>" << P + "            <Codes>"
              << P + "              <Code sequence=" + Q("1") + ">LOOSE</Code>" << P + "            </Codes>"
              << P + "          </Classification>";
    lines << P + "        </Item>" << Element("        ", "Quantity", QString::number(line.qty))
          << P + "      </QuoteLine>";
}

QByteArray QuoteDocument::Close() const {
    // Works on a copy, so the closing tags never enter main_ and Close may be called again, also
    // after further lines.
    QStringList lines = main_ + labor_;
    lines << P + "    </Quote>" << P + "  </DataArea>" << P + "</ProcessQuote>"
          << "  </esb:Body>"
          << "</esb:Envelope>";
    // Latin-1 bytes agree with the declared UTF-8 only because the text is ASCII by now; text
    // added without XMLEscape could break that.
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

// Both ways give the same moment, and only the clock differs in summer: 17:00 UTC in July is
// 13:00-04:00 by the zone's rules and 12:00-05:00 by the fallback.
QDateTime EasternTime(const QDateTime& now) {
    try {
        const QDateTime local = now.toTimeZone(ReadTimeZone("Eastern Standard Time"));
        // Kept at the offset it has now, so that the minute the quote lives cannot cross a change of the clocks.
        return local.toOffsetFromUtc(local.offsetFromUtc());
    } catch (const Error&) {
        // A machine without the zone's rules still stamps the shop's standard time.
        return now.toOffsetFromUtc(-5 * 3600);
    }
}

QString SupplierId(const QString& warehouse) {
    // Trimmed first, so that the code's own start is examined and not a blank; the second call
    // works on the result of the first.
    return StripLeadingZero(StripLeadingZero(warehouse.trimmed()));
}

}  // namespace korvel
