/*
 * Runs a full analysis and backup over a generated office that holds every sibling, then
 * cross-checks the results against the office manifest. wholeOffice records each slot's file and
 * byte counts from Elemzes and requires MentesGombClick to reproduce them with no UI messages. It
 * then maps every file under D:\MENTES back to its source and compares bytes. Next it checks the
 * markers of marked and unmarked years. Finally it checks that the flat-folder siblings saved each
 * file of a marked year and each undated file. readHost, subOf and markerOf supply contents,
 * target subfolders and marker paths to these checks.
 */
#include "backup/engine/BackupEngine.h"
#include "backup/engine/Catalogue.h"
#include "common/FileSystem.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/FixtureOffice.h"
#include "tests/support/RecordingUi.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace vx;
using namespace vx::backup;

namespace {

QByteArray readHost(const QString& host)
{
    QFile f(host);
    // A file that cannot be opened reads as the text "<missing>", so a missing saved file differs
    // from any real source content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString subOf(Row row)
{
    // Returns the targetSub of the first catalogue entry with this row, or an empty string when no
    // entry has it.
    for (const SlotInfo& s : slotCatalogue())
        if (s.row == row)
            return QString::fromUtf16(s.targetSub);
    return {};
}

// The marker of a company-year, relative to the company folder.
QString markerOf(int slot, int year)
{
    const QString y = QString::number(year);
    // Example: markerOf(3, 2015) gives "\CONF2015.DTA". A slot not listed, such as 17 with year
    // 2017, gives the year-folder form "\2017\JOGC2017.DTA".
    switch (slot) {
    case 1: case 2: case 7: case 9: return QStringLiteral("\\VERZ") + y + QStringLiteral(".DTA");
    case 3: case 4: case 5: return QStringLiteral("\\CONF") + y + QStringLiteral(".DTA");
    case 6: return QStringLiteral("\\AUTO") + y + QStringLiteral(".DTA");
    default: return QLatin1Char('\\') + y + QStringLiteral("\\JOGC") + y + QStringLiteral(".DTA");
    }
}

} // namespace

class TestRecipesOffice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A generated office with every sibling: analysis and backup agree, every
    // saved file equals its source, the markers decide the years, and the
    // siblings that keep their files flat lose none of a year with data.
    void wholeOffice()
    {
        FixtureOffice office;
        QVERIFY(office.isValid());
        const OfficeManifest& m = office.manifest();
        FileSystem fs(office.driveMap());
        test::RecordingUi ui;
        BackupEngine engine(fs, ui);
        test::change(engine, [&](backup::RunSettings& s) { s.startYear = 2001; });
        engine.values.ProgramFolder = office.makeProgramFolder();
        test::change(engine, [&](backup::RunSettings& s) {
            s.target = QStringLiteral("D:\\MENTES\\");
            // Ticking every slot makes the backup cover all siblings, including those without
            // data.
            s.ticked.fill(true);
        });

        // The analysis runs first with tarol false, and its counts are copied so they can be
        // compared after the backup.
        engine.Elemzes(false);
        // Index 0 stays unused because slots run from 1 to 25.
        std::array<int, 26> files{};
        std::array<double, 26> bytes{};
        for (int s = 1; s <= 25; ++s) {
            files[s] = engine.slots[s].files;
            bytes[s] = engine.slots[s].bytes;
        }
        engine.MentesGombClick();
        // Any UI message fails the test, and all messages are printed joined by newlines.
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join(u'\n')));
        for (int s = 1; s <= 25; ++s) {
            QCOMPARE(engine.slots[s].files, files[s]);
            QCOMPARE(engine.slots[s].bytes, bytes[s]);
        }
        int slotsWithData = 0;
        for (auto c = m.companies.cbegin(); c != m.companies.cend(); ++c) {
            bool marked = false;
            for (const OfficeCompany& company : c.value())
                marked = marked || !company.years.isEmpty();
            // A slot must have counted files exactly when at least one of its companies has a
            // marked year.
            QCOMPARE(files[c.key()] > 0, marked);
            slotsWithData += marked;
        }
        QVERIFY(slotsWithData >= 9);

        // Every saved file is its source, byte for byte.
        const QString backupRoot = fs.hostPath(QStringLiteral("D:\\MENTES"));
        QDirIterator it(backupRoot, QDir::Files, QDirIterator::Subdirectories);
        int saved = 0;
        const QRegularExpression companyLevel(
            QStringLiteral("^(\\d{4})/(TOBBESFOGL|TOBBESFOGL_DOLG|TOBBESFOGL_DOLGTORL)\\.DTA$"));
        while (it.hasNext()) {
            // This is the path below the backup root with '/' separators. Its first segment
            // selects the slot row by matching "\segment\" against each catalogue targetSub,
            // ignoring case.
            const QString rel = it.next().mid(backupRoot.size() + 1);
            if (rel == u"vxmanifest.xxh"_qs)
                continue; // the backup's checksum list
            const QString sub = rel.section(u'/', 0, 0);
            QString rest = rel.section(u'/', 1);
            std::optional<Row> row;
            for (const SlotInfo& s : slotCatalogue())
                if (QString::fromUtf16(s.targetSub).compare(QLatin1Char('\\') + sub + QLatin1Char('\\'),
                                                            Qt::CaseInsensitive) == 0)
                    row = s.row;
            // Every saved file must lie under a known target subfolder, otherwise the relative
            // path is reported.
            QVERIFY2(row, qPrintable(rel));
            const QString company = rest.section(u'/', 0, 0);
            QString inCompany = rest.section(u'/', 1);
            // Kept in each year's backup folder, taken from the company folder.
            if (*row == Row::PayrixWin) {
                const auto match = companyLevel.match(inCompany);
                // For PayrixWin years 2017 to 2022, a year-folder TOBBESFOGL file is sourced from
                // the company folder. Example: "2019/TOBBESFOGL.DTA" becomes "TOBBESFOGL.DTA",
                // while the same name under 2023 keeps its year folder.
                if (match.hasMatch() && match.captured(1).toInt() >= 2017
                    && match.captured(1).toInt() <= 2022)
                    inCompany = inCompany.section(u'/', 1);
            }
            QString source = m.workFolder(*row) + QLatin1Char('\\') + company + QLatin1Char('\\')
                             + inCompany;
            // Manifest work folders use backslashes, so the iterator's forward slashes are
            // converted before the drive map resolves the host path.
            source.replace(u'/', u'\\');
            QCOMPARE(readHost(it.filePath()), readHost(fs.hostPath(source)));
            ++saved;
        }
        // More than 100 files must have been compared.
        QVERIFY(saved > 100);

        // Years with a marker are saved, years without one are not.
        for (auto c = m.companies.cbegin(); c != m.companies.cend(); ++c) {
            const SlotInfo* info = slotInfo(c.key());
            for (const OfficeCompany& company : c.value()) {
                // The target is set with a trailing backslash and targetSub begins with one, so
                // mid(1) drops the duplicate.
                const QString base = engine.target() + QString::fromUtf16(info->targetSub).mid(1)
                                     + company.folder;
                for (int y : company.years)
                    QVERIFY2(fs.fileExists(base + markerOf(c.key(), y)),
                             qPrintable(base + markerOf(c.key(), y)));
                // No marker may appear in the backup for an unmarked year, which shows that year
                // was not saved.
                for (int y : company.unmarkedYears)
                    QVERIFY2(!fs.exists(base + markerOf(c.key(), y)),
                             qPrintable(base + markerOf(c.key(), y)));
            }
        }

        // The siblings that keep a company's files flat: every file of a year
        // with data, and every file without a year, is in the backup.
        const QRegularExpression routeYear(QStringLiteral("^(\\d{4})M\\d+\\.DTA$"),
                                           QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression fileYear(QStringLiteral("(20\\d\\d)\\.(DTA|txt)$"),
                                          QRegularExpression::CaseInsensitiveOption);
        // Slots 1, 2, 4, 6 and 9 are checked here as the flat-folder siblings. Companies without a
        // marked year are skipped.
        for (int slot : {1, 2, 4, 6, 9}) {
            const SlotInfo* info = slotInfo(slot);
            for (const OfficeCompany& company : m.companies.value(slot)) {
                if (company.years.isEmpty())
                    continue;
                const QString folder = m.workFolder(info->row) + QLatin1Char('\\') + company.folder;
                const QDir dir(fs.hostPath(folder));
                for (const QString& f : dir.entryList(QDir::Files)) {
                    auto match = routeYear.match(f);
                    // A route file such as "2019M3.DTA" takes its year from its leading digits.
                    // Otherwise the year just before .DTA or .txt is used, as in "KONY2019.DTA".
                    // Files of unmarked years are skipped, and files with no year must be present.
                    if (!match.hasMatch())
                        match = fileYear.match(f);
                    if (match.hasMatch() && !company.years.contains(match.captured(1).toInt()))
                        continue;
                    const QString saved = engine.target() + subOf(info->row).mid(1) + company.folder
                                          + QLatin1Char('\\') + f;
                    QVERIFY2(fs.fileExists(saved), qPrintable(saved));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRecipesOffice)
#include "tst_recipes_office.moc"
