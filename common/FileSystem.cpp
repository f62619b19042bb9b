#include "common/FileSystem.h"

#include "common/IoError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <chrono>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vx {

QString foldName(const QString& name)
{
    return name.toCaseFolded();
}

namespace {

QChar sep() { return QLatin1Char('/'); }

// A folder's time moves in ticks of the file system's clock: 2 s on FAT
// drives, whole seconds on some others, a few milliseconds on the rest. A
// change made in the same tick as a listing was read leaves the time where it
// was, so a listing read while its folder's time was that fresh is read again
// until the time is safely past. A time with a fraction of a second tells a
// fine clock.
qint64 racyWindowNs(qint64 mtimeNs)
{
    return mtimeNs % 1'000'000'000 != 0 ? 50'000'000 : 2'000'000'000;
}

qint64 nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

QString joinHost(const QString& folder, const QString& name)
{
    return folder + sep() + name;
}

QString hostParent(const QString& hostPath)
{
    const qsizetype i = hostPath.lastIndexOf(sep());
    return i <= 0 ? QString() : hostPath.left(i);
}

QString hostName(const QString& hostPath)
{
    return hostPath.mid(hostPath.lastIndexOf(sep()) + 1);
}

struct HostStat
{
    bool ok = false;
    bool isDir = false;
    bool readOnly = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    int error = 0;
};

HostStat hostStat(const QString& hostPath);

#ifndef Q_OS_WIN
HostStat fromStat(const struct stat& st)
{
    HostStat s;
    s.ok = true;
    s.isDir = S_ISDIR(st.st_mode);
    s.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

std::shared_ptr<int> openFolderHandle(const QString& hostFolder)
{
    const QByteArray enc = QFile::encodeName(hostFolder.isEmpty() ? QStringLiteral("/") : hostFolder);
    const int fd = ::open(enc.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    return std::shared_ptr<int>(new int(fd), [](int* p) {
        ::close(*p);
        delete p;
    });
}

HostStat hostStatIn(const std::shared_ptr<int>& folder, const QString& hostFolder, const QString& name)
{
    if (!folder)
        return hostStat(hostFolder + QLatin1Char('/') + name);
    struct stat st;
    if (::fstatat(*folder, QFile::encodeName(name).constData(), &st, 0) != 0) {
        HostStat s;
        s.error = winErrorFromErrno(errno);
        return s;
    }
    return fromStat(st);
}

HostStat hostStat(const QString& hostPath)
{
    HostStat s;
    struct stat st;
    const QByteArray enc = QFile::encodeName(hostPath.isEmpty() ? QStringLiteral("/") : hostPath);
    if (::stat(enc.constData(), &st) != 0) {
        s.error = winErrorFromErrno(errno);
        return s;
    }
    return fromStat(st);
}

template <typename F>
bool listHostFolder(const QString& hostFolder, F&& each)
{
    const QByteArray enc = QFile::encodeName(hostFolder.isEmpty() ? QStringLiteral("/") : hostFolder);
    DIR* d = ::opendir(enc.constData());
    if (!d)
        return false;
    while (struct dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        each(QFile::decodeName(n));
    }
    ::closedir(d);
    return true;
}
#else
std::shared_ptr<int> openFolderHandle(const QString&)
{
    return {};
}

HostStat hostStatIn(const std::shared_ptr<int>&, const QString& hostFolder, const QString& name)
{
    return hostStat(hostFolder + QLatin1Char('/') + name);
}

HostStat hostStat(const QString& hostPath)
{
    HostStat s;
    QFileInfo fi(hostPath);
    if (!fi.exists()) {
        s.error = QFileInfo(hostParent(hostPath)).isDir() ? ErrFileNotFound : ErrPathNotFound;
        return s;
    }
    s.ok = true;
    s.isDir = fi.isDir();
    s.readOnly = !fi.isWritable();
    s.size = fi.size();
    s.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    return s;
}

template <typename F>
bool listHostFolder(const QString& hostFolder, F&& each)
{
    if (!QFileInfo(hostFolder).isDir())
        return false;
    QDirIterator it(hostFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        each(it.fileName());
    }
    return true;
}
#endif

} // namespace

struct FileSystem::Listing
{
    qint64 mtimeNs = 0;
    bool racy = false;
    quint64 checkedIn = 0; // the run generation that last checked it
    QSet<QString> exact;
    QHash<QString, QString> folded;
    // Within a run, the facts of a name once asked: fixed files are probed
    // again for every year of every company.
    QHash<QString, HostStat> stats;

    void add(const QString& name)
    {
        insert(name);
        stats.remove(name);
    }
    void insert(const QString& name)
    {
        exact.insert(name);
        folded.insert(foldName(name), name);
    }
    void drop(const QString& name)
    {
        exact.remove(name);
        stats.remove(name);
        const QString f = foldName(name);
        if (folded.value(f) == name) {
            folded.remove(f);
            // Another spelling of the same name may still be there.
            for (const QString& e : std::as_const(exact)) {
                if (foldName(e) == f) {
                    folded.insert(f, e);
                    break;
                }
            }
        }
    }
};

QString ParsedPath::text() const
{
    QString t = QString(drive) + QStringLiteral(":\\");
    t += parts.join(QLatin1Char('\\'));
    return t;
}

FileSystem::FileSystem(DriveMap map) : m_map(std::move(map))
{
    m_current = m_map.toPathText(QDir::currentPath());
}

FileSystem::~FileSystem() = default;

std::optional<ParsedPath> FileSystem::parse(const QString& pathText) const
{
    QString text = pathText;
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ParsedPath p;
    QString rest;
    if (text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter()
        && text.at(0).unicode() < 128) {
        p.drive = text.at(0).toUpper();
        rest = text.mid(2);
    } else if (m_current.size() >= 2) {
        p.drive = m_current.at(0);
        if (text.startsWith(QLatin1Char('\\')))
            rest = text;
        else
            rest = m_current.mid(2) + QLatin1Char('\\') + text;
    } else {
        return std::nullopt;
    }
    const auto names = rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& n : names) {
        if (n == QStringLiteral("."))
            continue;
        if (n == QStringLiteral("..")) {
            if (!p.parts.isEmpty())
                p.parts.removeLast();
            continue;
        }
        p.parts << n;
    }
    return p;
}

QString FileSystem::absolute(const QString& pathText) const
{
    const auto p = parse(pathText);
    return p ? p->text() : pathText;
}

bool FileSystem::setCurrentFolder(const QString& pathText)
{
    const auto p = parse(pathText);
    if (!p)
        return false;
    const QString host = resolveHost(*p, true);
    if (host.isNull() || !hostStat(host).isDir)
        return false;
    m_current = p->text();
    return true;
}

const FileSystem::Listing* FileSystem::listing(const QString& hostFolder) const
{
    return listingPtr(hostFolder).get();
}

std::shared_ptr<FileSystem::Listing> FileSystem::listingPtr(const QString& hostFolder) const
{
    auto it = m_listings.find(hostFolder);
    if (trusting() && it != m_listings.end() && it.value()->checkedIn == m_generation)
        return it.value();
    const HostStat st = hostStat(hostFolder);
    if (!st.ok || !st.isDir) {
        m_listings.remove(hostFolder);
        return {};
    }
    if (it != m_listings.end() && it.value()->mtimeNs == st.mtimeNs && !it.value()->racy) {
        it.value()->checkedIn = m_generation;
        return it.value();
    }
    const qint64 readAt = nowNs();
    auto l = std::make_shared<Listing>();
    l->mtimeNs = st.mtimeNs;
    if (!listHostFolder(hostFolder, [&](const QString& n) { l->insert(n); }))
        return {};
    l->racy = st.mtimeNs >= readAt - racyWindowNs(st.mtimeNs);
    l->checkedIn = m_generation;
    m_listings.insert(hostFolder, l);
    return l;
}

std::optional<QString> FileSystem::findName(const QString& hostFolder, const QString& name) const
{
    const Listing* l = listing(hostFolder);
    if (!l)
        return std::nullopt;
    if (l->exact.contains(name))
        return name;
    auto it = l->folded.constFind(foldName(name));
    if (it == l->folded.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<QString> FileSystem::resolveFolder(const ParsedPath& p, qsizetype count) const
{
    const auto root = m_map.hostRoot(p.drive);
    if (!root)
        return std::nullopt;
    QString key = QString(p.drive);
    for (qsizetype i = 0; i < count; ++i)
        key += QLatin1Char('\\') + p.parts.at(i);
    auto cached = m_folders.constFind(key);
    if (cached != m_folders.constEnd())
        return cached.value();
    QString host = *root;
    for (qsizetype i = 0; i < count; ++i) {
        const QString exact = joinHost(host, p.parts.at(i));
        const HostStat st = hostStat(exact);
        if (st.ok && st.isDir) {
            host = exact;
            continue;
        }
        const auto found = findName(host, p.parts.at(i));
        if (!found)
            return std::nullopt;
        host = joinHost(host, *found);
        if (!hostStat(host).isDir)
            return std::nullopt;
    }
    m_folders.insert(key, host);
    return host;
}

QString FileSystem::resolveHost(const ParsedPath& p, bool mustExist, int* error) const
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return QString();
    };
    const auto root = m_map.hostRoot(p.drive);
    if (!root)
        return fail(ErrPathNotFound);
    if (p.parts.isEmpty())
        return root->isEmpty() ? QStringLiteral("/") : *root;
    const qsizetype n = p.parts.size();
    for (bool retried = false;; retried = true) {
        // The folder above the last name, found whole or as far as it exists.
        qsizetype have = n - 1;
        std::optional<QString> folder = resolveFolder(p, have);
        while (!folder && have > 0)
            folder = resolveFolder(p, --have);
        if (!folder)
            return fail(ErrPathNotFound);
        QString host = *folder;
        if (have < n - 1) {
            if (mustExist)
                return fail(ErrPathNotFound);
            for (qsizetype i = have; i < n; ++i)
                host = joinHost(host, p.parts.at(i));
            return host;
        }
        const QString& leaf = p.parts.last();
        const QString exact = joinHost(host, leaf);
        if (hostStat(exact).ok)
            return exact;
        const Listing* l = listing(host);
        if (!l && !retried) {
            // A remembered folder that has gone (taken away by another
            // program) may be back under another spelling: resolve afresh.
            m_folders.clear();
            m_folderTexts.clear();
            forgetRecent();
            continue;
        }
        if (l) {
            auto it = l->folded.constFind(foldName(leaf));
            if (it != l->folded.constEnd())
                return joinHost(host, it.value());
        }
        if (mustExist)
            return fail(ErrFileNotFound);
        return exact;
    }
}

FileSystem::Run::Run(FileSystem& fs) : m_fs(fs)
{
    ++m_fs.m_runDepth;
    ++m_fs.m_generation;
}

FileSystem::Run::~Run()
{
    --m_fs.m_runDepth;
}

namespace {

FileFacts toFacts(const HostStat& st)
{
    FileFacts f;
    if (!st.ok)
        return f;
    f.exists = true;
    f.isFolder = st.isDir;
    f.readOnly = st.readOnly;
    f.size = st.isDir ? 0 : st.size;
    f.lastWriteMs = st.mtimeNs / 1000000;
    return f;
}

bool isPlainName(QStringView n)
{
    return !n.isEmpty() && n != u"." && n != u".." && !n.contains(u'\\') && !n.contains(u'/');
}

bool isAbsoluteText(const QString& text)
{
    return text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).unicode() < 128
           && text.at(0).isLetter();
}

} // namespace

