/*
 * Turns each question or order to the tracking service into one HTTPS request, and its answer into
 * plain Qt values. `Call` builds and sends the request and sorts the outcome: a body, no value
 * when the server refuses, or an `Error` when there was no answer. `Get` adds the parsing for
 * reads, and the public methods pick out their fields with `JsonText`. The key is read once, at
 * construction, while the host, the roots and the flags are read again at each call.
 */
#include "data/bitrip/bitrip_client.h"

#include <QJsonArray>
#include <QUrl>

#include "core/context.h"
#include "core/options/option_table.h"
#include "core/requests/clipboard.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "platform/net/http.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"
#include "tessellib/downloads.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kKeySetting[] = "TrackingKey";

/// The user's own, which is encrypted as soon as it is found in clear, or else the installation's.
QString ApiKey(const Context& context) {
    const QString stored = context.settings.ReadString(kSettingsSection, kKeySetting);
    if (stored.isEmpty())
        return context.site.trackingKey;
    if (!Secrets::IsProtected(stored))
        context.settings.WriteString(kSettingsSection, kKeySetting, context.secrets.Protect(stored));
    return context.secrets.Reveal(stored);
}

[[noreturn]] void Fail(const QString& reason) {
    throw Error("Connection failure with BitRip: " + reason);
}

QString UrlOf(const Context& context, const QStringList& path) {
    if (context.site.trackingHost.isEmpty())
        Fail("no tracking host is set.");
    QString url = "https://" + context.site.trackingHost + "/v1";
    for (const QString& step : path) {
        // Each of these would name the whole collection in place of one of its members.
        if (step.isEmpty() || step == "." || step == "..")
            Fail('"' + step + "\" is not an id.");
        // Encoding keeps an id within its own step: a/b becomes a%2Fb. It leaves dots as they are,
        // which is why "." and ".." have to be refused above.
        url += '/' + QUrl::toPercentEncoding(step);
    }
    return url;
}

QJsonDocument Parse(const QByteArray& answer) {
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    // `fromJson` gives a null document for an empty text as well as for a broken one, while {} and
    // [] are not null and pass.
    if (document.isNull())
        Fail("the answer is garbled.");
    return document;
}

QJsonObject TextAttachment(const QString& title, const QString& text) {
    return {{"type", "TEXT"}, {"title", title}, {"text", text}};
}

}  // namespace

