/*
 * Opens one shared record file, creating it when it is missing and trying a failed open again,
 * then reads, writes, appends and removes fixed-size records at byte n * layout size. The record
 * count comes from the file size, so a partial tail is never counted as a record. Write, append
 * and remove hold a Lock, which calls lock() and unlock(); m_lockDepth counts the nesting so only
 * the outermost pair takes and releases the file lock. Failures throw IoError with a Windows error
 * code and the path text; open and lock failures add the text from systemText.
 */
#include "common/RecordStore.h"

#include "common/FileLock.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinFile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vx {

namespace {

// Thrown by requireWholeRecords when the file size is not a multiple of the record size.
constexpr int kErrFileCorrupt = 1392; // ERROR_FILE_CORRUPT

// The texts a Hungarian Windows gives for the failures an open meets.
QString systemText(int code, const QString& fallback)
{
    // Only the codes listed get a fixed text; any other code returns the fallback, which the
    // callers pass as the file's own error string.
    switch (code) {
    case ErrFileNotFound:
        return QStringLiteral("A rendszer nem találja a megadott fájlt.");
    case ErrPathNotFound:
        return QStringLiteral("A rendszer nem találja a megadott elérési utat.");
    case ErrAccessDenied:
        return QStringLiteral("A hozzáférés megtagadva.");
    case ErrSharingViolation:
        return QStringLiteral(
            "A folyamat nem fér hozzá a fájlhoz, mert azt egy másik folyamat használja.");
    case ErrDiskFull:
        return QStringLiteral("Nincs elég hely a lemezen.");
    default:
        return fallback;
    }
}

// A missing file is made empty. Never replaces one that another workstation
// has made in the meantime. A file that cannot be made is reported for what
// it is: the open that follows would only say that the file is not there.
void createMissing(FileSystem& fs, const QString& pathText)
{
    QString host;
    int err = 0;
    // Returns at once when the file exists, when locate fails for any reason but a missing file
    // (that failure is left to the open and its retries), or when no host path came back.
    if (fs.locate(pathText, &host, &err).exists || err != ErrFileNotFound || host.isEmpty())
        return;
    QFile f(host);
    // NewOnly makes the open fail, not truncate, when another workstation has created the file
    // between the locate and this open.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        f.close();
        fs.noteChanged(host);
        return;
    }
    // The failed create is reported too, before the check for a file someone else has made.
    fs.noteChanged(host);
    // A failed NewOnly open with the file now present means another workstation made it, which
    // counts as success.
    if (QFileInfo::exists(host))
        return;
    const QFileInfo folder(QFileInfo(host).absolutePath());
    // Folder and name are cut from the caller's backslash path text, not the host path, so the
    // messages show the path as given. "X:\DATA\A.DAT" gives "X:\DATA" and "A.DAT"; with no
    // backslash cut is -1 and both are the whole text.
    const qsizetype cut = pathText.lastIndexOf(QLatin1Char('\\'));
    const QString folderText = cut > 0 ? pathText.left(cut) : pathText;
    const QString name = pathText.mid(cut + 1);
    // A read-only folder gets its own reason; any other failure carries Qt's error text from the
    // failed open.
    if (!folder.isWritable())
        throw IoError(ErrAccessDenied, pathText)
            .withReason(QStringLiteral("A(z) %1 mappa csak olvasható, ezért a(z) %2 fájl nem hozható létre benne.")
                            .arg(folderText, name));
    throw IoError(ErrAccessDenied, pathText)
        .withReason(QStringLiteral("A(z) %1 fájl nem hozható létre: %2").arg(name, f.errorString()));
}

} // namespace

RecordStore::RecordStore(FileSystem& fs, const QString& pathText, const RecordLayout& layout,
                         const QByteArray& initial, OpenRetry retry)
    : m_file(std::make_unique<WinFile>()), m_layout(&layout)
{
    for (int attempt = 1;; ++attempt) {
        // Runs on every attempt, so a file that vanishes between attempts is made again; its own
        // throws end the loop at once and are not retried.
        createMissing(fs, pathText);
        if (m_file->open(fs, pathText, WinFile::ReadWrite))
            break;
        // With retry.attempts of 1 or less the first failure throws; the defaults give 9 tries
        // with 8 pauses of 250 ms.
        if (attempt >= retry.attempts) {
            const int code = m_file->error();
            throw IoError(code, pathText, systemText(code, m_file->qfile().errorString()));
        }
        QThread::msleep(retry.pauseMs);
    }
    // The size is checked again under the lock, so two workstations opening one empty file write
    // `initial` only once; the first check skips the lock when the file already has data.
    if (!initial.isEmpty() && m_file->size() == 0) {
        Lock held(*this);
        if (m_file->size() == 0)
            writeAt(0, initial);
    }
}

RecordStore::~RecordStore() = default;
RecordStore::RecordStore(RecordStore&&) noexcept = default;

const QString& RecordStore::pathText() const
{
    return m_file->pathText();
}

qint64 RecordStore::count() const
{
    // Integer division drops a partial tail: a 250-byte file of 100-byte records counts 2.
    return m_file->size() / m_layout->size();
}

