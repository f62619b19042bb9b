#include "backup/ui/FModFormUnit.h"
#include "tests/support/PrivateDisplay.h"

#include <QApplication>
#include <QTest>

#include <optional>

using namespace vx::backup;

namespace {

std::optional<vx::test::PrivateDisplay> g_display;

} // namespace

// Runs on a private X server with a window manager, as the dialog meets one
// on an office's desktop.
class TestTitleBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overwriteQuestionHasNoButtons()
    {
        if (!g_display->running())
            QSKIP("no Xvfb to run an X server");
        TFModForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Felülírás módja"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString problem = vx::test::frameButtonsProblem(&form, g_display->hasWindowManager());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        form.hide();
    }
};

int main(int argc, char** argv)
{
    g_display.emplace();
    int rc;
    {
        QApplication app(argc, argv);
        TestTitleBar test;
        rc = QTest::qExec(&test, argc, argv);
    }
    g_display.reset();
    return rc;
}

#include "tst_titlebar_linux.moc"
