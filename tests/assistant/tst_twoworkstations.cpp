// Two workstations on one work folder: while this one shows the company list
// or holds a company's sheet open, a second process deletes a company. What
// this one then saves or deletes is the company it showed, found by its code,
// and no other record changes.
#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Registry.h"
#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "tests/assistant/WorkFolder.h"
#include "tests/support/WhenModal.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using test::WorkFolder;

namespace {

// Office appends these in this order, so "Gamma Zrt." is the one the test picks as code 3 and
// finds on row 2 of the list.
const QStringList kNames = {QStringLiteral("Alfa Kft."), QStringLiteral("Béta Bt."),
                            QStringLiteral("Gamma Zrt."), QStringLiteral("Delta Kft."),
                            QStringLiteral("Epszilon Bt.")};

// The other workstation: deletes the company with this code, as its list's
// "&Töröl" does on the row it shows at `hint`.
int deleteElsewhere(const QString& prefixRoot, qint32 kod, qint64 hint)
{
    // Builds its own file system over the prefix passed on the command line, so this child process
    // reaches the same work folder as the parent test.
    FileSystem fs(DriveMap::fromWinePrefix(prefixRoot));
    Registry registry(fs, WorkFolder::kWork, WorkFolder::kProgram);
    try {
        // The exit code is 0 when deleteCeg reports the deletion, 2 when it returns false, and 1
        // on an IoError; otherDeletes accepts only 0.
        return registry.deleteCeg(kod, hint) ? 0 : 2;
    } catch (const IoError& e) {
        qWarning("%s", qPrintable(e.message()));
        return 1;
    }
}

// Cuts the file into whole records of the layout's size and drops any shorter tail. A file of two
// and a half records gives two.
QList<QByteArray> records(const QByteArray& file)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; at + kCegRekordLayout.size() <= file.size();
         at += kCegRekordLayout.size())
        out << file.mid(at, kCegRekordLayout.size());
    return out;
}

// A work folder whose company list and company sheet share one CompanyData. The constructor seeds
// the register with the five names.
struct Office : WorkFolder
{
    // CompanyData reaches the inherited registry through a callback rather than holding it
    // directly.
    CompanyData data{[this]() -> Registry& { return registry; }};
    TCegForm list{data};
    TCegLapForm sheet{data};
    QList<QByteArray> before; // the register's records, A to E, codes 1 to 5

    Office()
    {
        // Must come before any ModositGomb click, since that click opens this sheet.
        list.setSheet(&sheet);
        // With test mode on, message texts are recorded for recordedTexts and answered from
        // setNextAnswer.
        MsgBox::setTestMode(true);
        MsgBox::clearRecorded();
        // The data files are opened before the first appendCeg.
        registry.AdatfajlNyitas();
        for (const QString& name : kNames) {
            CegRekord r;
            r.CegRekordUrites();
            r.setText("cegnev", name);
            registry.appendCeg(r);
        }
        // Snapshot taken after seeding, so later comparisons work byte for byte against the five
        // fresh records.
        before = records(read(files::kCegadatuj));
    }

    // Runs this same test binary with --delete, which main routes to deleteElsewhere. It returns
    // true only for a normal exit with code 0 within 60 seconds.
    bool otherDeletes(qint32 kod, qint64 hint)
    {
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--delete"), prefix.root(), QString::number(kod),
                     QString::number(hint)});
        return other.waitForFinished(60000) && other.exitStatus() == QProcess::NormalExit &&
               other.exitCode() == 0;
    }
};

} // namespace