bool RecordStore::hasPartialTail() const
{
    return m_file->size() % m_layout->size() != 0;
}

void RecordStore::requireWholeRecords() const
{
    if (!hasPartialTail())
        return;
    // Nothing is written before this throw; the message gives the file size and the record size.
    throw IoError(kErrFileCorrupt, pathText(),
                  QStringLiteral("A fájl mérete (%1 bájt) nem egész számú %2 bájtos rekord: "
                                 "sérült vagy idegen fájl. A műveletet nem hajtottam végre, "
                                 "a fájl változatlan.")
                      .arg(m_file->size())
                      .arg(m_layout->size()));
}

Record RecordStore::read(qint64 n)
{
    // Checked against the size at this moment and without the lock, so a number found earlier may
    // be gone after another workstation's remove.
    if (n < 0 || n >= count())
        throw IoError(ErrHandleEof, pathText(),
                      QStringLiteral("A(z) %1. rekord nincs a fájlban (%2 rekord van benne).")
                          .arg(n)
                          .arg(count()));
    QByteArray bytes(m_layout->size(), '\0');
    m_file->seek(n * m_layout->size());
    m_file->readExactly(bytes.data(), bytes.size());
    return Record(*m_layout, std::move(bytes));
}

// One seek and one read cover all whole records, then each record is sliced from the buffer; a
// partial tail stays unread, and an empty file gives an empty list.
QList<Record> RecordStore::readAll()
{
    const qint64 n = count();
    const qint64 size = m_layout->size();
    QByteArray all(n * size, '\0');
    m_file->seek(0);
    m_file->readExactly(all.data(), all.size());
    QList<Record> out;
    out.reserve(n);
    for (qint64 i = 0; i < n; ++i)
        out.append(Record(*m_layout, all.mid(i * size, size)));
    return out;
}

// Positions by record number but writes bytes of any length from there: remove writes several
// records at once with it, the constructor writes `initial`.
void RecordStore::writeAt(qint64 n, const QByteArray& bytes)
{
    if (!m_file->seek(n * m_layout->size()))
        throw IoError(ErrGeneral, pathText(), m_file->qfile().errorString());
    m_file->write(bytes);
}

void RecordStore::write(qint64 n, const Record& record)
{
    Lock held(*this);
    // Checked under the lock, so another lock holder cannot change the count between this check
    // and the write.
    if (n < 0 || n >= count())
        throw IoError(ErrHandleEof, pathText(),
                      QStringLiteral("A(z) %1. rekord nincs a fájlban (%2 rekord van benne).")
                          .arg(n)
                          .arg(count()));
    writeAt(n, record.normalized());
}

qint64 RecordStore::append(const Record& record)
{
    Lock held(*this);
    // count() * size is where a partial tail begins, so the new record is written over that tail.
    const qint64 n = count();
    writeAt(n, record.normalized());
    return n;
}

void RecordStore::remove(qint64 n, RecordStore* archive)
{
    Lock held(*this);
    // Shifting and cutting a file with a partial tail would misplace or drop those bytes, so it is
    // refused first.
    requireWholeRecords();
    const Record gone = read(n);
    // The archive's append takes the archive's own lock while this store's lock is held.
    if (archive)
        archive->append(gone);
    const qint64 size = m_layout->size();
    const qint64 total = count();
    // With 5 records and n = 1, records 2 to 4 are read from byte 2 * size, written back from byte
    // 1 * size, and the file is cut to 4 records. For the last record `later` is empty and only
    // the cut happens.
    QByteArray later((total - n - 1) * size, '\0');
    m_file->seek((n + 1) * size);
    m_file->readExactly(later.data(), later.size());
    writeAt(n, later);
    // Flushed first so that buffered bytes reach the file before it is shortened.
    m_file->qfile().flush();
    if (!m_file->qfile().resize((total - 1) * size))
        throw IoError(ErrAccessDenied, pathText(), m_file->qfile().errorString());
}

// The hint costs one record read; a miss reads the whole file and takes the first match. No lock
// is taken here.
qint64 RecordStore::locate(const RecordField& key, qint32 value, qint64 hint)
{
    if (hint >= 0 && hint < count() && read(hint).int32(key) == value)
        return hint;
    const QList<Record> all = readAll();
    for (qint64 n = 0; n < all.size(); ++n)
        if (all[n].int32(key) == value)
            return n;
    return -1;
}

RecordStore::Lock::Lock(RecordStore& store) : m_store(store)
{
    m_store.lock();
}

RecordStore::Lock::~Lock()
{
    m_store.unlock();
}

void RecordStore::lock()
{
    // Only the outermost call takes the file lock; inner calls only count.
    if (m_lockDepth++ > 0)
        return;
    int err = 0;
    if (!lockFile(m_file->qfile(), &err)) {
        // The depth is reset so a failed lock leaves the store unlocked; Lock's constructor
        // throws, so its destructor and unlock() do not run.
        m_lockDepth = 0;
        throw IoError(err, pathText(), systemText(err, m_file->qfile().errorString()));
    }
}

void RecordStore::unlock()
{
    // The file lock is released only when the outermost Lock ends.
    if (--m_lockDepth == 0)
        unlockFile(m_file->qfile());
}

} // namespace vx