std::optional<QString> FileSystem::folderHost(const QString& folderText) const
{
    auto it = m_folderTexts.constFind(folderText);
    if (it != m_folderTexts.constEnd()) {
        // A run also remembers the folders that are not there (the years a
        // company has no folder for); creating a folder forgets them.
        if (trusting())
            return it.value().isNull() ? std::nullopt : std::optional<QString>(it.value());
        if (!it.value().isNull() && hostStat(it.value()).isDir)
            return it.value();
        m_folderTexts.remove(folderText);
    }
    const auto p = parse(folderText);
    if (!p)
        return std::nullopt;
    const QString host = resolveHost(*p, true);
    if (host.isNull() || !hostStat(host).isDir) {
        if (trusting())
            m_folderTexts.insert(folderText, QString());
        return std::nullopt;
    }
    m_folderTexts.insert(folderText, host);
    return host;
}

FileFacts FileSystem::factsIn(const QString& folderText, const QString& name, QString* host) const
{
    QStringView leaf(name);
    if (leaf.startsWith(u'\\'))
        leaf = leaf.mid(1);
    if (!isPlainName(leaf) || !isAbsoluteText(folderText)) {
        const QString full = folderText + QLatin1Char('\\') + leaf.toString();
        return locate(full, host);
    }
    if (trusting())
        return factsTrusted(folderText, leaf.toString(), host);
    const auto folder = folderHost(folderText);
    if (!folder) {
        if (host)
            *host = QString();
        return {};
    }
    const QString leafText = leaf.toString();
    const QString exact = joinHost(*folder, leafText);
    if (!trusting()) {
        // Outside a run the exact name is asked first, so that a file another
        // program has just made is found whatever the listing says.
        const HostStat st = hostStat(exact);
        if (st.ok) {
            if (host)
                *host = exact;
            return toFacts(st);
        }
    }
    const Listing* l = listing(*folder);
    QString actual;
    if (l) {
        if (l->exact.contains(leafText))
            actual = leafText;
        else
            actual = l->folded.value(foldName(leafText));
    }
    if (actual.isNull() || (!trusting() && actual == leafText)) {
        if (host)
            *host = exact;
        return {};
    }
    const QString found = joinHost(*folder, actual);
    if (host)
        *host = found;
    return toFacts(hostStat(found));
}

