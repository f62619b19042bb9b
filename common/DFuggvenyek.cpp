/*
 * Pads, filters and trims the short texts of fixed-width record fields, counting widths in
 * characters. The padding helpers return a text already at or over its width unchanged, while the
 * TrimLeftFit pair cuts it to the width.
 */
#include "common/DFuggvenyek.h"

#include "common/CodePage.h"

#include <algorithm>

namespace vx {

namespace {

const QChar kBlank = QLatin1Char(' ');

bool isNumberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')
           || c == QLatin1Char('-') || c == QLatin1Char('.');
}

QString padLeftWith(const QString& text, int width, QChar fill)
{
    if (text.size() >= width)
        return text;
    // PadLeftZeros("42", 5) puts three zeros in front and gives "00042".
    return QString(width - text.size(), fill) + text;
}

} // namespace

QString ConversionError::message() const
{
    return QStringLiteral("'%1' nem érvényes szám").arg(m_text);
}

QString PadRight(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return text + QString(width - text.size(), kBlank);
}

QString PadLeft(const QString& text, int width)
{
    return padLeftWith(text, width, kBlank);
}

QString PadLeftZeros(const QString& text, int width)
{
    return padLeftWith(text, width, QLatin1Char('0'));
}

QString NumericFilter(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (isNumberChar(c))
            out += c;
    // With no number character at all the result is "0", so "Ft" filters to "0". "12.5 Ft" keeps
    // "12.5", and its dot then becomes a decimal comma: "12,5".
    if (out.isEmpty())
        return QStringLiteral("0");
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

bool IsNumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Only the characters are checked, not their order, so "1-2" and "," both count as numeric.
    for (QChar c : text)
        if (!isNumberChar(c))
            return false;
    return true;
}

QString DosToWindowsText(const QByteArray& shortText)
{
    return fromCp1250(dosToWindowsBytes(shortText));
}

bool IsDevelopmentTarget(const QString& targetText, const QString& marker)
{
    if (marker.isEmpty())
        return false;
    // Both sides are upper-cased, so "c:\fejlesztes\x" contains the marker "C:\FEJLESZTES".
    return targetText.toUpper().contains(marker.toUpper());
}

QString TrimLeftFit(const QString& text, int width)
{
    QString out;
    AppendTrimLeftFit(out, text, width);
    return out;
}

void AppendTrimLeftFit(QString& out, QStringView text, int width)
{
    // A negative width counts as zero, so nothing is appended at all.
    width = std::max(width, 0);
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == kBlank)
        ++start;
    // Leading blanks go before the cut, and the rest is filled with blanks: "  abc" at width 5
    // gives "abc  ", and "abcdef" at width 3 gives "abc".
    const QStringView kept = text.mid(start).left(width);
    out += kept;
    out += QString(width - kept.size(), kBlank);
}

QString TrimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only the blank character is trimmed; tabs and other white space stay.
    while (start < end && text.at(start) == kBlank)
        ++start;
    while (end > start && text.at(end - 1) == kBlank)
        --end;
    return text.mid(start, end - start);
}

} // namespace vx
