#include "common/update/UpdateDownload.h"

#include "common/Config.h"
#include "common/update/DownloadObserver.h"
#include "common/update/FileList.h"
#include "common/FileSystem.h"
#include "common/update/HttpFetcher.h"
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

bool signatureValid(HttpFetcher& fetcher, FileSystem& fs, const std::optional<MinisignKey>& key,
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

} // namespace

QString refusedNameText(const QString& localName)
{
    return QStringLiteral("Kihagyva, nem engedélyezett fájlnév: ") + localName;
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

DownloadResult downloadListedFiles(FileSystem& fs, HttpFetcher& fetcher, const Config& config,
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
    const QList<FileListEntry> entries = parseFileList(listBytes);
    for (const FileListEntry& e : entries) {
        observer.lineStarting(e.localName);
        const auto local = e.complete && !e.serverName.isEmpty()
            ? localPathInside(fs, request.installFolder, e.localName)
            : std::nullopt;
        if (!local) {
            const QString shown = e.localName.isEmpty() ? e.serverName : e.localName;
            result.refused << shown;
            observer.lineRefused(refusedNameText(shown));
            continue;
        }

        QString localDate = QStringLiteral("0000.00.00");
        const FileFacts facts = fs.facts(*local);
        if (facts.exists && !facts.isFolder) {
            if (!localFileWritable(fs, messenger, *local, e.localName))
                continue;
            localDate = dateText(facts.lastWrite().date());
        }
        if (!needsFetch(e.date, localDate))
            continue;

        observer.fileFetching(e.localName);
        const QString address = request.serverFolder + e.serverName;
        const FetchResult r = fetcher.fetchToFile(address, fs, *local);
        if (r.connectionFailure()) {
            result.connectionLost = true;
            continue;
        }
        if (!r.ok())
            throw r.toIoError(address);
        result.fetched << e.localName;
        if (!isProgramFile(e.localName))
            continue;
        if (signing && !signatureValid(fetcher, fs, key, address, *local, &result.connectionLost)) {
            fs.remove(*local);
            result.unverified << e.localName;
            messenger.showMessage(unverifiedText(e.localName));
            continue;
        }
        result.programArrived = true;
    }
    return result;
}

} // namespace vx::update
