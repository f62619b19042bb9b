#pragma once

#include <QByteArray>
#include <QString>

namespace vx {

class WinFile;

// Field access inside one fixed-size record: little-endian integers and short
// texts (one length byte, then the characters). A length byte larger than the
// field's capacity, or running past the record, is read no further than that.
namespace record {
QByteArray shortTextBytes(const QByteArray& rec, int offset, int capacity);
QString shortText(const QByteArray& rec, int offset, int capacity);
qint32 int32At(const QByteArray& rec, int offset);
void putInt32(QByteArray& rec, int offset, qint32 value);
void putShortText(QByteArray& rec, int offset, int capacity, const QByteArray& bytes);
} // namespace record

// Reads a headerless file of fixed-size records from the first to the last.
// A trailing partial record is a read error (IoError), as it is for the
// siblings' own programs.
class RecordReader
{
public:
    RecordReader(WinFile& file, int recordSize);
    qint64 count() const;
    bool next();
    const QByteArray& record() const { return m_record; }

private:
    WinFile& m_file;
    int m_size;
    // Where the file ended when last asked: asked again only on reaching it,
    // so that a list read record by record costs no question per record and
    // records added meanwhile are still read.
    qint64 m_end = -1;
    QByteArray m_record;
};

} // namespace vx
