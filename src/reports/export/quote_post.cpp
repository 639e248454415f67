#include "reports/export/quote_post.h"

#include <QUrl>

#include "core/context.h"
#include "platform/net/http.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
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

struct Reply {
    QString body;
    int status = 0;

    bool Accepted() const { return body.contains(kAccepted); }
};

std::variant<Reply, PostFailure> Answer(const HttpResponse& response) {
    if (response.failure != HttpFailure::None)
        return PostFailure{"HttpError", response.error};
    return Reply{QString::fromUtf8(response.body), response.status};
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

std::variant<Reply, PostFailure> Send(const Context& context, const QuoteService& service, const QString& path) {
    if (service.url.trimmed().isEmpty())
        return PostFailure{"NoAddress", "The address of the ordering service is not set."};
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

void TellFailure(const Context& context) {
    Tell(context, "The XML was NOT successfully posted.", "FAILURE");
}

/// Reads one answer: true when it was an error page, after which the caller may post again.
bool ReadReply(const Context& context, const Reply& answer, const QuoteFiles& files, bool lastChance,
               QuoteReply& reply) {
    const QString& body = answer.body;
    const QByteArray bytes = body.toUtf8() + "\r\n";
    DeleteFile(files.lastResponse);
    KeepQuietly(files.lastResponse, bytes);
    const auto keepCopy = [&] { KeepQuietly(files.responseCopy, bytes); };
    if (answer.Accepted()) {
        const QString bid = ResponseMessage(body).trimmed();
        AddMemo(reply, SuccessMemo(bid, body));
        reply.accepted = true;
        if (bid.isEmpty())
            keepCopy();
        else
            reply.bid = bid;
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
        AddMemo(reply, "The transaction Failed");
    keepCopy();
    TellFailure(context);
    return false;
}

}  // namespace

QString ResponseMessage(const QString& reply) {
    const qsizetype start = reply.indexOf("<ResponseMessage>");
    if (start < 0)
        return {};
    const qsizetype from = start + qsizetype(qstrlen("<ResponseMessage>"));
    const qsizetype end = reply.indexOf("</ResponseMessage>", from);
    return reply.mid(from, end < 0 ? -1 : end - from);
}

QuoteReply PostQuote(const Context& context, const QuoteService& service, const QuoteFiles& files) {
    QuoteReply reply;
    QString path = files.document;
    try {
        for (;;) {
            context.progress.SetStatus("Posting XML");
            auto answer = Send(context, service, path);
            if (const PostFailure* failure = std::get_if<PostFailure>(&answer)) {
                AddMemo(reply, ExceptionMemo(*failure));
                TellFailure(context);
                return reply;
            }
            if (!ReadReply(context, std::get<Reply>(answer), files, reply.reposts == kMostReposts, reply))
                return reply;
            ++reply.reposts;
            path = RewriteForRepost(path);
        }
    } catch (const std::exception& error) {
        AddMemo(reply, ExceptionMemo({"Error", MessageOf(error)}));
        TellFailure(context);
    }
    return reply;
}

QuoteReply PostExistingQuote(const Context& context, const QuoteService& service, const QString& path) {
    QuoteReply reply;
    context.progress.SetStatus("Posting XML");
    auto answer = Send(context, service, path);
    if (const PostFailure* failure = std::get_if<PostFailure>(&answer)) {
        AddMemo(reply, ExceptionMemo(*failure));
        TellFailure(context);
        return reply;
    }
    const Reply& got = std::get<Reply>(answer);
    const QString& body = got.body;
    if (got.Accepted()) {
        const QString bid = ResponseMessage(body);
        AddMemo(reply, SuccessMemo(bid.trimmed(), body));
        reply.accepted = true;
        if (!bid.trimmed().isEmpty())
            reply.bid = bid;
        Tell(context, "The XML was posted.", "SUCCESS");
        return reply;
    }
    if (body.contains(kRejected))
        AddMemo(reply, "The transaction Failed\r\n\r\n" + ResponseMessage(body));
    else if (body.contains("Error"))
        AddMemo(reply, ErrorText(body));
    else
        AddMemo(reply, "The transaction Failed");
    TellFailure(context);
    return reply;
}

}  // namespace korvel
