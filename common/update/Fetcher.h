#pragma once

#include "common/update/FetchResult.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace vx {
class FileSystem;
struct Config;
} // namespace vx

namespace vx::update {

// What the update code asks of the network: one GET at a time. The update
// logic knows only this, so that a program run that never updates (an
// unattended backup) starts without the network libraries; the windows and
// the assistant hand in the HTTP one (HttpFetcher.h).
class Fetcher
{
public:
    virtual ~Fetcher() = default;

    // A successful answer replaces the local file (path text) through a
    // temporary file in its folder and a rename; a failure leaves the local
    // file as it was and writes nothing.
    virtual FetchResult fetchToFile(const QString& address, FileSystem& fs, const QString& pathText) = 0;
    // Small answers (signatures); maxBytes is the limit for this one.
    virtual FetchResult fetchToMemory(const QString& address, qint64 maxBytes, QByteArray* body) = 0;
};

// Makes a fetcher when the first fetch is due, with the settings' time-out
// and size limit.
using FetcherFactory = std::function<std::unique_ptr<Fetcher>(const Config&)>;

} // namespace vx::update
