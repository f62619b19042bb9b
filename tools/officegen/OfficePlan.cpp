/*
 * Builds a whole office plan in memory. The constructor walks the installed siblings in a fixed
 * order. planSibling lays out each sibling's install and work folders and hands it to a
 * per-sibling planner, while the helpers here record folders, claim file names, draw year states
 * and build list records. Every choice comes from the one generator m_rng in a fixed sequence, so
 * any added, removed or reordered draw changes everything planned after it. Files are kept as
 * PlannedFile entries and the manifest records what goes where. sizeFiles runs afterwards on its
 * own generator to give the random files their byte counts.
 */
#include "tools/officegen/OfficePlan.h"

#include "common/CodePage.h"
#include "common/ListLayouts.h"
#include "common/RecordFile.h"
#include "common/WinPath.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Same company, same address and tax number in every sibling's list.
struct Particulars
{
    QString postcode;
    QString city;
    QString street;
    QString tax;
};

// Seeds a private generator from the FNV-1a hash of the name's UTF-8 bytes instead of drawing from
// m_rng. A company therefore gets the same particulars in every list that holds it, and these
// draws never shift the plan's own sequence. Postcodes run from 1000 to 9999. The tax number is
// eight zero-padded digits, a digit from 1 to 5 and two digits from 01 to 44, for example
// 00000042-3-07.
Particulars particularsOf(const QString& name)
{
    static const char16_t* const cities[] = {u"Budapest", u"Gödöllő",       u"Kecskemét",
                                             u"Győr",     u"Pécs",          u"Szeged",
                                             u"Debrecen", u"Székesfehérvár"};
    static const char16_t* const streets[] = {u"Fő utca",     u"Petőfi Sándor út",
                                              u"Kossuth tér", u"Rákóczi út",
                                              u"Béke utca",   u"Dózsa György út"};
    const QByteArray utf8 = name.toUtf8();
    SeededRandom r(hashBytes(utf8.constData(), utf8.size()));
    Particulars p;
    p.postcode = QString::number(1000 + r.below(9000));
    p.city = QString::fromUtf16(cities[r.below(8)]);
    p.street = QString::fromUtf16(streets[r.below(6)]) + QLatin1Char(' ') +
               QString::number(1 + r.below(120)) + QLatin1Char('.');
    p.tax = OfficePlan::padded(r.below(100000000), 8) + QLatin1Char('-') +
            QString::number(1 + r.below(5)) + QLatin1Char('-') +
            OfficePlan::padded(1 + r.below(44), 2);
    return p;
}

// Flips the case of the whole name: any lower-case letter makes it all upper case, otherwise it
// becomes all lower case. So "CEGEK.DTA" gives "cegek.dta" and "Bérprogram" gives "BÉRPROGRAM". A
// name without letters comes back unchanged, and addData then does not count it as stored in
// another case.
QString otherCase(const QString& name)
{
    const bool hasLower =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLower(); });
    return hasLower ? name.toUpper() : name.toLower();
}

} // namespace

// Extends both paths of a folder in step: the Windows path text through WinPath::join, and the
// host path below the prefix with "/". The text can therefore keep one spelling while the disk
// gets another.
OfficePlan::Folder OfficePlan::Folder::sub(const QString& textName, const QString& hostName) const
{
    return {WinPath::join(text, textName), rel + QLatin1Char('/') + hostName};
}

// A companiesPerSibling below 1 is raised to 1. The siblings are planned in this fixed order
// whatever order options.siblings lists them in, so the draw sequence, and with it the office,
// depends only on which siblings are chosen.
OfficePlan::OfficePlan(const OfficeOptions& options, int companiesPerSibling)
    : m_options(options), m_companies(std::max(1, companiesPerSibling)), m_rng(options.seed)
{
    for (Row row : {Row::Ledra2001, Row::Solva2001, Row::LedraWin, Row::TallixWin, Row::RovanaWin,
                    Row::PayrixWin, Row::SolvaWin}) {
        if (m_options.siblings.isEmpty() || m_options.siblings.contains(row))
            planSibling(row);
    }
}

