/*
 * Carries out one HTTP(S) GET through Qt Network and classifies how it ended. get checks the
 * address and sends the request with a transfer time-out, a redirect policy and any extra CA
 * certificates. It feeds each block of a successful body to a sink while counting bytes against a
 * limit. A local event loop waits for the end, and the flags set by the handlers, together with
 * the reply's status and error, pick the FetchResult kind. fetchToFile points the sink at a
 * TempWrite that is committed only on success; fetchToMemory points it at a byte array that is
 * cleared on failure.
 */
#include "common/update/HttpFetcher.h"

#include "common/Config.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>

namespace vx::update {

namespace {

// Size of the stack buffer that each readyRead drains into: 64 KiB.
constexpr qint64 kReadBlock = 64 * 1024;

// Errors listed here become Connection, which callers pass over as no network; any other error
// ends the operation.
bool isConnectionError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out ends a reply this way
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// Errors meaning that the server answered, but not in readable HTTP; they become BrokenBody.
bool isBrokenAnswer(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ContentReSendError:
        return true;
    default:
        return false;
    }
}

// toInt gives 0 when no status arrived, e.g. when the host was never reached; get uses 0 to tell a
// missing status from an error status.
int statusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool successStatus(int status)
{
    return status >= 200 && status < 300;
}

FetchResult localWriteFailure(const QString& pathText, int code, const QString& reason)
{
    FetchResult r;
    r.kind = FetchResult::LocalWrite;
    r.localPath = pathText;
    r.localError = code;
    r.reason = reason;
    return r;
}

// The local file's own failure, with one plain reason: the host's when it is
// known, else the one its number gives.
FetchResult localWriteFailure(const QString& pathText, const IoError& e)
{
    QString reason = e.reason();
    if (reason.isEmpty()) {
        // Either not-found number on a write means the target folder is missing, since the file
        // itself is being created.
        reason = e.code() == ErrPathNotFound || e.code() == ErrFileNotFound
            ? QStringLiteral("Nem létezik a mappa, amelybe a fájlt írni kellene.")
            : QStringLiteral("A fájl nem írható ki (hibakód: %1).").arg(e.code());
    }
    return localWriteFailure(pathText, e.code(), reason);
}

} // namespace

FetcherFactory HttpFetcher::factory()
{
    return [](const Config& config) { return std::make_unique<HttpFetcher>(config); };
}

// A time-out below one second is raised to one second, and a size limit of zero or less takes the
// default of a default-built Config.
HttpFetcher::HttpFetcher(const Config& config)
    : m_nam(std::make_unique<QNetworkAccessManager>()),
      m_timeoutMs(qMax(1, config.fetchTimeoutSeconds) * 1000),
      m_maxBytes(config.fetchMaxBytes > 0 ? config.fetchMaxBytes : Config().fetchMaxBytes)
{
}

HttpFetcher::~HttpFetcher() = default;

void HttpFetcher::setExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_extraCas = certificates;
}

