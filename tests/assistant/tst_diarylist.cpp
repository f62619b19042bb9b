#include "assistant/engine/Naplo.h"
#include "assistant/engine/NaploIcs.h"
#include "assistant/ui/HNaploFormUnit.h"
#include "assistant/ui/NAPTlapFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "tests/assistant/AssistantOffice.h"
#include "tests/support/WhenModal.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;
using namespace vx::assistant;
using vx::test::whenModal;

namespace {

const QString kToday = QStringLiteral("2026.03.10");

struct Entry
{
    const char16_t* datum;
    qint32 statusz;
    const char16_t* ceg; // empty: every company
    qint32 kinek;
    const char16_t* szoveg;
};

// Record numbers 0..5: yesterday's, today's, one without a date, and three
// more today: done, deleted, modified.
const Entry kEntries[] = {
    {u"2026.03.09", Aktiv, u"Pék Bt", 1, u"ÁFA bevallás"},
    {u"2026.03.10", Aktiv, u"Alma Zrt", 0, u"Járulék"},
    {u"    .  .  ", Aktiv, u"", 0, u"Bérszámfejtés"},
    {u"2026.03.10", Kesz, u"Oázis Kft", 2, u"Zárás"},
    {u"2026.03.10", Torolt, u"", 0, u"Törölt feladat"},
    {u"2026.03.10", Modositva, u"", 0, u"Módosított"},
};

// An office with two operators without passwords, three companies and the
// entries above, started on kToday.
struct Office : test::AssistantOffice
{
    QHash<QString, qint32> codes;

    Office()
    {
        addOperator(QStringLiteral("Anna"));
        addOperator(QStringLiteral("Béla"));
        for (const char16_t* name : {u"Pék Bt", u"Alma Zrt", u"Oázis Kft"})
            codes.insert(QString::fromUtf16(name), addCompany(QString::fromUtf16(name)));
        for (const Entry& e : kEntries) {
            NaploRekord r;
            r.NaploRekordUrites();
            r.setText(NaploRekord::kDatum, QString::fromUtf16(e.datum));
            r.setInt32(NaploRekord::kStatusz, e.statusz);
            r.setInt32(NaploRekord::kCegkod, codes.value(QString::fromUtf16(e.ceg)));
            r.setInt32(NaploRekord::kKinek, e.kinek);
            r.setSzoveg(QString::fromUtf16(e.szoveg));
            naplo().NaploMentes(-1, r, 1, kToday);
        }
        if (!start(QDate(2026, 3, 10)))
            qFatal("the office did not start");
    }
    THNaploForm& diary() { return windows->hNaploForm(); }

    // Runs `inside` while the diary is up in register mode, as "&Határidők"
    // opens it.
    void open(const std::function<void(THNaploForm&)>& inside)
    {
        THNaploForm& d = diary();
        whenModal(&d, [&d, inside] {
            inside(d);
            d.reject();
        });
        QTest::mouseClick(main().HataridoGomb, Qt::LeftButton);
    }
};

// The record numbers the list's rows show at their end, in row order.
QList<int> rows(const THNaploForm& d)
{
    QList<int> out;
    for (int i = 0; i < d.Lista->count(); ++i) {
        const QString line = d.Lista->text(i);
        const qsizetype open = line.lastIndexOf(QLatin1Char('['));
        out << line.mid(open + 1, line.size() - open - 2).toInt();
    }
    return out;
}

int rowOf(const THNaploForm& d, int record)
{
    return int(rows(d).indexOf(record));
}

void applyFilter(QLineEdit* field, const QString& text)
{
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestDiaryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list mode admits its statuses; the date filter keeps only entries
    // due on exactly that day, in every mode.
    void listModesAndDateFilter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QList<int>>("expected");
        const QString day = kToday;
        QTest::newRow("normal") << int(NormalLista) << QString() << QList<int>{0, 1, 2, 3};
        QTest::newRow("normal, day") << int(NormalLista) << day << QList<int>{1, 3};
        QTest::newRow("active, day") << int(CsakAktiv) << day << QList<int>{1};
        QTest::newRow("done, day") << int(CsakKesz) << day << QList<int>{3};
        QTest::newRow("deleted, day") << int(CsakTorolt) << day << QList<int>{4};
        QTest::newRow("whole history, day") << int(TeljesTortenet) << day << QList<int>{1, 3, 4, 5};
        QTest::newRow("whole history") << int(TeljesTortenet) << QString() << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void listModesAndDateFilter()
    {
        QFETCH(int, mode);
        QFETCH(QString, date);
        QFETCH(QList<int>, expected);
        Office o;
        QList<int> listed;
        QString count;
        o.open([&](THNaploForm& d) {
            applyFilter(d.SzDatum, date);
            d.CBlista->setCurrentIndex(mode);
            listed = rows(d);
            count = d.TetelLabel->text();
        });
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, expected);
        // The first row is selected: a list that shows rows has one to act on.
        QCOMPARE(count, QStringLiteral("1/%1 tétel").arg(expected.size()));
        // The date filter is gone once the window closes.
        QVERIFY(o.diary().SzDatum->text().isEmpty());
    }

