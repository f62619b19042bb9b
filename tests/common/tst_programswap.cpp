/*
 * Checks Atnevez, which replaces a program in its install folder with a newly arrived copy. A
 * newcomer ending ".ex" becomes the ".exe", the old ".exe" is kept as ".ex_", and any ".ex_" from
 * an earlier swap is deleted first. A file that cannot be renamed leads to a retry question
 * through the Messenger, while a failed delete is thrown as IoError. An optional callback receives
 * progress lines. Install bundles the temporary prefix, file system and messenger, with helpers
 * that work on names inside one folder.
 */
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/Messenger.h"
#include "common/ProgramSwap.h"
#include "common/Siblings.h"
#include "tests/support/TempPrefix.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace vx;
using vx::test::TempPrefix;

namespace {

// Answers each question through `answer`, which may also change the files
// (the user closing the running program before pressing Yes).
struct AskingMessenger : Messenger
{
    // Records every question in order; tests count them to prove how many retries were offered.
    QStringList questions;
    QStringList messages;
    // Receives the 1-based number of the question just asked, because the question is stored
    // before this is called. The default answers No to everything.
    std::function<bool(int)> answer = [](int) { return false; };
    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString& question) override
    {
        questions << question;
        return answer(int(questions.size()));
    }
};

const QString kFolder = QStringLiteral("C:\\LedraWIN");

struct Install
{
    TempPrefix prefix;
    // Built from prefix's drive map. This works only because prefix is declared above and is
    // therefore constructed first.
    FileSystem fs{prefix.driveMap()};
    AskingMessenger messenger;

    void put(const QString& name, const QByteArray& bytes) { prefix.write(kFolder + QLatin1Char('\\') + name, bytes); }
    QString host(const QString& name) const { return prefix.host(kFolder + QLatin1Char('\\') + name); }
    bool has(const QString& name) const { return QFile::exists(host(name)); }
    QByteArray read(const QString& name) const { return prefix.read(kFolder + QLatin1Char('\\') + name); }
    void setReadOnly(const QString& name, bool readOnly)
    {
        // Making a file read-only for its owner is how these tests make it fail to open for
        // writing or to be deleted.
        QFile::setPermissions(host(name), readOnly ? QFileDevice::ReadOwner
                                                   : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    SwapOutcome swap(const QString& swapName = QStringLiteral("LedraWIN.ex"))
    {
        return Atnevez(fs, messenger, kFolder, swapName);
    }
};

} // namespace

class TstProgramSwap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A first and a second update: the program kept by the first gives way.
    void swapsAndKeepsTheOldProgram()
    {
        Install in;
        in.put(QStringLiteral("LedraWIN.exe"), "v1");
        in.put(QStringLiteral("LedraWIN.ex"), "v2");
        QStringList progress;
        QCOMPARE(Atnevez(in.fs, in.messenger, kFolder, QStringLiteral("LedraWIN.ex"),
                         [&](const QString& line) { progress << line; }),
                 SwapOutcome::Swapped);
        // Exactly one progress line is reported for the whole swap.
        QCOMPARE(progress, QStringList{QStringLiteral("Régi program mentése, új másolása...")});
        QCOMPARE(in.read(QStringLiteral("LedraWIN.exe")), QByteArray("v2"));
        QCOMPARE(in.read(QStringLiteral("LedraWIN.ex_")), QByteArray("v1"));
        QVERIFY(!in.has(QStringLiteral("LedraWIN.ex")));

        in.put(QStringLiteral("LedraWIN.ex"), "v3");
        QCOMPARE(in.swap(), SwapOutcome::Swapped);
        QCOMPARE(in.read(QStringLiteral("LedraWIN.exe")), QByteArray("v3"));
        // On the second swap, the copy kept by the first is replaced, so only the latest previous
        // program survives.
        QCOMPARE(in.read(QStringLiteral("LedraWIN.ex_")), QByteArray("v2"));
        QVERIFY(in.messenger.questions.isEmpty());
    }

    void missingCurrentProgramIsKeptEmpty()
    {
        Install in;
        in.put(QStringLiteral("LedraWIN.ex"), "v2");
        // With no current program, the swap still succeeds and an empty ".ex_" file takes the kept
        // program's place.
        QCOMPARE(in.swap(), SwapOutcome::Swapped);
        QCOMPARE(in.read(QStringLiteral("LedraWIN.exe")), QByteArray("v2"));
        QVERIFY(in.has(QStringLiteral("LedraWIN.ex_")));
        QCOMPARE(in.read(QStringLiteral("LedraWIN.ex_")), QByteArray());
    }

