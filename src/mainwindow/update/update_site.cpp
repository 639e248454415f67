#include "mainwindow/update/update_site.h"

#include <QUrl>

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/site_settings.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/progress.h"
#include "tessellib/downloads.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// Anything shorter is an error page.
constexpr qint64 kSmallestFile = 10000;

qint64 SizeOf(const QString& path) {
    return FactsOfFile(path).value_or(FileFacts{}).size;
}

QString HttpsUrl(const QString& host, const QString& fileName) {
    return "https://" + host + (fileName.isEmpty() ? QString() : '/' + QString(QUrl::toPercentEncoding(fileName)));
}

}  // namespace

bool UpdateSite::IsSet() const {
    return !Host().isEmpty();
}

bool UpdateSite::OnAlternate() const {
    const SiteSettings& site = context_.site;
    return !site.alternateUpdateHost.isEmpty() &&
           (switched_ || site.updateHost.isEmpty() || HasFlagFile(context_.folders, FlagFile::HostDomainName2));
}

QString UpdateSite::Host() const {
    return OnAlternate() ? context_.site.alternateUpdateHost : context_.site.updateHost;
}

bool UpdateSite::SwitchToAlternate() {
    if (OnAlternate() || context_.site.alternateUpdateHost.isEmpty())
        return false;
    return switched_ = true;
}

QString UpdateSite::Url(const QString& fileName) const {
    return HttpsUrl(Host(), fileName);
}

std::optional<VersionList> UpdateSite::FetchVersionList() {
    const QString path = context_.folders.userDataFolder + "Versions.ini";
    const auto fetch = [&] { return DownloadFileSimple(context_, Url("Versions.txt"), path) && IsVersionFile(path); };
    switched_ = false;
    if (fetch() || (SwitchToAlternate() && fetch()))
        return ReadVersionList(IniFile(path), context_.program.appTitle);
    return std::nullopt;
}

bool UpdateSite::Fetch(const QString& fileName, const QString& target, qint64 expectedSize, const QString& altSuffix) {
    Progress& notice = context_.progress;
    bool fetched = false;
    const auto wanted = [&] { return !fetched && !notice.Aborted(); };
    const auto tooSmall = [&] { return wanted() && SizeOf(target) < kSmallestFile; };
    const auto attempt = [&](const QString& url) {
        notice.SetWarning("Check Firewall settings for \r\n" + url);
        fetched = DownloadFile(context_, url, target, expectedSize) && SizeOf(target) >= kSmallestFile;
    };
    const auto tellIfTooSmall = [&] {
        if (tooSmall() && FileExists(target) && !FileHas404(target))
            ShowInfo(context_.prompts, QString("FileSize too small (%1)").arg(SizeOf(target)), "Download failed");
    };

    attempt(Url(fileName));
    if (tooSmall() && SwitchToAlternate())
        attempt(Url(fileName));
    tellIfTooSmall();
    if (wanted() && !altSuffix.isEmpty() && !context_.site.updateHost.isEmpty()) {
        attempt(HttpsUrl(context_.site.updateHost, fileName.chopped(4) + altSuffix + fileName.right(4)));
        tellIfTooSmall();
    }
    if (wanted() && SwitchToAlternate())
        attempt(Url(fileName));
    if (!fetched)
        DeleteFile(target);
    return fetched;
}

}  // namespace korvel
