#pragma once

#include "common/RecordLayout.h"

#include <QList>
#include <QString>

#include <memory>

namespace vx {

class FileSystem;
class WinFile;

// How often an open that fails for another reason than a missing file is
// tried again: a file another workstation holds for a moment, a network folder
// gone for a second. About two seconds in all.
struct OpenRetry
{
    int attempts = 9;
    int pauseMs = 250;
};

// One record file opened for reading and writing, shared with the other
// workstations of the office, for the span of one operation (the destructor
// closes it). Record n starts at byte n * size; a tail shorter than a record
// (a damaged or foreign file) is not a record: reads stop before it, an append
// starts where it starts, and what would rewrite or cut the file refuses to
// touch it. Failures throw IoError naming the file.
class RecordStore
{
public:
    // Opens the file, creating it when it is missing; a file without a byte
    // then receives `initial` (a counter file starts with its zero record).
    // Other open failures are tried again as `retry` says, then thrown with
    // the system's text.
    RecordStore(FileSystem& fs, const QString& pathText, const RecordLayout& layout,
                const QByteArray& initial = {}, OpenRetry retry = {});
    ~RecordStore();
    RecordStore(RecordStore&&) noexcept;
    RecordStore& operator=(RecordStore&&) = delete;

    const QString& pathText() const;
    const RecordLayout& layout() const { return *m_layout; }
    qint64 count() const; // whole records
    bool hasPartialTail() const;
    // Throws IoError naming the file when it ends in a partial record.
    void requireWholeRecords() const;

    Record read(qint64 n);
    QList<Record> readAll();
    // In place; n must be an existing record.
    void write(qint64 n, const Record& record);
    // At the end, under the lock; returns the new record's number.
    qint64 append(const Record& record);
    // Appends record n to `archive` (when given), moves the records after it
    // one place down in their order and cuts the file by one record; under
    // the lock.
    void remove(qint64 n, RecordStore* archive);
    // Where the record whose `key` holds `value` lies now: at `hint` when it
    // is still there, otherwise the first record that holds it; -1 when none
    // does. A record's number is no identity: another workstation's delete
    // moves the later records down. Hold the lock from here to the write that
    // follows.
    qint64 locate(const RecordField& key, qint32 value, qint64 hint);

    // Held for the span of an allocate-and-append or a compaction; nests
    // within one store.
    class Lock
    {
    public:
        explicit Lock(RecordStore& store);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        RecordStore& m_store;
    };

private:
    void lock();
    void unlock();
    void writeAt(qint64 n, const QByteArray& bytes);

    std::unique_ptr<WinFile> m_file;
    const RecordLayout* m_layout;
    int m_lockDepth = 0;
};

} // namespace vx
