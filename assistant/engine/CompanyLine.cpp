#include "assistant/engine/CompanyLine.h"

#include "assistant/engine/CompanyLists.h"
#include "common/DFuggvenyek.h"

namespace vx::assistant {

namespace {
const QChar kBlank = QLatin1Char(' ');
constexpr int kNameWidth = 36;
constexpr int kAddressWidth = 36;
constexpr int kTaxWidth = 20;
constexpr int kStateWidth = 9;
constexpr int kMarksWidth = 10;
constexpr int kTownWidth = 25;
constexpr int kStreetWidth = 25;
constexpr int kPostcodeWidth = 4;
constexpr char16_t kMarkLetters[] = u"PSLKT";
} // namespace

QString companyHeading()
{
    return QStringLiteral(
        " Cég neve                             Cég címe                             Adószám"
        "              Státusz   Programok");
}

QString seatAddressText(const QString& irsz, const QString& varos, const QString& utca,
                        qint32 jell, const QString& hazsz)
{
    if (TrimSpaces(varos).isEmpty() && TrimSpaces(utca).isEmpty())
        return {};
    return QStringList{TrimSpaces(irsz), TrimSpaces(varos), TrimSpaces(utca),
                       TrimSpaces(itemText(streetKinds(), jell)), TrimSpaces(hazsz)}
        .join(kBlank);
}

QString programMarks(std::span<const bool> programok)
{
    QString marks;
    for (int i = 0; i < 5; ++i) {
        const bool set = i < int(programok.size()) && programok[i];
        marks += set ? QChar(kMarkLetters[i]) : kBlank;
        marks += kBlank;
    }
    return marks;
}

QString companyLine(const QString& cegnev, const QString& address, const QString& adoszam,
                    qint32 allapot, std::span<const bool> programok, qint64 recordNumber)
{
    QString line;
    line.reserve(140);
    line += kBlank;
    line += TrimLeftFit(cegnev, kNameWidth);
    line += kBlank;
    line += TrimLeftFit(address, kAddressWidth);
    line += kBlank;
    line += TrimLeftFit(adoszam, kTaxWidth);
    line += kBlank;
    line += PadRight(itemText(companyStates(), allapot), kStateWidth);
    line += kBlank;
    line += PadRight(programMarks(programok), kMarksWidth);
    line += kBlank;
    line += QStringLiteral("     [") + QString::number(recordNumber) + QLatin1Char(']');
    return line;
}

SplitAddress splitAddress(const QString& address)
{
    SplitAddress out;
    if (!IsNumeric(address.left(4))) {
        out.varos = address.left(kTownWidth);
        return out;
    }
    QString irsz = address.left(4);
    QString rest = address.mid(5);
    qsizetype i = 0;
    while (i < rest.size() && i < kTownWidth && rest.at(i) != kBlank
           && rest.at(i) != QLatin1Char(','))
        ++i;
    QString varos = rest.left(i);
    rest = rest.mid(i);
    if (!rest.isEmpty() && (rest.at(0) == kBlank || rest.at(0) == QLatin1Char(',')))
        rest.remove(0, 1);
    out.irsz = TrimLeftFit(irsz, kPostcodeWidth);
    out.varos = TrimLeftFit(varos, kTownWidth);
    out.utca = TrimLeftFit(rest, kStreetWidth);
    return out;
}

} // namespace vx::assistant
