#include "reports/export/quote_post.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include "core/context.h"
#include "platform/net/http.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kContentType[] = "multipart/form-data;Boundary=SimpleAGB";
constexpr char kAccepted[] = "<TransactionProcessed>true</TransactionProcessed>";
constexpr char kRejected[] = "<TransactionProcessed>false</TransactionProcessed>";
constexpr char kErrorPage[] = "Error report";
constexpr int kMostReposts = 4;
constexpr int kTestPort = 19;

/// A reply that never arrived is told in the memo as an exception of the post would be.
struct PostFailure {
    QString kind;
    QString message;
};

/// Whether the text is one XML document to its end.
bool IsWholeDocument(const QString& text) {
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

struct Reply {
    QString body;
    int status = 0;
    /// Sent without a length and ended by hanging up, so that only its own end tells that all of it came.
    bool openEnded = false;

    /// An error page may well quote the words of an accepted quote; only a successful status is taken at its word.
    bool Accepted() const { return status >= 200 && status < 300 && body.contains(kAccepted) && !CutShort(); }
    /// An answer that may have ended anywhere, and did not end where its document does, has not said all it meant
    /// to: the bid it seems to name may be the start of another.
    bool CutShort() const { return openEnded && !IsWholeDocument(body); }
};

std::variant<Reply, PostFailure> Answer(const HttpResponse& response) {
    if (response.failure != HttpFailure::None)
        return PostFailure{"HttpError", response.error};
    return Reply{QString::fromUtf8(response.body), response.status, response.openEnded};
}

/// The notice offers Abort and tells what has come back, and the window is painted while the service takes its time.
std::variant<Reply, PostFailure> Perform(const Context& context, HttpRequest& request) {
    const ProgressScope notice(context.progress, "Posting XML", true);
    qint64 told = 0;
    request.proceed = [&](qint64 received) {
        if (received > told)
            context.progress.SetStatus(QString("Received %1 bytes").arg(told = received), 2);
        return !context.progress.Aborted();
    };
    return Answer(SendHttp(request));
}

/// Only for a service with an address: its callers tell the user that a quote without one is not sent.
std::variant<Reply, PostFailure> Send(const Context& context, const QuoteService& service, const QString& path) {
    HttpRequest request{.url = service.url.trimmed(),
                        .method = "POST",
                        .headers = {{"Content-Type", kContentType}},
                        .trustedRoots = service.trustedRoots,
                        .patienceSeconds = service.patienceSeconds,
                        .limitSeconds = service.limitSeconds,
                        .sending = service.sending};
    if (service.fetchOnly) {
        QUrl test(request.url);
        test.setPort(kTestPort);
        request = {.url = test.toString(),
                   .trustedRoots = service.trustedRoots,
                   .patienceSeconds = service.patienceSeconds,
                   .limitSeconds = service.limitSeconds};
        return Perform(context, request);
    }
    try {
        request.body = ReadFileBytes(path);
    } catch (const std::exception& error) {
        return PostFailure{"FileError", MessageOf(error)};
    }
    return Perform(context, request);
}

/// What the service names its bids: letters and digits, maybe with dashes, dots, slashes or blanks between them, on
/// one line. A line break, a control character or markup means that something else was read as the bid.
bool LooksLikeBid(const QString& bid) {
    static const QRegularExpression kBid("^[A-Za-z0-9]([A-Za-z0-9 ./_-]{0,48}[A-Za-z0-9])?$");
    return kBid.match(bid.trimmed()).hasMatch();
}

/// A failed status is named, since its page may say nothing of the quote.
QString FailedMemo(const Reply& reply) {
    QString memo = "The transaction Failed";
    if (reply.status < 200 || reply.status >= 300)
        memo += QString("\r\n\r\nThe service answered with HTTP status %1.").arg(reply.status);
    else if (reply.CutShort())
        memo += "\r\n\r\nThe answer of the service was cut short: it ended before its document did.";
    return memo;
}

QString ExceptionMemo(const PostFailure& failure) {
    return "Exception Class name = " + failure.kind + "\r\nException message = " + failure.message;
}

/// From the first "Error" on; past an "Error report" to the next "Error"; up to the first "&lt".
QString ErrorText(const QString& reply) {
    QString text = reply.mid(reply.indexOf("Error"));
    if (text.mid(6, 6) == "report") {
        const qsizetype next = text.indexOf("Error", 12);
        if (next >= 0)
            text = text.mid(next);
    }
    const qsizetype entity = text.indexOf("&lt");
    return entity < 0 ? QString() : text.left(entity);
}

QString SuccessMemo(const QString& bid, const QString& reply) {
    if (!bid.isEmpty())
        return "The transaction was successful.\r\n\r\nReturned Bid number: " + bid +
               "\r\n\r\nThis can be reviewed on the Header screen.";
    return "The transaction was successful.\r\nBut the Bid Number was not able to be retreived from the response.\r\n" +
           QString(101, u'-') + "\r\nComplete response:\r\n\r\n" + reply;
}

void AddMemo(QuoteReply& reply, const QString& text) {
    if (text.isEmpty())
        return;
    if (!reply.memo.isEmpty())
        reply.memo += "\r\n";
    reply.memo += text;
}

void KeepQuietly(const QString& path, const QByteArray& bytes) {
    try {
        ClearReadOnly(path);
        WriteFileBytes(path, bytes);
    } catch (const std::exception&) {
        // The copy is for the user to read later; the reply is in the memo already.
    }
}

/// The copy that is posted after an error page.
QString RewriteForRepost(const QString& path) {
    const QString repost = path.chopped(4) + "~.xml";
    QByteArray bytes = ReadFileBytes(path);
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        const qsizetype at = line.indexOf("</Description>");
        if (at >= 0)
            line.insert(at, ' ');
    }
    WriteFileBytes(repost, lines.join('\n'));
    return repost;
}

