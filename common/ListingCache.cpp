#include "common/ListingCache.h"

#include "common/WinPath.h"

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

// FNV-1a over the UTF-16 units: names are short, and a seeded hash of their
// bytes cost more than the look-up it serves.
size_t exactHash(QStringView name)
{
    quint64 h = 14695981039346656037ull;
    for (QChar c : name)
        h = (h ^ c.unicode()) * 1099511628211ull;
    return size_t(h);
}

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

// Room for twice the entries, so that a probe meets a free place soon.
bool needsRoom(const std::vector<qint32>& table, size_t entries)
{
    return entries * 2 > table.size();
}

size_t roomFor(size_t entries)
{
    size_t n = 16;
    while (n < entries * 2)
        n *= 2;
    return n;
}

} // namespace

void Listing::place(std::vector<qint32>& table, size_t hash, qint32 entry)
{
    const size_t mask = table.size() - 1;
    size_t i = hash & mask;
    while (table[i] != 0)
        i = (i + 1) & mask;
    table[i] = entry + 1;
}

QStringView Listing::nameAt(int entry) const
{
    const Entry& e = m_entries[size_t(entry)];
    return QStringView(m_names).mid(e.at, e.size);
}

int Listing::exactIndex(QStringView name, size_t hash) const
{
    if (m_exact.empty())
        return -1;
    const size_t mask = m_exact.size() - 1;
    for (size_t i = hash & mask; m_exact[i] != 0; i = (i + 1) & mask) {
        const int k = m_exact[i] - 1;
        const Entry& e = m_entries[size_t(k)];
        if (!e.gone && e.hash == hash && nameAt(k) == name)
            return k;
    }
    return -1;
}

int Listing::foldedIndex(QStringView name) const
{
    foldPending();
    if (m_folded.empty())
        return -1;
    const size_t hash = foldedHash(name);
    const size_t mask = m_folded.size() - 1;
    // The most recently listed spelling wins.
    int best = -1;
    for (size_t i = hash & mask; m_folded[i] != 0; i = (i + 1) & mask) {
        const int k = m_folded[i] - 1;
        if (k > best && !m_entries[size_t(k)].gone && m_foldedHashes[size_t(k)] == hash
            && sameFolded(nameAt(k), name))
            best = k;
    }
    return best;
}

int Listing::indexOf(QStringView name) const
{
    const int k = exactIndex(name, exactHash(name));
    return k >= 0 ? k : foldedIndex(name);
}

QString Listing::find(const QString& name) const
{
    if (exactIndex(name, exactHash(name)) >= 0)
        return name;
    return findFolded(name);
}

QString Listing::findFolded(const QString& name) const
{
    const int k = foldedIndex(name);
    return k < 0 ? QString() : nameAt(k).toString();
}

const hostio::Stat* Listing::statAt(int entry) const
{
    const Entry& e = m_entries[size_t(entry)];
    return e.statKnown ? &e.stat : nullptr;
}

void Listing::setStatAt(int entry, const hostio::Stat& st)
{
    Entry& e = m_entries[size_t(entry)];
    e.stat = st;
    e.statKnown = true;
}

void Listing::foldPending() const
{
    const size_t from = m_foldedHashes.size();
    const size_t to = m_entries.size();
    if (from == to)
        return;
    m_foldedHashes.reserve(to);
    for (size_t k = from; k < to; ++k)
        m_foldedHashes.push_back(foldedHash(nameAt(int(k))));
    if (needsRoom(m_folded, to)) {
        m_folded.assign(roomFor(to), 0);
        for (size_t k = 0; k < to; ++k)
            if (!m_entries[k].gone)
                place(m_folded, m_foldedHashes[k], qint32(k));
        return;
    }
    for (size_t k = from; k < to; ++k)
        if (!m_entries[k].gone)
            place(m_folded, m_foldedHashes[k], qint32(k));
}

void Listing::add(QStringView name)
{
    insert(name);
    const int k = exactIndex(name, exactHash(name));
    if (k >= 0)
        m_entries[size_t(k)].statKnown = false;
}

void Listing::insert(QStringView name)
{
    const size_t hash = exactHash(name);
    if (exactIndex(name, hash) >= 0)
        return;
    Entry e;
    e.at = m_names.size();
    e.size = name.size();
    e.hash = hash;
    m_names.append(name);
    m_entries.push_back(e);
    const size_t count = m_entries.size();
    if (needsRoom(m_exact, count)) {
        m_exact.assign(roomFor(count), 0);
        for (size_t k = 0; k < count; ++k)
            if (!m_entries[k].gone)
                place(m_exact, m_entries[k].hash, qint32(k));
    } else {
        place(m_exact, hash, qint32(count - 1));
    }
}

void Listing::drop(QStringView name)
{
    // Another spelling of the same name may still be there, and stays.
    const int k = exactIndex(name, exactHash(name));
    if (k >= 0) {
        m_entries[size_t(k)].gone = true;
        m_entries[size_t(k)].statKnown = false;
    }
}

std::shared_ptr<Listing> ListingCache::get(const QString& hostFolder)
{
    auto it = m_listings.find(hostFolder);
    if (trusting() && it != m_listings.end() && it.value()->checkedIn == m_generation)
        return it.value();
    const hostio::Stat st = hostio::stat(hostFolder);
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
    if (!hostio::listViews(hostFolder, [&](QStringView n, hostio::EntryKind) { l->insert(n); }))
        return {};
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
