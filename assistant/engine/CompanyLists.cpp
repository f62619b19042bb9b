/*
 * Holds the fixed choice lists the company data refers to: titles, countries, kinds of public
 * place, company kinds and company states. Each list is turned into a `QStringList` once, on its
 * first use, and the same object is returned on every later call. A stored number is turned into
 * text by position in its list. A stored country is turned back into a position by its first two
 * characters.
 */
#include "assistant/engine/CompanyLists.h"

#include <span>

namespace vx::assistant {

namespace {

const char16_t* const kTitles[] = {
    u"DR.", u"DR.DR.", u"ID.", u"ID.DR.", u"IFJ.", u"IFJ.DR", u"ÖZV.", u"ÖZV.DR", u"PROF.",
    u"DR.PR.", u"PR.DR.",
};

// Ordered by the Hungarian name. A record keeps only the first two characters
// of the chosen entry, so the order also decides which entry a stored value
// comes back as.
const char16_t* const kCountries[] = {
    u"AFG Afganisztán", u"ALB Albánia", u"DZA Algéria", u"USA Amerikai Egyesült Államok",
    u"ASM Amerikai Szamoa", u"AND Andorra", u"AGO Angola", u"AIA Anguilla", u"ATA Antarktisz",
    u"ATG Antigua és Barbuda", u"ARG Argentína", u"ABW Aruba", u"AUS Ausztrália",
    u"AUT Ausztria", u"AZE Azerbajdzsán", u"BHS Bahama-szigetek", u"BHR Bahrein",
    u"BGD Banglades", u"BRB Barbados", u"BEL Belgium", u"BLZ Belize", u"BLR Belorusszia",
    u"BEN Benin", u"BMU Bermuda", u"BTN Bhután", u"BOL Bolívia", u"BIH Bosznia-Hercegovina",
    u"BWA Botswana", u"BVT Bouvet-sziget", u"BRA Brazília", u"IOT Brit Indiai-óceáni Terület",
    u"BRN Brunei", u"BGR Bulgária", u"BFA Burkina Faso", u"BDI Burundi", u"CHL Chile",
    u"CYP Ciprus", u"CCK Cocos (Keeling)-szigetek", u"COM Comore-szigetek",
    u"COK Cook-szigetek", u"CRI Costa Rica", u"TCD Csád", u"CZE Csehország", u"DNK Dánia",
    u"ZAF Dél-afrikai Köztársaság", u"SGS Déli-Georgia és Déli-Sandwich-szigetek",
    u"DMA Dominikai Közösség", u"DOM Dominikai Köztársaság", u"DJI Dzsibuti", u"ECU Ecuador",
    u"GNQ Egyenlítői-Guinea", u"UMI Egyesült Államok Külső Szigetei",
    u"ARE Egyesült Arab Emírségek", u"GBR Egyesült Királyság", u"EGY Egyiptom",
    u"CIV Elefántcsontpart", u"ERI Eritrea", u"MNP Északi-Mariana-szigetek", u"EST Észtország",
    u"ETH Etiópia", u"FLK Falkland-szigetek", u"FRO Feröer", u"FJI Fidzsi-szigetek",
    u"FIN Finnország", u"ATF Francia déli területek", u"GUF Francia Guyana",
    u"PYF Francia Polinézia", u"FRA Franciaország", u"PHL Fülöp-szigetek", u"GAB Gabon",
    u"GMB Gambia", u"GHA Ghána", u"GIB Gibraltár", u"GRC Görögország", u"GRD Grenada",
    u"GRL Grönland", u"GEO Grúzia", u"GLP Guadeloupe", u"GUM Guam", u"GTM Guatemala",
    u"GIN Guinea", u"GNB Guinea-Bissau", u"GUY Guyana", u"HTI Haiti",
    u"HMD Heard-sziget és McDonald-szigetek", u"ANT Holland Antillák", u"NLD Hollandia",
    u"HND Honduras", u"HKG Hongkong", u"HRV Horvátország", u"IND India", u"IDN Indonézia",
    u"IRQ Irak", u"IRN Irán", u"IRL Írország", u"ISM Ismeretlen", u"ISL Izland", u"ISR Izrael",
    u"JAM Jamaica", u"JPN Japán", u"YEM Jemen", u"JEY Jersey", u"JOR Jordánia",
    u"CYM Kajmán-szigetek", u"KHM Kambodzsa", u"CMR Kamerun", u"CAN Kanada",
    u"CXR Karácsony-sziget", u"QAT Katar", u"KAZ Kazahsztán", u"KEN Kenya", u"CHN Kína",
    u"KGZ Kirgizisztán", u"KIR Kiribati", u"COL Kolumbia", u"COG Kongó",
    u"COD Kongói Demokratikus Köztársaság", u"KOR Koreai Köztársaság",
    u"PRK Koreai Népi Demokratikus Köztársaság", u"CAF Közép-afrikai Köztársaság", u"CUB Kuba",
    u"KWT Kuvait", u"LAO Laosz", u"POL Lengyelország", u"LSO Lesotho", u"LVA Lettország",
    u"LBN Libanon", u"LBR Libéria", u"LBY Líbia", u"LIE Liechtenstein", u"LTU Litvánia",
    u"LUX Luxemburg", u"MKD Macedónia", u"MDG Madagaszkár", u"HUN Magyarország", u"MAC Makaó",
    u"MYS Malajzia", u"MWI Malawi", u"MDV Maldív-szigetek", u"MLI Mali", u"MLT Málta",
    u"MAR Marokkó", u"MHL Marshall-szigetek", u"MTQ Martinique", u"MRT Mauritánia",
    u"MUS Mauritius", u"MYT Mayotte", u"MEX Mexikó", u"FSM Mikronézia", u"MDA Moldova",
    u"MCO Monaco", u"MNG Mongólia", u"MSR Montserrat", u"MOZ Mozambik", u"MMR Myanmar",
    u"NAM Namíbia", u"NRU Nauru", u"DEU Németország", u"NPL Nepál", u"NIC Nicaragua",
    u"NER Niger", u"NGA Nigéria", u"NIU Niue", u"NFK Norfolk-sziget", u"NOR Norvégia",
    u"ESH Nyugat-Szahara", u"WSM Nyugat-Szamoa", u"ITA Olaszország", u"OMN Omán",
    u"RUS Oroszország", u"ARM Örményország", u"PAK Pakisztán", u"PLW Palau", u"PSE Palesztina",
    u"PAN Panama", u"PNG Pápua Új-Guinea", u"PRY Paraguay", u"PER Peru",
    u"PCN Pitcairn-szigetek", u"PRT Portugália", u"PRI Puerto Rico", u"REU Réunion",
    u"ROU Románia", u"RWA Ruanda", u"SLB Salamon-szigetek", u"SLV Salvador", u"SMR San Marino",
    u"STP São Tomé és Príncipe", u"SYC Seychelle-szigetek", u"SLE Sierra Leone",
    u"ESP Spanyolország", u"LKA Srí Lanka", u"SUR Suriname", u"CHE Svájc",
    u"SJM Svalbard és Jan Mayen", u"SWE Svédország", u"SAU Szaúd-Arábia", u"SEN Szenegál",
    u"SHN Szent Ilona", u"KNA Szent Kitts és Nevis", u"LCA Szent Lucia",
    u"SPM Szent Pierre és Miquelon", u"VCT Szent Vincent és a Grenadine-szigetek",
    u"SRB Szerbia", u"SGP Szingapúr", u"SYR Szíria", u"SVK Szlovákia", u"SVN Szlovénia",
    u"SOM Szomália", u"SDN Szudán", u"SWZ Szváziföld", u"TJK Tádzsikisztán", u"TWN Tajvan",
    u"TZA Tanzánia", u"THA Thaiföld", u"TLS Timor-Leste", u"TGO Togo", u"TKL Tokelau-szigetek",
    u"TON Tonga", u"TUR Törökország", u"TTO Trinidad és Tobago", u"TUN Tunézia",
    u"TCA Turks- és Caicos-szigetek", u"TUV Tuvalu", u"TKM Türkmenisztán", u"UGA Uganda",
    u"NCL Új-Kaledónia", u"NZL Új-Zéland", u"UKR Ukrajna", u"URY Uruguay", u"UZB Üzbegisztán",
    u"VUT Vanuatu", u"VAT Vatikán", u"VEN Venezuela", u"VNM Vietnám",
    u"VGB Virgin-szigetek (brit)", u"VIR Virgin-szigetek (amerikai)", u"WLF Wallis és Futuna",
    u"ZMB Zambia", u"ZWE Zimbabwe", u"CPV Zöld-foki-szigetek",
};

// The record stores the index into this list: the order is part of the file
// format of "cegadatuj.dta" and of the siblings' settings files.
const char16_t* const kStreetKinds[] = {
    u"Válasszon!", u"köz", u"körút", u"tér", u"utca", u"út", u"útja", u"akna", u"akna_alsó",
    u"postafiók", u"akna_felső", u"alagút", u"alsó-rakpart", u"arborétum", u"autóút",
    u"állat és növénykert", u"állomás", u"árnyék", u"árok", u"átjáró", u"barakképület",
    u"barlang", u"bánya", u"bányatelep", u"bástya", u"bástyája", u"bejáró", u"bekötőút",
    u"csárda", u"csónakházak", u"domb", u"dűlő", u"dűlősor", u"dűlőterület", u"dűlőút",
    u"egyetemváros", u"egyéb", u"elágazás", u"emlékút", u"erdészház", u"erdészlak", u"erdő",
    u"erdősor", u"fasor", u"fasora", u"felső", u"forduló", u"föld", u"főmérnökség", u"főtér",
    u"főút", u"gát", u"gátőrház", u"gátsor", u"gyár", u"gyártelep", u"gyárváros",
    u"gyümölcsös", u"határsor", u"határút", u"ház", u"hegy", u"hegyhát", u"hegyhát dűlő",
    u"hegyhát köz", u"hídfő", u"hrsz.", u"iskola", u"játszótér", u"kapu", u"kastély", u"kert",
    u"kertsor", u"kilátó", u"kioszk", u"kocsiszín", u"kolónia", u"korzó", u"kör", u"körönd",
    u"körtér", u"körvasútsor", u"körzet", u"kultúrpark", u"kunyhó", u"kút", u"kültelek",
    u"külterület", u"lakóház", u"lakónegyed", u"lakópark", u"lakótelep", u"lejáró", u"lejtő",
    u"lépcső", u"liget", u"major", u"malom", u"menedékház", u"mélyút", u"munkásszálló",
    u"műút", u"oldal", u"orom", u"őrház", u"őrházak", u"őrházlak", u"park", u"parkja",
    u"parkoló", u"part", u"pavilon", u"pálya", u"pályaudvar", u"piac", u"pihenő", u"pince",
    u"pincesor", u"puszta", u"rakpart", u"repülőtér", u"rész", u"rét", u"sarok", u"sánc",
    u"sávház", u"sétány", u"sor", u"sora", u"sportpálya", u"sporttelep", u"stadion",
    u"strandfürdő", u"sugárút", u"szállás", u"szállások", u"szer", u"szél", u"sziget",
    u"szivattyútelep", u"szőlő", u"szőlőhegy", u"szőlők", u"tag", u"tanya", u"tanyák",
    u"telep", u"temető", u"tere", u"tető", u"téli kikötő", u"tömb", u"turistaház", u"udvar",
    u"utak", u"utcája", u"útőrház", u"üdülő", u"üdülő-part", u"üdülő-sor", u"üdülő-telep",
    u"vadaskert", u"vadászház", u"vasútállomás", u"vasúti megálló", u"vasúti őrház",
    u"vasútsor", u"vágóhíd", u"vár", u"várköz", u"város", u"vezetőút", u"villasor", u"vízmű",
    u"völgy", u"zsilip", u"zug",
};

const char16_t* const kCompanyKinds[] = {u"társaság", u"egyéni vállalkozó", u"egyéni cég"};
// Index 0 is "aktív" and 1 is "nem aktív"; any other state value gives an empty state cell in the
// company list.
const char16_t* const kCompanyStates[] = {u"aktív", u"nem aktív"};

// Copies each UTF-16 literal into a `QString` in array order, so positions in the result match the
// array.
QStringList toList(std::span<const char16_t* const> items)
{
    QStringList out;
    out.reserve(qsizetype(items.size()));
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

// Each array gives its own instantiation and so its own static list. That list is built on the
// first call and stays valid for the rest of the program.
template <const auto& items>
const QStringList& listOf()
{
    static const QStringList list = toList(items);
    return list;
}

} // namespace

const QStringList& titles() { return listOf<kTitles>(); }
const QStringList& countries() { return listOf<kCountries>(); }
const QStringList& streetKinds() { return listOf<kStreetKinds>(); }
const QStringList& companyKinds() { return listOf<kCompanyKinds>(); }
const QStringList& companyStates() { return listOf<kCompanyStates>(); }

// Negative or too-large indexes give an empty string: a state value of 2 shows as blank.
QString itemText(const QStringList& list, qint32 index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// Returns -1 when nothing matches, as for an empty or one-character value. Otherwise the first
// entry in list order wins: "AR" gives 10, "ARG Argentína", even though "ARE" and "ARM" also start
// with "AR".
int countryIndexOf(const QString& stored)
{
    const QString head = stored.left(2);
    const QStringList& list = countries();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).left(2) == head)
            return i;
    return -1;
}

} // namespace vx::assistant
