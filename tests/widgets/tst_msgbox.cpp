/*
 * Tests MsgBox questions and information boxes, its test mode that records texts instead of
 * showing boxes, runWithErrorBox turning every thrown value into one error box, and loading the
 * Hungarian translation. A real box is modal and blocks its caller, so onMessageBox arms a timer
 * before the call, and the timer inspects and answers the box from inside the box's own event
 * loop.
 */
#include "common/DFuggvenyek.h"
#include "common/IoError.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"
#include "widgets/Translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace vx;

namespace {

// Runs check on the message box once it is up, then presses Enter in it.
void onMessageBox(std::function<void(QMessageBox*)> check)
{
    // The timer has no parent. It polls every 5 ms until it finds the box, then frees itself
    // through deleteLater.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopping before check runs keeps the timer from firing again while the box is being
        // inspected and answered.
        timer->stop();
        timer->deleteLater();
        check(box);
        // Return presses the default button, so the value the question returns shows which button
        // was the default.
        QTest::keyClick(box, Qt::Key_Return);
    });
    timer->start();
}

bool hungarianInstalled()
{
    // Looks for Qt's qtbase_hu.qm in the Qt translations folder.
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                         + QStringLiteral("/qtbase_hu.qm"));
}

} // namespace

class TestMsgBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Every test starts with real boxes and an empty record, whatever the previous test set.
        MsgBox::setTestMode(false);
        MsgBox::clearRecorded();
    }

    // Enter takes the default button; an irreversible step defaults to No.
    void questionDefaultAndHungarianButtons_data()
    {
        // The default is stored as an int in the data table and cast back to MsgBox::Default in
        // the test.
        QTest::addColumn<int>("byDefault");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("defaultText");
        QTest::newRow("default Yes") << int(MsgBox::Default::Yes) << true << QStringLiteral("Igen");
        QTest::newRow("default No") << int(MsgBox::Default::No) << false << QStringLiteral("Nem");
    }
    void questionDefaultAndHungarianButtons()
    {
        QFETCH(int, byDefault);
        QFETCH(bool, answer);
        QFETCH(QString, defaultText);
        QString shown;
        QString shownDefault;
        QStringList buttons;
        onMessageBox([&](QMessageBox* box) {
            QVERIFY(box->isModal());
            shown = box->text();
            buttons.clear();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove(QLatin1Char('&'));
            if (box->defaultButton())
                shownDefault = box->defaultButton()->text().remove(QLatin1Char('&'));
        });
        // onMessageBox must already be armed here, because question blocks until the box is
        // answered.
        QCOMPARE(MsgBox::question(nullptr, QStringLiteral("Biztosan?"),
                                  MsgBox::Default(byDefault)),
                 answer);
        QCOMPARE(shown, QStringLiteral("Biztosan?"));
        // The skip comes after the answer and text checks, so those run even without the
        // translation.
        if (!hungarianInstalled())
            QSKIP("Qt's Hungarian translation (qt6-translations-l10n) is not installed");
        // Sorted because the button order depends on the platform's style.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Igen"), QStringLiteral("Nem")}));
        QCOMPARE(shownDefault, defaultText);
    }

    void testModeRecordsAndAnswers()
    {
        MsgBox::setTestMode(true);
        MsgBox::setNextAnswer(true);
        QVERIFY(MsgBox::question(nullptr, QStringLiteral("egy"), MsgBox::Default::No));
        // This question defaults to Yes yet returns false, so the answer set with setNextAnswer is
        // used once and is not taken from the default.
        QVERIFY(!MsgBox::question(nullptr, QStringLiteral("kettő")));
        MsgBox::information(nullptr, QStringLiteral("három"));
        QCOMPARE(MsgBox::recordedTexts(),
                 (QStringList{QStringLiteral("egy"), QStringLiteral("kettő"), QStringLiteral("három")}));
        // Only questions record a default, so there are two defaults for three recorded texts.
        QCOMPARE(MsgBox::recordedDefaults(),
                 (QList<MsgBox::Default>{MsgBox::Default::No, MsgBox::Default::Yes}));
    }

    // Every error type of the programs ends in the one box with its own text.
    void errorBox_data()
    {
        QTest::addColumn<std::function<void()>>("action");
        QTest::addColumn<QString>("text");
        // The IoError text puts the code and file path on its first line, followed by the message
        // for that code.
        QTest::newRow("input/output error")
            << std::function<void()>([] { throw IoError(ErrDiskFull, QStringLiteral("D:\\MENTES\\A.DTA")); })
            << QStringLiteral("I/O hiba=112 Fájl: D:\\MENTES\\A.DTA\n"
                              "Megtelt a lemez: nincs elég szabad hely.");
        QTest::newRow("number that does not convert")
            << std::function<void()>([] { throw ConversionError(QStringLiteral("1,5")); })
            << ConversionError(QStringLiteral("1,5")).message();
        // An accented what() text must reach the box intact.
        QTest::newRow("standard exception, accented")
            << std::function<void()>([] { throw std::runtime_error("Érvénytelen állapot"); })
            << QStringLiteral("Érvénytelen állapot");
        // A thrown value of no known type gets a general text.
        QTest::newRow("anything else")
            << std::function<void()>([] { throw 42; })
            << QStringLiteral("Ismeretlen hiba történt.");
    }
    void errorBox()
    {
        QFETCH(std::function<void()>, action);
        QFETCH(QString, text);
        MsgBox::setTestMode(true);
        // runWithErrorBox returns false when the action throws, and records exactly one text.
        QVERIFY(!runWithErrorBox(nullptr, action));
        QCOMPARE(MsgBox::recordedTexts(), QStringList{text});
    }

    void errorBoxPassesACompletedAction()
    {
        MsgBox::setTestMode(true);
        int done = 0;
        // A completed action returns true, runs exactly once and shows no box.
        QVERIFY(runWithErrorBox(nullptr, [&] { ++done; }));
        QCOMPARE(done, 1);
        QVERIFY(MsgBox::recordedTexts().isEmpty());
    }

    void translationLoadsOnce()
    {
        if (!hungarianInstalled())
            QSKIP("Qt's Hungarian translation (qt6-translations-l10n) is not installed");
        // The second install also succeeds, and the translation stays in force.
        QVERIFY(installHungarianTranslation());
        QVERIFY(installHungarianTranslation());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Mégse"));
    }
};

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
