#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>
#include <string_view>

namespace vx {

enum class FieldKind : unsigned char {
    Int32, // 32-bit signed, little-endian
    Bool,  // `count` one-byte flags, written as 0 or 1
    Text,  // short text: one length byte, then `count` character bytes (Windows-1250)
    Bytes, // `count` bytes nobody interprets
};

struct RecordField
{
    std::string_view name;
    int offset;
    FieldKind kind;
    int count = 1; // text: capacity; flags and raw bytes: how many

    constexpr int size() const
    {
        switch (kind) {
        case FieldKind::Int32:
            return 4;
        case FieldKind::Text:
            return count + 1;
        case FieldKind::Bool:
        case FieldKind::Bytes:
            return count;
        }
        return 0;
    }
    constexpr int end() const { return offset + size(); }
};

namespace detail {
// Not constexpr on purpose: reaching it while a layout is checked at compile
// time stops the build.
[[noreturn]] void badLayout(std::string_view what);
} // namespace detail

// One record kind of a headerless record file: its size and its fields in
// ascending offset order. A complete layout describes every byte (what no field
// covers is an alignment gap, zero on disk); a partial one describes only what
// the programs read of a record that belongs to another program, whose other
// bytes are left as they are.
class RecordLayout
{
public:
    enum Coverage { Complete, Partial };

    constexpr RecordLayout(int size, std::span<const RecordField> fields,
                           Coverage coverage = Complete)
        : m_size(size), m_fields(fields), m_complete(coverage == Complete)
    {
        int end = 0;
        for (const RecordField& f : fields) {
            if (f.offset < end)
                detail::badLayout(f.name); // overlaps the field before or out of order
            if (f.count < 1 || (f.kind == FieldKind::Text && f.count > 255))
                detail::badLayout(f.name);
            end = f.end();
            if (end > size)
                detail::badLayout(f.name); // past the record's end
        }
    }

    constexpr int size() const { return m_size; }
    constexpr bool complete() const { return m_complete; }
    constexpr std::span<const RecordField> fields() const { return m_fields; }

    constexpr const RecordField* find(std::string_view name) const
    {
        for (const RecordField& f : m_fields)
            if (f.name == name)
                return &f;
        return nullptr;
    }
    // A name the layout lacks is a fault of the program, not of the data.
    constexpr const RecordField& field(std::string_view name) const
    {
        if (const RecordField* f = find(name))
            return *f;
        detail::badLayout(name);
    }

    // Writers' form of a record: alignment gaps and the characters after each
    // text's length zeroed, a length byte beyond its field cut to the field.
    // Only complete layouts are touched.
    void normalize(QByteArray& record) const;

private:
    int m_size;
    std::span<const RecordField> m_fields;
    bool m_complete;
};

// One record in memory with field access through its layout. The buffer
// always has the layout's size: a shorter one is filled up with zero bytes.
class Record
{
public:
    explicit Record(const RecordLayout& layout);
    Record(const RecordLayout& layout, QByteArray bytes);

    const RecordLayout& layout() const { return *m_layout; }
    const QByteArray& bytes() const { return m_bytes; }
    // What a writer stores: see RecordLayout::normalize.
    QByteArray normalized() const;
    void clear() { m_bytes.fill('\0'); }

    qint32 int32(const RecordField& f) const;
    void setInt32(const RecordField& f, qint32 value);
    bool flag(const RecordField& f, int index = 0) const;
    void setFlag(const RecordField& f, bool on, int index = 0);
    // The counted characters, never more than the field holds.
    QByteArray textBytes(const RecordField& f) const;
    // The same without a copy, valid while the record is unchanged: long
    // lists compare and filter by it.
    QByteArrayView textView(const RecordField& f) const;
    QString text(const RecordField& f) const;
    // Cut at the field's capacity; the characters after it become zero.
    void setTextBytes(const RecordField& f, const QByteArray& bytes);
    void setText(const RecordField& f, const QString& text);
    QByteArray raw(const RecordField& f) const;
    void setRaw(const RecordField& f, const QByteArray& bytes);

    // The same by field name, for tables that pair controls with fields.
    qint32 int32(std::string_view name) const { return int32(m_layout->field(name)); }
    void setInt32(std::string_view name, qint32 v) { setInt32(m_layout->field(name), v); }
    bool flag(std::string_view name, int index = 0) const
    {
        return flag(m_layout->field(name), index);
    }
    void setFlag(std::string_view name, bool on, int index = 0)
    {
        setFlag(m_layout->field(name), on, index);
    }
    QByteArray textBytes(std::string_view name) const { return textBytes(m_layout->field(name)); }
    QString text(std::string_view name) const { return text(m_layout->field(name)); }
    void setTextBytes(std::string_view name, const QByteArray& b)
    {
        setTextBytes(m_layout->field(name), b);
    }
    void setText(std::string_view name, const QString& t) { setText(m_layout->field(name), t); }

    friend bool operator==(const Record& a, const Record& b) { return a.m_bytes == b.m_bytes; }

private:
    const RecordLayout* m_layout;
    QByteArray m_bytes;
};

} // namespace vx
