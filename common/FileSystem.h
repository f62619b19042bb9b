#pragma once

#include "DriveMap.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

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
    QDateTime lastWrite;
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

    FileFacts facts(const QString& pathText) const;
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
    std::optional<QString> resolveFolder(const ParsedPath& p, qsizetype count) const;
    std::optional<QString> findName(const QString& hostFolder, const QString& name) const;

    DriveMap m_map;
    QString m_current;
    mutable QHash<QString, std::shared_ptr<Listing>> m_listings;
    mutable QHash<QString, QString> m_folders; // parsed folder text -> host folder
};

// Case-folding of a name for look-ups (Unicode, so the Hungarian letters of
// Windows-1250 fold as expected).
QString foldName(const QString& name);

} // namespace vx
