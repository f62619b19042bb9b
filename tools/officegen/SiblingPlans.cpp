/*
 * Lays out each sibling's company folders and files year by year, named as that sibling names
 * them. Each planner picks its companies and asks yearState for every company-year. It adds the
 * marker file only in marked years, offers the recipe files through addMaybe, and writes small
 * fixed index files whose numbered records name further data files. It then writes the company
 * list with the record size of that list's layout and registers the slot with each company's
 * years. All draws come from m_rng in the order of these calls, so reordering any of them changes
 * the office a seed gives.
 */
#include "tools/officegen/OfficePlan.h"

#include "common/CodePage.h"
#include "common/RecordFile.h"
#include "tools/officegen/SiblingTables.h"

#include <algorithm>

// The folders and files of each sibling's companies, year by year, named as
// the siblings name them.
namespace vx {

void OfficePlan::planDos(const Folder& work, Row row)
{
    // Both DOS siblings share this plan and differ only in their file table, list record size (248
    // or 249) and slot (1 or 2). Companies use DOS folder names only, and the list stores
    // DOS-encoded names.
    const bool ledra = row == Row::Ledra2001;
    const auto books = ledra ? officetables::ledra2001Files() : officetables::solva2001Files();
    const int first = m_options.firstYear;
    const int last = m_options.lastYear;
    const QList<Company> companies = pickCompanies(row, true);
    YearStates states(companies.size());
    for (qsizetype i = 0; i < companies.size(); ++i) {
        const Folder cf = work.sub(companies.at(i).listFolder, companies.at(i).hostFolder);
        addFolder(cf);
        for (int y = first; y <= last; ++y) {
            const YearState s = yearState(int(i), int(companies.size()), y, first, last);
            states[i].insert(y, s);
            if (s == YearState::None)
                continue;
            // Years without data get no files at all. Unmarked years get the same optional files
            // as marked ones but no VERZ marker, which is why the table loop skips VERZ.
            if (s == YearState::Marked)
                addData(cf, yearName(QStringLiteral("VERZ"), y), 1);
            for (const char16_t* e : books)
                if (!isEntry(e, u"VERZ"))
                    addMaybe(cf, expand(e, y), 1);
            for (const char16_t* e : officetables::dosPayrollFiles())
                addMaybe(cf, expand(e, y), 1);
        }
    }
    const QString list = QStringLiteral("CEGEK.DTA");
    addList(work, list, ledra ? 248 : 249, companies, true);
    registerSlot(ledra ? 1 : 2, work, list, companies, states, first, last);
}

// LedraWIN marks a year with CONF and lists its companies in a 248-byte CEGEK.DTA for slot 4. The
// names are DOS-encoded even though folders may be accented.
void OfficePlan::planLedraWin(const Folder& work)
{
    const int first = m_options.firstYear;
    const int last = m_options.lastYear;
    const QList<Company> companies = pickCompanies(Row::LedraWin, false);
    YearStates states(companies.size());
    for (qsizetype i = 0; i < companies.size(); ++i) {
        const Folder cf = work.sub(companies.at(i).listFolder, companies.at(i).hostFolder);
        addFolder(cf);
        for (int y = first; y <= last; ++y) {
            const YearState s = yearState(int(i), int(companies.size()), y, first, last);
            states[i].insert(y, s);
            if (s == YearState::None)
                continue;
            if (s == YearState::Marked)
                addData(cf, yearName(QStringLiteral("CONF"), y), 1);
            // yearState always marks company 0's last year, so this forced other-case ACNF file is
            // always planned. The manifest then has an other-case file even with otherCasePercent
            // at 0.
            if (i == 0 && y == last)
                addData(cf, yearName(QStringLiteral("ACNF"), y), 1, true);
            // CONF is the marker and PENZLIST is written below as a fixed file, so both stay out
            // of the table loop.
            for (const char16_t* e : officetables::ledraWinFiles())
                if (!isEntry(e, u"CONF") && !isEntry(e, u"PENZLIST"))
                    addMaybe(cf, expand(e, y), 1);
            // The yearly text file weighs 0.2, so it gets a small share of a byte target.
            addMaybe(cf, QStringLiteral("PLellOK") + QString::number(y) + QStringLiteral(".txt"),
                     0.2);
            // In 15 of 100 company-years no PENZLIST is written; the continue skips only what
            // follows in this year.
            if (!m_rng.percent(85))
                continue;
            // PENZLIST holds up to 6 numbers, one per 120-byte record, and each names three
            // optional files. Entry 7 in 2020 gives DP072020.DTA, XE20DP072020.DTA and
            // DC072020.DTA. A number entered twice names the same files, which claim keeps only
            // once.
            const QList<qint32> entries = entryNumbers(6, 120);
            addFixed(cf, yearName(QStringLiteral("PENZLIST"), y), int32Records(entries, 120));
            for (qint32 n : entries) {
                const QString tail = padded(n, 2) + QString::number(y) + QStringLiteral(".DTA");
                addMaybe(cf, QStringLiteral("DP") + tail, 2);
                addMaybe(cf, QStringLiteral("XE20DP") + tail, 2);
                addMaybe(cf, QStringLiteral("DC") + tail, 2);
            }
        }
    }
    const QString list = QStringLiteral("CEGEK.DTA");
    addList(work, list, 248, companies, true);
    registerSlot(4, work, list, companies, states, first, last);
}

void OfficePlan::planTallix(const Folder& work)
{
    const int last = m_options.lastYear;
    // TallixWIN has two editions. The XE6 list (slot 3) runs from xeFirst, at least 2016, to
    // lastYear. The old CEGLIST (slot 5) runs from oldFirst to at most 2015. With firstYear 2016
    // and legacyYears 2, the old years are 2014 and 2015.
    const int xeFirst = std::max(m_options.firstYear, 2016);
    const int oldFirst =
        m_options.firstYear <= 2015 ? m_options.firstYear : 2016 - m_options.legacyYears;
    const int oldLast = std::min(last, 2015);
    const QList<Company> companies = pickCompanies(Row::TallixWin, false);
    // The old edition holds all companies but the last, and at least one. With 3 companies, the
    // first two have old years and the third starts at xeFirst.
    const QList<Company> oldCompanies =
        companies.mid(0, std::max<qsizetype>(1, companies.size() - 1));
    static const char16_t* const codes[] = {u"KP", u"KOZPONT", u"KOZ2", u"BOLT", u"M1", u"RAKTAR1"};

    YearStates states(companies.size());
    for (qsizetype i = 0; i < companies.size(); ++i) {
        const Folder cf = work.sub(companies.at(i).listFolder, companies.at(i).hostFolder);
        addFolder(cf);
        const bool old = i < oldCompanies.size();
        for (int y = old ? oldFirst : xeFirst; y <= last; ++y) {
            const bool oldYear = y <= 2015;
            if (oldYear && y > oldLast)
                continue;
            // Each edition draws its year state against its own company count and year range, so
            // the forced marked and unmarked company-years exist in both. One states table holds
            // the years of both editions, and registerSlot splits them by range.
            const YearState s =
                oldYear ? yearState(int(i), int(oldCompanies.size()), y, oldFirst, oldLast)
                        : yearState(int(i), int(companies.size()), y, xeFirst, last);
            states[i].insert(y, s);
            if (s == YearState::None)
                continue;
            if (s == YearState::Marked)
                addData(cf, yearName(QStringLiteral("CONF"), y), 1);
            // CONF is the marker, while RAKT, PT and PLIS are written below as fixed lists.
            for (const char16_t* e : officetables::tallixFiles())
                if (!isEntry(e, u"CONF") && !isEntry(e, u"RAKT") && !isEntry(e, u"PT") &&
                    !isEntry(e, u"PLIS"))
                    addMaybe(cf, expand(e, y), 1);
            // RHT01 to RHT20 carry no year, so only the first year that draws a name creates it.
            // Later draws of that name are refused by claim but still consume the generator.
            for (int n = 1; n <= 20; ++n)
                addMaybe(cf, QStringLiteral("RHT") + padded(n, 2) + QStringLiteral(".DTA"), 0.5);
            const QString ys = QString::number(y);

            // The RAKT list names 0 to 3 codes taken in a run from a random start, wrapping round:
            // start 5 with count 3 gives RAKTAR1, KP, KOZPONT. Each code is a 36-byte record with
            // the code as short text at offset 0, and it names the year's R, A, K and L files.
            // With count 0, an empty RAKT file is still written.
            if (m_rng.percent(85)) {
                QByteArray list;
                const int count = m_rng.below(4);
                const int start = m_rng.below(6);
                for (int k = 0; k < count; ++k) {
                    const QString w = QString::fromUtf16(codes[(start + k) % 6]);
                    QByteArray rec(36, '\0');
                    record::putShortText(rec, 0, 35, w.toLatin1());
                    list += rec;
                    addMaybe(cf, QStringLiteral("R") + ys + w + QStringLiteral(".DTA"), 1);
                    // The rny name has no year and only the code's first three letters, so KOZPONT
                    // and KOZ2 both ask for rnyKOZ.DTA, and it is kept once.
                    addMaybe(cf, QStringLiteral("rny") + w.left(3) + QStringLiteral(".DTA"), 1);
                    addMaybe(cf, QStringLiteral("A") + ys + w + QStringLiteral(".DTA"), 1);
                    addMaybe(cf, QStringLiteral("K") + ys + w + QStringLiteral(".DTA"), 1);
                    addMaybe(cf, QStringLiteral("L") + ys + w + QStringLiteral(".DTA"), 1);
                }
                addFixed(cf, yearName(QStringLiteral("RAKT"), y), list);
            }
            if (m_rng.percent(80)) {
                // PT holds up to 5 numbers in 48-byte records, and each names five files: 42 in
                // 2020 gives A0422020.DTA through V2_0422020.DTA.
                const QList<qint32> entries = entryNumbers(5, 1000);
                addFixed(cf, yearName(QStringLiteral("PT"), y), int32Records(entries, 48));
                for (qint32 n : entries) {
                    const QString tail = padded(n, 3) + ys + QStringLiteral(".DTA");
                    for (const char* p : {"A", "V", "K", "T", "V2_"})
                        addMaybe(cf, QLatin1String(p) + tail, 2);
                }
            }
            // PLIS holds 0 to 4 invoices in 152-byte records. The SZLA name is short text at
            // offset 78 and the item file name is at offset 99.
            if (m_rng.percent(80)) {
                QByteArray list;
                const int count = m_rng.below(5);
                for (int k = 1; k <= count; ++k) {
                    const QString nnn = padded(k, 3);
                    const QString f1 = QStringLiteral("SZLA") + ys + QLatin1Char('_') + nnn +
                                       QStringLiteral(".DTA");
                    // Some names are longer than the 20 characters the recipe keeps.
                    const QString f2 = k == 4 ? QStringLiteral("SZAMLATETEL_") + ys +
                                                    QLatin1Char('_') + nnn + QStringLiteral(".DTA")
                                              : QStringLiteral("SZLT") + ys + QLatin1Char('_') +
                                                    nnn + QStringLiteral(".DTA");
                    QByteArray rec(152, '\0');
                    record::putShortText(rec, 78, 20, f1.toLatin1());
                    record::putShortText(rec, 99, 52, f2.toLatin1());
                    list += rec;
                    addMaybe(cf, f1, 2);
                    // Only the first 20 characters of the item name become a file. For the fourth
                    // invoice in 2020, the record holds SZAMLATETEL_2020_004.DTA, but the planned
                    // file is SZAMLATETEL_2020_004.
                    addMaybe(cf, f2.left(20), 2);
                }
                addFixed(cf, yearName(QStringLiteral("PLIS"), y), list);
            }
        }
    }
    // The new list gets every company and the old list only oldCompanies, both with DOS-encoded
    // names.
    addList(work, QStringLiteral("XE6_CEGEK.DTA"), 976, companies, true);
    registerSlot(3, work, QStringLiteral("XE6_CEGEK.DTA"), companies, states, xeFirst, last);
    addList(work, QStringLiteral("CEGLIST.DTA"), 652, oldCompanies, true);
    registerSlot(5, work, QStringLiteral("CEGLIST.DTA"), oldCompanies, states, oldFirst, oldLast);
}

void OfficePlan::planRovana(const Folder& work)
{
    const int first = m_options.firstYear;
    const int last = m_options.lastYear;
    const QList<Company> companies = pickCompanies(Row::RovanaWin, false);
    YearStates states(companies.size());
    for (qsizetype i = 0; i < companies.size(); ++i) {
        const Folder cf = work.sub(companies.at(i).listFolder, companies.at(i).hostFolder);
        addFolder(cf);
        for (int y = first; y <= last; ++y) {
            const YearState s = yearState(int(i), int(companies.size()), y, first, last);
            states[i].insert(y, s);
            if (s == YearState::None)
                continue;
            // KMCfile.DTA has no year, so claim keeps only the first one drawn.
            addMaybe(cf, QStringLiteral("KMCfile.DTA"), 1);
            addMaybe(cf, yearName(QStringLiteral("PART"), y), 1);
            // The route list is also the year's marker.
            const QList<qint32> entries = entryNumbers(5, 1200);
            // Route numbers are drawn in every year with data, but AUTO is written only in marked
            // years. Unmarked years therefore still get route files such as 2020M007.DTA, without
            // their list.
            if (s == YearState::Marked)
                addFixed(cf, yearName(QStringLiteral("AUTO"), y), int32Records(entries, 248));
            for (qint32 n : entries)
                addMaybe(cf,
                         QString::number(y) + QLatin1Char('M') + padded(n, 3) +
                             QStringLiteral(".DTA"),
                         1);
        }
    }
    const QString list = QStringLiteral("UJCEGEK.DTA");
    addList(work, list, 380, companies, true);
    registerSlot(6, work, list, companies, states, first, last);
}

void OfficePlan::planPayrix(const Folder& work)
{
    const QList<Company> companies = pickCompanies(Row::PayrixWin, false);
    YearStates states(companies.size());

    // The undated edition covers 2005 to 2010 whatever firstYear and lastYear say. It holds all
    // companies but the last, at least one, and registers slot 7 with CEGEK.DTA.
    if (m_options.payrixUndated) {
        const QList<Company> old = companies.mid(0, std::max<qsizetype>(1, companies.size() - 1));
        for (qsizetype i = 0; i < old.size(); ++i) {
            const Folder cf = work.sub(old.at(i).listFolder, old.at(i).hostFolder);
            addFolder(cf);
            for (int y = 2005; y <= 2010; ++y) {
                const YearState s = yearState(int(i), int(old.size()), y, 2005, 2010);
                states[i].insert(y, s);
                if (s == YearState::None)
                    continue;
                if (s == YearState::Marked)
                    addData(cf, yearName(QStringLiteral("VERZ"), y), 1);
                for (const char16_t* e : officetables::payrixUndatedFiles())
                    if (!isEntry(e, u"VERZ"))
                        addMaybe(cf, expand(e, y), 1);
            }
        }
        addList(work, QStringLiteral("CEGEK.DTA"), 248, old, true);
        registerSlot(7, work, QStringLiteral("CEGEK.DTA"), old, states, 2005, 2010);
    }

    // The dated edition starts no earlier than 2011. everyYear makes yearState mark one company in
    // every year, since each year is a list slot of its own.
    const int first = std::max(m_options.firstYear, 2011);
    const int last = m_options.lastYear;
    for (qsizetype i = 0; i < companies.size(); ++i) {
        const Folder cf = work.sub(companies.at(i).listFolder, companies.at(i).hostFolder);
        addFolder(cf);
        for (int y = first; y <= last; ++y) {
            const YearState s = yearState(int(i), int(companies.size()), y, first, last, true);
            states[i].insert(y, s);
            if (s == YearState::None)
                continue;
            // Year data lives in a subfolder named by the year, with JOGC as the marker there;
            // company-wide files stay in the company folder.
            const Folder yf = cf.sub(QString::number(y));
            addFolder(yf);
            if (s == YearState::Marked)
                addData(yf, yearName(QStringLiteral("JOGC"), y), 1);
            for (const char16_t* e : officetables::payrixYearFiles())
                addMaybe(yf, expand(e, y), 1);
            // Each month has a 75 in 100 chance to get the monthly files, named as the prefix plus
            // the two-digit month, ending in 03.DTA for March.
            for (int m = 1; m <= 12; ++m) {
                if (!m_rng.percent(75))
                    continue;
                for (const char16_t* e : officetables::payrixMonthlyPrefixes())
                    addMaybe(yf, QString::fromUtf16(e) + padded(m, 2) + QStringLiteral(".DTA"), 2);
            }
            // Entries with a dot carry no year, so each is claimed once per company folder.
            for (const char16_t* e : officetables::payrixCompanyFiles())
                addMaybe(cf, expand(e, y), 1);
        }
    }
    // One list per year; 2011 to 2013 share theirs.
    for (int y = first; y <= last; ++y) {
        // 2011 to 2013 share PXW_CEGEK.DTA, which is written once because claim drops the repeats.
        // 2014 to 2019 use one digit (PXW4_CEGEK.DTA for 2014), and 2020 onwards use two
        // (PXW20_CEGEK.DTA).
        QString list;
        if (y <= 2013)
            list = QStringLiteral("PXW_CEGEK.DTA");
        else if (y <= 2019)
            list = QStringLiteral("PXW%1_CEGEK.DTA").arg(y % 10);
        else
            list = QStringLiteral("PXW%1_CEGEK.DTA").arg(y % 100);
        // Payroll lists store names in CP-1250 rather than as DOS bytes, in 235-byte records.
        addList(work, list, 235, companies, false);
    }
    // Slot 8 is for 2011, then slots 12 to 25 are for 2012 to 2025; no slot is registered for
    // other years. When the range touches 2011 to 2013, all three shared slots are registered,
    // each with only its own year's states. A slot whose year lies outside the range then lists
    // the companies with no years.
    for (int y = 2011; y <= 2025; ++y) {
        const int slot = y == 2011 ? 8 : y - 2000;
        const bool shared = y <= 2013 && first <= 2013 && last >= 2011;
        if ((y >= first && y <= last) || shared) {
            const SlotInfo* info = slotInfo(slot);
            registerSlot(slot, work, QString::fromUtf16(info->listFile), companies, states, y, y);
        }
    }
}

// The SolvaWIN list for slot 9 uses 339-byte records with CP-1250 names, and its companies may use
// accented folders.
void OfficePlan::planSolvaWin(const Folder& work)
{
    const int first = m_options.firstYear;
    const int last = m_options.lastYear;
    const QList<Company> companies = pickCompanies(Row::SolvaWin, false);
    YearStates states(companies.size());
    for (qsizetype i = 0; i < companies.size(); ++i) {
        const Folder cf = work.sub(companies.at(i).listFolder, companies.at(i).hostFolder);
        addFolder(cf);
        for (int y = first; y <= last; ++y) {
            const YearState s = yearState(int(i), int(companies.size()), y, first, last);
            states[i].insert(y, s);
            if (s == YearState::None)
                continue;
            if (s == YearState::Marked)
                addData(cf, yearName(QStringLiteral("VERZ"), y), 1);
            for (const char16_t* e : officetables::solvaWinFiles())
                if (!isEntry(e, u"VERZ") && !isEntry(e, u"PLIS"))
                    addMaybe(cf, expand(e, y), 1);
            // In 20 of 100 company-years no PLIS is written; the continue skips only the rest of
            // this year.
            if (!m_rng.percent(80))
                continue;
            // PLIS holds up to 4 numbers in 54-byte records, and each names a P file and a C file.
            // Padding never cuts, so 1250 in 2020 gives P12502020.DTA.
            const QList<qint32> entries = entryNumbers(4, 1300);
            addFixed(cf, yearName(QStringLiteral("PLIS"), y), int32Records(entries, 54));
            for (qint32 n : entries) {
                const QString tail = padded(n, 3) + QString::number(y) + QStringLiteral(".DTA");
                addMaybe(cf, QStringLiteral("P") + tail, 1);
                addMaybe(cf, QStringLiteral("C") + tail, 1);
            }
        }
    }
    const QString list = QStringLiteral("CEGEK.DTA");
    addList(work, list, 339, companies, false);
    registerSlot(9, work, list, companies, states, first, last);
}

} // namespace vx