// Fifteen digits keep a time whole: 1700000000 comes out as those ten digits, where the default
// six would give 1.7e+09, which `toLongLong` reads as 0. A value that is neither number nor text,
// or is missing, gives an empty text.
QString JsonText(const QJsonValue& value) {
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

// Only a reference to the context is kept, so it must outlive the client. A key that is changed in
// the settings later reaches new clients only.
BitRipClient::BitRipClient(const Context& context) : context_(context), key_(ApiKey(context)) {}

/// Under `RunFlags::showJson`, each body that is sent and each complaint of the server goes to the clipboard, so that
/// a developer can paste it into a report to the service.
void BitRipClient::Diagnose(const QString& text) const {
    if (context_.flags.showJson && context_.windows.Offers<CopyToClipboard>())
        context_.windows.Open(CopyToClipboard{text});
}

std::optional<QByteArray> BitRipClient::Call(const char* tag, const char* method, const QStringList& path,
                                             const QJsonObject& body) {
    const Scoped batch(context_.flags.inBatchOperation, true);
    HttpRequest request{.url = UrlOf(context_, path),
                        .method = method,
                        .headers = {{"Content-Type", "application/json"}, {"x-api-key", key_}},
                        .trustedRoots = TrustedRoots(context_.settings),
                        .patienceSeconds = patienceSeconds};
    // An empty body means that none is sent, as for GET and DELETE.
    if (!body.isEmpty()) {
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        Diagnose(request.body);
    }
    const HttpResponse response = SendHttp(request);
    if (response.failure != HttpFailure::None)
        Fail(response.error);
    if (response.Succeeded())
        return response.body;

    const QString complaint = response.body.left(2000);
    Diagnose(complaint);
    if (context_.flags.showJson) {
        ShowInfo(context_.prompts,
                 QString::number(response.status) + ": " + complaint + "\r\n" + method + ' ' + request.url,
                 QString("Error from server: ") + tag);
    }
    return std::nullopt;
}

std::optional<QJsonDocument> BitRipClient::Get(const char* tag, const QStringList& path) {
    const auto answer = Call(tag, "GET", path);
    // `Parse` throws on an empty body, so a read that succeeds without content counts as garbled
    // and not as a refusal.
    return answer ? std::optional(Parse(*answer)) : std::nullopt;
}

QString BitRipClient::BitRipGetOrganization() {
    return JsonText(Get("BitRipOrgId", {"organizations"}).value_or(QJsonDocument())["id"]);
}

QString BitRipClient::BitRipGetUserEmail(const QString& userId) {
    return JsonText(Get("BitRipEmail", {"users", userId}).value_or(QJsonDocument())["email"]);
}

std::optional<QJsonObject> BitRipClient::BitRipGetProject(const QString& projectId) {
    const auto project = Get("BitRipGetProject", {"projects", projectId});
    return project ? std::optional(project->object()) : std::nullopt;
}

std::optional<QJsonObject> BitRipClient::BitRipGetLabel(const QString& labelId) {
    const auto label = Get("BitRipGetLabel", {"bits", labelId});
    return label ? std::optional(label->object()) : std::nullopt;
}

std::optional<QStringList> BitRipClient::BitRipLabelsInProject(const QString& projectId) {
    const auto labels = Get("LabelsInProject", {"projects", projectId, "bits"});
    if (!labels)
        return std::nullopt;
    // An answer that is an object would otherwise read as an empty list, and `BitRipRemoveProject`
    // would go on to delete the project without its labels.
    if (!labels->isArray())
        Fail("the answer is no list of labels.");
    QStringList ids;
    for (const QJsonValue label : labels->array())
        ids << JsonText(label["id"]);
    return ids;
}

BitRipScan BitRipClient::BitRipGetScans(const QString& labelId) {
    BitRipScan latest;
    const QJsonArray logs = Get("BitRipGetScans", {"bits", labelId, "logs"}).value_or(QJsonDocument()).array();
    for (const QJsonValue log : logs) {
        // Only a strictly later time wins: of 100, 300 and 300 the first 300 stays. A time that is
        // missing or no whole number reads as 0 and is passed over, so without a usable log the
        // answer keeps time 0.
        if (const qint64 time = JsonText(log["time"]).toLongLong(); time > latest.time)
            latest = {time, JsonText(log["loggerName"])};
    }
    return latest;
}

QString BitRipClient::BitRipCreateLabel(const QString& projectId, const QString& name) {
    const auto answer =
        Call("BitRipLabelCreate", "POST", {"bits"}, {{"name", name}, {"projectIds", QJsonArray{projectId}}});
    return !answer || answer->isEmpty() ? QString() : JsonText(Parse(*answer)["id"]);
}

QString BitRipClient::BitRipAddTextAttachment(const QString& labelId, const QString& title, const QString& text) {
    // The service does not say what surrounds the id, only how long it is.
    constexpr int kBefore = 11;
    constexpr int kAfter = 10;
    const QString answer =
        Call("BitRipLabelTextAttachment", "POST", {"bits", labelId, "attachments"}, TextAttachment(title, text))
            .value_or(QByteArray());
    // An answer of 45 characters leaves the 24 that start at index 11. With 20 characters the
    // difference is -1, which `mid` would take as all the rest, so `max` turns it into 0 and the
    // id is empty. A refusal ends the same way.
    return answer.mid(kBefore, std::max<qsizetype>(0, answer.size() - kBefore - kAfter));
}

bool BitRipClient::BitRipUpdateAttachment(const QString& labelId, const QString& attachmentId, const QString& title,
                                          const QString& text) {
    const auto answer = Call("BitRipAttachmentUpdate", "PUT", {"bits", labelId, "attachments", attachmentId},
                             TextAttachment(title, text));
    return answer && !answer->isEmpty();
}

bool BitRipClient::BitRipRemoveAttachment(const QString& labelId, const QString& attachmentId) {
    return Call("RemoveAttachment", "DELETE", {"bits", labelId, "attachments", attachmentId}).has_value();
}

bool BitRipClient::BitRipDeleteLabel(const QString& labelId) {
    return Call("BitRipDeleteLabel", "DELETE", {"bits", labelId}).has_value();
}

bool BitRipClient::BitRipDeleteProject(const QString& projectId) {
    return Call("BitRipDeleteProject", "DELETE", {"projects", projectId}).has_value();
}

bool BitRipClient::BitRipRemoveProject(const QString& projectId) {
    const auto labels = BitRipLabelsInProject(projectId);
    // The labels go first, and `all_of` stops at the first refusal, so the project is kept while
    // one of its labels remains. Labels deleted before that stay deleted. An empty list passes,
    // and an `Error` leaves without the message.
    if (labels && std::ranges::all_of(*labels, [this](const QString& id) { return BitRipDeleteLabel(id); }) &&
        BitRipDeleteProject(projectId))
        return true;
    ShowInfo(context_.prompts, "Unable to remove project", "Problem with deletion");
    return false;
}

}  // namespace korvel
