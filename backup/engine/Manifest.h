#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace vx::backup {

// Every backup run leaves this list in the root of its target folder (in the
// dated mode inside <base>\YYYYMMDD), written last of all: the files it
// holds, each with its checksum, size and source. Its lines are those of
// `xxhsum -c`, so the folder can be checked without the program; what that
// tool does not read rides along in comment lines.
inline constexpr char16_t kManifestName[] = u"vxmanifest.xxh";
// The first line of the list begins with this: a folder holding the list
// with that line is one of our backups.
inline constexpr char kManifestMark[] = "# Vaultix";

inline constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::min();

struct ManifestEntry
{
    // Relative to the backup folder, names as the disk spells them, "/"
    // between them.
    QString path;
    QByteArray hex; // XXH128, 32 lower-case hexadecimal digits
    qint64 size = -1;
    // The source's modification time when it was copied (nanoseconds since
    // 1970, UTC); kUnknownTime for a file the run found in place.
    qint64 sourceTimeNs = kUnknownTime;
    QString source; // the source's path text
};

class Manifest
{
public:
    bool isEmpty() const { return m_list.isEmpty(); }
    qsizetype size() const { return m_list.size(); }
    // Replaces an entry of the same path (letter case aside) in its place.
    void add(ManifestEntry entry);
    void reserve(qsizetype count)
    {
        m_list.reserve(count);
        index().reserve(count);
    }
    const ManifestEntry* find(const QString& path) const;
    bool contains(const QString& path) const { return index().contains(Key{path}); }
    // In the order they were added: the order the backup walked.
    const QList<ManifestEntry>& entries() const { return m_list; }

    QByteArray toBytes() const;
    // Nothing when the bytes are not a list of ours.
    static std::optional<Manifest> fromBytes(const QByteArray& bytes);
    // The list of a host folder; nothing when it is missing or not ours, and
    // then *error tells a list that is there but cannot be read.
    static std::optional<Manifest> read(const QString& hostFolder, int* error = nullptr);

    // Whether a path can stand in a line of the list: a file inside the
    // list's folder. A list read skips the lines of any other.
    static bool canList(const QString& path);

private:
    // Paths are found without regard to letter case, as the backup's file
    // names are; a key folds as it hashes and compares, making no copy.
    struct Key
    {
        QString path;
        friend bool operator==(const Key& a, const Key& b)
        {
            // Mostly spelled alike: the plain comparison settles those.
            return a.path == b.path || a.path.compare(b.path, Qt::CaseInsensitive) == 0;
        }
        static size_t foldedHash(const QString& path, size_t seed) noexcept;
        friend size_t qHash(const Key& key, size_t seed) noexcept
        {
            return foldedHash(key.path, seed);
        }
    };

    // Made on the first look-up: a list read only to be checked in its own
    // order needs none.
    QHash<Key, qsizetype>& index() const;

    QList<ManifestEntry> m_list;
    mutable QHash<Key, qsizetype> m_index; // into m_list
    mutable bool m_indexed = false;
};

} // namespace vx::backup