    // Overdue by the bytes of the date: yesterday and the empty date are
    // red, today is not. Company and operator codes filter, "0" does not,
    // and a code that is not a whole number stops with its message.
    void overdueMarksAndCodeFilters()
    {
        Office o;
        o.open([&](THNaploForm& d) {
            QVERIFY(d.Lista->GetMarked(rowOf(d, 0)));
            QVERIFY(!d.Lista->GetMarked(rowOf(d, 1)));
            QVERIFY(d.Lista->GetMarked(rowOf(d, 2)));
            QVERIFY(!d.Lista->GetMarked(rowOf(d, 3)));

            applyFilter(d.SzCegKod, QString::number(o.codes.value(QStringLiteral("Pék Bt"))));
            QCOMPARE(rows(d), QList<int>{0});
            applyFilter(d.SzCegKod, QStringLiteral("0"));
            QCOMPARE(rows(d).size(), 4);
            applyFilter(d.SzKinek, QStringLiteral("2"));
            QCOMPARE(rows(d), QList<int>{3});
            applyFilter(d.SzSzoveg, QStringLiteral("Zár"));
            QCOMPARE(rows(d), QList<int>{3});
            applyFilter(d.SzSzoveg, QStringLiteral("zár"));
            QCOMPARE(rows(d), QList<int>{});

            applyFilter(d.SzSzoveg, QString());
            applyFilter(d.SzKinek, QString());
            const QList<int> before = rows(d);
            applyFilter(d.SzCegKod, QStringLiteral("1.5"));
            QCOMPARE(rows(d), before);
        });
        QCOMPARE(MsgBox::recordedTexts(), QStringList{QStringLiteral("'1,5' nem érvényes szám")});
    }

    // The first column decides: by name in Hungarian order, "Összes cég"
    // after "Oázis" and before "Pék"; the heading follows the order.
    void ordersSortByTheirFirstColumn()
    {
        Office o;
        o.open([&](THNaploForm& d) {
            QCOMPARE(rows(d), (QList<int>{2, 0, 3, 1})); // empty date first; Béla before Mindenki
            QTest::mouseClick(d.RBcegre, Qt::LeftButton);
            QCOMPARE(rows(d), (QList<int>{1, 3, 2, 0}));
            QCOMPARE(d.Label1->text(), NaploFejlec(Rendezes::Cegre));
            QTest::mouseClick(d.RBkezelore, Qt::LeftButton);
            QCOMPARE(rows(d).first(), 0); // Anna, then Béla, then Mindenki
            QCOMPARE(rows(d).at(1), 3);
            QTest::mouseClick(d.RBdatumra, Qt::LeftButton);
        });
    }

