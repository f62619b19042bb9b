#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vx {

// Every message and confirmation box of both programs goes through here, so
// that tests can drive the windows offscreen: in test mode nothing is shown,
// texts are recorded and questions take the queued answers (No when none is
// left). The boxes are modal and speak Hungarian, standard buttons included.
class MsgBox
{
public:
    // The button that Enter presses. An irreversible step asks with No as the
    // default, so that a hasty Enter does nothing.
    enum class Default { Yes, No };

    static void information(QWidget* parent, const QString& text);
    static void critical(QWidget* parent, const QString& text);
    static bool question(QWidget* parent, const QString& text, Default byDefault = Default::Yes);

    static void setTestMode(bool on);
    static void setNextAnswer(bool yes);
    static QStringList recordedTexts();
    // The default button of each recorded question, in order.
    static QList<Default> recordedDefaults();
    static void clearRecorded();
};

} // namespace vx
