#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vx::backup {

// Every message box of the backup tool's windows goes through here, so that
// tests can drive the windows offscreen: in test mode nothing is shown, texts
// are recorded and questions take the queued answers (No when none is left).
class MsgBox
{
public:
    static void information(QWidget* parent, const QString& text);
    static void critical(QWidget* parent, const QString& text);
    static bool question(QWidget* parent, const QString& text);

    static void setTestMode(bool on);
    static void setNextAnswer(bool yes);
    static QStringList recordedTexts();
    static void clearRecorded();
};

} // namespace vx::backup
