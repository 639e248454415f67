/*
 * Sends one message by SMTP through libcurl. SendSmtp first checks the server and the addresses,
 * then builds a Delivery, whose constructor sets server, envelope and content, and performs it.
 * The server's lines are collected from libcurl's trace while the exchange runs, and they are
 * returned on success and on failure alike. Texts that are not plain ASCII pass through HeaderText
 * before they enter a header.
 */
#include "platform/net/smtp.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include "platform/net/host_address.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

/// A blank or a line break would let an address carry a command or a header of its own.
bool IsMailAddress(const QString& text) {
    // Demands exactly one "@" with text on both sides, and bars the characters that delimit
    // addresses in a list.
    static const QRegularExpression kAddress(R"(\A[^\x00-\x20<>,;@]+@[^\x00-\x20<>,;@]+\z)");
    return kAddress.match(text).hasMatch();
}

QString Objection(const SmtpServer& server, const MailMessage& message) {
    if (server.host.isEmpty())
        return "No mail server is set.";
    if (!IsHostAddress(server.host) || server.port < 1 || server.port > 65535)
        return QString("\"%1:%2\" is not a server's name and port.").arg(server.host).arg(server.port);
    if (message.to.isEmpty())
        return "The message has no recipient.";
    // The sender is checked with the recipients, so an empty sender is refused too.
    for (const QString& address : message.to + QStringList{message.from}) {
        if (!IsMailAddress(address))
            return '"' + address + "\" is not an email address.";
    }
    return {};
}

QByteArray HeaderText(const QString& text) {
    // A line break fails this test as well, so it gets encoded and cannot begin a new header.
    if (std::ranges::all_of(text, [](QChar letter) { return letter >= ' ' && letter <= '~'; }))
        return text.toLatin1();
    // Eleven letters take at most 44 bytes in UTF-8, which are 60 in base64 and 72 with the 12 of
    // the frame. Twelve letters could reach 76.
    constexpr int kLettersInWord = 11;  // An encoded word may not pass 75 bytes.
    // Whole code points, so that no character is split between two words.
    const QList<uint> letters = text.toUcs4();
    QByteArrayList words;
    for (qsizetype start = 0; start < letters.size(); start += kLettersInWord) {
        const QList<uint> part = letters.mid(start, kLettersInWord);
        const std::u32string piece(part.begin(), part.end());
        words << "=?UTF-8?B?" + QString::fromStdU32String(piece).toUtf8().toBase64() + "?=";
    }
    // A line break followed by a blank continues the header, and readers drop the gap between
    // neighbouring encoded words.
    return words.join("\r\n ");
}

