#pragma once

#include <QString>

namespace vx {
class IoError;
}

namespace vx::update {

// How one HTTP GET ended. The callers treat a connection failure (the server
// cannot be reached, the connection breaks or goes silent for longer than the
// time-out) as "no network right now" and go on; every other failure ends the
// running operation through the general error box.
struct FetchResult
{
    enum Kind {
        Ok,
        Connection,
        HttpStatus, // the server answered with a status other than 2xx
        BrokenBody, // the answer could not be read as HTTP
        TooLarge,   // longer than the configured maximum
        LocalWrite, // the local file could not be written
        Other,      // e.g. a refused TLS certificate
    };

    Kind kind = Ok;
    int httpStatus = 0;
    QString detail; // the transfer's own wording, for a log; not shown as the reason
    // LocalWrite: the local file (path text) and its Windows error number.
    QString localPath;
    int localError = 0;
    // A plain Hungarian reason, when the fetch knows a better one than its kind.
    QString reason;

    bool ok() const { return kind == Ok; }
    bool connectionFailure() const { return kind == Connection; }
    // The server has no such file: for a version file, nothing is published.
    bool notFound() const { return kind == HttpStatus && httpStatus == 404; }
    // The general error box's report of a failure other than the connection:
    // a local failure names the local file, every other the address, each
    // with one plain Hungarian reason.
    IoError toIoError(const QString& address) const;
};

// A Hungarian reason for an HTTP error status ("HTTP 500" alone tells a user
// nothing).
QString httpStatusReason(int status);

} // namespace vx::update
