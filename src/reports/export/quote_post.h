// Posting a saved quote to the branch ordering system, and reading what it answers: a bid number, a rejection,
// or an error page, after which an altered copy is posted again.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace korvel {

struct Context;

struct QuoteService {
    QString url;  ///< Empty as shipped: then the quote is only saved.
    QString trustedRoots;
    int patienceSeconds = 60;
    int limitSeconds = 60;  ///< For a whole post and its answer.
    /// In developer mode nothing is posted: `url` is then the maker's test address, fetched on port 19, and its
    /// answer is read as a reply would be.
    bool fetchOnly = false;
    /// Told how much of the quote has gone, as it goes.
    std::function<void(qint64 sent, qint64 total)> sending = {};
    /// Told, just before the user is, that the quote was not sent or not taken, in words for a status line.
    std::function<void(const QString& outcome)> failed = {};
};

struct QuoteFiles {
    QString document;      ///< The saved quote.
    QString lastResponse;  ///< "LastXMLResponse.HTM" of the user's data folder.
    QString responseCopy;  ///< Job name + "-Response.TXT" beside the document.
};

struct QuoteReply {
    QString memo;  ///< What the reply group shows.
    /// Only when the service accepted the quote with a successful status, in a whole answer, and named a bid that
    /// reads as one.
    std::optional<QString> bid;
    bool accepted = false;
    int reposts = 0;
};

/// Posts the document as it was saved, under the content type that the service expects. After an error page the
/// document is copied with one more "~" in its name and a blank before each "</Description>", and posted again, at
/// most four times. The user is told the outcome once the answer is read. While the service answers, the notice
/// offers Abort; a post that the user stops, or that outlasts its limit, fails.
QuoteReply PostQuote(const Context& context, const QuoteService& service, const QuoteFiles& files);

/// Posts a file that was saved earlier, unchanged and once, keeping no copy of the answer.
QuoteReply PostExistingQuote(const Context& context, const QuoteService& service, const QString& path);

/// The text of the answer between "<ResponseMessage>" and "</ResponseMessage>"; empty without the end tag.
QString ResponseMessage(const QString& reply);

}  // namespace korvel
