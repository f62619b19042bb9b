/*
 * Tests Operators and KezeloRekord directly against operator files written into a work folder. It
 * covers password scrambling, choosing the operator at login, who may open the register, giving
 * codes to new operators, and saving a record that was edited while the file changed. Records are
 * built from Op rows, written byte for byte into the operators file, and read back through an
 * Operators bound to the same key. A login callback stands in for the dialog, so each case checks
 * whether it was asked and what it answered.
 */
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/Registry.h"
#include "common/FileSystem.h"
#include "tests/assistant/WorkFolder.h"

#include <QTest>

using namespace vx;
using namespace vx::assistant;

namespace {

// A fixed key, so the scrambled bytes below can be compared literally.
constexpr int kKey = 0xA5;

struct Op
{
    qint32 kod;
    const char* usernev;
    const char* jelszo;
    bool admin = false;
};
using Ops = QList<Op>;

// Every test operator's name is "Kezelő N" from its code, so an expected name can be rebuilt from
// the code alone. The code is set before the password, which is scrambled with the record's own
// code.
KezeloRekord op(const Op& o)
{
    KezeloRekord r;
    r.setKod(o.kod);
    r.setUsernev(QString::fromUtf8(o.usernev));
    r.setNev(QStringLiteral("Kezelő %1").arg(o.kod));
    r.setAdmin(o.admin);
    r.setPassword(QString::fromUtf8(o.jelszo), kKey);
    return r;
}

QList<KezeloRekord> ops(const Ops& list)
{
    QList<KezeloRekord> out;
    for (const Op& o : list)
        out << op(o);
    return out;
}

// Joins the records' bytes, in list order, into the contents of the operators file.
QByteArray file(const Ops& list)
{
    QByteArray out;
    for (const KezeloRekord& r : ops(list))
        out += r.bytes();
    return out;
}

struct Office : test::WorkFolder
{
    Operators operators{registry, kKey};

    // Writes the operators file and the counters: the next operator code as given, and 1 as the
    // next company code.
    explicit Office(const Ops& list, qint32 kovKezelokod = 0)
    {
        write(files::kFelhasznalok, file(list));
        writeCounters(kovKezelokod, 1);
    }
};

} // namespace

Q_DECLARE_METATYPE(Ops)

