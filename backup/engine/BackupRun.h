#pragma once

#include "backup/engine/Manifest.h"

#include <QString>

#include <functional>
#include <optional>

namespace vx {
class FileSystem;
struct FileFacts;
} // namespace vx

namespace vx::backup {

class BackupUi;
struct CopyEnds;
struct CopyOutcome;

// What a backup run keeps beside the copies: which targets it has handled
// and from which source, the checksum list it leaves in the target, and in
// the dated mode the snapshot before it, from which unchanged files are
// linked instead of copied.
class BackupRun
{
public:
    // A hard link made into place (hostio::linkInto); 0 or the error.
    using LinkFn =
        std::function<int(const QString& existing, const QString& finalHost, bool replace)>;

    // targetText names the target folder, which exists.
    BackupRun(FileSystem& fs, const QString& targetText);

    // The earlier snapshot whose list this run links from (a host folder);
    // empty when there is none.
    const QString& referenceHost() const { return m_referenceHost; }

    // The target's path relative to the target folder, as the list names it;
    // empty for a file outside it.
    QString relative(const QString& targetHost) const;

    // This run has already handled the target, from this very source (its
    // path text).
    bool handled(const QString& rel, const QString& source) const;
    // The target stays as it was found.
    void kept(const QString& rel, const CopyEnds& ends, BackupUi& ui);
    // Makes the target a link to the earlier snapshot's copy when the source
    // has not changed since (the same source, size and modification time);
    // true when it did. A link that cannot be made leaves the file to be
    // copied.
    bool linkFromReference(const QString& rel, const CopyEnds& ends, const FileFacts& source,
                           const LinkFn& link);
    void copied(const QString& rel, const CopyEnds& ends, const FileFacts& source,
                const CopyOutcome& outcome);

    // Writes the list into the target folder, then puts everything on the
    // disk; throws IoError.
    void finish(const std::function<int(const QString& hostFolder)>& flush);

    // A folder named by a valid date, as the dated mode names them.
    static bool isDateName(const QString& name);

private:
    void record(const QString& rel, const CopyEnds& ends, ManifestEntry entry);
    void findReference();

    FileSystem& m_fs;
    QString m_targetText; // ends with a backslash
    QString m_rootHost;
    QString m_rootPrefix;               // m_rootHost and a "/"
    std::optional<Manifest> m_previous; // the target's own list before the run
    std::optional<Manifest> m_reference;
    QString m_referenceHost;
    Manifest m_written; // also what this run has handled, and from where
};

} // namespace vx::backup
