#pragma once

#include "common/HostIo.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace vx {

// The names of one host folder, found exactly or without regard to case.
// The names are kept once, one after another in one text, and found through
// two tables of their positions: a run reads tens of thousands of names and
// looks up hundreds of thousands, and a string and a hash node of its own for
// every name cost it more than the look-ups did.
struct Listing
{
    qint64 mtimeNs = 0;
    bool racy = false;
    quint64 checkedIn = 0; // the run generation that last checked it

    // The name as it is spelled in the folder; an exact match wins.
    QString find(const QString& name) const;
    // The same without regard to case alone (the last listed of several).
    QString findFolded(const QString& name) const;
    // The entry of a name as find() finds it, or -1; valid until the listing
    // changes.
    int indexOf(QStringView name) const;
    QStringView nameAt(int entry) const;
    // Within a run, the facts of a name once asked: fixed files are probed
    // again for every year of every company. Null when not yet asked.
    const hostio::Stat* statAt(int entry) const;
    void setStatAt(int entry, const hostio::Stat& st);

    void add(QStringView name);
    void insert(QStringView name);
    void drop(QStringView name);

private:
    struct Entry
    {
        qsizetype at = 0;
        qsizetype size = 0;
        size_t hash = 0; // of the exact name
        bool gone = false;
        bool statKnown = false;
        hostio::Stat stat;
    };
    int exactIndex(QStringView name, size_t hash) const;
    int foldedIndex(QStringView name) const;
    void foldPending() const;
    static void place(std::vector<qint32>& table, size_t hash, qint32 entry);

    QString m_names;
    std::vector<Entry> m_entries;
    // Open tables of entry numbers plus one (0: free), a power of two long and
    // never more than half full. Dropped entries stay in them, marked gone.
    std::vector<qint32> m_exact;
    // Folded when first needed, by the hash of the folded name: most
    // look-ups find their name exactly or find nothing, and folding every
    // name of every folder read cost a run more than its look-ups did.
    mutable std::vector<qint32> m_folded;
    mutable std::vector<size_t> m_foldedHashes;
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
