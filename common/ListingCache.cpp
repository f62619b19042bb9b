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

QString Listing::find(const QString& name) const
{
    if (exact.contains(name))
        return name;
    return findFolded(name);
}

QString Listing::findFolded(const QString& name) const
{
    foldPending();
    auto [it, end] = m_folded.equal_range(foldedHash(name));
    if (it == end)
        return {};
    // The most recently listed spelling comes first.
    const QString folded = foldName(name);
    for (; it != end; ++it) {
        if (foldName(it.value()) == folded)
            return it.value();
    }
    return {};
}

void Listing::foldPending() const
{
    if (m_unfolded.isEmpty())
        return;
    m_folded.reserve(m_folded.size() + m_unfolded.size());
    for (const QString& n : std::as_const(m_unfolded))
        m_folded.insert(foldedHash(n), n);
    m_unfolded.clear();
}

void Listing::add(const QString& name)
{
    insert(name);
    stats.remove(name);
}

void Listing::insert(const QString& name)
{
    if (!exact.contains(name)) {
        exact.insert(name);
        m_unfolded.append(name);
    }
}

void Listing::drop(const QString& name)
{
    foldPending();
    exact.remove(name);
    stats.remove(name);
    // Another spelling of the same name may still be there, and stays.
    m_folded.remove(foldedHash(name), name);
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
    if (!hostio::list(hostFolder, [&](const QString& n, hostio::EntryKind) { l->insert(n); }))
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