class TestTwoWorkstations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With code 1, an earlier record goes and the shown company moves up one place. With code 3,
    // the shown company itself goes.
    void otherWorkstationDeletesMeanwhile_data()
    {
        QTest::addColumn<bool>("saving");      // this one saves the sheet; otherwise deletes
        QTest::addColumn<qint32>("elsewhere"); // the code the other one deletes
        QTest::newRow("save after an earlier company went") << true << 1;
        QTest::newRow("delete after an earlier company went") << false << 1;
        QTest::newRow("save after the company itself went") << true << 3;
        QTest::newRow("delete after the company itself went") << false << 3;
    }
    void otherWorkstationDeletesMeanwhile()
    {
        QFETCH(bool, saving);
        QFETCH(qint32, elsewhere);
        Office o;
        constexpr qint32 kShown = 3; // "Gamma Zrt.", row 2 of this one's list
        bool deletedElsewhere = false;
        bool sheetStayedOpen = false;
        QString title;
        o.list.show();
        // Row 2 selects kShown while the list still holds all five records.
        o.list.Lista->setCurrentRow(2);
        if (saving) {
            // The deletion elsewhere runs only once the sheet is modal, so the sheet already holds
            // the old record when the other process deletes.
            test::whenModal(&o.sheet, [&] {
                title = o.sheet.windowTitle();
                // The hint is the row at which the other workstation's list shows that code, here
                // code minus one.
                deletedElsewhere = o.otherDeletes(elsewhere, elsewhere - 1);
                o.sheet.Ecegnev->setText(QStringLiteral("Gamma Új Zrt."));
                o.sheet.RogzitesGomb->click();
                // A refused save leaves the sheet open; rejecting it ends the modal loop, so the
                // ModositGomb click below can return.
                sheetStayedOpen = o.sheet.isVisible();
                if (sheetStayedOpen)
                    o.sheet.reject();
            });
            o.list.ModositGomb->click();
        } else {
            deletedElsewhere = o.otherDeletes(elsewhere, elsewhere - 1);
            MsgBox::setNextAnswer(true);
            o.list.TorlesGomb->click();
        }
        o.list.reject();
        QVERIFY(deletedElsewhere);
        if (saving)
            QCOMPARE(title, QStringLiteral("Vállalkozás részletes adatai (3 kód)"));

        // What is left: every other record byte for byte, the sheet's
        // company saved over itself where it now lies.
        QList<QByteArray> now = records(o.read(files::kCegadatuj));
        QList<QByteArray> expected = o.before;
        // Both deletions archive to kTcegadatuj, the other process's first.
        QByteArrayList archived{o.before[elsewhere - 1]};
        const bool gone = elsewhere == kShown;
        if (saving && !gone) {
            // After code 1 goes, codes 2 to 5 remain, so code 3 now lies at index 1, which is
            // kShown minus 2.
            const CegRekord saved(Record(kCegRekordLayout, now.value(kShown - 2)));
            QCOMPARE(saved.kod(), kShown);
            QCOMPARE(saved.text("cegnev"), QStringLiteral("Gamma Új Zrt."));
            now.removeAt(kShown - 2);
            expected.removeAt(kShown - 1);
        } else if (!saving && !gone) {
            expected.removeAt(kShown - 1);
            // In the delete path, this workstation's own deletion is archived after the other's.
            archived << o.before[kShown - 1];
        }
        // This drops the record the other process deleted, in every row of the data.
        expected.removeOne(o.before[elsewhere - 1]);
        QCOMPARE(now, expected);
        QCOMPARE(records(o.read(files::kTcegadatuj)), archived);
        QStringList told;
        if (!saving)
            told << QStringLiteral("Biztosan ezt szeretné?");
        if (gone)
            told << (saving ? cegKikerult(kShown) + QLatin1Char(' ') + kNemRogzitve
                            : cegKikerult(kShown));
        QCOMPARE(MsgBox::recordedTexts(), told);
        QCOMPARE(sheetStayedOpen, saving && gone);
    }
};

int main(int argc, char** argv)
{
    // Child mode for otherDeletes: flag, prefix root, code and hint make five arguments.
    if (argc == 5 && qstrcmp(argv[1], "--delete") == 0) {
        QCoreApplication app(argc, argv);
        return deleteElsewhere(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                               QByteArray(argv[4]).toLongLong());
    }
    QApplication app(argc, argv);
    TestTwoWorkstations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoworkstations.moc"
