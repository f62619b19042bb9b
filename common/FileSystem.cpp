/*
 * Maps Windows path texts onto host files through the drive map, trying each name's exact spelling
 * first and then the folder listing's, so a name whose host spelling differs can still resolve.
 * Resolved folders (m_folders), folder hosts with remembered misses (m_folderHosts) and a ring of
 * recently listed folders with open handles (m_recent) save repeated lookups. While trusting()
 * holds inside a Run, these are used without asking the host again. Each change made through the
 * layer reports to the listing cache and drops the remembered folders it could make stale.
 * TempWrite writes a temporary file and renames it over the target on commit.
 */
#include "common/FileSystem.h"

#include "common/IoError.h"

#include <QDir>
#include <QStringBuilder>

#include <cerrno>

namespace vx {

using pathtext::hostName;
using pathtext::hostParent;
using pathtext::isPlainName;
using pathtext::joinHost;

namespace {

FileFacts toFacts(const hostio::Stat& st)
{
    FileFacts f;
    // A failed stat leaves the default facts, since exists is set only for a stat that succeeded.
    if (!st.ok)
        return f;
    f.exists = true;
    f.isFolder = st.isDir;
    f.readOnly = st.readOnly;
    // Folders report size 0. The time is kept in nanoseconds and also cut to whole milliseconds,
    // so 1999999 ns gives 1 ms.
    f.size = st.isDir ? 0 : st.size;
    f.lastWriteMs = st.mtimeNs / 1000000;
    f.lastWriteNs = st.mtimeNs;
    return f;
}

// A name in a folder as the callers give it, which may start with a backslash.
QStringView leafOf(QStringView name)
{
    // Only one leading backslash is dropped: "\A.DAT" gives "A.DAT".
    return name.startsWith(u'\\') ? name.mid(1) : name;
}

// joinHost for a name lent as a view: one string, made in one piece.
QString joinHostName(const QString& folder, QStringView name)
{
    return folder % u'/' % name;
}

} // namespace

FileSystem::FileSystem(DriveMap map) : m_map(std::move(map))
{
    // The process's working folder, turned into a path text through the map, becomes the first
    // current folder.
    m_current = WinPath::parse(m_map.toPathText(QDir::currentPath()));
}

FileSystem::~FileSystem() = default;

QString FileSystem::absolute(const QString& pathText) const
{
    const WinPath p = parse(pathText);
    // A text that does not parse comes back as given.
    return p.isNull() ? pathText : p.text();
}

bool FileSystem::setCurrentFolder(const WinPath& p)
{
    if (p.isNull())
        return false;
    // The folder must exist now and be a folder; otherwise false is returned and the current
    // folder stays.
    const QString host = resolveHost(p, true);
    if (host.isNull() || !hostio::stat(host).isDir)
        return false;
    m_current = p;
    return true;
}

const Listing* FileSystem::listing(const QString& hostFolder) const
{
    return m_cache.get(hostFolder).get();
}

std::optional<QString> FileSystem::findName(const QString& hostFolder, const QString& name) const
{
    const Listing* l = listing(hostFolder);
    if (!l)
        return std::nullopt;
    // A null result from the listing means the name is not in it.
    QString found = l->find(name);
    if (found.isNull())
        return std::nullopt;
    return found;
}

std::optional<QString> FileSystem::resolveFolder(const WinPath& p, qsizetype count) const
{
    const auto root = m_map.hostRoot(p.drive());
    if (!root)
        return std::nullopt;
    const QStringList& parts = p.parts();
    // The key is the path text of the first count parts, so a hit skips every stat below it. A hit
    // is not checked again; resolveHost allows for this by retrying.
    const QString key = count == parts.size() ? p.text() : p.first(count).text();
    auto cached = m_folders.constFind(key);
    if (cached != m_folders.constEnd())
        return cached.value();
    QString host = *root;
    for (qsizetype i = 0; i < count; ++i) {
        const QString exact = joinHost(host, parts.at(i));
        const hostio::Stat st = hostio::stat(exact);
        // The exact spelling is asked first, with one stat. Only when that fails is the folder
        // listed to find the spelling it holds.
        if (st.ok && st.isDir) {
            host = exact;
            continue;
        }
        const auto found = findName(host, parts.at(i));
        if (!found)
            return std::nullopt;
        host = joinHost(host, *found);
        // The listed name must itself be a folder, or the path goes no further.
        if (!hostio::stat(host).isDir)
            return std::nullopt;
    }
    // Only fully resolved prefixes are remembered; a failure leaves nothing behind.
    m_folders.insert(key, host);
    return host;
}

QString FileSystem::resolveHost(const WinPath& p, bool mustExist, int* error,
                                hostio::Stat* asked) const
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return QString();
    };
    if (p.isNull())
        return fail(ErrPathNotFound);
    const auto root = m_map.hostRoot(p.drive());
    if (!root)
        return fail(ErrPathNotFound);
    const QStringList& parts = p.parts();
    // A drive root alone gives the mapped root, and the host's own root "" is given back as "/".
    if (parts.isEmpty())
        return root->isEmpty() ? QStringLiteral("/") : *root;
    const qsizetype n = parts.size();
    for (bool retried = false;; retried = true) {
        // The folder above the last name, found whole or as far as it exists.
        qsizetype have = n - 1;
        std::optional<QString> folder = resolveFolder(p, have);
        // Each step drops one more part, so for C:\A\B\f with only C:\A there, have ends at 1.
        while (!folder && have > 0)
            folder = resolveFolder(p, --have);
        if (!folder)
            return fail(ErrPathNotFound);
        QString host = *folder;
        // Part of the folder is missing. A path that must exist fails; any other gets the
        // remaining parts joined as written, here A's host + "/B/f".
        if (have < n - 1) {
            if (mustExist)
                return fail(ErrPathNotFound);
            for (qsizetype i = have; i < n; ++i)
                host = joinHost(host, parts.at(i));
            return host;
        }
        const QString& leaf = parts.last();
        const QString exact = joinHost(host, leaf);
        const hostio::Stat st = hostio::stat(exact);
        // The exact spelling exists, and asked carries its stat out so folderHost needs no second
        // one.
        if (st.ok) {
            if (asked)
                *asked = st;
            return exact;
        }
        const Listing* l = listing(host);
        if (!l && !retried) {
            // A remembered folder that has gone (taken away by another
            // program) may be back under another spelling: resolve afresh.
            forgetFolders();
            continue;
        }
        // The listing may still hold the leaf under another spelling.
        if (l) {
            const QString found = l->findFolded(leaf);
            if (!found.isNull())
                return joinHost(host, found);
        }
        // When the leaf is not found, a path that must exist gets ErrFileNotFound; any other gets
        // the exact spelling, where a new file would be made.
        if (mustExist)
            return fail(ErrFileNotFound);
        return exact;
    }
}

