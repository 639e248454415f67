/*
 * Strips rich text down to its characters: one expression cuts the text into tokens, and a stack
 * with a flag for each open group tells which of them to leave out.
 */
#include "mainwindow/customers/rich_text.h"

#include <QRegularExpression>
#include <vector>

#include "platform/system/text_file.h"

namespace korvel {
namespace {

bool BeginsHiddenGroup(const QRegularExpressionMatch& token) {
    static const QStringList kHidden = {"fonttbl", "colortbl", "stylesheet", "info", "pict"};
    return kHidden.contains(token.captured("word")) || token.captured("symbol") == "*";
}

QString TextOf(const QRegularExpressionMatch& token) {
    const QString word = token.captured("word");
    const QString symbol = token.captured("symbol");
    if (token.hasCaptured("hex"))
        return FromWindows1252(QByteArray::fromHex(token.captured("hex").toLatin1()));
    // The number is a signed one of 16 bits: -10179 wraps to 0xD83D.
    if (token.hasCaptured("unicode"))
        return QChar(static_cast<char16_t>(token.captured("unicode").toInt()));
    if (word == "par" || word == "line")
        return "\r\n";
    if (word == "tab" || symbol == "~")
        return " ";
    return symbol == "\\" || symbol == "{" || symbol == "}" ? symbol : token.captured("plain");
}

}  // namespace

QString RichTextToPlain(const QString& text) {
    if (!text.startsWith("{\\rtf1\\"))
        return text;
    static const QRegularExpression kToken(
        R"(\\u(?<unicode>-?\d+) ?(?:\\'..|[^\\{}])?|\\'(?<hex>..)|\\(?<word>[a-zA-Z]+)-?\d* ?|\\(?<symbol>.)|[{}])"
        R"(|(?<plain>[^\\{}\r\n\x00]+))");

    QString plain;
    // A group starts with its parent's flag, so groups inside a hidden one stay hidden. The bottom
    // flag is never popped, which keeps back() valid when there are too many closing braces.
    // "{\rtf1\ansi{\fonttbl Arial;}Smith}" gives "Smith".
    std::vector<bool> hidden{false};
    for (const QRegularExpressionMatch& token : kToken.globalMatch(text)) {
        if (token.captured() == "{")
            hidden.push_back(hidden.back());
        else if (token.captured() == "}" && hidden.size() > 1)
            hidden.pop_back();
        else if (BeginsHiddenGroup(token))
            hidden.back() = true;
        else if (!hidden.back())
            plain += TextOf(token);
    }
    return plain;
}

}  // namespace korvel
