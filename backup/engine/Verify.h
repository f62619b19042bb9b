#pragma once

#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::backup {

class BackupUi;

struct VerifyResult
{
    bool busy = false;      // a backup was working in the folder: nothing checked
    bool listFound = false; // false: a backup of an earlier version, nothing to check
    int files = 0;          // files the list names
    qint64 bytes = 0;
    int whole = 0;
    int missing = 0;
    int changed = 0;
    int unlisted = 0;      // files of the backup that the list does not name
    int sourceChanged = 0; // with the live data: changed since the backup
    int sourceGone = 0;    // ... and gone since
    bool allWhole() const { return !busy && missing == 0 && changed == 0 && unlisted == 0; }
};

// Reads back every file that a backup folder's checksum list names and tells
// in the log, one line each, which are missing, which have changed and which
// files of the backup the list does not know, then sums it up. Against the
// source it also tells which files of the live data have changed since.
// Moves FoCsik over the files and Csik over each file.
class Verification
{
public:
    Verification(FileSystem& fs, BackupUi& ui) : m_fs(fs), m_ui(ui) {}

    // targetText names the backup folder. Throws IoError when the folder is
    // missing or its list cannot be read.
    VerifyResult run(const QString& targetText, bool againstSource);

private:
    FileSystem& m_fs;
    BackupUi& m_ui;
};

} // namespace vx::backup
