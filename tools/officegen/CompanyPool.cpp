/*
 * Hands out client companies from a fixed table of 24 base names. An index wraps around the table,
 * and each round past the first appends its number. This keeps names distinct and keeps the DOS
 * folder within 8 characters and the accented folder within 20.
 */
#include "tools/officegen/CompanyPool.h"

#include <array>

namespace vx {

namespace {

struct Base
{
    const char16_t* name;
    const char16_t* dosFolder;
    const char16_t* accentFolder;
};

constexpr std::array<Base, 24> kBases = {{
    {u"Kovács és Társa Kft.", u"KOVACS", u"Kovács"},
    {u"Szőlőskert Kft.", u"SZOLOS", u"Szőlőskert"},
    {u"Újpesti Építő Zrt.", u"UJPEST", u"Újpesti Építő"},
    {u"Bárány és Fiai Bt.", u"BARANY", u"Bárány"},
    {u"Tűzvédelmi Szerviz Kft.", u"TUZVED", u"Tűzvédelem"},
    {u"Ügyes Kezek Bt.", u"UGYES", u"Ügyes Kezek"},
    {u"Árvíztűrő Tükörfúrógép Kft.", u"ARVIZ", u"Árvíztűrő"},
    {u"Éjjel-Nappal Élelmiszer Bt.", u"EJJEL", u"Éjjel-Nappal"},
    {u"Óbudai Ólomüveg Kft.", u"OBUDAI", u"Óbudai Ólomüveg"},
    {u"Fűtés-Hűtés Szolgáltató Kft.", u"FUTES", u"Fűtés-Hűtés"},
    {u"Gödöllői Gyümölcsös Bt.", u"GODOLLO", u"Gödöllő"},
    {u"Hétvezér Könyvelőiroda Kft.", u"HETVEZER", u"Hétvezér"},
    {u"Zöldövezet Kertépítő Bt.", u"ZOLDOV", u"Zöldövezet"},
    {u"Dunántúli Fuvarozó Kft.", u"DUNANTUL", u"Dunántúl"},
    {u"Nagy és Kiss Ügyvédi Iroda", u"NAGYKISS", u"Nagy és Kiss"},
    {u"Pék Ödön egyéni vállalkozó", u"PEKODON", u"Pék Ödön"},
    {u"Hídfő Csárda Bt.", u"HIDFO", u"Hídfő"},
    {u"Kecskeméti Sütöde Kft.", u"KECSKEM", u"Kecskeméti Sütöde"},
    {u"Mezőgazdász Szövetkezet", u"MEZOGAZD", u"Mezőgazdász"},
    {u"Őrség Turisztika Kft.", u"ORSEG", u"Őrség"},
    {u"Ürömi Üvegház Bt.", u"UROMI", u"Ürömi Üvegház"},
    {u"Szűcs Ékszerész Kft.", u"SZUCS", u"Szűcs Ékszer"},
    {u"Balatoni Hajózási Zrt.", u"BALATON", u"Balaton"},
    {u"Tóth Ügyvitel Bt.", u"TOTH", u"Tóth Ügyvitel"},
}};

} // namespace

int CompanyPool::baseCount()
{
    return int(kBases.size());
}

PoolCompany CompanyPool::company(int i)
{
    // The index modulo the table size picks the base entry.
    const Base& b = kBases.at(std::size_t(i) % kBases.size());
    PoolCompany c{QString::fromUtf16(b.name), QString::fromUtf16(b.dosFolder),
                  QString::fromUtf16(b.accentFolder)};
    // Round 0 covers the first 24 indexes unchanged; round r appends r + 1.
    const int round = i / int(kBases.size());
    if (round > 0) {
        const QString n = QString::number(round + 1);
        c.name += QLatin1Char(' ') + n;
        // The folder names are cut to make room for the number. For index 35 (HETVEZER in round 1)
        // the DOS folder becomes "HETVEZE2", 8 characters, and the accented folder is cut to 18
        // characters plus " 2", 20 in all.
        c.dosFolder = c.dosFolder.left(8 - n.size()) + n;
        c.accentFolder = c.accentFolder.left(19 - n.size()) + QLatin1Char(' ') + n;
    }
    return c;
}

} // namespace vx
