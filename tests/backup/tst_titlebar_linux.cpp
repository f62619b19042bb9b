#include "backup/ui/FModFormUnit.h"
#include "tests/support/PrivateDisplay.h"

#include <QTest>

using namespace vx::backup;

// Runs on a private X server with a window manager, as the dialog meets one
// on an office's desktop.
class TestTitleBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overwriteQuestionHasNoButtons()
    {
        if (!vx::test::privateDisplay()->running())
            QSKIP("no Xvfb to run an X server");
        TFModForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Felülírás módja"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString problem = vx::test::frameButtonsProblem(&form, vx::test::privateDisplay()->hasWindowManager());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        form.hide();
    }
};

int main(int argc, char** argv)
{
    return vx::test::execOnPrivateDisplay<TestTitleBar>(argc, argv);
}

#include "tst_titlebar_linux.moc"