class Delivery {
public:
    Delivery(const SmtpServer& server, const MailMessage& message) {
        SetServer(server);
        SetEnvelope(message);
        SetContent(message);
    }
    ~Delivery() {
        // The handle goes first, because it still refers to the parts and both lists.
        curl_easy_cleanup(curl_);
        curl_mime_free(parts_);
        curl_slist_free_all(recipients_);
        curl_slist_free_all(headers_);
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    SmtpResult Perform() {
        Set(CURLOPT_ERRORBUFFER, errorText_);
        Set(CURLOPT_DEBUGFUNCTION, OnTrace);
        Set(CURLOPT_DEBUGDATA, this);
        // libcurl calls OnTrace only in verbose mode.
        Set(CURLOPT_VERBOSE, 1L);
        Set(CURLOPT_FORBID_REUSE, 1L);  // The goodbye is then part of the exchange, and its answer is heard.
        const CURLcode code = curl_easy_perform(curl_);
        if (code != CURLE_OK)
            return {.error = errorText_[0] ? errorText_ : curl_easy_strerror(code), .replies = replies_};
        // A message counts as sent even without a proper goodbye; the second value tells whether
        // the last reply was the 221 that answers it.
        return {true, !replies_.isEmpty() && replies_.last().startsWith("221"), {}, replies_};
    }

private:
    template <class Option>
    void Set(CURLoption option, Option value) {
        curl_easy_setopt(curl_, option, value);
    }

    void SetServer(const SmtpServer& server) {
        QUrl url;
        url.setScheme(server.security == SmtpSecurity::ImplicitTls ? "smtps" : "smtp");
        url.setHost(server.host);
        url.setPort(server.port);
        // libcurl copies strings such as this one, but not the lists or the MIME parts, which is
        // why those are members.
        Set(CURLOPT_URL, url.toEncoded().constData());
        Set(CURLOPT_PROXY, "");
        Set(CURLOPT_NOSIGNAL, 1L);
        for (const auto option : {CURLOPT_CONNECTTIMEOUT, CURLOPT_LOW_SPEED_TIME, CURLOPT_SERVER_RESPONSE_TIMEOUT})
            Set(option, long{server.patienceSeconds});
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        // With CURLUSESSL_ALL the delivery fails if the server offers no TLS, instead of going on
        // in plain text.
        if (server.security == SmtpSecurity::StartTls)
            Set(CURLOPT_USE_SSL, long{CURLUSESSL_ALL});
        if (!server.trustedRoots.isEmpty())
            Set(CURLOPT_CAINFO, QFile::encodeName(LocalPath(server.trustedRoots)).constData());
        if (!server.account.isEmpty()) {
            // Limits the login to the LOGIN mechanism. Without an account no login is set up.
            Set(CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
            Set(CURLOPT_USERNAME, server.account.toUtf8().constData());
            Set(CURLOPT_PASSWORD, server.password.toUtf8().constData());
        }
    }

    void SetEnvelope(const MailMessage& message) {
        Set(CURLOPT_MAIL_FROM, message.from.toUtf8().constData());
        for (const QString& address : message.to)
            recipients_ = curl_slist_append(recipients_, address.toUtf8());
        Set(CURLOPT_MAIL_RCPT, recipients_);

        const QString id = QUuid::createUuid().toString(QUuid::Id128) + '@' + message.from.section('@', 1);
        for (const QString& header :
             QStringList{"Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date), "Message-ID: <" + id + '>',
                         "From: " + message.from, "To: " + message.to.join(", "),
                         "Subject: " + QString::fromLatin1(HeaderText(message.subject))})
            headers_ = curl_slist_append(headers_, header.toUtf8());
        Set(CURLOPT_HTTPHEADER, headers_);
    }

    curl_mimepart* AddPart(const char* type, const QByteArray& bytes) {
        curl_mimepart* part = curl_mime_addpart(parts_);
        curl_mime_data(part, bytes.constData(), bytes.size());
        curl_mime_type(part, type);
        // Base64 keeps arbitrary bytes and long lines within what SMTP can carry.
        curl_mime_encoder(part, "base64");
        return part;
    }

    void SetContent(const MailMessage& message) {
        AddPart("text/plain; charset=UTF-8", message.body.toUtf8());
        if (!message.attachmentName.isEmpty()) {
            // The folds are taken out because the name stands inside a parameter; the blanks
            // between the encoded words remain.
            const QByteArray name = HeaderText(message.attachmentName).replace("\r\n", "");
            curl_mime_filename(AddPart("application/octet-stream", message.attachment), name);
        }
        Set(CURLOPT_MIMEPOST, parts_);
    }

    static int OnTrace(CURL*, curl_infotype kind, char* data, size_t size, Delivery* self) {
        // Only lines from the server are kept. What the client sends, the login included, has
        // another kind and stays out of the replies.
        if (kind == CURLINFO_HEADER_IN)
            self->replies_ << QString::fromUtf8(data, size).trimmed();
        return 0;
    }

    // Must be declared before the parts, since members are initialised in this order and
    // curl_mime_init needs the handle.
    CURL* const curl_ = curl_easy_init();
    curl_mime* const parts_ = curl_mime_init(curl_);
    curl_slist* recipients_ = nullptr;
    curl_slist* headers_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
    QStringList replies_;
};

}  // namespace

SmtpResult SendSmtp(const SmtpServer& server, const MailMessage& message) {
    if (const QString objection = Objection(server, message); !objection.isEmpty())
        return {.error = objection};
    return Delivery(server, message).Perform();
}

}  // namespace korvel
