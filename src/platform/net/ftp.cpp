/*
 * Uploads one local file through a libcurl easy handle whose options are all set before
 * PerformInSlices runs the transfer. libcurl pulls the content through ReadFromFile and reports
 * its count through NoteSent into a local variable, which the caller's progress function is then
 * given. Each failure returns as text, and success as an empty string.
 */
#include "platform/net/ftp.h"

#include <curl/curl.h>

#include <QFile>
#include <QUrl>
#include <memory>

#include "platform/net/transfer_loop.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file) {
    const qint64 read = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
    // QFile answers -1 on a read error, which as a size_t would be a huge count. A 0 at the end of
    // the file ends the upload.
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

int NoteSent(void* sent, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    *static_cast<qint64*>(sent) = uploaded;
    // Anything but 0 would abort the transfer; stopping is left to the function given to
    // PerformInSlices.
    return 0;
}

}  // namespace

QString UploadByFtp(const FtpAccount& account, const QString& localPath, const QString& remotePath,
                    const FtpProgress& proceed) {
    QFile file(LocalPath(localPath));
    if (!file.open(QIODevice::ReadOnly))
        return "Cannot read " + localPath;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return "No FTP client";
    QUrl url;
    url.setScheme("ftp");
    url.setHost(account.host);
    url.setPort(account.port);
    url.setPath("/" + remotePath);
    const QByteArray address = url.toEncoded();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* const handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its timeouts, since they would affect the whole
    // process.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L);  // TYPE I, the same as TYPE L 8
    // RETRY tries to enter the folder again even if making it failed, as when another client has
    // just made it.
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, long{CURLFTP_CREATE_DIR_RETRY});
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadFromFile);
    curl_easy_setopt(handle, CURLOPT_READDATA, &file);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long{account.patienceSeconds});
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, long{account.patienceSeconds});
    // Less than one byte a second throughout patienceSeconds counts as a stall and ends the
    // transfer.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, long{account.patienceSeconds});
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long{account.limitSeconds});
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    qint64 sent = 0;
    // libcurl calls NoteSent only with this switch at 0.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, NoteSent);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &sent);
    const qint64 total = file.size();
    const CURLcode code = PerformInSlices(handle, [&] { return !proceed || proceed(sent, total); });
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return "The upload was cancelled.";
    // libcurl does not fill the buffer for every error, so the general text for the code stands
    // in.
    if (code != CURLE_OK)
        return errorText[0] ? QString(errorText) : QString(curl_easy_strerror(code));
    return {};
}

}  // namespace korvel