FetchResult HttpFetcher::get(const QString& address, qint64 maxBytes, const Sink& sink)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Only http and https are fetched. Any other scheme, or an address that cannot be parsed,
    // fails as Other with a reason naming the setting, before anything is sent.
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        FetchResult invalid;
        invalid.kind = FetchResult::Other;
        invalid.reason = QStringLiteral("A frissítési kiszolgáló címe érvénytelen; "
                                        "a beallitasok.ini [Frissites] Kiszolgalo értéke adja meg.");
        return invalid;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The extra certificates are added to the default configuration for this request, so the
    // system's CAs stay trusted too.
    if (!m_extraCas.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCas);
        request.setSslConfiguration(ssl);
    }

    std::unique_ptr<QNetworkReply> reply(m_nam->get(request));
    QNetworkReply* r = reply.get();
    bool tooLarge = false;
    bool sinkFailed = false;
    qint64 received = 0;

    // A declared length beyond the limit stops the transfer before any of the body arrives. It
    // counts only for a 2xx answer, because the length of an error page does not matter.
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (successStatus(statusOf(r)) && length.isValid() && length.toLongLong() > maxBytes) {
            tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
        // Error pages and the bodies of redirects are not the file.
        if (!successStatus(statusOf(r))) {
            // The unwanted body is read and dropped so that the reply's buffer does not grow.
            r->readAll();
            return;
        }
        char block[kReadBlock];
        qint64 n;
        while ((n = r->read(block, sizeof block)) > 0) {
            received += n;
            // The running count is checked before a block reaches the sink, so the sink never gets
            // more than maxBytes in total. E.g. with a limit of 100000 the first 64 KiB block
            // passes, and the second brings received to 131072 and aborts.
            if (received > maxBytes) {
                tooLarge = true;
                r->abort();
                return;
            }
            if (!sink(block, n)) {
                sinkFailed = true;
                r->abort();
                return;
            }
        }
    });
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply may already be finished here, and then its finished signal would never reach the
    // loop.
    if (!r->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the program is quitting; the transfer is then
    // broken off like a lost connection.
    if (!r->isFinished())
        r->abort();
    // The handlers capture locals by reference, so they are cut off here, while the reply still
    // lives and before this function returns.
    QObject::disconnect(r, nullptr, nullptr, nullptr);

    FetchResult result;
    result.httpStatus = statusOf(r);
    const QNetworkReply::NetworkError error = r->error();
    // The flags are tested before the error code because abort leaves OperationCanceledError,
    // which would otherwise read as a connection failure.
    if (tooLarge) {
        result.kind = FetchResult::TooLarge;
        result.reason = QStringLiteral("A kiszolgáló válasza hosszabb %1 bájtnál, ezért nem töltöttem le.")
                            .arg(maxBytes);
    } else if (sinkFailed) {
        // The caller's sink keeps the actual error; fetchToFile reports that error in place of
        // this result.
        result.kind = FetchResult::LocalWrite;
    } else if (error == QNetworkReply::NoError && successStatus(result.httpStatus)) {
        result.kind = FetchResult::Ok;
    } else if (result.httpStatus != 0 && !successStatus(result.httpStatus)) {
        result.kind = FetchResult::HttpStatus;
        result.detail = QStringLiteral("HTTP %1 %2").arg(result.httpStatus)
                            .arg(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (isConnectionError(error)) {
        result.kind = FetchResult::Connection;
        result.detail = r->errorString();
    } else if (isBrokenAnswer(error)) {
        result.kind = FetchResult::BrokenBody;
        result.detail = r->errorString();
    } else {
        result.kind = FetchResult::Other;
        result.detail = r->errorString();
    }
    return result;
}

FetchResult HttpFetcher::fetchToFile(const QString& address, FileSystem& fs, const QString& pathText)
{
    const FileFacts facts = fs.facts(pathText);
    // A folder or a read-only file in the target's place fails at once as access denied, before
    // the network is used.
    if (facts.isFolder)
        return localWriteFailure(pathText, ErrAccessDenied, QStringLiteral("A fájl helyén egy mappa van."));
    if (facts.exists && facts.readOnly)
        return localWriteFailure(pathText, ErrAccessDenied, QStringLiteral("A fájl csak olvasható."));

    std::optional<TempWrite> out;
    try {
        // Creating the temporary file can throw; that failure is reported as a local write
        // failure.
        out.emplace(fs, pathText);
    } catch (const IoError& e) {
        return localWriteFailure(pathText, e);
    }
    // A write failure cannot be thrown out of the transfer's event loop: it
    // is kept and reported once the transfer has stopped.
    std::optional<IoError> writeError;
    const FetchResult result = get(address, m_maxBytes, [&](const char* data, qint64 size) {
        try {
            out->write(data, size);
            return true;
        } catch (const IoError& e) {
            writeError = e;
            return false;
        }
    });
    // A write error wins over the fetch's own result, because that result says only LocalWrite and
    // has no path or number.
    if (writeError)
        return localWriteFailure(pathText, *writeError);
    if (!result.ok())
        return result; // the temporary file goes with `out`
    try {
        // Only a complete, successful answer reaches commit, which is where the temporary file
        // takes the local file's place.
        out->commit();
    } catch (const IoError& e) {
        return localWriteFailure(pathText, e);
    }
    return result;
}

FetchResult HttpFetcher::fetchToMemory(const QString& address, qint64 maxBytes, QByteArray* body)
{
    body->clear();
    // The smaller of the caller's limit and the configured limit applies.
    const FetchResult result = get(address, qMin(maxBytes, m_maxBytes), [body](const char* data, qint64 size) {
        body->append(data, size);
        return true;
    });
    // A failure leaves body empty rather than holding part of an answer.
    if (!result.ok())
        body->clear();
    return result;
}

} // namespace vx::update
