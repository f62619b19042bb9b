#include "common/Package.h"

#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/Messenger.h"
#include "common/PackedDecoder.h"
#include "common/WinFile.h"

#include <cstring>
#include <memory>

namespace vx {

namespace {

constexpr qint64 kBlock = 64000;

// Fills a fixed block with decoded bytes; a full block is folded into the
// checksum and written.
class OutputBlock
{
public:
    explicit OutputBlock(TempWrite& out) : m_out(out), m_data(new unsigned char[kBlock]) {}

    void put(unsigned char value, unsigned count)
    {
        while (count > 0) {
            const qint64 take = qMin<qint64>(count, kBlock - m_fill);
            std::memset(m_data.get() + m_fill, value, size_t(take));
            m_fill += take;
            count -= unsigned(take);
            if (m_fill == kBlock)
                flush();
        }
    }

    void flush()
    {
        for (qint64 i = 0; i < m_fill; ++i)
            m_xor ^= m_data[i];
        if (m_fill > 0)
            m_out.write(reinterpret_cast<const char*>(m_data.get()), m_fill);
        m_fill = 0;
    }

    quint8 checksum() const { return m_xor; }

private:
    TempWrite& m_out;
    std::unique_ptr<unsigned char[]> m_data;
    qint64 m_fill = 0;
    quint8 m_xor = 0;
};

QString outputNameOf(const QString& input)
{
    return input.left(input.size() - 3) + QStringLiteral("DTA");
}

bool onlyDotsAndSpaces(const QString& name)
{
    for (const QChar c : name) {
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool samePlace(FileSystem& fs, const QString& a, const QString& b)
{
    return foldName(fs.absolute(a)) == foldName(fs.absolute(b)) || fs.hostPath(a) == fs.hostPath(b);
}

// Names that cannot be unpacked where they belong: an empty one or dots only
// (the intermediate file would be the folder); fewer than three characters
// (the "DTA" ending would replace the folder's own name, putting the output
// beside the folder); a name already ending in "DTA" (input and output the
// same file); and one whose output would overwrite the package being read.
bool entryNameUsable(FileSystem& fs, const QString& name, const QString& hova, const QString& mibol)
{
    if (name.size() < 3 || onlyDotsAndSpaces(name))
        return false;
    if (name.right(3).compare(QStringLiteral("DTA"), Qt::CaseInsensitive) == 0)
        return false;
    return !samePlace(fs, outputNameOf(hova + name), mibol);
}

quint32 bigEndian24(const unsigned char* p)
{
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | quint32(p[2]);
}

} // namespace

void Kicsomagol(FileSystem& fs, const QString& input, quint8& xorOut, quint32 tomhossz,
                quint32 teljeshossz)
{
    Q_UNUSED(tomhossz);
    Q_UNUSED(teljeshossz);
    xorOut = 0;
    const QString output = outputNameOf(input);
    WinFile in;
    if (!in.open(fs, input, WinFile::Read))
        throw IoError(in.error(), input);
    // The unpacked file replaces the old one only once it is whole: a failure
    // halfway (a full disk) leaves the previous version in place.
    TempWrite out(fs, output);

    OutputBlock block(out);
    PackedDecoder decoder;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
    qint64 n;
    while ((n = in.read(reinterpret_cast<char*>(buffer.get()), kBlock)) > 0)
        decoder.feed(buffer.get(), n, [&block](unsigned char v, unsigned c) { block.put(v, c); });
    block.flush();
    out.commit();
    xorOut = block.checksum();
}

void SzetPakol(FileSystem& fs, Messenger& messenger, const QString& mibol, const QString& hova)
{
    WinFile package;
    while (!package.open(fs, mibol, WinFile::Read)) {
        if (package.error() == ErrFileNotFound || package.error() == ErrPathNotFound)
            return;
        if (messenger.confirm(QStringLiteral("Nyitási hiba: %1 hibakód. Megszakítsam?").arg(package.error())))
            return;
    }
    const qint64 packageSize = package.size();
    std::unique_ptr<char[]> buffer(new char[kBlock]);

    while (package.pos() < packageSize) {
        unsigned char nameLength = 0;
        package.readExactly(reinterpret_cast<char*>(&nameLength), 1);
        QByteArray nameBytes(nameLength, Qt::Uninitialized);
        package.readExactly(nameBytes.data(), nameLength);
        unsigned char header[7];
        package.readExactly(reinterpret_cast<char*>(header), sizeof header);
        const quint32 teljeshossz = bigEndian24(header);
        const quint32 tomhossz = bigEndian24(header + 3);
        const quint8 checksum2 = header[6];

        QString name = fromCp1250(nameBytes);
        name = name.mid(qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
        const QString intermediate = hova + name;
        const qint64 dataEnd = qMin(package.pos() + qint64(tomhossz), packageSize);

        if (!entryNameUsable(fs, name, hova, mibol)) {
            messenger.showMessage(intermediate + QStringLiteral(" nem bontható ki."));
            package.seek(dataEnd);
            continue;
        }

        {
            WinFile packed;
            if (!packed.open(fs, intermediate, WinFile::Create)) {
                messenger.showMessage(intermediate + QStringLiteral(" nem bontható ki."));
                throw IoError(packed.error(), intermediate);
            }
            // A package cut short gives what is there.
            qint64 left = tomhossz;
            while (left > 0) {
                const qint64 n = package.read(buffer.get(), qMin(left, kBlock));
                if (n == 0)
                    break;
                packed.write(buffer.get(), n);
                left -= n;
            }
        }

        quint8 computed = 0;
        try {
            Kicsomagol(fs, intermediate, computed, tomhossz, teljeshossz);
        } catch (const IoError&) {
            fs.remove(intermediate);
            throw;
        }
        fs.remove(intermediate);
        if (computed != checksum2)
            messenger.showMessage(QStringLiteral("Ellenőrző összeg hiba"));
    }
}

} // namespace vx
