#pragma once

#include "backup/engine/FileCopy.h"

#include <QString>

#include <span>
#include <string>

namespace vx {
class WinFile;
}

namespace vx::backup {

class BackupEngine;

// One entry of a recipe's file table: a year prefix ("\ACNF" stands for
// \ACNF<year>.DTA), a fixed name (anything with an extension, used as written),
// or a year prefix with a ".txt" extension.
struct FileEntry
{
    enum Kind : unsigned char { Auto, YearTxt };
    QStringView name;
    Kind kind = Auto;
};

// The working state of one recipe call for one company-year: source S =
// workFolder + konyvtar, target T = celkonyvtar + konyvtar, the slot's counters
// and the FoCsik bar.
class RecipeRun
{
public:
    RecipeRun(BackupEngine& engine, int slot, const QString& konyvtar, const QString& celkonyvtar,
              const QString& evs, bool tarol);

    BackupEngine& engine() { return m_engine; }
    const QString& source() const { return m_source.text; }
    const QString& target() const { return m_target.text; }
    // A folder of the company-year's copies, parsed once for all its files.
    CopyFolder folder(const QString& text) const;
    // The same for a folder on the backup's side, parsed only when the run
    // stores.
    CopyFolder targetSide(const QString& text) const;
    const CopyFolder& sourceFolder() const { return m_source; }
    const CopyFolder& targetFolder() const { return m_target; }
    const QString& evs() const { return m_evs; }
    bool tarol() const { return m_tarol; }

    QString expand(const FileEntry& e) const;             // "\ACNF" -> "\ACNF2019.DTA"
    // The same into a buffer of the run's own, valid until the next call: a
    // run expands every entry of every company-year, and copy() keeps no
    // name it is given.
    QStringView expanded(const FileEntry& e) const;
    QString yearFile(const QString& prefix) const;        // prefix + evs + ".DTA"

    // The company-year's marker: opened for reading and writing and closed
    // again. A missing, read-only or locked marker means no data that year.
    bool marker(const QString& name) const { return markerIn(m_source, name); }
    bool markerIn(const CopyFolder& folder, const QString& name) const;

    void announce(int files);   // files += n; FoCsik to 0 with maximum n
    void addFiles(int n);
    void step();                // FoCsik one step
    void addMaximum(int n);
    void finish();              // FoCsik back to 0

    // Hands one file to the single-file copy and adds its size to the slot's
    // bytes. A name built from list data that would climb out of the folder
    // ("..") is refused: nothing is copied and 0 is returned.
    qint64 copy(const QString& name) { return copy(m_source, m_target, name); }
    qint64 copy(const CopyFolder& fromFolder, const CopyFolder& toFolder, const QString& name);
    // The same for a name of the recipe's own tables (a year put in at most),
    // which climbs out of nothing and is not checked: a run hands over tens
    // of thousands of them.
    qint64 copyFixed(QStringView name) { return copyFixed(m_source, m_target, name); }
    qint64 copyFixed(const CopyFolder& fromFolder, const CopyFolder& toFolder, QStringView name);
    void copyAll(const FileEntry* begin, const FileEntry* end, bool stepEach = true);

    // Opens a list file of the company-year for reading and writing. With
    // createIfMissing a list that does not exist (error 2) is created empty in
    // the source folder first. Any other failure (a read-only list, which the
    // siblings' own programs would retry for ever) skips the group: false.
    bool openList(WinFile& file, const QString& folder, const QString& name, bool createIfMissing);
    bool openList(WinFile& file, const QString& name, bool createIfMissing)
    {
        return openList(file, m_source.text, name, createIfMissing);
    }

private:
    BackupEngine& m_engine;
    int m_slot;
    CopyFolder m_source;
    CopyFolder m_target;
    QString m_evs;
    bool m_tarol;
    mutable std::u16string m_name; // expanded()
};

bool isSafeEntryName(const QString& name);

// The LedraWIN fixed list, for tests and the restore.
std::span<const FileEntry> ledraWinFiles();

// The recipes, one per sibling edition. Each returns true when the company has
// data for the year (its marker could be opened).
bool LEDRAment(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
               const QString& evs, bool tarol);
bool SOLVAment(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
               const QString& evs, bool tarol);
bool TLXWment15(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
                const QString& evs, bool tarol);
bool TLXWmentXE6(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
                 const QString& evs, bool tarol);
bool LEDRAWINment(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
                  const QString& evs, bool tarol);
bool RVWment(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
             const QString& evs, bool tarol);
bool SVWment(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
             const QString& evs, bool tarol);
bool PAYRIXwinment(BackupEngine&, const QString& konyvtar, const QString& celkonyvtar,
                   const QString& evs, bool tarol);
// PAYRIXwinment2011 .. PAYRIXwinment2025: one routine of the yearly family.
bool PAYRIXwinmentYear(int year, BackupEngine&, const QString& konyvtar,
                       const QString& celkonyvtar, const QString& evs, bool tarol);

} // namespace vx::backup
