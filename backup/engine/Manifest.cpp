/*
 * Writes and reads the checksum list of a backup folder, and looks up its entries without regard
 * to letter case. Entries are kept in insertion order in m_list, and a hash index from folded path
 * to position is built only on the first look-up and kept current by add(). toBytes writes the
 * mark, the header and two lines per entry: a "#=" comment line with size, time and source, then
 * an xxhsum line of checksum, two spaces and path. fromBytes reverses this, pairing each comment
 * line with the checksum line right after it, and read loads the list from a host folder.
 */
#include "backup/engine/Manifest.h"

#include "common/IoError.h"
#include "common/WinPath.h"

#include <QFile>

#include <algorithm>

namespace vx::backup {

namespace {

// The header is for whoever opens the file: what it is and how to check it.
const char kHeader[] =
    " mentés: a fájlok XXH128 ellenőrző összegei. Ellenőrzés ebben a mappában: "
    "xxhsum -c vxmanifest.xxh\n"
    "# Minden fájl előtt egy \"#=\" sor: a mérete byte-ban, a forrás módosítási ideje "
    "(ns 1970 óta, UTC; \"-\": nem ismert) és a forrás.\n";
// Lines beginning with this prefix carry what xxhsum does not read; xxhsum skips them as comments.
const QByteArray kMeta = QByteArrayLiteral("#= ");
// An XXH128 checksum is 128 bits, written as 32 hexadecimal digits.
constexpr int kHexDigits = 32;

bool isHex(QByteArrayView v)
{
    return std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// A line break in a source text would split its comment line, so each one becomes '?'; the source
// read back then differs from the original.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char('?'));
    text.replace(QLatin1Char('\r'), QLatin1Char('?'));
    return text;
}

} // namespace

// 64-bit FNV-1a over case-folded code points, mixed with the seed. It must agree with operator==:
// "A.txt" and "a.txt" hash alike because 'A' (65) becomes 'a' (97). A surrogate pair is joined
// into one code point before it is folded.
size_t Manifest::Key::foldedHash(const QString& path, size_t seed) noexcept
{
    // Folded letter by letter as the comparison folds them, with no copy;
    // most paths are ASCII, which needs no table.
    const qsizetype n = path.size();
    const char16_t* c = reinterpret_cast<const char16_t*>(path.utf16());
    size_t h = seed ^ 0xcbf29ce484222325ull;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = c[i];
        if (u >= u'A' && u <= u'Z') {
            u += 32;
        } else if (u >= 128) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1]))
                u = QChar::surrogateToUcs4(char16_t(u), c[++i]);
            u = QChar::toCaseFolded(u);
        }
        h = (h ^ u) * 0x100000001b3ull;
    }
    return h;
}

QHash<Manifest::Key, qsizetype>& Manifest::index() const
{
    if (!m_indexed) {
        // The flag is set before the loop; all later changes go through add(), which updates the
        // index itself.
        m_indexed = true;
        m_index.reserve(m_list.size());
        // The last line of a path wins, as a later add() would.
        for (qsizetype i = 0; i < m_list.size(); ++i)
            m_index.insert(Key{m_list.at(i).path}, i);
    }
    return m_index;
}

bool Manifest::canList(const QString& path)
{
    // xxhsum would take a leading backslash as an escaped name, and a line
    // break would end the line. A list names files inside its folder only:
    // no empty, "." or ".." name, which a list from elsewhere might hold.
    if (path.isEmpty() || path.startsWith(QLatin1Char('\\')))
        return false;
    const qsizetype n = path.size();
    qsizetype start = 0;
    // The loop runs one step past the end with a virtual '/', so the last name is checked too:
    // "a//b", "./x" and "x/.." are refused, while "a/.b" passes.
    for (qsizetype i = 0; i <= n; ++i) {
        const QChar c = i < n ? path.at(i) : QLatin1Char('/');
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
        if (c != QLatin1Char('/'))
            continue;
        const qsizetype len = i - start;
        if (len == 0 || (path.at(start) == QLatin1Char('.')
                         && (len == 1 || (len == 2 && path.at(start + 1) == QLatin1Char('.')))))
            return false;
        start = i + 1;
    }
    return true;
}

