#pragma once

#include <QString>

namespace vx::update {

// What a window shows while the listed files are fetched. Each window uses
// the calls it needs; all of them run on the caller's thread.
class DownloadObserver
{
public:
    virtual ~DownloadObserver() = default;
    // A list line is being looked at (before its dates are compared).
    virtual void lineStarting(const QString& localName) { Q_UNUSED(localName); }
    // A listed file is newer and is being fetched.
    virtual void fileFetching(const QString& localName) { Q_UNUSED(localName); }
    // A line was passed over because of its local name or its form. The
    // result lists every such name too, for a window that tells them
    // together at the end.
    virtual void lineRefused(const QString& statusText) { Q_UNUSED(statusText); }
};

} // namespace vx::update