    // The status button switches the selected entry and tells what it will
    // do next; the done entry records when and by whom it was closed.
    void statusButtonSwitchesAndRelabels()
    {
        Office o;
        o.open([&](THNaploForm& d) {
            d.Lista->clearSelection();
            QVERIFY(!d.StatuszvaltasGomb->isEnabled());
            d.Lista->setCurrentRow(rowOf(d, 1));
            QVERIFY(d.StatuszvaltasGomb->isEnabled());
            QCOMPARE(d.StatuszvaltasGomb->text(), QStringLiteral("Feladat kész"));

            QTest::mouseClick(d.StatuszvaltasGomb, Qt::LeftButton);
            QVERIFY(d.Lista->text(rowOf(d, 1)).contains(QStringLiteral(" Kész ")));
            QCOMPARE(d.StatuszvaltasGomb->text(), QStringLiteral("Mégsincs kész"));
            const NaploRekord done = o.naplo().read(1);
            QCOMPARE(done.statusz(), qint32(Kesz));
            QCOMPARE(done.lezard(), kToday);
            QCOMPARE(done.lezaro(), 1);

            QTest::mouseClick(d.StatuszvaltasGomb, Qt::LeftButton);
            QVERIFY(d.Lista->text(rowOf(d, 1)).contains(QStringLiteral(" Aktív ")));
            QCOMPARE(d.StatuszvaltasGomb->text(), QStringLiteral("Feladat kész"));
            QCOMPARE(o.naplo().read(1).lezaro(), 0);

            d.Lista->clearSelection();
            QVERIFY(!d.StatuszvaltasGomb->isEnabled());
            QTest::mouseClick(d.CsoportosFeladatGomb, Qt::LeftButton);
        });
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{QStringLiteral("A program ezen része bővítés alatt van. Rövidesen "
                                            "újra elérhető lesz. Türelmét kérjük.")});
    }

    // Picker mode hands the chosen entry to the caller.
    void pickerHandsTheEntryOver()
    {
        Office o;
        THNaploForm& d = o.diary();
        whenModal(&d, [&d] {
            QVERIFY(d.KivalasztGomb->isEnabled());
            d.Lista->setCurrentRow(rowOf(d, 3));
            QTest::mouseClick(d.KivalasztGomb, Qt::LeftButton);
            if (d.isVisible())
                d.reject();
        });
        const std::optional<Located<NaploRekord>> picked = d.pick();
        QVERIFY(picked);
        QCOMPARE(picked->record.sorszam(), 4);
        QCOMPARE(picked->pozicio, 3);
    }

    // The calendar counts the day's entries of every status; a double click
    // opens the diary on that day, and closing it counts again.
    void calendarCountsAndOpensTheDay()
    {
        Office o;
        QCalendarWidget* cal = o.main().Naptar1;
        QCOMPARE(o.main().EKovFeladat->text(), QStringLiteral("4 feladat bejegyezve"));
        cal->setSelectedDate(QDate(2026, 3, 11));
        QCOMPARE(o.main().EKovFeladat->text(), QStringLiteral("Nincs bejegyzés..."));
        cal->setSelectedDate(QDate(2026, 3, 9));
        QCOMPARE(o.main().EKovFeladat->text(), QStringLiteral("1 feladat bejegyezve"));

        THNaploForm& d = o.diary();
        QString filter;
        QList<int> listed;
        whenModal(&d, [&] {
            filter = d.SzDatum->text();
            listed = rows(d);
            // Meanwhile a second entry falls on that day.
            NaploRekord r;
            r.NaploRekordUrites();
            r.setText(NaploRekord::kDatum, QStringLiteral("2026.03.09"));
            o.naplo().NaploMentes(-1, r, 1, kToday);
            d.reject();
        });
        Q_EMIT cal->activated(cal->selectedDate());
        QCOMPARE(filter, QStringLiteral("2026.03.09"));
        QCOMPARE(listed, QList<int>{0});
        QVERIFY(d.SzDatum->text().isEmpty());
        QCOMPARE(o.main().EKovFeladat->text(), QStringLiteral("2 feladat bejegyezve"));
    }

    // Screen readers find every field of the assistant's windows by a
    // Hungarian name; labels keep their own text.
    void everyFieldHasANameLabelsNone()
    {
        Office o;
        QList<QWidget*> all = o.main().findChildren<QWidget*>();
        all << &o.main();
        for (QWidget* w : all) {
            const QString where = w->window()->objectName() + QLatin1Char('/') + w->objectName()
                                  + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
                QVERIFY2(w->accessibleName().isEmpty(), qPrintable(where));
                continue;
            }
            const bool picture = qobject_cast<QLabel*>(w) && w->objectName().endsWith(QLatin1String("logo"));
            const bool field = picture || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                               || qobject_cast<QAbstractItemView*>(w)
                               || qobject_cast<QCalendarWidget*>(w);
            // Parts of composite controls (a combo box's edit and view, the
            // calendar's grid) are named through their owner.
            const bool part = qobject_cast<QComboBox*>(w->parentWidget())
                              || w->objectName().startsWith(QLatin1String("qt_"))
                              || qstrcmp(w->metaObject()->className(), "QComboBoxListView") == 0;
            if (!field || part || !w->isVisibleTo(w->window()))
                continue;
            // A label's buddy link names its field as well as a name set on it.
            QAccessibleInterface* published = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(published && !published->text(QAccessible::Name).isEmpty(), qPrintable(where));
        }
    }

    // The export writes what the list shows, one event per listed entry.
    void exportWritesTheListedEntries()
    {
        Office o;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hataridok.ics"));
        o.diary().setExportFileChooser([file] { return file; });
        o.open([&](THNaploForm& d) {
            applyFilter(d.SzDatum, kToday);
            QTest::mouseClick(d.ExportGomb, Qt::LeftButton);
        });
        QFile ics(file);
        QVERIFY(ics.open(QIODevice::ReadOnly));
        const QByteArray text = ics.readAll();
        QCOMPARE(text.count("BEGIN:VEVENT"), 2);
        QVERIFY(text.contains(NaploIcsUid(2).toUtf8()));
        QVERIFY(text.contains(NaploIcsUid(4).toUtf8()));
        QCOMPARE(MsgBox::recordedTexts(),
                 QStringList{QStringLiteral("2 bejegyzés a naptárfájlba írva.")});
    }
};

QTEST_MAIN(TestDiaryList)
#include "tst_diarylist.moc"