void Manifest::add(ManifestEntry entry)
{
    QHash<Key, qsizetype>& at = index();
    const auto it = at.constFind(Key{entry.path});
    if (it != at.constEnd()) {
        // The entry keeps its place and its index key; the new spelling differs from that key only
        // in letter case.
        m_list[it.value()] = std::move(entry);
        return;
    }
    at.insert(Key{entry.path}, m_list.size());
    m_list.append(std::move(entry));
}

const ManifestEntry* Manifest::find(const QString& path) const
{
    const QHash<Key, qsizetype>& at = index();
    const auto it = at.constFind(Key{path});
    return it == at.constEnd() ? nullptr : &m_list.at(it.value());
}

QByteArray Manifest::toBytes() const
{
    QByteArray out;
    // The reserve is only an estimate of about 160 bytes per entry; the array grows past it if
    // needed.
    out.reserve(256 + m_list.size() * 160);
    out += kManifestMark;
    out += kHeader;
    for (const ManifestEntry& e : m_list) {
        out += kMeta;
        out += QByteArray::number(e.size);
        out += ' ';
        out +=
            e.sourceTimeNs == kUnknownTime ? QByteArray("-") : QByteArray::number(e.sourceTimeNs);
        out += ' ';
        out += oneLine(e.source).toUtf8();
        out += '\n';
        out += e.hex;
        out += "  ";
        out += e.path.toUtf8();
        out += '\n';
    }
    return out;
}

std::optional<Manifest> Manifest::fromBytes(const QByteArray& bytes)
{
    if (!bytes.startsWith(kManifestMark))
        return std::nullopt;
    Manifest m;
    ManifestEntry meta;
    bool haveMeta = false;
    const QByteArrayView all(bytes);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf('\n', at);
        if (end < 0)
            end = all.size();
        QByteArrayView line = all.sliced(at, end - at);
        at = end + 1;
        // Lines ending in CRLF are accepted as well as LF.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(kMeta)) {
            // "#= <size> <time> <source>"
            const QByteArrayView rest = line.sliced(kMeta.size());
            const qsizetype a = rest.indexOf(' ');
            // Size and time are the first two fields; everything after the second space is the
            // source, spaces included.
            const qsizetype b = a < 0 ? -1 : rest.indexOf(' ', a + 1);
            meta = ManifestEntry{};
            haveMeta = false;
            if (b < 0)
                continue;
            bool okSize = false;
            meta.size = rest.first(a).toLongLong(&okSize);
            const QByteArrayView time = rest.sliced(a + 1, b - a - 1);
            // "-" keeps sourceTimeNs at kUnknownTime.
            bool okTime = time == "-";
            if (!okTime)
                meta.sourceTimeNs = time.toLongLong(&okTime);
            meta.source = QString::fromUtf8(rest.sliced(b + 1));
            // A comment line with a bad size or time is dropped, but the checksum line after it is
            // still read, with default size and time.
            haveMeta = okSize && okTime;
            if (!haveMeta)
                meta = ManifestEntry{};
            continue;
        }
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // "<32 hex>  <path>"
        if (line.size() > kHexDigits + 2 && line.at(kHexDigits) == ' ' &&
            line.at(kHexDigits + 1) == ' ' && isHex(line.first(kHexDigits))) {
            // A line is taken only when it has 32 hex digits, two spaces and a non-empty path. The
            // digits are lowered so that matches with computed checksums do not depend on case.
            ManifestEntry e = haveMeta ? meta : ManifestEntry{};
            e.hex = line.first(kHexDigits).toByteArray().toLower();
            e.path = QString::fromUtf8(line.sliced(kHexDigits + 2));
            if (canList(e.path))
                m.m_list.append(std::move(e));
        }
        // Any other line clears the pending comment line, so a comment line only ever describes
        // the line directly after it.
        meta = ManifestEntry{};
        haveMeta = false;
    }
    return m;
}

// error stays 0 for a missing list or one that is not ours; it is ErrAccessDenied when the file
// exists but will not open, and ErrGeneral when reading fails.
std::optional<Manifest> Manifest::read(const QString& hostFolder, int* error)
{
    if (error)
        *error = 0;
    QFile f(pathtext::joinHost(hostFolder, QString::fromUtf16(kManifestName)));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error && f.exists())
            *error = ErrAccessDenied;
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = ErrGeneral;
        return std::nullopt;
    }
    return fromBytes(bytes);
}

} // namespace vx::backup
