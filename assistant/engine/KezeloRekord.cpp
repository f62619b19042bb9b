/*
 * Writes operator names and passwords into the record's cp1250 text fields and checks passwords
 * against them. Text is padded with blanks to its field width. A password is then XOR-scrambled
 * with one byte taken from the key and the record's code, so reading it back applies the same XOR.
 */
#include "assistant/engine/KezeloRekord.h"

#include "common/CodePage.h"

#include <algorithm>

namespace vx::assistant {

namespace {
// Only pads short text, so 'ABC' at width 10 becomes ABC followed by seven blanks.
QByteArray filled(const QString& text, int width)
{
    QByteArray bytes = toCp1250(text);
    if (bytes.size() < width)
        bytes.append(width - bytes.size(), ' ');
    return bytes;
}
} // namespace

QByteArray JelszoKodolas(const QByteArray& text, qint32 kod, int key)
{
    // Only the low byte of key XOR kod is used, so key 0x1234 with kod 5 gives the byte 0x31.
    const char k = static_cast<char>((key ^ kod) & 0xFF);
    QByteArray out = text;
    for (char& c : out)
        c ^= k;
    return out;
}

void KezeloRekord::setNev(const QString& nev)
{
    setTextBytes(kNev, filled(nev, kNev.count));
}

void KezeloRekord::setUsernev(const QString& usernev)
{
    setTextBytes(kUsernev, filled(usernev, kUsernev.count));
}

void KezeloRekord::setPassword(const QString& password, int key)
{
    // The scramble uses the code the record has now, so a password set before a later setKod no
    // longer reads back under the new code.
    setTextBytes(kJelszo, JelszoKodolas(filled(password, kJelszo.count), kod(), key));
}

QByteArray KezeloRekord::clearPassword(int key) const
{
    return JelszoKodolas(textBytes(kJelszo), kod(), key);
}

bool KezeloRekord::hasPassword(int key) const
{
    const QByteArray clear = clearPassword(key);
    // An all-blank clear password, as set from an empty string, counts as no password.
    return std::any_of(clear.cbegin(), clear.cend(), [](char c) { return c != ' '; });
}

bool KezeloRekord::passwordIs(const QString& typed, int key) const
{
    // Both sides are padded to 10, so typing 'abc' matches a stored 'abc' followed by seven
    // blanks.
    return clearPassword(key) == filled(typed, kJelszo.count);
}

} // namespace vx::assistant
