/*
 * Checks the fixed lists and the text helpers built on them: the seat address line, the program
 * marks, the company list line, whose columns must line up with its heading, and the split of a
 * free address into postcode, town and street. The data-driven cases use QTest `_data` tables
 * fetched by the slot of the same name.
 */
#include "assistant/engine/CompanyLine.h"
#include "assistant/engine/CompanyLists.h"

#include <QTest>

#include <array>

using namespace vx::assistant;

class TestCompanyLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedListsKeepTheirStoredOrder()
    {
        // Pinning the counts catches an entry added or dropped anywhere in a list, not only at the
        // ends checked below.
        QCOMPARE(titles().size(), 11);
        QCOMPARE(countries().size(), 241);
        QCOMPARE(streetKinds().size(), 177);
        // Index 0 is the prompt entry, yet seatAddressText prints it like any other kind.
        QCOMPARE(streetKinds().first(), QStringLiteral("Válasszon!"));
        QCOMPARE(streetKinds().at(4), QStringLiteral("utca"));
        QCOMPARE(streetKinds().last(), QStringLiteral("zug"));
        QCOMPARE(countries().first(), QStringLiteral("AFG Afganisztán"));
        QCOMPARE(countries().last(), QStringLiteral("CPV Zöld-foki-szigetek"));
        // The two-letter code lookup returns an index into countries(); an unknown code gives -1.
        QCOMPARE(countries().at(countryIndexOf(QStringLiteral("HU"))),
                 QStringLiteral("HUN Magyarország"));
        QCOMPARE(countryIndexOf(QStringLiteral("XX")), -1);
    }

    void seatAddress_data()
    {
        QTest::addColumn<QString>("irsz");
        QTest::addColumn<QString>("varos");
        QTest::addColumn<QString>("utca");
        QTest::addColumn<int>("jell");
        QTest::addColumn<QString>("expected");
        // Town and house number are trimmed, and kind 4 is "utca".
        QTest::newRow("full address") << "1234" << " Kisváros " << "Fő" << 4 << "1234 Kisváros Fő utca 12";
        QTest::newRow("postcode alone gives nothing") << "1234" << "  " << "" << 4 << "";
        // A missing postcode and town still leave their separating spaces, hence the two leading
        // spaces.
        QTest::newRow("street without town") << "" << "" << "Fő" << 4 << "  Fő utca 12";
        QTest::newRow("kind 0 is shown word for word") << "1234" << "Kisváros" << "Fő" << 0
                                                    << "1234 Kisváros Fő Válasszon! 12";
        // 177 is one past the last index, so the kind word is empty and the spaces around it
        // remain.
        QTest::newRow("kind outside the list is empty") << "1234" << "Kisváros" << "Fő" << 177
                                                     << "1234 Kisváros Fő  12";
    }
    void seatAddress()
    {
        QFETCH(QString, irsz);
        QFETCH(QString, varos);
        QFETCH(QString, utca);
        QFETCH(int, jell);
        QFETCH(QString, expected);
        QCOMPARE(seatAddressText(irsz, varos, utca, jell, QStringLiteral(" 12 ")), expected);
    }

    void lineColumnsMatchTheHeading()
    {
        // Only programs 1 and 4 are set, and the marks show S and T in those slots.
        const std::array<bool, 20> programok{false, true, false, false, true};
        QCOMPARE(programMarks(programok), QStringLiteral("  S     T "));
        const QString line = companyLine(QStringLiteral("  Alfa Kft."), QStringLiteral("1234 Kisváros"),
                                         QStringLiteral("12345678-1-12"), 1, programok, 7);
        const QString heading = companyHeading();
        // Each field must start in the same column as its heading word, so a width change in one
        // needs the same change in the other.
        QCOMPARE(line.indexOf(QStringLiteral("Alfa")), heading.indexOf(QStringLiteral("Cég neve")));
        QCOMPARE(line.indexOf(QStringLiteral("1234 K")), heading.indexOf(QStringLiteral("Cég címe")));
        QCOMPARE(line.indexOf(QStringLiteral("12345678")), heading.indexOf(QStringLiteral("Adószám")));
        QCOMPARE(line.indexOf(QStringLiteral("nem aktív")), heading.indexOf(QStringLiteral("Státusz")));
        QCOMPARE(line.indexOf(QStringLiteral("  S ")), heading.indexOf(QStringLiteral("Programok")));
        // The line ends with the marks, a space and the record number in brackets.
        QVERIFY(line.endsWith(QStringLiteral("  S     T " " " "     [7]")));
        // A state outside the list leaves its column blank.
        QCOMPARE(companyLine({}, {}, {}, 5, programok, 0).mid(96, 9), QString(9, QLatin1Char(' ')));
    }

    void bracketsInTheNameCannotRedirect()
    {
        const std::array<bool, 20> none{};
        // The diary list reads the record number from the last '[', so a bracket inside the name
        // must not change the trailing one.
        const QString line = companyLine(QStringLiteral("Béta [3] Kft."), {}, {}, 0, none, 12);
        QVERIFY(line.endsWith(QStringLiteral("     [12]")));
    }

    void split_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("irsz");
        QTest::addColumn<QString>("varos");
        QTest::addColumn<QString>("utca");
        // Pads or cuts to 25 characters, the width of the town and street fields.
        const auto fit = [](const char* s, int w) { return QString::fromUtf8(s).leftJustified(w, QLatin1Char(' '), true); };
        QTest::newRow("postcode, town, comma, street")
            << "1234 Kisváros, Fő utca 1." << "1234" << fit("Kisváros", 25) << fit("Fő utca 1.", 25);
        // Without a leading postcode the whole text stays in the town field, unpadded, and the
        // street is empty.
        QTest::newRow("street first keeps everything in the town")
            << "Fő utca 1., Kisváros" << "" << "Fő utca 1., Kisváros" << "";
        // "Kisvárosi Nagy Főútvonal " is exactly the first 25 characters.
        QTest::newRow("long text without postcode cut to the town")
            << "Kisvárosi Nagy Főútvonal 100." << "" << "Kisvárosi Nagy Főútvonal " << "";
        QTest::newRow("postcode with a dash") << "12-4 Alsó Fő tér 2" << "12-4" << fit("Alsó", 25)
                                              << fit("Fő tér 2", 25);
        // The town overflowing its 25 characters carries the rest, "ya utca 1", into the street.
        QTest::newRow("town longer than its field")
            << "1234 Hosszúnevűfalvaközségitanya utca 1" << "1234"
            << fit("Hosszúnevűfalvaközségitan", 25) << fit("ya utca 1", 25);
        QTest::newRow("postcode only") << "1234" << "1234" << fit("", 25) << fit("", 25);
    }
    void split()
    {
        QFETCH(QString, address);
        QFETCH(QString, irsz);
        QFETCH(QString, varos);
        QFETCH(QString, utca);
        const SplitAddress s = splitAddress(address);
        QCOMPARE(s.irsz, irsz);
        QCOMPARE(s.varos, varos);
        QCOMPARE(s.utca, utca);
    }
};

QTEST_GUILESS_MAIN(TestCompanyLine)
#include "tst_companyline.moc"