void OfficePlan::planSibling(Row row)
{
    const Folder c{QStringLiteral("C:"), QStringLiteral("drive_c")};
    const Folder adat =
        Folder{QStringLiteral("D:"), QStringLiteral("drive_d")}.sub(QStringLiteral("ADAT"));
    Folder install;
    Folder work;
    switch (row) {
    case Row::Ledra2001:
        install = c.sub(QStringLiteral("LEDRA2001"));
        work = adat.sub(QStringLiteral("LEDRA2001"));
        break;
    case Row::Solva2001:
        install = c.sub(QStringLiteral("SOLVA2001"));
        work = adat.sub(QStringLiteral("SOLVA2001"));
        break;
    case Row::LedraWin:
        install = c.sub(QStringLiteral("LEDRAWIN"));
        work = adat.sub(QStringLiteral("LEDRAWIN"));
        break;
    case Row::TallixWin:
        install = c.sub(QStringLiteral("TALLIXWIN"));
        work = adat.sub(QStringLiteral("TALLIXWIN"));
        break;
    case Row::RovanaWin:
        // The backup tool counts RovanaWIN's companies straight from its
        // install folder, where RovanaWIN keeps its data.
        install = c.sub(QStringLiteral("RovanaWIN"));
        work = install;
        break;
    case Row::PayrixWin:
        install = c.sub(QStringLiteral("PayrixWIN"));
        work = adat.sub(QStringLiteral("Bérprogram"));
        break;
    case Row::SolvaWin:
        // Written in another letter case than the folders on disk.
        install = c.sub(QStringLiteral("SOLVAWIN"));
        // The path text reads D:\Adat\SolvaWIN, while the host folders are drive_d/ADAT/SOLVAWIN.
        work = Folder{QStringLiteral("D:"), QStringLiteral("drive_d")}
                   .sub(QStringLiteral("Adat"), QStringLiteral("ADAT"))
                   .sub(QStringLiteral("SolvaWIN"), QStringLiteral("SOLVAWIN"));
        break;
    }
    addFolder(install);
    addFolder(work);
    // MUNKADIR.TXT in the install folder holds the work folder's path text in CP-1250 followed by
    // CRLF, such as D:\ADAT\LEDRAWIN.
    addFixed(install, QStringLiteral("MUNKADIR.TXT"), toCp1250(work.text) + "\r\n");
    m_manifest.siblings.append({row, install.text, work.text});

    // m_weight must be set before the per-sibling planner runs, because addData multiplies each
    // file's weight by it. LedraWIN, TallixWIN and PayrixWIN files weigh three times as much,
    // which only matters when sizeFiles shares out a byte target.
    const bool heavy = row == Row::LedraWin || row == Row::TallixWin || row == Row::PayrixWin;
    m_weight = heavy ? 3.0 : 1.0;
    switch (row) {
    case Row::Ledra2001:
    case Row::Solva2001:
        planDos(work, row);
        break;
    case Row::LedraWin:
        planLedraWin(work);
        break;
    case Row::TallixWin:
        planTallix(work);
        break;
    case Row::RovanaWin:
        planRovana(work);
        break;
    case Row::PayrixWin:
        planPayrix(work);
        break;
    case Row::SolvaWin:
        planSolvaWin(work);
        break;
    }
}