void Tell(const Context& context, const char* text, const char* caption) {
    context.progress.Hide();
    ShowInfo(context.prompts, text, caption);
}

/// The window's status line says so too, since it told of the post as it began.
void TellFailure(const Context& context, const QuoteService& service) {
    constexpr char kFailed[] = "The XML was NOT successfully posted.";
    if (service.failed)
        service.failed(kFailed);
    Tell(context, kFailed, "FAILURE");
}

void TellNotSent(const Context& context, const QuoteService& service, QuoteReply& reply, const QString& saved) {
    AddMemo(reply, saved.isEmpty() ? QString("The XML was not sent: the address of the ordering service is not set.")
                                   : "The quote was saved as " + ShownPath(saved) +
                                         " and not sent: the address of the ordering service is not set.");
    const QString outcome = saved.isEmpty() ? "The XML was not sent." : "The quote was saved and not sent.";
    if (service.failed)
        service.failed(outcome);
    context.progress.Hide();
    ShowInfo(context.prompts, outcome + "\r\nThe address of the ordering service is not set.", "NOT SENT");
}

/// The bid between the response tags, when there is one and it reads as a bid.
std::optional<QString> BidOf(const QString& message) {
    if (message.trimmed().isEmpty() || !LooksLikeBid(message))
        return std::nullopt;
    return message;
}

/// Reads one answer: true when it was an error page, after which the caller may post again.
bool ReadReply(const Context& context, const QuoteService& service, const Reply& answer, const QuoteFiles& files,
               bool lastChance, QuoteReply& reply) {
    const QString& body = answer.body;
    const QByteArray bytes = body.toUtf8() + "\r\n";
    DeleteFile(files.lastResponse);
    KeepQuietly(files.lastResponse, bytes);
    const auto keepCopy = [&] { KeepQuietly(files.responseCopy, bytes); };
    if (answer.Accepted()) {
        reply.bid = BidOf(ResponseMessage(body).trimmed());
        AddMemo(reply, SuccessMemo(reply.bid.value_or(QString()), body));
        reply.accepted = true;
        if (!reply.bid)
            keepCopy();
        Tell(context, "The XML was posted.", "SUCCESS");
        return false;
    }
    if (body.contains(kErrorPage) && !lastChance) {
        Tell(context, "The XML was not accepted.\r\nMaking a modification and will try another attempt.", "PROBLEM");
        return true;
    }
    if (body.contains(kRejected))
        AddMemo(reply, "The transaction Failed\r\n\r\n" + ResponseMessage(body));
    else if (body.contains(kErrorPage))
        AddMemo(reply, ErrorText(body));
    else
        AddMemo(reply, FailedMemo(answer));
    keepCopy();
    TellFailure(context, service);
    return false;
}

}  // namespace

QString ResponseMessage(const QString& reply) {
    const qsizetype start = reply.indexOf("<ResponseMessage>");
    if (start < 0)
        return {};
    const qsizetype from = start + qsizetype(qstrlen("<ResponseMessage>"));
    const qsizetype end = reply.indexOf("</ResponseMessage>", from);
    // Without its end the message may have been cut anywhere.
    return end < 0 ? QString() : reply.mid(from, end - from);
}

QuoteReply PostQuote(const Context& context, const QuoteService& service, const QuoteFiles& files) {
    QuoteReply reply;
    if (service.url.trimmed().isEmpty()) {
        TellNotSent(context, service, reply, files.document);
        return reply;
    }
    QString path = files.document;
    try {
        for (;;) {
            context.progress.SetStatus("Posting XML");
            auto answer = Send(context, service, path);
            if (const PostFailure* failure = std::get_if<PostFailure>(&answer)) {
                AddMemo(reply, ExceptionMemo(*failure));
                TellFailure(context, service);
                return reply;
            }
            if (!ReadReply(context, service, std::get<Reply>(answer), files, reply.reposts == kMostReposts, reply))
                return reply;
            ++reply.reposts;
            path = RewriteForRepost(path);
        }
    } catch (const std::exception& error) {
        AddMemo(reply, ExceptionMemo({"Error", MessageOf(error)}));
        TellFailure(context, service);
    }
    return reply;
}

QuoteReply PostExistingQuote(const Context& context, const QuoteService& service, const QString& path) {
    QuoteReply reply;
    if (service.url.trimmed().isEmpty()) {
        TellNotSent(context, service, reply, {});
        return reply;
    }
    context.progress.SetStatus("Posting XML");
    auto answer = Send(context, service, path);
    if (const PostFailure* failure = std::get_if<PostFailure>(&answer)) {
        AddMemo(reply, ExceptionMemo(*failure));
        TellFailure(context, service);
        return reply;
    }
    const Reply& got = std::get<Reply>(answer);
    const QString& body = got.body;
    if (got.Accepted()) {
        // A saved file's bid is taken as the service wrote it.
        reply.bid = BidOf(ResponseMessage(body));
        AddMemo(reply, SuccessMemo(reply.bid.value_or(QString()).trimmed(), body));
        reply.accepted = true;
        Tell(context, "The XML was posted.", "SUCCESS");
        return reply;
    }
    if (body.contains(kRejected))
        AddMemo(reply, "The transaction Failed\r\n\r\n" + ResponseMessage(body));
    else if (body.contains("Error"))
        AddMemo(reply, ErrorText(body));
    else
        AddMemo(reply, FailedMemo(got));
    TellFailure(context, service);
    return reply;
}

}  // namespace korvel