class TestOperators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrambling()
    {
        const QByteArray clear = "titok";
        // The same call both scrambles and unscrambles.
        const QByteArray stored = JelszoKodolas(clear, 1, kKey);
        QCOMPARE(stored, QByteArray::fromHex("d0cdd0cbcf")); // 0xA5 ^ 1 = 0xA4 on every byte
        QCOMPARE(JelszoKodolas(stored, 1, kKey), clear);
        QCOMPARE(JelszoKodolas(clear, 257, kKey), stored); // the code's low byte only
        // Stored always ten characters long; an empty one as ten scrambled blanks.
        const KezeloRekord none = op({3, "X", ""});
        QCOMPARE(none.textBytes(KezeloRekord::kJelszo),
                 JelszoKodolas(QByteArray(10, ' '), 3, kKey));
        QVERIFY(!none.hasPassword(kKey));
        QVERIFY(op({3, "X", " a"}).hasPassword(kKey));
    }

    // Any stored password brings up the dialog; with none, operator 1 is chosen without asking,
    // even when no record has code 1. The password compare is case-sensitive and the user name
    // must match in full. The first matching record wins, and a match with code 0 or below admits
    // nobody. Cancelling returns -1 with asked still true.
    void login_data()
    {
        QTest::addColumn<Ops>("operators");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("usernev");
        QTest::addColumn<QString>("jelszo");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<qint32>("kod");
        QTest::newRow("empty file: operator 1 unasked") << Ops{} << false << ""
                                                        << "" << false << 1;
        QTest::newRow("no passwords: operator 1 unasked")
            << Ops{{4, "ANNA", ""}, {5, "BELA", ""}} << false << ""
            << "" << false << 1;
        QTest::newRow("empty password among others")
            << Ops{{4, "ANNA", "titok"}, {5, "BELA", ""}} << false << "BELA"
            << "" << true << 5;
        QTest::newRow("password in the right case") << Ops{{4, "ANNA", "Titok"}} << false << "ANNA"
                                                    << "Titok" << true << 4;
        QTest::newRow("password in another case refused")
            << Ops{{4, "ANNA", "Titok"}} << false << "ANNA"
            << "titok" << true << -1;
        QTest::newRow("user name must match") << Ops{{4, "ANNA", "titok"}} << false << "ANN"
                                              << "titok" << true << -1;
        QTest::newRow("first match wins")
            << Ops{{6, "ANNA", "titok"}, {4, "ANNA", "titok"}} << false << "ANNA"
            << "titok" << true << 6;
        QTest::newRow("damaged record admits nobody")
            << Ops{{0, "ANNA", "titok"}, {-3, "ANNA", "titok"}} << false << "ANNA"
            << "titok" << true << -1;
        QTest::newRow("cancelled") << Ops{{4, "ANNA", "titok"}} << true << "ANNA"
                                   << "titok" << true << -1;
    }

    void login()
    {
        QFETCH(Ops, operators);
        QFETCH(bool, cancel);
        QFETCH(QString, usernev);
        QFETCH(QString, jelszo);
        QFETCH(bool, asked);
        QFETCH(qint32, kod);
        Office office(operators);
        bool dialogShown = false;
        const LoginResult r =
            office.operators.KezeloKivalasztas([&]() -> std::optional<LoginInput> {
                dialogShown = true;
                if (cancel)
                    return std::nullopt;
                return LoginInput{usernev, jelszo};
            });
        QCOMPARE(dialogShown, asked);
        QCOMPARE(r.asked, asked);
        QCOMPARE(r.kod, kod);
        // An admitted operator's name is the one op() gives its code.
        if (asked && kod > 0)
            QCOMPARE(r.nev, op({kod, "", ""}).nev());
    }

    void whoMayOpenTheRegister()
    {
        Office office({{2, "ADMIN", "a", true}, {3, "USER", "b"}});
        QVERIFY(office.operators.mayOpenRegister(1)); // even with no record of code 1
        QVERIFY(office.operators.mayOpenRegister(2));
        QVERIFY(!office.operators.mayOpenRegister(3));
        QVERIFY(!office.operators.mayOpenRegister(-1));
        // Code 0 has a fixed name, and an unknown code gives an empty name.
        QCOMPARE(office.operators.KezeloNeve(0), QStringLiteral("Mindenki"));
        QCOMPARE(office.operators.KezeloNeve(3), op({3, "", ""}).nev());
        QCOMPARE(office.operators.KezeloNeve(9), QString());
    }

    // All three rows fit this rule: the new code is the larger of the counter and one past the
    // highest stored code, so counter 4 with codes 2 and 9 gives 10, and an empty register with
    // counter 0 gives 1.
    void newOperatorCode_data()
    {
        QTest::addColumn<Ops>("operators");
        QTest::addColumn<qint32>("kov");
        QTest::addColumn<qint32>("given");
        QTest::newRow("first operator ever") << Ops{} << 0 << 1;
        QTest::newRow("counter ahead") << Ops{{2, "A", ""}} << 7 << 7;
        QTest::newRow("counter behind the codes") << Ops{{2, "A", ""}, {9, "B", ""}} << 4 << 10;
    }

    void newOperatorCode()
    {
        QFETCH(Ops, operators);
        QFETCH(qint32, kov);
        QFETCH(qint32, given);
        Office office(operators, kov);
        KezeloRekord rec;
        rec.setUsernev(QStringLiteral("UJ"));
        rec.setNev(QStringLiteral("Új Kezelő"));
        // Position -1 appends, and the returned position equals the old record count.
        QCOMPARE(office.operators.saveWithPassword(-1, rec, QStringLiteral("jelszo")).value_or(-1),
                 qint64(operators.size()));
        QCOMPARE(rec.kod(), given);
        const KezeloRekord stored = office.operators.read(operators.size());
        QCOMPARE(stored, rec);
        QVERIFY(stored.passwordIs(QStringLiteral("jelszo"), kKey)); // scrambled with its own code
        // Text fields are padded with blanks to fixed widths: ten for the user name, forty for the
        // name.
        QCOMPARE(stored.usernev(), QStringLiteral("UJ        "));
        QCOMPARE(stored.nev().size(), 40);
        const Record config = office.counters();
        // The operator counter moves one past the code given; the company counter is left alone.
        QCOMPARE(config.int32("kovKezelokod"), given + 1);
        QCOMPARE(config.int32("kovCegkod"), 1);
    }

    // The sheet held operator 3 at record 2; meanwhile the file was written
    // again without operator 1, or without operator 3 itself.
    void operatorFoundByItsCode_data()
    {
        QTest::addColumn<Ops>("now");
        QTest::addColumn<qint64>("writtenAt"); // -1: gone, nothing written
        // With operator 1 gone, operator 3 now sits at position 1; the save looks the record up by
        // its code and writes it there.
        QTest::newRow("moved up") << Ops{{2, "BELA", "b"}, {3, "CILI", "c"}} << qint64(1);
        // With operator 3 gone, nothing is written and the file keeps every byte.
        QTest::newRow("gone") << Ops{{1, "ANNA", "a"}, {2, "BELA", "b"}} << qint64(-1);
    }
    void operatorFoundByItsCode()
    {
        QFETCH(Ops, now);
        QFETCH(qint64, writtenAt);
        Office office(now);
        const QByteArray before = office.read(files::kFelhasznalok);
        KezeloRekord shown = op({3, "CILI", "c"});
        shown.setNev(QStringLiteral("Cili Új Neve"));
        const std::optional<qint64> at = office.operators.saveKeepingPassword(2, shown);
        QCOMPARE(at.value_or(-1), writtenAt);
        if (writtenAt < 0) {
            QCOMPARE(office.read(files::kFelhasznalok), before);
            return;
        }
        QCOMPARE(office.read(files::kFelhasznalok).left(68), before.left(68));
        QCOMPARE(office.operators.read(1).nev().trimmed(), QStringLiteral("Cili Új Neve"));
        // The name change is stored, and the password still checks.
        QVERIFY(office.operators.read(1).passwordIs(QStringLiteral("c"), kKey));
    }

    void passwordKeptOrReplaced()
    {
        Office office({{4, "ANNA", "titok"}});
        // Stored by another installation with a length byte short of ten:
        // an untouched password edit must not "repair" it.
        QByteArray odd = file({{4, "ANNA", ""}});
        // Writes a length byte of 3, three scrambled letters and seven zero bytes over the
        // password field.
        odd.replace(56, 11,
                    QByteArray("\x03") + JelszoKodolas("abc", 4, kKey) + QByteArray(7, '\0'));
        office.write(files::kFelhasznalok, odd);

        KezeloRekord rec = office.operators.read(0);
        rec.setNev(QStringLiteral("Anna Új Neve"));
        rec.setAdmin(true);
        // Saving with the password kept leaves those eleven bytes as read, while the admin flag
        // change is still written.
        office.operators.saveKeepingPassword(0, rec);
        const QByteArray now = office.read(files::kFelhasznalok);
        QCOMPARE(now.mid(56, 11), odd.mid(56, 11));
        QVERIFY(office.operators.read(0).admin());

        rec = office.operators.read(0);
        // A new password is stored at the full ten bytes.
        office.operators.saveWithPassword(0, rec, QStringLiteral("uj"));
        QVERIFY(office.operators.read(0).passwordIs(QStringLiteral("uj"), kKey));
        QCOMPARE(office.operators.read(0).textBytes(KezeloRekord::kJelszo).size(), 10);

        // A new operator whose edit was never touched has an empty password.
        KezeloRekord fresh;
        fresh.setUsernev(QStringLiteral("BELA"));
        // Position -1 with no password given writes an empty password.
        office.operators.saveKeepingPassword(-1, fresh);
        QVERIFY(office.operators.read(1).passwordIs(QString(), kKey));
    }
};

QTEST_GUILESS_MAIN(TestOperators)
#include "tst_operators.moc"