FileFacts FileSystem::factsTrusted(const QString& folderText, const QString& leaf,
                                   QString* host) const
{
    // Probes come in runs of the same few folders: those are kept at hand.
    LastFolder* recent = nullptr;
    for (LastFolder& r : m_recent) {
        if (r.listing && r.generation == m_generation && r.text == folderText) {
            recent = &r;
            break;
        }
    }
    if (!recent) {
        const auto folder = folderHost(folderText);
        if (!folder) {
            if (host)
                *host = QString();
            return {};
        }
        auto listed = listingPtr(*folder);
        if (!listed) {
            if (host)
                *host = joinHost(*folder, leaf);
            return {};
        }
        recent = &m_recent[m_nextRecent++ % m_recent.size()];
        recent->listing = std::move(listed);
        recent->text = folderText;
        recent->host = *folder;
        recent->handle = openFolderHandle(*folder);
        recent->generation = m_generation;
    }
    const LastFolder& last = *recent;
    Listing& l = *last.listing;
    QString actual;
    if (l.exact.contains(leaf))
        actual = leaf;
    else
        actual = l.folded.value(foldName(leaf));
    if (actual.isNull()) {
        if (host)
            *host = joinHost(last.host, leaf);
        return {};
    }
    if (host)
        *host = joinHost(last.host, actual);
    auto cached = l.stats.constFind(actual);
    if (cached != l.stats.constEnd())
        return toFacts(cached.value());
    const HostStat st = hostStatIn(last.handle, last.host, actual);
    l.stats.insert(actual, st);
    return toFacts(st);
}

