#pragma once

#include "common/Messenger.h"
#include "common/ProgramStarter.h"
#include "common/Siblings.h"
#include "common/update/DownloadObserver.h"
#include "common/update/Fetcher.h"
#include "common/update/ListaBetoltes.h"
#include "common/update/UpdateDownload.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {
class FileSystem;
struct Config;
} // namespace vx

namespace vx::update {


// What differs between our two programs' own updates. Every name (server
// folder, version file, program, its waiting name, the renaming program)
// comes from the siblings' table.
struct SelfUpdateRules
{
    Product product = Product::Backup;
    // Where the program lives (no trailing "\"): the version file, the list
    // and the downloads land there, and the renaming program swaps there.
    QString folder;
    // The version file stays until the next fetch replaces it; otherwise it is
    // deleted once read.
    bool keepVersionFile = false;
    // The server's version text is padded with leading "0" to this width
    // before it is compared ("5.1" is then lower than any real version).
    int versionWidth = 0;
    // A file of the folder that counts the downloads that brought no program
    // file since the last one that did; empty: none is kept.
    QString failureCounter;
    // Told when the folder holds no file list to download from.
    QString noListText;
    // Told when the renaming program cannot be started.
    QString renamerFailedText;
};

// How a developer's folder (one whose path holds the marker word) is treated.
enum class DevelopmentFolder {
    Checked,    // as any other folder
    NotFetched, // nothing is fetched, read or offered
    NotOffered, // the version file and list are fetched, nothing is offered
};

struct CheckRequest
{
    QString ownVersion;    // the installed version text
    QString runningFolder; // the folder the program runs from
    // Ask the server; otherwise only a version file left from earlier counts.
    bool fetch = true;
    DevelopmentFolder developmentFolder = DevelopmentFolder::Checked;
    QString developmentMarker;
};

// What a look for a newer version found.
struct VersionCheck
{
    // Nothing is offered: a developer's folder, or the program does not run
    // from the folder it updates (the renaming program would swap elsewhere).
    bool skipped = false;
    bool fetched = false;        // the version file and list were asked for
    bool connectionLost = false; // one of them failed on the connection
    bool notPublished = false;   // the server has no version file: nothing is published
    QString serverVersion;       // the version file's first line; empty when none
    bool newer = false;          // serverVersion is newer than the own version
};

// The version file and list into rules.folder; a 404 of the version file
// means that nothing is published, and a failure other than on the connection
// throws IoError.
using ListFetcher = std::function<ListFetch()>;

// The check. When nothing is published, a version file and list left from
// earlier are deleted, so that neither is taken for the server's answer.
// Throws IoError.
VersionCheck checkVersion(FileSystem& fs, const SelfUpdateRules& rules, const CheckRequest& request,
                          const ListFetcher& fetchList);

// What the window shows while its program updates itself: the download's
// questions, messages and progress. Whether to restart is the caller's
// question, asked before finish().
class SelfUpdateUi : public Messenger, public DownloadObserver
{
public:
    // The walk of the list begins.
    virtual void downloadStarting() {}
    // The walk has ended; what it refused and any failure are told after this.
    virtual void downloadEnded(bool programArrived) { Q_UNUSED(programArrived); }
};

struct SelfDownload
{
    bool programArrived = false; // the update waits for the hand-over
    bool connectionLost = false;
};

// What became of the hand-over to the renaming program.
struct HandOver
{
    enum Kind {
        Nothing,  // no update waits
        Started,  // the renaming program waits for this program to end
        Declined, // the user keeps the running version; the waiting files are gone
        Failed,   // the renaming program could not be started; the waiting files are gone
    };
    Kind kind = Nothing;
    QString message; // Failed: what to tell
};

// A program's update of itself, without widgets: the check, the download of
// the program and its companion files (signed ones checked when a signing key
// is set), and the hand-over to the renaming program, which waits for this
// program to end, swaps everything in together and starts the new program.
// An update that is not handed over is not left waiting: the next start would
// take the waiting program file for current, fetch nothing, and never offer
// the update again.
class SelfUpdate
{
public:
    // The fetcher is made when the first fetch is due.
    SelfUpdate(FileSystem& fs, const Config& config, SelfUpdateRules rules, FetcherFactory makeFetcher);
    ~SelfUpdate();
    SelfUpdate(const SelfUpdate&) = delete;
    SelfUpdate& operator=(const SelfUpdate&) = delete;

    const SelfUpdateRules& rules() const { return m_rules; }

    // ---- The check ----
    ListFetch fetchList();
    VersionCheck check(const CheckRequest& request);

    // ---- The download ----
    // The newer files of the list in the folder. Throws IoError; then nothing
    // waits and the failure counter is left as it was.
    SelfDownload download(SelfUpdateUi& ui);
    // A program file has arrived and waits for the hand-over.
    bool waiting() const { return m_waiting; }
    // Loaded files fetched beside their places, swapped in with the program.
    const QList<StagedFile>& staged() const { return m_staged; }

    // ---- The hand-over ----
    // The program pair, "vissza", the program to start, then a pair (waiting
    // file, its place) per loaded file, as host paths.
    QStringList renamerArguments() const;
    // With restart, starts the renaming program in the folder (made the
    // current folder); without, or when it cannot start, deletes what waits.
    HandOver finish(bool restart);

    // The process the renaming program waits for (this one unless a test
    // says otherwise) and how it is started (ProgramStarter otherwise).
    void setWaitPid(qint64 pid) { m_waitPid = pid; }
    using Starter = std::function<StartResult(const StartRequest&)>;
    void setStarter(Starter start) { m_start = std::move(start); }

private:
    Fetcher& fetcher();
    QString inFolder(const QString& name) const;
    void discardWaiting();

    FileSystem& m_fs;
    const Config& m_config;
    SelfUpdateRules m_rules;
    FetcherFactory m_makeFetcher;
    std::unique_ptr<Fetcher> m_fetcher;
    Starter m_start;
    qint64 m_waitPid;
    bool m_waiting = false;
    QList<StagedFile> m_staged;
};

// The failure counter: 4-byte records of which the first counts, a signed
// little-endian integer. A missing or short file counts 0.
qint32 readFailureCounter(FileSystem& fs, const QString& pathText);
// Rewritten as a one-record file; throws IoError.
void writeFailureCounter(FileSystem& fs, const QString& pathText, qint32 count);
void removeFailureCounter(FileSystem& fs, const QString& pathText);

} // namespace vx::update
