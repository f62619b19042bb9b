#pragma once

#include "common/update/Fetcher.h"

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
class HttpFetcher : public Fetcher
{
public:
    explicit HttpFetcher(const Config& config);
    ~HttpFetcher() override;
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    FetchResult fetchToFile(const QString& address, FileSystem& fs, const QString& pathText) override;
    FetchResult fetchToMemory(const QString& address, qint64 maxBytes, QByteArray* body) override;

    // Certificates trusted besides the system's (tests run a local TLS server).
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

    // Makes HTTP fetchers, for the update code.
    static FetcherFactory factory();

private:
    using Sink = std::function<bool(const char* data, qint64 size)>;
    FetchResult get(const QString& address, qint64 maxBytes, const Sink& sink);

    std::unique_ptr<QNetworkAccessManager> m_nam;
    int m_timeoutMs;
    qint64 m_maxBytes;
    QList<QSslCertificate> m_extraCas;
};

} // namespace vx::update
