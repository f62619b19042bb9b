#pragma once

#include "common/DriveMap.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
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
    QDateTime lastWrite() const { return QDateTime::fromMSecsSinceEpoch(lastWriteMs); }
};

// A Windows path text taken apart: drive letter and names, with empty names
// (a doubled backslash), "." and ".." already settled.
struct ParsedPath
{
    QChar drive;
    QStringList parts;
    QString text() const; // "C:\A\B", the root as "C:\"
};

// The platform layer: every file and folder of the programs is named by a
// Windows path text ("C:\LEDRAWIN\CEGEK.DTA"); only this class turns one into a
// host path. Names are found without regard to letter case, accented letters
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
    QString currentFolder() const { return m_current; }
    bool setCurrentFolder(const QString& pathText);

    // Relative texts are taken from the current folder; "\X" from its drive.
    std::optional<ParsedPath> parse(const QString& pathText) const;
    QString absolute(const QString& pathText) const;

    // Existing names found without regard to case; names that do not exist
    // are appended as given. Empty when the drive is not mapped.
    QString hostPath(const QString& pathText) const;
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
    // Facts and host path of one name in a folder, the hot path of a run; the
    // name may start with a backslash. *host is the existing file's host path,
    // or where it would be created; null when the folder does not exist.
    FileFacts factsIn(const QString& folderText, const QString& name, QString* host = nullptr) const;
    // Facts and host path of a path text; *error says why it is missing
    // (2: the file, 3: its folder).
    FileFacts locate(const QString& pathText, QString* host, int* error = nullptr) const;
    // The program itself has just created the file `name` in a host folder.
    void noteCreated(const QString& hostFolder, const QString& name);
    bool exists(const QString& pathText) const { return facts(pathText).exists; }
    bool fileExists(const QString& pathText) const;
    bool folderExists(const QString& pathText) const;
    qint64 freeBytes(const QString& pathText) const;

    // Failures return false and a Windows error number in *error.
    bool createFolder(const QString& pathText, int* error = nullptr);
    bool remove(const QString& pathText, int* error = nullptr);
    // Replaces an existing file of the new name.
    bool rename(const QString& from, const QString& to, int* error = nullptr);

    // Tells the cache that the program itself created or deleted a host file
    // (used by the file class below and by QSaveFile users).
    void noteChanged(const QString& hostFilePath);
    void forgetListings();

    // Resolution for an already parsed path; error tells why it failed.
    QString resolveHost(const ParsedPath& p, bool mustExist, int* error = nullptr) const;

private:
    struct Listing;
    const Listing* listing(const QString& hostFolder) const;
    std::shared_ptr<Listing> listingPtr(const QString& hostFolder) const;
    FileFacts factsTrusted(const QString& folderText, const QString& leaf, QString* host) const;
    std::optional<QString> resolveFolder(const ParsedPath& p, qsizetype count) const;
    std::optional<QString> findName(const QString& hostFolder, const QString& name) const;
    std::optional<QString> folderHost(const QString& folderText) const;
    void forgetMissingFolders();
    bool trusting() const { return m_runDepth > 0; }

    DriveMap m_map;
    QString m_current;
    mutable QHash<QString, std::shared_ptr<Listing>> m_listings;
    mutable QHash<QString, QString> m_folders;     // parsed folder text -> host folder
    mutable QHash<QString, QString> m_folderTexts; // folder text as given -> host folder
    struct LastFolder
    {
        QString text;
        QString host;
        std::shared_ptr<Listing> listing;
        // The folder held open, so that a file's facts are asked by its name
        // alone instead of its whole path.
        std::shared_ptr<int> handle;
        quint64 generation = 0;
    };
    // A backup run alternates between a source and a target folder.
    mutable std::array<LastFolder, 4> m_recent;
    mutable unsigned m_nextRecent = 0;
    void forgetRecent() const { m_recent = {}; }
    int m_runDepth = 0;
    quint64 m_generation = 1;
};

// Case-folding of a name for look-ups (Unicode, so the Hungarian letters of
// Windows-1250 fold as expected).
QString foldName(const QString& name);

} // namespace vx
