/*
 * Fills a Wine prefix with demo data for the assistant. It creates the launcher siblings' install
 * folders, each with a version file and a stub program, and the work folder with companies,
 * operators and diary deadlines. It also writes munkadir.txt, which points at the work folder.
 * Records are added only when their store is empty, and files only when they are absent, so
 * running it again over an existing prefix keeps earlier data. All random values come from one
 * SeededRandom seeded from options.seed, in a fixed order of calls. Failed writes throw IoError.
 */
#include "tools/officegen/AssistantPlan.h"

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/Naplo.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/Registry.h"
#include "common/Config.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/Siblings.h"
#include "common/TextFile.h"
#include "common/WinFile.h"
#include "tools/officegen/CompanyPool.h"
#include "tools/officegen/SeededRandom.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace vx {

namespace {

const QString kWorkFolder = QStringLiteral("D:\\ORVEX");

struct DemoOperator
{
    const char16_t* usernev;
    const char16_t* nev;
    bool admin;
};

constexpr DemoOperator kOperators[] = {
    {u"IRODA", u"Irodavezető Erzsébet", true},
    {u"KONYVELO", u"Könyvelő Ödön", false},
    {u"BERES", u"Bérszámfejtő Ágnes", false},
};

struct DemoDeadline
{
    int days;    // from today
    int kinek;   // operator code, 0: everyone
    int cegkod;  // company code, 0: every company
    // Nonzero marks an entry that is switched to done after it is saved.
    int statusz;
    const char16_t* szoveg;
};

// An overdue task, two for today, a few ahead and one done.
constexpr DemoDeadline kDeadlines[] = {
    {-1, 2, 1, 0, u"ÁFA bevallás beküldése"},
    {0, 0, 0, 0, u"Havi járulékbevallás (08-as)"},
    {0, 3, 2, 0, u"Bérjegyzékek nyomtatása"},
    {3, 2, 3, 0, u"Főkönyvi kivonat egyeztetése"},
    {10, 0, 0, 0, u"Negyedéves zárás"},
    {-7, 2, 4, 1, u"Banki kivonatok rögzítése"},
};

// Does nothing if the diary already holds any entry. Each entry is due on today plus days, and its
// warning runs from five days before the due date up to it: days 3 from 2026.03.10 gives due
// 2026.03.13, warned from 2026.03.08.
void writeDeadlines(assistant::Registry& registry, const QDate& today, int companies)
{
    assistant::Naplo naplo(registry);
    if (!naplo.all().isEmpty())
        return;
    const QString todayText = today.toString(QStringLiteral("yyyy.MM.dd"));
    for (const DemoDeadline& d : kDeadlines) {
        assistant::NaploRekord rec;
        rec.NaploRekordUrites();
        const QDate due = today.addDays(d.days);
        rec.setText(assistant::NaploRekord::kDatum, due.toString(QStringLiteral("yyyy.MM.dd")));
        rec.setText(assistant::NaploRekord::kFigykezd,
                    due.addDays(-5).toString(QStringLiteral("yyyy.MM.dd")));
        rec.setText(assistant::NaploRekord::kFigyvege, due.toString(QStringLiteral("yyyy.MM.dd")));
        rec.setInt32(assistant::NaploRekord::kKinek, d.kinek);
        // A company code beyond the generated companies falls back to 0, every company, so no
        // entry names a company that is not there.
        rec.setInt32(assistant::NaploRekord::kCegkod, d.cegkod <= companies ? d.cegkod : 0);
        rec.setSzoveg(QString::fromUtf16(d.szoveg));
        const std::optional<qint64> n = naplo.NaploMentes(-1, rec, 1, todayText);
        // Done entries are saved open first and then switched, using the record's serial number
        // and the value returned by the save, or -1 if it returned none.
        if (d.statusz != 0)
            naplo.AllapotValtas(rec.sorszam(), n.value_or(-1), 1, todayText);
    }
}

// Creates the folder only when it is missing; a failed create throws IoError with the code the
// file system reported.
void makeFolder(FileSystem& fs, const QString& pathText)
{
    int error = ErrNone;
    if (!fs.folderExists(pathText) && !fs.createFolder(pathText, &error))
        throw IoError(error, pathText);
}

// Never overwrites: a file that already exists is left untouched.
void writeNew(FileSystem& fs, const QString& pathText, const QByteArray& bytes)
{
    if (fs.fileExists(pathText))
        return;
    WinFile f;
    if (!f.open(fs, pathText, WinFile::Create))
        throw IoError(f.error(), pathText);
    f.write(bytes);
}

// "prverzio.dta": the version number as one little-endian double.
QByteArray versionRecord(double number)
{
    quint64 bits = 0;
    // memcpy copies the double's bit pattern into an integer, so that its eight bytes can be
    // stored in little-endian order without a pointer cast.
    std::memcpy(&bits, &number, sizeof bits);
    QByteArray out(8, '\0');
    qToLittleEndian(bits, out.data());
    return out;
}

// For each sibling the version is 24, plus a random multiple of 0.5, plus a random hundredths
// part.
void installSiblings(FileSystem& fs, SeededRandom& random, int year)
{
    for (const Product p : launcherSiblings()) {
        const ProductInfo& info = productInfo(p);
        makeFolder(fs, info.installFolder);
        writeNew(fs, WinPath::join(info.installFolder, u"prverzio.dta"),
                 versionRecord(24 + random.below(3) * 0.5 + random.below(10) / 100.0));
        const QString program = executablePath(p, year);
        // The program file holds only "MZ", the two bytes that open a Windows executable. Its
        // modification time is then set to 09:00 on a random day of the given year; days come from
        // a range of 28, so the date is valid in every month.
        writeNew(fs, program, QByteArray("MZ"));
        QFile file(fs.hostPath(program));
        if (file.open(QIODevice::ReadWrite)) {
            const QDateTime written(QDate(year, 1 + random.below(12), 1 + random.below(28)), QTime(9, 0));
            file.setFileTime(written, QFileDevice::FileModificationTime);
        }
    }
}

} // namespace