// Shuffles the indices of a pool at least as large as m_companies with a Fisher–Yates pass on
// m_rng, then takes the first m_companies. No company appears twice in one sibling.
QList<OfficePlan::Company> OfficePlan::pickCompanies(Row, bool dosNames)
{
    QList<int> order;
    const int poolSize = std::max(m_companies, CompanyPool::baseCount());
    for (int i = 0; i < poolSize; ++i)
        order.append(i);
    for (int i = poolSize - 1; i > 0; --i)
        std::swap(order[i], order[m_rng.below(i + 1)]);

    QList<Company> out;
    QSet<QString> used;
    for (int i = 0; i < m_companies; ++i) {
        Company c;
        c.pool = CompanyPool::company(order.at(i));
        // Outside the DOS siblings, every third company (i = 2, 5, 8, …) takes its accented folder
        // name.
        QString folder = (!dosNames && i % 3 == 2) ? c.pool.accentFolder : c.pool.dosFolder;
        // Folders are compared case-folded. On a clash the name is cut to six characters and
        // numbered from 2, so a second "ABCDEFGH" becomes "ABCDEF2" and a third becomes "ABCDEF3".
        for (int n = 2; used.contains(folder.toCaseFolded()); ++n)
            folder = folder.left(6) + QString::number(n);
        used.insert(folder.toCaseFolded());
        c.hostFolder = folder;
        // Companies 1, 5, 9, … are stored in the list in the other letter case of their host
        // folder, so the list text and the name on disk differ only in case.
        c.listFolder = i % 4 == 1 ? otherCase(folder) : folder;
        out.append(c);
    }
    return out;
}

OfficePlan::YearState OfficePlan::yearState(int companyIndex, int companyCount, int year, int first,
                                            int last, bool everyYear)
{
    // The roll is drawn before any forced case returns. Each call therefore takes exactly one
    // draw, and the sequence does not depend on which rule fired.
    const int roll = m_rng.below(100);
    // Every list slot has data in some company-year, and every sibling has a
    // company-year whose files lack the marker, whatever the seed.
    if (companyCount > 1 && companyIndex == companyCount - 1 && year == first)
        return YearState::Unmarked;
    if (companyIndex == 0 && year == last)
        return YearState::Marked;
    // With everyYear the marked company rotates by year. With 3 companies from 2016, 2016 marks
    // company 0, 2017 company 1, 2018 company 2, and 2019 company 0 again.
    if (everyYear && companyIndex == (year - first) % companyCount)
        return YearState::Marked;
    // With the default percentages, rolls 0–64 mark the year, rolls 65–79 give data without a
    // marker, and rolls 80–99 leave the year empty.
    if (roll < m_options.markerPercent)
        return YearState::Marked;
    if (roll < m_options.markerPercent + m_options.unmarkedPercent)
        return YearState::Unmarked;
    return YearState::None;
}

void OfficePlan::addFolder(const Folder& f)
{
    m_folders.append(f.rel);
}

// The key is the case-folded host path built from the recipe spelling. A name already planned in a
// folder is refused in any letter case, and the first file claimed wins.
bool OfficePlan::claim(const Folder& f, const QString& name)
{
    const QString key = (f.rel + QLatin1Char('/') + name).toCaseFolded();
    if (m_claimed.contains(key))
        return false;
    m_claimed.insert(key);
    return true;
}

void OfficePlan::addData(const Folder& f, const QString& name, double weight, bool forceOtherCase)
{
    // Both draws are made before the claim, so a refused duplicate still consumes them and the
    // later sequence stays unchanged. The forced flag is tested after the draw for the same
    // reason.
    const bool other = m_rng.percent(m_options.otherCasePercent) || forceOtherCase;
    const bool empty = m_rng.percent(m_options.emptyPercent);
    if (!claim(f, name))
        return;
    QString host = name;
    if (other)
        host = otherCase(name);
    PlannedFile p;
    p.relPath = f.rel + QLatin1Char('/') + host;
    p.empty = empty;
    p.weight = weight * m_weight;
    m_files.push_back(std::move(p));
    // The manifest lists the Windows path text with the recipe's spelling, not the case stored on
    // disk.
    const QString text = WinPath::join(f.text, name);
    if (host != name)
        m_manifest.otherCaseFiles.append(text);
    if (empty)
        m_manifest.emptyFiles.append(text);
}

void OfficePlan::addMaybe(const Folder& f, const QString& name, double weight)
{
    // Takes one draw on every call, whether or not the file is added (60 in 100 by default).
    if (m_rng.percent(m_options.filePercent))
        addData(f, name, weight);
}