FileSystem::Run::Run(FileSystem& fs) : m_fs(fs)
{
    // A Run brackets a stretch of probes in the listing cache: the run begins on construction and
    // ends on destruction.
    m_fs.m_cache.beginRun();
}

FileSystem::Run::~Run()
{
    m_fs.m_cache.endRun();
}


std::optional<QString> FileSystem::folderHost(const WinPath& folder) const
{
    if (folder.isNull())
        return std::nullopt;
    // m_folderHosts maps a folder's text to its host path; a null host means the folder was found
    // missing.
    const QString& key = folder.text();
    auto it = m_folderHosts.constFind(key);
    if (it != m_folderHosts.constEnd()) {
        // A run also remembers the folders that are not there (the years a
        // company has no folder for); creating a folder forgets them.
        if (trusting())
            return it.value().isNull() ? std::nullopt : std::optional<QString>(it.value());
        // Outside trusting(), a remembered folder is checked again with a stat and dropped if it
        // has gone.
        if (!it.value().isNull() && hostio::stat(it.value()).isDir)
            return it.value();
        m_folderHosts.remove(key);
    }
    hostio::Stat asked;
    const QString host = resolveHost(folder, true, nullptr, &asked);
    // When resolveHost found the exact name, its stat is reused; a name found through the listing
    // is stat'd here.
    if (host.isNull() || !(asked.ok ? asked : hostio::stat(host)).isDir) {
        // Misses are remembered only while trusting(); outside it, every ask goes to the host.
        if (trusting())
            m_folderHosts.insert(key, QString());
        return std::nullopt;
    }
    m_folderHosts.insert(key, host);
    return host;
}