FileFacts FileSystem::locate(const QString& pathText, QString* host, int* error) const
{
    const qsizetype cut = pathText.lastIndexOf(QLatin1Char('\\'));
    if (cut >= 2 && isAbsoluteText(pathText) && isPlainName(QStringView(pathText).mid(cut + 1))
        && !pathText.contains(QLatin1Char('/'))) {
        QString h;
        const FileFacts f = factsIn(pathText.left(cut), pathText.mid(cut + 1), &h);
        if (!h.isNull() || trusting()) {
            if (host)
                *host = h;
            if (error)
                *error = f.exists ? 0 : (h.isNull() ? ErrPathNotFound : ErrFileNotFound);
            return f;
        }
    }
    // A folder that is not there, or a text the fast path does not take.
    const auto p = parse(pathText);
    if (!p) {
        if (host)
            *host = QString();
        if (error)
            *error = ErrPathNotFound;
        return {};
    }
    int err = 0;
    QString h = resolveHost(*p, true, &err);
    if (h.isNull()) {
        if (host)
            *host = resolveHost(*p, false);
        if (error)
            *error = err;
        return {};
    }
    if (host)
        *host = h;
    const FileFacts f = toFacts(hostStat(h));
    if (error)
        *error = f.exists ? 0 : ErrFileNotFound;
    return f;
}

void FileSystem::noteCreated(const QString& hostFolder, const QString& name)
{
    auto it = m_listings.find(hostFolder);
    if (it == m_listings.end())
        return;
    if (trusting() && it.value()->checkedIn == m_generation) {
        it.value()->add(name);
        return;
    }
    noteChanged(joinHost(hostFolder, name));
}

QString FileSystem::hostPath(const QString& pathText) const
{
    QString host;
    locate(pathText, &host);
    return host;
}

FileFacts FileSystem::facts(const QString& pathText) const
{
    return locate(pathText, nullptr);
}

bool FileSystem::fileExists(const QString& pathText) const
{
    const FileFacts f = facts(pathText);
    return f.exists && !f.isFolder;
}

bool FileSystem::folderExists(const QString& pathText) const
{
    if (trusting() && !m_folderTexts.value(pathText).isNull())
        return true;
    const FileFacts f = facts(pathText);
    return f.exists && f.isFolder;
}

