/*
 * Builds the fixed-column text lines of the company list and takes a sibling's one-line address
 * apart. A line is the name, seat address, tax number, state text and program marks, each padded
 * or cut to its width, then the record number. The address text and state text come from the
 * shared choice lists by index.
 */
#include "assistant/engine/CompanyLine.h"

#include "assistant/engine/CompanyLists.h"
#include "common/DFuggvenyek.h"

namespace vx::assistant {

namespace {
const QChar kBlank = QLatin1Char(' ');
// Widths of the list's columns and of the split address fields; the cell widths and the separating
// blanks together set where each column starts.
constexpr int kNameWidth = 36;
constexpr int kAddressWidth = 36;
constexpr int kTaxWidth = 20;
constexpr int kStateWidth = 9;
constexpr int kMarksWidth = 10;
constexpr int kTownWidth = 25;
constexpr int kStreetWidth = 25;
constexpr int kPostcodeWidth = 4;
// One letter for each `programok` index from 0 to 4.
constexpr char16_t kMarkLetters[] = u"PSLKT";
} // namespace

QString companyHeading()
{
    return QStringLiteral(
        " Cég neve                             Cég címe                             Adószám"
        "              Státusz   Programok");
}

namespace {

// Appends the text without its leading blanks, cut or blank-padded to `width`.
void appendFit(QString& line, QStringView text, int width)
{
    // Example: " Kft" at width 5 gives "Kft  ". A text longer than `width` is cut, so the
    // following columns never move.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == kBlank)
        ++start;
    const QStringView kept = text.mid(start).left(width);
    line += kept;
    // Never shrinks the line, because `kept` is at most `width` long.
    line.resize(line.size() + width - kept.size(), kBlank);
}

// Unlike `appendFit`, this never cuts: a longer text widens the line. The longest state text, "nem
// aktív", has exactly the 9 characters of `kStateWidth`.
void appendPadded(QString& line, QStringView text, int width)
{
    line += text;
    if (text.size() < width)
        line.resize(line.size() + width - text.size(), kBlank);
}

void appendMarks(QString& line, std::span<const bool> programok)
{
    // Always five two-character cells, the 10 of `kMarksWidth`. Flags past the fifth are ignored,
    // and a shorter span counts the missing flags as unset.
    for (int i = 0; i < 5; ++i) {
        const bool set = i < int(programok.size()) && programok[i];
        line += set ? QChar(kMarkLetters[i]) : kBlank;
        line += kBlank;
    }
}

} // namespace

QString seatAddressText(const QString& irsz, const QString& varos, const QString& utca,
                        qint32 jell, const QString& hazsz)
{
    const QString town = TrimSpaces(varos);
    const QString street = TrimSpaces(utca);
    // The postcode and house number alone are not enough to show an address.
    if (town.isEmpty() && street.isEmpty())
        return {};
    // A kind index outside the list gives empty text.
    const QString kind = itemText(streetKinds(), jell);
    const QString parts[] = {TrimSpaces(irsz), town, street, TrimSpaces(kind), TrimSpaces(hazsz)};
    QString out;
    // Untrimmed sizes plus the four separating blanks, an upper bound on the result.
    out.reserve(irsz.size() + varos.size() + utca.size() + kind.size() + hazsz.size() + 4);
    out += parts[0];
    // A blank goes before each part even when that part is empty, so an empty kind or house number
    // leaves a double or trailing blank.
    for (int i = 1; i < 5; ++i) {
        out += kBlank;
        out += parts[i];
    }
    return out;
}

QString programMarks(std::span<const bool> programok)
{
    QString marks;
    marks.reserve(kMarksWidth);
    appendMarks(marks, programok);
    return marks;
}

QString companyLine(const QString& cegnev, const QString& address, const QString& adoszam,
                    qint32 allapot, std::span<const bool> programok, qint64 recordNumber)
{
    // One buffer for the whole line: the list builds thousands of them.
    QString line;
    // The columns take 124 characters plus the digits of the record number, so 160 seldom needs to
    // grow.
    line.reserve(160);
    line += kBlank;
    appendFit(line, cegnev, kNameWidth);
    line += kBlank;
    appendFit(line, address, kAddressWidth);
    line += kBlank;
    appendFit(line, adoszam, kTaxWidth);
    line += kBlank;
    appendPadded(line, itemText(companyStates(), allapot), kStateWidth);
    line += kBlank;
    appendMarks(line, programok);
    line += kBlank;
    line += u"     [";
    line += QString::number(recordNumber);
    line += QLatin1Char(']');
    return line;
}

SplitAddress splitAddress(const QString& address)
{
    SplitAddress out;
    // Without four numeric leading characters, the first 25 characters all go to the town and the
    // postcode and street stay empty.
    if (!IsNumeric(address.left(4))) {
        out.varos = address.left(kTownWidth);
        return out;
    }
    QString irsz = address.left(4);
    // Skips the postcode and the one character after it.
    QString rest = address.mid(5);
    qsizetype i = 0;
    // The town ends at the first blank or comma, or after 25 characters.
    while (i < rest.size() && i < kTownWidth && rest.at(i) != kBlank
           && rest.at(i) != QLatin1Char(','))
        ++i;
    QString varos = rest.left(i);
    rest = rest.mid(i);
    // Drops one separator: "1111 Town, Main utca 1" leaves "Town" as the town and " Main utca 1"
    // for the street.
    if (!rest.isEmpty() && (rest.at(0) == kBlank || rest.at(0) == QLatin1Char(',')))
        rest.remove(0, 1);
    out.irsz = TrimLeftFit(irsz, kPostcodeWidth);
    out.varos = TrimLeftFit(varos, kTownWidth);
    out.utca = TrimLeftFit(rest, kStreetWidth);
    return out;
}

} // namespace vx::assistant
