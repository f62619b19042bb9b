/*
 * Gives typed access to records described by a RecordLayout's fields. Each accessor checks the
 * field's kind and ends the program through qFatal on a mismatch. A Record always holds exactly
 * the layout's size, padding or cutting the bytes it is given. normalize zeroes every byte outside
 * the fields and the unused tail of each text field, so two records with equal field values become
 * equal byte for byte.
 */
#include "common/RecordLayout.h"

#include "common/CodePage.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>

namespace vx {

namespace detail {
void badLayout(std::string_view what)
{
    // qFatal ends the program, so a caller never sees a wrong field's value.
    qFatal("record layout fault at field \"%s\"", std::string(what).c_str());
}
} // namespace detail

namespace {

void checkKind(const RecordField& f, FieldKind kind)
{
    if (f.kind != kind)
        detail::badLayout(f.name);
}

int countedLength(const QByteArray& rec, const RecordField& f)
{
    // The stored length byte is capped at the field's capacity: a byte of 200 in a 30-character
    // field reads 30.
    return std::min<int>(static_cast<unsigned char>(rec.at(f.offset)), f.count);
}

} // namespace

void RecordLayout::normalize(QByteArray& record) const
{
    // A layout without m_complete set leaves the bytes untouched.
    if (!m_complete)
        return;
    char* d = record.data();
    int at = 0;
    for (const RecordField& f : m_fields) {
        // Fields must be listed by rising offset without overlap, since each gap runs from the
        // previous field's end to this field's offset.
        std::memset(d + at, 0, f.offset - at); // the gap before the field
        if (f.kind == FieldKind::Text) {
            const int len = countedLength(record, f);
            // The capped length is written back, so an oversized length byte is corrected too.
            d[f.offset] = static_cast<char>(len);
            std::memset(d + f.offset + 1 + len, 0, f.count - len);
        }
        at = f.end();
    }
    // The bytes after the last field, up to the record size, are zeroed.
    std::memset(d + at, 0, m_size - at);
}

Record::Record(const RecordLayout& layout) : m_layout(&layout), m_bytes(layout.size(), '\0') {}

Record::Record(const RecordLayout& layout, QByteArray bytes)
    : m_layout(&layout), m_bytes(std::move(bytes))
{
    if (m_bytes.size() != layout.size())
        m_bytes.resize(layout.size(), '\0');
}

QByteArray Record::normalized() const
{
    QByteArray out = m_bytes;
    m_layout->normalize(out);
    return out;
}

qint32 Record::int32(const RecordField& f) const
{
    checkKind(f, FieldKind::Int32);
    return qFromLittleEndian<qint32>(m_bytes.constData() + f.offset);
}

void Record::setInt32(const RecordField& f, qint32 value)
{
    checkKind(f, FieldKind::Int32);
    qToLittleEndian<qint32>(value, m_bytes.data() + f.offset);
}

bool Record::flag(const RecordField& f, int index) const
{
    checkKind(f, FieldKind::Bool);
    // An index past the field's count of flags is a layout fault, not a false.
    if (index < 0 || index >= f.count)
        detail::badLayout(f.name);
    return m_bytes.at(f.offset + index) != 0;
}

void Record::setFlag(const RecordField& f, bool on, int index)
{
    checkKind(f, FieldKind::Bool);
    if (index < 0 || index >= f.count)
        detail::badLayout(f.name);
    // Stores 1 or 0, while flag treats any nonzero byte as true.
    m_bytes[f.offset + index] = on ? 1 : 0;
}

QByteArray Record::textBytes(const RecordField& f) const
{
    checkKind(f, FieldKind::Text);
    return m_bytes.mid(f.offset + 1, countedLength(m_bytes, f));
}

QByteArrayView Record::textView(const RecordField& f) const
{
    checkKind(f, FieldKind::Text);
    return QByteArrayView(m_bytes.constData() + f.offset + 1, countedLength(m_bytes, f));
}

QString Record::text(const RecordField& f) const
{
    checkKind(f, FieldKind::Text);
    return fromCp1250(m_bytes.constData() + f.offset + 1, countedLength(m_bytes, f));
}

void Record::setTextBytes(const RecordField& f, const QByteArray& bytes)
{
    checkKind(f, FieldKind::Text);
    const int len = std::min<int>(bytes.size(), f.count);
    char* d = m_bytes.data() + f.offset;
    d[0] = static_cast<char>(len);
    std::memcpy(d + 1, bytes.constData(), len);
    // The rest of the field is zeroed, so no characters from a longer earlier text are left
    // behind.
    std::memset(d + 1 + len, 0, f.count - len);
}

void Record::setText(const RecordField& f, const QString& text)
{
    setTextBytes(f, toCp1250(text));
}

QByteArray Record::raw(const RecordField& f) const
{
    // raw and setRaw check no kind and work on the field's whole size, length byte included.
    return m_bytes.mid(f.offset, f.size());
}

void Record::setRaw(const RecordField& f, const QByteArray& bytes)
{
    const int n = std::min<int>(bytes.size(), f.size());
    char* d = m_bytes.data() + f.offset;
    std::memcpy(d, bytes.constData(), n);
    // A shorter input leaves the field's remaining bytes zero.
    std::memset(d + n, 0, f.size() - n);
}

} // namespace vx
