/*
 * Reads fields out of fixed-size records and steps a RecordReader through a file of them. The
 * reader reads each record into one buffer that it reuses, so record() holds the latest record
 * until next() is called again.
 */
#include "common/RecordFile.h"

#include "common/CodePage.h"
#include "common/IoError.h"
#include "common/WinFile.h"

#include <QtEndian>

namespace vx {

namespace record {

QByteArray shortTextBytes(const QByteArray& rec, int offset, int capacity)
{
    if (offset < 0 || offset >= rec.size())
        return {};
    int len = static_cast<unsigned char>(rec.at(offset));
    // Length byte 40, capacity 30, a 20-byte record and offset 5: min(40, 30, 14) reads 14 bytes.
    len = std::min({len, capacity, int(rec.size()) - offset - 1});
    return rec.mid(offset + 1, std::max(len, 0));
}

QString shortText(const QByteArray& rec, int offset, int capacity)
{
    return fromCp1250(shortTextBytes(rec, offset, capacity));
}

qint32 int32At(const QByteArray& rec, int offset)
{
    // A field that falls outside the record reads as 0.
    if (offset < 0 || offset + 4 > rec.size())
        return 0;
    return qFromLittleEndian<qint32>(rec.constData() + offset);
}

void putInt32(QByteArray& rec, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, rec.data() + offset);
}

void putShortText(QByteArray& rec, int offset, int capacity, const QByteArray& bytes)
{
    // The length is one byte, hence at most 255. The caller keeps offset + 1 + capacity within the
    // record, since neither put function checks it.
    const int len = std::min<int>(bytes.size(), std::min(capacity, 255));
    rec[offset] = static_cast<char>(len);
    for (int i = 0; i < len; ++i)
        rec[offset + 1 + i] = bytes.at(i);
}

} // namespace record

RecordReader::RecordReader(WinFile& file, int recordSize) : m_file(file), m_size(recordSize)
{
    m_record.resize(recordSize);
}

qint64 RecordReader::count() const
{
    // A trailing partial record is not counted: 250 bytes of 100-byte records gives 2.
    return m_file.size() / m_size;
}

bool RecordReader::next()
{
    if (!m_file.isOpen())
        return false;
    if (m_file.pos() >= m_end) {
        m_end = m_file.size();
        if (m_file.pos() >= m_end)
            return false;
    }
    m_file.readExactly(m_record.data(), m_size);
    return true;
}

} // namespace vx