FileFacts FileSystem::factsIn(const QString& folderText, const QString& name, QString* host) const
{
    return factsIn(parse(folderText), name, host);
}

FileFacts FileSystem::factsIn(const WinPath& folder, QStringView name, QString* host) const
{
    const QStringView leaf = leafOf(name);
    // With trusting() and a plain name that has a folded hash, the folder at hand answers from its
    // listing. No folder at hand gives empty facts.
    if (trusting() && !folder.isNull()) {
        if (const std::optional<size_t> hash = plainFoldedHash(leaf)) {
            const LastFolder* at = atHand(folder, leaf, host);
            return at ? factsListed(*at, leaf, *hash, host) : FileFacts{};
        }
    }
    // A name that is not plain, or a null folder, is looked up as one whole path.
    if (!isPlainName(leaf) || folder.isNull())
        return locate(folder.joined(leaf), host);
    const auto hostFolder = folderHost(folder);
    if (!hostFolder) {
        if (host)
            *host = QString();
        return {};
    }
    const QString leafText = leaf.toString();
    const QString exact = joinHost(*hostFolder, leafText);
    // Outside a run the exact name is asked first, so that a file another
    // program has just made is found whatever the listing says.
    const hostio::Stat st = hostio::stat(exact);
    if (st.ok) {
        if (host)
            *host = exact;
        return toFacts(st);
    }
    const Listing* l = listing(*hostFolder);
    const QString actual = l ? l->find(leafText) : QString();
    // A name missing from the listing, or listed with the very spelling just asked, does not
    // exist; host then names where it would be made.
    if (actual.isNull() || actual == leafText) {
        if (host)
            *host = exact;
        return {};
    }
    const QString found = joinHost(*hostFolder, actual);
    if (host)
        *host = found;
    // The listing's own spelling is stat'd for its facts.
    return toFacts(hostio::stat(found));
}

// Made part of each caller: every probe of a run asks it first.
Q_ALWAYS_INLINE FileSystem::LastFolder* FileSystem::recentFolder(QStringView folderText) const
{
    // The callers mostly pass the very text kept here (a parsed folder is
    // shared, not copied): the same characters need no comparison. Most
    // probes ask the folder the one before asked.
    const auto same = [&](const LastFolder& r) {
        const QString& kept = r.folder.text();
        return r.listing && kept.constData() == folderText.data()
               && kept.size() == folderText.size() && r.generation == m_cache.generation();
    };
    // The slot used last is tried first, then every slot by shared characters, then every slot by
    // equal text. A slot counts only while its generation matches the cache's.
    if (same(m_recent[m_lastRecent]))
        return &m_recent[m_lastRecent];
    for (unsigned i = 0; i < m_recent.size(); ++i) {
        if (same(m_recent[i])) {
            m_lastRecent = i;
            return &m_recent[i];
        }
    }
    for (LastFolder& r : m_recent) {
        if (r.listing && r.generation == m_cache.generation() && r.folder.text() == folderText)
            return &r;
    }
    return nullptr;
}

FileSystem::LastFolder* FileSystem::atHand(const WinPath& folder, QStringView leaf,
                                           QString* host) const
{
    // Probes come in runs of the same few folders: those are kept at hand.
    if (LastFolder* recent = recentFolder(folder.text()))
        return recent;
    const auto hostFolder = folderHost(folder);
    if (!hostFolder) {
        if (host)
            *host = QString();
        return nullptr;
    }
    // Opened once: the listing is read and the files are asked through it.
    hostio::FolderHandle handle = hostio::openFolder(*hostFolder);
    // The listing is read through the handle just opened. Without a listing no slot is filled, and
    // host names the leaf in the folder.
    auto listed = m_cache.get(*hostFolder, handle);
    if (!listed) {
        if (host)
            *host = joinHostName(*hostFolder, leaf);
        return nullptr;
    }
    // Slots are reused in turn, so the one filled earliest is replaced, together with its listing
    // and handle.
    LastFolder* recent = &m_recent[m_nextRecent++ % m_recent.size()];
    recent->listing = std::move(listed);
    recent->folder = folder;
    recent->host = *hostFolder;
    recent->handle = std::move(handle);
    recent->generation = m_cache.generation();
    return recent;
}

