#include "common/WinPath.h"

#include <cstring>

namespace vx {

QString foldName(const QString& name)
{
    // Most names are plain ASCII: folded here without Unicode's tables, which
    // a run listing tens of thousands of names would feel.
    const qsizetype n = name.size();
    const auto* in = reinterpret_cast<const char16_t*>(name.utf16());
    qsizetype i = 0;
    while (i < n && in[i] < 128 && !(in[i] >= u'A' && in[i] <= u'Z'))
        ++i;
    if (i == n)
        return name;
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = in[k];
        if (c >= 128)
            return name.toCaseFolded();
        o[k] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    return out;
}

WinPath::WinPath(QChar drive) : m_drive(drive.toUpper())
{
    m_text = QString(m_drive) + QStringLiteral(":\\");
}

void WinPath::append(QStringView name)
{
    if (name.isEmpty() || name == u".")
        return;
    if (name == u"..") {
        if (!m_parts.isEmpty())
            *this = parent();
        return;
    }
    if (!m_parts.isEmpty())
        m_text += QLatin1Char('\\');
    m_text += name;
    m_parts.append(name.toString());
}

WinPath WinPath::joined(QStringView relative) const
{
    if (pathtext::hasDrive(relative) || isNull())
        return parse(relative, *this);
    WinPath p = *this;
    // Room for the whole text and every name at once: a run joins a name to
    // a folder for every file it asks about.
    qsizetype separators = 0;
    for (QChar c : relative)
        separators += c == u'\\' || c == u'/';
    p.m_text.reserve(m_text.size() + 1 + relative.size());
    p.m_parts.reserve(m_parts.size() + separators + 1);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= relative.size(); ++i) {
        if (i == relative.size() || relative.at(i) == u'\\' || relative.at(i) == u'/') {
            p.append(relative.mid(from, i - from));
            from = i + 1;
        }
    }
    return p;
}

QString WinPath::join(QStringView folder, QStringView name)
{
    auto separator = [](QChar c) { return c == u'\\' || c == u'/'; };
    while (!folder.isEmpty() && separator(folder.back()))
        folder.chop(1);
    while (!name.isEmpty() && separator(name.front()))
        name = name.mid(1);
    QString out;
    out.reserve(folder.size() + 1 + name.size());
    out += folder;
    out += QLatin1Char('\\');
    out += name;
    return out;
}

WinPath WinPath::parse(QStringView text, const WinPath& from)
{
    if (pathtext::hasDrive(text))
        return WinPath(text.at(0)).joined(text.mid(2));
    if (from.isNull())
        return {};
    if (text.startsWith(u'\\') || text.startsWith(u'/'))
        return WinPath(from.drive()).joined(text);
    return from.joined(text);
}

WinPath WinPath::parse(QStringView text, QStringView currentFolder)
{
    // A current folder is taken as it is kept: its drive letter and the rest.
    if (pathtext::hasDrive(text) || currentFolder.size() < 2)
        return parse(text, WinPath());
    return parse(text, WinPath(currentFolder.at(0)).joined(currentFolder.mid(2)));
}

WinPath WinPath::first(qsizetype count) const
{
    if (count >= m_parts.size())
        return *this;
    if (count <= 0)
        return isNull() ? WinPath() : WinPath(m_drive);
    // Cut from the text as it is: "C:" and a separator and a name per level.
    qsizetype length = 2;
    for (qsizetype i = 0; i < count; ++i)
        length += 1 + m_parts.at(i).size();
    WinPath p;
    p.m_drive = m_drive;
    p.m_parts = m_parts.first(count);
    p.m_text = m_text.left(length);
    return p;
}

QStringView WinPath::parentText() const
{
    if (m_parts.size() <= 1)
        return QStringView(m_text).left(isNull() ? 0 : 3);
    return QStringView(m_text).left(m_text.size() - m_parts.last().size() - 1);
}

bool WinPath::sameAs(const WinPath& other) const
{
    return m_text == other.m_text || foldName(m_text) == foldName(other.m_text);
}

