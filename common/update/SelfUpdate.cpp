/*
 * Drives a program's update of itself in three calls: check, then download, then finish. check
 * (through checkVersion) fetches and reads the published version. download walks the file list,
 * records in m_waiting and m_staged whether a program file arrived and which loaded files were
 * staged, and keeps a failure counter. finish passes that state to the renaming program or deletes
 * it. The fetcher is created on the first fetch only.
 */
#include "common/update/SelfUpdate.h"

#include "common/Config.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "common/WinFile.h"
#include "common/update/ServerLayout.h"
#include "common/update/VersionText.h"

#include <QCoreApplication>

namespace vx::update {

namespace {

QString inFolderOf(const SelfUpdateRules& rules, const QString& name)
{
    return WinPath::join(rules.folder, name);
}

// Best effort: what cannot be deleted now is replaced by the next download.
void removeQuietly(FileSystem& fs, const QString& pathText)
{
    if (fs.fileExists(pathText))
        fs.remove(pathText);
}

} // namespace

VersionCheck checkVersion(FileSystem& fs, const SelfUpdateRules& rules, const CheckRequest& request,
                          const ListFetcher& fetchList)
{
    VersionCheck c;
    // True only when the folder setting is not Checked and the running folder holds the marker.
    // NotFetched returns before any fetch; NotOffered fetches and is then skipped below.
    const bool development = request.developmentFolder != DevelopmentFolder::Checked
        && IsDevelopmentTarget(request.runningFolder, request.developmentMarker);
    if (development && request.developmentFolder == DevelopmentFolder::NotFetched) {
        c.skipped = true;
        return c;
    }
    const QString versionFile = inFolderOf(rules, productInfo(rules.product).versionFile);
    if (request.fetch) {
        const ListFetch f = fetchList();
        c.fetched = true;
        c.connectionLost = f.connectionLost;
        c.notPublished = f.notPublished;
        // Left-over files are deleted here, so the read below cannot take a stale version file for
        // the server's answer.
        if (f.notPublished) {
            removeQuietly(fs, versionFile);
            removeQuietly(fs, inFolderOf(rules, fileListName()));
        }
    }
    // Windows paths compare case-insensitively: "C:\Prog" equals "c:\prog", but a trailing "\"
    // makes them differ.
    if (development || request.runningFolder.compare(rules.folder, Qt::CaseInsensitive) != 0) {
        c.skipped = true;
        return c;
    }
    // The third argument deletes the version file after reading unless keepVersionFile is set. No
    // file gives an empty version.
    c.serverVersion = readVersionFile(fs, versionFile, !rules.keepVersionFile).value_or(QString());
    // With width 6, "5.1" becomes "0005.1"; with width 0 the text is compared unchanged.
    const QString compared = rules.versionWidth > 0
        ? c.serverVersion.rightJustified(rules.versionWidth, QLatin1Char('0'))
        : c.serverVersion;
    c.newer = isNewerVersion(compared, request.ownVersion);
    return c;
}

// The starter lambda captures fs and config by reference, so both must outlive this object. By
// default the renaming program waits for the current process.
SelfUpdate::SelfUpdate(FileSystem& fs, const Config& config, SelfUpdateRules rules,
                       FetcherFactory makeFetcher)
    : m_fs(fs), m_config(config), m_rules(std::move(rules)), m_makeFetcher(std::move(makeFetcher)),
      m_start([&fs, &config](const StartRequest& r) {
          // The renaming program is one of ours and starts directly.
          return ProgramStarter(fs, config.wineCommand).startOwnProgram(r);
      }),
      m_waitPid(QCoreApplication::applicationPid())
{
}

SelfUpdate::~SelfUpdate() = default;

Fetcher& SelfUpdate::fetcher()
{
    if (!m_fetcher) {
        // A program part that updates hands in its fetcher; one that does not
        // says so through the general error box, not by ending the program.
        if (!m_makeFetcher)
            throw IoError(ErrGeneral, m_rules.folder, QStringLiteral("a program e része nem tölt le frissítést"));
        m_fetcher = m_makeFetcher(m_config);
    }
    return *m_fetcher;
}

QString SelfUpdate::inFolder(const QString& name) const
{
    return inFolderOf(m_rules, name);
}

ListFetch SelfUpdate::fetchList()
{
    return fetchPublished(fetcher(), m_fs, m_rules.folder, productInfo(m_rules.product).versionFile,
                          folderAddress(m_config.updateBaseUrl, m_rules.product));
}

VersionCheck SelfUpdate::check(const CheckRequest& request)
{
    return checkVersion(m_fs, m_rules, request, [this] { return fetchList(); });
}

SelfDownload SelfUpdate::download(SelfUpdateUi& ui)
{
    // State is reset first, so if downloadListedFiles throws, nothing is left waiting and the
    // counter is not written.
    m_waiting = false;
    m_staged.clear();
    const QString counter = m_rules.failureCounter.isEmpty() ? QString() : inFolder(m_rules.failureCounter);
    // The count is read before the walk. A failed attempt writes one more, for example 2 becomes
    // 3.
    const qint32 failures = counter.isEmpty() ? 0 : readFailureCounter(m_fs, counter);
    const QString list = inFolder(fileListName());
    // A missing list counts as a failed download.
    if (!m_fs.fileExists(list)) {
        if (!counter.isEmpty())
            writeFailureCounter(m_fs, counter, failures + 1);
        ui.showMessage(m_rules.noListText);
        return {};
    }

    ui.downloadStarting();
    const DownloadRequest request{m_rules.folder, folderAddress(m_config.updateBaseUrl, m_rules.product),
                                  list, true};
    const DownloadResult r = downloadListedFiles(m_fs, fetcher(), m_config, ui, ui, request);
    m_waiting = r.programArrived;
    m_staged = r.staged;
    ui.downloadEnded(r.programArrived);

    if (!counter.isEmpty()) {
        // An arrived program removes the counter, so the next failure starts again from 1.
        if (r.programArrived)
            removeFailureCounter(m_fs, counter);
        else
            writeFailureCounter(m_fs, counter, failures + 1);
    }
    // Each refusal would only flash by in a status line: they are told
    // together once the download is over.
    if (!r.refused.isEmpty())
        ui.showMessage(refusedSummaryText(r.refused));
    const QString& noProgram = productInfo(m_rules.product).noProgramMessage;
    if (!r.programArrived && !noProgram.isEmpty())
        ui.showMessage(noProgram);
    return {r.programArrived, r.connectionLost};
}

QStringList SelfUpdate::renamerArguments() const
{
    // For example: swap name, program, "vissza", program, then for each staged file its staged
    // host path followed by its installed host path.
    const QString program = executableName(m_rules.product, 0);
    QStringList args{swapName(m_rules.product, 0), program, QStringLiteral("vissza"), program};
    for (const StagedFile& s : m_staged)
        args << m_fs.hostPath(s.staged) << m_fs.hostPath(s.installed);
    return args;
}

HandOver SelfUpdate::finish(bool restart)
{
    // Without a waiting program, finish touches no file and returns Nothing.
    if (!m_waiting)
        return {};
    // The current folder is set even when restart is false.
    m_fs.setCurrentFolder(m_rules.folder);
    if (restart) {
        StartRequest request;
        request.program = inFolder(productInfo(m_rules.product).renamer);
        request.arguments = renamerArguments();
        request.workFolder = m_rules.folder;
        // The renaming program swaps only once this process has ended.
        request.environment.insert(QStringLiteral("ZELKORA_VARJ_PID"), QString::number(m_waitPid));
        // A start that fails falls through to discarding the waiting files and returns Failed with
        // renamerFailedText.
        if (m_start(request).started())
            return {HandOver::Started, {}};
    }
    discardWaiting();
    if (!restart)
        return {HandOver::Declined, {}};
    return {HandOver::Failed, m_rules.renamerFailedText};
}

void SelfUpdate::discardWaiting()
{
    // The program's swap name is the waiting program file; it is removed together with every
    // staged file.
    removeQuietly(m_fs, inFolder(swapName(m_rules.product, 0)));
    for (const StagedFile& s : std::as_const(m_staged))
        removeQuietly(m_fs, s.staged);
    m_staged.clear();
    m_waiting = false;
}

qint32 readFailureCounter(FileSystem& fs, const QString& pathText)
{
    WinFile f;
    // A missing file and a record shorter than 4 bytes both read as 0.
    if (!f.open(fs, pathText, WinFile::Read))
        return 0;
    QByteArray rec(4, '\0');
    if (f.read(rec.data(), 4) != 4)
        return 0;
    return record::int32At(rec, 0);
}

void writeFailureCounter(FileSystem& fs, const QString& pathText, qint32 count)
{
    WinFile f;
    // Create rewrites the file as a single 4-byte record, as readFailureCounter expects.
    if (!f.open(fs, pathText, WinFile::Create))
        throw IoError(f.error(), pathText);
    QByteArray rec(4, '\0');
    record::putInt32(rec, 0, count);
    f.write(rec);
}

void removeFailureCounter(FileSystem& fs, const QString& pathText)
{
    if (fs.fileExists(pathText))
        fs.remove(pathText);
}

} // namespace vx::update
