#pragma once

#include "common/HostIo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vx {

// The names of one host folder, found exactly or without regard to case.
struct Listing
{
    qint64 mtimeNs = 0;
    bool racy = false;
    quint64 checkedIn = 0; // the run generation that last checked it
    QSet<QString> exact;
    // Within a run, the facts of a name once asked: fixed files are probed
    // again for every year of every company.
    QHash<QString, hostio::Stat> stats;

    // The name as it is spelled in the folder; an exact match wins.
    QString find(const QString& name) const;
    // The same without regard to case alone (the last listed of several).
    QString findFolded(const QString& name) const;
    void add(const QString& name);
    void insert(const QString& name);
    void drop(const QString& name);

private:
    void foldPending() const;

    // Folded when first needed, by the hash of the folded name: most
    // look-ups find their name exactly or find nothing, and folding every
    // name of every folder read, or every name asked for, cost a run more
    // than its look-ups did.
    mutable QMultiHash<size_t, QString> m_folded;
    mutable QStringList m_unfolded; // listed, in order, not yet in m_folded
};

// Host folder listings, read once and answered from. Outside a run a listing
// is read again when its folder's modification time changes; within a run
// (between beginRun and endRun) a listing checked once is trusted, and what
// the program itself changes is entered at once.
class ListingCache
{
public:
    // Null when the folder is not there or cannot be read.
    std::shared_ptr<Listing> get(const QString& hostFolder);
    // The program itself created `name` in a host folder.
    void noteCreated(const QString& hostFolder, const QString& name);
    // The program itself created, replaced or deleted a host file.
    void noteChanged(const QString& hostFilePath);
    void clear() { m_listings.clear(); }

    void beginRun()
    {
        ++m_runDepth;
        ++m_generation;
    }
    void endRun() { --m_runDepth; }
    bool trusting() const { return m_runDepth > 0; }
    quint64 generation() const { return m_generation; }

private:
    QHash<QString, std::shared_ptr<Listing>> m_listings;
    int m_runDepth = 0;
    quint64 m_generation = 1;
};

} // namespace vx
