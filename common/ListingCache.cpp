#include "common/ListingCache.h"

#include "common/WinPath.h"

#include <algorithm>
#include <chrono>

namespace vx {

namespace {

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

} // namespace

namespace {

// foldName(a) == foldName(b), without making either when both are ASCII.
bool sameFolded(QStringView a, QStringView b)
{
    const auto ascii = [](QStringView s) {
        for (QChar c : s)
            if (c.unicode() >= 128)
                return false;
        return true;
    };
    if (!ascii(a) || !ascii(b))
        return foldName(a.toString()) == foldName(b.toString());
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

size_t roomFor(size_t entries)
{
    size_t n = 16;
    while (n < entries * 2)
        n *= 2;
    return n;
}

} // namespace

void Listing::place(size_t hash, qint32 entry)
{
    const size_t mask = m_table.size() - 1;
    size_t i = hash & mask;
    while (m_table[i] != 0)
        i = (i + 1) & mask;
    m_table[i] = entry + 1;
}

QStringView Listing::nameAt(int entry) const
{
    const Entry& e = m_entries[size_t(entry)];
    return QStringView(m_names.data() + e.at, e.size);
}

// Made part of each caller: a run walks a chain for every probe.
Q_ALWAYS_INLINE Listing::Found Listing::walk(QStringView name, size_t hash, bool wholeChain) const
{
    Found f;
    if (m_table.empty())
        return f;
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask; m_table[i] != 0; i = (i + 1) & mask) {
        const int k = m_table[i] - 1;
        const Entry& e = m_entries[size_t(k)];
        if (e.gone || e.hash != tag(hash))
            continue;
        const QStringView listed = nameAt(k);
        if (listed == name) {
            f.exact = k;
            f.folded = std::max(f.folded, k);
            if (!wholeChain)
                return f;
        } else if (k > f.folded && sameFolded(listed, name)) {
            f.folded = k;
        }
    }
    return f;
}

int Listing::exactIndex(QStringView name, size_t hash) const
{
    return walk(name, hash, false).exact;
}

int Listing::indexOf(QStringView name) const
{
    return indexOf(name, foldedHash(name));
}

int Listing::indexOf(QStringView name, size_t hash) const
{
    const Found f = walk(name, hash, false);
    return f.exact >= 0 ? f.exact : f.folded;
}

QString Listing::find(const QString& name) const
{
    const int k = indexOf(name);
    if (k < 0)
        return QString();
    const QStringView listed = nameAt(k);
    return listed == name ? name : listed.toString();
}

QString Listing::findFolded(const QString& name) const
{
    const int k = walk(name, foldedHash(name), true).folded;
    return k < 0 ? QString() : nameAt(k).toString();
}

const hostio::Stat* Listing::statAt(int entry) const
{
    const Entry& e = m_entries[size_t(entry)];
    return e.stat >= 0 ? &m_stats[size_t(e.stat)] : nullptr;
}

void Listing::setStatAt(int entry, const hostio::Stat& st)
{
    Entry& e = m_entries[size_t(entry)];
    if (e.stat >= 0) {
        m_stats[size_t(e.stat)] = st;
        return;
    }
    e.stat = qint32(m_stats.size());
    m_stats.push_back(st);
}

void Listing::add(QStringView name)
{
    insert(name);
    const int k = exactIndex(name, foldedHash(name));
    if (k >= 0)
        m_entries[size_t(k)].stat = -1;
}

void Listing::push(QStringView name, size_t hash)
{
    Entry e;
    e.at = quint32(m_names.size());
    e.size = quint16(name.size());
    e.hash = tag(hash);
    const auto* units = reinterpret_cast<const char16_t*>(name.utf16());
    m_names.insert(m_names.end(), units, units + name.size());
    m_entries.push_back(e);
}

void Listing::insert(QStringView name)
{
    const size_t hash = foldedHash(name);
    if (exactIndex(name, hash) >= 0)
        return;
    push(name, hash);
    const size_t count = m_entries.size();
    if (count * 2 > m_table.size())
        index();
    else
        place(hash, qint32(count - 1));
}

void Listing::append(QStringView name)
{
    push(name, foldedHash(name));
}

void Listing::index()
{
    const size_t count = m_entries.size();
    m_table.assign(roomFor(count), 0);
    for (size_t k = 0; k < count; ++k) {
        Entry& e = m_entries[k];
        if (e.gone)
            continue;
        // A name met twice (two spellings on the disk that read alike) keeps
        // its first entry.
        if (exactIndex(nameAt(int(k)), e.hash) >= 0) {
            e.gone = true;
            continue;
        }
        place(e.hash, qint32(k));
    }
}

void Listing::drop(QStringView name)
{
    // Another spelling of the same name may still be there, and stays.
    const int k = exactIndex(name, foldedHash(name));
    if (k >= 0) {
        m_entries[size_t(k)].gone = true;
        m_entries[size_t(k)].stat = -1;
    }
}

std::shared_ptr<Listing> ListingCache::get(const QString& hostFolder,
                                           const hostio::FolderHandle& held)
{
    auto it = m_listings.find(hostFolder);
    if (trusting() && it != m_listings.end() && it.value()->checkedIn == m_generation)
        return it.value();
    const hostio::Stat st = hostio::statOf(held, hostFolder);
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
    if (!hostio::listViews(held, hostFolder,
                           [&](QStringView n, hostio::EntryKind) { l->append(n); }))
        return {};
    l->index();
    l->racy = st.mtimeNs >= readAt - racyWindowNs(st.mtimeNs);
    l->checkedIn = m_generation;
    m_listings.insert(hostFolder, l);
    return l;
}

void ListingCache::noteCreated(const QString& hostFolder, const QString& name)
{
    auto it = m_listings.find(hostFolder);
    if (it == m_listings.end())
        return;
    if (trusting() && it.value()->checkedIn == m_generation) {
        it.value()->add(name);
        return;
    }
    noteChanged(pathtext::joinHost(hostFolder, name));
}

void ListingCache::noteChanged(const QString& hostFilePath)
{
    const QString folder = pathtext::hostParent(hostFilePath);
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        return;
    const hostio::Stat st = hostio::stat(folder);
    if (!st.ok) {
        m_listings.erase(it);
        return;
    }
    const QString name = pathtext::hostName(hostFilePath);
    if (hostio::stat(hostFilePath).ok)
        it.value()->add(name);
    else
        it.value()->drop(name);
    // Our own change is entered here, so the listing is trusted from now on;
    // re-reading a folder the program is filling would cost a listing per file.
    it.value()->mtimeNs = st.mtimeNs;
    it.value()->racy = false;
}

} // namespace vx
