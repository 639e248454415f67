// The update host and its alternate, from which everything comes over HTTPS.
#pragma once

#include "mainwindow/update/offer.h"

namespace korvel {

struct Context;

class UpdateSite {
public:
    explicit UpdateSite(const Context& context) : context_(context) {}

    /// As shipped there is no host, and nothing is fetched.
    bool IsSet() const;
    /// Of the host in use.
    QString Url(const QString& fileName = {}) const;

    /// Chooses the host afresh. Nothing when neither has a list.
    std::optional<VersionList> FetchVersionList();
    /// Tries both hosts and, given a suffix, the file's alternate name. Only a whole file is left at `target`.
    bool Fetch(const QString& fileName, const QString& target, qint64 expectedSize, const QString& altSuffix = {});

private:
    QString Host() const;
    bool OnAlternate() const;
    bool SwitchToAlternate();

    const Context& context_;
    bool switched_ = false;
};

}  // namespace korvel