qint64 FileSystem::freeBytes(const QString& pathText) const
{
    const auto p = parse(pathText);
    if (!p)
        return 0;
    ParsedPath q = *p;
    // The nearest folder that exists tells the drive's free space.
    QString host;
    while (true) {
        host = resolveHost(q, true);
        if (!host.isNull() && hostStat(host).isDir)
            break;
        if (q.parts.isEmpty())
            return 0;
        q.parts.removeLast();
    }
    QStorageInfo info(host);
    return info.isValid() ? info.bytesAvailable() : 0;
}

void FileSystem::noteChanged(const QString& hostFilePath)
{
    const QString folder = hostParent(hostFilePath);
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        return;
    const HostStat st = hostStat(folder);
    if (!st.ok) {
        m_listings.erase(it);
        return;
    }
    const QString name = hostName(hostFilePath);
    if (hostStat(hostFilePath).ok)
        it.value()->add(name);
    else
        it.value()->drop(name);
    // Our own change is entered here, so the listing is trusted from now on;
    // re-reading a folder the program is filling would cost a listing per file.
    it.value()->mtimeNs = st.mtimeNs;
    it.value()->racy = false;
}

void FileSystem::forgetMissingFolders()
{
    for (auto it = m_folderTexts.begin(); it != m_folderTexts.end();) {
        if (it.value().isNull())
            it = m_folderTexts.erase(it);
        else
            ++it;
    }
    forgetRecent();
}

void FileSystem::forgetListings()
{
    forgetRecent();
    m_listings.clear();
    m_folders.clear();
    m_folderTexts.clear();
}

bool FileSystem::createFolder(const QString& pathText, int* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return false;
    };
    const auto p = parse(pathText);
    if (!p || p->parts.isEmpty())
        return fail(ErrAccessDenied);
    int err = 0;
    const QString host = resolveHost(*p, false, &err);
    if (host.isNull())
        return fail(err);
    const HostStat st = hostStat(host);
    if (st.ok)
        return fail(ErrAlreadyExists);
    const HostStat parent = hostStat(hostParent(host));
    if (!parent.ok || !parent.isDir)
        return fail(ErrPathNotFound);
#ifndef Q_OS_WIN
    if (::mkdir(QFile::encodeName(host).constData(), 0777) != 0)
        return fail(winErrorFromErrno(errno));
#else
    if (!QDir().mkdir(host))
        return fail(ErrAccessDenied);
#endif
    noteChanged(host);
    forgetMissingFolders();
    return true;
}

bool FileSystem::remove(const QString& pathText, int* error)
{
    const auto p = parse(pathText);
    int err = ErrFileNotFound;
    const QString host = p ? resolveHost(*p, true, &err) : QString();
    if (host.isNull()) {
        if (error)
            *error = err;
        return false;
    }
    const HostStat st = hostStat(host);
    // Windows refuses to delete a read-only file; so does the layer, so that
    // the read-only attribute means the same on both.
    if (!st.isDir && st.readOnly) {
        if (error)
            *error = ErrAccessDenied;
        return false;
    }
    bool ok;
    if (st.isDir)
        ok = QDir().rmdir(host);
    else
        ok = QFile::remove(host);
    if (!ok) {
        if (error)
            *error = st.isDir ? ErrAccessDenied : winErrorFromErrno(errno);
        return false;
    }
    noteChanged(host);
    m_folders.clear();
    m_folderTexts.clear();
    forgetRecent();
    return true;
}

bool FileSystem::rename(const QString& from, const QString& to, int* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return false;
    };
    const auto pf = parse(from);
    const auto pt = parse(to);
    if (!pf || !pt)
        return fail(ErrPathNotFound);
    int err = 0;
    const QString hf = resolveHost(*pf, true, &err);
    if (hf.isNull())
        return fail(err);
    const QString ht = resolveHost(*pt, false, &err);
    if (ht.isNull())
        return fail(err);
#ifndef Q_OS_WIN
    if (::rename(QFile::encodeName(hf).constData(), QFile::encodeName(ht).constData()) != 0)
        return fail(winErrorFromErrno(errno));
#else
    QFile::remove(ht);
    if (!QFile::rename(hf, ht))
        return fail(ErrAccessDenied);
#endif
    noteChanged(hf);
    noteChanged(ht);
    if (hostStat(ht).isDir) {
        m_folders.clear();
        m_folderTexts.clear();
        forgetRecent();
    }
    return true;
}

} // namespace vx
