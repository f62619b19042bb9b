#include "assistant/ui/ReklamFormUnit.h"
#include "assistant/ui/UserLoginFormUnit.h"
#include "common/Config.h"
#include "common/FileSystem.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TempPrefix.h"

#include <QTest>

using namespace vx;
using namespace vx::assistant;

namespace {

void checkFrame(QDialog& dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString problem = test::frameButtonsProblem(&dialog, test::privateDisplay()->hasWindowManager());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A close from a frame that keeps its button anyway is the dialog's cancel.
    dialog.close();
    QVERIFY(!dialog.isVisible());
}

} // namespace

// The assistant's dialogs that must be answered with their own buttons, on a
// private X server with a window manager.
class TestDialogFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!test::privateDisplay()->running())
            QSKIP("no Xvfb to run an X server");
    }

    void loginHasNoFrameButtons()
    {
        TUSERloginForm login;
        checkFrame(login);
        QVERIFY(!login.ok);
    }

    void aboutWindowHasNoFrameButtons()
    {
        test::TempPrefix prefix;
        FileSystem fs(prefix.driveMap());
        const Config config;
        TReklamForm about(fs, config);
        checkFrame(about);
    }
};

int main(int argc, char** argv)
{
    return vx::test::execOnPrivateDisplay<TestDialogFrames>(argc, argv);
}

#include "tst_dialogframes_linux.moc"