    // In 2025 the payroll swap looks for PayrixWIN2025.ex only.
    void payrollSwapNameCarriesTheYear()
    {
        TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        AskingMessenger messenger;
        const QString folder = productInfo(Product::Payrix).installFolder;
        prefix.write(folder + QStringLiteral("\\PayrixWIN2025.exe"), "v1");
        prefix.write(folder + QStringLiteral("\\PayrixWIN2024.ex"), "old year");
        // Only a newcomer carrying the given year counts. One from another year is ignored, so
        // nothing has arrived and the program is untouched.
        QCOMPARE(Atnevez(fs, messenger, folder, swapName(Product::Payrix, 2025)), SwapOutcome::NothingArrived);
        QCOMPARE(prefix.read(folder + QStringLiteral("\\PayrixWIN2025.exe")), QByteArray("v1"));

        prefix.write(folder + QStringLiteral("\\PayrixWIN2025.ex"), "v2");
        QCOMPARE(Atnevez(fs, messenger, folder, swapName(Product::Payrix, 2025)), SwapOutcome::Swapped);
        QCOMPARE(prefix.read(folder + QStringLiteral("\\PayrixWIN2025.exe")), QByteArray("v2"));
        QCOMPARE(prefix.read(folder + QStringLiteral("\\PayrixWIN2025.ex_")), QByteArray("v1"));
    }

    // A program that cannot be opened for writing is asked about, not
    // retried for ever.
    void lockedProgramAsksBeforeEachRetry_data()
    {
        QTest::addColumn<bool>("finallyYes");
        QTest::newRow("Yes twice, freed before the second") << true;
        QTest::newRow("Yes, then No") << false;
    }

    void lockedProgramAsksBeforeEachRetry()
    {
        QFETCH(bool, finallyYes);
        Install in;
        in.put(QStringLiteral("LedraWIN.exe"), "v1");
        in.put(QStringLiteral("LedraWIN.ex"), "v2");
        in.setReadOnly(QStringLiteral("LedraWIN.exe"), true);
        // The first answer is Yes while the file is still read-only, so a second question follows.
        // The second answer either frees the file and says Yes, or says No.
        in.messenger.answer = [&](int n) {
            if (n == 1)
                return true;
            if (finallyYes)
                in.setReadOnly(QStringLiteral("LedraWIN.exe"), false);
            return finallyYes;
        };

        const SwapOutcome outcome = in.swap();
        // Two questions, one per failed attempt, and no further attempt after the last answer.
        QCOMPARE(in.messenger.questions.size(), 2);
        QCOMPARE(in.messenger.questions.first(),
                 QStringLiteral("Nem tudom átnevezni a programot! Hibakód: 5\nÚjrapróbáljam?"));
        if (finallyYes) {
            QCOMPARE(outcome, SwapOutcome::Swapped);
            QCOMPARE(in.read(QStringLiteral("LedraWIN.exe")), QByteArray("v2"));
            QCOMPARE(in.read(QStringLiteral("LedraWIN.ex_")), QByteArray("v1"));
        } else {
            // Declining leaves the folder as it was: no ".ex_" is made, and the newcomer keeps its
            // own name.
            QCOMPARE(outcome, SwapOutcome::Declined);
            QCOMPARE(in.read(QStringLiteral("LedraWIN.exe")), QByteArray("v1"));
            QCOMPARE(in.read(QStringLiteral("LedraWIN.ex")), QByteArray("v2"));
            QVERIFY(!in.has(QStringLiteral("LedraWIN.ex_")));
        }
    }

    // The kept program of an earlier swap cannot be deleted: the error goes
    // to the general error box, and nothing has moved.
    void failingDeleteThrowsAndMovesNothing()
    {
        Install in;
        in.put(QStringLiteral("LedraWIN.exe"), "v2");
        in.put(QStringLiteral("LedraWIN.ex_"), "v1");
        in.put(QStringLiteral("LedraWIN.ex"), "v3");
        in.setReadOnly(QStringLiteral("LedraWIN.ex_"), true);
        try {
            in.swap();
            QFAIL("no IoError");
        } catch (const IoError& e) {
            // The failed delete is not asked about. It is thrown with the code and the path text
            // of the kept file, before anything else has moved.
            QCOMPARE(e.code(), int(ErrAccessDenied));
            QCOMPARE(e.path(), kFolder + QStringLiteral("\\LedraWIN.ex_"));
        }
        QCOMPARE(in.read(QStringLiteral("LedraWIN.exe")), QByteArray("v2"));
        QCOMPARE(in.read(QStringLiteral("LedraWIN.ex")), QByteArray("v3"));
    }
};

QTEST_GUILESS_MAIN(TstProgramSwap)
#include "tst_programswap.moc"
