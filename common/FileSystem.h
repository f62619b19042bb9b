#pragma once

#include "common/DriveMap.h"
#include "common/HostIo.h"
#include "common/ListingCache.h"
#include "common/WinPath.h"

#include <QDateTime>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace vx {

// Facts of one file or folder named by a path text.
struct FileFacts
{
    bool exists = false;
    bool isFolder = false;
    // No write bit in the mode: Windows' read-only attribute, as Wine maps it.
    bool readOnly = false;
    qint64 size = 0;
    // Kept as a count: turning it into local time costs a look at the time
    // zone, which a run probing every file does not need.
    qint64 lastWriteMs = 0;
    // The same as finely as the host keeps it: what a backup compares to tell
    // an unchanged file.
    qint64 lastWriteNs = 0;
    QDateTime lastWrite() const { return QDateTime::fromMSecsSinceEpoch(lastWriteMs); }
};

// The platform layer: every file and folder of the programs is named by a
// Windows path ("C:\LEDRAWIN\CEGEK.DTA", a WinPath or its text); only this
// class turns one into a host path. Texts are parsed once on the way in and
// the look-ups below work on the parsed path. Names are found without regard to letter case, accented letters
// included; an exact match wins. Folder listings are cached and answered from,
// since a backup run probes hundreds of thousands of names that mostly do not
// exist; a listing is read again when its folder's modification time changes,
// and what this class creates, renames or deletes is entered at once.
class FileSystem
{
public:
    explicit FileSystem(DriveMap map);
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    const DriveMap& driveMap() const { return m_map; }

    // The current folder is a path text kept here; the process's own working
    // folder is never changed.
    QString currentFolder() const { return m_current.text(); }
    const WinPath& currentPath() const { return m_current; }
    bool setCurrentFolder(const QString& pathText) { return setCurrentFolder(parse(pathText)); }
    bool setCurrentFolder(const WinPath& folder);

    // Relative texts are taken from the current folder; "\X" from its drive.
    // Null when neither names a drive.
    WinPath parse(QStringView pathText) const { return WinPath::parse(pathText, m_current); }
    QString absolute(const QString& pathText) const;

    // Existing names found without regard to case; names that do not exist
    // are appended as given. Empty when the drive is not mapped.
    QString hostPath(const QString& pathText) const { return hostPath(parse(pathText)); }
    QString hostPath(const WinPath& path) const;
    QString pathTextOf(const QString& hostPath) const { return m_map.toPathText(hostPath); }

    // A run trusts what it has listed: within a run the folders it reads are
    // changed by nobody else that matters and what the run creates is entered
    // at once, so a listing read once answers every later probe without a
    // system call, and a name that is not there costs nothing. Outside a run
    // every probe checks the folder's time.
    class Run
    {
    public:
        explicit Run(FileSystem& fs);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        FileSystem& m_fs;
    };

    FileFacts facts(const QString& pathText) const;
    FileFacts facts(const WinPath& path) const { return locate(path, nullptr); }
    // Facts and host path of one name in a folder, the hot path of a run; the
    // name may start with a backslash. *host is the existing file's host path,
    // or where it would be created; null when the folder does not exist.
    FileFacts factsIn(const WinPath& folder, QStringView name, QString* host = nullptr) const;
    FileFacts factsIn(const QString& folderText, const QString& name, QString* host = nullptr) const;
    // Facts and host path of a path; *error says why it is missing
    // (2: the file, 3: its folder).
    FileFacts locate(const WinPath& path, QString* host, int* error = nullptr) const;
    FileFacts locate(const QString& pathText, QString* host, int* error = nullptr) const;
    // The program itself has just created the file `name` in a host folder.
    void noteCreated(const QString& hostFolder, const QString& name);
    bool exists(const QString& pathText) const { return facts(pathText).exists; }
    bool exists(const WinPath& path) const { return facts(path).exists; }
    // Whether an existing file opens for reading and writing under the
    // siblings' rules (a read-only file does not, also for root), closed at once.
    bool opensReadWrite(const QString& pathText) const { return opensReadWrite(parse(pathText)); }
    bool opensReadWrite(const WinPath& path) const;
    // The same for a name in a folder (the name may start with a backslash).
    bool opensReadWrite(const WinPath& folder, QStringView name) const;
    bool fileExists(const QString& pathText) const { return fileExists(parse(pathText)); }
    bool fileExists(const WinPath& path) const;
    bool folderExists(const QString& pathText) const { return folderExists(parse(pathText)); }
    bool folderExists(const WinPath& path) const;
    qint64 freeBytes(const QString& pathText) const;

