#pragma once

#include "common/HostIo.h"

#include <QHash>
#include <QSet>
#include <QString>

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
    QHash<QString, QString> folded;
    // Within a run, the facts of a name once asked: fixed files are probed
    // again for every year of every company.
    QHash<QString, hostio::Stat> stats;

    // The name as it is spelled in the folder; an exact match wins.
    QString find(const QString& name) const;
    void add(const QString& name);
    void insert(const QString& name);
    void drop(const QString& name);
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
