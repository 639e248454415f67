// The client of BitRip, the service that tracks the labels of shipped bundles.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace korvel {

struct Context;

struct BitRipScan {
    qint64 time = 0;  ///< Seconds since 1970; 0 when the label was never scanned.
    QString loggerName;
};

/// A call that the server refuses answers nothing, "" or false. One that does not reach it, or whose answer is
/// garbled, throws `Error`.
class BitRipClient {
public:
    explicit BitRipClient(const Context& context);

    QString BitRipGetOrganization();
    QString BitRipGetUserEmail(const QString& userId);
    std::optional<QJsonObject> BitRipGetProject(const QString& projectId);
    std::optional<QStringList> BitRipLabelsInProject(const QString& projectId);
    std::optional<QJsonObject> BitRipGetLabel(const QString& labelId);
    /// The latest.
    BitRipScan BitRipGetScans(const QString& labelId);

    /// These two answer the new id.
    QString BitRipCreateLabel(const QString& projectId, const QString& name);
    QString BitRipAddTextAttachment(const QString& labelId, const QString& title, const QString& text);
    bool BitRipUpdateAttachment(const QString& labelId, const QString& attachmentId, const QString& title,
                                const QString& text);
    bool BitRipRemoveAttachment(const QString& labelId, const QString& attachmentId);
    bool BitRipDeleteLabel(const QString& labelId);
    bool BitRipDeleteProject(const QString& projectId);
    /// With all its labels. It tells the user of a refusal.
    bool BitRipRemoveProject(const QString& projectId);

    int patienceSeconds = 30;

private:
    std::optional<QByteArray> Call(const char* tag, const char* method, const QStringList& path,
                                   const QJsonObject& body = {});
    std::optional<QJsonDocument> Get(const char* tag, const QStringList& path);
    void Diagnose(const QString& text) const;

    const Context& context_;
    const QString key_;
};

/// The service sends numbers now as texts and now as numbers.
QString JsonText(const QJsonValue& value);

}  // namespace korvel