FileFacts FileSystem::factsListed(const LastFolder& last, QStringView leaf, size_t hash,
                                  QString* host, QStringView* actualName) const
{
    Listing& l = *last.listing;
    // The caller works out the hash once and passes it on for the search.
    const int entry = l.indexOf(leaf, hash);
    if (entry < 0) {
        // For a missing entry, host is the leaf as asked, joined to the folder.
        if (host)
            *host = joinHostName(last.host, leaf);
        return {};
    }
    const QStringView actual = l.nameAt(entry);
    if (host)
        *host = joinHostName(last.host, actual);
    if (actualName)
        *actualName = actual;
    // Each entry's stat is asked once, through the folder handle, and kept in the listing for
    // later probes.
    if (const hostio::Stat* cached = l.statAt(entry))
        return toFacts(*cached);
    const hostio::Stat st = hostio::statIn(last.handle, last.host, actual);
    l.setStatAt(entry, st);
    return toFacts(st);
}

FileFacts FileSystem::locate(const QString& pathText, QString* host, int* error) const
{
    return locate(parse(pathText), host, error);
}

FileFacts FileSystem::locate(const WinPath& path, QString* host, int* error) const
{
    if (path.isNull()) {
        if (host)
            *host = QString();
        if (error)
            *error = ErrPathNotFound;
        return {};
    }
    if (!path.isRoot()) {
        QString h;
        // Within a run the folder is mostly one at hand: found by its text,
        // without making its path.
        const LastFolder* recent = trusting() ? recentFolder(path.parentText()) : nullptr;
        // The parent's text finds the slot without building the parent path; otherwise factsIn
        // walks the folder.
        const FileFacts f = recent ? factsListed(*recent, path.parts().last(),
                                                 foldedHash(path.parts().last()), &h)
                                   : factsIn(path.parent(), path.fileName(), &h);
        // The error is 0 when the file exists. It is ErrPathNotFound when no host was named,
        // meaning the folder is missing, and ErrFileNotFound otherwise.
        if (!h.isNull() || trusting()) {
            if (host)
                *host = h;
            if (error)
                *error = f.exists ? 0 : (h.isNull() ? ErrPathNotFound : ErrFileNotFound);
            return f;
        }
    }
    // A folder that is not there, or a root.
    int err = 0;
    // Reached for a root, or outside a run when the folder above is missing. On failure, host gets
    // the resolution that does not require existence.
    QString h = resolveHost(path, true, &err);
    if (h.isNull()) {
        if (host)
            *host = resolveHost(path, false);
        if (error)
            *error = err;
        return {};
    }
    if (host)
        *host = h;
    const FileFacts f = toFacts(hostio::stat(h));
    if (error)
        *error = f.exists ? 0 : ErrFileNotFound;
    return f;
}

void FileSystem::noteCreated(const QString& hostFolder, const QString& name)
{
    m_cache.noteCreated(hostFolder, name);
}

QString FileSystem::hostPath(const WinPath& path) const
{
    QString host;
    // A host path is given even for a missing file: the place where it would be.
    locate(path, &host);
    return host;
}

FileFacts FileSystem::facts(const QString& pathText) const
{
    return locate(pathText, nullptr);
}

bool FileSystem::opensReadWrite(const WinPath& folder, QStringView name) const
{
    const QStringView leaf = leafOf(name);
    if (trusting() && isPlainName(leaf) && !folder.isNull()) {
        // Opened through the folder held at hand, by its name alone: a run
        // asks this of every company-year's marker.
        const LastFolder* at = atHand(folder, leaf, nullptr);
        if (!at)
            return false;
        QStringView actual;
        const FileFacts f = factsListed(*at, leaf, foldedHash(leaf), nullptr, &actual);
        return f.exists && !f.isFolder && !f.readOnly
               && hostio::canOpenIn(at->handle, at->host, actual, true);
    }
    QString host;
    const FileFacts f = factsIn(folder, name, &host);
    return f.exists && !f.isFolder && !f.readOnly && hostio::canOpen(host, true);
}

