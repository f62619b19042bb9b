/*
 * Serves files under a root host folder over HTTP or HTTPS on a loopback port. An httplib server
 * runs its accept loop on a thread of its own. Tests set per-path answers and read the list of
 * requested paths; both sit under one mutex because handlers run on the server's worker threads.
 * start and startTls hand a server to run, which first stops any earlier one. stop wakes slow
 * handlers, stops the server and joins the thread, and the destructor calls it.
 */
#include "tests/support/HttpTestServer.h"

#include <QFile>
#include <QTcpServer>

#include <httplib.h>

#include <chrono>

namespace vx {

namespace {

// found tells a missing or unreadable file apart from an empty one; both return an empty string.
std::string readWhole(const QString& hostPath, bool* found)
{
    QFile f(hostPath);
    *found = f.open(QIODevice::ReadOnly);
    if (!*found)
        return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

HttpTestServer::HttpTestServer(QString rootHostFolder) : m_root(std::move(rootHostFolder)) {}

HttpTestServer::~HttpTestServer()
{
    stop();
}

QString HttpTestServer::baseUrl() const
{
    // The scheme follows the last start or startTls call.
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

// The system picks a free port for the probe; after close, this object listens there no longer, so
// a client aimed at the port finds no server of ours.
int HttpTestServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

void HttpTestServer::setAnswer(const QString& path, Answer answer, int delayMs)
{
    std::lock_guard lock(m_mutex);
    // insert replaces any earlier rule for the same path; rules match the request path exactly.
    m_rules.insert(path, Rule{answer, delayMs});
}

void HttpTestServer::clearAnswers()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

QStringList HttpTestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpTestServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool HttpTestServer::start()
{
    m_tls = false;
    return run(std::make_unique<httplib::Server>());
}

bool HttpTestServer::startTls(const QString& certificateFile, const QString& keyFile)
{
    m_tls = true;
    auto server = std::make_unique<httplib::SSLServer>(QFile::encodeName(certificateFile).constData(),
                                                       QFile::encodeName(keyFile).constData());
    if (!server->is_valid())
        return false;
    return run(std::move(server));
}

bool HttpTestServer::run(std::unique_ptr<httplib::Server> server)
{
    // Stops and joins any earlier server before its unique_ptr is replaced.
    stop();
    m_server = std::move(server);
    // Cleared before the server runs, so slow handlers in the new run wait for their full delay.
    m_stopping = false;
    install();
    // One request per connection and short socket time-outs: a client that
    // keeps its connection open would otherwise hold a worker, and stop() waits
    // for every worker.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(2, 0);
    m_server->set_write_timeout(2, 0);
    // Binds to a free loopback port; a value of 0 or below means binding failed, and the thread is
    // never started.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop that came before the accept loop runs would go unnoticed.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpTestServer::stop()
{
    if (!m_server)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // The flag is set under the lock before the notify, so a slow handler either sees it or is
    // woken, and returns early.
    m_wake.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    // Resetting makes a second stop, including the destructor's, return at once.
    m_server.reset();
}

void HttpTestServer::install()
{
    m_server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        const QString path = QString::fromStdString(req.path);
        Rule rule;
        {
            std::lock_guard lock(m_mutex);
            m_requests << path;
            // A path with no rule gets a default-constructed Rule.
            rule = m_rules.value(path);
        }
        switch (rule.answer) {
        case Answer::NotFound:
            res.status = 404;
            res.set_content("nincs", "text/plain");
            return;
        case Answer::ServerError:
            res.status = 500;
            res.set_content("hiba", "text/plain");
            return;
        case Answer::Slow: {
            std::unique_lock lock(m_mutex);
            // Waits up to delayMs, or until stop sets the flag, then falls through to serve the
            // file normally.
            m_wake.wait_for(lock, std::chrono::milliseconds(rule.delayMs), [this] { return m_stopping; });
            break;
        }
        default:
            break;
        }
        // Any path that contains two dots is refused with 403 before any file is read.
        if (path.contains(QStringLiteral(".."))) {
            res.status = 403;
            return;
        }
        bool found = false;
        // The body is shared so that the content providers below keep it alive after the handler
        // returns.
        auto body = std::make_shared<std::string>(readWhole(m_root + path, &found));
        if (!found) {
            res.status = 404;
            return;
        }
        if (rule.answer == Answer::Chunked) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [body](size_t offset, httplib::DataSink& sink) {
                                                 // Sends at most 4096 bytes per call; a 10000-byte
                                                 // body goes out as 4096, 4096 and 1808 bytes, and
                                                 // done follows the last chunk.
                                                 const size_t n = std::min<size_t>(4096, body->size() - offset);
                                                 if (n > 0)
                                                     sink.write(body->data() + offset, n);
                                                 if (offset + n >= body->size())
                                                     sink.done();
                                                 return true;
                                             });
            return;
        }
        if (rule.answer == Answer::DropMidBody) {
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body](size_t, size_t, httplib::DataSink& sink) {
                                         // Writes only the first half and returns false to end the
                                         // write, so the declared length is never reached.
                                         sink.write(body->data(), body->size() / 2);
                                         return false;
                                     });
            return;
        }
        res.set_content(*body, "application/octet-stream");
    });
}

} // namespace vx