    // Failures return false and a Windows error number in *error.
    bool createFolder(const QString& pathText, int* error = nullptr)
    {
        return createFolder(parse(pathText), error);
    }
    bool createFolder(const WinPath& path, int* error = nullptr);
    bool remove(const QString& pathText, int* error = nullptr);
    // Replaces an existing file of the new name.
    bool rename(const QString& from, const QString& to, int* error = nullptr);

    // Tells the cache that the program itself created or deleted a host file
    // (used by the file class below and by QSaveFile users).
    void noteChanged(const QString& hostFilePath);
    void forgetListings();

    // Writes a whole file through a temporary file of its own and a rename,
    // and enters it in the listings. A read-only file is refused (error 5),
    // as Windows refuses to replace it. Throws IoError naming the file.
    void writeFile(const QString& pathText, const QByteArray& bytes);

    // Takes the folder for this process alone (see hostio::FolderLock). False
    // when it cannot be taken; *busy tells that another run holds it.
    bool lockFolder(const QString& folderText, hostio::FolderLock& lock, bool* busy);
    // Removes the temporary files that writers through TempWrite left behind
    // (a killed run) in the folder and every folder below it, but not those
    // a live writer holds; returns how many went.
    int removeLeftoverTemps(const QString& folderText);

    // Resolution for an already parsed path; error tells why it failed, and
    // *asked holds the facts of the path when they were asked on the way.
    QString resolveHost(const WinPath& p, bool mustExist, int* error = nullptr,
                        hostio::Stat* asked = nullptr) const;

private:
    friend class TempWrite;
    const Listing* listing(const QString& hostFolder) const;
    struct LastFolder;
    LastFolder* recentFolder(QStringView folderText) const;
    // The listing and handle of a folder, kept among the recent ones; null
    // when the folder is not there or cannot be read (*host then says where
    // the name would be).
    LastFolder* atHand(const WinPath& folder, QStringView leaf, QString* host) const;
    // hash: the leaf's foldedHash; *actualName: the name as the folder spells
    // it, when it is there.
    FileFacts factsListed(const LastFolder& last, QStringView leaf, size_t hash, QString* host,
                          QStringView* actualName = nullptr) const;
    std::optional<QString> resolveFolder(const WinPath& p, qsizetype count) const;
    std::optional<QString> findName(const QString& hostFolder, const QString& name) const;
    std::optional<QString> folderHost(const WinPath& folder) const;
    void forgetMissingFolders();
    void forgetFolders() const;
    bool trusting() const { return m_cache.trusting(); }

    DriveMap m_map;
    WinPath m_current;
    mutable ListingCache m_cache;
    // Folder path text -> host folder: m_folders as far as resolved,
    // m_folderHosts as last asked (null: not there).
    mutable QHash<QString, QString> m_folders;
    mutable QHash<QString, QString> m_folderHosts;
    struct LastFolder
    {
        WinPath folder;
        QString host;
        std::shared_ptr<Listing> listing;
        // The folder held open, so that a file's facts are asked by its name
        // alone instead of its whole path.
        hostio::FolderHandle handle;
        quint64 generation = 0;
    };
    // A backup run alternates between a source and a target folder, and a
    // recipe between a company's folder and its year's; a folder that drops
    // out is opened again when it comes back.
    mutable std::array<LastFolder, 8> m_recent;
    mutable unsigned m_nextRecent = 0;
    mutable unsigned m_lastRecent = 0;
    void forgetRecent() const { m_recent = {}; }
};

// A file written through a temporary file of its own beside it (so that two
// writers of one file never share one) and renamed into place by commit(),
// which also enters it in the listings. Until then the old file stays whole;
// dropped without commit, the temporary file is removed.
class TempWrite
{
public:
    // hostPath is where the file is (or is to be created), when the caller
    // has already found it. heldFolder: the caller holds the file's folder
    // for its run (lockFolder), so the temporary file needs no guard of its
    // own. Throws IoError naming pathText when the temporary file cannot be
    // made.
    TempWrite(FileSystem& fs, const QString& pathText, const QString& hostPath = {},
              bool heldFolder = false);
    TempWrite(const TempWrite&) = delete;
    TempWrite& operator=(const TempWrite&) = delete;

    int handle() const { return m_temp.handle(); }
    // Throws IoError naming the file.
    void write(const char* data, qint64 count);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Reports an error of a write done through handle(), with the host's
    // error number when there is one: throws IoError.
    [[noreturn]] void fail(int winError, int hostError = 0);
    // Renames the written file into place; throws IoError.
    void commit();

private:
    FileSystem& m_fs;
    QString m_pathText;
    QString m_host;
    hostio::TempFile m_temp;
};

} // namespace vx
