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
class Fetcher;

struct DownloadRequest
{
    QString installFolder; // path text without trailing backslash
    QString serverFolder;  // address ending in "/"
    QString listPath;      // path text of the file list to read
    // The list updates the running program itself. Then a file that it runs or
    // loads (CodeFiles.h) is fetched beside its place under the staging name,
    // checked like a program file, and left for the renaming program to swap
    // in together with the program file; the settings and "qt.conf" are
    // refused. Nothing the program runs changes before the user installs.
    bool ownProgram = false;
};

// A loaded file waiting beside its place (path texts).
struct StagedFile
{
    QString staged;    // "C:\VAULTIX\VaultixUi.so.uj"
    QString installed; // "C:\VAULTIX\VaultixUi.so"
    bool operator==(const StagedFile&) const = default;
};

struct DownloadResult
{
    bool programArrived = false; // a program file arrived, and with it everything is checked
    bool connectionLost = false; // some fetch failed on the connection
    QStringList fetched;         // local names written
    QStringList refused;         // local names passed over as unsafe or malformed
    QStringList unverified;      // program files deleted for want of a valid signature
    QList<StagedFile> staged;    // ownProgram: to be swapped in with the program file
};

// Walks a file list line by line: a file whose list date is greater than the
// date of the local file (or "0000.00.00", or missing locally) is fetched from
// the server folder into the install folder. A connection failure passes the
// file over and the walk goes on; other failures throw IoError. When the
// configuration names a signing key, a program file stays only when its
// ".minisig" beside it on the server verifies.
// For ownProgram the update is all or nothing: when a checked file fails, or
// no program file arrives, the program files and staged files of this walk
// are deleted and programArrived is false.
// The caller has checked that the list exists; a list that cannot be read
// throws IoError.
DownloadResult downloadListedFiles(FileSystem& fs, Fetcher& fetcher, const Config& config,
                                   Messenger& messenger, DownloadObserver& observer,
                                   const DownloadRequest& request);

// Texts shown by the walk; the windows' tests compare against them.
QString refusedNameText(const QString& localName);
QString unverifiedText(const QString& localName);
// Every refused name of one walk, told once at its end.
QString refusedSummaryText(const QStringList& localNames);
QString localFileBusyText(const QString& localName, int error);

} // namespace vx::update