bool FileSystem::opensReadWrite(const WinPath& path) const
{
    QString host;
    const FileFacts f = locate(path, &host);
    return f.exists && !f.isFolder && !f.readOnly && hostio::canOpen(host, true);
}

bool FileSystem::fileExists(const WinPath& path) const
{
    const FileFacts f = facts(path);
    return f.exists && !f.isFolder;
}

bool FileSystem::folderExists(const WinPath& p) const
{
    // In a run, a remembered folder host answers without a probe. value() gives a null text for an
    // unknown key, so such a key falls through.
    if (trusting() && !m_folderHosts.value(p.text()).isNull())
        return true;
    const FileFacts f = facts(p);
    return f.exists && f.isFolder;
}

qint64 FileSystem::freeBytes(const QString& pathText) const
{
    WinPath q = parse(pathText);
    if (q.isNull())
        return 0;
    // The nearest folder that exists tells the drive's free space.
    QString host;
    // Walks up to the nearest existing folder. A missing D:\Mentes\2024\jan tries D:\Mentes\2024,
    // then D:\Mentes, then D:\; a missing root gives 0.
    while (true) {
        host = resolveHost(q, true);
        if (!host.isNull() && hostio::stat(host).isDir)
            break;
        if (q.isRoot())
            return 0;
        q = q.parent();
    }
    return hostio::freeBytes(host);
}

void FileSystem::noteChanged(const QString& hostFilePath)
{
    m_cache.noteChanged(hostFilePath);
}

void FileSystem::forgetMissingFolders()
{
    // Only the remembered misses go, since a new folder can only turn a miss into a hit; resolved
    // folders stay valid.
    for (auto it = m_folderHosts.begin(); it != m_folderHosts.end();) {
        if (it.value().isNull())
            it = m_folderHosts.erase(it);
        else
            ++it;
    }
    forgetRecent();
}

void FileSystem::forgetFolders() const
{
    // This is const because these caches are mutable; resolveHost calls it before its retry.
    m_folders.clear();
    m_folderHosts.clear();
    forgetRecent();
}

void FileSystem::forgetListings()
{
    m_cache.clear();
    forgetFolders();
}

bool FileSystem::createFolder(const WinPath& p, int* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return false;
    };
    // A drive root cannot be created and counts as access denied.
    if (p.isNull() || p.isRoot())
        return fail(ErrAccessDenied);
    int err = 0;
    // Resolving without mustExist also finds an existing folder under another spelling, which then
    // gives ErrAlreadyExists.
    const QString host = resolveHost(p, false, &err);
    if (host.isNull())
        return fail(err);
    const hostio::Stat st = hostio::stat(host);
    if (st.ok)
        return fail(ErrAlreadyExists);
    const hostio::Stat parent = hostio::stat(hostParent(host));
    // Only one level is made, so the parent must already be a folder.
    if (!parent.ok || !parent.isDir)
        return fail(ErrPathNotFound);
    if (const int e = hostio::makeFolder(host))
        return fail(e);
    noteChanged(host);
    // The new folder may be one remembered as missing, so those misses are dropped.
    forgetMissingFolders();
    return true;
}

bool FileSystem::remove(const QString& pathText, int* error)
{
    const WinPath p = parse(pathText);
    int err = ErrFileNotFound;
    const QString host = p.isNull() ? QString() : resolveHost(p, true, &err);
    if (host.isNull()) {
        if (error)
            *error = err;
        return false;
    }
    const hostio::Stat st = hostio::stat(host);
    // Windows refuses to delete a read-only file; so does the layer, so that
    // the read-only attribute means the same on both.
    if (!st.isDir && st.readOnly) {
        if (error)
            *error = ErrAccessDenied;
        return false;
    }
    // A folder that cannot be removed is reported as access denied, whatever the host said.
    if (const int e = st.isDir ? hostio::removeFolder(host) : hostio::removeFile(host)) {
        if (error)
            *error = st.isDir ? ErrAccessDenied : e;
        return false;
    }
    noteChanged(host);
    // A removed folder may be remembered under its text, so every remembered folder goes.
    forgetFolders();
    return true;
}

