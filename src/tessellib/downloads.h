// Fetching the version list and updates, and telling them from an error page.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class Prompts;
class Settings;
struct Services;

/// True only for a success status, the whole length and no Abort. What arrived stays in the file either way.
/// With an expected size it moves the bar of the "Updating" notice (for 0, only at the end).
bool DownloadFile(const Services& services, const QString& url, const QString& destination,
                  std::optional<qint64> expectedSize);
inline bool DownloadFileSimple(const Services& services, const QString& url, const QString& destination) {
    return DownloadFile(services, url, destination, std::nullopt);
}

struct ProxyServer {
    QString server;
    int port = 80;
    bool enabled = true;
};
/// "ProxyServer" and "ProxyEnable" of the settings' section "Internet Settings"; nothing when no server is set.
std::optional<ProxyServer> GetIEProxy(const Settings& settings);

/// "TrustedRoots" of the same section: the PEM file of a company that signs its own servers' certificates.
QString TrustedRoots(const Settings& settings);

/// Its first line is "[Version]" or "[ZipVersion]".
bool IsVersionFile(const QString& path);
/// Throws `FileError` when the file cannot be opened.
bool FileHas404(const QString& path);
/// After the last "/" or ":".
QString UrlFileName(const QString& url);

/// Puts a newly delivered version checker in place of the old one, and answers whether there is one to start.
bool ReplaceVersionChecker(Prompts& prompts, const QString& exeFolder);

}  // namespace korvel