namespace {

constexpr quint64 kHigh = 0xFF80FF80FF80FF80ull; // a unit outside ASCII

// Four UTF-16 units of a name in one word.
quint64 wordAt(const char16_t* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The last one to three units, padded with zeros, which no name holds.
quint64 tailAt(const char16_t* p, qsizetype count)
{
    quint64 w = p[0];
    if (count > 1)
        w |= quint64(p[1]) << 16;
    if (count > 2)
        w |= quint64(p[2]) << 32;
    return w;
}

// The four units of an ASCII word with A..Z made a..z, all at once: a unit
// below 128 plus 0x3F reaches bit 7 from 'A' on, plus 0x25 from '[' on.
quint64 lowerAscii(quint64 w)
{
    const quint64 fromA = w + 0x003F003F003F003Full;
    const quint64 pastZ = w + 0x0025002500250025ull;
    return w | ((fromA & ~pastZ & 0x0080008000800080ull) >> 2);
}

quint64 mixWord(quint64 h, quint64 w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return (h << 29) | (h >> 35);
}

size_t finish(quint64 h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return size_t(h);
}

// The hash of names already folded, four units a step.
size_t unitsHash(const char16_t* p, qsizetype n)
{
    quint64 h = 0xCBF29CE484222325ull ^ quint64(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        h = mixWord(h, wordAt(p + i));
    if (i < n)
        h = mixWord(h, tailAt(p + i, n - i));
    return finish(h);
}

} // namespace

namespace {

// Whether any of a word's four units is `unit`: a zero unit after the
// exclusive or (the zero padding of a tail never is one).
quint64 unitsEqual(quint64 w, char16_t unit)
{
    constexpr quint64 kOnes = 0x0001000100010001ull;
    const quint64 x = w ^ (kOnes * unit);
    return (x - kOnes) & ~x & 0x8000800080008000ull;
}

// Neither empty nor "." nor "..": what a name must be before its units count.
bool isNameShaped(QStringView n)
{
    return !n.isEmpty() && !(n.front() == u'.' && (n.size() == 1 || (n.size() == 2 && n.back() == u'.')));
}

// foldedHash, and whether a separator is among the units.
template<bool kAskSeparator>
size_t hashWalk(QStringView name, bool* separator)
{
    const auto* p = reinterpret_cast<const char16_t*>(name.utf16());
    const qsizetype n = name.size();
    quint64 h = 0xCBF29CE484222325ull ^ quint64(n);
    qsizetype i = 0;
    quint64 seen = 0; // every unit's high bits, to tell a name outside ASCII
    quint64 separators = 0;
    const auto take = [&](quint64 w) {
        seen |= w;
        if constexpr (kAskSeparator)
            separators |= unitsEqual(w, u'\\') | unitsEqual(w, u'/');
        h = mixWord(h, lowerAscii(w));
    };
    for (; i + 4 <= n; i += 4)
        take(wordAt(p + i));
    if (i < n)
        take(tailAt(p + i, n - i));
    if constexpr (kAskSeparator)
        *separator = separators != 0;
    if (seen & kHigh) {
        // The same folding as foldName's, then the same hash of it.
        const QString folded = name.toString().toCaseFolded();
        return unitsHash(reinterpret_cast<const char16_t*>(folded.utf16()), folded.size());
    }
    return finish(h);
}

} // namespace

size_t foldedHash(QStringView name)
{
    return hashWalk<false>(name, nullptr);
}

std::optional<size_t> plainFoldedHash(QStringView name)
{
    if (!isNameShaped(name))
        return std::nullopt;
    bool separator = false;
    const size_t h = hashWalk<true>(name, &separator);
    if (separator)
        return std::nullopt;
    return h;
}

namespace pathtext {

bool hasDrive(QStringView text)
{
    return text.size() >= 2 && text.at(1) == u':' && text.at(0).unicode() < 128
           && text.at(0).isLetter();
}

bool isAbsoluteDrivePath(QStringView text)
{
    return hasDrive(text) && text.size() >= 3 && (text.at(2) == u'\\' || text.at(2) == u'/');
}

bool isPlainName(QStringView n)
{
    if (!isNameShaped(n))
        return false;
    // Asked for every file of a run: a plain scan of a short name.
    for (QChar c : n) {
        if (c == u'\\' || c == u'/')
            return false;
    }
    return true;
}

QString joinHost(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

QString hostParent(const QString& hostPath)
{
    const qsizetype i = hostPath.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QString() : hostPath.left(i);
}

QString hostName(const QString& hostPath)
{
    return hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace pathtext

} // namespace vx
