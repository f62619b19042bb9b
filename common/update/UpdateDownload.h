#pragma once

#include <QString>
#include <QStringList>

namespace vx {
class FileSystem;
class Messenger;
struct Config;
} // namespace vx

namespace vx::update {

class DownloadObserver;
class HttpFetcher;

struct DownloadRequest
{
    QString installFolder; // path text without trailing backslash
    QString serverFolder;  // address ending in "/"
    QString listPath;      // path text of the file list to read
};

struct DownloadResult
{
    bool programArrived = false; // a program file arrived (and verified, when a key is set)
    bool connectionLost = false; // some fetch failed on the connection
    QStringList fetched;         // local names written
    QStringList refused;         // local names passed over as unsafe or malformed
    QStringList unverified;      // program files deleted for want of a valid signature
};

// Walks a file list line by line: a file whose list date is greater than the
// date of the local file (or "0000.00.00", or missing locally) is fetched from
// the server folder into the install folder. A connection failure passes the
// file over and the walk goes on; other failures throw IoError. When the
// configuration names a signing key, a program file stays only when its
// ".minisig" beside it on the server verifies.
// The caller has checked that the list exists; a list that cannot be read
// throws IoError.
DownloadResult downloadListedFiles(FileSystem& fs, HttpFetcher& fetcher, const Config& config,
                                   Messenger& messenger, DownloadObserver& observer,
                                   const DownloadRequest& request);

// Texts shown by the walk; the windows' tests compare against them.
QString refusedNameText(const QString& localName);
QString unverifiedText(const QString& localName);
QString localFileBusyText(const QString& localName, int error);

} // namespace vx::update
