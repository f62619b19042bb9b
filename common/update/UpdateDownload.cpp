#include "common/update/UpdateDownload.h"

#include "common/Config.h"
#include "common/update/CodeFiles.h"
#include "common/update/DownloadObserver.h"
#include "common/update/FileList.h"
#include "common/FileSystem.h"
#include "common/update/Fetcher.h"
#include "common/IoError.h"
#include "common/update/LocalPath.h"
#include "common/Messenger.h"
#include "common/update/Minisign.h"
#include "common/update/VersionText.h"
#include "common/WinFile.h"

namespace vx::update {

namespace {

// A signature file is a few hundred bytes.
constexpr qint64 kMaxSignatureBytes = 64 * 1024;

// The list's file may be held open by a running program; the user decides
// whether to try again or to pass the file over.
bool localFileWritable(FileSystem& fs, Messenger& messenger, const QString& pathText,
                       const QString& localName)
{
    while (true) {
        WinFile f;
        if (f.open(fs, pathText, WinFile::ReadWrite))
            return true;
        if (!messenger.confirm(localFileBusyText(localName, f.error())))
            return false;
    }
}

bool signatureValid(Fetcher& fetcher, FileSystem& fs, const std::optional<MinisignKey>& key,
                    const QString& address, const QString& pathText, bool* connectionLost)
{
    if (!key)
        return false;
    QByteArray signature;
    const FetchResult r = fetcher.fetchToMemory(address + QStringLiteral(".minisig"),
                                                kMaxSignatureBytes, &signature);
    if (r.connectionFailure())
        *connectionLost = true;
    if (!r.ok())
        return false;
    return verifyMinisign(*key, signature, fs.hostPath(pathText)) == SignatureCheck::Valid;
}

// Where a listed line may be written: nowhere (refused), in place, or, for a
// program updating itself, under a staging name beside a loaded file.
struct Placement
{
    QString local;  // the listed place, whose date is compared
    QString target; // where the fetch writes
    bool staged = false;
};

std::optional<Placement> placementOf(FileSystem& fs, const DownloadRequest& request,
                                     const FileListEntry& e)
{
    if (!e.complete || e.serverName.isEmpty())
        return std::nullopt;
    const auto local = localPathInside(fs, request.installFolder, e.localName);
    if (!local)
        return std::nullopt;
    if (!request.ownProgram)
        return Placement{*local, *local, false};
    if (steersTheProgram(e.localName) || e.localName.endsWith(stagingSuffix(), Qt::CaseInsensitive))
        return std::nullopt;
    if (isLoadedCode(e.localName))
        return Placement{*local, *local + stagingSuffix(), true};
    return Placement{*local, *local, false};
}

void removeIfThere(FileSystem& fs, const QString& pathText)
{
    int error = 0;
    if (fs.fileExists(pathText) && !fs.remove(pathText, &error))
        throw IoError(error, pathText);
}

} // namespace

QString refusedNameText(const QString& localName)
{
    return QStringLiteral("Kihagyva, nem engedélyezett fájlnév: ") + localName;
}

QString refusedSummaryText(const QStringList& localNames)
{
    // A hostile list may name thousands; the box stays on the screen.
    constexpr qsizetype kShown = 20;
    QString text = QStringLiteral("A fájllista ezeket a fájlokat nem engedélyezett néven kérte, ezért kihagytam őket:\n")
        + localNames.mid(0, kShown).join(QLatin1Char('\n'));
    if (localNames.size() > kShown)
        text += QStringLiteral("\n... és még %1 fájlt.").arg(localNames.size() - kShown);
    return text;
}

QString unverifiedText(const QString& localName)
{
    return QStringLiteral("A(z) ") + localName
        + QStringLiteral(" programfájl hitelessége nem igazolható, ezért töröltem. "
                         "A frissítés nem telepíthető.");
}

QString localFileBusyText(const QString& localName, int error)
{
    return QStringLiteral("A(z) %1 fájl nem nyitható meg írásra. Hibakód: %2. Újrapróbáljam?")
        .arg(localName)
        .arg(error);
}

DownloadResult downloadListedFiles(FileSystem& fs, Fetcher& fetcher, const Config& config,
                                   Messenger& messenger, DownloadObserver& observer,
                                   const DownloadRequest& request)
{
    QByteArray listBytes;
    {
        WinFile list;
        if (!list.open(fs, request.listPath, WinFile::Read))
            throw IoError(list.error(), request.listPath);
        listBytes = list.qfile().readAll();
        if (list.qfile().error() != QFileDevice::NoError)
            throw IoError(ErrGeneral, request.listPath, list.qfile().errorString());
    }

    const bool signing = !config.updateSigningKey.trimmed().isEmpty();
    // A key that does not parse verifies nothing: program files are then refused.
    const std::optional<MinisignKey> key = signing ? MinisignKey::parse(config.updateSigningKey)
                                                   : std::nullopt;

    DownloadResult result;
    QStringList programPaths; // ownProgram: program files written by this walk
    bool codeMissed = false;  // a program or loaded file that was due did not come
    const QList<FileListEntry> entries = parseFileList(listBytes);
    auto discardWaiting = [&] {
        for (const StagedFile& s : std::as_const(result.staged))
            removeIfThere(fs, s.staged);
        for (const QString& p : std::as_const(programPaths))
            removeIfThere(fs, p);
        result.staged.clear();
    };
    try {
        for (const FileListEntry& e : entries) {
            observer.lineStarting(e.localName);
            const auto place = placementOf(fs, request, e);
            if (!place) {
                const QString shown = e.localName.isEmpty() ? e.serverName : e.localName;
                result.refused << shown;
                observer.lineRefused(refusedNameText(shown));
                continue;
            }

            QString localDate = QStringLiteral("0000.00.00");
            const FileFacts facts = fs.facts(place->local);
            if (facts.exists && !facts.isFolder) {
                // A staged file leaves the one in use alone, so it need not be writable.
                if (!place->staged && !localFileWritable(fs, messenger, place->local, e.localName))
                    continue;
                localDate = dateText(facts.lastWrite().date());
            }
            if (!needsFetch(e.date, localDate))
                continue;

            observer.fileFetching(e.localName);
            const QString address = request.serverFolder + e.serverName;
            const FetchResult r = fetcher.fetchToFile(address, fs, place->target);
            const bool program = isProgramFile(e.localName);
            if (r.connectionFailure()) {
                result.connectionLost = true;
                codeMissed = codeMissed || program || place->staged;
                continue;
            }
            if (!r.ok())
                throw r.toIoError(address);
            result.fetched << e.localName;
            if (!program && !place->staged)
                continue;
            if (signing && !signatureValid(fetcher, fs, key, address, place->target, &result.connectionLost)) {
                fs.remove(place->target);
                result.unverified << e.localName;
                messenger.showMessage(unverifiedText(e.localName));
                continue;
            }
            if (place->staged) {
                const StagedFile staged{place->target, place->local};
                result.staged.removeAll(staged);
                result.staged << staged;
            }
            if (program) {
                result.programArrived = true;
                programPaths << place->target;
            }
        }
    } catch (const IoError&) {
        if (request.ownProgram)
            discardWaiting();
        throw;
    }

    // A program updating itself is swapped in whole or not at all; what is left
    // of an update that cannot be installed would look current to the next
    // attempt, which would then not fetch it again.
    if (request.ownProgram && (!result.programArrived || codeMissed || !result.unverified.isEmpty())) {
        result.programArrived = false;
        discardWaiting();
    }
    return result;
}

} // namespace vx::update
