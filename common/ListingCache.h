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
// one table of their positions by the hash of the folded name: a run reads
// tens of thousands of names and looks up hundreds of thousands, and a string
// and a hash node of its own for every name cost it more than the look-ups
// did. The exact spelling and the other spellings of a name share their
// table chain, so that one hash of the name answers both questions.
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
    // The same with the name's foldedHash already made.
    int indexOf(QStringView name, size_t hash) const;
    QStringView nameAt(int entry) const;
    // Within a run, the facts of a name once asked: fixed files are probed
    // again for every year of every company. Null when not yet asked.
    const hostio::Stat* statAt(int entry) const;
    void setStatAt(int entry, const hostio::Stat& st);

    void add(QStringView name);
    void insert(QStringView name);
    void drop(QStringView name);
    // A folder as it is read: its names appended one after another, then the
    // table made once for all of them.
    void append(QStringView name);
    void index();

private:
    // Kept small: a run holds one for every name of every folder it reads.
    struct Entry
    {
        quint32 at = 0;
        quint16 size = 0;
        bool gone = false;
        quint32 hash = 0; // the low half of the folded name's hash
        qint32 stat = -1; // into m_stats, when asked
    };
    // One walk of a name's chain: its exact spelling, and the last listed of
    // the spellings that fold alike, the exact one among them (-1: none).
    // Unless the whole chain is asked for, the walk ends at the exact one.
    struct Found
    {
        int exact = -1;
        int folded = -1;
    };
    Found walk(QStringView name, size_t hash, bool wholeChain) const;
    // The exact spelling, or -1.
    int exactIndex(QStringView name, size_t hash) const;
    void place(size_t hash, qint32 entry);
    void push(QStringView name, size_t hash);
    static quint32 tag(size_t hash) { return quint32(hash); }

    std::vector<char16_t> m_names;
    std::vector<Entry> m_entries;
    std::vector<hostio::Stat> m_stats;
    // An open table of entry numbers plus one (0: free), a power of two long
    // and never more than half full. Dropped entries stay in it, marked gone.
    std::vector<qint32> m_table;
};

// Host folder listings, read once and answered from. Outside a run a listing
// is read again when its folder's modification time changes; within a run
// (between beginRun and endRun) a listing checked once is trusted, and what
// the program itself changes is entered at once.
class ListingCache
{
public:
    // Null when the folder is not there or cannot be read. A folder the
    // caller holds open is asked through its handle.
    std::shared_ptr<Listing> get(const QString& hostFolder, const hostio::FolderHandle& held = {});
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
