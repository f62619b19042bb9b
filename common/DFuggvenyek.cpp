#include "common/DFuggvenyek.h"

#include "common/CodePage.h"
#include "common/Messenger.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

const QChar kTab = QLatin1Char('\t');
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
    return QString(width - text.size(), fill) + text;
}

// Cuts to at most `width` characters; a width of 0 or less leaves nothing,
// as the siblings' own copy routine does.
QString cut(const QString& text, int width)
{
    return text.left(std::max(width, 0));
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
    if (out.isEmpty())
        return QStringLiteral("0");
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

bool IsNumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isNumberChar(c))
            return false;
    return true;
}

QString TabField(int mode, int field, int width, const QString& line)
{
    qsizetype pos = 0;
    while (pos < line.size() && field > 1) {
        if (line.at(pos) == kTab)
            --field;
        ++pos;
    }
    QString value = line.mid(pos);
    const qsizetype tab = value.indexOf(kTab);
    if (tab >= 0)
        value.truncate(tab);

    switch (mode) {
    case 1:
        return width > 0 ? PadRight(cut(value, width), width) : value;
    case 2:
        if (value.size() == 8)
            return value.left(4) + QLatin1Char('.') + value.mid(4, 2) + QLatin1Char('.')
                   + value.mid(6, 2);
        return PadRight(cut(value, width), width);
    case 3:
        value = NumericFilter(value);
        return width != 0 ? PadLeftZeros(value, width) : value;
    default:
        return value;
    }
}

QString DosToWindowsText(const QByteArray& shortText)
{
    return fromCp1250(dosToWindowsBytes(shortText));
}

QString SizeText(int width, int decimals, double value)
{
    // Fixed notation in the C locale: "." as decimal mark, no grouping.
    return PadLeft(QString::number(value, 'f', std::clamp(decimals, 0, 18)), width);
}

bool IsDevelopmentTarget(const QString& targetText, const QString& marker)
{
    if (marker.isEmpty())
        return false;
    return targetText.toUpper().contains(marker.toUpper());
}

bool ConfirmDialog(Messenger& messenger)
{
    return messenger.confirm(QStringLiteral("Biztosan ezt szeretné?"));
}

int BracketNumber(const QString& text)
{
    // Only lines that a list window wrote itself, ending in the record's "[n]",
    // are read here, so the positions are taken without further checks: a
    // missing "[" counts from the start of the line, a missing or earlier "]"
    // leaves nothing (-1).
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    const qsizetype count = close - open - 1;
    const QString inner = count > 0 ? text.mid(open + 1, count) : QString();
    if (!IsNumeric(inner))
        return -1;
    bool ok = false;
    const int value = inner.toInt(&ok);
    if (!ok)
        throw ConversionError(inner);
    return value;
}

double TextToFloat(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const QString filtered = NumericFilter(t);

    // An optional minus, digits, and at most one decimal comma with digits on
    // at least one side of it.
    qsizetype i = 0;
    const bool negative = filtered.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    QString whole;
    QString fraction;
    while (i < filtered.size() && filtered.at(i).isDigit())
        whole += filtered.at(i++);
    if (i < filtered.size() && filtered.at(i) == QLatin1Char(',')) {
        ++i;
        while (i < filtered.size() && filtered.at(i).isDigit())
            fraction += filtered.at(i++);
    }
    if (i != filtered.size() || (whole.isEmpty() && fraction.isEmpty()))
        throw ConversionError(filtered);

    QString c = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty())
        c += QLatin1Char('.') + fraction;
    bool ok = false;
    const double value = c.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw ConversionError(filtered);
    return negative ? -value : value;
}

QString TrimLeftFit(const QString& text, int width)
{
    QString out;
    AppendTrimLeftFit(out, text, width);
    return out;
}

void AppendTrimLeftFit(QString& out, QStringView text, int width)
{
    width = std::max(width, 0);
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == kBlank)
        ++start;
    const QStringView kept = text.mid(start).left(width);
    out += kept;
    out += QString(width - kept.size(), kBlank);
}

QString TrimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == kBlank)
        ++start;
    while (end > start && text.at(end - 1) == kBlank)
        --end;
    return text.mid(start, end - start);
}

} // namespace vx
