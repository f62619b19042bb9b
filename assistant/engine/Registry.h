#pragma once

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/Located.h"
#include "common/RecordStore.h"

#include <QList>
#include <QString>

#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// The company register and the data files around it in the work folder. Every
// call opens what it needs and closes it before it returns, so several
// workstations can share the folder; code allocation and compaction are held
// under a lock on "cegadatuj.dta". A company is found by its code: the record
// number a window holds is only where to look first, and a company that has
// left the register is a result (nothing), not an error. Failures throw
// IoError.
class Registry
{
public:
    // Folders are path texts ("C:\ORVEX\ADAT"); the program folder holds the
    // earlier company file.
    Registry(FileSystem& fs, QString workFolder, QString programFolder, OpenRetry retry = {});

    FileSystem& fs() const { return m_fs; }
    const QString& workFolder() const { return m_workFolder; }
    QString workFile(const QString& name) const;

    // Opens a file of the work folder, creating it when missing ("config.dta"
    // then holds its zero record, also when it was left without a byte).
    RecordStore NyitVagyLetrehoz(const QString& fileName, const RecordLayout& layout) const;

    // Start-up preparation of every data file, in this order: the archive,
    // the counters, the register (converting the earlier file into an empty
    // one), the code normalisation, the operators, the diary history and the
    // diary.
    void AdatfajlNyitas();
    // Appends the records of "cegadat.dta" of the program folder, if any.
    void RegiCegadatAtvetel(RecordStore& into);
    // Raises `kovCegkod` past every code and gives codes to records without one.
    void CegkodRendezes();

    qint64 cegCount();
    QList<CegRekord> cegAll();
    CegRekord readCeg(qint64 n);
    // The company with this code as it lies now, looked for at `hint` first.
    std::optional<Located<CegRekord>> findCeg(qint32 kod, qint64 hint);
    // Writes `rec` over the company with its code; where it was written, or
    // nothing (and nothing written) when no company has that code any more.
    std::optional<qint64> writeCeg(qint64 hint, const CegRekord& rec);
    // Gives `rec` a fresh code (CegkodKiosztas) and appends it; returns its
    // record number.
    qint64 appendCeg(CegRekord& rec);
    // The next company code; `companies` must be held under its lock.
    qint32 CegkodKiosztas(RecordStore& companies);
    // The same for a caller that already knows the largest code + 1 (at
    // least 1): raises it to `kovCegkod` and moves the counter on. An import
    // that appends thousands of companies does not read the register each time.
    qint32 CegkodKiosztas(qint32 candidate);
    // The same on either counter of "config.dta" (`kovCegkod`, `kovKezelokod`),
    // which share its one record and its lock.
    qint32 allocateCode(const RecordField& counter, qint32 candidate);
    // Archives the company with this code into "tcegadatuj.dta" and closes
    // the gap; the company deleted, or nothing when it was no longer there.
    std::optional<CegRekord> deleteCeg(qint32 kod, qint64 hint);
    // "Összes cég" for 0, the `cegnev` of the first company with the code,
    // or an empty text.
    QString CegNeve(qint32 kod);

private:
    FileSystem& m_fs;
    QString m_workFolder;
    QString m_programFolder;
    OpenRetry m_retry;
};

// Told when a company that a window showed has left the register.
QString cegKikerult(qint32 kod);

// One past the largest `kod` of the records, at least 1.
qint32 pastLargestCode(const QList<Record>& records, const RecordField& kod);

} // namespace vx::assistant
