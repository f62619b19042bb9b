/*
 * Keeps fixed lists of per-company file names for each sibling program, one static array per
 * program edition or storage level, and hands each out through an accessor that returns a span
 * over it. The arrays sit in an anonymous namespace, so the accessors are the only way to reach
 * them. No accessor takes arguments or keeps state, and each call to the same accessor gives a
 * view of the same array. Deciding whether a name is a year prefix or a fixed file is left to the
 * caller, by the rule in the header.
 */
#include "tools/officegen/SiblingTables.h"

namespace vx::officetables {

namespace {

// Names keep their exact letter case. A bare name such as AUTO is a year prefix under the header
// rule, so for 2001 it would stand for AUTO2001.DTA, while ALEGYSEG.DTA is used exactly as
// written.
constexpr const char16_t* kLedra2001[] = {
    u"AFAC",         u"ALEGYSEG.DTA", u"ATUTALAS.DTA", u"AUTO",         u"BACK",
    u"CONF",         u"DEU",          u"DEVA",         u"ENG",          u"ERTEKCSK.DTA",
    u"KIEGLIST.DTA", u"KMCFILE.DTA",  u"KONY",         u"NYIT",         u"PENZ",
    u"PGA",          u"PGT",          u"SZAL",         u"SZFELDOL.DTA", u"SZIGNYOM.DTA",
    u"TARGYI.DTA",   u"TARGYVER.DTA", u"TORL",         u"TUK",          u"VERZ",
    u"VEVO"};

// BJSZ and KISZ come after VEVO, so the entries are not kept sorted; a lookup in this or any other
// table here has to scan rather than binary search.
constexpr const char16_t* kSolva2001[] = {
    u"ATUTALAS.DTA", u"BLIS",         u"BSLA",         u"CONF",        u"ERTEKCSK.DTA",
    u"FSZL",         u"GAZDESEM.DTA", u"GAZDPENZ.DTA", u"KMCFILE.DTA", u"KNYV",
    u"KONY",         u"KSLA",         u"PENZ",         u"PLIS",        u"SZAL",
    u"SZIGNYOM.DTA", u"TARGYI.DTA",   u"TARGYVER.DTA", u"VERZ",        u"VEVO",
    u"BJSZ",         u"KISZ"};

// Every entry here lacks an extension, so under the header rule each one is a year prefix and this
// table yields no fixed files.
constexpr const char16_t* kDosPayroll[] = {u"BALP", u"BCON", u"BERA", u"BERC", u"BERD", u"BERN",
                                           u"BERT", u"BNYA", u"BVER", u"DOLG", u"EHOK"};

// The order is not alphabetical: KVAN follows DOHCON, and PENZLIST follows PLIS. Names longer than
// four letters that have no dot, such as TetelKontBeall, XE20BACK or XMLauto, still count as year
// prefixes, because only the presence of an extension decides. Mixed case, as in PHFfile.DTA, is
// kept as stored.
constexpr const char16_t* kLedraWin[] = {u"ACNF",
                                         u"ACON",
                                         u"AFAC",
                                         u"AUTO",
                                         u"BACK",
                                         u"BCNF",
                                         u"BETR",
                                         u"BTRU",
                                         u"CONF",
                                         u"CXLS",
                                         u"DARF",
                                         u"DEU",
                                         u"DEVC",
                                         u"DOHCON",
                                         u"KVAN",
                                         u"ECSS",
                                         u"ECST",
                                         u"EKON",
                                         u"ENG",
                                         u"ERTEKCSK.DTA",
                                         u"ERT_TOR.DTA",
                                         u"KIEGLIST.DTA",
                                         u"KISZ",
                                         u"KLIC",
                                         u"KONY",
                                         u"KOSZ",
                                         u"KOVC",
                                         u"KTAB",
                                         u"KTOR",
                                         u"KTRU",
                                         u"MERLEGAL.DTA",
                                         u"MERLISTA.DTA",
                                         u"MFLISTA.DTA",
                                         u"MSZAMOK.DTA",
                                         u"MSZM",
                                         u"NYIT",
                                         u"NYTO",
                                         u"PENZ",
                                         u"PGA",
                                         u"PGT",
                                         u"PLIS",
                                         u"PENZLIST",
                                         u"PHFfile.DTA",
                                         u"PKON",
                                         u"RAKT",
                                         u"RAKTTORL",
                                         u"RBIZ",
                                         u"SZAL",
                                         u"SZBU",
                                         u"SZIGNAPL.DTA",
                                         u"SZIGNYOM.DTA",
                                         u"SZIGTORL.DTA",
                                         u"SZKI",
                                         u"SZKU",
                                         u"SZTR",
                                         u"TAOERTCS.DTA",
                                         u"TAO_TOR.DTA",
                                         u"TARG",
                                         u"TARGYI.DTA",
                                         u"TetelKontBeall",
                                         u"TetelKontBeall3s",
                                         u"THELYEK",
                                         u"THNAPLO",
                                         u"TLIS",
                                         u"TLTR",
                                         u"TSZC",
                                         u"ToroltTEEsz",
                                         u"ToroltTEEtao",
                                         u"TUK",
                                         u"UAFC",
                                         u"VERZ",
                                         u"VETR",
                                         u"VEVO",
                                         u"XE8BACK",
                                         u"XE8EKON",
                                         u"XE8KONY",
                                         u"XE8KTOR",
                                         u"XE8SZAL",
                                         u"XE8SZBT",
                                         u"XE8SZBU",
                                         u"XE8SZKT",
                                         u"XE8SZKU",
                                         u"XE8SZTR",
                                         u"XE8VETR",
                                         u"XE8VEVO",
                                         u"XE20BACK",
                                         u"XE20EKON",
                                         u"XE20KONY",
                                         u"XE20KTOR",
                                         u"XMLauto",
                                         u"XMLautoS",
                                         u"XMLmunka3s",
                                         u"XMLmunka3v",
                                         u"XMLtetelmunka3s",
                                         u"XMLtetelmunka3v"};

// Entries ending in .OLD, or in lowercase .dta like szorzok.dta, are fixed files like any other
// name with an extension. Names such as V2_000 and VG_000 have no dot, so they fall under the
// year-prefix rule.
constexpr const char16_t* kTallix[] = {
    u"AFAC",         u"AJAN_SOR.DTA", u"AJANOLD.DTA",  u"AJANKOLD.DTA", u"AJANKIEG.DTA",
    u"AJANLAT.DTA",  u"AK2FILE.DTA",  u"AK2OLD.DTA",   u"ANYKCONF",     u"ARKF",
    u"AUTK",         u"AUTO",         u"AUTOKART.DTA", u"BACK",         u"BANKOK.DTA",
    u"BCNF",         u"BEREKART.DTA", u"BEREND.DTA",   u"BERSZERV.DTA", u"BESZJUT.DTA",
    u"BJSZ",         u"BEJL",         u"BSZSOROK.DTA", u"C2NF",         u"CONF",
    u"DARF",         u"DEVA",         u"DEVC",         u"FIFO",         u"FVRMUNKA.DTA",
    u"FVJ",          u"GYAUTOK.DTA",  u"GYFSOROK.DTA", u"EANPREF.DTA",  u"GYFUVAR.DTA",
    u"GYFUSOR.DTA",  u"GYSZ",         u"JGYC",         u"JGYS",         u"JGYZ",
    u"KALKKIEG.DTA", u"KALKOLD.DTA",  u"KALKULAC.DTA", u"KCNF",         u"KESKAMAT.DTA",
    u"kezdosza.DTA", u"KALK_SOR.DTA", u"KALK_SOR.OLD", u"KALKULAC.OLD", u"KIE",
    u"KIEM",         u"KIEMTORL.OLD", u"KIEU",         u"KLIC",         u"KLKKOLD.DTA",
    u"KMCF",         u"KMCFILE.DTA",  u"LELT",         u"MEGRENDS.DTA", u"MEGRENDV.DTA",
    u"MEGRSORS.DTA", u"MEGRSORV.DTA", u"MEGRSLS.DTA",  u"MEGRSLV.DTA",  u"MEGRSOLD.DTA",
    u"MEGRVOLD.DTA", u"MLAPOLD.DTA",  u"MLPKOLD.DTA",  u"MSLSOLD.DTA",  u"MSLK1.DTA",
    u"MSLK2.DTA",    u"MSLK3.DTA",    u"MSLK4.DTA",    u"MSLK5.DTA",    u"MSLK6.DTA",
    u"MSLVOLD.DTA",  u"MSORSOLD.DTA", u"MSORVOLD.DTA", u"MUNKLAPK.DTA", u"MUNK_SOR.DTA",
    u"MUNKALAP.DTA", u"NCNF",         u"ORA",          u"ORAT",         u"OSZK",
    u"PCNF",         u"PDALIST.DTA",  u"PENZ",         u"PKNT",         u"PLIS",
    u"PROJ",         u"PRR",          u"PT",           u"PTR",          u"RAKT",
    u"RBAR",         u"RBIZ",         u"RCSA",         u"RCSF",         u"RECF",
    u"RINAKTIV.DTA", u"RMRD",         u"RRLISTAK.DTA", u"RRLELEM.DTA",  u"SMLAPOK.DTA",
    u"SMSOROK.DTA",  u"SRENKIEG.DTA", u"SZAL",         u"SZCF",         u"SZL",
    u"BIZL",         u"BIZD",         u"SZLS",         u"BIZS",         u"SZOL",
    u"SZUJ",         u"szorzok.dta",  u"TARALIST.DTA", u"TDIJ",         u"TDRK",
    u"TFXO",         u"MEGRENDS.OLD", u"MEGRENDV.OLD", u"MEGRSORS.OLD", u"MEGRSORV.OLD",
    u"MUNK_SOR.OLD", u"MUNKALAP.OLD", u"UAJANSOR.DTA", u"UASOROLD.DTA", u"UKALKSOR.DTA",
    u"UKSOROLD.DTA", u"UMSOROLD.DTA", u"UMUNKSOR.DTA", u"VEVO",         u"V2_000",
    u"VXE6_000",     u"VG_000",       u"VAT",          u"VCSP",         u"VCST",
    u"VEVA",         u"VEVK",         u"VKED",         u"VRENKIEG.DTA", u"VTAM",
    u"WFEJ",         u"WINC",         u"WSSR",         u"WSFJ",         u"XE6BEJL",
    u"XE6BIZL",      u"XE6BIZS"};

// This table shares KONT, MSZAMOK.DTA, TARTKM.DTA, TARTKOT.DTA and UTAL with kPayrixYear, and
// BERD, BERJ, HMID and MSZH with kPayrixMonthly. The tables are independent, so a caller that
// combines them meets these names more than once.
constexpr const char16_t* kPayrixUndated[] = {
    u"BERD",        u"BERJ",        u"BERT", u"BKV_", u"BOSS", u"CONF", u"CSPKOD.DTA",
    u"DBAN",        u"DLG",         u"DNYA", u"DNYK", u"DNYO", u"FXOM", u"DTR",
    u"HMID",        u"JTAB",        u"KCNF", u"KONT", u"MIDO", u"MNYK", u"MNYL",
    u"MNYT",        u"MSZAMOK.DTA", u"MSZH", u"OEPL", u"ONPL", u"SZAB", u"TARTKM.DTA",
    u"TARTKOT.DTA", u"TBJV",        u"TRZS", u"UTAL", u"VERS", u"VERZ", u"KMCFILE.DTA"};

// ADATLAP and TKBA carry the member's year, which is the year of the folder.
constexpr const char16_t* kPayrixYear[] = {u"ABEVCONF.DTA",
                                           u"AEVNYITO.DTA",
                                           u"AEVTOROLTNYITO.DTA",
                                           u"ADATVER.DTA",
                                           u"BADATLAP.DTA",
                                           u"ADATLAP",
                                           u"BERTABLA.DTA",
                                           u"BERTILTO.DTA",
                                           u"CAFBANK.DTA",
                                           u"CONFIG.DTA",
                                           u"CSALSZAB.DTA",
                                           u"DOLGADAT.DTA",
                                           u"DOLGBANK.DTA",
                                           u"DOLGEGP.DTA",
                                           u"DOLGNYP.DTA",
                                           u"DOLGOZOK.DTA",
                                           u"DOLGSZAB.DTA",
                                           u"DVER",
                                           u"JCIDEGEN.DTA",
                                           u"JLST.DTA",
                                           u"JOGVISZ.DTA",
                                           u"JOGVMUNK.DTA",
                                           u"JVBK.DTA",
                                           u"JVJAV01.DTA",
                                           u"JVMBK.DTA",
                                           u"KONT",
                                           u"MSZAMOK.DTA",
                                           u"NYCONF.DTA",
                                           u"SSZCONF.DTA",
                                           u"TARTKM.DTA",
                                           u"TARTKOT.DTA",
                                           u"HETIBER.DTA",
                                           u"UTAL",
                                           u"TOBBESFOGL.DTA",
                                           u"TOBBESFOGLTORL.DTA",
                                           u"TOBBESFOGL_DOLG.DTA",
                                           u"TOBBESFOGL_DOLGTORL.DTA",
                                           u"TORLDOLG.DTA",
                                           u"TORLJOGV.DTA"};

// TOBBESFOGL.DTA, TOBBESFOGL_DOLG.DTA and TOBBESFOGL_DOLGTORL.DTA also appear in kPayrixYear.
// Nothing removes that overlap, so the same name is listed both at company level and in the year
// sub-folder.
constexpr const char16_t* kPayrixCompany[] = {u"TARTASIKOT.DTA",
                                              u"TARTKOTBONTAS.DTA",
                                              u"TARTKOTBONTAS2.DTA",
                                              u"TARTKOTMOZG.DTA",
                                              u"TKBA",
                                              u"TOROLTTARTASIKOT.DTA",
                                              u"TOBBESFOGL.DTA",
                                              u"TOBBESFOGL_DOLG.DTA",
                                              u"TOBBESFOGL_DOLGTORL.DTA"};

// This table is handed out by payrixMonthlyPrefixes rather than by a Files accessor. Every entry
// is a bare four-letter name, and how a month is attached to it is decided by the caller, not
// here.
constexpr const char16_t* kPayrixMonthly[] = {u"BERD", u"BERJ", u"HMID", u"MSZH", u"TBRD", u"TBRJ"};

// Lowercase entries such as eteljkonv and nfny are kept as written. TENYAFA.OK has an extension,
// so it is a fixed file, while XE8KONY and its neighbours have no dot and are year prefixes.
constexpr const char16_t* kSolvaWin[] = {
    u"AFAC",    u"ACON",         u"BACK",         u"BJSZ",         u"BLIS",      u"CONF",
    u"DARF",    u"DEVC",         u"EFSZ",         u"ERTEKCSK.DTA", u"eteljkonv", u"GAZD",
    u"KISZ",    u"KONY",         u"KOVC",         u"KTOR",         u"MUSZ",      u"NCNF",
    u"PGA",     u"PGT",          u"PLIS",         u"STELJJAV",     u"STELJKONV", u"STOR",
    u"SZAL",    u"SZIGNYOM.DTA", u"TAOERTCS.DTA", u"TARGYI.DTA",   u"VERZ",      u"VEVO",
    u"VTOR",    u"ZAR",          u"nfny",         u"TENYAFA.OK",   u"XE8KONY",   u"XE8KTOR",
    u"XE8BACK", u"XE8KISZ",      u"XE8BJSZ"};

} // namespace

// Each accessor converts its array to a dynamic-extent span whose length comes from the array's
// declared size, so adding or removing a name needs no change here. The arrays have static
// storage, so the returned span never outlives its data.
Names ledra2001Files()
{
    return kLedra2001;
}
Names solva2001Files()
{
    return kSolva2001;
}
Names dosPayrollFiles()
{
    return kDosPayroll;
}
Names ledraWinFiles()
{
    return kLedraWin;
}
Names tallixFiles()
{
    return kTallix;
}
Names payrixUndatedFiles()
{
    return kPayrixUndated;
}
Names payrixYearFiles()
{
    return kPayrixYear;
}
Names payrixCompanyFiles()
{
    return kPayrixCompany;
}
// This list is named for prefixes, yet it has the same Names type as the others, so only the
// header's extension rule tells its entries apart.
Names payrixMonthlyPrefixes()
{
    return kPayrixMonthly;
}
Names solvaWinFiles()
{
    return kSolvaWin;
}

} // namespace vx::officetables