void OfficePlan::addFixed(const Folder& f, const QString& name, const QByteArray& content)
{
    // Fixed files keep their name's case and their given content, which may be empty. A duplicate
    // name is dropped silently and the first content is kept.
    if (!claim(f, name))
        return;
    PlannedFile p;
    p.relPath = f.rel + QLatin1Char('/') + name;
    p.content = content;
    p.fixed = true;
    m_files.push_back(std::move(p));
}

QString OfficePlan::yearName(const QString& prefix, int year)
{
    return prefix + QString::number(year) + QStringLiteral(".DTA");
}

// Pads with zeros on the left but never cuts: padded(7, 3) is "007", while padded(1200, 3) stays
// "1200".
QString OfficePlan::padded(qint32 n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// A table entry containing a dot is a full file name and stays as it is. Any other entry is a year
// prefix, so "PART" in 2020 gives "PART2020.DTA".
QString OfficePlan::expand(const char16_t* entry, int year)
{
    const QString name = QString::fromUtf16(entry);
    if (name.contains(QLatin1Char('.')))
        return name;
    return yearName(name, year);
}

bool OfficePlan::isEntry(const char16_t* entry, const char16_t* name)
{
    return QStringView(entry) == QStringView(name);
}

// Draws 0 to maxCount numbers. Each number is its position k+1 with a 14 in 20 chance (and always
// for the first), a number in the top quarter with 5 in 20 (90 to 120 when maxNumber is 120), or a
// repeat of the previous one with 1 in 20. Numbers may therefore repeat or fall out of order.
QList<qint32> OfficePlan::entryNumbers(int maxCount, int maxNumber)
{
    QList<qint32> out;
    const int count = m_rng.below(maxCount + 1);
    for (int k = 0; k < count; ++k) {
        const int r = m_rng.below(20);
        if (r < 14 || out.isEmpty())
            out.append(k + 1);
        else if (r < 19)
            out.append(maxNumber - m_rng.below(maxNumber / 4 + 1));
        else
            out.append(out.last()); // entered twice, as it happens in real lists
    }
    return out;
}

// Writes one zero-filled record per number, with the number as an int32 at offset 0. Three numbers
// at size 120 give 360 bytes.
QByteArray OfficePlan::int32Records(const QList<qint32>& numbers, int recordSize)
{
    QByteArray out;
    for (qint32 n : numbers) {
        QByteArray rec(recordSize, '\0');
        record::putInt32(rec, 0, n);
        out += rec;
    }
    return out;
}

// Looks up the record layout by record size; a size with no layout gives an all-zero record of
// that size. Names are CP-1250, converted to DOS bytes for DOS lists. The particulars come from
// particularsOf, so they match across siblings.
QByteArray OfficePlan::companyRecord(int recordSize, const Company& c, bool dosName)
{
    QByteArray name = toCp1250(c.pool.name);
    if (dosName)
        name = windowsToDosBytes(name);
    const Particulars p = particularsOf(c.pool.name);
    const RecordLayout* layout = lists::layoutOfSize(recordSize);
    if (!layout)
        return QByteArray(recordSize, '\0');
    Record rec(*layout);
    // Each list holds what its layout has of these.
    auto put = [&](std::string_view field, const QByteArray& bytes) {
        if (const RecordField* f = layout->find(field))
            rec.setTextBytes(*f, bytes);
    };
    put("name", name);
    put("folder", toCp1250(c.listFolder));
    put("address",
        toCp1250(p.postcode + QLatin1Char(' ') + p.city + QStringLiteral(", ") + p.street));
    put("taxNumber", toCp1250(p.tax));
    put("postcode", toCp1250(p.postcode));
    put("city", toCp1250(p.city));
    put("street", toCp1250(p.street));
    if (const RecordField* active = layout->find("active"))
        rec.setInt32(*active, 1);
    return rec.bytes();
}

void OfficePlan::addList(const Folder& work, const QString& file, int recordSize,
                         const QList<Company>& companies, bool dosNames)
{
    QByteArray content;
    // Records follow the companies' order, which is the same list order that registerSlot reports.
    for (const Company& c : companies)
        content += companyRecord(recordSize, c, dosNames);
    addFixed(work, file, content);
}

void OfficePlan::registerSlot(int slot, const Folder& work, const QString& file,
                              const QList<Company>& companies, const YearStates& states,
                              int firstYear, int lastYear)
{
    // Appends the companies to whatever the slot already holds. Only years inside
    // firstYear..lastYear are kept, in ascending order since the map is ordered, and None years
    // are dropped. This lets one states table feed several slots with different year ranges.
    m_manifest.listPaths.insert(slot, WinPath::join(work.text, file));
    QList<OfficeCompany>& out = m_manifest.companies[slot];
    for (qsizetype i = 0; i < companies.size(); ++i) {
        OfficeCompany oc;
        oc.name = companies.at(i).pool.name;
        oc.folder = companies.at(i).listFolder;
        oc.hostFolder = companies.at(i).hostFolder;
        if (i < states.size()) {
            for (auto it = states.at(i).constBegin(); it != states.at(i).constEnd(); ++it) {
                if (it.key() < firstYear || it.key() > lastYear)
                    continue;
                if (it.value() == YearState::Marked)
                    oc.years.append(it.key());
                else if (it.value() == YearState::Unmarked)
                    oc.unmarkedYears.append(it.key());
            }
        }
        out.append(oc);
    }
}

void OfficePlan::sizeFiles()
{
    // Uses its own generator seeded from options.seed. Sizing therefore never disturbs the plan's
    // draws, and the same seed always gives the same sizes.
    SeededRandom r(quint64(m_options.seed) * 0x9E3779B97F4A7C15ULL + 0x51A5);
    qint64 fixedBytes = 0;
    double weights = 0;
    std::vector<double> drawn(m_files.size(), 0.0);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        PlannedFile& f = m_files[i];
        if (f.fixed) {
            // A fixed file's size is its content length, and these bytes come off a byte target
            // first.
            f.size = f.content.size();
            fixedBytes += f.size;
            continue;
        }
        // A few files are much larger than the rest, as real ledgers are.
        double w = r.exponential(1.0) * (r.percent(2) ? 8.0 : 1.0);
        if (f.empty)
            w = 0;
        drawn[i] = w * f.weight;
        weights += drawn[i];
    }
    // Without a byte target, a size is the draw times the mean, with the weight divided back out,
    // clamped to between 1 and 20 times the mean. With a mean of 2000, a draw of 0.5 gives 1000
    // and a draw of 25 gives 40000. Empty files keep size 0.
    if (m_options.targetBytes <= 0) {
        const double mean = double(std::max<qint64>(1, m_options.meanFileBytes));
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            PlannedFile& f = m_files[i];
            if (!f.fixed && !f.empty)
                f.size =
                    std::clamp<qint64>(qint64(drawn[i] / f.weight * mean), 1, qint64(20 * mean));
        }
        return;
    }
    // With a target, the bytes left after the fixed files are shared out by drawn weight, each
    // share rounded down. The last random file takes what rounding lost, so random files add up to
    // the budget exactly. For example, a budget of 1000 with weights 1 and 2 gives 333 and 666,
    // and the last becomes 667.
    const qint64 budget = std::max<qint64>(0, m_options.targetBytes - fixedBytes);
    qint64 given = 0;
    std::size_t lastRandom = m_files.size();
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        PlannedFile& f = m_files[i];
        if (f.fixed || f.empty)
            continue;
        f.size = weights > 0 ? qint64(std::floor(drawn[i] / weights * double(budget))) : 0;
        given += f.size;
        lastRandom = i;
    }
    if (lastRandom < m_files.size())
        m_files[lastRandom].size += budget - given;
}

} // namespace vx
