#include "tessellib/downloads.h"

#include "platform/net/http.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/secrets.h"
#include "platform/system/services.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "tessellib/files.h"

namespace korvel {
namespace {

constexpr char kBrowserSection[] = "Internet Settings";
constexpr char kManualSection[] = "ManualProxy";

bool Unreached(const HttpResponse& response) {
    return response.failure == HttpFailure::NoProxy || response.failure == HttpFailure::NoConnection;
}

QStringList StoredProxies(const Services& services) {
    QStringList proxies;
    if (const auto browser = GetIEProxy(services.settings); browser && browser->enabled)
        proxies << browser->server + ':' + QString::number(browser->port);
    proxies << services.secrets.Reveal(services.settings.ReadString(kManualSection, "Address"));
    proxies.removeAll(QString());
    return proxies;
}

void StoreManualProxy(const Services& services, const QString& address) {
    try {
        const bool hasPassword = address.contains('@');
        services.settings.WriteString(kManualSection, "Address",
                                      hasPassword ? services.secrets.Protect(address) : address);
    } catch (const Error&) {
        // The download has worked; the user is only asked again next time.
    }
}

/// The system's route first, then the stored proxies, then one that the user names.
HttpResponse DownloadByAnyRoute(const Services& services, HttpRequest request, const QString& destination) {
    HttpResponse response = DownloadToFile(request, destination);
    // A computer that is merely offline is not asked for a proxy.
    const bool proxyNeeded = response.failure == HttpFailure::NoProxy;
    for (const QString& proxy : StoredProxies(services)) {
        if (!Unreached(response))
            break;
        request.proxy = proxy;
        response = DownloadToFile(request, destination);
    }
    if (!proxyNeeded || !Unreached(response))
        return response;

    const auto typed = services.prompts.Input({"Proxy info", "Proxy address and port (e.g. proxy.example.com:80)"});
    request.proxy = typed.value_or(QString()).trimmed();
    if (request.proxy.isEmpty())
        return response;
    response = DownloadToFile(request, destination);
    if (response.status != 0)
        StoreManualProxy(services, request.proxy);
    return response;
}

}  // namespace

bool DownloadFile(const Services& services, const QString& url, const QString& destination,
                  std::optional<qint64> expectedSize) {
    if (!DeleteFile(destination))
        return false;
    Progress& notice = services.progress;
    const auto proceed = [&](qint64 received) {
        if (received > 0 && expectedSize > 0) {
            notice.SetBar(std::min(100.0, std::nearbyint(100.0 * received / *expectedSize)));
            notice.SetWarning({});  // Data is coming, so no firewall is in the way.
        }
        return !notice.Aborted();
    };
    // An installer over a slow line takes its time; the user watches the bar and may abort.
    constexpr int kLongestDownloadSeconds = 60 * 60;
    const HttpResponse response = DownloadByAnyRoute(services,
                                                     {.url = url,
                                                      .trustedRoots = TrustedRoots(services.settings),
                                                      .limitSeconds = kLongestDownloadSeconds,
                                                      .proceed = proceed},
                                                     destination);
    if (expectedSize && response.status != 0)
        notice.SetBar(100);
    const bool cutShort = response.openEnded && FactsOfFile(destination).value_or(FileFacts{}).size < expectedSize;
    return response.Succeeded() && !cutShort && !notice.Aborted();
}

std::optional<ProxyServer> GetIEProxy(const Settings& settings) {
    const QString address = settings.ReadString(kBrowserSection, "ProxyServer");
    if (address.isEmpty())
        return std::nullopt;
    ProxyServer proxy{address.section(':', 0, 0)};
    if (const int port = address.section(':', 1).toInt())
        proxy.port = port;
    const QString enable = settings.ReadString(kBrowserSection, "ProxyEnable").toLower();
    proxy.enabled = !QString(" no false f none disabled 0 ").contains(' ' + enable + ' ');
    return proxy;
}

QString TrustedRoots(const Settings& settings) {
    return settings.ReadString(kBrowserSection, "TrustedRoots");
}

bool IsVersionFile(const QString& path) {
    if (!FileExists(path))
        return false;
    const QString firstLine = ReadLines(path).value(0);
    return !firstLine.isEmpty() && QString("[Version][ZipVersion]").contains(firstLine);
}

bool FileHas404(const QString& path) {
    return ReadFileBytes(path).contains("404");
}

QString UrlFileName(const QString& url) {
    return url.mid(std::max(url.lastIndexOf('/'), url.lastIndexOf(':')) + 1);
}

bool ReplaceVersionChecker(Prompts& prompts, const QString& exeFolder) {
    const QString delivered = exeFolder + "HalvVersionX.exe";
    const QString checker = exeFolder + "HalvVersion.exe";
    if (FileExists(delivered))
        ReplaceFile(prompts, delivered, checker);
    return FileExists(checker);
}

}  // namespace korvel