QString generateAssistantOffice(const QString& prefixHostFolder, const QString& programHostFolder,
                                const AssistantOfficeOptions& options)
{
    FileSystem fs(DriveMap::fromWinePrefix(prefixHostFolder));
    // XOR with a constant gives this generator its own stream from the same seed.
    SeededRandom random(options.seed ^ 0x0A55157A);
    installSiblings(fs, random, options.year);

    makeFolder(fs, kWorkFolder);
    // The program folder arrives as a host path and is turned into path text through the prefix's
    // drive map.
    const QString programFolder = fs.pathTextOf(QDir(programHostFolder).absolutePath());
    assistant::Registry registry(fs, kWorkFolder, programFolder);
    registry.AdatfajlNyitas();
    if (registry.cegCount() == 0) {
        for (int i = 0; i < options.companies; ++i) {
            const PoolCompany c = CompanyPool::company(i);
            assistant::CegRekord rec;
            rec.CegRekordUrites();
            rec.setText("cegnev", c.name);
            rec.setText("konyvtar", c.accentFolder.toUpper());
            // Tax number as eight digits, one digit from 1 up, and a zero-padded two-digit part,
            // for example "12345678-2-07".
            rec.setText("adoszam", QStringLiteral("%1-%2-%3")
                                       .arg(10000000 + random.below(89999999))
                                       .arg(1 + random.below(5))
                                       .arg(2 + random.below(40), 2, 10, QLatin1Char('0')));
            rec.setText("all_varos", QStringLiteral("Budapest"));
            registry.appendCeg(rec);
        }
    }
    assistant::Operators operators(registry, Config{}.passwordKey);
    if (operators.all().isEmpty()) {
        for (const DemoOperator& o : kOperators) {
            assistant::KezeloRekord rec;
            rec.setUsernev(QString::fromUtf16(o.usernev));
            rec.setNev(QString::fromUtf16(o.nev));
            rec.setAdmin(o.admin);
            // Each demo operator is saved as a new record (-1), and no password is set for it.
            operators.saveKeepingPassword(-1, rec);
        }
    }
    writeDeadlines(registry, options.today.isValid() ? options.today : QDate::currentDate(),
                   options.companies);
    // munkadir.txt in the program folder holds one line: the work folder's path text.
    textfile::writeLines(fs, WinPath::join(programFolder, u"munkadir.txt"), {kWorkFolder});
    return kWorkFolder;
}

} // namespace vx
