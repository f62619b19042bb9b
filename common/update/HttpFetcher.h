#pragma once

#include "common/update/FetchResult.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace vx {
class FileSystem;
struct Config;
} // namespace vx

namespace vx::update {

// One HTTP(S) GET at a time, waited for in a local event loop that keeps the
// windows painted but takes no user input. A transfer that stays silent for
// the configured time-out is a connection failure; an answer longer than the
// configured maximum is stopped.
class HttpFetcher
{
public:
    explicit HttpFetcher(const Config& config);
    ~HttpFetcher();
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    // A successful answer replaces the local file (path text) through a
    // temporary file in its folder and a rename; a failure leaves the local
    // file as it was and writes nothing.
    FetchResult fetchToFile(const QString& address, FileSystem& fs, const QString& pathText);
    // Small answers (signatures); maxBytes is the limit for this one.
    FetchResult fetchToMemory(const QString& address, qint64 maxBytes, QByteArray* body);

    // Certificates trusted besides the system's (tests run a local TLS server).
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

private:
    using Sink = std::function<bool(const char* data, qint64 size)>;
    FetchResult get(const QString& address, qint64 maxBytes, const Sink& sink);

    std::unique_ptr<QNetworkAccessManager> m_nam;
    int m_timeoutMs;
    qint64 m_maxBytes;
    QList<QSslCertificate> m_extraCas;
};

} // namespace vx::update
