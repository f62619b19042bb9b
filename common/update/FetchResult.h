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
    QString detail;

    bool ok() const { return kind == Ok; }
    bool connectionFailure() const { return kind == Connection; }
    // The general error box's report of a failure other than the connection.
    IoError toIoError(const QString& address) const;
};

} // namespace vx::update
