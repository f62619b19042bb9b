#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace vx {

// A real HTTP server on 127.0.0.1 inside the test process, on a free port,
// serving the files of a host folder. Single paths can be made to fail in the
// ways a real server fails.
class HttpTestServer
{
public:
    enum class Answer {
        Serve,       // the file, with its length
        Chunked,     // the file, chunked, no length announced
        NotFound,    // 404
        ServerError, // 500
        DropMidBody, // announces the file's length, sends half, closes
        Slow,        // waits delayMs, then serves
    };

    explicit HttpTestServer(QString rootHostFolder);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool start();
    // HTTPS with the given PEM files.
    bool startTls(const QString& certificateFile, const QString& keyFile);
    void stop();

    int port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>", https when TLS

    // path is the request path, "/update/vaultix/filelist.txt".
    void setAnswer(const QString& path, Answer answer, int delayMs = 0);
    void clearAnswers();
    // Request paths in the order they came.
    QStringList requests() const;
    void clearRequests();

    // A port on 127.0.0.1 that nothing listens on.
    static int closedPort();

private:
    struct Rule
    {
        Answer answer = Answer::Serve;
        int delayMs = 0;
    };
    bool run(std::unique_ptr<httplib::Server> server);
    void install();

    QString m_root;
    bool m_tls = false;
    int m_port = 0;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    QHash<QString, Rule> m_rules;
    QStringList m_requests;
};

} // namespace vx
