#include "core/address_line.h"

#include <QRegularExpression>

#include "tessellib/states.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kShortestLine = 4;
constexpr int kMostWordsOfState = 3;
constexpr int kStateCodeLength = 2;

/// A ZIP code, a ZIP+4, or a Canadian code, whose last character is often mistyped and so may be anything.
QString PostalCodeAtEnd(const QString& text) {
    static const QRegularExpression kCode(R"((\d{5}-\d{4}|\d{5}|[A-Za-z]\d[A-Za-z] \d[A-Za-z].)$)");
    return kCode.match(text).captured();
}

std::optional<AddressLine> LookUpCity(const QString& text, const ZipLookup& zipOf) {
    const qsizetype comma = text.lastIndexOf(',');
    const QString state = text.mid(comma + 1);
    if (comma < 0 || state.size() > kStateCodeLength + 1)
        return std::nullopt;
    const auto zip = zipOf(text.left(comma), state.trimmed());
    return zip ? std::optional(AddressLine{text.left(comma), state.trimmed(), *zip}) : std::nullopt;
}

std::optional<AddressLine> SplitCityAndState(const QString& text, const QString& zip) {
    // The longest name first, or West Virginia would be taken for Virginia.
    for (int words = kMostWordsOfState; words >= 1; --words) {
        const QString name = text.section(' ', -words);
        const QString state = name.size() > kStateCodeLength ? StateNameToCode(name) : name;
        if (state.size() > kStateCodeLength)
            continue;
        if (!IsUSStateCode(state))
            break;
        QString city = text.chopped(name.size());
        for (const char separator : {' ', ','}) {
            if (city.endsWith(separator))
                city.chop(1);
        }
        return AddressLine{city, state, zip};
    }
    return std::nullopt;
}

}  // namespace

std::optional<AddressLine> ParseAddressLine(const Value& line, const ZipLookup& zipOf) {
    const QString text = KeepAsciiPrintable(VarToStrTrim(line)).replace("  ", " ");
    if (text.size() < kShortestLine)
        return std::nullopt;
    const QString zip = PostalCodeAtEnd(text);
    if (zip.isEmpty())
        return LookUpCity(text, zipOf);
    const QString rest = text.chopped(zip.size());
    return rest.endsWith(' ') ? SplitCityAndState(rest.chopped(1), zip) : std::nullopt;
}

}  // namespace korvel
