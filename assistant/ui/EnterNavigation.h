#pragma once

#include <QObject>

class QWidget;

namespace vx::assistant {

// The assistant's dialogs walk their fields with Enter (Shift+Enter back), as
// the office's other programs do; a button still takes Enter as a press, and
// Esc closes the dialog without saving. No key press makes a sound.
class EnterNavigation : public QObject
{
public:
    // Installs itself on every field of the dialog.
    static void install(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterNavigation(QWidget* dialog);
    QWidget* m_dialog;
};

} // namespace vx::assistant