bool FileSystem::rename(const QString& from, const QString& to, int* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return false;
    };
    const WinPath pf = parse(from);
    const WinPath pt = parse(to);
    if (pf.isNull() || pt.isNull())
        return fail(ErrPathNotFound);
    int err = 0;
    const QString hf = resolveHost(pf, true, &err);
    if (hf.isNull())
        return fail(err);
    // The target may be missing; an existing target is replaced by renameReplacing.
    const QString ht = resolveHost(pt, false, &err);
    if (ht.isNull())
        return fail(err);
    if (const int e = hostio::renameReplacing(hf, ht))
        return fail(e);
    noteChanged(hf);
    noteChanged(ht);
    // A renamed folder leaves every remembered path under its old name stale.
    if (hostio::stat(ht).isDir)
        forgetFolders();
    return true;
}

void FileSystem::writeFile(const QString& pathText, const QByteArray& bytes)
{
    // The bytes go to a temporary file, which replaces the target only at commit.
    TempWrite out(*this, pathText);
    out.write(bytes);
    out.commit();
}

bool FileSystem::lockFolder(const QString& folderText, hostio::FolderLock& lock, bool* busy)
{
    *busy = false;
    const auto folder = folderHost(parse(folderText));
    return folder && lock.tryLock(*folder, busy);
}

int FileSystem::removeLeftoverTemps(const QString& folderText)
{
    const auto folder = folderHost(parse(folderText));
    if (!folder)
        return 0;
    const QString suffix = QString::fromUtf16(hostio::kTempSuffix);
    int removed = 0;
    QStringList pending{*folder};
    // A stack of folders, searched depth first. A temporary file is removed and counted, any other
    // folder is pushed, and an entry of unknown kind is stat'd to tell which it is.
    while (!pending.isEmpty()) {
        const QString dir = pending.takeLast();
        hostio::list(dir, [&](const QString& name, hostio::EntryKind kind) {
            const QString host = joinHost(dir, name);
            // A name with the temp suffix is never descended into, even when it is a folder.
            if (name.endsWith(suffix)) {
                if (hostio::removeLeftoverTemp(host)) {
                    ++removed;
                    noteChanged(host);
                }
                return;
            }
            if (kind == hostio::EntryKind::Folder
                || (kind == hostio::EntryKind::Unknown && hostio::stat(host).isDir))
                pending << host;
        });
    }
    return removed;
}

TempWrite::TempWrite(FileSystem& fs, const QString& pathText, const QString& hostPath,
                     bool heldFolder)
    : m_fs(fs), m_pathText(pathText), m_host(hostPath)
{
    // When no host path is given, the target is located. It must have a host path and may not be
    // an existing read-only file or a folder.
    if (m_host.isEmpty()) {
        int err = ErrPathNotFound;
        const FileFacts f = fs.locate(pathText, &m_host, &err);
        if (m_host.isEmpty())
            throw IoError(err ? err : ErrPathNotFound, pathText);
        if (f.exists && (f.readOnly || f.isFolder))
            throw IoError(ErrAccessDenied, pathText);
    }
    if (const int e = m_temp.create(m_host, !heldFolder))
        throw IoError(e == ErrFileNotFound ? ErrPathNotFound : e, pathText).withHostError(errno);
}

void TempWrite::write(const char* data, qint64 count)
{
    if (const int e = m_temp.write(data, count))
        fail(e, errno);
}

void TempWrite::fail(int winError, int hostError)
{
    // The temporary is discarded before the throw; the target has not been touched.
    m_temp.discard();
    throw IoError(winError, m_pathText).withHostError(hostError);
}

void TempWrite::commit()
{
    if (const int e = m_temp.close())
        fail(e, errno);
    // The temporary is closed before the rename, so every byte is in the file that takes the
    // target's name.
    if (const int e = hostio::renameReplacing(m_temp.hostPath(), m_host))
        fail(e, errno);
    m_temp.renamed();
    // Entered also when it replaced a file: the old one's facts are gone.
    m_fs.noteCreated(hostParent(m_host), hostName(m_host));
}

} // namespace vx
